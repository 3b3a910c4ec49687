// Static kernels on column-major float matrices and vectors, plus the scalar
// smoothing and interpolation helpers. Matrix and vector arguments may alias
// the destination.
#pragma once

namespace engine {

class MathUtil {
 public:
  static void addMatrix(const float* m, float scalar, float* dst);
  static void addMatrix(const float* m1, const float* m2, float* dst);
  static void subtractMatrix(const float* m1, const float* m2, float* dst);
  static void multiplyMatrix(const float* m, float scalar, float* dst);
  // dst = m1 x m2.
  static void multiplyMatrix(const float* m1, const float* m2, float* dst);
  static void negateMatrix(const float* m, float* dst);
  static void transposeMatrix(const float* m, float* dst);
  // dst (four floats) = M x v.
  static void transformVec4(const float* m, const float* v, float* dst);
  // dst (three floats) = first three components of M x (x, y, z, w).
  static void transformVec4(const float* m, float x, float y, float z, float w, float* dst);
  static void crossVec3(const float* u, const float* v, float* dst);

  // Moves *x towards target by elapsedTime / (elapsedTime + responseTime) of the way.
  static void smooth(float* x, float target, float elapsedTime, float responseTime);
  // As above, with separate response times for rising and falling values.
  static void smooth(float* x, float target, float elapsedTime, float riseTime, float fallTime);
  static float lerp(float from, float to, float alpha);

  // There are no ARM vector kernels on this platform.
  static bool isNeon32Enabled() { return false; }
  static bool isNeon64Enabled() { return false; }
};

}  // namespace engine
