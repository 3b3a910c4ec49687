// Takes its target out of its parent, optionally cleaning it up (stopping its
// actions and timers, this one included).
#pragma once

#include "engine/2d/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool isNeedCleanUp);

  bool init(bool isNeedCleanUp);

  RemoveSelf* clone() const override { return create(_isNeedCleanUp); }
  RemoveSelf* reverse() const override { return create(_isNeedCleanUp); }
  void update(float t) override;

 protected:
  bool _isNeedCleanUp = true;
};

}  // namespace engine
