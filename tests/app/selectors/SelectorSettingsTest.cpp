// The project settings dialog: which rows a user sees, the instance limit's
// entry, what OK stores (and that it stores nothing unchanged), and the tile
// rebuilt after a change of the lock.
#include <sys/stat.h>

#include "app/selectors/SelectorFixture.h"
#include "online/PEUser.h"
#include "settings/Settings.h"
#include "ui/PEInputBox.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

// Drives the settings dialog of one work in a list of two, Rocket and Kite, so that a changed tile
// can be told from an untouched one. A test writes the work's attributes to its project file,
// opens the dialog, reads or sets fields by label, and then confirms, closes or dismisses it.
// Results are read back from the project object, the files, the manager and the addresses of the
// tile nodes.
constexpr int kId = 20000001;

class SelectorSettingsTest : public SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before the list is used.
    if (HasFatalFailure()) return;
    showWorks({{kId, "Rocket", {{"name", "Rocket"}}, ""}, {20000002, "Kite", {{"name", "Kite"}}, ""}}, "Rocket");
  }
  // Role and lesson number decide which rows the dialog shows, so both go back to their starting
  // values while the base fixture is still up.
  void TearDown() override {
    user()->forceRole(0);
    user()->setLessonNo(1);
    SelectorTest::TearDown();
  }

  // The members are raw JSON and must begin with a comma, because they follow the name:
  // ,"canScrap":"1" gives {"attributes":{"name":"Rocket","canScrap":"1"}}.
  void writeAttributes(const std::string& members) {
    platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folderOf(kId)),
                        R"({"attributes":{"name":"Rocket")" + members + "}}");
  }
  std::string projectFile() const { return readFile(AppDelegate::getInstance()->getProjectJsonPath(folderOf(kId))); }
  // The time is in nanoseconds, so that two writes within one second can still differ; the cast
  // comes first to multiply in 64 bits. A file that cannot be examined gives -1.
  static int64_t modified(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  }

  PEDialogBox* open() {
    // The count must grow by exactly one; otherwise latestBox() could hand back an older dialog as
    // if it were the new one.
    const size_t boxes = PEDialogBox::openDialogBoxes.size();
    list->showProjectSettingsDialog(project);
    EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes + 1);
    return latestBox();
  }
  // The shown rows' labels, top to bottom, and their value boxes by label.
  static std::vector<std::string> rowLabels(PEDialogBox* box) {
    std::vector<PEInputBox*> fields;
    collect(box, fields);
    std::vector<std::string> labels;
    for (PEInputBox* field : fields) labels.push_back(field->getName());
    return labels;
  }
  // Gives null for a row the current role and level do not show, so a test has to set a fitting
  // role before it uses the result.
  static PEInputBox* field(PEDialogBox* box, const std::string& label) {
    std::vector<PEInputBox*> fields;
    collect(box, fields);
    for (PEInputBox* found : fields) {
      if (found->getName() == label) return found;
    }
    return nullptr;
  }
  void ok(PEDialogBox* box) {
    PEButton* button = dynamic_cast<PEButton*>(box->contentLayer->getChildByName("OK"));
    // On failure this leaves only the helper; the calling test runs on.
    ASSERT_NE(button, nullptr);
    tapNode(button);
    frames(2);
  }
};

