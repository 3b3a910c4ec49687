// How each Metal pixel format is stored and transferred in OpenGL.
//
// BGRA8Unorm lives in an RGBA texture and is only uploaded and read as BGRA, so that
// blending and sampling see the same colours as Metal; A8Unorm is an R8 texture whose
// swizzle moves red to alpha.
//
// BGRA8Unorm, the format of the layer's drawables, is made with the unsized
// internal format GL_RGBA, its (absent) first pixels given as BGRA: a driver
// free to choose then keeps its texels in B, G, R, A byte order. Mesa's
// software rasteriser draws into such a target on a much cheaper path for
// axis-aligned rectangles (see RenderCommandEncoder) than into an R, G, B, A
// one; the colours are the same eight bits per channel either way.
// RGBA8Unorm, the format of images, stays a sized GL_RGBA8 texture in R, G,
// B, A order: drawn from such a texture, that path shades with the general
// fragment code, where from a B, G, R, A one it samples and blends with
// fixed-point arithmetic of its own, which picks other texels or weights for
// filtered or scaled sprites, and for sprites at their own size only where a
// pixel centre falls exactly between two texels. The renderer draws the
// sprites that fall texel on pixel from a B, G, R, A copy of their image
// (engine/renderer/TexelsOnPixels.h).
#pragma once

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/gpu/Types.h"

namespace mtl {

struct GlFormat {
  PixelFormat format = PixelFormat::Invalid;
  GLenum internalFormat = 0;
  GLenum transferFormat = 0;  // format of uploads and read-backs
  GLenum transferType = 0;
  size_t bytesPerPixel = 0;  // 0 for block-compressed formats
  size_t blockBytes = 0;     // bytes per 4 x 4 block; 0 when not compressed
  bool alphaOnly = false;    // sample as (0, 0, 0, r)
  GLbitfield attachmentBits = GL_COLOR_BUFFER_BIT;

  bool compressed() const { return blockBytes != 0; }
  bool isDepthStencil() const { return attachmentBits != GL_COLOR_BUFFER_BIT; }
  // Bytes of one row of pixels (or of 4 x 4 blocks) width pixels wide.
  size_t rowBytes(size_t width) const;
  // Rows of pixels, or of blocks, in height pixels.
  size_t rowCount(size_t height) const { return compressed() ? (height + 3) / 4 : height; }
};

// Null for formats the layer cannot store.
const GlFormat* glFormatOf(PixelFormat format);

}  // namespace mtl
