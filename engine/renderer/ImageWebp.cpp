// WebP reading for Image, through libwebp.
#include <webp/decode.h>

#include <cstdlib>

#include "engine/renderer/Image.h"

namespace engine {

bool Image::initWithWebpData(const unsigned char* data, int64_t dataLen) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return false;
  if (WebPGetFeatures(data, static_cast<size_t>(dataLen), &config.input) != VP8_STATUS_OK) return false;
  if (!isDecodableSize(config.input.width, config.input.height)) return false;

  const bool alpha = config.input.has_alpha != 0;
  const int bytesPerPixel = alpha ? 4 : 3;
  config.output.colorspace = alpha ? MODE_rgbA : MODE_RGB;
  _pixelFormat = alpha ? backend::PixelFormat::RGBA8888 : backend::PixelFormat::RGB888;
  _hasPremultipliedAlpha = alpha;
  _width = config.input.width;
  _height = config.input.height;
  _dataLen = static_cast<int64_t>(_width) * _height * bytesPerPixel;
  _data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(_dataLen)));
  if (_data == nullptr) {
    _dataLen = 0;
    return false;
  }
  config.output.u.RGBA.rgba = _data;
  config.output.u.RGBA.stride = _width * bytesPerPixel;
  config.output.u.RGBA.size = static_cast<size_t>(_dataLen);
  config.output.is_external_memory = 1;
  if (WebPDecode(data, static_cast<size_t>(dataLen), &config) != VP8_STATUS_OK) {
    std::free(_data);
    _data = nullptr;
    _dataLen = 0;
    return false;
  }
  return true;
}

}  // namespace engine
