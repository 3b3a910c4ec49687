/*
 * Fits a design area into the window's frame and converts rectangles between design points and
 * framebuffer pixels. The frame size, design size and policy go in; updateDesignResolutionSize
 * derives the two scales and the viewport rectangle from them, and the viewport, scissor and
 * visible-area methods work from those results. Storing a new frame size does not derive them
 * again, so here they change only when setDesignResolutionSize runs with a positive frame size in
 * place. The context attributes are process-wide and independent of any view.
 */
#include "engine/platform/GLView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/Renderer.h"

namespace engine {
namespace {
// Every window of the process is made with these; the application never
// changes them.
GLContextAttrs s_glContextAttrs;
}  // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { s_glContextAttrs = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return s_glContextAttrs; }

void GLView::end() {
  noteCall("end");
  release();
}

void GLView::renderScene(Scene* scene, Renderer* renderer) {
  noteCall("renderScene");
  scene->render(renderer, Mat4::IDENTITY, nullptr);
}

void GLView::setFrameSize(float width, float height) {
  // Compared before the assignment, while the old size is still there; setting an equal size notes
  // no change.
  if (!Size(width, height).equals(_screenSize)) noteSceneChanged();
  _screenSize = Size(width, height);
  // Until a design resolution is chosen, scenes are laid out in frame units.
  if (std::fabs(_designResolutionSize.width) <= FLT_EPSILON &&
      std::fabs(_designResolutionSize.height) <= FLT_EPSILON) {
    _designResolutionSize = _screenSize;
  }
}

Size GLView::getVisibleSize() const {
  if (_resolutionPolicy != ResolutionPolicy::NO_BORDER) return _designResolutionSize;
  // NO_BORDER with a 960x640 frame and a 480x480 design has scale 2, so 480x320 design points
  // show, starting at (0, 80).
  return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
}

Vec2 GLView::getVisibleOrigin() const {
  if (_resolutionPolicy != ResolutionPolicy::NO_BORDER) return Vec2();
  return Vec2((_designResolutionSize.width - _screenSize.width / _scaleX) * 0.5f,
              (_designResolutionSize.height - _screenSize.height / _scaleY) * 0.5f);
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width == 0.0f || height == 0.0f) return;
  _designResolutionSize = Size(width, height);
  _resolutionPolicy = policy;
  updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize() {
  // Keeps zero out of the divisions below. The sizes stay stored, but the scales, rectangle and
  // director keep their previous values.
  if (_screenSize.width <= 0.0f || _screenSize.height <= 0.0f || _designResolutionSize.width <= 0.0f ||
      _designResolutionSize.height <= 0.0f) {
    return;
  }
  noteSceneChanged();
  _scaleX = _screenSize.width / _designResolutionSize.width;
  _scaleY = _screenSize.height / _designResolutionSize.height;
  switch (_resolutionPolicy) {
    case ResolutionPolicy::NO_BORDER:
      _scaleX = _scaleY = std::max(_scaleX, _scaleY);
      break;
    case ResolutionPolicy::SHOW_ALL:
      _scaleX = _scaleY = std::min(_scaleX, _scaleY);
      break;
    case ResolutionPolicy::FIXED_HEIGHT:
      _scaleX = _scaleY;
      // Rounded up so the view is never narrower than the frame: width 1135 at scale 2 gives 568
      // points, a 1136-wide view.
      _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
      break;
    case ResolutionPolicy::FIXED_WIDTH:
      _scaleY = _scaleX;
      _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
      break;
    default:
      break;
  }
  const float viewWidth = _designResolutionSize.width * _scaleX;
  const float viewHeight = _designResolutionSize.height * _scaleY;
  // Centred in the frame. The origin goes negative when the view is larger: 960x960 in a 960x640
  // frame starts at y = -160.
  _viewPortRect = Rect((_screenSize.width - viewWidth) * 0.5f, (_screenSize.height - viewHeight) * 0.5f,
                       viewWidth, viewHeight);

  // The director lays scenes out in the design size from now on.
  Director* director = Director::getInstance();
  director->_winSizeInPoints = getDesignResolutionSize();
  director->_isStatusLabelUpdated = true;
  // Comes after the window size is assigned, so the same projection is set again with the new size
  // in place.
  director->setProjection(director->getProjection());
}

void GLView::setViewPortInPoints(float x, float y, float width, float height) {
  const float f = pixelsPerFrameUnit();
  Viewport viewport;
  // Scale first, then shift by the view's origin: x = 10 at scale 2 with origin 160 and f = 1
  // gives 180. The cast drops the fraction toward zero.
  viewport.x = static_cast<int>(x * _scaleX * f + _viewPortRect.origin.x * f);
  viewport.y = static_cast<int>(y * _scaleY * f + _viewPortRect.origin.y * f);
  viewport.width = static_cast<unsigned int>(width * _scaleX * f);
  viewport.height = static_cast<unsigned int>(height * _scaleY * f);
  Camera::setDefaultViewport(viewport);
  noteCall("setViewPortInPoints");
}

void GLView::setScissorInPoints(float x, float y, float width, float height) {
  const float f = pixelsPerFrameUnit();
  // Truncated to whole pixels first, as the viewport is.
  const auto x0 = static_cast<int>(x * _scaleX * f + _viewPortRect.origin.x * f);
  const auto y0 = static_cast<int>(y * _scaleY * f + _viewPortRect.origin.y * f);
  const auto w = static_cast<unsigned int>(width * _scaleX * f);
  const auto h = static_cast<unsigned int>(height * _scaleY * f);
  Director::getInstance()->getRenderer()->setScissorRect(static_cast<float>(x0), static_cast<float>(y0),
                                                         static_cast<float>(w), static_cast<float>(h));
}

bool GLView::isScissorEnabled() const { return Director::getInstance()->getRenderer()->getScissorTest(); }

Rect GLView::getScissorRect() const {
  const float f = pixelsPerFrameUnit();
  const float* rect = Director::getInstance()->getRenderer()->getScissorRect();
  // Inverse of setScissorInPoints: the origin comes off before dividing, so pixel 180 with origin
  // 160 and scale 2 gives 10. Fractions lost to truncation there do not come back.
  return Rect((rect[0] - _viewPortRect.origin.x * f) / (_scaleX * f),
              (rect[1] - _viewPortRect.origin.y * f) / (_scaleY * f), rect[2] / (_scaleX * f),
              rect[3] / (_scaleY * f));
}

}  // namespace engine
