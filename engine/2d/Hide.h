// Makes its target invisible.
#pragma once

#include "engine/2d/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
 public:
  static Hide* create();

  Hide* clone() const override { return create(); }
  ActionInstant* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
