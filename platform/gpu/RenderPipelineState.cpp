/*
 * Turns a pipeline descriptor into GL state: Metal's enum numbers index constant tables of GL
 * values, and apply() sends the results to the current context with the linked program. Nothing is
 * cached here, so each call issues its full set of GL calls.
 */
#include "platform/gpu/RenderPipelineState.h"

#include <epoxy/gl.h>

#include "platform/gpu/GlProgram.h"

namespace mtl {
namespace {

// Indexed by Metal's blend factor number.
constexpr GLenum kBlendFactors[] = {
    GL_ZERO,
    GL_ONE,
    GL_SRC_COLOR,
    GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR,
    GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,
    GL_SRC_ALPHA_SATURATE,
    GL_CONSTANT_COLOR,
    GL_ONE_MINUS_CONSTANT_COLOR,
    GL_CONSTANT_ALPHA,
    GL_ONE_MINUS_CONSTANT_ALPHA,
};

// Indexed by Metal's blend operation number.
constexpr GLenum kBlendOperations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                       GL_MAX};

// Numbers past the table's end give the fallback: blend factor 4 gives GL_SRC_ALPHA, while 15 lies
// outside the 15 entries and gives GL_ZERO.
template <typename Enum, size_t N>
GLenum lookUp(const GLenum (&table)[N], Enum value, GLenum fallback) {
  const auto index = static_cast<size_t>(value);
  return index < N ? table[index] : fallback;
}

}  // namespace

void RenderPipelineState::apply() const {
  glUseProgram(program_->name());
  const auto& c = descriptor_.colorAttachments[0];
  if (c.blendingEnabled) {
    glEnable(GL_BLEND);
    glBlendEquationSeparate(lookUp(kBlendOperations, c.rgbBlendOperation, GL_FUNC_ADD),
                            lookUp(kBlendOperations, c.alphaBlendOperation, GL_FUNC_ADD));
    glBlendFuncSeparate(lookUp(kBlendFactors, c.sourceRGBBlendFactor, GL_ZERO),
                        lookUp(kBlendFactors, c.destinationRGBBlendFactor, GL_ZERO),
                        lookUp(kBlendFactors, c.sourceAlphaBlendFactor, GL_ZERO),
                        lookUp(kBlendFactors, c.destinationAlphaBlendFactor, GL_ZERO));
  } else {
    // The equations and factors keep their old values; the branch above sets them all whenever it
    // turns blending on.
    glDisable(GL_BLEND);
  }
  // The mask stays in the context and limits glClear as well as draws.
  glColorMask((c.writeMask & ColorWriteMaskRed) != 0, (c.writeMask & ColorWriteMaskGreen) != 0,
              (c.writeMask & ColorWriteMaskBlue) != 0, (c.writeMask & ColorWriteMaskAlpha) != 0);
}

}  // namespace mtl
