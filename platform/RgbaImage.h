// A picture as the camera, the screen and the movie decoder hand it over.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Rows top to bottom, four bytes per pixel (red, green, blue, alpha), no padding.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace platform
