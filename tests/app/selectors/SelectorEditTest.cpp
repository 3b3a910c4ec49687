// A project's new title, its description and its remix into the own works.
#include "app/selectors/SelectorFixture.h"
#include "support/FailingFolder.h"
#include "ui/PEInputBox.h"

namespace uitest {
namespace {

// Drives the entry dialogs of a project list as a user would: open one, type, tap OK, then compare
// the outcome with the project handle, the manager and the files on disk. SetUp lists two works
// and leaves the fixture's list, project and manager ready, with project being the work kId. The
// entry dialog and the done dialog that follows both sit in list->dialogBox, so the tests close
// the done dialog with takeDone before opening another entry. The failure cases also check that
// nothing changed.
constexpr int kId = 20000001;

class SelectorEditTest : public SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    // A failed ASSERT leaves only the base SetUp, so without this return showWorks would go on
    // with a null manager or screen.
    if (HasFatalFailure()) return;
    // The map goes into the project file and the last string into the list entry. That string
    // starts with a comma because writeWorks appends it straight after the name. "Locked" carries
    // disableShare in both places.
    showWorks({{kId, "Rocket", {{"name", "Rocket"}, {"description", "Old"}}, ""},
               {20000002, "Locked", {{"name", "Locked"}, {"disableShare", "1"}}, R"(,"disableShare":"1")"}},
              "Rocket");
  }

  // The text field of the open dialog, typed into, and its OK tapped.
  void enter(const std::string& text) {
    // These ASSERTs end only this helper, not the test. With no dialog open, takeDone then returns
    // empty texts, and the caller's comparisons fail without a null access.
    ASSERT_NE(list->dialogBox, nullptr);
    ASSERT_NE(list->inputBox, nullptr);
    list->inputBox->setText(text);
    PEButton* ok = buttonOf(list->dialogBox, "OK");
    ASSERT_NE(ok, nullptr);
    tapNode(ok);
    frames(2);
  }
  // Reads through the manager and not through the project handle, so a test can check both against
  // each other.
  std::string attribute(const std::string& key) { return manager->getProjectAttribute(kId, key, "projects"); }
};

TEST_F(SelectorEditTest, ANewTitleLosesItsLineBreaksAndTheTileShowsIt) {
  list->showUpdateProjectDialog(project);
  ASSERT_NE(list->dialogBox, nullptr);
  EXPECT_EQ(list->dialogBox->frameLayer->getContentSize(), Size(512, 320));
  EXPECT_EQ(list->dialogBox->titleLabel->getString(), "Edit title");
  EXPECT_EQ(list->inputBox->getText(), "Rocket");
  EXPECT_EQ(list->inputBox->maxLength, 50);
  const int loads = list->getLoadCount();
  // Both breaks are dropped, not turned into spaces: "Moon\nRocket\n" becomes "MoonRocket".
  enter("Moon\nRocket\n");
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Save");
  EXPECT_EQ(done.message, "Update: done\nMoonRocket");
  EXPECT_EQ(project->getName(""), "MoonRocket");
  EXPECT_EQ(attribute("name"), "MoonRocket");
  frames(2);
  // The button is looked up only now, after the frames, because the tile is rebuilt.
  EXPECT_TRUE(showsText(list->findProjectButton(project), "MoonRocket"));
  EXPECT_EQ(list->getLoadCount(), loads) << "only the tile is rebuilt";
  EXPECT_NE(readFile(AppDelegate::getInstance()->getSelectorJsonPath("projects")).find("MoonRocket"),
            std::string::npos);
}

TEST_F(SelectorEditTest, AnEmptyTitleIsStoredAsIs) {
  list->showUpdateProjectDialog(project);
  enter("");
  takeDone(list);
  EXPECT_EQ(project->getName(""), "");
}

TEST_F(SelectorEditTest, ADescriptionKeepsItsLineBreaksAndReportsWithoutTheName) {
  list->showUpdateProjectDescriptionDialog(project);
  ASSERT_NE(list->dialogBox, nullptr);
  EXPECT_EQ(list->dialogBox->frameLayer->getContentSize(), Size(640, 320));
  EXPECT_EQ(list->inputBox->getText(), "Old");
  EXPECT_EQ(list->inputBox->maxLength, 255);
  EXPECT_EQ(list->inputBox->keyboardKind, 2);
  enter("Line one\nLine two");
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Save");
  EXPECT_EQ(done.message, "Update: done");
  EXPECT_EQ(attribute("description"), "Line one\nLine two");
}

TEST_F(SelectorEditTest, ClosingAnEntryDialogStoresNothing) {
  list->showUpdateProjectDialog(project);
  ASSERT_NE(list->dialogBox, nullptr);
  // Typed directly, since enter() would also tap OK.
  list->inputBox->setText("Other");
  tapNode(list->dialogBox->closeButton);
  frames(2);
  // Null here means that no done dialog followed the closed entry either.
  EXPECT_EQ(list->dialogBox, nullptr);
  EXPECT_EQ(project->getName(""), "Rocket");
  EXPECT_EQ(attribute("name"), "Rocket");
}

TEST_F(SelectorEditTest, AFailedUpdateSaysSo) {
  // A handle the list file does not hold: there is no entry to write.
  PEProjectRef* stranger = PEProjectRef::create(20000099, "Nobody");
  // Ties the handle to the list "projects", so what is missing is the entry 20000099 and not the
  // list.
  stranger->setSelectorInfo(manager->getSelectorInfo("projects"));
  list->updateProject(stranger);
  ASSERT_TRUE(finished(list));
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Save");
  EXPECT_EQ(done.message, "Update: failed\nNobody");
}

