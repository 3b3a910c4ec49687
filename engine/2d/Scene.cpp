#include "engine/2d/Scene.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/SceneChanges.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/renderer/Renderer.h"

namespace engine {

Scene* Scene::create() {
  auto* scene = new (std::nothrow) Scene();
  if (scene != nullptr && scene->init()) {
    scene->autorelease();
    return scene;
  }
  delete scene;
  return nullptr;
}

Scene* Scene::createWithSize(const Size& size) {
  auto* scene = new (std::nothrow) Scene();
  if (scene == nullptr) return nullptr;
  scene->initWithSize(size);
  scene->autorelease();
  return scene;
}

Scene* Scene::createWithPhysics() {
  auto* scene = new (std::nothrow) Scene();
  if (scene == nullptr) return nullptr;
  if (!scene->initWithPhysics()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

Scene::Scene() {
  _defaultCamera = Camera::create();
  _cameraOrderDirty = true;
  noteSceneChanged();
  _event = _eventDispatcher->addCustomEventListener(
      "director_projection_changed", [this](EventCustom* event) { onProjectionChanged(event); });
  _ignoreAnchorPointForPosition = true;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  addChild(_defaultCamera);
  _event->retain();
  Camera::setVisitingCamera(nullptr);
}

Scene::~Scene() {
  // Cameras still entered (a scene dropped while running) must not point
  // back at a list that is going away.
  for (Camera* camera : std::vector<Camera*>(_cameras)) camera->setScene(nullptr);
  // The node still holds the dispatcher the listener was added to.
  _eventDispatcher->removeEventListener(_event);
  _event->release();
  delete _physicsWorld;
  _physicsWorld = nullptr;
}

bool Scene::init() {
  setContentSize(_director->getWinSize());
  return true;
}

bool Scene::initWithSize(const Size& size) {
  setContentSize(size);
  return true;
}

bool Scene::initWithPhysics() {
  // A failed world leaves a scene that behaves as one without physics.
  _physicsWorld = PhysicsWorld::construct(this);
  if (Director::existingInstance() == nullptr) return false;
  setContentSize(_director->getWinSize());
  return true;
}

std::string Scene::getDescription() const {
  char text[48];
  std::snprintf(text, sizeof text, "<Scene | tag = %d>", _tag);
  return text;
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

void Scene::onProjectionChanged(EventCustom* /*event*/) {
  if (_defaultCamera != nullptr) _defaultCamera->initDefault();
}

void Scene::removeAllChildren() {
  if (_defaultCamera != nullptr) _defaultCamera->retain();
  Node::removeAllChildren();
  if (_defaultCamera != nullptr) {
    addChild(_defaultCamera);
    _defaultCamera->release();
  }
}

void Scene::render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection) {
  const Mat4 eyeInverse = eyeTransform.getInversed();
  for (Camera* camera : getCameras()) {
    if (!camera->isVisible()) continue;
    Camera::setVisitingCamera(camera);
    if (eyeProjection != nullptr) {
      camera->setAdditionalProjection(*eyeProjection * camera->getProjectionMatrix().getInversed());
    }
    camera->setAdditionalTransform(&eyeInverse);

    _director->pushMatrix(MATRIX_STACK_TYPE::PROJECTION);
    _director->loadMatrix(MATRIX_STACK_TYPE::PROJECTION, camera->getViewProjectionMatrix());
    camera->apply();
    camera->clearBackground();
    // The scene's own transform is applied by its visit; handing it in as the
    // parent transform too would apply it twice to a moved or scaled scene.
    visit(renderer, Mat4::IDENTITY, 0);
    renderer->render();
    _director->popMatrix(MATRIX_STACK_TYPE::PROJECTION);
  }
  Camera::setVisitingCamera(nullptr);
}

void Scene::stepPhysics(float delta) {
  if (_physicsWorld != nullptr && _physicsWorld->isAutoStep()) _physicsWorld->update(delta, false);
}

}  // namespace engine
