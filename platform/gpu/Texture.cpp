/*
 * Owns one GL texture and moves pixels in and out of it. Construction gives storage to level 0
 * alone; replaceRegion and getBytes call prepareLevel first, which adds the missing levels. The
 * levels with storage therefore form an unbroken run from 0, preparedLevels_ counts them and
 * GL_TEXTURE_MAX_LEVEL names the last. Bindings are changed only after claimForOtherWork() on the
 * shared GlResources. Every path that reaches GL, the destructor included, needs a current
 * context.
 */
#include "platform/gpu/Texture.h"

#include <algorithm>

#include "platform/gpu/GlFormat.h"
#include "platform/gpu/GlResources.h"

namespace mtl {
namespace {

// Halves rounding down but never below 1: a width of 5 gives 5, 2, 1, 1.
size_t levelSize(size_t size, size_t level) { return std::max<size_t>(1, size >> level); }

// Makes the texture current on the scratch unit, where uploads and copies work.
void bindForWork(GlResources& resources, GLenum target, GLuint name) {
  resources.claimForOtherWork();
  glActiveTexture(GL_TEXTURE0 + GlResources::kScratchUnit);
  glBindTexture(target, name);
}

}  // namespace

Texture::Texture(std::shared_ptr<GlResources> resources, const TextureDescriptor& descriptor)
    : resources_(std::move(resources)), descriptor_(descriptor), format_(glFormatOf(descriptor.pixelFormat)) {
  glGenTextures(1, &name_);
  bindForWork(*resources_, glTarget(), name_);
  const GLenum target = glTarget();
  // Set before the first level is given storage: a driver that sizes the
  // storage by the filter and the highest level then allocates that level
  // alone. Draws always bind a sampler; the filters only matter for a texture
  // drawn without one.
  glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Alpha is stored in the red channel, so the swizzle makes a sample read as (0, 0, 0, red).
  if (format_->alphaOnly) {
    const GLint swizzle[] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
    glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  allocateLevels(0, 1);
  preparedLevels_ = 1;
}

// Does nothing for a level that has storage or lies outside the descriptor. With one level
// prepared, asking for level 2 allocates 1 and 2 and leaves the count at 3. The contents of new
// levels are undefined until written.
void Texture::prepareLevel(size_t level) {
  if (level < preparedLevels_ || level >= descriptor_.mipmapLevelCount) return;
  bindForWork(*resources_, glTarget(), name_);
  allocateLevels(preparedLevels_, level + 1);
  preparedLevels_ = level + 1;
  // Sampling reaches only the levels with storage, so a mipmapping sampler
  // never meets an incomplete texture.
  glTexParameteri(glTarget(), GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(level));
}

Texture::~Texture() {
  // GL may give a deleted name to a later texture, so resources_ must forget it before it is
  // freed.
  resources_->forgetTexture(name_);
  glDeleteTextures(1, &name_);
}

GLenum Texture::glTarget() const {
  return descriptor_.textureType == TextureType::TypeCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

// The six face targets are consecutive values, so slice 3 gives the -Y face. A cube slice must be
// 0 to 5; a 2D texture ignores it.
GLenum Texture::glSliceTarget(size_t slice) const {
  return descriptor_.textureType == TextureType::TypeCube
             ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(slice)
             : GL_TEXTURE_2D;
}

void Texture::allocateLevels(size_t first, size_t end) {
  const size_t slices = descriptor_.textureType == TextureType::TypeCube ? 6 : 1;
  for (size_t level = first; level < end; ++level) {
    const auto w = static_cast<GLsizei>(levelSize(descriptor_.width, level));
    const auto h = static_cast<GLsizei>(levelSize(descriptor_.height, level));
    for (size_t slice = 0; slice < slices; ++slice) {
      const GLenum target = glSliceTarget(slice);
      const auto level_ = static_cast<GLint>(level);
      if (format_->compressed()) {
        // GL rejects a compressed level whose byte count does not match its size, even when no
        // data is given.
        const auto bytes = static_cast<GLsizei>(format_->rowBytes(static_cast<size_t>(w)) *
                                                format_->rowCount(static_cast<size_t>(h)));
        glCompressedTexImage2D(target, level_, format_->internalFormat, w, h, 0, bytes, nullptr);
      } else {
        glTexImage2D(target, level_, static_cast<GLint>(format_->internalFormat), w, h, 0,
                     format_->transferFormat, format_->transferType, nullptr);
      }
    }
  }
}

// A region may touch the level's edge but not cross it: level 1 of an 8-wide texture is 4 wide, so
// x = 2 fits a width of 2 but not 3. Empty regions are refused too.
bool Texture::fits(const Region& region, size_t level) const {
  return level < descriptor_.mipmapLevelCount &&
         region.origin.x + region.size.width <= levelSize(descriptor_.width, level) &&
         region.origin.y + region.size.height <= levelSize(descriptor_.height, level) &&
         region.size.width > 0 && region.size.height > 0;
}

void Texture::replaceRegion(const Region& region, size_t level, const void* bytes, size_t bytesPerRow) {
  replaceRegion(region, level, 0, bytes, bytesPerRow, 0);
}

void Texture::replaceRegion(const Region& region, size_t level, size_t slice, const void* bytes,
                            size_t bytesPerRow, size_t /*bytesPerImage*/) {
  if (bytes == nullptr || !fits(region, level) || format_->isDepthStencil()) return;
  prepareLevel(level);
  // prepareLevel() returns without binding when the level already has storage, so the texture is
  // bound here in any case.
  bindForWork(*resources_, glTarget(), name_);
  const GLenum target = glSliceTarget(slice);
  const auto x = static_cast<GLint>(region.origin.x), y = static_cast<GLint>(region.origin.y);
  const auto w = static_cast<GLsizei>(region.size.width), h = static_cast<GLsizei>(region.size.height);
  const auto level_ = static_cast<GLint>(level);
  // Zero stands for tightly packed rows.
  if (bytesPerRow == 0) bytesPerRow = format_->rowBytes(region.size.width);
  const auto* source = static_cast<const uint8_t*>(bytes);

  if (format_->compressed()) {
    // GL reads compressed rows tightly packed, so other row lengths go block row by block row.
    const size_t rowBytes = format_->rowBytes(region.size.width);
    const size_t rows = format_->rowCount(region.size.height);
    if (bytesPerRow == rowBytes) {
      glCompressedTexSubImage2D(target, level_, x, y, w, h, format_->internalFormat,
                                static_cast<GLsizei>(rowBytes * rows), source);
      return;
    }
    for (size_t row = 0; row < rows; ++row) {
      const auto rowY = static_cast<GLint>(row * 4);
      // The last block row may be cut off by the level's edge: a height of 10 goes up in pieces of
      // 4, 4 and 2.
      const auto rowH = std::min<GLsizei>(4, h - rowY);
      glCompressedTexSubImage2D(target, level_, x, y + rowY, w, rowH, format_->internalFormat,
                                static_cast<GLsizei>(rowBytes), source + row * bytesPerRow);
    }
    return;
  }
  // GL's default alignment of 4 would take rows of 5 one-byte pixels to be 8 bytes apart.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL counts row lengths in pixels; rows padded by a part of a pixel go one by one.
  if (bytesPerRow % format_->bytesPerPixel != 0) {
    for (GLsizei row = 0; row < h; ++row) {
      glTexSubImage2D(target, level_, x, y + row, w, 1, format_->transferFormat, format_->transferType,
                      source + static_cast<size_t>(row) * bytesPerRow);
    }
    return;
  }
  // A row of 256 bytes with 4-byte pixels gives a length of 64. The setting belongs to the
  // context, so it is put back to 0 below; otherwise later uploads would step by it.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(bytesPerRow / format_->bytesPerPixel));
  glTexSubImage2D(target, level_, x, y, w, h, format_->transferFormat, format_->transferType, source);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void Texture::getBytes(void* bytes, size_t bytesPerRow, const Region& region, size_t level) {
  if (bytes == nullptr || !fits(region, level) || format_->compressed()) return;
  // The level needs storage before a framebuffer can read from it.
  prepareLevel(level);
  GlAttachment attachment{name_, glSliceTarget(0), static_cast<GLint>(level)};
  // A depth texture cannot be a colour attachment, so it goes in the second slot with its own
  // attachment bits.
  GLuint framebuffer = format_->isDepthStencil()
                           ? resources_->framebuffer({}, attachment, format_->attachmentBits, {})
                           : resources_->framebuffer(attachment, {}, 0, {});
  resources_->claimForOtherWork();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  if (!format_->isDepthStencil()) glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const auto x = static_cast<GLint>(region.origin.x), y = static_cast<GLint>(region.origin.y);
  const auto w = static_cast<GLsizei>(region.size.width), h = static_cast<GLsizei>(region.size.height);
  auto* target = static_cast<uint8_t*>(bytes);
  // As in uploads, rows padded by part of a pixel are read singly. A bytesPerRow of 0 passes on to
  // a row length of 0, which GL takes as the region's width.
  if (bytesPerRow % format_->bytesPerPixel != 0) {
    for (GLsizei row = 0; row < h; ++row) {
      glReadPixels(x, y + row, w, 1, format_->transferFormat, format_->transferType,
                   target + static_cast<size_t>(row) * bytesPerRow);
    }
    return;
  }
  glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(bytesPerRow / format_->bytesPerPixel));
  glReadPixels(x, y, w, h, format_->transferFormat, format_->transferType, target);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

}  // namespace mtl
