// Plays an action backwards in time: its first update is the inner
// update(1), its last the inner update(0). It plays a private clone, so the
// action given stays free for other uses.
#pragma once

#include "engine/2d/ActionInterval.h"

namespace engine {

class ReverseTime : public ActionInterval {
 public:
  // Null for a null action.
  static ReverseTime* create(FiniteTimeAction* action);

  ~ReverseTime() override;

  bool initWithAction(FiniteTimeAction* action);

  ReverseTime* clone() const override;
  // The action played forwards; null when that is not an interval action.
  ActionInterval* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 protected:
  FiniteTimeAction* _other = nullptr;  // retained
};

}  // namespace engine
