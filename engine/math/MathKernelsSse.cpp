// Four-lane matrix kernels: each column of a matrix is one 16-byte value and
// each result column a sum of four broadcast products.
#include "engine/math/MathKernels.h"

#if defined(HALCY_HAS_SSE_KERNELS)

#include <xmmintrin.h>

namespace engine {

namespace {

struct Columns {
  __m128 c[4];
};

inline Columns load(const float* m) {
  return {{_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12)}};
}

inline void store(const Columns& columns, float* dst) {
  for (int i = 0; i < 4; ++i) _mm_storeu_ps(dst + i * 4, columns.c[i]);
}

// M x (x, y, z, w), added column by column from the left.
inline __m128 combine(const Columns& m, __m128 x, __m128 y, __m128 z, __m128 w) {
  __m128 sum = _mm_add_ps(_mm_mul_ps(m.c[0], x), _mm_mul_ps(m.c[1], y));
  sum = _mm_add_ps(sum, _mm_mul_ps(m.c[2], z));
  return _mm_add_ps(sum, _mm_mul_ps(m.c[3], w));
}

// M x v for a vector held in one register.
inline __m128 productColumn(const Columns& m, __m128 v) {
  return combine(m, _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0)),
                 _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)), _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2)),
                 _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
}

template <typename Op>
inline void elementwise(const float* m1, const float* m2, float* dst, Op op) {
  for (int i = 0; i < 16; i += 4) _mm_storeu_ps(dst + i, op(_mm_loadu_ps(m1 + i), _mm_loadu_ps(m2 + i)));
}

template <typename Op>
inline void withScalar(const float* m, float scalar, float* dst, Op op) {
  const __m128 s = _mm_set1_ps(scalar);
  for (int i = 0; i < 16; i += 4) _mm_storeu_ps(dst + i, op(_mm_loadu_ps(m + i), s));
}

}  // namespace

void MathKernelsSse::addMatrix(const float* m, float scalar, float* dst) {
  withScalar(m, scalar, dst, [](__m128 a, __m128 b) { return _mm_add_ps(a, b); });
}

void MathKernelsSse::addMatrix(const float* m1, const float* m2, float* dst) {
  elementwise(m1, m2, dst, [](__m128 a, __m128 b) { return _mm_add_ps(a, b); });
}

void MathKernelsSse::subtractMatrix(const float* m1, const float* m2, float* dst) {
  elementwise(m1, m2, dst, [](__m128 a, __m128 b) { return _mm_sub_ps(a, b); });
}

void MathKernelsSse::multiplyMatrix(const float* m, float scalar, float* dst) {
  withScalar(m, scalar, dst, [](__m128 a, __m128 b) { return _mm_mul_ps(a, b); });
}

void MathKernelsSse::multiplyMatrix(const float* m1, const float* m2, float* dst) {
  // Both inputs are in registers before anything is stored, so dst may alias either.
  const Columns a = load(m1);
  const __m128 r0 = productColumn(a, _mm_loadu_ps(m2));
  const __m128 r1 = productColumn(a, _mm_loadu_ps(m2 + 4));
  const __m128 r2 = productColumn(a, _mm_loadu_ps(m2 + 8));
  const __m128 r3 = productColumn(a, _mm_loadu_ps(m2 + 12));
  _mm_storeu_ps(dst, r0);
  _mm_storeu_ps(dst + 4, r1);
  _mm_storeu_ps(dst + 8, r2);
  _mm_storeu_ps(dst + 12, r3);
}

void MathKernelsSse::negateMatrix(const float* m, float* dst) {
  // Flipping the sign bit turns 0 into -0, as plain negation does.
  const __m128 sign = _mm_set1_ps(-0.0f);
  for (int i = 0; i < 16; i += 4) _mm_storeu_ps(dst + i, _mm_xor_ps(_mm_loadu_ps(m + i), sign));
}

void MathKernelsSse::transposeMatrix(const float* m, float* dst) {
  Columns t = load(m);
  _MM_TRANSPOSE4_PS(t.c[0], t.c[1], t.c[2], t.c[3]);
  store(t, dst);
}

void MathKernelsSse::transformVec4(const float* m, float x, float y, float z, float w, float* dst) {
  const __m128 r = combine(load(m), _mm_set1_ps(x), _mm_set1_ps(y), _mm_set1_ps(z), _mm_set1_ps(w));
  // Three floats only: the destination may be a Vec3 followed by other data.
  _mm_storel_pi(reinterpret_cast<__m64*>(dst), r);
  _mm_store_ss(dst + 2, _mm_movehl_ps(r, r));
}

void MathKernelsSse::transformVec4(const float* m, const float* v, float* dst) {
  _mm_storeu_ps(dst, productColumn(load(m), _mm_loadu_ps(v)));
}

}  // namespace engine

#endif
