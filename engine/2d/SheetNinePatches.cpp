#include "engine/2d/SheetNinePatches.h"

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/base/NinePatchImageParser.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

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
    _decoded = true;
    const std::string path = Director::getInstance()->getTextureCache()->getTextureFilePath(_texture);
    _image = new Image();
    if (!_image->initWithImageFile(path)) {
      _image->release();
      _image = nullptr;
    }
  }
  return _image != nullptr;
}

}  // namespace engine
