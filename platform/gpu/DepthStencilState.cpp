/*
 * Turns a depth-stencil descriptor into GL's context-wide test state. The depth test is set first,
 * then the stencil test, face by face when at least one face has a stencil descriptor.
 */
#include "platform/gpu/DepthStencilState.h"

#include <epoxy/gl.h>

#include <iterator>

namespace mtl {
namespace {

// Indexed by Metal's compare function number.
constexpr GLenum kCompare[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                               GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

// Indexed by Metal's stencil operation number.
constexpr GLenum kStencilOps[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                  GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};

GLenum compare(CompareFunction f) {
  const auto i = static_cast<size_t>(f);
  // A number past the table, such as 8, becomes GL_ALWAYS instead of reading beyond the end.
  return i < std::size(kCompare) ? kCompare[i] : GL_ALWAYS;
}

GLenum stencilOp(StencilOperation op) {
  const auto i = static_cast<size_t>(op);
  return i < std::size(kStencilOps) ? kStencilOps[i] : GL_KEEP;
}

void applyFace(GLenum face, const std::optional<StencilDescriptor>& stencil, uint32_t reference) {
  const StencilDescriptor s = stencil.value_or(StencilDescriptor{});
  glStencilFuncSeparate(face, compare(s.stencilCompareFunction), static_cast<GLint>(reference), s.readMask);
  glStencilOpSeparate(face, stencilOp(s.stencilFailureOperation), stencilOp(s.depthFailureOperation),
                      stencilOp(s.depthStencilPassOperation));
  // A face without a descriptor has the default compare and operations, always pass and keep; the
  // zero mask also stops stencil writes for it.
  glStencilMaskSeparate(face, stencil ? s.writeMask : 0);
}

}  // namespace

void DepthStencilState::apply(const DepthStencilState* state, uint32_t frontReference,
                              uint32_t backReference) {
  static const DepthStencilDescriptor kDefault;
  const DepthStencilDescriptor& d = state != nullptr ? state->descriptor_ : kDefault;
  // GL writes depth only while its depth test is on, so writes need the test too.
  if (d.depthCompareFunction != CompareFunction::Always || d.depthWriteEnabled) {
    glEnable(GL_DEPTH_TEST);
    // Always with writes on arrives here as GL_ALWAYS: no fragment fails the depth test, and depth
    // is still stored.
    glDepthFunc(compare(d.depthCompareFunction));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(d.depthWriteEnabled ? GL_TRUE : GL_FALSE);
  // GL switches the stencil test for both faces together, so one descriptor turns it on and the
  // other face must be set to pass and change nothing.
  if (d.frontFaceStencil || d.backFaceStencil) {
    glEnable(GL_STENCIL_TEST);
    applyFace(GL_FRONT, d.frontFaceStencil, frontReference);
    applyFace(GL_BACK, d.backFaceStencil, backReference);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
}

}  // namespace mtl
