// WebP reading for Image, through libwebp.
#include <cstdlib>

#include "engine/renderer/Image.h"
#include "platform/Webp.h"

namespace engine {

bool Image::initWithWebpData(const unsigned char* data, int64_t dataLen) {
  const platform::WebpFunctions& webp = platform::webpFunctions();
  // The libwebp entry points come from a table of function pointers, so they are called only once
  // it reports itself loaded.
  if (!webp.loaded) return false;
  WebPDecoderConfig config;
  if (!webp.WebPInitDecoderConfigInternal(&config, WEBP_DECODER_ABI_VERSION)) return false;
  if (webp.WebPGetFeaturesInternal(data, static_cast<size_t>(dataLen), &config.input,
                                   WEBP_DECODER_ABI_VERSION) != VP8_STATUS_OK) {
    return false;
  }
  // Runs before any buffer arithmetic, so memory is requested only for dimensions this check
  // accepted.
  if (!isDecodableSize(config.input.width, config.input.height)) return false;

  const bool alpha = config.input.has_alpha != 0;
  const int bytesPerPixel = alpha ? 4 : 3;
  // MODE_rgbA multiplies colour by alpha while decoding, which is why the premultiplied flag below
  // follows alpha.
  config.output.colorspace = alpha ? MODE_rgbA : MODE_RGB;
  _pixelFormat = alpha ? backend::PixelFormat::RGBA8888 : backend::PixelFormat::RGB888;
  _hasPremultipliedAlpha = alpha;
  _width = config.input.width;
  _height = config.input.height;
  // Widened to 64 bits before multiplying. A 100 x 50 picture with alpha takes 100 * 50 * 4 =
  // 20000 bytes, in rows of 400.
  _dataLen = static_cast<int64_t>(_width) * _height * bytesPerPixel;
  _data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(_dataLen)));
  if (_data == nullptr) {
    _dataLen = 0;
    return false;
  }
  config.output.u.RGBA.rgba = _data;
  config.output.u.RGBA.stride = _width * bytesPerPixel;
  config.output.u.RGBA.size = static_cast<size_t>(_dataLen);
  // Makes libwebp write straight into _data instead of allocating its own output, so the buffer
  // stays with the image.
  config.output.is_external_memory = 1;
  if (webp.WebPDecode(data, static_cast<size_t>(dataLen), &config) != VP8_STATUS_OK) {
    std::free(_data);
    _data = nullptr;
    _dataLen = 0;
    return false;
  }
  return true;
}

}  // namespace engine
