// A point of view onto a scene.
//
// A stand-in: it carries what event dispatch needs (the flag matched against
// node camera masks, the render order, visibility through Node) and joins its
// scene's camera list while it is part of the running scene. Projection and
// view matrices arrive with the scene graph.
#pragma once

#include <cstdint>

#include "engine/2d/Node.h"

namespace engine {

class Scene;

class Camera : public Node {
 public:
  static Camera* create();

  // The camera through which the scene is being rendered or input is being
  // routed right now; null otherwise.
  static Camera* getVisitingCamera() { return _visitingCamera; }
  static void setVisitingCamera(Camera* camera) { _visitingCamera = camera; }

  void onEnter() override;
  void onExit() override;

  void setCameraFlag(uint32_t flag) { _cameraFlag = flag; }
  uint32_t getCameraFlag() const { return _cameraFlag; }
  // Cameras of a scene are used in ascending render order.
  void setDepth(int8_t depth);
  int8_t getDepth() const { return _depth; }
  int getRenderOrder() const { return 127 * 256 + _depth; }

 protected:
  Camera() = default;

 private:
  Scene* findScene() const;

  static Camera* _visitingCamera;

  uint32_t _cameraFlag = 1;
  int8_t _depth = 0;
  Scene* _scene = nullptr;  // the scene whose list holds the camera
};

}  // namespace engine
