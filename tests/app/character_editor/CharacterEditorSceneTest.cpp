// The pose editor pushed over a running scene in a real window: a character
// without poses opens with one empty tab; "+" refuses while a pose has no
// picture, and after unsaved edits saves before it adds; switching tabs saves
// first; reordering rebuilds the pose list; deleting the last pose leaves a
// new empty one; back leaves at once without changes and asks with them; the
// tabs are 60 points below a height of 460; the help lists follow the language.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../ui/AppWindowFixture.h"
#include "app/utils/EditorReportLog.h"
#include "app/utils/PngFiles.h"
#include "character_editor/CharacterEditorLayer.h"
#include "character_editor/CharacterEditorScene.h"
#include "character_editor/PECharacterEditor.h"
#include "character_editor/PEPoseTabItem.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "engine/base/EventKeyboard.h"
#include "platform/Capture.h"
#include "platform/MediaController.h"
#include "platform/Platform.h"
#include "script/PEObject.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStageEditor.h"
#include "support/DailyLimitFixtures.h"
#include "support/FailingFolder.h"
#include "support/TestEnvironment.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEDialogHelper.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PETabLayer.h"

namespace {

using engine::Size;
using engine::Vec2;

// True for a folder as well as a file. Any failure of stat, not just a missing path, counts as
// absent.
bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Reads the file as raw bytes, so a test can show that a picture was left alone or replaced. A
// file that can't be opened gives an empty string and no error.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keeps one character and a temporary pose folder for each test. A test adds poses first, then
// calls open(), which pushes the pose editor over the fixture's running scene; popped() tells
// whether that scene is back. Saves run over several frames, so tests poll with framesUntil() and
// don't check right after a tap.
class CharacterEditorSceneTest : public uitest::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    // A fatal assertion in the base SetUp ends only that function, so this one has to look for it
    // and stop by itself.
    if (HasFatalFailure()) return;
    folder = halcytest::makeTemporaryFolder("pose_editor");
    programEditor = std::make_unique<PEProgramEditor>();
    reports = std::make_unique<halcytest::EditorReportLog>();
    character = PECharacter::create(1, "Cat");
    // Paired with the release in TearDown, so the character outlives the editor scenes that a test
    // pushes and pops.
    character->retain();
  }
  void TearDown() override {
    // A test that stopped at a failed assertion may have left the editor on top. The frames after
    // it let the scene change happen before the character is released.
    if (director->getRunningScene() != scene) director->popToRootScene();
    frames(2);
    // The list is static and outlives the test. A box left in it would be what dialogMessage()
    // reads in the next one.
    PEDialogBox::openDialogBoxes.clear();
    character->release();
    programEditor.reset();
    reports.reset();
    PEObject::drainAutoreleasePool();
    // The language belongs to the application and not to the test, so a test that ended in
    // Japanese would pass it on.
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    AppWindowTest::TearDown();
  }

  // A pose with a 60 × 40 picture, half red and half blue.
  PEPoseImage* addPictured() {
    PEPoseImage* pose = PEPoseImage::createWithNextId(folder);
    std::vector<uint8_t> rgba(60 * 40 * 4, 255);
    for (int i = 0; i < 60 * 40; ++i) {
      // The column is i % 60: columns 0 to 29 get red 220 and blue 20, columns 30 to 59 the
      // reverse. Pixel 95, for example, is row 1, column 35, and so blue. Alpha stays at the 255
      // of the fill.
      rgba[i * 4] = (i % 60) < 30 ? 220 : 20;
      rgba[i * 4 + 1] = 40;
      rgba[i * 4 + 2] = (i % 60) < 30 ? 20 : 220;
    }
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't stand in a function
    // that returns a pose.
    EXPECT_TRUE(platform::createDirectories(pose->getDirectory()));
    EXPECT_TRUE(halcytest::writeRgbaPng(pose->getImagePathField(), 60, 40, rgba));
    // The picture was written here and not by the editor, so the pose has to be told that it has
    // one; a pose without this counts as empty when a tab is added.
    pose->setImageExists(true);
    character->setPoseImage(pose);
    return pose;
  }

  // A backdrop pose with an 80 × 60 grey picture, in a folder of its own.
  PEPoseImage* addBackdrop() {
    character->setBackdrop(true);
    // The number is the count of poses so far: the first backdrop goes to backdrop0/, the second
    // to backdrop1/, so neither overwrites the other's files. After removeAllPoseImages() the
    // count starts again at 0, and the grey picture is written anew over whatever an earlier round
    // saved there.
    const std::string directory =
        folder + "backdrop" + std::to_string(character->getPoseImages().size()) + "/";
    PEPoseImage* pose = PEPoseImage::createBackdropWithNextId(directory);
    std::vector<uint8_t> rgba(80 * 60 * 4, 200);
    EXPECT_TRUE(platform::createDirectories(pose->getDirectory()));
    EXPECT_TRUE(halcytest::writeRgbaPng(pose->getImagePathField(), 80, 60, rgba));
    pose->setImageExists(true);
    character->setPoseImage(pose);
    return pose;
  }
  // The backdrop editor shown, with a new picture picked as from the album:
  // its save writes a picture file.
  PEStageEditor* pickBackdropPicture() {
    auto* backdrop = dynamic_cast<PEStageEditor*>(layer());
    EXPECT_NE(backdrop, nullptr);
    // EXPECT records the failure but goes on, so the null has to be caught here before the calls
    // below use it.
    if (backdrop == nullptr) return nullptr;
    const std::string picked = folder + "picked.png";
    // Differs from the backdrop's own picture in both size and shade, so a later comparison of
    // bytes tells whether it was written.
    std::vector<uint8_t> rgba(120 * 90 * 4, 90);
    EXPECT_TRUE(halcytest::writeRgbaPng(picked, 120, 90, rgba));
    backdrop->onCameraImage(picked, false);
    // The picture may take some frames to arrive. Only once the editor counts as edited does OK or
    // a tab switch have something to save.
    EXPECT_TRUE(framesUntil([backdrop] { return backdrop->isEdited(); }));
    frames(2);
    return backdrop;
  }

  // Pushes the editor and runs three frames, so that it is the running scene and laid out before a
  // test touches it. Returns null if no scene was made. The pointer kept in editorScene isn't
  // cleared on leaving, so tabs(), layer() and shownPose() are for use only while the editor is
  // up.
  CharacterEditorScene* open(bool canAddPoses = true) {
    engine::Scene* pushed = CharacterEditorScene::createScene(character, folder, canAddPoses);
    EXPECT_NE(pushed, nullptr);
    if (pushed == nullptr) return nullptr;
    director->pushScene(pushed);
    frames(3);
    editorScene = dynamic_cast<CharacterEditorScene*>(PEBaseScene::fromScene(pushed));
    return editorScene;
  }

  PETabLayer* tabs() const { return editorScene->getTabLayer(); }
  // Asked for afresh on each use, because a finished save, a switch or a deletion can put another
  // layer in its place.
  CharacterEditorLayer* layer() const { return editorScene->getEditingLayer(); }
  // The pose of the selected tab, which during a save can already differ from the one in the
  // editing layer. Null if nothing is selected or the tab holds no pose.
  PEPoseImage* shownPose() const {
    auto* item = dynamic_cast<PEPoseTabItem*>(tabs()->getSelectedTab());
    return item != nullptr ? item->getPose() : nullptr;
  }
  // A finished touch on the canvas marks the pose edited.
  void edit() {
    // Works for the painting editor only; the backdrop editor fails the cast. A failed ASSERT
    // leaves just this helper, and the calling test goes on.
    auto* painting = dynamic_cast<PECharacterEditor*>(layer());
    ASSERT_NE(painting, nullptr);
    // Calls the end of a touch directly with no touch object, so no real stroke has to hit the
    // canvas.
    painting->onTouchEnded(painting->getScrollingLayer(), nullptr);
    ASSERT_TRUE(layer()->isEdited());
  }
  // A real press and release at the middle of the node, in window coordinates, with a frame after
  // each half. What covers the node or disables it therefore counts, unlike in tests that call a
  // handler directly.
  void tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size s = node->getContentSize();
    const Vec2 p = node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    began(p);
    frame();
    ended(p);
    frame();
  }
  engine::Node* tabNode(int index) const {
    const std::vector<engine::Node*> containers = tabs()->getTabContainers();
    // An index past the last tab gives null, which tap() then reports as a failure.
    return index < static_cast<int>(containers.size()) ? containers[index] : nullptr;
  }
  // Checks before each frame and once more after the last, so a condition that already holds costs
  // no frame. The first 21 rounds run at full speed; later ones sleep at least 1 ms each, which
  // gives work on other threads up to about 3 seconds or more to finish.
  bool framesUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 3000; ++i) {
      if (condition()) return true;
      frame();
      if (i > 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  }
  // The text of the newest box. Empty both when no box is open and when the box has no message
  // label.
  std::string dialogMessage() const {
    if (PEDialogBox::openDialogBoxes.empty()) return "";
    engine::Label* label = PEDialogBox::openDialogBoxes.back()->messageLabel;
    return label != nullptr ? label->getString() : "";
  }
  // Compares with the fixture's base scene and doesn't touch editorScene, so it can be asked after
  // the editor is gone.
  bool popped() const { return director->getRunningScene() == scene; }
  // Back, and "Yes" to leaving without the unsaved changes.
  void leaveWithoutTheChanges() {
    key(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
    frames(2);
    ASSERT_EQ(dialogMessage(), "Are you sure you want to cancel the changes?");
    auto* yes = dynamic_cast<engine::MenuItem*>(
        PEDialogBox::openDialogBoxes.back()->menu->getChildByTag(CharacterEditorScene::kYesTag));
    ASSERT_NE(yes, nullptr);
    yes->activate();
    frames(2);
  }

  std::string folder;
  std::unique_ptr<PEProgramEditor> programEditor;
  std::unique_ptr<halcytest::EditorReportLog> reports;
  PECharacter* character = nullptr;
  // Not owned: the last scene open() pushed, or null before the first.
  CharacterEditorScene* editorScene = nullptr;
};

TEST_F(CharacterEditorSceneTest, ACharacterWithoutPosesOpensWithOneEmptyTab) {
  for (bool japanese : {false, true}) {
    // Set before open(), so that the scene is built in that language.
    AppDelegate::getInstance()->setLanguage(japanese ? engine::LanguageType::JAPANESE
                                                     : engine::LanguageType::ENGLISH);
    ASSERT_NE(open(), nullptr);
    // Opening the editor itself adds the empty pose. The character isn't cleared between the two
    // rounds, so the second also shows that a character with an empty pose doesn't get another.
    ASSERT_EQ(character->getPoseImages().size(), 1u);
    EXPECT_FALSE(character->getPoseImages()[0]->getImageExists());
    ASSERT_EQ(tabs()->tabs.size(), 1u);
    EXPECT_EQ(shownPose(), character->getPoseImages()[0]);
    EXPECT_NE(layer(), nullptr);
    EXPECT_NE(editorScene->getCornerNode()->getChildByTag(CharacterEditorScene::kCornerIconTag), nullptr);
    EXPECT_EQ(tabs()->getTabSize(), 60.0f) << "the window is 431 points high";
    EXPECT_NE(tabs()->getAddButton(), nullptr);
    screenshot(japanese ? "pose_editor_empty_ja" : "pose_editor_empty_en");
    director->popScene();
    frames(2);
  }
}

TEST_F(CharacterEditorSceneTest, AStudentWhoseDayIsUsedUpIsStoppedOverThePoseEditor) {
  // Stays in scope to the end of the test, so the used-up day holds while the scene opens and
  // runs.
  const halcytest::PlayedDay day(0, 60, 120);
  ASSERT_NE(open(), nullptr);
  frames(3);
  halcytest::expectStoppedOnce(2);
  director->popScene();
  frames(2);
}

TEST_F(CharacterEditorSceneTest, AddingIsRefusedWhileAPoseHasNoPicture) {
  addPictured();
  PEPoseImage* empty = PEPoseImage::createWithNextId(folder);
  empty->setImageExists(false);
  // The empty pose is the second one while the first tab is shown, so the refusal has to look at
  // all the poses and not just the one being edited.
  character->setPoseImage(empty);
  open();
  ASSERT_EQ(tabs()->tabs.size(), 2u);
  tap(tabs()->getAddButton());
  EXPECT_EQ(tabs()->tabs.size(), 2u);
  EXPECT_EQ(character->getPoseImages().size(), 2u);
  EXPECT_EQ(dialogMessage(), "There is an empty pose.");
  frame();
  screenshot("pose_editor_empty_pose_dialog");
  // A second "+" does not stack a second dialog.
  const size_t open = PEDialogBox::openDialogBoxes.size();
  // Called directly and not tapped, so the request reaches the tab layer even though a dialog is
  // up.
  tabs()->addNewTab();
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), open);
}

