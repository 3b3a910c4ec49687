#include "engine/2d/SceneGraphView.h"

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"

namespace engine {

SceneGraphView* SceneGraphView::getInstance() {
  static SceneGraphView view;
  return &view;
}

bool SceneGraphView::hasVisitingCamera() const { return Camera::getVisitingCamera() != nullptr; }

float SceneGraphView::getDepthInView(const Mat4& transform) const {
  const Camera* camera = Camera::getVisitingCamera();
  return camera != nullptr ? camera->getDepthInView(transform) : 0.0f;
}

bool SceneGraphView::isDefaultCameraVisiting() const {
  const Camera* defaultCamera = Camera::getDefaultCamera();
  return defaultCamera != nullptr && Camera::getVisitingCamera() == defaultCamera;
}

Vec2 SceneGraphView::projectToScreen(const Vec3& worldPoint) const {
  const Camera* camera = Camera::getVisitingCamera();
  return camera != nullptr ? camera->projectGL(worldPoint) : Vec2(worldPoint.x, worldPoint.y);
}

Rect SceneGraphView::getVisibleRect() const {
  const Director* director = Director::getInstance();
  return {director->getVisibleOrigin(), director->getVisibleSize()};
}

Mat4 SceneGraphView::getLoadedProjection() const {
  return Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
}

void SceneGraphView::loadProjection(const Mat4& projection) {
  Director::getInstance()->loadMatrix(MATRIX_STACK_TYPE::PROJECTION, projection);
}

}  // namespace engine
