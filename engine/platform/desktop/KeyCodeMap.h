// The table from the window library's key numbers to the engine's key codes.
//
// The map is process-wide and rebuilt by every desktop view, so the last view
// made owns it. Looking up a key the table does not list adds it with
// KEY_NONE, which keeps unknown keys cheap on their next press.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/EventKeyboard.h"

namespace engine {

class KeyCodeMap {
 public:
  // Empties the map and fills it from the table, in table order.
  static void reset();
  static EventKeyboard::KeyCode lookup(int32_t glfwKey);
  // Keys in the map, including unknown keys added by lookups.
  static std::size_t size();
};

}  // namespace engine
