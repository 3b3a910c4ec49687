/*
 * Eases the inner action along a cubic curve whose four values are set apart from creation.
 */
#include "engine/2d/EaseBezierAction.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseBezierAction* EaseBezierAction::create(ActionInterval* action) {
  return createEase<EaseBezierAction>(action);
}

EaseBezierAction* EaseBezierAction::clone() const {
  if (_inner == nullptr) return nullptr;
  EaseBezierAction* copy = create(_inner->clone());
  // create takes only the action, so without this step the copy would keep its default values of
  // 0.
  if (copy != nullptr) copy->setBezierParams(_p0, _p1, _p2, _p3);
  return copy;
}

EaseBezierAction* EaseBezierAction::reverse() const {
  EaseBezierAction* reversed = reverseEase<EaseBezierAction>(_inner);
  // Likewise, reverseEase receives only the inner action, not the values.
  if (reversed != nullptr) reversed->setBezierParams(_p3, _p2, _p1, _p0);
  return reversed;
}

void EaseBezierAction::update(float t) { updateInner(tween::cubicBezier(_p0, _p1, _p2, _p3, t)); }

void EaseBezierAction::setBezierParams(float p0, float p1, float p2, float p3) {
  _p0 = p0;
  _p1 = p1;
  _p2 = p2;
  _p3 = p3;
}

}  // namespace engine
