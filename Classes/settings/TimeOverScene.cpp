#include "settings/TimeOverScene.h"

#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Size kBoxSize(600, 400);
const engine::Size kQuitSize(240, 54);
constexpr int kFontSize = 27;

}  // namespace

engine::Scene* TimeOverScene::createScene(int reason) {
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  auto* screen = new TimeOverScene();
  screen->reason = static_cast<uint8_t>(reason & 0xff);
  if (screen->init()) {
    screen->autorelease();
    scene->addChild(screen);
  } else {
    delete screen;
  }
  return scene;
}

TimeOverScene::~TimeOverScene() { endDialog(); }

bool TimeOverScene::init() {
  if (!PEBaseScene::init(Settings::getDesignSize())) return false;
  PEDialogBox* box = PEDialogBox::create(getRootLayer(), this, kBoxSize, "", "", kFontSize, 18, 16);
  if (box == nullptr) return true;
  dialogBox = box;
  // Only the button leaves this screen.
  box->modal = true;
  box->swallowTouches = true;
  box->setCloseButton(0);

  engine::Layer* frame = box->frameLayer;
  const engine::Size size = frame->getContentSize();
  engine::Label* message =
      PELabel::create(tr("That's all for today.\nQuit the app and go outside!"), kFontSize);
  message->setColor(engine::Color3B(30, 40, 34));
  message->setAnchorPoint(engine::Vec2(0.5f, 1));
  message->setPosition(size.width / 2, size.height - 40);
  frame->addChild(message);

  if (engine::Sprite* picture = createSprite("timeover.png")) {
    picture->setScale(1.0f / getResourceScaleFactor());
    picture->setAnchorPoint(engine::Vec2(0.5f, 0));
    picture->setPosition(size.width / 2, 80);
    frame->addChild(picture);
  }

  quitButton_ = PEButton::createWithText(kQuitSize, "", kFontSize, tr("Quit"), engine::Color3B(2, 182, 135),
                                         engine::Color3B::WHITE);
  quitButton_->setPosition(size.width / 2, 40);
  quitButton_->onTap = [](PEButton*) { platform::quitApplication(); };
  frame->addChild(quitButton_);
  return true;
}

void TimeOverScene::update(float delta) {
  PEBaseScene::update(delta);
  // A child stopped today may play again tomorrow without restarting the
  // application. The day is the application clock's, on which the play
  // period began, so a mock time of another date restarts the flow once.
  AppDelegate::getInstance()->checkDayChanged();
}

void TimeOverScene::relayout() {
  PEBaseScene::relayout();
  if (dialogBox != nullptr) dialogBox->onViewResized(getScreenSize());
}
