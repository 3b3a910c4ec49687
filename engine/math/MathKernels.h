// The matrix kernels behind MathUtil, in two interchangeable sets: one that
// works on four-lane columns (SSE2) and a plain one on float arrays. Both
// add the same products in the same order, so they give bit-identical results;
// the plain set is the fallback where SSE2 is missing and the reference the
// tests compare the four-lane set against.
//
// Mat4 calls the active set directly; MathUtil exposes it on plain arrays.
//
// Matrices are sixteen floats, column-major; every destination may be the same
// array as an input. Arrays need no particular alignment.
#pragma once

namespace engine {

struct MathKernelsScalar {
  static void addMatrix(const float* m, float scalar, float* dst);
  static void addMatrix(const float* m1, const float* m2, float* dst);
  static void subtractMatrix(const float* m1, const float* m2, float* dst);
  static void multiplyMatrix(const float* m, float scalar, float* dst);
  static void multiplyMatrix(const float* m1, const float* m2, float* dst);
  static void negateMatrix(const float* m, float* dst);
  static void transposeMatrix(const float* m, float* dst);
  // dst (three floats) = first three rows of M x (x, y, z, w).
  static void transformVec4(const float* m, float x, float y, float z, float w, float* dst);
  // dst (four floats) = M x v.
  static void transformVec4(const float* m, const float* v, float* dst);
};

#if defined(__SSE2__)
#define HALCY_HAS_SSE_KERNELS 1

struct MathKernelsSse {
  static void addMatrix(const float* m, float scalar, float* dst);
  static void addMatrix(const float* m1, const float* m2, float* dst);
  static void subtractMatrix(const float* m1, const float* m2, float* dst);
  static void multiplyMatrix(const float* m, float scalar, float* dst);
  static void multiplyMatrix(const float* m1, const float* m2, float* dst);
  static void negateMatrix(const float* m, float* dst);
  static void transposeMatrix(const float* m, float* dst);
  static void transformVec4(const float* m, float x, float y, float z, float w, float* dst);
  static void transformVec4(const float* m, const float* v, float* dst);
};

using MathKernels = MathKernelsSse;
#else
using MathKernels = MathKernelsScalar;
#endif

}  // namespace engine
