// Levels over a brightness histogram; palette reduction through libimagequant,
// with libpng's simplified API for reading and writing.
#include "utils/PEImageLevels.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/ImageQuant.h"
#include "utils/PELog.h"

using platform::imageQuant;

namespace {

constexpr int kMaxColors = 256;
// The gamma that lifts the mid-tones after the stretch.
constexpr float kGamma = 0.8333333f;

struct LiqAttrDeleter {
  void operator()(liq_attr* attr) const { imageQuant().liq_attr_destroy(attr); }
};
struct LiqImageDeleter {
  void operator()(liq_image* image) const { imageQuant().liq_image_destroy(image); }
};
struct LiqResultDeleter {
  void operator()(liq_result* result) const { imageQuant().liq_result_destroy(result); }
};

bool readRgba(const std::string& path, png_image& image, std::vector<png_byte>& pixels) {
  image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  if (image.width == 0 || image.height == 0) {
    png_image_free(&image);
    return false;
  }
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

void autoLevelImage(uint8_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::unique_ptr<uint8_t[]> brightness(new (std::nothrow) uint8_t[count]);
  if (!brightness) return;

  int histogram[256] = {};
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* pixel = pixels + i * 4;
    const uint8_t value = std::max({pixel[0], pixel[1], pixel[2]});
    brightness[i] = value;
    ++histogram[value];
  }
  const double brightest = 0.1 * static_cast<double>(width) * static_cast<double>(height);
  const float minV = 0.0f;
  int high = 1;
  double running = 0;
  for (int bin = 255; bin >= 0; --bin) {
    running += histogram[bin];
    if (running > brightest) {
      high = bin;
      break;
    }
  }
  float maxV = std::max(127.5f, static_cast<float>(high));
  if (maxV < minV) maxV = minV + 1;
  PELog("minV:%f, maxV:%f", minV, maxV);

  // The factor depends on the brightness alone, so it is worked out once per value.
  int numerators[256];
  for (int value = 0; value < 256; ++value) {
    int level;
    if (value < minV) {
      level = 0;
    } else if (value > maxV) {
      level = 255;
    } else {
      level = static_cast<int>((value - minV) * 255 / (maxV - minV));
    }
    const float lifted = std::pow(level / 255.0f, kGamma);
    numerators[value] = value > 0 ? static_cast<int>(lifted * 255) : 1;
  }
  for (size_t i = 0; i < count; ++i) {
    const int value = brightness[i];
    const int numerator = numerators[value];
    const int denominator = value >= 2 ? value : 1;
    uint8_t* pixel = pixels + i * 4;
    for (int channel = 0; channel < 3; ++channel) {
      pixel[channel] = static_cast<uint8_t>(std::min(numerator * pixel[channel] / denominator, 255));
    }
  }
}

namespace {

void quantizeOnThisThread(const std::string& path) {
  png_image image;
  std::vector<png_byte> rgba;
  // Without libimagequant the picture keeps its colours; the loader has told why.
  if (!imageQuant().loaded || !readRgba(path, image, rgba)) return;
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);

  std::unique_ptr<liq_attr, LiqAttrDeleter> attr(imageQuant().liq_attr_create());
  if (!attr || imageQuant().liq_set_max_colors(attr.get(), kMaxColors) != LIQ_OK) return;
  std::unique_ptr<liq_image, LiqImageDeleter> input(
      imageQuant().liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0));
  if (!input) return;
  liq_result* rawResult = nullptr;
  if (imageQuant().liq_image_quantize(input.get(), attr.get(), &rawResult) != LIQ_OK) return;
  std::unique_ptr<liq_result, LiqResultDeleter> result(rawResult);
  imageQuant().liq_set_dithering_level(result.get(), 0.0f);
  std::vector<png_byte> indices(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (imageQuant().liq_write_remapped_image(result.get(), input.get(), indices.data(), indices.size()) !=
      LIQ_OK) {
    return;
  }
  const liq_palette* palette = imageQuant().liq_get_palette(result.get());
  if (palette == nullptr || palette->count == 0 || palette->count > kMaxColors) return;

  std::vector<png_byte> colormap(static_cast<size_t>(palette->count) * 4);
  for (unsigned i = 0; i < palette->count; ++i) {
    colormap[i * 4] = palette->entries[i].r;
    colormap[i * 4 + 1] = palette->entries[i].g;
    colormap[i * 4 + 2] = palette->entries[i].b;
    colormap[i * 4 + 3] = palette->entries[i].a;
  }
  png_image output{};
  output.version = PNG_IMAGE_VERSION;
  output.width = image.width;
  output.height = image.height;
  output.format = PNG_FORMAT_RGBA_COLORMAP;
  output.colormap_entries = palette->count;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(output, size, 0, indices.data(), 0, colormap.data())) return;
  std::vector<png_byte> encoded(size);
  if (!png_image_write_to_memory(&output, encoded.data(), &size, 0, indices.data(), 0, colormap.data()))
    return;
  // The old file stays whole until the new one is complete on disk.
  platform::writeFileAtomically(path, encoded.data(), size);
}

}  // namespace

void quantizePng(const std::string& path) {
  // libimagequant works on OpenMP, whose pool of worker threads belongs to the
  // thread that asks and lives as long as that thread does: asked from the
  // main thread, a pool of one thread per core would stay for the rest of the
  // session. The work goes to a thread of its own, and its pool ends with it.
  try {
    std::thread worker([&path] { quantizeOnThisThread(path); });
    worker.join();
  } catch (const std::system_error&) {
    // No thread to be had: the work is done here, keeping its pool.
    quantizeOnThisThread(path);
  }
}
