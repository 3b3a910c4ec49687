/*
 * Maps a Metal vertex format to the component count, component type and normalise flag that
 * glVertexAttribPointer takes. The mapping is one constant table searched from the top, and the
 * encoder consults it for each vertex attribute before pointing GL at a buffer.
 */
#include "platform/gpu/GlVertexFormat.h"

namespace mtl {
namespace {

using F = VertexFormat;
// Each row names its own format, so the order of rows is free. The GL_TRUE rows scale integers to
// 0..1 or -1..1: a UChar4Normalized byte of 255 arrives as 1.0, a UChar4 byte of 255 as 255.0.
constexpr GlVertexFormat kFormats[] = {
    {F::UChar2, 2, GL_UNSIGNED_BYTE, GL_FALSE},
    {F::UChar3, 3, GL_UNSIGNED_BYTE, GL_FALSE},
    {F::UChar4, 4, GL_UNSIGNED_BYTE, GL_FALSE},
    {F::Char2, 2, GL_BYTE, GL_FALSE},
    {F::Char3, 3, GL_BYTE, GL_FALSE},
    {F::Char4, 4, GL_BYTE, GL_FALSE},
    {F::UChar2Normalized, 2, GL_UNSIGNED_BYTE, GL_TRUE},
    {F::UChar3Normalized, 3, GL_UNSIGNED_BYTE, GL_TRUE},
    {F::UChar4Normalized, 4, GL_UNSIGNED_BYTE, GL_TRUE},
    {F::Char2Normalized, 2, GL_BYTE, GL_TRUE},
    {F::Char3Normalized, 3, GL_BYTE, GL_TRUE},
    {F::Char4Normalized, 4, GL_BYTE, GL_TRUE},
    {F::UShort2, 2, GL_UNSIGNED_SHORT, GL_FALSE},
    {F::UShort3, 3, GL_UNSIGNED_SHORT, GL_FALSE},
    {F::UShort4, 4, GL_UNSIGNED_SHORT, GL_FALSE},
    {F::Short2, 2, GL_SHORT, GL_FALSE},
    {F::Short3, 3, GL_SHORT, GL_FALSE},
    {F::Short4, 4, GL_SHORT, GL_FALSE},
    {F::UShort2Normalized, 2, GL_UNSIGNED_SHORT, GL_TRUE},
    {F::UShort3Normalized, 3, GL_UNSIGNED_SHORT, GL_TRUE},
    {F::UShort4Normalized, 4, GL_UNSIGNED_SHORT, GL_TRUE},
    {F::Short2Normalized, 2, GL_SHORT, GL_TRUE},
    {F::Short3Normalized, 3, GL_SHORT, GL_TRUE},
    {F::Short4Normalized, 4, GL_SHORT, GL_TRUE},
    {F::Float, 1, GL_FLOAT, GL_FALSE},
    {F::Float2, 2, GL_FLOAT, GL_FALSE},
    {F::Float3, 3, GL_FLOAT, GL_FALSE},
    {F::Float4, 4, GL_FLOAT, GL_FALSE},
    {F::Int, 1, GL_INT, GL_FALSE},
    {F::Int2, 2, GL_INT, GL_FALSE},
    {F::Int3, 3, GL_INT, GL_FALSE},
    {F::Int4, 4, GL_INT, GL_FALSE},
    {F::UInt, 1, GL_UNSIGNED_INT, GL_FALSE},
    {F::UInt2, 2, GL_UNSIGNED_INT, GL_FALSE},
    {F::UInt3, 3, GL_UNSIGNED_INT, GL_FALSE},
    {F::UInt4, 4, GL_UNSIGNED_INT, GL_FALSE},
};

}  // namespace

const GlVertexFormat* glVertexFormatOf(VertexFormat format) {
  for (const auto& f : kFormats) {
    // The pointer leads into the constant table, so it stays valid and callers never free it.
    if (f.format == format) return &f;
  }
  // The encoder skips an attribute whose format gives null.
  return nullptr;
}

}  // namespace mtl
