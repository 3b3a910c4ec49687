// One entry of the item lists handed to menu grids and dialog menus.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"

struct DialogMenuItem {
  std::string label;
  engine::Color3B color;
  // Handed back through the menu callback.
  int tag = 0;
  // Becomes the menu item's user data when not 0.
  intptr_t extra = 0;
};
