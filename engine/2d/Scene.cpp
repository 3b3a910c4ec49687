#include "engine/2d/Scene.h"

#include <algorithm>
#include <new>

#include "engine/2d/Camera.h"

namespace engine {

Scene* Scene::create() {
  auto* scene = new (std::nothrow) Scene();
  if (scene != nullptr) scene->autorelease();
  return scene;
}

Scene::Scene() {
  _defaultCamera = Camera::create();
  if (_defaultCamera != nullptr) addChild(_defaultCamera);
}

const std::vector<Camera*>& Scene::getCameras() {
  if (_cameraOrderDirty) {
    std::stable_sort(_cameras.begin(), _cameras.end(), [](const Camera* a, const Camera* b) {
      return a->getRenderOrder() < b->getRenderOrder();
    });
    _cameraOrderDirty = false;
  }
  return _cameras;
}

void Scene::addCamera(Camera* camera) {
  _cameras.push_back(camera);
  _cameraOrderDirty = true;
}

void Scene::removeCamera(Camera* camera) { std::erase(_cameras, camera); }

}  // namespace engine
