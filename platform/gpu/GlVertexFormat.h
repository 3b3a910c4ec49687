// How each Metal vertex format is fetched by glVertexAttribPointer.
//
// Attributes always reach the shader as floats (GLSL ES 1.0 has no integer inputs);
// non-normalised integer formats convert to their plain values, as Metal's do.
#pragma once

#include <epoxy/gl.h>

#include "platform/gpu/Types.h"

namespace mtl {

struct GlVertexFormat {
  VertexFormat format;
  GLint components;
  GLenum type;
  GLboolean normalized;
};

// Null for Invalid and for formats the layer does not fetch.
const GlVertexFormat* glVertexFormatOf(VertexFormat format);

}  // namespace mtl
