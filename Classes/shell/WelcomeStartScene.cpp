/*
 * Builds the title screen on the content layer and routes its taps: a mascot button answers with a
 * speech balloon and feeds the hidden gesture, while a tap that was not consumed fades to the next
 * screen. init registers the touch listener before initTolva has built the widgets, so the ready
 * flag stays false until they are complete and turns false again at the first accepted tap. The
 * mascots' tags, image names, spoken lines and gesture codes share one index, 0 to 6, so the
 * tables must keep the same order.
 */
#include "shell/WelcomeStartScene.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/TransitionFade.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "settings/SettingSceneDevelop.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "shell/WelcomeNewPlayerScene.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PETouchConsumer.h"
#include "utils/PESpriteUtils.h"
#include "utils/PETimeUtils.h"

// Read through kMascotColours this is gray, purple, gray, purple, green, green, gray, purple.
// kDevelopGesture is the same with gray and purple exchanged, so the two differ from the first tap
// on.
const std::array<int, WelcomeStartScene::kGestureLength> WelcomeStartScene::kTuningGesture = {0, 6, 0, 6,
                                                                                              3, 3, 0, 6};
const std::array<int, WelcomeStartScene::kGestureLength> WelcomeStartScene::kDevelopGesture = {6, 0, 6, 0,
                                                                                               3, 3, 6, 0};
const std::array<const char*, WelcomeStartScene::kMascotCount> WelcomeStartScene::kMascotColours = {
    "gray", "black", "orange", "green", "pink", "blue", "purple"};

namespace {

const engine::Color3B kRootColour(2, 185, 135);
constexpr float kMascotSize = 80;
constexpr float kMascotRowY = 80;
// A gesture's taps all fall within this many seconds of its first.
constexpr int64_t kGestureWindow = 5;

float inverseResourceScale() { return 1.0f / AppDelegate::getInstance()->getResourceScaleFactor(); }

}  // namespace

// The table only marks its lines with N_; tr translates them at each call, not once when the table
// is built. An index outside 0 to 6 gives an empty string.
std::string WelcomeStartScene::mascotLine(int index) {
  // Each mascot says its own name, in the order of the row.
  static constexpr std::array<const char*, kMascotCount> kLines = {
      N_("Hello! I'm Misty, the gray one."),       N_("Hi! I'm Coal. Black suits me best."),
      N_("I'm Sunny! Orange is my colour."),       N_("Welcome! I'm Leaf, the green one."),
      N_("I'm Peach! Let's make something pink."), N_("I'm Splash! Blue like the sea."),
      N_("I'm Plum! Purple is the best."),
  };
  return index >= 0 && index < kMascotCount ? tr(kLines[static_cast<size_t>(index)]) : std::string();
}

engine::Scene* WelcomeStartScene::createScene() { return createSceneOf(new WelcomeStartScene()); }

// Both listeners can still be null here, because createSceneOf deletes a screen whose init failed
// before they were made.
WelcomeStartScene::~WelcomeStartScene() {
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  if (touchListener != nullptr) dispatcher->removeEventListener(touchListener);
  if (keyboardListener != nullptr) dispatcher->removeEventListener(keyboardListener);
}

bool WelcomeStartScene::init() {
  mascotTapCount = 0;
  gestureStart = 0;
  if (!WelcomeScene::init()) return false;
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  touchListener = engine::EventListenerTouchOneByOne::create();
  touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
    return onTouchBegan_(touch, event);
  };
  dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
  initTolva();
  addVersionLabel();
  keyboardListener = engine::EventListenerKeyboard::create();
  keyboardListener->onKeyReleased = [](engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_ESCAPE) platform::quitApplication();
  };
  dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, this);
  return true;
}

