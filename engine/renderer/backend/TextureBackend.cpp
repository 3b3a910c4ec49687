/*
 * Records a texture's format and size from its descriptor and gives it a fresh version number at
 * construction and after each reported change.
 */
#include "engine/renderer/backend/TextureBackend.h"

#include "engine/renderer/backend/ContentGeneration.h"

namespace engine::backend {

TextureBackend::TextureBackend(const TextureDescriptor& descriptor) : _contentVersion(nextTextureVersion()) {
  // Not the virtual call: a derived texture does not exist yet.
  TextureBackend::updateTextureDescriptor(descriptor);
}

void TextureBackend::noteTextureChanged() { _contentVersion = nextTextureVersion(); }

// Leaves the content version as it is; a backend that recreates its texture reports that through
// noteTextureChanged.
void TextureBackend::updateTextureDescriptor(const TextureDescriptor& descriptor) {
  _bitsPerElement = getBitsPerElementForFormat(descriptor.textureFormat);
  _textureType = descriptor.textureType;
  _textureFormat = descriptor.textureFormat;
  _textureUsage = descriptor.textureUsage;
  _width = descriptor.width;
  _height = descriptor.height;
}

}  // namespace engine::backend
