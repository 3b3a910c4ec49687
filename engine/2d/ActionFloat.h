// Tweens a float from one value to another over its duration and hands each
// value to a callback; it touches no node.
#pragma once

#include <functional>

#include "engine/2d/ActionInterval.h"

namespace engine {

class ActionFloat : public ActionInterval {
 public:
  using ActionFloatCallback = std::function<void(float value)>;

  static ActionFloat* create(float duration, float from, float to, ActionFloatCallback callback);

  bool initWithDuration(float duration, float from, float to, ActionFloatCallback callback);

  ActionFloat* clone() const override { return create(_duration, _from, _to, _callback); }
  ActionFloat* reverse() const override { return create(_duration, _to, _from, _callback); }
  void startWithTarget(Node* target) override;
  // Calls back with to − delta × (1 − t), so the last value is exactly `to`.
  void update(float t) override;

 protected:
  float _from = 0.0f;
  float _to = 0.0f;
  float _delta = 0.0f;
  ActionFloatCallback _callback;  // may be empty
};

}  // namespace engine