TEST_F(CharacterEditorSceneTest, AddingAfterEditsSavesFirst) {
  PEPoseImage* first = addPictured();
  open();
  edit();
  tap(tabs()->getAddButton());
  EXPECT_EQ(tabs()->tabs.size(), 1u) << "the save runs first";
  // canClose() is false while a save runs. Together with the unchanged tab count it shows that the
  // tap started the save and put off the new tab.
  EXPECT_FALSE(layer()->canClose());
  ASSERT_TRUE(framesUntil([this] { return tabs()->tabs.size() == 2u; }));
  frames(2);
  // The edited file is written by a save, so its presence shows that the drawing wasn't dropped on
  // the way to the new tab.
  EXPECT_TRUE(exists(first->getEditedPath()));
  ASSERT_EQ(character->getPoseImages().size(), 2u);
  EXPECT_EQ(shownPose(), character->getPoseImages()[1]);
  EXPECT_FALSE(shownPose()->getImageExists());
  EXPECT_TRUE(shownPose()->canFlipX);
}

TEST_F(CharacterEditorSceneTest, SwitchingTabsSavesEditsFirst) {
  struct Case {
    bool edited;
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    // Fresh poses for each round, so the edited file checked below can't come from an earlier one.
    character->removeAllPoseImages();
    PEPoseImage* first = addPictured();
    PEPoseImage* second = addPictured();
    open();
    ASSERT_EQ(shownPose(), first);
    if (c.edited) edit();
    tap(tabNode(1));
    // Without edits the switch is done within the tap, and the checks after this block hold
    // without waiting.
    if (c.edited) {
      EXPECT_EQ(tabs()->getSelectedTab(), tabs()->tabs[1]);
      EXPECT_NE(dynamic_cast<PECharacterEditor*>(layer()), nullptr);
      EXPECT_FALSE(layer()->canClose()) << "the first pose is still shown while it saves";
      // The second tab is already selected while the first pose saves, so shownPose() alone would
      // be true too early; canClose() is what makes this wait for the save and the switch.
      ASSERT_TRUE(framesUntil([this, second] { return shownPose() == second && layer()->canClose(); }));
      EXPECT_TRUE(exists(first->getEditedPath()));
      frames(3);
    }
    EXPECT_EQ(shownPose(), second) << c.edited;
    EXPECT_TRUE(layer()->canClose());
    EXPECT_FALSE(layer()->isEdited());
    director->popScene();
    frames(2);
  }
}

