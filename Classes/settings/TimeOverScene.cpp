#include "settings/TimeOverScene.h"

#include "engine/2d/Label.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PELabel.h"

engine::Scene* TimeOverScene::createScene(int reason) {
  auto* screen = new TimeOverScene();
  screen->reason = static_cast<uint8_t>(reason & 0xff);
  if (!screen->init()) {
    delete screen;
    return nullptr;
  }
  screen->autorelease();
  return PEBaseScene::createScene(screen);
}

bool TimeOverScene::init() {
  if (!PEBaseScene::init(Settings::getDesignSize())) return false;
  const engine::Size size = getContentLayer()->getContentSize();
  if (engine::Label* message =
          PELabel::create(tr("That's all for today.\nQuit the app and go outside!"), 27, engine::Size::ZERO, 1, 1)) {
    message->setColor(engine::Color3B(30, 40, 34));
    message->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    message->setPosition(size.width / 2, size.height / 2);
    getContentLayer()->addChild(message);
  }
  return true;
}

void TimeOverScene::update(float delta) {
  PEBaseScene::update(delta);
  // A child stopped today may play again tomorrow without restarting the
  // application.
  AppDelegate::getInstance()->checkDayChanged();
}
