// Plain float-array matrix kernels. The sums are written in the same order as
// the four-lane kernels add their columns, so both sets round identically.
#include <cstring>

#include "engine/math/MathKernels.h"

namespace engine {

void MathKernelsScalar::addMatrix(const float* m, float scalar, float* dst) {
  for (int i = 0; i < 16; ++i) dst[i] = m[i] + scalar;
}

void MathKernelsScalar::addMatrix(const float* m1, const float* m2, float* dst) {
  for (int i = 0; i < 16; ++i) dst[i] = m1[i] + m2[i];
}

void MathKernelsScalar::subtractMatrix(const float* m1, const float* m2, float* dst) {
  for (int i = 0; i < 16; ++i) dst[i] = m1[i] - m2[i];
}

void MathKernelsScalar::multiplyMatrix(const float* m, float scalar, float* dst) {
  for (int i = 0; i < 16; ++i) dst[i] = m[i] * scalar;
}

void MathKernelsScalar::multiplyMatrix(const float* m1, const float* m2, float* dst) {
  // A temporary, so that dst may be m1 or m2.
  float product[16];
  for (int column = 0; column < 4; ++column) {
    const float* b = m2 + column * 4;
    for (int row = 0; row < 4; ++row) {
      product[column * 4 + row] =
          m1[row] * b[0] + m1[4 + row] * b[1] + m1[8 + row] * b[2] + m1[12 + row] * b[3];
    }
  }
  std::memcpy(dst, product, sizeof(product));
}

void MathKernelsScalar::negateMatrix(const float* m, float* dst) {
  for (int i = 0; i < 16; ++i) dst[i] = -m[i];
}

void MathKernelsScalar::transposeMatrix(const float* m, float* dst) {
  float t[16];
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) t[row * 4 + column] = m[column * 4 + row];
  }
  std::memcpy(dst, t, sizeof(t));
}

void MathKernelsScalar::transformVec4(const float* m, float x, float y, float z, float w, float* dst) {
  for (int row = 0; row < 3; ++row) dst[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row] * w;
}

void MathKernelsScalar::transformVec4(const float* m, const float* v, float* dst) {
  // Read v completely first: dst may be v.
  const float x = v[0], y = v[1], z = v[2], w = v[3];
  for (int row = 0; row < 4; ++row) dst[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row] * w;
}

}  // namespace engine
