/*
 * Finds cap insets for frames whose names pass the nine-patch test. addCapInsets has decodeTexture
 * load the sheet's pixels, lets the parser scan the frame's rectangle in them, and stores the
 * result with the texture. The decoded image is kept for later frames and released by the
 * destructor.
 */
#include "engine/2d/SheetNinePatches.h"

#include <cstdlib>

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/base/NinePatchImageParser.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/PixelFormatUtils.h"

namespace engine {

SheetNinePatches::~SheetNinePatches() {
  if (_image != nullptr) _image->release();
}

void SheetNinePatches::addCapInsets(const std::string& name, SpriteFrame* frame) {
  if (!NinePatchImageParser::isNinePatchImage(name) || !decodeTexture()) return;
  NinePatchImageParser parser;
  parser.setSpriteFrameInfo(_image, frame->getRectInPixels(), frame->isRotated());
  _texture->addSpriteFrameCapInset(frame, parser.parseCapInset());
}

bool SheetNinePatches::decodeTexture() {
  if (!_decoded) {
    // Set before the attempt, so a failed decode is not repeated for later frames; the null _image
    // then reports the failure.
    _decoded = true;
    const std::string path = Director::getInstance()->getTextureCache()->getTextureFilePath(_texture);
    _image = new Image();
    if (!_image->initWithImageFile(path) || !toRgba8888()) {
      // Drops whichever image is current: toRgba8888 may already have swapped in the converted one
      // before returning false.
      _image->release();
      _image = nullptr;
    }
  }
  return _image != nullptr;
}

bool SheetNinePatches::toRgba8888() {
  if (_image->getPixelFormat() == backend::PixelFormat::RGBA8888) return true;
  if (_image->getData() == nullptr || _image->isCompressed()) return false;
  unsigned char* pixels = nullptr;
  size_t length = 0;
  const auto format = backend::PixelFormatUtils::convertDataToFormat(
      _image->getData(), static_cast<size_t>(_image->getDataLen()), _image->getPixelFormat(),
      backend::PixelFormat::RGBA8888, &pixels, &length);
  // A result that is the image's own buffer still belongs to the image and must not reach the free
  // below.
  if (format != backend::PixelFormat::RGBA8888 || pixels == _image->getData()) return false;
  // Four bytes per pixel: a 10 by 20 image needs 800.
  const size_t needed =
      static_cast<size_t>(_image->getWidth()) * static_cast<size_t>(_image->getHeight()) * 4;
  auto* converted = new Image();
  const bool ok =
      length >= needed && converted->initWithRawData(pixels, static_cast<int64_t>(length), _image->getWidth(),
                                                     _image->getHeight(), 8, _image->hasPremultipliedAlpha());
  std::free(pixels);
  _image->release();
  _image = converted;
  return ok;
}

}  // namespace engine
