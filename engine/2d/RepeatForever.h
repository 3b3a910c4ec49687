// Runs an interval action again and again until it is removed.
//
// The time by which a frame overshoots the end of one cycle is carried into
// the next, so the cycles keep their rhythm. Stopping leaves the inner action
// as it is.
#pragma once

#include "engine/2d/ActionInterval.h"

namespace engine {

class RepeatForever : public ActionInterval {
 public:
  // Null, with a log line, for a null action.
  static RepeatForever* create(ActionInterval* action);

  ~RepeatForever() override;

  bool initWithAction(ActionInterval* action);

  ActionInterval* getInnerAction() const { return _innerAction; }

  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  bool isDone() const override { return false; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float /*t*/) override {}

 protected:
  ActionInterval* _innerAction = nullptr;  // retained
};

}  // namespace engine
