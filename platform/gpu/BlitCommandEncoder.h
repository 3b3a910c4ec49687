// Copies between textures and mipmap generation, done at once in GL.
#pragma once

#include <memory>

#include "platform/gpu/Types.h"

namespace mtl {

class GlResources;
class Texture;

class BlitCommandEncoder {
 public:
  explicit BlitCommandEncoder(std::shared_ptr<GlResources> resources) : resources_(std::move(resources)) {}

  // Copies a rectangle of one slice and level into another texture of the same
  // format. Compressed textures cannot be copied; the call is then ignored.
  void copyFromTexture(const std::shared_ptr<Texture>& source, size_t sourceSlice, size_t sourceLevel,
                       const Origin& sourceOrigin, const Size& sourceSize,
                       const std::shared_ptr<Texture>& destination, size_t destinationSlice,
                       size_t destinationLevel, const Origin& destinationOrigin);
  // Fills levels 1 and up from level 0.
  void generateMipmapsForTexture(const std::shared_ptr<Texture>& texture);
  // GL keeps no separate CPU copy to bring up to date, so this does nothing.
  void synchronizeResource(const std::shared_ptr<Texture>&) {}
  void endEncoding() {}

 private:
  std::shared_ptr<GlResources> resources_;
};

}  // namespace mtl
