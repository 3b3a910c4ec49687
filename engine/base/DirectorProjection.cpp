// The director's geometry: the installed window, its size, the projection and
// the three matrix stacks nodes push their transforms onto while the scene is
// visited, and the conversion between window and scene coordinates.
#include <cstring>
#include <iterator>

#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/SceneChanges.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"

namespace engine {
namespace {
// Room for a deep visit, so pushes during a frame do not allocate.
constexpr size_t kMatrixStackCapacity = 32;

// 2 x tan(30 degrees): with a 60-degree field of view, an eye this far from
// the screen plane (in units of the window height) sees exactly the window
// height at depth 0, so the plane z = 0 keeps one unit per point.
constexpr float kEyeDistanceDivisor = 1.1547005f;
constexpr float kFieldOfView = 60.0f;
constexpr float kPerspectiveNear = 10.0f;
// Room for nodes with a z order either side of the screen plane.
constexpr float kOrthographicNear = -1024.0f;
constexpr float kOrthographicFar = 1024.0f;

}  // namespace

// Shared by every director, so a stamp is never given out twice.
uint64_t Director::nextProjectionStamp() {
  static uint64_t last = 0;
  return ++last;
}

// ---- Window ----

void Director::setOpenGLView(GLView* view) {
  if (view == _openGLView) return;
  // The device facts are gathered now that a graphics device exists.
  Configuration::getInstance()->gatherGPUInfo();
  if (_openGLView != nullptr) _openGLView->release();
  _openGLView = view;
  if (view != nullptr) {
    view->retain();
    _winSizeInPoints = view->getDesignResolutionSize();
  }
  _isStatusLabelUpdated = true;
  if (view != nullptr) setGLDefaultValues();
  _renderer->init();
  // Events are not dispatched before a window exists.
  if (_eventDispatcher != nullptr) _eventDispatcher->setEnabled(true);
}

void Director::setViewport() {
  if (_openGLView != nullptr) {
    _openGLView->setViewPortInPoints(0.0f, 0.0f, _winSizeInPoints.width, _winSizeInPoints.height);
  }
}

Size Director::getWinSizeInPixels() const { return _winSizeInPoints * _contentScaleFactor; }

Size Director::getVisibleSize() const {
  return _openGLView != nullptr ? _openGLView->getVisibleSize() : Size();
}

Vec2 Director::getVisibleOrigin() const {
  return _openGLView != nullptr ? _openGLView->getVisibleOrigin() : Vec2();
}

Rect Director::getSafeAreaRect() const {
  return _openGLView != nullptr ? _openGLView->getSafeAreaRect() : Rect();
}

void Director::setContentScaleFactor(float scaleFactor) {
  if (scaleFactor == _contentScaleFactor) return;
  noteSceneChanged();
  _contentScaleFactor = scaleFactor;
  // The statistics labels are drawn at the scale they were made for.
  _isStatusLabelUpdated = true;
}

// ---- Projection ----

float Director::getZEye() const { return _winSizeInPoints.height / kEyeDistanceDivisor; }

void Director::setGLDefaultValues() {
  _renderer->setDepthTest(false);
  _renderer->setDepthCompareFunction(backend::CompareFunction::LESS_EQUAL);
  setProjection(_projection.load());
}

void Director::setProjection(Projection projection) {
  const Size size = _winSizeInPoints;
  // No window yet: there is nothing to project onto, so not even the kind is kept.
  if (size.width == 0.0f || size.height == 0.0f) return;

  setViewport();
  switch (projection) {
    case Projection::_3D: {
      const float zeye = getZEye();
      Mat4 perspective;
      Mat4::createPerspective(kFieldOfView, size.width / size.height, kPerspectiveNear,
                              zeye + size.height / 2.0f, &perspective);
      const Vec3 centre(size.width / 2.0f, size.height / 2.0f, 0.0f);
      Mat4 lookAt;
      Mat4::createLookAt(Vec3(centre.x, centre.y, zeye), centre, Vec3(0.0f, 1.0f, 0.0f), &lookAt);
      loadMatrix(MATRIX_STACK_TYPE::PROJECTION, perspective * lookAt);
      loadIdentityMatrix(MATRIX_STACK_TYPE::MODELVIEW);
      break;
    }
    case Projection::_2D: {
      Mat4 orthographic;
      Mat4::createOrthographicOffCenter(0.0f, size.width, 0.0f, size.height, kOrthographicNear,
                                        kOrthographicFar, &orthographic);
      loadMatrix(MATRIX_STACK_TYPE::PROJECTION, orthographic);
      loadIdentityMatrix(MATRIX_STACK_TYPE::MODELVIEW);
      break;
    }
    default:
      // A custom projection is the caller's: the matrices stay as they are.
      break;
  }
  // Render textures project anew around their drawing in every visit: only
  // another kind or size changes what the scene shows.
  if (projection != _projection.load() || !size.equals(_projectedSize)) noteSceneChanged();
  _projectedSize = size;
  _projection = projection;
  dispatch(_eventProjectionChanged);
}

// ---- Matrix stacks ----

std::vector<Mat4>* Director::matrixStack(MATRIX_STACK_TYPE type) {
  const auto index = static_cast<size_t>(type);
  return index < std::size(_matrixStacks) ? &_matrixStacks[index] : nullptr;
}

void Director::initMatrixStack() {
  for (std::vector<Mat4>& stack : _matrixStacks) {
    stack.clear();
    stack.reserve(kMatrixStackCapacity);
    stack.push_back(Mat4::IDENTITY);
  }
  _projectionStamp = nextProjectionStamp();
}

template <typename Change>
void Director::changeTop(MATRIX_STACK_TYPE type, Change change) {
  std::vector<Mat4>* stack = matrixStack(type);
  if (stack == nullptr) return;
  if (type != MATRIX_STACK_TYPE::PROJECTION) {
    change(*stack);
    return;
  }
  const Mat4 before = stack->back();
  change(*stack);
  if (stack->empty() || std::memcmp(stack->back().m, before.m, sizeof(before.m)) != 0) {
    _projectionStamp = nextProjectionStamp();
  }
}

void Director::pushMatrix(MATRIX_STACK_TYPE type) {
  if (std::vector<Mat4>* stack = matrixStack(type)) {
    // Copied first: the push may move the storage the top lives in.
    const Mat4 top = stack->back();
    stack->push_back(top);
  }
}

void Director::popMatrix(MATRIX_STACK_TYPE type) {
  changeTop(type, [](std::vector<Mat4>& stack) { stack.pop_back(); });
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) { loadMatrix(type, Mat4::IDENTITY); }

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix) {
  changeTop(type, [&matrix](std::vector<Mat4>& stack) { stack.back() = matrix; });
}

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix) {
  changeTop(type, [&matrix](std::vector<Mat4>& stack) { stack.back().multiply(matrix); });
}

