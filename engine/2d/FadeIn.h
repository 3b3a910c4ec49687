// Fades its target in to full opacity, or back to the opacity the fade
// it was made the reverse of started from.
#pragma once

#include "engine/2d/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float d);

  ~FadeIn() override;

  // The fade this one reverses; held until this one goes.
  void setReverseAction(FadeTo* ac);

  FadeIn* clone() const override { return create(_duration); }
  FadeTo* reverse() const override;
  void startWithTarget(Node* target) override;

 protected:
  FadeTo* _reverseAction = nullptr;  // retained
};

}  // namespace engine