TEST_F(SelectorSettingsTest, RowsFollowTheRoleAndTheLevel) {
  struct Case {
    int role;
    int level;
    const char* camera;
    std::vector<std::string> rows;
  };
  const std::vector<std::string> all = {"Lock",           "Separate",       "Max Instances",   "Enable camera",
                                        "Enable recorder", "Teacher Edited", "Enable thumbnail"};
  // Role 0 gains the instance limit between levels 3 and 4, while role 1 has it at level 1. A
  // stored camera value of "2" takes the camera and recorder rows from role 1 but not from role 2.
  const Case cases[] = {
      {0, 3, "1", {"Lock", "Separate"}},
      {0, 4, "1", {"Lock", "Separate", "Max Instances"}},
      {1, 1, "1", {"Lock", "Separate", "Max Instances", "Enable camera", "Enable recorder"}},
      {1, 1, "2", {"Lock", "Separate", "Max Instances"}},
      {2, 1, "2", all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.role) + " " + std::to_string(c.level) + " " + c.camera);
    user()->forceRole(c.role);
    user()->setLessonNo(c.level);
    writeAttributes(std::string(R"(,"cameraEnabled":")") + c.camera + "\"");
    PEDialogBox* box = open();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->frameLayer->getContentSize(), Size(600, 360));
    EXPECT_EQ(rowLabels(box), c.rows);
    std::vector<PEScrollingLayer*> layers;
    collect(box, layers);
    ASSERT_FALSE(layers.empty());
    // A row counts for 60 points, so two rows need 120 and all seven need 420; scrolling is on
    // only when that sum exceeds the layer's height.
    EXPECT_EQ(layers[0]->verticalScrollEnabled, c.rows.size() * 60 > layers[0]->getContentSize().height);
    box->dismiss(0);
    frames(2);
  }
}

TEST_F(SelectorSettingsTest, ValuesShowYesOrNoAndTheThumbnailRowIsInverted) {
  user()->forceRole(2);
  struct Case {
    const char* members;
    const char* separate;
    const char* camera;
    const char* thumbnail;
    const char* instances;
  };
  // The thumbnail key is a negative: "1" shows No, while "0" or a missing key shows Yes. For the
  // camera only "1" shows Yes; "2" and a missing key show No. A missing limit shows 100.
  const Case cases[] = {
      {R"(,"canScrap":"1","cameraEnabled":"2","maxInstances":"7")", "Yes", "No", "Yes", "7"},
      {R"(,"canScrap":"0","noThumbnailUpdate":"1")", "No", "No", "No", "100"},
      {R"(,"noThumbnailUpdate":"0","cameraEnabled":"1")", "No", "Yes", "Yes", "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    writeAttributes(c.members);
    PEDialogBox* box = open();
    EXPECT_EQ(field(box, "Separate")->getText(), c.separate);
    EXPECT_EQ(field(box, "Enable camera")->getText(), c.camera);
    EXPECT_EQ(field(box, "Enable thumbnail")->getText(), c.thumbnail);
    EXPECT_EQ(field(box, "Max Instances")->getText(), c.instances);
    // No case writes a lock key, and a missing one reads as No.
    EXPECT_EQ(field(box, "Lock")->getText(), "No");
    box->dismiss(0);
    frames(2);
  }
}

TEST_F(SelectorSettingsTest, TheInstanceLimitIsAWholeNumberFrom1To9999) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // Empty text and numbers below 1 become 1, and 99999 is cut to 9999. Text that is not a whole
  // number, such as abc or 1.5, falls back to 100, the value also shown for a missing key.
  const Case cases[] = {{"", "1"}, {"0", "1"}, {"-5", "1"}, {"12", "12"}, {"9999", "9999"},
                        {"99999", "9999"}, {"abc", "100"}, {"1.5", "100"}};
  for (const Case& c : cases) EXPECT_EQ(HomeProjectSelector::normalizeMaxInstances(c.typed), c.kept) << c.typed;
  user()->forceRole(1);
  PEDialogBox* box = open();
  PEInputBox* instances = field(box, "Max Instances");
  ASSERT_NE(instances, nullptr);
  EXPECT_EQ(instances->keyboardKind, 7);
  EXPECT_EQ(instances->maxLength, 4);
  instances->setText("");
  ASSERT_TRUE(instances->onKeyboardDismissed);
  // The correction happens when the keyboard goes away, so the test calls that callback itself
  // after emptying the box.
  instances->onKeyboardDismissed();
  EXPECT_EQ(instances->getText(), "1");
  box->dismiss(0);
}