const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const {
  const auto index = static_cast<size_t>(type);
  const size_t chosen = index < std::size(_matrixStacks) ? index : 0;
  return _matrixStacks[chosen].back();
}

// ---- Coordinates ----

Mat4 Director::glToClipTransform() const {
  return getMatrix(MATRIX_STACK_TYPE::PROJECTION) * getMatrix(MATRIX_STACK_TYPE::MODELVIEW);
}

Vec2 Director::convertToGL(const Vec2& uiPoint) const {
  if (_openGLView == nullptr) return uiPoint;
  const Mat4 transform = glToClipTransform();
  const Mat4 inverse = transform.getInversed();
  // The clip-space depth of the plane z = 0: window points land on that plane.
  const float zClip = transform.m[14] / transform.m[15];
  const Size& design = _openGLView->getDesignResolutionSize();
  const Vec4 clip(2.0f * uiPoint.x / design.width - 1.0f, 1.0f - 2.0f * uiPoint.y / design.height, zClip,
                  1.0f);
  Vec4 gl;
  inverse.transformVector(clip, &gl);
  return Vec2(gl.x / gl.w, gl.y / gl.w);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
  if (_openGLView == nullptr) return glPoint;
  Vec4 clip;
  glToClipTransform().transformVector(Vec4(glPoint.x, glPoint.y, 0.0f, 1.0f), &clip);
  const float x = clip.x / clip.w;
  const float y = clip.y / clip.w;
  const Size& design = _openGLView->getDesignResolutionSize();
  return Vec2(design.width * (x * 0.5f + 0.5f), design.height * (-y * 0.5f + 0.5f));
}

}  // namespace engine
