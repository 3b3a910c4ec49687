// The sound editor screen pushed over another: a tab per sound (one made for a
// character without sounds), "+" refused while a sound is empty, saving first
// before adding or switching, deleting the last sound, leaving with unsaved
// changes, the tab size by window height and the help images per language.
#include <filesystem>
#include <string>
#include <vector>

#include "SoundEditorFixture.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "sound/PESoundTabItem.h"
#include "sound/SoundEditorScene.h"
#include "support/DailyLimitFixtures.h"
#include "ui/PETabLayer.h"

namespace soundeditortest {
namespace {

using Tag = PESoundEditor::Tag;

// Keeps a plain scene at the bottom of the director's stack, so that leaving the editor shows as
// base running again. The helpers below read screen, which stays null until push() or the test
// itself has created it.
class SoundEditorSceneTest : public SoundEditorTest {
 protected:
  void SetUp() override {
    SoundEditorTest::SetUp();
    // A failed ASSERT in the base SetUp ends just that function, so without this check the code
    // would go on with a half-prepared fixture.
    if (HasFatalFailure()) return;
    // The screen the sound editor returns to.
    base = engine::Scene::create();
    director->replaceScene(base);
    frames(2);
  }
  // A test may end with the editor still open. Popping to the root and running a few frames
  // finishes the scene change before the base fixture takes its own things down.
  void TearDown() override {
    if (director->getRunningScene() != base) director->popToRootScene();
    frames(3);
    SoundEditorTest::TearDown();
  }

  // Returns once an editor is shown and its loading dialog is gone, so that tests don't edit or
  // tap too early. The null check has to come first in the wait, since there may be no editor yet
  // in the first frames.
  SoundEditorScene* push() {
    screen = SoundEditorScene::create(character, folder);
    EXPECT_NE(screen, nullptr);
    director->pushScene(PEBaseScene::createScene(screen));
    frames(2);
    framesUntil([this] { return currentEditor() != nullptr && currentEditor()->loadingDialogBox == nullptr; });
    return screen;
  }
  // Asks the screen again on each call, because switching tabs changes the shown editor. The
  // result is null if no sound editor is shown.
  PESoundEditor* currentEditor() const { return dynamic_cast<PESoundEditor*>(screen->getCurrentEditor()); }
  PETabLayer* bar() const { return screen->getTabLayer(); }
  // Lists the sounds in tab order, so comparing it with character->getSounds() checks order as
  // well as content. The static cast relies on the bar holding nothing but sound tabs.
  std::vector<PESound*> tabSounds() const {
    std::vector<PESound*> sounds;
    for (PETabItem* tab : bar()->tabs) sounds.push_back(static_cast<PESoundTabItem*>(tab)->getSound());
    return sounds;
  }
  PESound* selectedSound() const {
    return static_cast<PESoundTabItem*>(bar()->getSelectedTab())->getSound();
  }
  bool left() const { return director->getRunningScene() == base; }
  // Moves the end mark of the shown editor, an edit to save.
  void editCurrent() {
    PESoundEditor* shown = currentEditor();
    dragHandle(shown, shown->getEndHandle(), 180);
  }
  // Searches the node tree of the dialog opened last and activates the item with this tag. If
  // several carry the tag, the last one in depth-first order wins. A failed ASSERT leaves this
  // helper but not the calling test.
  void tapMenuItem(int tag) {
    ASSERT_FALSE(PEDialogBox::openDialogBoxes.empty());
    engine::MenuItem* found = nullptr;
    // A std::function rather than a plain lambda, because the search calls itself by name for the
    // children.
    std::function<void(engine::Node*)> find = [&](engine::Node* node) {
      if (auto* item = dynamic_cast<engine::MenuItem*>(node); item != nullptr && item->getTag() == tag) found = item;
      for (engine::Node* child : node->getChildren()) find(child);
    };
    find(PEDialogBox::openDialogBoxes.back());
    ASSERT_NE(found, nullptr);
    found->activate();
    frames(3);
  }

