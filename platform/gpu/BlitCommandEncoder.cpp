/*
 * Issues copies between textures and mipmap generation as GL calls before each method returns.
 * Depth and stencil formats are blitted between two framebuffers; other formats are copied from
 * one read framebuffer straight into the destination texture. Null and compressed textures are
 * ignored without an error.
 */
#include "platform/gpu/BlitCommandEncoder.h"

#include <epoxy/gl.h>

#include "platform/gpu/GlFormat.h"
#include "platform/gpu/GlResources.h"
#include "platform/gpu/Texture.h"

namespace mtl {

void BlitCommandEncoder::copyFromTexture(const std::shared_ptr<Texture>& source, size_t sourceSlice,
                                         size_t sourceLevel, const Origin& sourceOrigin,
                                         const Size& sourceSize, const std::shared_ptr<Texture>& destination,
                                         size_t destinationSlice, size_t destinationLevel,
                                         const Origin& destinationOrigin) {
  if (!source || !destination || source->glFormat().compressed() || destination->glFormat().compressed())
    return;
  // GL can read from or copy into a level only once that level has an image, so both are prepared
  // before they are attached or written.
  source->prepareLevel(sourceLevel);
  destination->prepareLevel(destinationLevel);
  const GlFormat& format = source->glFormat();
  const GlAttachment from{source->glTexture(), source->glSliceTarget(sourceSlice),
                          static_cast<GLint>(sourceLevel)};
  const GlAttachment to{destination->glTexture(), destination->glSliceTarget(destinationSlice),
                        static_cast<GLint>(destinationLevel)};
  const auto sx = static_cast<GLint>(sourceOrigin.x), sy = static_cast<GLint>(sourceOrigin.y);
  const auto dx = static_cast<GLint>(destinationOrigin.x), dy = static_cast<GLint>(destinationOrigin.y);
  const auto w = static_cast<GLint>(sourceSize.width), h = static_cast<GLint>(sourceSize.height);

  if (format.isDepthStencil()) {
    GLuint read = resources_->framebuffer({}, from, format.attachmentBits, {});
    GLuint draw = resources_->framebuffer({}, to, destination->glFormat().attachmentBits, {});
    resources_->claimForOtherWork();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    // A scissor rectangle left on by an earlier draw would clip the blit.
    glDisable(GL_SCISSOR_TEST);
    // The blit takes corners, not sizes: x 8 with width 16 runs from 8 to 24. GL accepts only
    // GL_NEAREST for depth and stencil.
    glBlitFramebuffer(sx, sy, sx + w, sy + h, dx, dy, dx + w, dy + h, format.attachmentBits, GL_NEAREST);
    return;
  }
  GLuint read = resources_->framebuffer(from, {}, 0, {});
  resources_->claimForOtherWork();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glActiveTexture(GL_TEXTURE0 + GlResources::kScratchUnit);
  glBindTexture(destination->glTarget(), destination->glTexture());
  // The texture is bound as a whole, by glTarget, but the copy names the target of the one slice
  // it writes.
  glCopyTexSubImage2D(to.target, to.level, dx, dy, sx, sy, w, h);
}

void BlitCommandEncoder::generateMipmapsForTexture(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->glFormat().compressed() || texture->mipmapLevelCount() < 2) return;
  // Levels count from 0, so for a texture of 5 levels this prepares level 4.
  texture->prepareLevel(texture->mipmapLevelCount() - 1);
  resources_->claimForOtherWork();
  glActiveTexture(GL_TEXTURE0 + GlResources::kScratchUnit);
  glBindTexture(texture->glTarget(), texture->glTexture());
  glGenerateMipmap(texture->glTarget());
}

}  // namespace mtl
