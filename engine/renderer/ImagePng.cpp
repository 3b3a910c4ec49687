// PNG reading and writing for Image, through libpng.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"

namespace engine {

namespace {

// A read position over PNG bytes in memory; offset moves forward with each read and stays at or
// below size.
struct PngSource {
  const unsigned char* data;
  size_t size;
  size_t offset;
};

void pngReaderCallback(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // A truncated picture ends here: png_error jumps back to the setjmp in initWithPngData and does
  // not return.
  if (source->offset + length > source->size) {
    png_error(png, "pngReaderCallback failed");
    return;
  }
  std::memcpy(out, source->data + source->offset, length);
  source->offset += length;
}

// Expects the colour type after libpng's conversions, when a palette has already become RGB or
// RGBA. A type without a case keeps the format passed in.
backend::PixelFormat formatForColorType(int colorType, backend::PixelFormat unchanged) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
      return backend::PixelFormat::I8;
    case PNG_COLOR_TYPE_RGB:
      return backend::PixelFormat::RGB888;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return backend::PixelFormat::AI88;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return backend::PixelFormat::RGBA8888;
    default:
      return unchanged;
  }
}

// Decoders and encoders stay silent: libpng's own handlers would print.
void pngSilentError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
// Unlike the error handler this one returns, and libpng then carries on with the picture.
void pngSilentWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Releases everything a PNG write holds; true when the file also closed cleanly.
bool finishPngWrite(png_structp png, png_infop info, FILE* file, void* rows, void* rgb, void* pixelCopy) {
  // Arguments may be null, since free accepts null and a missing info is passed on as no info. It
  // must run once per write, because it also closes the file.
  std::free(rows);
  std::free(rgb);
  std::free(pixelCopy);
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  // A full disk shows only when the buffered bytes are flushed.
  return std::fclose(file) == 0;
}

}  // namespace

bool Image::initWithPngData(const unsigned char* data, int64_t dataLen) {
  if (dataLen < 8 || png_sig_cmp(const_cast<png_bytep>(data), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Everything the long jump may skip over lives outside this frame's locals
  // that change after setjmp, so it is released correctly either way.
  png_bytep* volatile rows = nullptr;
  // Errors in the reads below resume here. A pixel block allocated by then remains in _data for
  // releaseData to free.
  if (setjmp(png_jmpbuf(png))) {
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // libpng keeps this address for its callbacks, so the record has to outlive the last read.
  PngSource source{data, static_cast<size_t>(dataLen), 0};
  png_set_read_fn(png, &source, pngReaderCallback);
  png_read_info(png, info);

  // Refuses oversized headers before any row memory is requested; it also keeps both sides within
  // int for the casts below.
  if (!isDecodableSize(png_get_image_width(png, info), png_get_image_height(png, info))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  _width = static_cast<int>(png_get_image_width(png, info));
  _height = static_cast<int>(png_get_image_height(png, info));
  int bitDepth = png_get_bit_depth(png, info);
  const int colorType = png_get_color_type(png, info);
  // These calls only register conversions; libpng applies them to the rows later. A palette
  // becomes colours, and grey below 8 bits is scaled up, so a 1-bit white becomes 255.
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    png_set_palette_to_rgb(png);
  } else if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
    png_set_expand_gray_1_2_4_to_8(png);
    // Recorded as 8 so that the packing branch below does not apply to the expanded grey.
    bitDepth = 8;
  }
  // A transparency chunk becomes a real alpha channel: RGB turns into RGBA, and grey into grey
  // with alpha.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) {
    // Keeps the high byte of each 16-bit sample: 0xABCD becomes 0xAB.
    png_set_strip_16(png);
  } else if (bitDepth < 8) {
    png_set_packing(png);
  }
  // Has to follow every conversion above and precede the queries below; otherwise colour type and
  // row size would describe the stored picture instead of the decoded one.
  png_read_update_info(png, info);
  const int finalColorType = png_get_color_type(png, info);
  _pixelFormat = formatForColorType(finalColorType, _pixelFormat);

  const size_t rowBytes = png_get_rowbytes(png, info);
  const auto height = static_cast<uint32_t>(_height);
  _dataLen = static_cast<int64_t>(rowBytes * height);
  _data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(_dataLen)));
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (_data == nullptr || rows == nullptr) {
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // libpng writes through these pointers, so the rows land one after another in _data. With 12
  // bytes a row, row 2 starts at byte 24.
  for (uint32_t i = 0; i < height; ++i) rows[i] = _data + i * rowBytes;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  std::free(rows);
  rows = nullptr;
  png_destroy_read_struct(&png, &info, nullptr);

  // premultiplyAlpha steps four bytes a pixel, so grey with alpha, at two bytes, must not be
  // passed to it.
  if (finalColorType == PNG_COLOR_TYPE_RGB_ALPHA) premultiplyAlpha();
  return true;
}

