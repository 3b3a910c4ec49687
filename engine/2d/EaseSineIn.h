// Starts slowly on a quarter sine wave.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseSineIn : public ActionEase {
 public:
  static EaseSineIn* create(ActionInterval* action);

  EaseSineIn* clone() const override;
  // EaseSineOut around the reversed inner action.
  ActionEase* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
