// Fades its target out to transparency, or back to the opacity the fade
// it was made the reverse of started from.
#pragma once

#include "engine/2d/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float d);

  ~FadeOut() override;

  // The fade this one reverses; held until this one goes.
  void setReverseAction(FadeTo* ac);

  FadeOut* clone() const override { return create(_duration); }
  FadeTo* reverse() const override;
  void startWithTarget(Node* target) override;

 protected:
  FadeTo* _reverseAction = nullptr;  // retained
};

}  // namespace engine
