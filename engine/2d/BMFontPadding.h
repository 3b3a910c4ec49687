// The padding a bitmap font was drawn with; kept as read, used by nothing.
#pragma once

#include <cstdint>

namespace engine {

struct BMFontPadding {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

}  // namespace engine
