// A node that supplies the view and projection through which a scene is
// rendered.
//
// Every scene has a default camera that follows the director's projection;
// more cameras may be added as children, and each draws the nodes whose camera
// mask shares a bit with its flag. While a scene renders (and while touches
// are delivered) one camera at a time is the visiting camera. The view, the
// view-projection and the frustum are caches rebuilt when the camera's world
// transform changed. Main thread only.
#pragma once

#include <cstdint>

#include "engine/2d/Frustum.h"
#include "engine/2d/Node.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace engine {

class Scene;

// A viewport in framebuffer pixels, origin at the bottom left.
struct Viewport {
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
};

class Camera : public Node {
 public:
  enum class Type {
    PERSPECTIVE = 1,
    ORTHOGRAPHIC = 2,
  };

  // A camera following the director's projection, drawn after cameras of depth −1.
  static Camera* create();
  static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
  // Orthographic over (0..zoomX, 0..zoomY).
  static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

  // The camera being rendered or used for touch delivery; null otherwise.
  static Camera* getVisitingCamera() { return s_visitingCamera; }
  static void setVisitingCamera(Camera* camera) { s_visitingCamera = camera; }
  // The default camera of the director's running scene, or null.
  static Camera* getDefaultCamera();
  // Set by the window whenever it sets its viewport.
  static const Viewport& getDefaultViewport() { return s_defaultViewport; }
  static void setDefaultViewport(const Viewport& viewport) { s_defaultViewport = viewport; }

  ~Camera() override;

  void onEnter() override;
  void onExit() override;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  using Node::visit;
  // Turns the camera to face the target; its position does not change.
  virtual void lookAt(const Vec3& target, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));

  // Follows the director's window size and projection kind.
  bool initDefault();
  bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
  bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

  Type getType() const { return _type; }
  const Mat4& getProjectionMatrix() const { return _projection; }
  // The inverse of the camera's world transform, recomputed when that changed.
  const Mat4& getViewMatrix() const;
  const Mat4& getViewProjectionMatrix() const;
  // Multiplies the projection on the left, for eye projections.
  void setAdditionalProjection(const Mat4& mat);
  // How far in front of the camera the transform's origin lies.
  float getDepthInView(const Mat4& transform) const;

  // World point to screen point with the origin at the top left.
  Vec2 project(const Vec3& src) const;
  // The same with the origin at the bottom left.
  Vec2 projectGL(const Vec3& src) const;
  // Screen point (top-left origin) with a depth of 0..1 back to the world.
  Vec3 unproject(const Vec3& src) const;
  void unproject(const Size& viewport, const Vec3* src, Vec3* dst) const;
  // The same with the origin at the bottom left.
  Vec3 unprojectGL(const Vec3& src) const;
  void unprojectGL(const Size& viewport, const Vec3* src, Vec3* dst) const;

  // Whether the box can be seen; rebuilds the frustum when the camera moved.
  bool isVisibleInFrustum(const AABB& box) const;

  // Prepares the renderer for drawing through this camera.
  void apply();
  void applyViewport();
  // Cameras draw no background of their own in this system.
  void clearBackground() {}

  // The order among a scene's cameras: lower depths draw first.
  void setDepth(int8_t depth);
  int8_t getDepth() const { return _depth; }
  int getRenderOrder() const { return 127 * 256 + _depth; }
  // Every camera of the system keeps flag 1; tests give cameras flags of their
  // own to tell them apart.
  void setCameraFlag(unsigned int flag) { _cameraFlag = flag; }
  unsigned int getCameraFlag() const { return _cameraFlag; }
  // Whether the camera moved in this frame.
  bool isViewProjectionUpdated() const { return _viewProjectionUpdated; }

  float getFOV() const { return _fieldOfView; }
  float getAspectRatio() const { return _aspectRatio; }
  float getNearPlane() const { return _nearPlane; }
  float getFarPlane() const { return _farPlane; }

  // Joins the scene's camera list, leaving the one it was in.
  void setScene(Scene* scene);
  Scene* getCameraScene() const { return _scene; }

 protected:
  Camera() = default;

 private:
  void markProjectionChanged();
  // Normalised device coordinates of a world point.
  Vec2 projectToNdc(const Vec3& src) const;

  static Camera* s_visitingCamera;
  static Viewport s_defaultViewport;

  Scene* _scene = nullptr;  // not retained
  Mat4 _projection;
  mutable Mat4 _view;
  mutable Mat4 _viewInv;
  mutable Mat4 _viewProjection;
  Type _type = Type::PERSPECTIVE;
  float _fieldOfView = 0.0f;
  float _zoom[2] = {0.0f, 0.0f};
  float _aspectRatio = 0.0f;
  float _nearPlane = 0.0f;
  float _farPlane = 0.0f;
  mutable bool _viewProjectionDirty = true;
  bool _viewProjectionUpdated = false;
  unsigned int _cameraFlag = 1;
  mutable Frustum _frustum;
  mutable bool _frustumDirty = true;
  int8_t _depth = -1;
};

// Whether the screen point, seen through the camera, falls inside the rect of
// a node's z = 0 plane; `point` receives the hit in node space when given.
bool isScreenPointInRect(const Vec2& pt, const Camera* camera, const Mat4& worldToLocal, const Rect& rect,
                         Vec3* point);

}  // namespace engine
