// The root node of a screen; the director keeps scenes on its stack.
//
// A stand-in: no cameras and no physics world yet, so rendering visits the
// scene once and stepping physics does nothing.
#pragma once

#include <cstdint>

#include "engine/2d/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();

  // Visits and queues the scene once per camera.
  virtual void render(Renderer* renderer, const Mat4& eyeTransform, uint32_t flags) {
    visit(renderer, eyeTransform, flags);
  }
  // Steps the scene's physics world when it has one that steps itself.
  void stepPhysicsAndNavigation(float /*dt*/) {}

 protected:
  Scene() = default;
};

}  // namespace engine
