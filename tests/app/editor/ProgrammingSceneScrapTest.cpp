// Taking a lesson project apart and restoring it, and a new project left
// untouched, in the 1280 × 800 window, with the real project service.
#include <filesystem>
#include <string>

#include "app/editor/EditorSceneFixture.h"
#include "support/FrameStepping.h"
#include "engine/2d/Label.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "ui/PEDialogBox.h"

namespace editortest {
namespace {

class ProgrammingSceneScrapTest : public EditorSceneTest {
 protected:
  // The fixture project as a lesson sample, which may be taken apart.
  void openSample() {
    SelectorInfo selector = project->getSelectorInfo();
    selector.type = SAMPLE;
    project->setSelectorInfo(selector);
    open();
  }
  // Frames until the scene's dialog shows that message (at most three seconds).
  bool waitForMessage(const std::string& text) {
    for (int i = 0; i < 180; ++i) {
      if (scene->dialogBox != nullptr && scene->dialogBox->messageLabel != nullptr &&
          scene->dialogBox->messageLabel->getString() == text)
        return true;
      frame();
    }
    return false;
  }
  // Marks the editor on show, so that a new one can be told from it even at
  // the same address.
  void markEditor() { scene->editor->setName("before-reload"); }
  // Frames until the scene shows an editor it built after markEditor() (at
  // most ten seconds); a rebuild asked from a worker's answer happens within
  // one frame, so the request itself cannot be watched for.
  bool untilReloaded() {
    auto rebuilt = [this] {
      return scene->nextProjectId == 0 && scene->editor != nullptr && scene->editor->getName() != "before-reload";
    };
    for (int i = 0; i < 600 && !rebuilt(); ++i) frame();
    editor = scene->editor;
    cat = editor ? editor->findCharacter(kCatId) : nullptr;
    return rebuilt();
  }
  static std::string projectText() { return EditorProject::readText(EditorProject::folder() + "/project.json"); }
};

TEST_F(ProgrammingSceneScrapTest, TakingAnOwnProjectApartBacksItUpFirstAndReloadsTheEditor) {
  openSample();
  ASSERT_NE(scene->getScrapButton(), nullptr);
  const std::string before = projectText();
  scene->getScrapButton()->tap();
  ASSERT_NE(scene->dialogBox, nullptr);
  EXPECT_EQ(scene->dialogBox->titleLabel->getString(), "Separate");
  EXPECT_NE(scene->dialogBox->closeButton, nullptr);
  frames(2);
  screenshot("take-apart-dialog");
  scene->dialogCallback(0);
  const int pieces = 10;
  ASSERT_TRUE(waitForMessage("The program is taken apart into " + std::to_string(pieces) + " pieces."))
      << (scene->dialogBox && scene->dialogBox->messageLabel ? scene->dialogBox->messageLabel->getString() : "");
  // The backup holds the programs as they were.
  EXPECT_EQ(EditorProject::readText(EditorProject::folder() + "/project_backup.json"), before);
  EXPECT_TRUE(std::filesystem::exists(AppDelegate::getInstance()->getSnapshotPath(kProjectId)));
  frames(2);
  screenshot("take-apart-pieces");
  markEditor();
  scene->dialogCallback(0);
  ASSERT_TRUE(untilReloaded()) << "the editor is built again";
  EXPECT_NE(projectText(), before);

  // The restore button asks first; its close button changes nothing.
  scene->getBuildButton()->tap();
  ASSERT_NE(scene->dialogBox, nullptr);
  EXPECT_EQ(scene->dialogBox->titleLabel->getString(), "Restore");
  ASSERT_NE(scene->dialogBox->closeButton, nullptr);
  frames(2);
  screenshot("restore-dialog");
  const std::string scrapped = projectText();
  scene->dialogBox->closeButton->tap();
  frames(30);
  EXPECT_EQ(scene->nextProjectId, 0);
  EXPECT_EQ(projectText(), scrapped);

  // Its OK brings the programs back from the snapshot and builds the editor again.
  scene->getBuildButton()->tap();
  ASSERT_NE(scene->dialogBox, nullptr);
  markEditor();
  scene->dialogCallback(0);
  ASSERT_TRUE(untilReloaded()) << "the editor is built again after the restore";
  EXPECT_EQ(projectText(), before);
  EXPECT_NE(cat, nullptr);
}

TEST_F(ProgrammingSceneScrapTest, ClosingTheTakeApartDialogChangesNothing) {
  // Run in one process after the other cases, the folder keeps what their
  // backups and restores left in it.
  std::filesystem::remove_all(EditorProject::folder());
  openSample();
  const std::string before = projectText();
  scene->getScrapButton()->tap();
  ASSERT_NE(scene->dialogBox, nullptr);
  ASSERT_NE(scene->dialogBox->closeButton, nullptr);
  scene->dialogBox->closeButton->tap();
  frames(30);
  EXPECT_EQ(scene->editor, editor);
  EXPECT_EQ(projectText(), before);
  EXPECT_FALSE(std::filesystem::exists(EditorProject::folder() + "/project_backup.json"));
}

TEST_F(ProgrammingSceneScrapTest, AnUntouchedNewProjectIsRemovedOnLeavingAndItsIdGivenBack) {
  PEProjectDatabase* database = AppDelegate::getInstance()->getProjectDatabase();
  ASSERT_NE(database, nullptr);
  if (database->incrementNewProjectId(0) < 0) database->insertNewProjectId(kProjectId);
  database->incrementNewProjectId(kProjectId - database->incrementNewProjectId(0));
  ASSERT_EQ(database->incrementNewProjectId(0), kProjectId);
  project->isNew = true;
  open();
  scene->getBackButton()->tap();
  // The removal runs on a worker thread: frames that draw nothing new pass
  // quickly, so the wait is one of time, not of a number of frames.
  halcytest::runFramesUntil([] { return ProgrammingScene::sharedObject() == nullptr; }, [this] { frame(); },
                            std::chrono::seconds(20));
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(EditorProject::folder()));
  EXPECT_EQ(database->incrementNewProjectId(0), kProjectId - 1);
}

using GiveBackNewProjectIdTest = EditorProjectTest;

TEST_F(GiveBackNewProjectIdTest, TheIdIsGivenBackOnlyAfterARemovalAndWhileItIsTheLastOneHandedOut) {
  PEProjectDatabase* database = AppDelegate::getInstance()->getProjectDatabase();
  ASSERT_NE(database, nullptr);
  const struct {
    const char* what;
    int sequence;
    int result;
    int after;
  } cases[] = {
      {"removed, the last id", 20000005, 0, 20000004},
      {"the removal failed: the folder keeps its id", 20000005, 7, 20000005},
      {"another project took the next id meanwhile", 20000006, 0, 20000006},
  };
  for (const auto& c : cases) {
    if (database->incrementNewProjectId(0) < 0) database->insertNewProjectId(c.sequence);
    database->incrementNewProjectId(c.sequence - database->incrementNewProjectId(0));
    PEProgramEditor::giveBackNewProjectId(20000005, c.result);
    EXPECT_EQ(database->incrementNewProjectId(0), c.after) << c.what;
  }
}

}  // namespace
}  // namespace editortest
