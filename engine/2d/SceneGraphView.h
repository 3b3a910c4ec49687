// What the renderer asks of the scene graph while it queues and culls: the
// visiting camera, the running scene's default camera and the visible area.
#pragma once

#include "engine/renderer/SceneView.h"

namespace engine {

class SceneGraphView : public SceneView {
 public:
  // The one view the director installs into the renderer.
  static SceneGraphView* getInstance();

  bool hasVisitingCamera() const override;
  float getDepthInView(const Mat4& transform) const override;
  bool isDefaultCameraVisiting() const override;
  // Bottom-left origin, like the visible rectangle it is tested against.
  Vec2 projectToScreen(const Vec3& worldPoint) const override;
  Rect getVisibleRect() const override;
  Mat4 getLoadedProjection() const override;
  void loadProjection(const Mat4& projection) override;
};

}  // namespace engine
