// Leaving the programming scene in the 1280 × 800 window: what the back
// button does first (movie, keyboard, run, code view), and what the editor
// leaves behind when it quits (the thumbnail, the user's role).
#include <filesystem>
#include <string>

#include "app/editor/EditorSceneFixture.h"
#include "app/utils/PngFiles.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "support/BuildPaths.h"
#include "support/FailingFolder.h"
#include "ui/PEDialogBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PELabel.h"

namespace editortest {
namespace {

class ProgrammingSceneQuitTest : public EditorSceneTest {
 protected:
  void SetUp() override {
    EditorSceneTest::SetUp();
    platform::removeFile(thumbnail());
  }
  static std::string thumbnail() { return EditorProject::folder() + "/thumbnail.png"; }
  static bool hasThumbnail() { return std::filesystem::exists(thumbnail()); }

  // The back button, and the frames of its 0.1 s delay.
  void back() {
    scene->getBackButton()->tap();
    frames(8);
  }
  // Frames until the scene has gone (at most two seconds).
  void untilGone() {
    for (int i = 0; i < 120 && ProgrammingScene::sharedObject() != nullptr; ++i) frame();
  }
  // A change to the project: Cat's instance moved.
  void change() { catInstance()->setPosition(300, 200); }
};

TEST_F(ProgrammingSceneQuitTest, BackClosesTheMovieThenTheKeyboardThenStopsTheRunThenClosesTheCodeViewThenLeaves) {
  open();
  // A hint movie on screen.
  editor->setPlayingMovies(true);
  back();
  ASSERT_EQ(ProgrammingScene::sharedObject(), scene);
  editor->setPlayingMovies(false);

  // The on-screen keyboard.
  engine::Label* typed = PELabel::create("12", 14);
  editor->addChild(typed);
  PEKeyboard::open(PEKeyboard::NUMBER, editor, editor->getRootLayer(), editor->getContentLayer(), typed, typed,
                   nullptr);
  frames(2);
  ASSERT_NE(PEKeyboard::getCurrent(), nullptr);
  back();
  frames(10);
  EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);
  ASSERT_EQ(ProgrammingScene::sharedObject(), scene);

  // A run.
  tap(scene->getPlayButton());
  ASSERT_NE(editor->runMode, PEProgramEditor::RUN_STOPPED);
  back();
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);
  ASSERT_EQ(ProgrammingScene::sharedObject(), scene);

  // The code view.
  openCodeView(cat);
  ASSERT_EQ(editor->getEditingState(), 1);
  back();
  frames(20);
  EXPECT_EQ(editor->getEditingState(), 0);
  ASSERT_EQ(ProgrammingScene::sharedObject(), scene);

  back();
  untilGone();
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
}

TEST_F(ProgrammingSceneQuitTest, AChangedProjectLeavesWithAThumbnailOfTheStageAlone) {
  open();
  change();
  back();
  ASSERT_TRUE(editor->closing);
  // While the stage is drawn for the thumbnail, neither the name tab nor the
  // instances' frames show.
  EXPECT_FALSE(editor->getNameNode()->isVisible());
  for (PEInstance* instance : PEInstance::getLiveInstances()) {
    if (instance->getOutlineNode()) {
      EXPECT_FALSE(instance->getOutlineNode()->isVisible());
    }
  }
  untilGone();
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
  ASSERT_TRUE(hasThumbnail());
  int width = 0;
  int height = 0;
  const std::vector<uint8_t> pixels = halcytest::readRgbaPng(thumbnail(), &width, &height);
  ASSERT_EQ(width, 340);
  ASSERT_EQ(height, 240);
  // The backdrop's green fills the middle, the right way up: Cat sits low on
  // the left, Dog high on the right.
  const auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; };
  EXPECT_NEAR(at(170, 120)[1], 120, 30);
  EXPECT_LT(at(170, 120)[0], 80);
  EXPECT_GT(at(114, 129)[0], 150) << "Cat, moved to (300, 200) of the stage";
  EXPECT_GT(at(226, 101)[2], 150) << "Dog at (500, 250) of the stage";
  std::filesystem::copy_file(thumbnail(), std::string(HALCY_ARTIFACT_DIR) + "/thumbnail.png",
                             std::filesystem::copy_options::overwrite_existing);
}

TEST_F(ProgrammingSceneQuitTest, AnUntouchedProjectLeavesItsThumbnailAlone) {
  open();
  back();
  untilGone();
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
  EXPECT_FALSE(hasThumbnail());
}