  engine::Scene* base = nullptr;
  SoundEditorScene* screen = nullptr;
};

// The sound made on opening stays with the character although nothing was recorded, and back()
// leaves without a question because nothing was edited.
TEST_F(SoundEditorSceneTest, ACharacterWithoutSoundsGetsOneAndKeepsItOnLeaving) {
  character->removeAllSounds();
  push();
  ASSERT_EQ(character->getSounds().size(), 1u);
  EXPECT_EQ(tabSounds(), character->getSounds());
  EXPECT_NE(currentEditor(), nullptr);
  screen->back();
  frames(3);
  EXPECT_TRUE(left());
  EXPECT_EQ(character->getSounds().size(), 1u);
}

TEST_F(SoundEditorSceneTest, AStudentWhoseDayIsUsedUpIsStoppedOverTheSoundEditor) {
  // A named object, so that the used-up day lasts until the end of the test and covers the check
  // below.
  const halcytest::PlayedDay day(0, 60, 120);
  screen = SoundEditorScene::create(character, folder);
  ASSERT_NE(screen, nullptr);
  director->pushScene(PEBaseScene::createScene(screen));
  frames(3);
  halcytest::expectStoppedOnce(2);
  director->popScene();
  frames(2);
}

// The character has two sounds and one has no recording. Both tabs are tried in turn, so the
// refusal must not depend on the empty sound being the selected one.
TEST_F(SoundEditorSceneTest, AddingIsRefusedWhileASoundIsEmpty) {
  giveVoice(1.0);
  push();
  for (int selected : {0, 1}) {
    SCOPED_TRACE(selected);
    bar()->selectTab(bar()->tabs[static_cast<size_t>(selected)]);
    bar()->reloadTabs();
    frames(2);
    bar()->addNewTab();
    frames(2);
    EXPECT_EQ(latestMessage(), "There is an empty sound.");
    // Neither a tab nor a sound may be left over from the refused attempt, so both lists are
    // counted.
    EXPECT_EQ(tabSounds().size(), 2u);
    EXPECT_EQ(character->getSounds().size(), 2u);
    // Closes the message before the next round, which expects the same text again.
    screen->endDialog();
    frames(2);
  }
}

TEST_F(SoundEditorSceneTest, AddingOrSwitchingSavesTheCurrentSoundFirst) {
  giveVoice(1.0);
  // The second sound needs a recording too, otherwise adding would be refused for an empty sound.
  // Its folder is made first so that the tone can be written into it.
  std::filesystem::create_directories(character->getSounds()[1]->getFolder());
  writeTone(character->getSounds()[1]->getRecordingPath(), 1.0);
  push();
  editCurrent();
  ASSERT_TRUE(currentEditor()->isEdited());
  // Kept now, because the new sound takes over the selection after adding.
  PESound* first = selectedSound();
  bar()->addNewTab();
  ASSERT_TRUE(framesUntil([this] { return tabSounds().size() == 3; })) << "added without another tap";
  EXPECT_EQ(selectedSound(), character->getSounds()[2]);
  // The dragged mark stands for 200/500 = 0.4 of the length, so a sound lasting 1 second ends at
  // about 0.4 seconds.
  EXPECT_NEAR(first->trimEnd, 200.0f / 500 * first->getDuration(), 0.05) << "the edit was saved";
  EXPECT_GT(reportedChanges(), 0u);

  // Back on the second sound, edited, then a tap on the first.
  bar()->selectTab(bar()->tabs[1]);
  bar()->reloadTabs();
  framesUntil([this] { return currentEditor()->loadingDialogBox == nullptr; });
  editCurrent();
  PESound* second = selectedSound();
  EXPECT_FALSE(bar()->selectTab(bar()->tabs[0])) << "the switch waits for the save";
  // The refused switch is carried out by itself once the save is done, which shows when the editor
  // holds another sound than the second.
  ASSERT_TRUE(framesUntil([this, second] { return currentEditor()->getSound() != second; }));
  EXPECT_NEAR(second->trimEnd, 200.0f / 500 * second->getDuration(), 0.05);
  frames(2);
  screenshot("sound-editor-scene");
}

TEST_F(SoundEditorSceneTest, DeletingTheLastSoundLeavesANewEmptyOne) {
  // Held across removeAllSounds(), which could otherwise free it. After setSound() the character
  // keeps it and this hold is given back, leaving it as the character's one sound.
  sound->retain();
  character->removeAllSounds();
  character->setSound(sound);
  sound->release();
  giveVoice(1.0);
  push();
  // Copied before the deletion, since the sound may no longer exist when the folder is checked.
  const std::string folderOfSound = sound->getFolder();
  PESoundEditor* shown = currentEditor();
  shown->onDelete();
  frames(3);
  ASSERT_EQ(character->getSounds().size(), 1u);
  EXPECT_NE(character->getSounds()[0]->getId(), 10000001);
  EXPECT_FALSE(character->getSounds()[0]->hasPlayableFile());
  EXPECT_EQ(tabSounds(), character->getSounds());
  EXPECT_FALSE(std::filesystem::exists(folderOfSound));
  // An ASSERT, because the review flag below says something just when a change was reported.
  ASSERT_GT(reportedChanges(), 0u);
  EXPECT_TRUE(programEditor->keepReviewStatus) << "a deleted sound is no new recording";
}

// Answers the question both ways: No keeps the editor open with its edit, so the second back() has
// to ask again, and Yes leaves without saving.
TEST_F(SoundEditorSceneTest, LeavingWithUnsavedChangesAsksFirst) {
  giveVoice(1.0);
  push();
  editCurrent();
  screen->back();
  frames(2);
  EXPECT_EQ(latestMessage(), "Are you sure you want to cancel the changes?");
  tapMenuItem(SoundEditorScene::kNoTag);
  EXPECT_FALSE(left());
  EXPECT_TRUE(currentEditor()->isEdited());
  screen->back();
  frames(2);
  tapMenuItem(SoundEditorScene::kYesTag);
  frames(3);
  EXPECT_TRUE(left());
  // The moved mark lived in the editor alone, so the sound still has -1, as before the edit.
  EXPECT_EQ(sound->trimEnd, -1) << "the changes were dropped";
}

// Both functions are static and need no scene, hence no fixture. Heights 459 and 460 are the two
// sides of the limit: 60 below it, 80 from it on.
TEST(SoundEditorSceneRulesTest, TabSizeAndHelpImages) {
  EXPECT_EQ(SoundEditorScene::tabSizeFor(459), 60);
  EXPECT_EQ(SoundEditorScene::tabSizeFor(460), 80);
  EXPECT_EQ(SoundEditorScene::helpImages(false),
            (std::vector<std::string>{"custom/help_3/lesson3-2-2.png", "custom/help_15/lesson15-03.png",
                                      "custom/help_15/lesson15-04.png", "custom/help_15/lesson15-05.png",
                                      "custom/help_15/lesson15-06.png", "custom/help_15/lesson15-07.png",
                                      "custom/help_15/lesson15-12.png"}));
  // The Japanese list is no plain renaming: the lesson 15 pictures are numbered one higher, so 03
  // corresponds to ja-04 and 12 to ja-13.
  EXPECT_EQ(SoundEditorScene::helpImages(true),
            (std::vector<std::string>{"custom/help_3/lesson3-2-2-ja.png", "custom/help_15/lesson15-ja-04.png",
                                      "custom/help_15/lesson15-ja-05.png", "custom/help_15/lesson15-ja-06.png",
                                      "custom/help_15/lesson15-ja-07.png", "custom/help_15/lesson15-ja-08.png",
                                      "custom/help_15/lesson15-ja-13.png"}));
}

}  // namespace
}  // namespace soundeditortest