TEST_F(CharacterEditorSceneTest, ReorderingRebuildsThePoseListAndTellsTheProgramEditor) {
  PEPoseImage* first = addPictured();
  PEPoseImage* second = addPictured();
  open();
  // The same tab items in reverse, handed to the handler as a finished drag would hand them over.
  // The pose list has to follow the tabs: first, second becomes second, first.
  std::vector<PETabItem*> reversed(tabs()->tabs.rbegin(), tabs()->tabs.rend());
  tabs()->onReorderTabs(reversed);
  ASSERT_EQ(character->getPoseImages().size(), 2u);
  EXPECT_EQ(character->getPoseImages()[0], second);
  EXPECT_EQ(character->getPoseImages()[1], first);
  ASSERT_GT(reports->reportedChanges(), 0u);
  EXPECT_TRUE(programEditor->keepReviewStatus) << "a new order is no new picture";
  // The order changes but no picture does, so the moved pose keeps its time stamp of 0.
  EXPECT_EQ(second->updatedAt, 0);
  // Rebuilding the tabs must not take the corner icon with it.
  tabs()->reloadTabs();
  auto* corner = editorScene->getCornerNode()->getChildByTag(CharacterEditorScene::kCornerIconTag);
  ASSERT_NE(corner, nullptr);
}

TEST_F(CharacterEditorSceneTest, DeletingTheLastPoseLeavesANewEmptyPose) {
  PEPoseImage* only = addPictured();
  // Deleting drops the pose from the character. The retain keeps it readable, so its paths can
  // still be asked for afterwards.
  only->retain();
  open();
  edit();
  ASSERT_TRUE(layer()->onDelete) << "a scene that adds poses lets the editor delete";
  // Called as the editor's delete action would be. The edit made before it matters: a switch away
  // from an edited pose saves first, and a deletion must not.
  layer()->onDelete();
  EXPECT_EQ(character->getPoseImages().size(), 1u) << "the work runs after the current event";
  frames(2);
  ASSERT_EQ(character->getPoseImages().size(), 1u);
  // The editor doesn't stay without a pose: the list goes from one pose to none and back to one,
  // and the new one has no picture.
  EXPECT_NE(character->getPoseImages()[0], only);
  EXPECT_FALSE(character->getPoseImages()[0]->getImageExists());
  // Deleting removes the picture file from the folder as well as the pose from the list.
  EXPECT_FALSE(exists(only->getImagePathField()));
  ASSERT_EQ(tabs()->tabs.size(), 1u);
  EXPECT_EQ(shownPose(), character->getPoseImages()[0]);
  EXPECT_FALSE(exists(only->getEditedPath())) << "the deleted pose's edits are not saved";
  ASSERT_GT(reports->reportedChanges(), 0u);
  EXPECT_TRUE(programEditor->keepReviewStatus) << "a deletion stamps no pose";
  only->release();
}

TEST_F(CharacterEditorSceneTest, DeletingAPoseSelectsTheFirstTab) {
  PEPoseImage* first = addPictured();
  addPictured();
  open();
  tap(tabNode(1));
  frames(2);
  ASSERT_EQ(tabs()->getSelectedTab(), tabs()->tabs[1]);
  // The second tab is the selected one, so the selection has to move to a pose that is still
  // there.
  layer()->onDelete();
  frames(2);
  ASSERT_EQ(character->getPoseImages().size(), 1u);
  EXPECT_EQ(shownPose(), first);
}

TEST_F(CharacterEditorSceneTest, WithoutAddingThereIsNoPlusAndNoDelete) {
  addPictured();
  open(false);
  EXPECT_EQ(tabs()->getAddButton(), nullptr);
  // An empty function stands for no deleting. The button itself remains in the layer but is
  // disabled.
  EXPECT_FALSE(layer()->onDelete);
  EXPECT_FALSE(layer()->getButton(PECharacterEditor::DELETE_TAG)->isEnabled());
}

