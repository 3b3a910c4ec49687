// What a script value holds.
#pragma once

#include <cstdint>

enum class PEValueKind : int32_t {
  NONE = 0,
  // Stands for another value or variable; every reader follows it.
  REFERENCE = 1,
  TEXT = 2,
  NUMBER = 3,
  // A JSON array, object or boolean.
  JSON = 4,
};