TEST_F(SelectorSettingsTest, OkStoresMissingKeysAndADeveloperReplacesTheCameraLock) {
  user()->forceRole(2);
  // Only the name and the camera value are stored, so the other keys checked below must come from
  // the dialog's defaults. The "2" is shown as No, and OK in role 2 writes that back as "0".
  writeAttributes(R"(,"cameraEnabled":"2")");
  PEDialogBox* box = open();
  ok(box);
  const std::map<std::string, std::string> stored = manager->getProjectAttributes(kId, "projects");
  EXPECT_EQ(stored.at("canScrap"), "0");
  EXPECT_EQ(stored.at("maxInstances"), "100");
  EXPECT_EQ(stored.at("cameraEnabled"), "0");
  EXPECT_EQ(stored.at("recorderEnabled"), "0");
  EXPECT_EQ(stored.at("noThumbnailUpdate"), "0");
  // Reading the file as well shows that the value reached the disk and not only the manager's
  // answer.
  EXPECT_NE(projectFile().find(R"("maxInstances":"100")"), std::string::npos);
}

TEST_F(SelectorSettingsTest, OkWithNothingChangedWritesNothingAndRefreshesNoTile) {
  writeAttributes(R"(,"canScrap":"1")");
  const std::string path = AppDelegate::getInstance()->getProjectJsonPath(folderOf(kId));
  const std::string listPath = AppDelegate::getInstance()->getSelectorJsonPath("projects");
  // Both times are taken after writeAttributes(), whose own write would otherwise count as a
  // change.
  const int64_t fileTime = modified(path);
  const int64_t listTime = modified(listPath);
  engine::Node* tile = list->findProjectButton(project)->getNode();
  PEDialogBox* box = open();
  ok(box);
  EXPECT_EQ(modified(path), fileTime);
  EXPECT_EQ(modified(listPath), listTime);
  frames(2);
  // The same address after two more frames means that no late rebuild replaced the tile.
  EXPECT_EQ(list->findProjectButton(project)->getNode(), tile);
}

TEST_F(SelectorSettingsTest, ALockChangeRefreshesOnlyThatTile) {
  PEProjectRef* other = projectNamed(list, "Kite");
  engine::Node* tile = list->findProjectButton(project)->getNode();
  engine::Node* otherTile = list->findProjectButton(other)->getNode();
  PEDialogBox* box = open();
  field(box, "Lock")->setText("Yes");
  ok(box);
  // The lock is kept in three places that must agree: the project object, the project file and the
  // list's file.
  EXPECT_TRUE(project->lock);
  EXPECT_NE(projectFile().find(R"("lock":"1")"), std::string::npos);
  EXPECT_NE(readFile(AppDelegate::getInstance()->getSelectorJsonPath("projects")).find(R"("lock":"1")"),
            std::string::npos);
  // Only addresses are compared, since the old tile may already be gone and must not be
  // dereferenced.
  EXPECT_NE(list->findProjectButton(project)->getNode(), tile);
  EXPECT_EQ(list->findProjectButton(other)->getNode(), otherTile);
}

TEST_F(SelectorSettingsTest, ClosingStoresNothing) {
  const std::string before = projectFile();
  PEDialogBox* box = open();
  // Both fields are changed first, so that the close button has something to discard.
  field(box, "Lock")->setText("Yes");
  field(box, "Separate")->setText("Yes");
  tapNode(box->closeButton);
  frames(2);
  EXPECT_FALSE(project->lock);
  EXPECT_EQ(projectFile(), before);
}

TEST_F(SelectorSettingsTest, TappingAYesOrNoBoxOffersBothAnswers) {
  PEDialogBox* box = open();
  PEInputBox* separate = field(box, "Separate");
  ASSERT_TRUE(separate->onTap);
  separate->onTap();
  frames(2);
  // Lock and Separate both show No for this work, so their own boxes cannot supply the Yes looked
  // for.
  EXPECT_TRUE(showsText(director->getRunningScene(), "Yes"));
  box->dismiss(0);
}

TEST_F(SelectorSettingsTest, ScreenshotsOfTheSettingsDialog) {
  user()->forceRole(2);
  writeAttributes(R"(,"canScrap":"1","maxInstances":"12")");
  PEDialogBox* box = nullptr;
  screenshotsInBothLanguages(
      "selector_project_settings",
      [&] {
        // The box is null on the first run; on a later run the previous dialog is still open and
        // has to go before a new one is built.
        if (box != nullptr) box->dismiss(0);
        frames(2);
        box = open();
      },
      [&](engine::LanguageType) { ASSERT_NE(box, nullptr); });
  box->dismiss(0);
}

}  // namespace
}  // namespace uitest
