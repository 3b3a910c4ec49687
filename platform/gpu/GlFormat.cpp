/*
 * Maps each storable pixel format to its GL formats and sizes through one constant table.
 * glFormatOf scans it and returns a pointer into it, which stays valid for the whole run and is
 * not the caller's to free.
 */
#include "platform/gpu/GlFormat.h"

namespace mtl {
namespace {

constexpr GLbitfield kDepthStencil = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// Colour rows leave out the last field and so keep the default GL_COLOR_BUFFER_BIT, which
// isDepthStencil() tests against.
const GlFormat kFormats[] = {
    {PixelFormat::A8Unorm, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, 0, true},
    {PixelFormat::R8Unorm, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, 0, false},
    {PixelFormat::RGBA8Unorm, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, 0, false},
    {PixelFormat::BGRA8Unorm, GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, 4, 0, false},
    {PixelFormat::BC1_RGBA, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 0, 8, false},
    {PixelFormat::BC2_RGBA, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 0, 16, false},
    {PixelFormat::BC3_RGBA, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 0, 16, false},
    {PixelFormat::Depth32Float, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, 0, false,
     GL_DEPTH_BUFFER_BIT},
    {PixelFormat::Depth24Unorm_Stencil8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, 0,
     false, kDepthStencil},
    {PixelFormat::Depth32Float_Stencil8, GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL,
     GL_FLOAT_32_UNSIGNED_INT_24_8_REV, 8, 0, false, kDepthStencil},
};

}  // namespace

size_t GlFormat::rowBytes(size_t width) const {
  // A partly filled block counts as a whole one: 5 pixels at 8 bytes a block give (5 + 3) / 4 = 2
  // blocks, 16 bytes.
  return compressed() ? (width + 3) / 4 * blockBytes : width * bytesPerPixel;
}

const GlFormat* glFormatOf(PixelFormat format) {
  for (const auto& f : kFormats) {
    if (f.format == format) return &f;
  }
  return nullptr;
}

}  // namespace mtl
