// Inverts its target's visibility.
#pragma once

#include "engine/2d/ActionInstant.h"

namespace engine {

// An action without settings of its own: a clone and a reverse are both just new toggles.
class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();

  ToggleVisibility* clone() const override { return create(); }
  ToggleVisibility* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