TEST_F(SelectorEditTest, ATitleOrADescriptionTheWorkCannotTakeSaysWhyAndChangesNothing) {
  const std::string listPath = AppDelegate::getInstance()->getSelectorJsonPath("projects");
  // Both snapshots are taken before the edits, to be compared in full afterwards.
  const std::string listBefore = readFile(listPath);
  const std::string rowBefore = manager->getDatabase()->findProjectById(kId).name;
  // Lives until the test ends, so the title and the description both meet the read-only folder.
  halcytest::FailingFolder failing(AppDelegate::getInstance()->getProjectFolder(kId, "projects"),
                                   halcytest::FailingFolder::READ_ONLY);
  if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";

  list->showUpdateProjectDialog(project);
  enter("Moon");
  Done done = takeDone(list);
  EXPECT_EQ(done.title, "Save");
  // The last line names the title still in force, "Rocket", not the typed "Moon".
  EXPECT_EQ(done.message, "Could not save: The folder cannot be written to\nRocket");
  // The list, the store, the tile and the work's own file agree on the old title.
  EXPECT_EQ(project->getName(""), "Rocket");
  EXPECT_EQ(attribute("name"), "Rocket");
  EXPECT_EQ(readFile(listPath), listBefore);
  EXPECT_EQ(manager->getDatabase()->findProjectById(kId).name, rowBefore);
  frames(2);
  EXPECT_TRUE(showsText(list->findProjectButton(project), "Rocket"));

  list->showUpdateProjectDescriptionDialog(project);
  enter("New words");
  done = takeDone(list);
  EXPECT_EQ(done.message, "Could not save: The folder cannot be written to");
  EXPECT_EQ(attribute("description"), "Old");
}

TEST_F(SelectorEditTest, ARemixOnAFullDiskSaysWhyAndListsNothingNew) {
  const std::string projectsFolder = AppDelegate::getInstance()->getProjectsFolder("projects");
  // A work larger than the room left on the disk.
  const std::string pictures =
      AppDelegate::getInstance()->getProjectFolder(kId, "projects") + "/characters/1";
  ASSERT_TRUE(platform::createDirectories(pictures));
  // Written before the folder starts to refuse writes; 256 * 1024 is 262144 bytes.
  ASSERT_TRUE(platform::writeFile(pictures + "/big.png", std::string(256 * 1024, 'x')));
  const std::vector<std::string> before = platform::listDirectory(projectsFolder);
  {
    halcytest::FailingFolder failing(projectsFolder, halcytest::FailingFolder::FULL);
    if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
    list->showCopyProjectDialog(project);
    const int loads = list->getLoadCount();
    enter("Copy of Rocket");
    ASSERT_TRUE(finished(list));
    frames(2);
    const Done done = takeDone(list);
    EXPECT_EQ(done.title, "Remix");
    EXPECT_EQ(done.message, "Could not save: The disk is full");
    // Gives an unwanted reload time to start before the count is compared.
    frames(4);
    EXPECT_EQ(list->getLoadCount(), loads) << "nothing new to list";
    // An equal count shows that no partly copied folder stays behind.
    EXPECT_EQ(platform::listDirectory(projectsFolder).size(), before.size()) << "no folder of the remix";
  }
  EXPECT_EQ(projectNamed(list, "Copy of Rocket"), nullptr);
  EXPECT_EQ(readFile(AppDelegate::getInstance()->getSelectorJsonPath("projects")).find("Copy of Rocket"),
            std::string::npos);
}

TEST_F(SelectorEditTest, ARemixIsMadeInTheOwnWorksAndTheListReloads) {
  struct Case {
    const char* source;
    // The note ends with its own line break, so an empty one leaves no blank line. For "Locked"
    // the message is "Remix: done\nNote this remix can't be shared.\nprojects > Copy of Locked".
    const char* note;
  };
  for (const Case& c : {Case{"Rocket", ""}, Case{"Locked", "Note this remix can't be shared.\n"}}) {
    SCOPED_TRACE(c.source);
    // Looked up in each round, because the round before ended with a reload of the list.
    PEProjectRef* source = projectNamed(list, c.source);
    ASSERT_NE(source, nullptr);
    list->showCopyProjectDialog(source);
    ASSERT_NE(list->dialogBox, nullptr);
    EXPECT_EQ(list->dialogBox->titleLabel->getString(), "Remix");
    EXPECT_TRUE(showsText(list->dialogBox, "New title for remix"));
    EXPECT_EQ(list->inputBox->getText(), std::string("Remix of ") + c.source);
    const int loads = list->getLoadCount();
    enter(std::string("Copy of ") + c.source);
    ASSERT_TRUE(finished(list));
    frames(2);
    const Done done = takeDone(list);
    EXPECT_EQ(done.title, "Remix");
    EXPECT_EQ(done.message, std::string("Remix: done\n") + c.note + "projects > Copy of " + c.source);
    // The count proves that exactly one reload began, and isLoading that it has ended; only then
    // can the new work be looked up.
    ASSERT_TRUE(frameUntil([&] { return list->getLoadCount() == loads + 1 && !list->isLoading(); }));
    frames(2);
    EXPECT_NE(projectNamed(list, std::string("Copy of ") + c.source), nullptr);
  }
}

}  // namespace
}  // namespace uitest
