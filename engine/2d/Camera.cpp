#include "engine/2d/Camera.h"

#include <new>

#include "engine/2d/Scene.h"

namespace engine {

Camera* Camera::_visitingCamera = nullptr;

Camera* Camera::create() {
  auto* camera = new (std::nothrow) Camera();
  if (camera != nullptr) camera->autorelease();
  return camera;
}

Scene* Camera::findScene() const {
  Node* root = getParent();
  while (root != nullptr && root->getParent() != nullptr) root = root->getParent();
  return dynamic_cast<Scene*>(root);
}

void Camera::onEnter() {
  Node::onEnter();
  _scene = findScene();
  if (_scene != nullptr) _scene->addCamera(this);
}

void Camera::onExit() {
  if (_scene != nullptr) _scene->removeCamera(this);
  _scene = nullptr;
  Node::onExit();
}

void Camera::setDepth(int8_t depth) {
  if (_depth == depth) return;
  _depth = depth;
  if (_scene != nullptr) _scene->setCameraOrderDirty();
}

}  // namespace engine