bool Image::saveImageToPNG(const std::string& filePath, bool isToRGB) {
  FILE* file = std::fopen(FileUtils::getInstance()->toFileSystemPath(filePath).c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Covers a failure of either create call, since info is null in both cases.
  if (info == nullptr) {
    finishPngWrite(png, nullptr, file, nullptr, nullptr, nullptr);
    return false;
  }
  bool isCopy = false;
  // The jump branch reads these after they have changed, so they are volatile. isCopy is not,
  // which is why its value is mirrored in pixelsAreCopy for that branch.
  unsigned char* volatile pixels = nullptr;
  unsigned char* volatile rgb = nullptr;
  png_bytep* volatile rows = nullptr;
  volatile bool pixelsAreCopy = false;
  if (setjmp(png_jmpbuf(png))) {
    finishPngWrite(png, info, file, rows, rgb, pixelsAreCopy ? pixels : nullptr);
    return false;
  }
  png_init_io(png, file);
  const bool alpha = hasAlpha();
  // Alpha is written only when the image has it and the caller did not ask for RGB; an RGB888
  // image gives RGB either way.
  const int colorType = (isToRGB || !alpha) ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
  png_set_IHDR(png, info, static_cast<png_uint_32>(_width), static_cast<png_uint_32>(_height), 8, colorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  png_set_packing(png);

  const auto width = static_cast<size_t>(_width);
  const auto height = static_cast<size_t>(_height);
  pixels = alpha ? straightPixelsForSaving(&isCopy) : _data;
  pixelsAreCopy = isCopy;
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  // Either allocation may have failed; the check is put off so that a single exit below releases
  // whatever was obtained.
  bool ready = pixels != nullptr && rows != nullptr;
  size_t rowBytes = width * (colorType == PNG_COLOR_TYPE_RGB ? 3 : 4);
  unsigned char* source = pixels;
  // Only this case needs repacking: RGB888 is already three bytes a pixel, and an RGBA file takes
  // all four.
  if (ready && alpha && isToRGB) {
    rgb = static_cast<unsigned char*>(std::malloc(width * height * 3));
    ready = rgb != nullptr;
    // Testing ready in the loop condition skips the copy when rgb could not be allocated.
    for (size_t i = 0; ready && i < width * height; ++i) std::memcpy(rgb + i * 3, pixels + i * 4, 3);
    source = rgb;
  }
  if (!ready) {
    finishPngWrite(png, info, file, rows, rgb, isCopy ? pixels : nullptr);
    return false;
  }
  // rowBytes follows the file's colour type and source matches it: at width 10 the rows are 30 or
  // 40 bytes apart.
  for (size_t i = 0; i < height; ++i) rows[i] = source + i * rowBytes;
  png_write_image(png, rows);
  png_write_end(png, info);
  // Rows and pixels are released only now, after libpng has read them; the result also depends on
  // the file closing without error.
  return finishPngWrite(png, info, file, rows, rgb, isCopy ? pixels : nullptr);
}

}  // namespace engine
