// A screen the application delegate takes for one of the home's tab scenes:
// neither a welcome screen nor an editor. Like the tab scenes it checks the
// daily limit on every frame; it counts its frames and the notices of
// opened URLs that had to wait.
#pragma once

#include <string>

#include "engine/2d/Scene.h"
#include "shell/AppDelegate.h"
#include "ui/PEBaseScene.h"

namespace shelltest {

class TabStandIn : public PEBaseScene {
 public:
  // A new engine scene holding a new stand-in, which `made` is set to.
  static engine::Scene* createScene(TabStandIn** made = nullptr) {
    auto* screen = new TabStandIn();
    if (!screen->init(engine::Size::ZERO)) {
      delete screen;
      return nullptr;
    }
    screen->autorelease();
    if (made != nullptr) *made = screen;
    return PEBaseScene::createScene(screen);
  }

  std::string getClassName() override { return "TabStandIn"; }
  void update(float delta) override {
    PEBaseScene::update(delta);
    ++updates;
    AppDelegate::getInstance()->checkTimeLimit();
  }
  void onOpenUrl() override { ++urlNotices; }

  int updates = 0;
  int urlNotices = 0;
};

}  // namespace shelltest
