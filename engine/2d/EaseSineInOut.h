// Slow at both ends on a half cosine wave.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseSineInOut : public ActionEase {
 public:
  static EaseSineInOut* create(ActionInterval* action);

  EaseSineInOut* clone() const override;
  // The same class around the reversed inner action.
  EaseSineInOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
