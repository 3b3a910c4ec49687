// What the renderer needs to know about the scene being drawn, without
// depending on the scene graph: the camera visiting it and the visible area.
#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// The scene graph installs one view; without it no camera is visiting and
// every node counts as visible.
class SceneView {
 public:
  virtual ~SceneView() = default;

  static SceneView* getInstance();
  // Not owned; pass null to remove the view.
  static void setInstance(SceneView* view);

  // Whether a camera is visiting the scene graph now.
  virtual bool hasVisitingCamera() const = 0;
  // The visiting camera's view-space depth of a transform's translation.
  virtual float getDepthInView(const Mat4& transform) const = 0;
  // Culling applies only while a scene runs and its default camera visits:
  // nodes seen by any other camera are never culled.
  virtual bool isDefaultCameraVisiting() const = 0;
  // A world point projected to the screen by the visiting camera.
  virtual Vec2 projectToScreen(const Vec3& worldPoint) const = 0;
  // The visible area of the window, in points.
  virtual Rect getVisibleRect() const = 0;
  // The projection loaded while the graph is drawn: work drawn later than it
  // was queued is drawn with the projection it was queued under.
  virtual Mat4 getLoadedProjection() const { return Mat4::IDENTITY; }
  virtual void loadProjection(const Mat4& /*projection*/) {}
};

}  // namespace engine
