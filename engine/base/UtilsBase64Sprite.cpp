// Sprites made from image files embedded as Base64 text, as the UI widgets carry them.
#include <cstdlib>
#include <cstring>

#include "engine/2d/Sprite.h"
#include "engine/base/Base64.h"
#include "engine/base/Director.h"
#include "engine/base/Utils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {
namespace utils {
namespace {

// A new image decoded from the text, or null when the text is not an image file.
Image* imageFromBase64(const char* base64String) {
  if (!base64String) return nullptr;
  unsigned char* decoded = nullptr;
  int length = base64Decode(reinterpret_cast<const unsigned char*>(base64String),
                            static_cast<unsigned int>(std::strlen(base64String)), &decoded);
  auto* image = new Image();
  bool filled = decoded && image->initWithImageData(decoded, length);
  std::free(decoded);
  if (!filled) {
    image->release();
    return nullptr;
  }
  return image;
}

}  // namespace

Sprite* createSpriteFromBase64(const char* base64String) {
  Image* image = imageFromBase64(base64String);
  if (!image) return nullptr;
  auto* texture = new Texture2D();
  texture->initWithImage(image);
  // Embedded images are small icons and pixel art: keep their edges sharp.
  texture->setAliasTexParameters();
  image->release();
  Sprite* sprite = Sprite::createWithTexture(texture);
  texture->release();
  return sprite;
}

Sprite* createSpriteFromBase64Cached(const char* base64String, const char* key) {
  TextureCache* cache = Director::getInstance()->getTextureCache();
  Texture2D* texture = cache->getTextureForKey(key);
  if (!texture) {
    Image* image = imageFromBase64(base64String);
    if (!image) return nullptr;
    texture = cache->addImage(image, key);
    image->release();
  }
  return Sprite::createWithTexture(texture);
}

}  // namespace utils
}  // namespace engine
