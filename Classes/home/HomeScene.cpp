#include "home/HomeScene.h"

engine::Scene* HomeScene::createScene() {
  auto* layer = new HomeScene();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return PEBaseScene::createScene(layer);
}
