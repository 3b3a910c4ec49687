// The base of the ease actions: wraps an interval action (the inner action)
// and runs for its duration, handing it an eased progress on every update
// instead of the linear one. The ease is stepped, never the inner action; the
// eased value is not clamped, so overshooting curves make the inner action
// extrapolate past its ends.
#pragma once

#include <new>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/Autoreleased.h"

namespace engine {

class ActionEase : public ActionInterval {
 public:
  ~ActionEase() override;

  // False for a null action; the duration is the action's at this moment.
  bool initWithAction(ActionInterval* action);

  ActionEase* clone() const override { return nullptr; }
  ActionEase* reverse() const override { return nullptr; }
  // Starts nothing, with a line in the log, without a target or inner action.
  void startWithTarget(Node* target) override;
  // Stops the inner action too.
  void stop() override;
  // Hands t to the inner action unchanged.
  void update(float t) override;
  virtual ActionInterval* getInnerAction() const { return _inner; }

 protected:
  ActionEase() = default;

  // The inner action's update with the eased value; nothing when there is no
  // inner action or the ease never started it.
  void updateInner(float eased);

  ActionInterval* _inner = nullptr;  // retained
};

// The shape every ease create shares: a new object of the class initialised
// with the action and any parameter, autoreleased, or null when the action is null.
template <class Ease, class... Parameters>
Ease* createEase(ActionInterval* action, Parameters... parameters) {
  return autoreleasedAfter(new (std::nothrow) Ease(),
                           [&](Ease* made) { return made->initWithAction(action, parameters...); });
}

// An ease of class Into around the reverse of inner with the parameters;
// null when inner or its reverse is missing.
template <class Into, class... Parameters>
Into* reverseEase(const ActionInterval* inner, Parameters... parameters) {
  return inner != nullptr ? Into::create(inner->reverse(), parameters...) : nullptr;
}

}  // namespace engine
