// Slows down on a quarter sine wave.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseSineOut : public ActionEase {
 public:
  static EaseSineOut* create(ActionInterval* action);

  EaseSineOut* clone() const override;
  // EaseSineIn around the reversed inner action.
  ActionEase* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
