// JPEG reading and writing for Image, through libjpeg-turbo.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "platform/Jpeg.h"

namespace engine {

namespace {

// libjpeg's own error exit ends the process; this one returns to the caller.
struct JpegErrorManager {
  // Must stay the first member: libjpeg holds a pointer to it, and jpegErrorExit casts that
  // pointer back to the whole struct.
  jpeg_error_mgr base;
  jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  // Formatted but not printed: decoders and encoders stay silent.
  char message[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, message);
  // libjpeg expects its error exit not to return, so control goes back to the setjmp of the
  // running call.
  std::longjmp(manager->jump, 1);
}

}  // namespace

bool Image::initWithJpgData(const unsigned char* data, int64_t dataLen) {
  const platform::JpegFunctions& jpeg = platform::jpegFunctions();
  if (!jpeg.loaded) return false;
  // Zeroed so that the destroy call after a jump finds null pointers even if creation itself
  // failed.
  jpeg_decompress_struct decoder{};
  JpegErrorManager errors{};
  // The error handler goes in before the decoder is created, since creation can already report an
  // error.
  decoder.err = jpeg.jpeg_std_error(&errors.base);
  errors.base.error_exit = jpegErrorExit;
  // Any libjpeg error from here on resumes in this branch. A pixel block allocated by then stays
  // in _data, where releaseData frees it later.
  if (setjmp(errors.jump)) {
    jpeg.jpeg_destroy_decompress(&decoder);
    return false;
  }
  jpeg.jpeg_CreateDecompress(&decoder, JPEG_LIB_VERSION, sizeof decoder);
  jpeg.jpeg_mem_src(&decoder, data, static_cast<unsigned long>(dataLen));
  jpeg.jpeg_read_header(&decoder, TRUE);
  // Checked on the header alone, before memory for the pixels is requested.
  if (!isDecodableSize(decoder.image_width, decoder.image_height)) {
    jpeg.jpeg_destroy_decompress(&decoder);
    return false;
  }
  // Grey pictures keep one byte a pixel; the rest are asked for as RGB. The choice belongs between
  // reading the header, which sets the defaults, and starting the decoder, which fixes the output
  // size.
  if (decoder.jpeg_color_space == JCS_GRAYSCALE) {
    _pixelFormat = backend::PixelFormat::I8;
  } else {
    decoder.out_color_space = JCS_RGB;
    _pixelFormat = backend::PixelFormat::RGB888;
  }
  jpeg.jpeg_start_decompress(&decoder);
  _width = static_cast<int>(decoder.output_width);
  _height = static_cast<int>(decoder.output_height);
  // Rows are packed without padding: 100 × 50 in RGB has a stride of 300 and takes 15000 bytes.
  const size_t stride = static_cast<size_t>(decoder.output_width) * decoder.output_components;
  _dataLen = static_cast<int64_t>(stride * decoder.output_height);
  _data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(_dataLen)));
  if (_data == nullptr) {
    jpeg.jpeg_destroy_decompress(&decoder);
    return false;
  }
  // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
  // row.
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW row = _data + static_cast<size_t>(decoder.output_scanline) * stride;
    jpeg.jpeg_read_scanlines(&decoder, &row, 1);
  }
  jpeg.jpeg_destroy_decompress(&decoder);
  return true;
}

bool Image::saveImageToJPG(const std::string& filePath) {
  const platform::JpegFunctions& jpeg = platform::jpegFunctions();
  if (!jpeg.loaded) return false;
  jpeg_compress_struct encoder{};
  JpegErrorManager errors{};
  encoder.err = jpeg.jpeg_std_error(&errors.base);
  errors.base.error_exit = jpegErrorExit;
  // These two change after setjmp, and without volatile their values would be indeterminate in the
  // jump branch, which frees and closes them.
  FILE* volatile file = nullptr;
  unsigned char* volatile rgb = nullptr;
  if (setjmp(errors.jump)) {
    // A failed write lands here (through the error exit) instead of ending
    // the process.
    jpeg.jpeg_destroy_compress(&encoder);
    std::free(rgb);
    if (file != nullptr) std::fclose(file);
    return false;
  }
  jpeg.jpeg_CreateCompress(&encoder, JPEG_LIB_VERSION, sizeof encoder);
  file = std::fopen(FileUtils::getInstance()->toFileSystemPath(filePath).c_str(), "wb");
  if (file == nullptr) {
    jpeg.jpeg_destroy_compress(&encoder);
    return false;
  }
  jpeg.jpeg_stdio_dest(&encoder, file);
  encoder.image_width = static_cast<JDIMENSION>(_width);
  encoder.image_height = static_cast<JDIMENSION>(_height);
  encoder.input_components = 3;
  encoder.in_color_space = JCS_RGB;
  // Derives its settings from in_color_space, so that comes first, and it resets the quality, so
  // jpeg_set_quality comes after.
  jpeg.jpeg_set_defaults(&encoder);
  jpeg.jpeg_set_quality(&encoder, 90, TRUE);
  jpeg.jpeg_start_compress(&encoder, TRUE);

  const auto width = static_cast<size_t>(_width);
  const auto pixelCount = width * static_cast<size_t>(_height);
  unsigned char* source = _data;
  // JPEG has no alpha channel. saveToFile lets only RGBA8888 and RGB888 through, so an image with
  // alpha has four bytes a pixel, and the first three of each are packed together.
  if (hasAlpha()) {
    bool isCopy = false;
    unsigned char* pixels = straightPixelsForSaving(&isCopy);
    rgb = pixels != nullptr ? static_cast<unsigned char*>(std::malloc(pixelCount * 3)) : nullptr;
    if (rgb != nullptr) {
      for (size_t i = 0; i < pixelCount; ++i) std::memcpy(rgb + i * 3, pixels + i * 4, 3);
    }
    // The straight copy is done with once its colours are in rgb; when isCopy is false, pixels is
    // the image's own block and must stay.
    if (isCopy) std::free(pixels);
    if (rgb == nullptr) {
      jpeg.jpeg_abort_compress(&encoder);
      jpeg.jpeg_destroy_compress(&encoder);
      std::fclose(file);
      return false;
    }
    source = rgb;
  }
  while (encoder.next_scanline < encoder.image_height) {
    // source has three bytes a pixel in either case, so row 2 of a picture 10 wide starts at byte
    // 60.
    JSAMPROW row = source + static_cast<size_t>(encoder.next_scanline) * width * 3;
    jpeg.jpeg_write_scanlines(&encoder, &row, 1);
  }
  // Writes out what the encoder still holds, so it has to run before the file is closed.
  jpeg.jpeg_finish_compress(&encoder);
  jpeg.jpeg_destroy_compress(&encoder);
  std::free(rgb);
  rgb = nullptr;
  // Bytes still buffered can fail to reach a full disk here.
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  const bool closed = std::fclose(file) == 0;
  return flushed && closed;
}

}  // namespace engine
