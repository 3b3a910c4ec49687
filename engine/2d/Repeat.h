// Runs an action a number of times.
//
// It ends when its count is reached, not when its time runs out. A frame long
// enough to cover several repetitions completes each of them in that frame.
// An inner action of no duration (an instant action, say) runs all its
// repetitions in the first step.
#pragma once

#include <cstdint>

#include "engine/2d/ActionInterval.h"

namespace engine {

class Repeat : public ActionInterval {
 public:
  // Null for a null action.
  static Repeat* create(FiniteTimeAction* action, unsigned int times);

  ~Repeat() override;

  bool initWithAction(FiniteTimeAction* action, unsigned int times);

  FiniteTimeAction* getInnerAction() const { return _innerAction; }

  Repeat* clone() const override;
  Repeat* reverse() const override;
  bool isDone() const override { return _total == _times; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 protected:
  uint32_t _times = 0;
  uint32_t _total = 0;  // repetitions completed since the start
  // The progress of the whole repeat at which the current repetition ends.
  float _nextDt = 0.0f;
  bool _actionInstant = false;
  FiniteTimeAction* _innerAction = nullptr;  // retained

 private:
  // One repetition's share of the whole progress.
  float repetitionShare() const;
};

}  // namespace engine
