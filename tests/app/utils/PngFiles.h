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
