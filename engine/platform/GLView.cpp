#include "engine/platform/GLView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"

namespace engine {

void GLView::end() {
  noteCall("end");
  release();
}

void GLView::renderScene(Scene* scene, Renderer* renderer) {
  noteCall("renderScene");
  scene->render(renderer, Mat4::IDENTITY, nullptr);
}

void GLView::setFrameSize(float width, float height) {
  _screenSize = Size(width, height);
  // Until a design resolution is chosen, scenes are laid out in frame units.
  if (std::fabs(_designResolutionSize.width) <= FLT_EPSILON &&
      std::fabs(_designResolutionSize.height) <= FLT_EPSILON) {
    _designResolutionSize = _screenSize;
  }
}

Size GLView::getVisibleSize() const {
  if (_resolutionPolicy != ResolutionPolicy::NO_BORDER) return _designResolutionSize;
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
  if (_screenSize.width <= 0.0f || _screenSize.height <= 0.0f || _designResolutionSize.width <= 0.0f ||
      _designResolutionSize.height <= 0.0f) {
    return;
  }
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
  _viewPortRect = Rect((_screenSize.width - viewWidth) * 0.5f, (_screenSize.height - viewHeight) * 0.5f,
                       viewWidth, viewHeight);

  // The director lays scenes out in the design size from now on.
  Director* director = Director::getInstance();
  director->_winSizeInPoints = getDesignResolutionSize();
  director->_isStatusLabelUpdated = true;
  director->setProjection(director->getProjection());
}

void GLView::setViewPortInPoints(float x, float y, float width, float height) {
  // Cameras without a viewport of their own draw into this one, in frame units.
  Viewport viewport;
  viewport.x = static_cast<int>(x * _scaleX + _viewPortRect.origin.x);
  viewport.y = static_cast<int>(y * _scaleY + _viewPortRect.origin.y);
  viewport.width = static_cast<unsigned int>(width * _scaleX);
  viewport.height = static_cast<unsigned int>(height * _scaleY);
  Camera::setDefaultViewport(viewport);
  noteCall("setViewPortInPoints");
}

}  // namespace engine
