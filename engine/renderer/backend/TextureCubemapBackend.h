/*
 * Adds to the common texture interface an upload of one cube face at a time, implemented by each
 * backend.
 */
#pragma once

#include "engine/renderer/backend/TextureBackend.h"

namespace engine::backend {

class TextureCubemapBackend : public TextureBackend {
 public:
  virtual void updateFaceData(TextureCubeFace side, void* data) = 0;

 protected:
  explicit TextureCubemapBackend(const TextureDescriptor& descriptor) : TextureBackend(descriptor) {}
};

}  // namespace engine::backend
