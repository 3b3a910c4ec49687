// Runs an interval action at a scaled rate: each step hands the inner action
// the frame's delta times the rate.
#pragma once

#include "engine/2d/Action.h"

namespace engine {

class ActionInterval;

class Speed : public Action {
 public:
  static Speed* create(ActionInterval* action, float speed);

  ~Speed() override;

  bool initWithAction(ActionInterval* action, float speed);

  float getSpeed() const { return _speed; }
  void setSpeed(float speed) { _speed = speed; }
  ActionInterval* getInnerAction() const { return _innerAction; }
  void setInnerAction(ActionInterval* action);

  Speed* clone() const override;
  Speed* reverse() const override;
  // Without an inner action there is nothing left to run: done.
  bool isDone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;

 protected:
  float _speed = 0.0f;
  ActionInterval* _innerAction = nullptr;  // retained
};

}  // namespace engine
