#include "engine/renderer/backend/TextureBackend.h"

namespace engine::backend {

TextureBackend::TextureBackend(const TextureDescriptor& descriptor) {
  // Not the virtual call: a derived texture does not exist yet.
  TextureBackend::updateTextureDescriptor(descriptor);
}

void TextureBackend::updateTextureDescriptor(const TextureDescriptor& descriptor) {
  _bitsPerElement = getBitsPerElementForFormat(descriptor.textureFormat);
  _textureType = descriptor.textureType;
  _textureFormat = descriptor.textureFormat;
  _textureUsage = descriptor.textureUsage;
  _width = descriptor.width;
  _height = descriptor.height;
}

}  // namespace engine::backend
