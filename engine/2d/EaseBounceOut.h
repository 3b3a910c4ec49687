// Bounces on the end point before coming to rest.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseBounceOut : public ActionEase {
 public:
  static EaseBounceOut* create(ActionInterval* action);

  EaseBounceOut* clone() const override;
  // EaseBounceIn around the reversed inner action.
  ActionEase* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
