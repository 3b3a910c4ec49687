/*
 * Keeps reference counts in step with a set of raw texture pointers: building or assigning a set
 * retains its textures, and replacing or destroying it releases them. Null entries are allowed and
 * skipped.
 */
#include "engine/renderer/backend/TextureInfo.h"

#include "engine/renderer/backend/TextureBackend.h"

namespace engine::backend {

TextureInfo::TextureInfo(std::vector<int> slots, std::vector<TextureBackend*> textures)
    : _slots(std::move(slots)), _textures(std::move(textures)) {
  retainTextures();
}

TextureInfo::TextureInfo(const TextureInfo& other) : _slots(other._slots), _textures(other._textures) {
  retainTextures();
}

TextureInfo& TextureInfo::operator=(const TextureInfo& other) {
  if (this != &other) {
    // Retain first: the new textures may include ones held now.
    for (auto* texture : other._textures) {
      if (texture) texture->retain();
    }
    releaseTextures();
    // Copied only after the release, which walks the old _textures; copying earlier would release
    // the new ones instead.
    _slots = other._slots;
    _textures = other._textures;
  }
  return *this;
}

TextureInfo::~TextureInfo() { releaseTextures(); }

void TextureInfo::retainTextures() {
  for (auto* texture : _textures) {
    if (texture) texture->retain();
  }
}

void TextureInfo::releaseTextures() {
  for (auto* texture : _textures) {
    if (texture) texture->release();
  }
}

}  // namespace engine::backend
