/*
 * Builds a look-at transform from eye, centre and up, and writes it to the target whenever one of
 * the three setters runs. Frame updates change nothing by themselves.
 */
#include "engine/2d/ActionCamera.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"
#include "engine/2d/ReverseTime.h"
#include "engine/math/Mat4.h"

namespace engine {

void ActionCamera::setEye(const Vec3& eye) {
  _eye = eye;
  updateTransform();
}

void ActionCamera::setEye(float x, float y, float z) { setEye(Vec3(x, y, z)); }

void ActionCamera::setCenter(const Vec3& center) {
  _center = center;
  updateTransform();
}

void ActionCamera::setUp(const Vec3& up) {
  _up = up;
  updateTransform();
}

// The members are assigned directly, not through the setters, so no transform is rebuilt here.
void ActionCamera::restore() {
  _center = Vec3(0.0f, 0.0f, 0.0f);
  _eye = Vec3(0.0f, 0.0f, kEpsilon);
  _up = Vec3(0.0f, 1.0f, 0.0f);
}

ActionCamera* ActionCamera::clone() const {
  return autoreleasedAfter(new (std::nothrow) ActionCamera(), [](ActionCamera*) { return true; });
}

// The reversed action is made around this very object, not a copy, hence the cast.
ActionInterval* ActionCamera::reverse() const { return ReverseTime::create(const_cast<ActionCamera*>(this)); }

void ActionCamera::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }

void ActionCamera::updateTransform() {
  // There is no target before the start or after stop.
  if (_target == nullptr) return;
  Mat4 lookAt;
  Mat4::createLookAt(_eye, _center, _up, &lookAt);
  // The node turns about its anchor point, not its origin.
  const Vec2& anchor = _target->getAnchorPointInPoints();
  const bool anchored = anchor.x != 0.0f || anchor.y != 0.0f;
  Mat4 transform = Mat4::IDENTITY;
  // The finished product is toAnchor * lookAt * fromAnchor; with the anchor at the origin both
  // translations would be identities and are skipped.
  if (anchored) {
    Mat4 toAnchor;
    Mat4::createTranslation(anchor.x, anchor.y, 0.0f, &toAnchor);
    transform = transform * toAnchor;
  }
  transform = transform * lookAt;
  if (anchored) {
    Mat4 fromAnchor;
    Mat4::createTranslation(-anchor.x, -anchor.y, 0.0f, &fromAnchor);
    transform = transform * fromAnchor;
  }
  _target->setAdditionalTransform(transform);
}

}  // namespace engine
