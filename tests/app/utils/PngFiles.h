// Small PNG files written and read back with libpng's simplified API.
#pragma once

#include <png.h>

#include <string>
#include <vector>

namespace halcytest {

inline bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// A PNG of one colour.
inline bool writeSolidPng(const std::string& path, int width, int height) {
  return writeRgbaPng(path, width, height,
                      std::vector<uint8_t>(static_cast<size_t>(width * height) * 4, 200));
}

// An opaque PNG whose left half is red (220, 40, 20) and right half blue
// (20, 40, 220): a flip or a turn shows in any pixel read back.
inline bool writeRedBluePng(const std::string& path, int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width * height) * 4, 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = x < width / 2 ? 220 : 20;
      p[1] = 40;
      p[2] = x < width / 2 ? 20 : 220;
    }
  }
  return writeRgbaPng(path, width, height, rgba);
}

// The pixels as RGBA, empty when the file is no PNG.
inline std::vector<uint8_t> readRgbaPng(const std::string& path, int* width = nullptr,
                                        int* height = nullptr) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  if (width != nullptr) *width = static_cast<int>(image.width);
  if (height != nullptr) *height = static_cast<int>(image.height);
  return rgba;
}

}  // namespace halcytest
