// The root node of a screen; the director keeps scenes on its stack and draws
// the running one each frame.
//
// A scene holds the list of cameras that look at it, with a default camera
// that follows the director's projection, and renders its tree once per
// visible camera, in ascending render order. The physics world it may own is
// stepped once per frame.
#pragma once

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/SceneChanges.h"

namespace engine {

class Camera;
class EventCustom;
class EventListenerCustom;
class PhysicsWorld;

class Scene : public Node {
 public:
  // Window-sized.
  static Scene* create();
  static Scene* createWithSize(const Size& size);
  // Window-sized, with a physics world that the director steps every frame.
  static Scene* createWithPhysics();

  ~Scene() override;

  std::string getDescription() const override;
  // Keeps the default camera as the only child.
  void removeAllChildren() override;
  bool init() override;
  // Visits and renders the tree once per camera. The eye transform and
  // projection place the view for an eye; the window passes the identity and null.
  virtual void render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection);

  bool initWithSize(const Size& size);
  // Gives the scene a physics world and the window's size; false without a director.
  bool initWithPhysics();

  // Sorted by render order, stably, when a camera joined, left or changed depth.
  const std::vector<Camera*>& getCameras();
  Camera* getDefaultCamera() const { return _defaultCamera; }
  PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
  void setCameraOrderDirty() {
    _cameraOrderDirty = true;
    noteSceneChanged();
  }
  // The default camera follows the director's new projection.
  void onProjectionChanged(EventCustom* event);

  // Steps the physics world when the scene has one that steps itself.
  void stepPhysics(float delta);
  // The director's per-frame step; only physics is stepped in this system.
  void stepPhysicsAndNavigation(float delta) { stepPhysics(delta); }

 protected:
  Scene();

 private:
  // Cameras enter and leave the list themselves.
  friend class Camera;

  std::vector<Camera*> _cameras;     // not retained
  Camera* _defaultCamera = nullptr;  // held as a child
  bool _cameraOrderDirty = true;
  EventListenerCustom* _event = nullptr;  // retained
  // Owned; null unless the scene was created with physics.
  PhysicsWorld* _physicsWorld = nullptr;
};

}  // namespace engine
