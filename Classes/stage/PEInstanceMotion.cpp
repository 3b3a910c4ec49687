// Position and box, moving, keeping on the stage, z order, scale and direction.
#include <algorithm>
#include <cmath>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "script/PEValue.h"
#include "settings/Settings.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "ui/PELabel.h"
#include "utils/PELog.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegrees = 180.0 / kPi;
// Directions closer to an axis than this count as on it.
constexpr double kAngleEpsilon = 1.1920929e-7;
constexpr int32_t kMaxZ = 2000000000;

double cosDegrees(double degrees) { return std::cos(degrees * kPi / 180.0); }
double sinDegrees(double degrees) { return std::sin(degrees * kPi / 180.0); }

}  // namespace

engine::Vec2 PEInstance::stageSize() const {
  const engine::Size size = _stage ? _stage->getContentSize() : Settings::getDesignSize();
  return engine::Vec2(size.width, size.height);
}

// The box ignores rotation. With _x 100, a width of 40, a scale of 2 and an anchor of 0.5, w is 80
// and the box runs from 60 to 140.
void PEInstance::updateBoundsX() {
  if (!_pose) {
    _bounds.left = _bounds.right = _x;
    return;
  }
  const float w = _width * _scaleX;
  _bounds.left = _x - _pose->anchor.x * w;
  _bounds.right = _bounds.left + w;
}

void PEInstance::updateBoundsY() {
  if (!_pose) {
    _bounds.bottom = _bounds.top = _y;
    return;
  }
  const float h = _height * _scaleY;
  _bounds.bottom = _y - _pose->anchor.y * h;
  _bounds.top = _bounds.bottom + h;
}

void PEInstance::placeSprite() {
  if (!_sprite) return;
  _sprite->setPositionX(_x);
  _sprite->setPositionY(_y);
}

// The box is refreshed with the position because the edge methods read _bounds, not _x. No pen
// line is drawn on this path; moveTo does that.
void PEInstance::setPositionX(float x) {
  _x = x;
  updateBoundsX();
  if (_sprite) _sprite->setPositionX(_x);
}

void PEInstance::setPositionY(float y) {
  _y = y;
  updateBoundsY();
  if (_sprite) _sprite->setPositionY(_y);
}

void PEInstance::setPosition(float x, float y) {
  setPositionX(x);
  setPositionY(y);
}

bool PEInstance::containsPoint(const engine::Vec2& point) const {
  if (_sprite) return _sprite->getBoundingBox().containsPoint(point);
  return _bounds.left <= point.x && point.x <= _bounds.right && _bounds.bottom <= point.y && point.y <= _bounds.top;
}

