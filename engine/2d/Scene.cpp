#include "engine/2d/Scene.h"

#include <new>

namespace engine {

Scene* Scene::create() {
  auto* scene = new (std::nothrow) Scene();
  if (scene != nullptr) scene->autorelease();
  return scene;
}

}  // namespace engine
