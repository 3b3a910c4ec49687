// Stars of a lesson project in the 1280 × 800 window: "@setStar" records up
// to three, logs the award once for students, and shows a dialog that goes
// by itself; the instance limit's dialog during a run.
#include <picojson.h>

#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "platform/Platform.h"
#include "projects/PEKpiManager.h"
#include "support/SettingsFixtures.h"
#include "ui/PEDialogBox.h"

namespace editortest {
namespace {

class ProgrammingSceneStarsTest : public EditorSceneTest {
 protected:
  void SetUp() override {
    EditorSceneTest::SetUp();
    // Usage-log entries are queued only while the server is in use. A choice
    // an earlier test saved in the user's own file would override it.
    forgetSettingsFiles();
    halcytest::startSettingsWith(R"({"apiBaseUrl":"http://127.0.0.1:9","useCloud":1})");
  }
  void TearDown() override {
    EditorSceneTest::TearDown();
    // The next test starts from the bundle's settings, as a fresh installation
    // would; saving "no server" instead would outlast the next start's own file.
    forgetSettingsFiles();
    halcytest::restartSettings();
  }

  // The installation's settings this fixture writes and the user's saved choices.
  static void forgetSettingsFiles() {
    for (const char* name : {"settings.json", "settings.json.lock", "my-settings.json"}) {
      platform::removeFile(platform::getApplicationSupportPath(name));
    }
  }

  // The usage-log entries of star awards, as "stars" texts.
  static std::vector<std::string> starEntries() {
    std::vector<picojson::value> entries;
    AppDelegate::getInstance()->getKpiManager()->peekLog(entries, 1000);
    std::vector<std::string> stars;
    for (const picojson::value& entry : entries) {
      if (entry.is<picojson::object>() && entry.get("action").to_str() == "set_star")
        stars.push_back(entry.get("star").to_str());
    }
    return stars;
  }
  // The menu item of the tag somewhere in the node.
  static engine::Node* findItem(engine::Node* node, int tag) {
    if (dynamic_cast<engine::MenuItem*>(node) != nullptr && node->getTag() == tag) return node;
    for (engine::Node* child : node->getChildren()) {
      if (engine::Node* found = findItem(child, tag)) return found;
    }
    return nullptr;
  }
  void tapItem(engine::Node* item) { tap(item->getParent()->convertToWorldSpace(item->getPosition())); }

  // The captions of the star dialog's frame.
  std::vector<std::string> captions() const {
    std::vector<std::string> texts;
    PEDialogBox* box = editor->getStarDialog();
    if (box == nullptr) return texts;
    for (engine::Node* child : box->frameLayer->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    }
    return texts;
  }
};

TEST_F(ProgrammingSceneStarsTest, AStudentsStarsOnlyGrowAndEachAwardIsLoggedAndShownOnce) {
  setRole(0);
  open();
  const size_t before = starEntries().size();
  editor->setStar(5);
  EXPECT_EQ(editor->getStar(), 3);
  ASSERT_NE(editor->getStarDialog(), nullptr);
  EXPECT_EQ(editor->getStarDialog()->getTag(), PEProgramEditor::kStarDialogTag);
  EXPECT_EQ(captions(), std::vector<std::string>{"Excellent!!"});
  EXPECT_TRUE(editor->getStarDialog()->modal);
  ASSERT_EQ(starEntries().size(), before + 1) << "the award is logged once";
  EXPECT_EQ(starEntries().back(), "3");
  frames(90);
  screenshot("star-dialog");

  // The same award every frame adds neither a dialog nor an entry.
  PEDialogBox* shown = editor->getStarDialog();
  for (int i = 0; i < 5; ++i) {
    editor->setStar(5);
    frame();
  }
  EXPECT_EQ(editor->getStarDialog(), shown);
  EXPECT_EQ(starEntries().size(), before + 1);
  // Fewer stars later keep the three.
  editor->setStar(2);
  EXPECT_EQ(editor->getStar(), 3);
  EXPECT_EQ(editor->getStarDialog(), shown);

  // The dialog goes after 3.5 + 0.5 × 3 s and a 0.5 s fade.
  frames(60 * 5 - 100);
  EXPECT_NE(editor->getStarDialog(), nullptr);
  frames(60);
  EXPECT_EQ(editor->getStarDialog(), nullptr);

  // Shown no more, two stars show again with "Very good".
  editor->setStar(2);
  EXPECT_EQ(editor->getStar(), 3);
  EXPECT_EQ(captions(), std::vector<std::string>{"Very good!!"});
  EXPECT_EQ(starEntries().size(), before + 2);
  // None shows nothing.
  editor->getStarDialog()->dismiss(0);
  editor->setStar(0);
  EXPECT_EQ(editor->getStarDialog(), nullptr);
  EXPECT_EQ(editor->getStar(), 3);
}

TEST_F(ProgrammingSceneStarsTest, ATeachersStarsAreSetAlsoDownwardsAndNotLogged) {
  setRole(1);
  open();
  const size_t before = starEntries().size();
  editor->setStar(3);
  editor->setStar(1);
  EXPECT_EQ(editor->getStar(), 1);
  // Fewer stars while the dialog of more is shown keep that dialog.
  EXPECT_EQ(captions(), std::vector<std::string>{"Excellent!!"});
  // The stars reach the project file.
  EXPECT_NE(EditorProject::readText(EditorProject::folder() + "/project.json").find(R"("star":"1")"),
            std::string::npos);
  editor->removeStarDialog();
  editor->setStar(1);
  EXPECT_EQ(captions(), std::vector<std::string>{"Very good!!"});
  editor->setStar(-2);
  EXPECT_EQ(editor->getStar(), 0);
  EXPECT_EQ(starEntries().size(), before);
}

TEST_F(ProgrammingSceneStarsTest, TheStarDialogsStopButtonEndsTheRunAndTheDialog) {
  open();
  tap(scene->getPlayButton());
  ASSERT_NE(editor->runMode, PEProgramEditor::RUN_STOPPED);
  editor->setStar(1);
  ASSERT_NE(editor->getStarDialog(), nullptr);
  ASSERT_NE(editor->getStarDialog()->stopButton, nullptr);
  editor->getStarDialog()->stopButton->tap();
  frames(2);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);
  EXPECT_EQ(editor->getStarDialog(), nullptr);
}

TEST_F(ProgrammingSceneStarsTest, TheInstanceLimitAsksOnceDuringARunAndStopEndsIt) {
  open();
  editor->maxInstances = 2;
  // Outside a run nothing is asked.
  EXPECT_EQ(PEInstance::create(cat, editor->stage), nullptr);
  frame();
  EXPECT_EQ(editor->maxInstancesDialog, nullptr);

  tap(scene->getPlayButton());
  ASSERT_EQ(editor->runMode, PEProgramEditor::RUN_PLAY);
  EXPECT_EQ(PEInstance::create(cat, editor->stage), nullptr);
  EXPECT_EQ(PEInstance::create(dog, editor->stage), nullptr);
  frame();
  ASSERT_NE(editor->maxInstancesDialog, nullptr);
  EXPECT_TRUE(editor->maxInstancesDialog->modal);
  EXPECT_EQ(editor->maxInstancesDialog->closeButton, nullptr);
  ASSERT_NE(editor->maxInstancesDialog->titleLabel, nullptr);
  EXPECT_EQ(editor->maxInstancesDialog->titleLabel->getString(), "Oops!");
  size_t open = 0;
  {
    std::lock_guard<std::mutex> lock(PEDialogBox::openDialogBoxesMutex);
    open = PEDialogBox::openDialogBoxes.size();
  }
  EXPECT_EQ(open, 1u) << "one dialog for both refusals";
  frames(2);
  screenshot("instance-limit");

  // "Continue" only closes; the next refusal asks again, and "Stop" ends the run.
  engine::Node* continueItem = findItem(editor->maxInstancesDialog, PEProgramEditor::kContinueItemTag);
  ASSERT_NE(continueItem, nullptr);
  tapItem(continueItem);
  EXPECT_EQ(editor->maxInstancesDialog, nullptr);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_PLAY);
  EXPECT_EQ(PEInstance::create(cat, editor->stage), nullptr);
  frame();
  ASSERT_NE(editor->maxInstancesDialog, nullptr);
  engine::Node* stopItem = findItem(editor->maxInstancesDialog, PEProgramEditor::kStopItemTag);
  ASSERT_NE(stopItem, nullptr);
  tapItem(stopItem);
  EXPECT_EQ(editor->maxInstancesDialog, nullptr);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);
}

TEST_F(ProgrammingSceneStarsTest, TheStarAndLimitDialogsInJapanese) {
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  open();
  editor->setStar(3);
  ASSERT_NE(editor->getStarDialog(), nullptr);
  ASSERT_EQ(captions().size(), 1u);
  frames(90);
  screenshot("star-dialog-ja");
  editor->removeStarDialog();
  editor->maxInstances = 2;
  tap(scene->getPlayButton());
  EXPECT_EQ(PEInstance::create(cat, editor->stage), nullptr);
  frame();
  ASSERT_NE(editor->maxInstancesDialog, nullptr);
  frames(2);
  screenshot("instance-limit-ja");
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
}

}  // namespace
}  // namespace editortest