// Direction 0 points along +x and 90 along +y, so 10 points at 90 degrees raise y by 10.
void PEInstance::forward(float distance) {
  const double x = _x + distance * cosDegrees(_angle);
  const double y = _y + distance * sinDegrees(_angle);
  moveTo(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
}

void PEInstance::moveTo(const engine::Vec2& point) {
  const engine::Vec2 start(_x, _y);
  PEValue* value = PEValue::create();
  value->setNumber(point.x);
  setVariableValue("x", value);
  value->setNumber(point.y);
  setVariableValue("y", value);
  // The line ends at the position read back after both setters ran, not at the requested point, so
  // it matches where the instance really is.
  if (penDown) drawPenLine(start, engine::Vec2(_x, _y));
}

namespace {

// The box keeps this much of itself on the stage when not kept whole.
constexpr float kVisibleEdge = 10.0f;

// The new low edge of one axis of a box from low to high that must come back
// onto a stage of that size, or NaN when it stays.
float insideEdge(float low, float high, float stage, float extent, bool whole) {
  // The low edge is tested first, so a box too big for the stage that sticks out at both ends is
  // put at 0. On a stage of 480, a box from 450 to 550 gets 480 - 100 = 380.
  if (whole) {
    if (low < 0) return 0.0f;
    if (high > stage) return stage - extent;
  } else {
    // Only a box wholly outside is brought back: one of 100 that ended at -20 now starts at 10 -
    // 100 = -90 and so ends at 10.
    if (high < 0) return kVisibleEdge - extent;
    if (low > stage) return stage - kVisibleEdge;
  }
  return NAN;
}

// The new low edge of a box wholly beyond one end, re-entering at the other.
float warpedEdge(float low, float high, float stage, float extent) {
  // The box is put just outside the opposite end, touching it. As both tests are strict, a box
  // resting there does not warp back on the next call.
  if (high < 0) return stage;
  if (low > stage) return -extent;
  return NAN;
}

}  // namespace

// NaN for an edge leaves that axis alone. The position is worked out back from the edge, the
// reverse of updateBoundsX and updateBoundsY, and is written without the variable setters, so no
// pen line follows. The result tells whether either axis was given an edge.
bool PEInstance::moveBoxTo(float left, float bottom) {
  // Without a pose the box is the point itself.
  const float w = _pose ? _width * _scaleX : 0.0f;
  const float h = _pose ? _height * _scaleY : 0.0f;
  const engine::Vec2 anchor = _pose ? _pose->anchor : engine::Vec2();
  if (!std::isnan(left)) {
    _bounds.left = left;
    _bounds.right = left + w;
    _x = left + anchor.x * w;
  }
  if (!std::isnan(bottom)) {
    _bounds.bottom = bottom;
    _bounds.top = bottom + h;
    _y = bottom + anchor.y * h;
  }
  placeSprite();
  return !std::isnan(left) || !std::isnan(bottom);
}

bool PEInstance::moveToInsideStage(bool whole) {
  const engine::Vec2 size = stageSize();
  const float w = _pose ? _width * _scaleX : 0.0f;
  const float h = _pose ? _height * _scaleY : 0.0f;
  return moveBoxTo(insideEdge(_bounds.left, _bounds.right, size.x, w, whole),
                   insideEdge(_bounds.bottom, _bounds.top, size.y, h, whole));
}

bool PEInstance::warpStage() {
  const engine::Vec2 size = stageSize();
  const float w = _pose ? _width * _scaleX : 0.0f;
  const float h = _pose ? _height * _scaleY : 0.0f;
  return moveBoxTo(warpedEdge(_bounds.left, _bounds.right, size.x, w),
                   warpedEdge(_bounds.bottom, _bounds.top, size.y, h));
}

bool PEInstance::bounceAtEdge() {
  const engine::Vec2 size = stageSize();
  auto turnTo = [this](double dx, double dy) {
    double a = std::atan2(dy, dx) * kDegrees;
    if (std::fabs(a) < kAngleEpsilon) a = 0;
    setAngle(static_cast<float>(a));
  };
  bool crossed = false;
  double dx = cosDegrees(_angle);
  double dy = sinDegrees(_angle);
  if (_bounds.left < 0) {
    // The direction is mirrored only while it still leads outwards. An instance that is over the
    // edge but already heading back keeps its course instead of being turned out again on each
    // call. At the left edge, 150 degrees becomes 30.
    if (dx <= 0) dx = -dx;
    turnTo(dx, dy);
    crossed = true;
  } else if (_bounds.right > size.x) {
    if (dx >= 0) dx = -dx;
    turnTo(dx, dy);
    crossed = true;
  }
  // Read again because the side bounce may have changed _angle. In the lower left corner 225
  // degrees first becomes -45 and then 45, so both bounces count.
  dx = cosDegrees(_angle);
  dy = sinDegrees(_angle);
  if (_bounds.bottom < 0) {
    if (dy <= 0) dy = -dy;
    turnTo(dx, dy);
    return true;
  }
  if (_bounds.top > size.y) {
    if (dy >= 0) dy = -dy;
    turnTo(dx, dy);
    return true;
  }
  return crossed;
}

void PEInstance::pointTowards(const PEInstance* other) {
  if (!other) return;
  double a = std::atan2(other->_y - _y, other->_x - _x) * 180.0 / kPi;
  if (std::fabs(a) < 1.1920928955078125e-7) a = 0;
  setAngle(static_cast<float>(a));
}

void PEInstance::setZ(int z) {
  const int32_t raised = z >= 2 ? z : 1;
  // The test is on the present z, not the requested one: once that is above the limit it stays,
  // though the nodes below are still given it.
  if (_z > kMaxZ) {
    PELog("ignore z=%d since m_z=%d", raised, _z);
  } else {
    _z = raised;
  }
  if (_sprite) _sprite->setLocalZOrder(_z);
  // A pen in a layer of its own is left alone, since that layer's order, set by setPenZOrder,
  // places it among the sprites.
  if (_penNode && _stage && _penNode->getParent() &&
      (_penNode->getParent() == _stage->findPenBackLayer() || _penNode->getParent() == _stage->findPenFrontLayer()))
    _penNode->setLocalZOrder(_z);
}

// The lower limit shrinks as the pose's quality grows: 0.1 for quality 1, 0.05 for quality 2.
// Taking the minimum and maximum of both limits keeps lo at or below hi even when a very small
// quality lifts m above upper.
float PEInstance::limitScale(float s) const {
  const float m = _pose ? static_cast<float>(0.1 / _pose->quality) : 0.1f;
  float upper = 10.0f;
  if (_character && (_character->manualScale == 2 || _character->manualScale == 3)) {
    const engine::Size design = Settings::getDesignSize();
    upper = std::max(design.width, design.height);
  }
  const float lo = std::min(upper, m);
  const float hi = std::max(m, upper);
  // NaN fails every comparison and would pass through the line below, so it is caught here and
  // gives the upper limit.
  if (std::isnan(s)) return hi;
  return s < lo ? lo : std::min(s, hi);
}

void PEInstance::setScale(float sx, float sy) {
  sx = limitScale(sx);
  sy = limitScale(sy);
  if (sx == _scaleX && sy == _scaleY) return;
  _scaleX = sx;
  _scaleY = sy;
  if (_sprite) {
    _sprite->setScaleX(_scaleX);
    _sprite->setScaleY(_scaleY);
    if (_scaleX != _scaleY) {
      // Text keeps its shape on a stretched sprite.
      if (_labelNode) PELabel::setScale(_labelNode, 1.0f / _scaleX, 1.0f / _scaleY);
      // Balloons are children of the sprite and inherit its stretch; the inverse cancels it, so a
      // sprite scaled 2 by 0.5 gives them 0.5 by 2.
      const float bx = 1.0f / _scaleX;
      const float by = 1.0f / _scaleY;
      _sprite->enumerateChildren("//speech", [bx, by](engine::Node* balloon) {
        balloon->setScaleX(bx);
        balloon->setScaleY(by);
        return false;
      });
    }
  }
  if (!isBackdropInstance()) {
    updateBoundsX();
    updateBoundsY();
    placeSprite();
  }
  if (_outlineNode && _pose) redrawOutline();
}

// The direction is kept even without a sprite, since movement uses it. A pose that can flip
// mirrors instead of turning, even if autoRotate is set too.
void PEInstance::setAngle(float degrees) {
  if (!std::isfinite(degrees)) return;
  _angle = degrees;
  if (!_pose || !_sprite) return;
  if (_pose->canFlipX) {
    bool flip = _pose->isFlippedX;
    // Directions pointing left reverse the pose's own flip, so a pose flipped by default shows
    // unflipped at 180. Straight up or down, the cosine is about 0 and the default stays.
    if (cosDegrees(degrees) <= -kAngleEpsilon) flip = !flip;
    // For a pose turned by a quarter, the picture's own y axis lies across the stage, so flipping
    // y is what swaps left and right.
    if (std::fabs(cosDegrees(_pose->rotation)) < 1.1920928955078125e-7) {
      _sprite->setFlippedY(flip);
    } else {
      _sprite->setFlippedX(flip);
    }
  } else if (_pose->autoRotate) {
    _rotation = degrees;
    _sprite->setRotation(-degrees);
  }
}

// Turns only the picture: _angle, and with it the course taken by forward, stays as it was.
void PEInstance::setRotation(float degrees) {
  _rotation = degrees;
  if (_sprite) _sprite->setRotation(-degrees);
}

void PEInstance::setAlpha(uint8_t alpha) {
  _alpha = alpha;
  if (_sprite) _sprite->setOpacity(alpha);
}

void PEInstance::setOutlineVisible(bool visible) {
  if (_outlineNode) _outlineNode->setVisible(visible);
}
