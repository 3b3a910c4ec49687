/*
 * Forwards the matrix and vector-transform calls to MathKernels, which is the four-lane set when
 * SSE2 is available at compile time and the scalar set otherwise, so there is no run-time
 * dispatch. The cross product, smoothing and interpolation have no kernel and are computed here.
 * No state is kept between calls.
 */
#include "engine/math/MathUtil.h"

#include "engine/math/MathKernels.h"

namespace engine {

void MathUtil::addMatrix(const float* m, float scalar, float* dst) { MathKernels::addMatrix(m, scalar, dst); }

void MathUtil::addMatrix(const float* m1, const float* m2, float* dst) {
  MathKernels::addMatrix(m1, m2, dst);
}

void MathUtil::subtractMatrix(const float* m1, const float* m2, float* dst) {
  MathKernels::subtractMatrix(m1, m2, dst);
}

void MathUtil::multiplyMatrix(const float* m, float scalar, float* dst) {
  MathKernels::multiplyMatrix(m, scalar, dst);
}

void MathUtil::multiplyMatrix(const float* m1, const float* m2, float* dst) {
  MathKernels::multiplyMatrix(m1, m2, dst);
}

void MathUtil::negateMatrix(const float* m, float* dst) { MathKernels::negateMatrix(m, dst); }

void MathUtil::transposeMatrix(const float* m, float* dst) { MathKernels::transposeMatrix(m, dst); }

void MathUtil::transformVec4(const float* m, const float* v, float* dst) {
  MathKernels::transformVec4(m, v, dst);
}

void MathUtil::transformVec4(const float* m, float x, float y, float z, float w, float* dst) {
  MathKernels::transformVec4(m, x, y, z, w, dst);
}

void MathUtil::crossVec3(const float* u, const float* v, float* dst) {
  // Read both inputs first: dst may be u or v.
  const float x = u[1] * v[2] - u[2] * v[1];
  const float y = u[2] * v[0] - u[0] * v[2];
  const float z = u[0] * v[1] - u[1] * v[0];
  dst[0] = x;
  dst[1] = y;
  dst[2] = z;
}

// With x = 0, target = 8, elapsedTime = 1 and responseTime = 3, one call adds 8 * 1 / 4 = 2. A
// zero responseTime lands on the target; a zero or negative elapsedTime changes nothing.
void MathUtil::smooth(float* x, float target, float elapsedTime, float responseTime) {
  if (elapsedTime > 0.0f) *x += (target - *x) * elapsedTime / (elapsedTime + responseTime);
}

void MathUtil::smooth(float* x, float target, float elapsedTime, float riseTime, float fallTime) {
  if (elapsedTime > 0.0f) {
    const float delta = target - *x;
    *x += delta * elapsedTime / (elapsedTime + (delta > 0.0f ? riseTime : fallTime));
  }
}

// alpha is not clamped: lerp(2, 6, 1.5) extrapolates to -1 + 9 = 8.
float MathUtil::lerp(float from, float to, float alpha) { return from * (1.0f - alpha) + to * alpha; }

}  // namespace engine