TEST_F(CharacterEditorSceneTest, BackLeavesAtOnceWithoutChangesAndAsksWithThem) {
  struct Case {
    bool edited;
    int answer;  // 0 none, 1 Yes, 2 No
    bool left;
  };
  // No edits leaves with no question; edits with No stay; edits with Yes leave. The flags in left
  // follow that order: true, false, true.
  for (const Case& c : {Case{false, 0, true}, Case{true, 2, false}, Case{true, 1, true}}) {
    character->removeAllPoseImages();
    addPictured();
    open();
    if (c.edited) edit();
    key(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
    frames(2);
    if (c.edited) {
      EXPECT_EQ(dialogMessage(), "Are you sure you want to cancel the changes?");
      frame();
      if (c.answer == 2) screenshot("pose_editor_leave_question");
      PEDialogBox* box = PEDialogBox::openDialogBoxes.back();
      auto* item = dynamic_cast<engine::MenuItem*>(
          box->menu->getChildByTag(c.answer == 1 ? CharacterEditorScene::kYesTag : CharacterEditorScene::kNoTag));
      ASSERT_NE(item, nullptr);
      // Runs the item's action directly, without a touch on the dialog.
      item->activate();
      frames(2);
    }
    EXPECT_EQ(popped(), c.left) << c.edited << c.answer;
    if (!c.left) {
      EXPECT_TRUE(layer()->isEdited()) << "No keeps the changes";
      // The editor is still up after No, so it is popped by hand to let the next round open over
      // the base scene.
      director->popScene();
      frames(2);
    }
  }
}

TEST_F(CharacterEditorSceneTest, ASaveThePoseFolderRefusesKeepsTheDrawingOpenAndSaysWhy) {
  using halcytest::FailingFolder;
  const struct {
    FailingFolder::Kind kind;
    bool switchTabs;
    const char* message;
  } cases[] = {
      {FailingFolder::FULL, false, "Could not save: The disk is full"},
      {FailingFolder::READ_ONLY, false, "Could not save: The folder cannot be written to"},
      {FailingFolder::READ_ONLY, true, "Could not save: The folder cannot be written to"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + std::string(c.switchTabs ? ", switching tabs" : ", OK"));
    character->removeAllPoseImages();
    PEPoseImage* first = addPictured();
    if (c.switchTabs) addPictured();
    // Taken before the failing save, to show afterwards that not one byte of the old picture
    // changed.
    const std::string picture = fileBytes(first->getImagePathField());
    open();
    edit();
    {
      // Lasts until the closing brace; the retry after the block finds a folder that takes writes
      // again.
      FailingFolder failing(first->getDirectory(), c.kind, 0);
      // Where the folder takes writes all the same, the save would work and the checks below would
      // test nothing, so the test is skipped.
      if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
      if (c.switchTabs) {
        tap(tabNode(1));
      } else {
        ASSERT_NE(layer()->getButton(CharacterEditorLayer::kOkTag), nullptr);
        tap(layer()->getButton(CharacterEditorLayer::kOkTag));
      }
      // This only says that the save has ended, not how: canClose() turns true after a failure as
      // well. The checks that follow tell the two apart.
      ASSERT_TRUE(framesUntil([this] { return layer()->canClose(); }));
      frames(3);
      // The drawing is only here: the editor stays on it, unsaved, and says why.
      EXPECT_FALSE(popped());
      // After a refused switch the selection has to be back on the first tab, or the tab strip and
      // the drawing would belong to different poses.
      EXPECT_EQ(shownPose(), first);
      EXPECT_TRUE(layer()->isEdited());
      EXPECT_EQ(dialogMessage(), c.message);
      if (!c.switchTabs) screenshot("pose_editor_save_failed");
      EXPECT_EQ(fileBytes(first->getImagePathField()), picture) << "the old picture stays whole";
      auto* helper = dynamic_cast<PEDialogHelper*>(layer());
      ASSERT_NE(helper, nullptr);
      // Closes the message before the retry, so that the next tap goes to the editor and not to a
      // window with a dialog over it.
      helper->endErrorDialog();
      frames(2);
    }
    // With room again the same step saves the drawing and goes on.
    if (c.switchTabs) {
      tap(tabNode(1));
      // A switch leaves the editor up on the other pose, so it is popped by hand; OK leaves by
      // itself, which the other branch waits for.
      ASSERT_TRUE(framesUntil([this, first] { return shownPose() != first && layer()->canClose(); }));
      director->popScene();
    } else {
      tap(layer()->getButton(CharacterEditorLayer::kOkTag));
      ASSERT_TRUE(framesUntil([this] { return popped(); }));
    }
    frames(2);
    EXPECT_TRUE(exists(first->getEditedPath()));
  }
}

TEST_F(CharacterEditorSceneTest, AMetadataFileThatCannotBeWrittenKeepsTheDrawingOpenAndSaysWhy) {
  PEPoseImage* pose = addPictured();
  // A pose drawn over before: its picture, its drawing and the picture it
  // was drawn over.
  const std::string picture = fileBytes(pose->getImagePathField());
  // All three files start with the same bytes, so a single comparison with the picture serves for
  // each of them after the failed save.
  std::filesystem::copy_file(pose->getImagePathField(), pose->getEditedPath());
  std::filesystem::copy_file(pose->getImagePathField(), pose->getOriginalPath());
  // A metadata file that names no bundle picture yet, so that a new picture
  // is written into it; a folder in the place of its temporary file makes
  // that write fail.
  std::ofstream(pose->getMetadataPath()) << "{}";
  const std::string blocker = pose->getMetadataPath() + ".tmp";
  ASSERT_TRUE(platform::createDirectories(blocker));
  open();
  edit();
  auto* painting = dynamic_cast<PECharacterEditor*>(layer());
  ASSERT_NE(painting, nullptr);
  // Gives the editor a picture that counts as newly captured, so that this save also has the
  // metadata file to write.
  painting->setCapturedPath(pose->getImagePathField());
  tap(layer()->getButton(CharacterEditorLayer::kOkTag));
  // Waits for either outcome, so an editor that leaves by mistake is caught by the next check.
  // popped() comes first because layer() goes through the scene, which is no longer up once the
  // editor has left.
  ASSERT_TRUE(framesUntil([this] { return popped() || layer()->canClose(); }));
  frames(3);
  ASSERT_FALSE(popped()) << "the editor left as if the pose were saved";
  EXPECT_TRUE(layer()->isEdited());
  EXPECT_EQ(dialogMessage(), "Could not save: The file could not be written");
  // The failed write leaves the old content whole, neither cut short nor emptied.
  EXPECT_EQ(fileBytes(pose->getMetadataPath()), "{}");
  // No new picture goes with the old framing: the old pose stays whole.
  for (const std::string& path :
       {pose->getImagePathField(), pose->getEditedPath(), pose->getOriginalPath()}) {
    EXPECT_EQ(fileBytes(path), picture) << path;
  }
  painting->endErrorDialog();
  frames(2);
  // Once the file can be written, the same OK saves the pose and leaves.
  std::filesystem::remove(blocker);
  tap(layer()->getButton(CharacterEditorLayer::kOkTag));
  ASSERT_TRUE(framesUntil([this] { return popped(); }));
  // The retry writes the metadata in full, now with an empty resource entry in place of the bare
  // object.
  EXPECT_EQ(fileBytes(pose->getMetadataPath()), R"({"resource":""})");
  EXPECT_NE(fileBytes(pose->getImagePathField()), picture);
}

TEST_F(CharacterEditorSceneTest, AChildWhoLeavesAfterAFailedSaveFindsThePoseAsItWas) {
  using halcytest::FailingFolder;
  PEPoseImage* pose = addPictured();
  // Values that differ from one another and from plain zeros, so that a save which resets or mixes
  // them up would show.
  pose->anchor = Vec2(0.25f, 0.75f);
  pose->brightness = 0.5f;
  pose->hitShape = 2;
  // The character as text, the way it would go into the work. Comparing strings catches a change
  // in any field that is written, not just in the three set above.
  const std::string before = character->writeJson(false).serialize();
  open();
  edit();
  {
    FailingFolder failing(pose->getDirectory(), FailingFolder::READ_ONLY, 0);
    if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
    tap(layer()->getButton(CharacterEditorLayer::kOkTag));
    ASSERT_TRUE(framesUntil([this] { return layer()->canClose(); }));
    frames(3);
    ASSERT_EQ(dialogMessage(), "Could not save: The folder cannot be written to");
    // Until a save works the pose is what the work holds.
    EXPECT_EQ(character->writeJson(false).serialize(), before);
    dynamic_cast<PEDialogHelper*>(layer())->endErrorDialog();
    frames(2);
  }
  // Leaving without the changes leaves the pose as it was: the work's next
  // save writes nothing of them.
  leaveWithoutTheChanges();
  ASSERT_TRUE(popped());
  EXPECT_EQ(character->writeJson(false).serialize(), before);
  // Read from the pose itself as well, so a value that the text doesn't carry can't slip through.
  EXPECT_EQ(pose->anchor, Vec2(0.25f, 0.75f));
  EXPECT_FLOAT_EQ(pose->brightness, 0.5f);
  EXPECT_EQ(pose->hitShape, 2);
}

TEST_F(CharacterEditorSceneTest, BackDuringASaveDoesNothing) {
  addPictured();
  open();
  edit();
  // Started directly, so the save is certain to be running when the key arrives. A true result
  // means that it began.
  ASSERT_TRUE(layer()->saveAsync());
  key(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
  frame();
  EXPECT_FALSE(popped());
  // Lets the save end before TearDown takes the scene away.
  ASSERT_TRUE(framesUntil([this] { return popped() || layer()->canClose(); }));
}

TEST_F(CharacterEditorSceneTest, TheBackdropOpensInTheBackdropEditorAndSavesBeforeSwitching) {
  // Set before open(), because this flag decides which of the two editors the scene builds.
  character->setBackdrop(true);
  std::vector<PEPoseImage*> poses;
  for (int i = 0; i < 2; ++i) {
    PEPoseImage* pose = PEPoseImage::createBackdropWithNextId(folder + "backdrop" + std::to_string(i) + "/");
    std::vector<uint8_t> rgba(80 * 60 * 4, 200);
    ASSERT_TRUE(platform::createDirectories(pose->getDirectory()));
    ASSERT_TRUE(halcytest::writeRgbaPng(pose->getImagePathField(), 80, 60, rgba));
    pose->setImageExists(true);
    character->setPoseImage(pose);
    poses.push_back(pose);
  }
  open();
  auto* backdrop = dynamic_cast<PEStageEditor*>(layer());
  ASSERT_NE(backdrop, nullptr);
  frame();
  screenshot("pose_editor_backdrop");
  // One tap turns the picture by 90 degrees, which is an edit. The saved pose has to carry that 90
  // afterwards.
  backdrop->onButtonTapped(backdrop->getButton(PEStageEditor::ROTATE_TAG));
  ASSERT_TRUE(layer()->isEdited());
  tap(tabNode(1));
  // The save finishes inside the backdrop editor, which the switch then takes off the screen.
  ASSERT_TRUE(framesUntil([this, &poses] { return shownPose() == poses[1] && layer()->canClose(); }));
  frames(3);
  EXPECT_NE(dynamic_cast<PEStageEditor*>(layer()), nullptr);
  EXPECT_EQ(poses[0]->editorRotation, 90.0f);
  // A finished save without a switch rebuilds the tabs the same way.
  auto* second = dynamic_cast<PEStageEditor*>(layer());
  second->onButtonTapped(second->getButton(PEStageEditor::ROTATE_TAG));
  ASSERT_TRUE(second->saveAsync());
  // The finished save rebuilds the tabs and with them the layer. The old pointer is only compared
  // here, not followed, as the layer behind it may be gone.
  ASSERT_TRUE(framesUntil([this, second] { return layer() != second; }));
  frames(3);
  // The rebuild has to select the pose that was being edited, and not fall back to the first tab.
  EXPECT_EQ(shownPose(), poses[1]);
  EXPECT_EQ(poses[1]->editorRotation, 90.0f);
}

TEST_F(CharacterEditorSceneTest, ABackdropThatCannotBeSavedKeepsThePictureOpenAndSaysWhy) {
  using halcytest::FailingFolder;
  // SWITCH_THEN_OK: a switch that fails, then an OK that works, which
  // stays on the pose instead of making the switch.
  enum Step { OK, SWITCH, ADD, SWITCH_THEN_OK };
  const struct {
    FailingFolder::Kind kind;
    Step step;
    const char* message;
  } cases[] = {
      {FailingFolder::FULL, OK, "Could not save: The disk is full"},
      {FailingFolder::READ_ONLY, OK, "Could not save: The folder cannot be written to"},
      {FailingFolder::READ_ONLY, SWITCH, "Could not save: The folder cannot be written to"},
      {FailingFolder::READ_ONLY, ADD, "Could not save: The folder cannot be written to"},
      {FailingFolder::READ_ONLY, SWITCH_THEN_OK, "Could not save: The folder cannot be written to"},
  };
  // Indexed by Step, so the order has to match the enum.
  const char* const stepNames[] = {", OK", ", switching", ", adding", ", switching, then OK"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + std::string(stepNames[c.step]));
    character->removeAllPoseImages();
    PEPoseImage* first = addBackdrop();
    // Only the switching steps need a second tab to go to.
    if (c.step == SWITCH || c.step == SWITCH_THEN_OK) addBackdrop();
    const std::string picture = fileBytes(first->getImagePathField());
    open();
    const size_t tabCount = tabs()->tabs.size();
    PEStageEditor* backdrop = pickBackdropPicture();
    ASSERT_NE(backdrop, nullptr);
    // The count is compared and not its bare value, since earlier rounds have already added to it.
    const size_t reported = reports->reportedChanges();
    {
      FailingFolder failing(first->getDirectory(), c.kind, 0);
      if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
      if (c.step == SWITCH || c.step == SWITCH_THEN_OK) {
        tap(tabNode(1));
      } else if (c.step == ADD) {
        tap(tabs()->getAddButton());
      } else {
        tap(backdrop->getButton(PEStageEditor::OK_TAG));
      }
      // The pointer can be used across the wait because a failed save keeps the same layer, which
      // the check of layer() below confirms.
      ASSERT_TRUE(framesUntil([backdrop] { return backdrop->canClose(); }));
      frames(3);
      // The picture is only here: the editor stays on it, unsaved, and says why.
      EXPECT_FALSE(popped());
      EXPECT_EQ(layer(), backdrop);
      EXPECT_EQ(shownPose(), first);
      // A failed save on the way to a new tab must not add that tab.
      EXPECT_EQ(tabs()->tabs.size(), tabCount);
      EXPECT_TRUE(backdrop->isEdited());
      EXPECT_EQ(dialogMessage(), c.message);
      if (c.step == OK && c.kind == FailingFolder::READ_ONLY) screenshot("backdrop_editor_save_failed");
      EXPECT_EQ(reports->reportedChanges(), reported) << "the program editor heard of a save that did not happen";
      EXPECT_EQ(fileBytes(first->getImagePathField()), picture) << "the old picture stays whole";
      backdrop->endErrorDialog();
      frames(2);
    }
    // With room again the same step saves the picture and goes on.
    if (c.step == SWITCH) {
      tap(tabNode(1));
      ASSERT_TRUE(framesUntil([this, first] { return shownPose() != first && layer()->canClose(); }));
      director->popScene();
    } else if (c.step == ADD) {
      tap(tabs()->getAddButton());
      ASSERT_TRUE(framesUntil([this, tabCount] { return tabs()->tabs.size() == tabCount + 1; }));
      director->popScene();
    } else if (c.step == SWITCH_THEN_OK) {
      tap(backdrop->getButton(PEStageEditor::OK_TAG));
      // Asked of the current layer, because a save that works may have replaced the one in
      // backdrop. Not being edited is what tells this save from the failed one.
      ASSERT_TRUE(framesUntil([this] { return layer()->canClose() && !layer()->isEdited(); }));
      frames(3);
      // The failed switch has to forget its target. Had it been kept, this OK would have carried
      // the user on to the second pose.
      EXPECT_EQ(shownPose(), first) << "the failed switch was made at a later save";
      director->popScene();
    } else {
      tap(backdrop->getButton(PEStageEditor::OK_TAG));
      ASSERT_TRUE(framesUntil([this] { return popped(); }));
    }
    frames(2);
    EXPECT_NE(fileBytes(first->getImagePathField()), picture) << "the picked picture was written";
    // Exactly one report for each round: none for the save that failed and one for the save that
    // worked.
    EXPECT_EQ(reports->reportedChanges(), reported + 1);
  }
}

TEST_F(CharacterEditorSceneTest, ABackdropMetadataFileThatCannotBeWrittenKeepsThePictureOpenAndSaysWhy) {
  PEPoseImage* pose = addBackdrop();
  // A metadata file that names no bundle picture yet, so that a new picture
  // is written into it; a folder in the place of its temporary file makes
  // that write fail.
  std::ofstream(pose->getMetadataPath()) << "{}";
  const std::string blocker = pose->getMetadataPath() + ".tmp";
  ASSERT_TRUE(platform::createDirectories(blocker));
  const std::string picture = fileBytes(pose->getImagePathField());
  open();
  PEStageEditor* backdrop = pickBackdropPicture();
  ASSERT_NE(backdrop, nullptr);
  tap(backdrop->getButton(PEStageEditor::OK_TAG));
  // The same wait for either outcome as in the pose test. popped() is asked first, so that the
  // layer isn't used after the editor has left.
  ASSERT_TRUE(framesUntil([this, backdrop] { return popped() || backdrop->canClose(); }));
  frames(3);
  ASSERT_FALSE(popped()) << "the editor left as if the backdrop were saved";
  EXPECT_TRUE(backdrop->isEdited());
  EXPECT_EQ(dialogMessage(), "Could not save: The file could not be written");
  EXPECT_EQ(fileBytes(pose->getMetadataPath()), "{}");
  EXPECT_EQ(fileBytes(pose->getImagePathField()), picture) << "the old picture stays whole";
  backdrop->endErrorDialog();
  frames(2);
  // Once the file can be written, the same OK saves the backdrop and leaves.
  std::filesystem::remove(blocker);
  tap(backdrop->getButton(PEStageEditor::OK_TAG));
  ASSERT_TRUE(framesUntil([this] { return popped(); }));
  EXPECT_EQ(fileBytes(pose->getMetadataPath()), R"({"resource":""})");
  // Checked together with the metadata: picture and metadata change in the same save, or neither
  // does.
  EXPECT_NE(fileBytes(pose->getImagePathField()), picture);
}

TEST_F(CharacterEditorSceneTest, AChildWhoLeavesAfterAFailedBackdropSaveFindsThePoseAsItWas) {
  using halcytest::FailingFolder;
  PEPoseImage* first = addBackdrop();
  // Gives the failing switch below a tab to go to.
  addBackdrop();
  first->anchor = Vec2(0.25f, 0.75f);
  first->scale = 2.0f;
  first->brightness = 0.5f;
  const std::string before = character->writeJson(false).serialize();
  open();
  PEStageEditor* backdrop = pickBackdropPicture();
  ASSERT_NE(backdrop, nullptr);
  // Turned and flipped on top of the picked picture, so the failed save has framing to keep out of
  // the pose as well as a picture to keep out of the folder.
  backdrop->onButtonTapped(backdrop->getButton(PEStageEditor::ROTATE_TAG));
  backdrop->onButtonTapped(backdrop->getButton(PEStageEditor::FLIP_TAG));
  {
    FailingFolder failing(first->getDirectory(), FailingFolder::READ_ONLY, 0);
    if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
    // A switch whose save fails stays, and waits for a save that works.
    tap(tabNode(1));
    ASSERT_TRUE(framesUntil([backdrop] { return backdrop->canClose(); }));
    frames(3);
    ASSERT_EQ(dialogMessage(), "Could not save: The folder cannot be written to");
    // Until a save works the pose is what the work holds.
    EXPECT_EQ(character->writeJson(false).serialize(), before);
    backdrop->endErrorDialog();
    frames(2);
  }
  // Leaving without the changes leaves the pose as it was: the work's next
  // save writes nothing of them.
  leaveWithoutTheChanges();
  ASSERT_TRUE(popped());
  EXPECT_EQ(character->writeJson(false).serialize(), before);
  EXPECT_EQ(first->anchor, Vec2(0.25f, 0.75f));
  EXPECT_FLOAT_EQ(first->scale, 2.0f);
  EXPECT_FLOAT_EQ(first->brightness, 0.5f);
  // The turn and the flip were never saved, so the pose keeps the zero rotation and the unflipped
  // state it started with.
  EXPECT_FLOAT_EQ(first->rotation, 0.0f);
  EXPECT_FALSE(first->isFlippedX || first->isFlippedY);
}

TEST_F(CharacterEditorSceneTest, EveryToolShowsItsPictureSelectedOrNot) {
  // How many pixels of the middle of a tool button, as last drawn, stand out
  // from the button's face beside them: the icon's.
  auto iconPixels = [this](PEButton* button, uitest::Rgb* face) {
    engine::Node* node = button->getNode();
    const engine::Size s = node->getContentSize();
    // Two opposite corners of the button in window coordinates; the sample points below are
    // fractions of the way between them.
    const Vec2 low = node->convertToWorldSpace(Vec2(0, 0));
    const Vec2 high = node->convertToWorldSpace(Vec2(s.width, s.height));
    // The face between the icon and the rounded border, halfway up the left side.
    *face = pixel(static_cast<int>(low.x + 0.1f * (high.x - low.x)), static_cast<int>((low.y + high.y) / 2));
    int count = 0;
    // Covers the middle half in both directions. On a button from x = 100 to x = 140 that is x
    // from 110 up to 130, which leaves out the border and the rounded corners.
    for (int y = static_cast<int>(low.y + 0.25f * (high.y - low.y)); y < low.y + 0.75f * (high.y - low.y); ++y) {
      for (int x = static_cast<int>(low.x + 0.25f * (high.x - low.x)); x < low.x + 0.75f * (high.x - low.x);
           ++x) {
        const uitest::Rgb c = pixel(x, y);
        // Adds up the differences of the three channels, at most 765. Against a white face of 255
        // a grey of 200 differs by 165 and counts, while a grey of 210 differs by 135 and doesn't.
        if (std::abs(c.r - face->r) + std::abs(c.g - face->g) + std::abs(c.b - face->b) > 150) ++count;
      }
    }
    return count;
  };
  struct Case {
    const char* name;
    bool backdrop;
    std::vector<int> tools;
  };
  const std::vector<Case> cases = {
      {"pose", false,
       {PECharacterEditor::MOVE_TAG, PECharacterEditor::FLIP_TAG, PECharacterEditor::ROTATE_TAG,
        PECharacterEditor::ERASER_TAG, PECharacterEditor::MAGIC_ERASER_TAG, PECharacterEditor::MAGIC_PEN_TAG,
        PECharacterEditor::PICTURE_TAG}},
      {"backdrop", true,
       {PEStageEditor::MOVE_TAG, PEStageEditor::FLIP_TAG, PEStageEditor::ROTATE_TAG, PEStageEditor::ALBUM_TAG}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Chooses the editor for this round, so it is set before the pose is made and the scene
    // opened.
    character->setBackdrop(c.backdrop);
    PEPoseImage* pose = c.backdrop ? PEPoseImage::createBackdropWithNextId(folder + "backdrop/")
                                   : PEPoseImage::createWithNextId(folder);
    std::vector<uint8_t> rgba(80 * 60 * 4, 200);
    ASSERT_TRUE(platform::createDirectories(pose->getDirectory()));
    ASSERT_TRUE(halcytest::writeRgbaPng(pose->getImagePathField(), 80, 60, rgba));
    pose->setImageExists(true);
    character->setPoseImage(pose);
    open();
    ASSERT_NE(layer(), nullptr);
    frames(2);
    screenshot(std::string("pose_editor_tools_") + c.name);
    // Move starts selected, on the yellow face; every other tool on the white one.
    for (int tag : c.tools) {
      SCOPED_TRACE(tag);
      PEButton* button = layer()->getButton(tag);
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(button->isEnabled());
      uitest::Rgb face{};
      EXPECT_GT(iconPixels(button, &face), 40) << "the icon stands out from its face " << face;
      // The move tool stands first in both lists, so only the first button may be selected.
      EXPECT_EQ(button->isSelected(), tag == c.tools.front());
      if (!button->isSelected()) {
        // The channels have to average more than 235, a sum above 705. A yellow face fails this
        // because its blue is low.
        EXPECT_GT(face.r + face.g + face.b, 3 * 235) << "a white face " << face;
      }
    }
    if (!c.backdrop) {
      // The eraser selected: now it is on yellow and move on white, both still shown.
      tap(layer()->getButton(PECharacterEditor::ERASER_TAG));
      frames(2);
      for (int tag : {PECharacterEditor::ERASER_TAG, PECharacterEditor::MOVE_TAG}) {
        SCOPED_TRACE(tag);
        uitest::Rgb face{};
        EXPECT_GT(iconPixels(layer()->getButton(tag), &face), 40) << face;
      }
      EXPECT_TRUE(layer()->getButton(PECharacterEditor::ERASER_TAG)->isSelected());
    }
    // The scene goes before its poses do, so the editor isn't left showing a pose that has been
    // removed.
    director->popScene();
    frames(2);
    character->removeAllPoseImages();
  }
}

TEST_F(CharacterEditorSceneTest, ASaveThatOutlivesTheSceneContinuesNowhere) {
  struct Case {
    bool switching;
  };
  for (const Case& c : {Case{true}, Case{false}}) {
    character->removeAllPoseImages();
    PEPoseImage* first = addPictured();
    addPictured();
    open();
    edit();
    CharacterEditorLayer* saving = layer();
    // The scene lets go of the layer when it is popped. This retain keeps it, so that the end of
    // its save can still be watched.
    saving->retain();
    if (c.switching) {
      tap(tabNode(1));
    } else {
      ASSERT_TRUE(saving->saveAsync());
    }
    // The save has to be still running when the scene goes; otherwise the test wouldn't reach the
    // case it is about.
    ASSERT_FALSE(saving->canClose());
    // The scene goes (a reload, the time limit) while the save runs.
    director->popScene();
    frames(2);
    ASSERT_TRUE(popped());
    // Asks the retained pointer and not layer(), whose scene has been popped. The frames after it
    // give a switch or a leave that was waiting for the save the chance to run wrongly.
    ASSERT_TRUE(framesUntil([saving] { return saving->canClose(); })) << c.switching;
    frames(2);
    // Losing the scene cancels what was to follow the save, not the save: the drawing is still
    // written.
    EXPECT_TRUE(exists(first->getEditedPath()));
    saving->release();
  }
}

TEST_F(CharacterEditorSceneTest, TheCornerStaysBeforeTheStripAfterALayout) {
  addPictured();
  open();
  PEScrollingLayer* strip = tabs()->getStrip();
  // With tabs of 60 points the corner is a square of 70. The strip then starts at x = 10 and is 70
  // points narrower than the window, and the corner sits 10 points below the strip's own position.
  const float side = tabs()->getTabSize() + 10;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_FLOAT_EQ(strip->getPositionX(), side - tabs()->getTabSize());
    EXPECT_FLOAT_EQ(strip->getContentSize().width, kWidth - side);
    EXPECT_EQ(editorScene->getCornerNode()->getPosition(), Vec2(0, strip->getPositionY() - 10));
    EXPECT_EQ(editorScene->getCornerNode()->getContentSize(), Size(side, side));
    // The second round checks the same numbers after a new layout, so an offset that adds up with
    // each layout would show.
    editorScene->relayout();
  }
}

// Hears the hint player through the application, as the programming scene does.
struct MovieEvents : PEMovieDelegate {
  // Kept in order of arrival, so the last entry tells how the playing ended.
  std::vector<std::string> events;
  void onMovieClosed() override { events.push_back("closed"); }
  void onMovieStarted(const std::string& path) override { events.push_back("started " + path); }
  void onMovieCompleted(const std::string& path) override { events.push_back("completed " + path); }
};

TEST_F(CharacterEditorSceneTest, TheHintButtonPlaysTheHelpPictures) {
  addPictured();
  open();
  // A resources folder holding the first help picture only.
  const std::string resources = halcytest::makeTemporaryFolder("help_resources");
  ASSERT_TRUE(platform::createDirectories(resources + "custom/help_3"));
  ASSERT_TRUE(halcytest::writeRgbaPng(resources + "custom/help_3/lesson3-2-1.png", 8, 8,
                                      std::vector<uint8_t>(8 * 8 * 4, 255)));
  // Copied into a string before the variable is changed, because the pointer from getenv may not
  // outlast a setenv.
  const std::string saved = ::getenv("HALCY_RESOURCES") != nullptr ? ::getenv("HALCY_RESOURCES") : "";
  ::setenv("HALCY_RESOURCES", resources.c_str(), 1);
  MovieEvents events;
  AppDelegate::getInstance()->addMovieDelegate(&events);
  PEButton* hint = editorScene->getHintButton();
  ASSERT_NE(hint, nullptr);
  // Calls the button's action directly. The player has to be open as soon as it returns.
  hint->onTap(hint);
  platform::MediaController& player = platform::MediaController::sharedInstance();
  EXPECT_TRUE(player.isOpen());
  // The English list names six pictures and this folder holds one of them, so one index button
  // remains.
  EXPECT_EQ(player.indexButtons().size(), 1u) << "the missing pictures are left out";
  for (int i = 0; i < 10; ++i) platform::processNativeMessages();
  platform::closeMovies();
  // The closing is reported through the native message queue, so it is pumped before the delegate
  // is taken away.
  for (int i = 0; i < 10; ++i) platform::processNativeMessages();
  // The application holds a plain pointer to a local variable, so it has to be removed before the
  // test returns.
  AppDelegate::getInstance()->removeMovieDelegate(&events);
  ::setenv("HALCY_RESOURCES", saved.c_str(), 1);
  EXPECT_FALSE(player.isOpen());
  ASSERT_FALSE(events.events.empty());
  EXPECT_EQ(events.events.back(), "closed");
}

TEST_F(CharacterEditorSceneTest, HelpListsFollowTheLanguage) {
  // Both lists have six pictures in the order they are shown. The Japanese one isn't the English
  // one with a suffix: its numbered pages run from 04 to 08, the English ones from 03 to 07.
  EXPECT_EQ(CharacterEditorScene::helpImages(false),
            (std::vector<std::string>{"custom/help_3/lesson3-2-1.png", "custom/help_3/lesson3-1-03.png",
                                      "custom/help_3/lesson3-1-04.png", "custom/help_3/lesson3-1-05.png",
                                      "custom/help_3/lesson3-1-06.png", "custom/help_3/lesson3-1-07.png"}));
  EXPECT_EQ(CharacterEditorScene::helpImages(true),
            (std::vector<std::string>{"custom/help_3/lesson3-2-1-ja.png", "custom/help_3/lesson3-1-ja-04.png",
                                      "custom/help_3/lesson3-1-ja-05.png", "custom/help_3/lesson3-1-ja-06.png",
                                      "custom/help_3/lesson3-1-ja-07.png", "custom/help_3/lesson3-1-ja-08.png"}));
}

TEST_F(CharacterEditorSceneTest, NoCharacterMakesNoScene) {
  // Without a character there is nothing to edit, so the caller gets null and has to check for it
  // before pushing, as open() does.
  EXPECT_EQ(CharacterEditorScene::createScene(nullptr, folder, true), nullptr);
}

// The same fixture in a taller window, for what depends on the height alone.
class TallCharacterEditorSceneTest : public CharacterEditorSceneTest {
 protected:
  Size windowSize() const override { return Size(800, 480); }
};

TEST_F(TallCharacterEditorSceneTest, TabsAre80PointsFromAHeightOf460) {
  addPictured();
  open();
  // 480 points is above the limit of 460, so the tabs take the larger size; the 431-point window
  // of the other tests gives 60.
  EXPECT_EQ(tabs()->getTabSize(), 80.0f);
  frame();
  screenshot("pose_editor_tall");
}

}  // namespace
