/*
 * Shrinks RGBA pictures and turns them into JPEG bytes held in memory. resizeAspectFit takes its
 * target size from fitSizeForLongSide and lets drawScaled average the pixels, while encodeJpeg
 * feeds rows one by one to libjpeg through a function table. Neither path needs the other, and
 * both answer with an empty value when they cannot produce a result.
 */
#include "platform/PhotoScaling.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include "platform/Jpeg.h"

namespace platform {
namespace {

// Averages the source pixels that fall under each target pixel, so a photo
// reduced many times over keeps its detail instead of aliasing.
RgbaImage drawScaled(const RgbaImage& image, int width, int height) {
  RgbaImage out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<size_t>(width) * height * 4);
  const double scaleX = static_cast<double>(image.width) / width;
  const double scaleY = static_cast<double>(image.height) / height;
  for (int y = 0; y < height; ++y) {
    // Spans round outward at both ends, so a pixel on a border counts in full for both neighbours:
    // 5 columns reduced to 2 give a scale of 2.5 and the spans 0..3 and 2..5, ends excluded.
    int y0 = static_cast<int>(y * scaleY);
    int y1 = std::max(y0 + 1, std::min(image.height, static_cast<int>(std::ceil((y + 1) * scaleY))));
    for (int x = 0; x < width; ++x) {
      int x0 = static_cast<int>(x * scaleX);
      int x1 = std::max(x0 + 1, std::min(image.width, static_cast<int>(std::ceil((x + 1) * scaleX))));
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = &image.pixels[(static_cast<size_t>(sy) * image.width + x0) * 4];
        for (int sx = x0; sx < x1; ++sx, row += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += row[c];
        }
      }
      const uint32_t count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      uint8_t* target = &out.pixels[(static_cast<size_t>(y) * width + x) * 4];
      for (int c = 0; c < 4; ++c) target[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return out;
}

// The manager must stay first: libjpeg holds a pointer to it, which leaveOnError casts back to the
// whole struct to reach the jump target.
struct JpegErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg's own error_exit ends the process; this one returns control to encodeJpeg instead.
void leaveOnError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegErrorExit*>(info->err);
  std::longjmp(error->jump, 1);
}

}  // namespace

// The longer side becomes longSide and the other follows in proportion: 4000 x 3000 at 1000 gives
// 1000 x 750.
FitSize fitSizeForLongSide(float longSide, float width, float height) {
  if (width <= longSide && height <= longSide) return {width, height};
  if (width > height) return {longSide, longSide / width * height};
  return {longSide / height * width, longSide};
}

RgbaImage resizeAspectFit(const RgbaImage& image, float longSide) {
  const float width = static_cast<float>(image.width);
  const float height = static_cast<float>(image.height);
  if (longSide >= width && longSide >= height) return image;
  FitSize fit = fitSizeForLongSide(longSide, width, height);
  const int targetWidth = static_cast<int>(fit.width);
  const int targetHeight = static_cast<int>(fit.height);
  // Truncation can remove the short side of a thin picture: 4000 x 2 at 1000 gives a height of
  // 0.5, cut to 0.
  if (image.empty() || targetWidth <= 0 || targetHeight <= 0) return {};
  return drawScaled(image, targetWidth, targetHeight);
}

std::vector<uint8_t> encodeJpeg(const RgbaImage& image, float quality) {
  if (image.empty()) return {};
  const JpegFunctions& jpeg = jpegFunctions();
  if (!jpeg.loaded) return {};
  jpeg_compress_struct info{};
  JpegErrorExit error{};
  info.err = jpeg.jpeg_std_error(&error.manager);
  error.manager.error_exit = leaveOnError;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Set before jpeg_CreateCompress, which can itself report an error. info starts zeroed, so
  // destroying it is valid even then.
  if (setjmp(error.jump) != 0) {
    jpeg.jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg.jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
  jpeg.jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  // Must follow in_color_space, which it reads, and precede the quality, which it resets.
  jpeg.jpeg_set_defaults(&info);
  jpeg.jpeg_set_quality(&info, static_cast<int>(std::lround(std::clamp(quality, 0.0f, 1.0f) * 100.0f)), TRUE);
  jpeg.jpeg_start_compress(&info, TRUE);
  const size_t stride = static_cast<size_t>(image.width) * 4;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&image.pixels[info.next_scanline * stride]);
    jpeg.jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg.jpeg_finish_compress(&info);
  jpeg.jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace platform
