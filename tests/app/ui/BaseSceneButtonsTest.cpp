// The standard buttons' behaviour: the back button and Escape, the play area,
// the cloud icons and the per-frame housekeeping of a running screen.
#include "BaseSceneFixture.h"
#include "engine/base/EventListenerKeyboard.h"
#include "platform/Platform.h"
#include "script/PEObject.h"
#include "script/PEValue.h"
#include "ui/PEBaseLayer.h"
#include "support/SettingsFixtures.h"

namespace uitest {
namespace {

using engine::EventKeyboard;

// Adds to the base scene fixture a way to send the two halves of an Escape stroke apart.
class BaseSceneButtonsTest : public BaseSceneTest {
 protected:
  // key() in the window fixture dispatches press and release together; this sends one half, so a
  // test can look at the state between them. The event lives on the stack, which works because
  // dispatchEvent runs the listeners before it returns.
  void escape(bool pressed) {
    EventKeyboard event(EventKeyboard::KeyCode::KEY_ESCAPE, pressed);
    director->getEventDispatcher()->dispatchEvent(&event);
  }
};

TEST_F(BaseSceneButtonsTest, BackButtonAndEscapeRunTheBackActionOnce) {
  TestScreen* screen = runScreen();
  std::vector<std::string> runs;
  screen->initBackButton([&runs] { runs.push_back("first"); });
  // Listeners after the screen's never see the Escape the back action took.
  int laterListenerCalls = 0;
  // Fixed priority 1 puts this listener behind the screen's own, so its counter stays 0 only if
  // the screen stops the event.
  auto* later = engine::EventListenerKeyboard::create();
  later->onKeyReleased = [&laterListenerCalls](EventKeyboard::KeyCode, engine::Event*) { ++laterListenerCalls; };
  director->getEventDispatcher()->addEventListenerWithFixedPriority(later, 1);

  // The action belongs to the release: after the press the list is still empty, and after the
  // release it holds one entry.
  escape(true);
  EXPECT_TRUE(runs.empty());
  escape(false);
  EXPECT_EQ(runs, std::vector<std::string>{"first"});
  EXPECT_EQ(laterListenerCalls, 0);

  // A press alone on the button does nothing; the tap runs the action once.
  const Vec2 back = worldCentre(screen->getBackButton());
  began(back, 1);
  // The press gets a frame of its own, so an action wrongly tied to the press would show as a
  // second entry before the release.
  frame();
  EXPECT_EQ(runs.size(), 1u);
  ended(back, 1);
  frame();
  EXPECT_EQ(runs, (std::vector<std::string>{"first", "first"}));

  // A second set-up replaces the action and its listener.
  screen->initBackButton([&runs] { runs.push_back("second"); });
  // The release alone is enough to run the action. Exactly one new entry also shows that the first
  // listener is gone, since it would have added another "first".
  escape(false);
  EXPECT_EQ(runs, (std::vector<std::string>{"first", "first", "second"}));
  // An empty action keeps the one stored; the button handed in again stays
  // one child of the root layer.
  const size_t children = screen->getRootLayer()->getChildrenCount();
  screen->initBackButton(nullptr, screen->getBackButton());
  EXPECT_EQ(screen->getRootLayer()->getChildrenCount(), children);
  // The stored action runs once more, which makes four entries: first, first, second, second.
  tapOn(screen->getBackButton(), 2);
  EXPECT_EQ(runs.back(), "second");
  EXPECT_EQ(runs.size(), 4u);
  // The listener's lambda refers to a local counter and the dispatcher outlives this test body, so
  // the listener has to go before the counter does.
  director->getEventDispatcher()->removeEventListener(later);
}

TEST_F(BaseSceneButtonsTest, BackButtonWithoutActionAndItsVisibility) {
  TestScreen* screen = runScreen();
  // initBackButton is not called here: the getter makes the button itself, so a button can exist
  // with no action behind it.
  PEButton* back = screen->getBackButton();
  EXPECT_EQ(screen->getBackButton(), back);  // created once
  tapOn(back, 1);                            // nothing listens: nothing happens
  // Hiding does two things, moving the button to the parked height and clearing its visible flag,
  // and showing has to undo both. In an 800 point window the slot is (25, 25); wider windows shift
  // it left.
  screen->setBackButtonVisible(false);
  EXPECT_FLOAT_EQ(back->getPositionY(), PEBaseScene::kParkedY);
  EXPECT_FALSE(back->isVisible());
  screen->setBackButtonVisible(true);
  EXPECT_TRUE(back->getPosition().equals(Vec2(25, 25)));
  EXPECT_TRUE(back->isVisible());
}

TEST_F(BaseSceneButtonsTest, SetPlayingSwapsPlayAndStopWhileStepAndResumeStayParked) {
  TestScreen* screen = runScreen();
  screen->setPlaying(false);  // makes the play area
  PEButton* play = screen->getPlayButton();
  PEButton* stop = screen->getStopButton();
  const Vec2 slot(760, 40);
  // Each row names the button expected in the slot and the one expected to be parked. Playing,
  // stopped and playing again moves both buttons in each direction.
  struct Step {
    bool running;
    PEButton* shown;
    PEButton* parked;
  } steps[] = {{true, stop, play}, {false, play, stop}, {true, stop, play}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.running);
    screen->setPlaying(s.running);
    EXPECT_TRUE(s.shown->getPosition().equals(slot));
    EXPECT_FLOAT_EQ(s.parked->getPositionY(), PEBaseScene::kParkedY);
    EXPECT_FLOAT_EQ(screen->getStepButton()->getPositionY(), PEBaseScene::kParkedY);
    EXPECT_FLOAT_EQ(screen->getResumeButton()->getPositionY(), PEBaseScene::kParkedY);
  }
  // The loop's last row left the screen playing; the picture and the coral probe below depend on
  // that.
  EXPECT_TRUE(stop->muted);
  // The window is 800 points wide with one pixel to a point, so the probe at x = 730 lies 30
  // points left of the slot's centre at 760.
  frames(2);
  screenshot("base-scene-playing");
  // The stop disc's coral shows at the play slot.
  EXPECT_TRUE(near(pixel(800 - 70, 40), Rgb{250, 126, 104}, 30)) << pixel(800 - 70, 40);
  // A relayout brings every play-area button back to its slot; the screen
  // re-applies its state afterwards.
  screen->relayout();
  EXPECT_TRUE(screen->getStepButton()->getPosition().equals(Vec2(760, 200)));
  screen->setPlaying(true);
  EXPECT_FLOAT_EQ(screen->getStepButton()->getPositionY(), PEBaseScene::kParkedY);
}

TEST_F(BaseSceneButtonsTest, CloudIconFollowsTheUseCloudSetting) {
  TestScreen* screen = runScreen();
  EXPECT_FALSE(screen->initCloudButtons());  // no default server: no icons
  EXPECT_EQ(screen->getCloudOnButton(), nullptr);

  // initCloudButtons goes by the settings in force when it is called, so they are loaded first.
  // With useCloud at 0 the off icon takes the slot and the on icon is parked.
  halcytest::startSettingsWith(R"({"apiBaseUrl":"https://api.example.test/","useCloud":0})");
  TestScreen* welcome = runScreen();
  ASSERT_TRUE(welcome->initCloudButtons());
  const Vec2 slot(740, 24);
  EXPECT_TRUE(welcome->getCloudOffButton()->getPosition().equals(slot));
  EXPECT_FLOAT_EQ(welcome->getCloudOnButton()->getPositionY(), PEBaseScene::kParkedY);
  welcome->relayout();  // the hidden icon stays hidden
  EXPECT_FLOAT_EQ(welcome->getCloudOnButton()->getPositionY(), PEBaseScene::kParkedY);
  EXPECT_TRUE(welcome->getCloudOffButton()->getPosition().equals(slot));
  // The setting changes under a live screen; after refreshCloudButtons the same two icons have
  // traded places, with no new screen made.
  Settings::getInstance()->setUseCloud(1);
  welcome->refreshCloudButtons();
  EXPECT_TRUE(welcome->getCloudOnButton()->getPosition().equals(slot));
  EXPECT_FLOAT_EQ(welcome->getCloudOffButton()->getPositionY(), PEBaseScene::kParkedY);
  // Text-less settings are refused: only an http address counts as a server.
  halcytest::startSettingsWith(R"({"apiBaseUrl":"ftp://api.example.test/"})");
  EXPECT_FALSE(runScreen()->initCloudButtons());
}

TEST_F(BaseSceneButtonsTest, IconButtonsOpenTheirMenusAndCloseQuits) {
  // A plain http address counts as a server too, so the cloud icons are made.
  halcytest::startSettingsWith(R"({"apiBaseUrl":"http://127.0.0.1:1/"})");
  TestScreen* screen = runScreen();
  screen->initLanguageButton();
  ASSERT_TRUE(screen->initCloudButtons());
  screen->initTuningButton();
  screen->initCloseButton();
  int quits = 0;
  // The handler stands in for really quitting and refers to a local counter, so it is taken out
  // again at the end of the test.
  platform::setQuitHandler([&quits] { ++quits; });
  tapOn(screen->getLanguageButton(), 1);
  tapOn(screen->getCloudOnButton(), 2);
  tapOn(screen->getTuningButton(), 3);
  // TestScreen overrides the menu methods to record a name instead of opening anything; the order
  // shows that each tap reached its own button.
  EXPECT_EQ(screen->menus, (std::vector<std::string>{"language", "cloud", "tuning"}));
  EXPECT_EQ(screen->getCloseButton()->longPressMillis, 3000);
  // tapOn sends press and release back to back with no frame between them, so this is a short tap,
  // far below the 3000 set above.
  tapOn(screen->getCloseButton(), 4);
  EXPECT_EQ(quits, 1);
  platform::setQuitHandler(nullptr);
}

TEST_F(BaseSceneButtonsTest, BaseLayersJoinTheHostsContentLayer) {
  TestScreen* screen = runScreen();
  auto* layer = new PEBaseLayer(screen->getRootLayer(), screen->getContentLayer());
  ASSERT_TRUE(layer->init(Size(300, 200)));
  // Hands the reference from new to the pool; from then on the content layer, as parent, keeps the
  // layer alive.
  layer->autorelease();
  EXPECT_EQ(layer->getParent(), screen->getContentLayer());
  EXPECT_EQ(layer->getRootLayer(), screen->getRootLayer());
  EXPECT_EQ(layer->getContentLayer(), screen->getContentLayer());
  EXPECT_TRUE(layer->getContentSize().equals(Size(300, 200)));
  EXPECT_TRUE(layer->getPosition().equals(Vec2::ZERO));
  layer->resize(Size(10, 10));  // nothing to follow
  EXPECT_TRUE(layer->getContentSize().equals(Size(300, 200)));
}

TEST_F(BaseSceneButtonsTest, EveryFrameDrainsScriptObjectsNativeMessagesAndTheTouchConsumer) {
  TestScreen* screen = runScreen();
  PEValue::create();
  EXPECT_GT(PEObject::autoreleasedObjectCount(), 0);
  std::string delivered;
  // The request has to be pending before the message is posted, as it is what receives the path.
  platform::setPendingCameraRequest([&delivered](const std::string& path, bool) { delivered = path; });
  platform::NativeMessage message{{"filepath", "/tmp/photo.png"}};
  platform::postNativeMessage("onCameraImage", message);
  // frame() clears the touch consumer itself, so with it the null check below would pass whatever
  // the screen did. With step() only the screen's own housekeeping can clear it.
  setTouchConsumer(screen);
  step();  // a frame that leaves the consumer to the screen
  EXPECT_EQ(PEObject::autoreleasedObjectCount(), 0);
  EXPECT_EQ(delivered, "/tmp/photo.png");
  EXPECT_EQ(getTouchConsumer(), nullptr);
  EXPECT_EQ(screen->getClassName(), "TestScreen");
  EXPECT_EQ(screen->getTitle(), "Programming");
}

TEST_F(BaseSceneButtonsTest, RunningBaseSceneNextSceneAndReload) {
  TestScreen* screen = runScreen();
  EXPECT_EQ(PEBaseScene::getRunningBaseScene(), screen);
  EXPECT_EQ(PEBaseScene::fromScene(nullptr), nullptr);
  // A scene without a base layer at index 1.
  engine::Scene* bare = engine::Scene::create();
  EXPECT_EQ(PEBaseScene::fromScene(bare), nullptr);
  // A plain layer is not a base scene, so the lookup has to check the type of what it finds and
  // not just that a child is there.
  bare->addChild(engine::Layer::create());
  EXPECT_EQ(PEBaseScene::fromScene(bare), nullptr);

  EXPECT_FALSE(screen->replaceWithNextScene());
  TestScreen* next = TestScreen::make();
  screen->setNextScene(PEBaseScene::createScene(next));
  // The reload is put off to the next frame: the count is still 0 right after the call and 1 once
  // a frame has run.
  screen->reloadInEngineThread();
  EXPECT_EQ(screen->reloads, 0);
  frame();
  EXPECT_EQ(screen->reloads, 1);
  // Succeeds now that a next scene is set, and uses it up: the pointer is null at once, while the
  // new running scene is checked two frames later.
  EXPECT_TRUE(screen->replaceWithNextScene());
  EXPECT_EQ(screen->getNextScene(), nullptr);
  frames(2);
  EXPECT_EQ(PEBaseScene::getRunningBaseScene(), next);
}

TEST_F(BaseSceneButtonsTest, SpriteSheetFollowsTheResourceScaleFactor) {
  auto* cache = engine::SpriteFrameCache::getInstance();
  // The fixture's set-up loaded the full-size sheet at factor 2, so starting a screen at factor 1
  // must both load the 1x sheet and drop the other.
  setResourceScaleFactor(1.0f);
  runScreen();
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("spritesheet/spritesheet-tolva-1x.plist"));
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("spritesheet/spritesheet-tolva.plist"));
  setResourceScaleFactor(2.0f);
  TestScreen* screen = runScreen();
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("spritesheet/spritesheet-tolva.plist"));
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("spritesheet/spritesheet-tolva-1x.plist"));
  screen->createHintButton();
  frames(2);
  screenshot("base-scene-hint");
  // The probe at x = 750 lies 20 points left of the hint button's centre at 770. The tolerance of
  // 30 applies to each channel, so green may lie between 152 and 212.
  EXPECT_TRUE(near(pixel(770 - 20, 401), Rgb{2, 182, 135}, 30)) << pixel(770 - 20, 401);
}

}  // namespace
}  // namespace uitest