TEST_F(ProgrammingSceneQuitTest, NoThumbnailUpdateSkipsTheThumbnailForStudentsOnly) {
  fixture.attributes = R"("noThumbnailUpdate":"1")";
  for (const int role : {0, 1}) {
    SCOPED_TRACE(role);
    platform::removeFile(thumbnail());
    setRole(role);
    open();
    change();
    back();
    untilGone();
    EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
    EXPECT_EQ(hasThumbnail(), role != 0);
  }
}

TEST_F(ProgrammingSceneQuitTest, ALeaveWhoseSaveFailsStaysSaysWhyAndLeavesOnceTheWorkIsSaved) {
  using halcytest::FailingFolder;
  const struct {
    FailingFolder::Kind kind;
    const char* message;
  } cases[] = {
      {FailingFolder::FULL, "Could not save: The disk is full"},
      {FailingFolder::READ_ONLY, "Could not save: The folder cannot be written to"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    open();
    const std::string projectFile = EditorProject::folder() + "/project.json";
    const std::string before = EditorProject::readText(projectFile);
    change();
    {
      FailingFolder failing(EditorProject::folder(), c.kind, 0);
      if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
      back();
      frames(4);
      // The change lives only in the editor now: it stays, and says why.
      ASSERT_EQ(ProgrammingScene::sharedObject(), scene);
      EXPECT_FALSE(editor->closing);
      ASSERT_NE(editor->errorDialogBox, nullptr);
      ASSERT_NE(editor->errorDialogBox->messageLabel, nullptr);
      EXPECT_EQ(editor->errorDialogBox->messageLabel->getString(), c.message);
      editor->endErrorDialog();
      frames(2);
    }
    EXPECT_EQ(EditorProject::readText(projectFile), before) << "the old work stays whole";
    EXPECT_NE(catInstance(), nullptr);
    // With room again, the same back saves the change and leaves.
    back();
    untilGone();
    EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
    EXPECT_NE(EditorProject::readText(projectFile), before);
  }
}

TEST_F(ProgrammingSceneQuitTest, ASaveOnTheWayThatFailsSaysSoOnceUntilASaveWritesTheWork) {
  using halcytest::FailingFolder;
  const auto message = [this] {
    return editor->errorDialogBox != nullptr && editor->errorDialogBox->messageLabel != nullptr
               ? editor->errorDialogBox->messageLabel->getString()
               : std::string();
  };
  open();
  {
    FailingFolder full(EditorProject::folder(), FailingFolder::FULL, 0);
    if (!full.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
    // The saves the editor makes while the child works (every few seconds, at
    // each run) are the ones the idle timer and Play make.
    change();
    editor->saveProject();
    EXPECT_EQ(message(), "Could not save: The disk is full");
    editor->endErrorDialog();
    frames(2);
    catInstance()->setPosition(310, 210);
    editor->saveProject();
    tap(scene->getPlayButton());
    frames(4);
    EXPECT_EQ(editor->errorDialogBox, nullptr) << "said again a few seconds later";
    // Back stops the run, and the next one leaves.
    back();
    ASSERT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);
    EXPECT_EQ(editor->errorDialogBox, nullptr);
    back();
    frames(4);
    ASSERT_EQ(ProgrammingScene::sharedObject(), scene);
    // Leaving says it every time.
    EXPECT_EQ(message(), "Could not save: The disk is full");
    editor->endErrorDialog();
    frames(2);
  }
  // A save that writes the work ends it; a later failure is told anew.
  editor->saveProject();
  EXPECT_EQ(editor->errorDialogBox, nullptr);
  {
    FailingFolder readOnly(EditorProject::folder(), FailingFolder::READ_ONLY);
    catInstance()->setPosition(320, 220);
    editor->saveProject();
    EXPECT_EQ(message(), "Could not save: The folder cannot be written to");
    editor->endErrorDialog();
    frames(2);
  }
  back();
  untilGone();
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
}

TEST_F(ProgrammingSceneQuitTest, ASecondBackWhileLeavingDoesNothing) {
  open();
  change();
  scene->getBackButton()->tap();
  frame();
  scene->getBackButton()->tap();
  frames(8);
  // The first back may have left already, and the editor with it; while it
  // is still saving, the second back has only left it closing.
  if (ProgrammingScene* still = ProgrammingScene::sharedObject()) {
    ASSERT_EQ(still->editor, editor);
    ASSERT_TRUE(editor->closing);
    editor->quit();
  }
  untilGone();
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
  EXPECT_TRUE(hasThumbnail());
}

TEST_F(ProgrammingSceneQuitTest, ARoleLoweredDuringTheVisitIsBackAtItsMaximumOnceTheSceneIsGone) {
  setRole(1);
  open();
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  user->setRole(0);
  ASSERT_EQ(user->getRole(), 0);
  back();
  untilGone();
  frames(2);
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
  EXPECT_EQ(user->getRole(), 1);
}

}  // namespace
}  // namespace editortest
