// Two actions side by side. The shorter one is padded with a delay to the
// longer one's duration; longer lists nest to the left.
#pragma once

#include <cstdarg>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Vector.h"

namespace engine {

class Spawn : public ActionInterval {
 public:
  // A list ended by a null pointer; a single action is paired with an ExtraAction.
  static Spawn* create(FiniteTimeAction* action1, ...);
  static Spawn* createWithVariableList(FiniteTimeAction* action1, va_list args);
  static Spawn* create(const Vector<FiniteTimeAction*>& arrayOfActions);
  static Spawn* createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

  ~Spawn() override;

  bool init(const Vector<FiniteTimeAction*>& arrayOfActions);
  bool initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

  Spawn* clone() const override;
  Spawn* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 protected:
  FiniteTimeAction* _one = nullptr;  // retained
  FiniteTimeAction* _two = nullptr;  // retained
};

}  // namespace engine