bool WelcomeStartScene::initTolva() {
  engine::Layer* content = getContentLayer();
  const engine::Size size = content->getContentSize();
  const float w = size.width;
  const float h = size.height;

  if (engine::Sprite* logo = createLogoSprite()) {
    logo->setAnchorPoint(engine::Vec2(0.5f, 1));
    logo->setScale(inverseResourceScale());
    logo->setPosition(w / 2, h - 20);
    content->addChild(logo);
  }
  engine::Label* start = PELabel::create(tr("Touch the screen to start!"), 30, engine::Size::ZERO, 0, 0);
  start->setPosition(w / 2, h / 2);
  content->addChild(start);

  initLanguageButton();
  initCloudButtons();
  if (hasStoredScaleFactor()) initTuningButton();
  // The standard buttons keep their taps to themselves: a tap on one must not
  // also leave the screen.
  for (PEButton* button : {languageButton, cloudOnButton, cloudOffButton, tuningButton}) {
    if (button != nullptr) button->consumesTouch = true;
  }

  // Eight steps for seven mascots leave one step free at each side: at a width of 800 the step is
  // 100, the centres lie at 100 to 700 and the 80-wide buttons have 20 between them.
  const float step = w / (kMascotCount + 1);
  for (int i = 0; i < kMascotCount; ++i) {
    auto* node = engine::Node::create();
    node->setContentSize(engine::Size(kMascotSize, kMascotSize));
    if (engine::Sprite* backdrop = createSprite("tolva_button_white.png")) {
      backdrop->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      const float width = backdrop->getContentSize().width;
      // Fits the backdrop to the button whatever its image size: a width of 160 gives 0.5. A width
      // of 0 is left unscaled instead of being divided by.
      if (width > 0) backdrop->setScale(kMascotSize / width);
      backdrop->setPosition(kMascotSize / 2, kMascotSize / 2);
      node->addChild(backdrop);
    }
    if (engine::Sprite* mascot = createSprite(std::string("mascot_") + kMascotColours[i] + ".png")) {
      mascot->setName(kMascotColours[i]);
      mascot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      mascot->setScale(inverseResourceScale());
      mascot->setPosition(kMascotSize / 2, kMascotSize / 2);
      node->addChild(mascot);
    }
    PEButton* button = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
    button->setTag(kMascotTag + i);
    button->setPosition((i + 1) * step, kMascotRowY);
    button->consumesTouch = true;
    button->onTap = [this, i](PEButton* tapped) {
      ++mascotTapCount;
      // The rising count puts the mascot tapped last above its neighbours, so its balloon is not
      // covered by one tapped earlier.
      tapped->setLocalZOrder(mascotTapCount);
      // One balloon per mascot: a new line replaces the one still showing.
      while (engine::Node* old = tapped->getChildByName("speech")) old->removeFromParent();
      showSpeechLayer(tapped, mascotLine(i), 20);
      recordGestureTap(i);
    };
    content->addChild(button);
  }
  ready = true;
  return true;
}

bool WelcomeStartScene::onTouchBegan_(engine::Touch* /*touch*/, engine::Event* /*event*/) {
  if (isTouchConsumedByOther(this) || !ready) return false;
  // Leaving once is enough: taps during the fade do nothing more.
  ready = false;
  engine::Scene* next =
      PEUser::hasAnyUser() ? WelcomeExistingPlayerScene::createScene() : WelcomeNewPlayerScene::createScene();
  engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, next, kRootColour));
  return true;
}

// Collects taps in a window that opens with the first one. In whole seconds, a first tap at 100
// admits taps up to 104, and a tap at 105 opens a new window. The eighth tap decides; after a
// wrong sequence further taps are dropped until the window has run out, since the list does not
// slide.
void WelcomeStartScene::recordGestureTap(int index) {
  const int64_t now = static_cast<int64_t>(getCurrentTime());
  if (gestureStart == 0 || now - gestureStart >= kGestureWindow) {
    gestureStart = now;
    gestureTaps.clear();
  }
  if (static_cast<int>(gestureTaps.size()) < kGestureLength) gestureTaps.push_back(index);
  if (static_cast<int>(gestureTaps.size()) != kGestureLength) return;
  if (std::equal(gestureTaps.begin(), gestureTaps.end(), kTuningGesture.begin())) {
    // Closing the window makes the next tap clear the finished sequence. Otherwise a ninth tap
    // within the five seconds would find the eight matching taps again and open the form once
    // more.
    gestureStart = 0;
    showTuningMenu();
  } else if (std::equal(gestureTaps.begin(), gestureTaps.end(), kDevelopGesture.begin())) {
    gestureStart = 0;
    openDevelopSettings();
  }
}

void WelcomeStartScene::openDevelopSettings() {
  if (engine::Scene* page = SettingSceneDevelop::createScene()) engine::Director::getInstance()->replaceScene(page);
}

// The URL is not acted on here; the green mascot only tells the player to choose a user first. It
// is found by tag 1003, which is kMascotTag plus index 3, so moving green in the row means
// changing kGreenMascotTag too.
void WelcomeStartScene::onOpenUrl() {
  if (engine::Node* green = getContentLayer()->getChildByTag(kGreenMascotTag)) {
    showSpeechLayer(green, tr("Once you choose a user on the next page, the content will start!"), 20);
  }
}
