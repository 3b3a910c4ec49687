// The title screen.
//
// Stand-in: an empty screen that names itself, so the screens that lead to
// the title screen have somewhere to go; the welcome screens replace it.
#pragma once

#include <string>

#include "ui/PEBaseScene.h"

namespace engine {
class Scene;
}  // namespace engine

class WelcomeStartScene : public PEBaseScene {
 public:
  // An engine scene holding a new screen.
  static engine::Scene* createScene() {
    auto* layer = new WelcomeStartScene();
    if (!layer->init()) {
      delete layer;
      return nullptr;
    }
    layer->autorelease();
    return PEBaseScene::createScene(layer);
  }
  std::string getClassName() override { return "WelcomeStartScene"; }
};
