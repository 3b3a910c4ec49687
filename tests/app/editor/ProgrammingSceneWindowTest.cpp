// The programming scene in a real 1280 × 800 window, driven by touches through
// the window's own entry points: the sample project opens from its folder
// through the project file reader, Play runs its "~onStart" programs until
// both characters have moved, Stop puts them back and runs "~onStop". Each
// state is kept as a screenshot.
#include <gtest/gtest.h>

#include "app/editor/EditorSceneFixture.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Sprite.h"
#include "script/PEListenerManager.h"
#include "script/PETimerManager.h"
#include "script/PEValue.h"
#include "shell/AppDelegate.h"
#include "support/SampleProject.h"
#include "ui/PEButton.h"

namespace editortest {
namespace {

using engine::Vec2;

class ProgrammingSceneWindowTest : public EditorSceneTest {
 protected:
  // The colour at the centre of an instance, read from the presented frame.
  uitest::Rgb colourAt(PEInstance* instance) {
    const Vec2 world =
        instance->getSprite()->getParent()->convertToWorldSpace(instance->getSprite()->getPosition());
    return pixel(static_cast<int>(world.x * view->getScaleX()),
                 static_cast<int>(world.y * view->getScaleY()));
  }
  static bool isRed(const uitest::Rgb& c) { return c.r > 180 && c.g < 80 && c.b < 80; }
  static bool isBlue(const uitest::Rgb& c) { return c.b > 180 && c.r < 80 && c.g < 120; }
  static Vec2 at(PEInstance* instance) { return Vec2(instance->getX(), instance->getY()); }
};

TEST_F(ProgrammingSceneWindowTest, OpenPlayAndStopTheSampleProjectByTouch) {
  ASSERT_NE(halcytest::installSampleProject(kProjectId, "projects"), "");
  openScene();
  PECharacter* ball = editor->findCharacter(10000001);
  PECharacter* box = editor->findCharacter(10000002);
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(box, nullptr);
  const Vec2 ballStart(200, 300);
  const Vec2 boxStart(500, 100);
  EXPECT_FALSE(scene->willFinish);
  EXPECT_TRUE(scene->isHooked());
  // The text as opened is what a save compares against.
  EXPECT_NE(editor->openedHash, 0u);
  EXPECT_EQ(editor->savedHash, editor->openedHash);

  // The scene graph of an opened project.
  EXPECT_EQ(editor->getCharacterColumn()->getContentSize().width, 80);
  EXPECT_EQ(editor->getCharacterColumn()->getContentSize().height, editor->getContentSize().height);
  // A student does not see the backdrop of a project that leaves the camera unset.
  EXPECT_EQ(editor->getCharacterPicker()->getShownCharacters().size(), 2u);
  ASSERT_NE(editor->getNameNode(), nullptr);
  EXPECT_TRUE(editor->getNameNode()->isVisible());
  // The sample's description waits below until the tab rises by itself.
  EXPECT_EQ(editor->getNameNode()->getPosition(), Vec2(84, -13 - editor->getDescriptionHeight()));
  EXPECT_EQ(editor->stage->getContentSize(), engine::Size(800, 431));
  EXPECT_EQ(editor->stage->getParent(), editor);
  EXPECT_EQ(editor->getEditorPanel()->getContentSize().width, editor->getContentSize().width - 80);
  EXPECT_LT(editor->getEditorPanel()->getPositionX(), -editor->getEditorPanel()->getContentSize().width);
  PEButton* play = scene->getPlayButton();
  PEButton* stop = scene->getStopButton();
  EXPECT_EQ(play->getTag(), ProgrammingScene::kPlayButtonTag);
  EXPECT_EQ(play->getPosition(), play->homePosition);
  EXPECT_EQ(stop->getPositionY(), PEBaseScene::kParkedY);

  PEInstance* ballInstance = onlyInstance(ball);
  PEInstance* boxInstance = onlyInstance(box);
  ASSERT_NE(ballInstance, nullptr);
  ASSERT_NE(boxInstance, nullptr);
  EXPECT_TRUE(isRed(colourAt(ballInstance))) << colourAt(ballInstance);
  EXPECT_TRUE(isBlue(colourAt(boxInstance))) << colourAt(boxInstance);
  screenshot("programming-open");

  // Play: "~onStart" moves both characters, frame after frame.
  tap(play);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_PLAY);
  EXPECT_EQ(play->getPositionY(), PEBaseScene::kParkedY);
  EXPECT_EQ(stop->getPosition(), stop->homePosition);
  frames(8);
  ballInstance = onlyInstance(ball);
  boxInstance = onlyInstance(box);
  // Ball moves right and Box up, each only along its own axis.
  EXPECT_NE(ballInstance->getX(), ballStart.x);
  EXPECT_EQ(ballInstance->getY(), ballStart.y);
  EXPECT_NE(boxInstance->getY(), boxStart.y);
  EXPECT_EQ(boxInstance->getX(), boxStart.x);
  EXPECT_TRUE(isRed(colourAt(ballInstance))) << colourAt(ballInstance);
  EXPECT_TRUE(isBlue(colourAt(boxInstance))) << colourAt(boxInstance);
  screenshot("programming-play");

  // Stop: the snapshot comes back, "~onStop" runs, Play shows again.
  tap(stop);
  frames(3);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);
  ballInstance = onlyInstance(ball);
  boxInstance = onlyInstance(box);
  ASSERT_NE(ballInstance, nullptr);
  EXPECT_EQ(at(ballInstance), ballStart);
  EXPECT_EQ(at(boxInstance), boxStart);
  for (PEInstance* each : {ballInstance, boxInstance}) {
    EXPECT_EQ(each->getVariableValue("stops")->getNumber(), 1);
  }
  EXPECT_EQ(play->getPosition(), play->homePosition);
  EXPECT_EQ(stop->getPositionY(), PEBaseScene::kParkedY);
  EXPECT_TRUE(isRed(colourAt(ballInstance))) << colourAt(ballInstance);
  screenshot("programming-stop");
}

}  // namespace
}  // namespace editortest
