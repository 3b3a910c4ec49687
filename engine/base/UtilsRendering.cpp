// OpenGL constants to the backend's enumerations, and the matrices the renderer shares.
#include "engine/base/Utils.h"

namespace engine::utils {
namespace {

struct BlendFactorPair {
  int gl;
  backend::BlendFactor backend;
};

// The two constant-alpha factors have no way back: they are missing from the
// reverse direction, which answers GL_ONE for them.
constexpr BlendFactorPair kBlendFactors[] = {
    {0, backend::BlendFactor::ZERO},
    {1, backend::BlendFactor::ONE},
    {0x0300, backend::BlendFactor::SRC_COLOR},
    {0x0301, backend::BlendFactor::ONE_MINUS_SRC_COLOR},
    {0x0302, backend::BlendFactor::SRC_ALPHA},
    {0x0303, backend::BlendFactor::ONE_MINUS_SRC_ALPHA},
    {0x0304, backend::BlendFactor::DST_ALPHA},
    {0x0305, backend::BlendFactor::ONE_MINUS_DST_ALPHA},
    {0x0306, backend::BlendFactor::DST_COLOR},
    {0x0307, backend::BlendFactor::ONE_MINUS_DST_COLOR},
    {0x0308, backend::BlendFactor::SRC_ALPHA_SATURATE},
    {0x8005, backend::BlendFactor::BLEND_COLOR},
};
constexpr int kGLConstantAlpha = 0x8003;
constexpr int kGLOneMinusConstantAlpha = 0x8004;
constexpr int kGLOne = 1;

}  // namespace

// The constant-alpha pair is tested first because the table lacks it. 0x0302 is found in the table
// as SRC_ALPHA, while a value known to neither falls back to ONE.
backend::BlendFactor toBackendBlendFactor(int factor) {
  if (factor == kGLConstantAlpha) return backend::BlendFactor::CONSTANT_ALPHA;
  if (factor == kGLOneMinusConstantAlpha) return backend::BlendFactor::ONE_MINUS_CONSTANT_ALPHA;
  for (const BlendFactorPair& pair : kBlendFactors) {
    if (pair.gl == factor) return pair.backend;
  }
  return backend::BlendFactor::ONE;
}

// Inverse of toBackendBlendFactor for the factors in the table only: 0x8003 becomes
// CONSTANT_ALPHA, but that comes back as 1.
int toGLBlendFactor(backend::BlendFactor blendFactor) {
  for (const BlendFactorPair& pair : kBlendFactors) {
    if (pair.backend == blendFactor) return pair.gl;
  }
  return kGLOne;
}

// Only the two modes named here give NEAREST; every other value, unknown ones included, gives
// LINEAR.
backend::SamplerFilter toBackendSamplerFilter(int mode) {
  constexpr int kGLNearest = 0x2600;
  constexpr int kGLNearestMipmapNearest = 0x2700;
  return mode == kGLNearest || mode == kGLNearestMipmapNearest ? backend::SamplerFilter::NEAREST
                                                               : backend::SamplerFilter::LINEAR;
}

// Both clamp modes collapse into one backend mode. Repeat is not tested for: it is the answer for
// whatever is left, so an unknown value repeats too.
backend::SamplerAddressMode toBackendAddressMode(int mode) {
  constexpr int kGLClamp = 0x2900;
  constexpr int kGLClampToEdge = 0x812F;
  constexpr int kGLMirroredRepeat = 0x8370;
  if (mode == kGLClamp || mode == kGLClampToEdge) return backend::SamplerAddressMode::CLAMP_TO_EDGE;
  if (mode == kGLMirroredRepeat) return backend::SamplerAddressMode::MIRROR_REPEAT;
  return backend::SamplerAddressMode::REPEAT;
}

// Read by rows, the third gives z' = 0.5z + 0.5w, which turns a clip depth range of -w..w into
// 0..w: with w = 1, -1 becomes 0 and 1 stays 1. x, y and w pass unchanged.
const Mat4& getDepthAdjustMatrix() {
  // A function-local static is initialised once, also under concurrent first calls.
  static const Mat4 depthAdjust(1.0f, 0.0f, 0.0f, 0.0f,  //
                                0.0f, 1.0f, 0.0f, 0.0f,  //
                                0.0f, 0.0f, 0.5f, 0.5f,  //
                                0.0f, 0.0f, 0.0f, 1.0f);
  return depthAdjust;
}

// The inverse transpose keeps normals perpendicular under uneven scaling: a matrix that doubles x
// yields 0.5 for x, where the matrix itself would tilt them. Translation is cleared first, as
// directions have no position.
std::vector<float> getNormalMatrix(const Mat4& matrix) {
  Mat4 normal = matrix;
  normal.m[12] = normal.m[13] = normal.m[14] = 0.0f;
  normal.inverse();
  normal.transpose();
  // Nine floats, the upper 3x3 column by column; indices 3, 7 and 11 belong to the fourth row and
  // are left out.
  return {normal.m[0], normal.m[1], normal.m[2], normal.m[4], normal.m[5],
          normal.m[6], normal.m[8], normal.m[9], normal.m[10]};
}

}  // namespace engine::utils
