// Node: geometry setters, the node-to-parent transform and its caches, and
// the conversions between node, parent and world coordinates.
//
// Setters compare with the stored value and only mark the caches stale; the
// transform is rebuilt when it is next read, at most once per change.
#include <cmath>
#include <cstring>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/Touch.h"

namespace engine {
namespace {
// Half a degree in radians, because a quaternion is built from half angles; code that needs the
// full angle multiplies by 2 as well.
constexpr float kDegreesToRadiansHalf = 0.5f * 0.0174532924f;
constexpr float kRadiansToDegrees = 57.29578f;

// Column-major matrix from an affine transform, as a 2-D map in the z = 0 plane.
Mat4 matrixFromAffine(const AffineTransform& t) {
  Mat4 m;
  CGAffineToGL(t, m.m);
  return m;
}

AffineTransform affineFromMatrix(const Mat4& m) {
  AffineTransform t;
  GLToCGAffine(m.m, &t);
  return t;
}
}  // namespace

// A change to a hidden node alters nothing on the screen, so it is not announced; setVisible
// announces the node when it shows again.
void Node::noteLookChanged() const {
  if (_visible) noteSceneChanged();
}

// Three flags, because their readers clear them at different times. _transformDirty asks
// getNodeToParentTransform for a rebuild and _inverseDirty asks the same of
// getParentToNodeTransform, while _transformUpdated stays set until a visit has carried the change
// into the model-view transform. A read between two visits clears the first flag, so the visit
// could not rely on it.
void Node::markTransformDirty() {
  noteLookChanged();
  _transformUpdated = true;
  _transformDirty = true;
  _inverseDirty = true;
}

// ---- Scale ----

void Node::setScaleX(float scaleX) {
  if (_scaleX == scaleX) return;
  _scaleX = scaleX;
  markTransformDirty();
}

void Node::setScaleY(float scaleY) {
  if (_scaleY == scaleY) return;
  _scaleY = scaleY;
  markTransformDirty();
}

void Node::setScaleZ(float scaleZ) {
  if (_scaleZ == scaleZ) return;
  _scaleZ = scaleZ;
  markTransformDirty();
}

void Node::setScale(float scale) {
  if (_scaleX == scale && _scaleY == scale && _scaleZ == scale) return;
  _scaleX = _scaleY = _scaleZ = scale;
  markTransformDirty();
}

// Leaves _scaleZ alone, unlike the form with one argument.
void Node::setScale(float scaleX, float scaleY) {
  if (_scaleX == scaleX && _scaleY == scaleY) return;
  _scaleX = scaleX;
  _scaleY = scaleY;
  markTransformDirty();
}

// ---- Position ----

void Node::setPosition(const Vec2& position) { setPosition(position.x, position.y); }

void Node::setPosition(float x, float y) {
  if (_position.x == x && _position.y == y) return;
  _position.set(x, y);
  markTransformDirty();
  // An explicit position ends the normalized one; otherwise a later visit could overwrite it with
  // a fraction of the parent's size.
  _usingNormalizedPosition = false;
}

void Node::getPosition(float* x, float* y) const {
  *x = _position.x;
  *y = _position.y;
}

void Node::setPositionX(float x) { setPosition(x, _position.y); }

void Node::setPositionY(float y) { setPosition(_position.x, y); }

void Node::setPositionZ(float positionZ) {
  if (_positionZ == positionZ) return;
  _positionZ = positionZ;
  markTransformDirty();
}

void Node::setPosition3D(const Vec3& position) {
  setPositionZ(position.z);
  setPosition(position.x, position.y);
}

// Stores only the fraction. _position keeps its old value until processParentFlags multiplies the
// fraction by the parent's content size, so before that visit the transforms still give the old
// place.
void Node::setPositionNormalized(const Vec2& position) {
  if (_normalizedPosition.equals(position)) return;
  _normalizedPosition = position;
  _usingNormalizedPosition = true;
  _normalizedPositionDirty = true;
  markTransformDirty();
}

// ---- Skew ----

void Node::setSkewX(float skewX) {
  if (_skewX == skewX) return;
  _skewX = skewX;
  markTransformDirty();
}

void Node::setSkewY(float skewY) {
  if (_skewY == skewY) return;
  _skewY = skewY;
  markTransformDirty();
}

// ---- Anchor, size, visibility ----

void Node::setAnchorPoint(const Vec2& anchorPoint) {
  if (anchorPoint.equals(_anchorPoint)) return;
  _anchorPoint = anchorPoint;
  // Depends on both the size and the anchor, so this setter and setContentSize each work it out
  // again: a 200 × 100 node with anchor (0.5, 0.5) gets (100, 50).
  _anchorPointInPoints.set(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
  markTransformDirty();
}

void Node::setContentSize(const Size& contentSize) {
  if (contentSize.equals(_contentSize)) return;
  _contentSize = contentSize;
  _anchorPointInPoints.set(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
  markTransformDirty();
  // Makes the next visit pass FLAGS_CONTENT_SIZE_DIRTY down, on which children with a normalized
  // position compute their place again.
  _contentSizeDirty = true;
}

void Node::setVisible(bool visible) {
  if (visible == _visible) return;
  _visible = visible;
  // Called directly, since noteLookChanged would stay silent for a node that has just been hidden.
  noteSceneChanged();
  // A node that was hidden missed the visits that would have refreshed its
  // model-view transform.
  if (_visible) markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  if (ignore == _ignoreAnchorPointForPosition) return;
  _ignoreAnchorPointForPosition = ignore;
  markTransformDirty();
}

// ---- Rotation ----

void Node::setRotation(float rotation) {
  if (_rotationZ_X == rotation) return;
  _rotationZ_X = _rotationZ_Y = rotation;
  markTransformDirty();
  // The matrix is built from _rotationQuat and not from the angles, so a setter that changes an
  // angle has to refresh the quaternion too.
  updateRotationQuat();
}

void Node::setRotation3D(const Vec3& rotation) {
  if (_rotationX == rotation.x && _rotationY == rotation.y && _rotationZ_X == rotation.z) return;
  _rotationX = rotation.x;
  _rotationY = rotation.y;
  _rotationZ_X = _rotationZ_Y = rotation.z;
  markTransformDirty();
  updateRotationQuat();
}

// Keeps the quaternion as given and derives the angles from it, so that a later angle setter,
// which rebuilds the quaternion from all the angles, starts from matching values. There is no
// comparison here: each call marks the caches.
void Node::setRotationQuat(const Quaternion& quat) {
  _rotationQuat = quat;
  updateRotation3D();
  markTransformDirty();
}

void Node::setRotationSkewX(float rotationX) {
  if (_rotationZ_X == rotationX) return;
  _rotationZ_X = rotationX;
  markTransformDirty();
  updateRotationQuat();
}

void Node::setRotationSkewY(float rotationY) {
  if (_rotationZ_Y == rotationY) return;
  _rotationZ_Y = rotationY;
  markTransformDirty();
  updateRotationQuat();
}

void Node::updateRotationQuat() {
  const float halfX = _rotationX * kDegreesToRadiansHalf;
  const float halfY = _rotationY * kDegreesToRadiansHalf;
  // Only a plain 2-D rotation turns about Z; differing rotation skews are
  // applied to the matrix columns instead. The minus makes positive angles
  // turn clockwise on the screen.
  const float halfZ = _rotationZ_X == _rotationZ_Y ? -_rotationZ_X * kDegreesToRadiansHalf : 0.0f;
  const float sx = std::sin(halfX), cx = std::cos(halfX);
  const float sy = std::sin(halfY), cy = std::cos(halfY);
  const float sz = std::sin(halfZ), cz = std::cos(halfZ);
  // With no X or Y rotation, setRotation(90) makes halfZ −45 degrees and the quaternion about (0,
  // 0, −0.707, 0.707).
  _rotationQuat.x = sx * cy * cz - cx * sy * sz;
  _rotationQuat.y = cx * sy * cz + sx * cy * sz;
  _rotationQuat.z = cx * cy * sz - sx * sy * cz;
  _rotationQuat.w = cx * cy * cz + sx * sy * sz;
}

// The reverse of updateRotationQuat, with the Z angle negated back to clockwise-positive degrees.
// Both Z angles receive the same value, so a rotation skew set earlier is lost.
void Node::updateRotation3D() {
  const float x = _rotationQuat.x, y = _rotationQuat.y, z = _rotationQuat.z, w = _rotationQuat.w;
  _rotationX = std::atan2(2.0f * (w * x + y * z), 1.0f - 2.0f * (x * x + y * y));
  float sinY = 2.0f * (w * y - z * x);
  // Rounding can push the sine slightly past ±1, where asin would return NaN.
  sinY = sinY < -1.0f ? -1.0f : (sinY > 1.0f ? 1.0f : sinY);
  _rotationY = std::asin(sinY);
  _rotationZ_X = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (z * z + y * y));
  _rotationX *= kRadiansToDegrees;
  _rotationY *= kRadiansToDegrees;
  _rotationZ_X = _rotationZ_Y = -_rotationZ_X * kRadiansToDegrees;
}

// ---- Transforms ----

const Mat4& Node::getNodeToParentTransform() const {
  const bool rebuilt = _transformDirty;
  if (_transformDirty) {
    float x = _position.x;
    float y = _position.y;
    const float z = _positionZ;
    // Adds the offset that the anchor step takes off again, so the position then places the node's
    // local origin when there is no scale, rotation or skew.
    if (_ignoreAnchorPointForPosition) {
      x += _anchorPointInPoints.x;
      y += _anchorPointInPoints.y;
    }

    Mat4::createRotation(_rotationQuat, &_transform);

    if (_rotationZ_X != _rotationZ_Y) {
      // Rotation skew: the X and Y axes turn by their own angles.
      const float radiansX = -_rotationZ_X * 2.0f * kDegreesToRadiansHalf;
      const float radiansY = -_rotationZ_Y * 2.0f * kDegreesToRadiansHalf;
      const float cosX = std::cos(radiansX), sinX = std::sin(radiansX);
      const float cosY = std::cos(radiansY), sinY = std::sin(radiansY);
      float* m = _transform.m;
      // Changes the X and Y rows of the three axis columns, which is a multiplication from the
      // left: the skew acts after the rotation in the quaternion. Both old values are read first
      // because each result needs both.
      for (int column = 0; column < 3; ++column) {
        const float m0 = m[column * 4], m1 = m[column * 4 + 1];
        m[column * 4] = cosY * m0 - sinX * m1;
        m[column * 4 + 1] = sinY * m0 + cosX * m1;
      }
    }

    Mat4 translation;
    Mat4::createTranslation(x, y, z, &translation);
    // Done before the scaling, whose loop stops short of the fourth column, so the scale does not
    // stretch the position.
    Mat4::multiply(translation, _transform, &_transform);

    // Scaling the columns is cheaper than a matrix product.
    const float scales[3] = {_scaleX, _scaleY, _scaleZ};
    for (int column = 0; column < 3; ++column) {
      if (scales[column] == 1.0f) continue;
      for (int row = 0; row < 3; ++row) _transform.m[column * 4 + row] *= scales[column];
    }

    if (_skewX != 0.0f || _skewY != 0.0f) {
      Mat4 skew;
      // Relies on a new Mat4 being the identity. A _skewX of 45 degrees puts tan 45° = 1 in m[4],
      // which moves the local point (0, 10) to (10, 10).
      skew.m[1] = std::tan(_skewY * 2.0f * kDegreesToRadiansHalf);
      skew.m[4] = std::tan(_skewX * 2.0f * kDegreesToRadiansHalf);
      _transform.multiply(skew);
    }

    if (_anchorPointInPoints.x != 0.0f || _anchorPointInPoints.y != 0.0f) {
      const float ax = -_anchorPointInPoints.x;
      const float ay = -_anchorPointInPoints.y;
      float* m = _transform.m;
      // Multiplies by a translation of minus the anchor without a full product. With position
      // (100, 100), scale 2, no rotation and an anchor of (50, 25) points, the origin lands at 100
      // − 2 · 50 = 0 and 100 − 2 · 25 = 50.
      m[12] += m[0] * ax + m[4] * ay;
      m[13] += m[1] * ax + m[5] * ay;
      m[14] += m[2] * ax + m[6] * ay;
    }
  }

  // Slot 0 holds the additional matrix and slot 1 the node's plain one. The product always starts
  // from slot 1, so repeated reads before the next visit do not apply the additional matrix twice.
  // It stands on the right and therefore acts in the node's own space.
  if (_additionalTransform != nullptr) {
    if (rebuilt) _additionalTransform[1] = _transform;
    if (_transformUpdated) Mat4::multiply(_additionalTransform[1], _additionalTransform[0], &_transform);
  }

  _transformDirty = false;
  _additionalTransformDirty = false;
  return _transform;
}

AffineTransform Node::getNodeToParentAffineTransform() const {
  return affineFromMatrix(getNodeToParentTransform());
}

Mat4 Node::getNodeToParentTransform(Node* ancestor) const {
  Mat4 result = getNodeToParentTransform();
  // Each parent multiplies from the left, up to but not including the ancestor. With null, or a
  // node that is not above this one, the walk runs to the root and gives the world transform.
  for (const Node* parent = _parent; parent != nullptr && parent != ancestor; parent = parent->getParent()) {
    result = parent->getNodeToParentTransform() * result;
  }
  return result;
}

AffineTransform Node::getNodeToParentAffineTransform(Node* ancestor) const {
  AffineTransform result = getNodeToParentAffineTransform();
  for (const Node* parent = _parent; parent != nullptr && parent != ancestor; parent = parent->getParent()) {
    // The concatenation takes the transform that is applied first on the left, the opposite of the
    // matrix product above.
    result = AffineTransformConcat(result, parent->getNodeToParentAffineTransform());
  }
  return result;
}

// The matrix holds until a setter marks the transform dirty; the rebuild then works from position,
// rotation, scale and skew, which this call leaves unchanged, and drops the matrix.
void Node::setNodeToParentTransform(const Mat4& transform) {
  noteSceneChanged();
  _transform = transform;
  _transformDirty = false;
  _transformUpdated = true;
  _inverseDirty = true;
  if (_additionalTransform != nullptr) _additionalTransform[1] = transform;
}

const Mat4& Node::getParentToNodeTransform() const {
  if (_inverseDirty) {
    // Going through the getter first rebuilds a stale forward matrix, so the inverse belongs to
    // the current values.
    _inverse = getNodeToParentTransform().getInversed();
    _inverseDirty = false;
  }
  return _inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const {
  return affineFromMatrix(getParentToNodeTransform());
}

Mat4 Node::getNodeToWorldTransform() const { return getNodeToParentTransform(nullptr); }

AffineTransform Node::getNodeToWorldAffineTransform() const {
  return getNodeToParentAffineTransform(nullptr);
}

// Nothing is cached here: each call walks up the parents and inverts the product, so keep the
// result when converting many points.
Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

AffineTransform Node::getWorldToNodeAffineTransform() const {
  return AffineTransformInvert(getNodeToWorldAffineTransform());
}

void Node::updateTransform() {
  for (Node* child : _children) child->updateTransform();
}

// Stores a copy in an array this node allocates on first use and deletes when null is passed. The
// comparison is by bytes and decides only whether the scene is reported as changed.
void Node::setAdditionalTransform(const Mat4* additionalTransform) {
  // Cameras get theirs again in every visit: the same matrix changes nothing.
  const bool same = additionalTransform == nullptr
                        ? _additionalTransform == nullptr
                        : _additionalTransform != nullptr &&
                              std::memcmp(_additionalTransform[0].m, additionalTransform->m,
                                          sizeof(additionalTransform->m)) == 0;
  if (!same) noteSceneChanged();
  if (additionalTransform == nullptr) {
    if (_additionalTransform != nullptr) {
      _transform = _additionalTransform[1];
      delete[] _additionalTransform;
      _additionalTransform = nullptr;
    }
  } else {
    if (_additionalTransform == nullptr) {
      _additionalTransform = new Mat4[2];
      // Keeps the plain transform, so removing the additional one restores it.
      _additionalTransform[1] = _transform;
    }
    _additionalTransform[0] = *additionalTransform;
  }
  // _transformDirty is left as it is, because the plain matrix in slot 1 stays valid and only the
  // product has to be redone.
  _transformUpdated = _additionalTransformDirty = _inverseDirty = true;
}

void Node::setAdditionalTransform(const Mat4& additionalTransform) {
  setAdditionalTransform(&additionalTransform);
}

void Node::setAdditionalTransform(const AffineTransform& additionalTransform) {
  const Mat4 matrix = matrixFromAffine(additionalTransform);
  setAdditionalTransform(&matrix);
}

// ---- Conversions ----

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  Vec3 result;
  // The fourth component 1 makes the translation count; with 0 the point would be treated as a
  // direction.
  getWorldToNodeTransform().transformVector(worldPoint.x, worldPoint.y, 0.0f, 1.0f, &result);
  return {result.x, result.y};
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  Vec3 result;
  getNodeToWorldTransform().transformVector(nodePoint.x, nodePoint.y, 0.0f, 1.0f, &result);
  return {result.x, result.y};
}

// Measured from the anchor point instead of the local origin, so a world point on the anchor gives
// (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  // The offset is added before the transform because it is in the node's own units and must be
  // scaled and rotated with the point.
  return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertToWindowSpace(const Vec2& nodePoint) const {
  return _director->convertToUI(convertToWorldSpace(nodePoint));
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
  return convertToNodeSpaceAR(touch->getLocation());
}

// In the parent's coordinates and from this node's content size alone, without its children. A 100
// × 100 node turned by 45 degrees gives an upright box of about 141 × 141.
Rect Node::getBoundingBox() const {
  const Rect rect(0.0f, 0.0f, _contentSize.width, _contentSize.height);
  return RectApplyAffineTransform(rect, getNodeToParentAffineTransform());
}

}  // namespace engine
