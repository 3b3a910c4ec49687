// A 2D or cube texture in GL, addressed as Metal addresses it.
//
// Row 0 of every level is the top row: uploads put the first row of the bytes at GL
// row 0 and read-backs return GL row 0 first, and draws write rows the same way (the
// translated vertex shaders flip y), so no pixel data is ever flipped here.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <memory>

#include "platform/gpu/TextureDescriptor.h"
#include "platform/gpu/Types.h"

namespace mtl {

class GlResources;
struct GlFormat;

class Texture {
 public:
  // The descriptor's pixel format must have a GL form (see Device::newTexture).
  Texture(std::shared_ptr<GlResources> resources, const TextureDescriptor& descriptor);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  TextureType textureType() const { return descriptor_.textureType; }
  PixelFormat pixelFormat() const { return descriptor_.pixelFormat; }
  size_t width() const { return descriptor_.width; }
  size_t height() const { return descriptor_.height; }
  size_t mipmapLevelCount() const { return descriptor_.mipmapLevelCount; }
  uint32_t usage() const { return descriptor_.usage; }

  // Writes a rectangle of one level (of one cube face: slice 0-5 = +X, -X, +Y, -Y, +Z, -Z).
  // bytesPerRow counts bytes of a row of pixels, or of 4 x 4 blocks for compressed
  // formats. A region outside the level is ignored.
  void replaceRegion(const Region& region, size_t level, const void* bytes, size_t bytesPerRow);
  void replaceRegion(const Region& region, size_t level, size_t slice, const void* bytes, size_t bytesPerRow,
                     size_t bytesPerImage);
  // Reads a rectangle of one level of slice 0, top row first. Compressed formats
  // cannot be read back; the bytes are then left untouched.
  void getBytes(void* bytes, size_t bytesPerRow, const Region& region, size_t level);

  // Gives storage to every level up to this one, so it can be drawn into,
  // copied into or filled from the others. Levels are given storage at their
  // first use: a software renderer zeroes and faults in every byte allocated,
  // and most textures never use a level past the first (render targets never
  // do, and sprite sheets are drawn at their own size).
  void prepareLevel(size_t level);
  // How many levels have storage (from the first on).
  size_t preparedLevelCount() const { return preparedLevels_; }

  GLuint glTexture() const { return name_; }
  GLenum glTarget() const;
  // The texture target of one slice: the cube face target, or GL_TEXTURE_2D.
  GLenum glSliceTarget(size_t slice) const;
  const GlFormat& glFormat() const { return *format_; }

 private:
  void allocateLevels(size_t first, size_t end);
  bool fits(const Region& region, size_t level) const;

  std::shared_ptr<GlResources> resources_;
  TextureDescriptor descriptor_;
  const GlFormat* format_;
  GLuint name_ = 0;
  size_t preparedLevels_ = 0;
};

}  // namespace mtl
