// The root node of a screen; the director keeps scenes on its stack.
//
// A stand-in: it keeps its cameras (a default one from construction) but no
// physics world, so rendering visits the scene once and stepping physics does
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/Node.h"

namespace engine {

class Camera;

class Scene : public Node {
 public:
  static Scene* create();

  // Visits and queues the scene once per camera.
  virtual void render(Renderer* renderer, const Mat4& eyeTransform, uint32_t flags) {
    visit(renderer, eyeTransform, flags);
  }
  // Steps the scene's physics world when it has one that steps itself.
  void stepPhysicsAndNavigation(float /*dt*/) {}

  // The cameras of the running scene, in ascending render order.
  const std::vector<Camera*>& getCameras();
  Camera* getDefaultCamera() const { return _defaultCamera; }

 protected:
  Scene();

 private:
  friend class Camera;
  void addCamera(Camera* camera);
  void removeCamera(Camera* camera);
  void setCameraOrderDirty() { _cameraOrderDirty = true; }

  std::vector<Camera*> _cameras;  // not retained: each is a node of this scene
  Camera* _defaultCamera = nullptr;
  bool _cameraOrderDirty = false;
};

}  // namespace engine
