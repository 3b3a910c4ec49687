// The programming scene in a real 1280 × 800 window, driven by touches through
// the window's own entry points: the fixture project opens, Play runs its
// "~onStart" programs until both characters have moved, Stop puts them back
// and runs "~onStop". Each state is kept as a screenshot.
#include <gtest/gtest.h>

#include "app/editor/EditorSceneFixture.h"
#include "editor/PECharacterPickerLayer.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Sprite.h"
#include "script/PEListenerManager.h"
#include "script/PETimerManager.h"
#include "script/PEValue.h"
#include "shell/AppDelegate.h"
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
  static bool isBlue(const uitest::Rgb& c) { return c.b > 180 && c.r < 80 && c.g < 80; }
};

TEST_F(ProgrammingSceneWindowTest, OpenPlayAndStopTheFixtureProjectByTouch) {
  open();
  EXPECT_FALSE(scene->willFinish);
  EXPECT_TRUE(scene->isHooked());

  // The scene graph of an opened project.
  EXPECT_EQ(editor->getCharacterColumn()->getContentSize().width, 80);
  EXPECT_EQ(editor->getCharacterColumn()->getContentSize().height, editor->getContentSize().height);
  EXPECT_EQ(editor->getCharacterPicker()->getCharacters().size(), 3u);
  ASSERT_NE(editor->getNameNode(), nullptr);
  EXPECT_TRUE(editor->getNameNode()->isVisible());
  EXPECT_EQ(editor->getNameNode()->getPosition(), Vec2(84, -13));
  EXPECT_EQ(editor->getStage()->getContentSize(), engine::Size(800, 431));
  EXPECT_EQ(editor->getStage()->getParent(), editor);
  EXPECT_EQ(editor->getEditorPanel()->getContentSize().width, editor->getContentSize().width - 80);
  EXPECT_LT(editor->getEditorPanel()->getPositionX(), -editor->getEditorPanel()->getContentSize().width);
  PEButton* play = scene->getPlayButton();
  PEButton* stop = scene->getStopButton();
  EXPECT_EQ(play->getTag(), ProgrammingScene::kPlayButtonTag);
  EXPECT_EQ(play->getPosition(), play->homePosition);
  EXPECT_EQ(stop->getPositionY(), PEBaseScene::kParkedY);

  PEInstance* catInstance = onlyInstance(cat);
  PEInstance* dogInstance = onlyInstance(dog);
  ASSERT_NE(catInstance, nullptr);
  ASSERT_NE(dogInstance, nullptr);
  EXPECT_TRUE(isRed(colourAt(catInstance))) << colourAt(catInstance);
  EXPECT_TRUE(isBlue(colourAt(dogInstance))) << colourAt(dogInstance);
  screenshot("programming-open");

  // Play: "~onStart" moves both characters, frame after frame.
  tap(play);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_PLAY);
  EXPECT_EQ(play->getPositionY(), PEBaseScene::kParkedY);
  EXPECT_EQ(stop->getPosition(), stop->homePosition);
  frames(8);
  catInstance = onlyInstance(cat);
  dogInstance = onlyInstance(dog);
  EXPECT_GT(catInstance->getX(), kCatStart.x + 40);
  EXPECT_EQ(catInstance->getY(), kCatStart.y);
  EXPECT_GT(dogInstance->getY(), kDogStart.y + 40);
  EXPECT_EQ(dogInstance->getX(), kDogStart.x);
  EXPECT_TRUE(isRed(colourAt(catInstance))) << colourAt(catInstance);
  EXPECT_TRUE(isBlue(colourAt(dogInstance))) << colourAt(dogInstance);
  screenshot("programming-play");

  // Stop: the snapshot comes back, "~onStop" runs, Play shows again.
  tap(stop);
  frames(3);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);
  catInstance = onlyInstance(cat);
  dogInstance = onlyInstance(dog);
  ASSERT_NE(catInstance, nullptr);
  EXPECT_EQ(Vec2(catInstance->getX(), catInstance->getY()), kCatStart);
  EXPECT_EQ(Vec2(dogInstance->getX(), dogInstance->getY()), kDogStart);
  for (PEInstance* each : {catInstance, dogInstance}) {
    EXPECT_EQ(each->getVariableValue("stopped")->getNumber(), 1);
  }
  EXPECT_EQ(play->getPosition(), play->homePosition);
  EXPECT_EQ(stop->getPositionY(), PEBaseScene::kParkedY);
  EXPECT_TRUE(isRed(colourAt(catInstance))) << colourAt(catInstance);
  screenshot("programming-stop");
}

}  // namespace
}  // namespace editortest
