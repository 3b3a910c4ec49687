// Quartic at both ends.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseQuarticActionInOut : public ActionEase {
 public:
  static EaseQuarticActionInOut* create(ActionInterval* action);

  EaseQuarticActionInOut* clone() const override;
  // The same class around the reversed inner action.
  EaseQuarticActionInOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
