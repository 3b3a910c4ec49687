// Where a variable lives; the scope decides the prefix of its written name.
#pragma once

#include <cstdint>

enum class PEVariableScope : int32_t {
  // Written "$name".
  INSTANCE = 1002,
  // A local of a running user function, written "$_name".
  LOCAL = 1003,
};
