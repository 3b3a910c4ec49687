// Two actions one after the other; longer lists nest to the left, so the
// list a, b, c becomes ((a, b), c).
//
// The members are driven only through startWithTarget, update and stop. A
// trailing instant action also decides when the sequence is done, so a
// callback at the end runs exactly once, in the step at which time reaches 1.
#pragma once

#include <cstdarg>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Vector.h"

namespace engine {

class Sequence : public ActionInterval {
 public:
  // A list ended by a null pointer; a single action is paired with an ExtraAction.
  static Sequence* create(FiniteTimeAction* action1, ...);
  static Sequence* createWithVariableList(FiniteTimeAction* action1, va_list args);
  static Sequence* create(const Vector<FiniteTimeAction*>& arrayOfActions);
  static Sequence* createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

  ~Sequence() override;

  bool init(const Vector<FiniteTimeAction*>& arrayOfActions);
  bool initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

  Sequence* clone() const override;
  Sequence* reverse() const override;
  bool isDone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 protected:
  FiniteTimeAction* _actions[2] = {nullptr, nullptr};  // each retained
  // The fraction of the whole duration at which the second member begins.
  float _split = 0.0f;
  // The member that ran last: -1 none since the start, 0 the first, 1 the second.
  int _last = 0;
};

}  // namespace engine
