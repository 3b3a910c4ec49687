// Makes its target visible.
#pragma once

#include "engine/2d/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
 public:
  static Show* create();

  Show* clone() const override { return create(); }
  ActionInstant* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
