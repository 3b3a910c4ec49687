#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/math/MathKernels.h"
#include "engine/math/MathUtil.h"

namespace engine {
namespace {

using Matrix = std::array<float, 16>;

// Matrices with mixed magnitudes and signs, so that rounding differences in
// the order of the sums would show.
std::vector<Matrix> sampleMatrices() {
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
  std::uniform_int_distribution<int> exponent(-20, 20);
  std::vector<Matrix> result;
  for (int i = 0; i < 64; ++i) {
    Matrix m;
    for (float& f : m) f = std::ldexp(value(random), exponent(random));
    result.push_back(m);
  }
  return result;
}

bool sameBits(const float* a, const float* b, size_t count) {
  return std::memcmp(a, b, count * sizeof(float)) == 0;
}

#if defined(HALCY_HAS_SSE_KERNELS)

constexpr const char* kKernelNames[] = {"multiply",   "multiply by scalar", "add",
                                        "add scalar", "subtract",           "negate",
                                        "transpose",  "transform",          "transform xyzw"};
constexpr size_t kKernelCount = std::size(kKernelNames);

// Every kernel of one set on the matrices a and b, each into its own zeroed slot.
template <typename Kernels>
std::array<Matrix, kKernelCount> runEveryKernel(const float* a, const float* b) {
  std::array<Matrix, kKernelCount> out{};
  Kernels::multiplyMatrix(a, b, out[0].data());
  Kernels::multiplyMatrix(a, b[3], out[1].data());
  Kernels::addMatrix(a, b, out[2].data());
  Kernels::addMatrix(a, b[3], out[3].data());
  Kernels::subtractMatrix(a, b, out[4].data());
  Kernels::negateMatrix(a, out[5].data());
  Kernels::transposeMatrix(a, out[6].data());
  Kernels::transformVec4(a, b, out[7].data());
  Kernels::transformVec4(a, b[4], b[5], b[6], b[7], out[8].data());
  return out;
}

TEST(MathUtilTest, FourLaneAndPlainKernelsGiveIdenticalBits) {
  const std::vector<Matrix> samples = sampleMatrices();
  for (size_t i = 0; i + 1 < samples.size(); ++i) {
    const auto lanes = runEveryKernel<MathKernelsSse>(samples[i].data(), samples[i + 1].data());
    const auto plain = runEveryKernel<MathKernelsScalar>(samples[i].data(), samples[i + 1].data());
    for (size_t k = 0; k < kKernelCount; ++k) {
      EXPECT_TRUE(sameBits(lanes[k].data(), plain[k].data(), 16)) << kKernelNames[k] << " " << i;
    }
  }
}

TEST(MathUtilTest, KernelsAcceptUnalignedArrays) {
  const std::vector<Matrix> samples = sampleMatrices();
  // One float past a 16-byte boundary.
  alignas(16) float storage[3][20];
  float* a = storage[0] + 1;
  float* b = storage[1] + 1;
  float* out = storage[2] + 1;
  std::memcpy(a, samples[0].data(), sizeof(Matrix));
  std::memcpy(b, samples[1].data(), sizeof(Matrix));
  float expected[16];
  MathKernelsScalar::multiplyMatrix(samples[0].data(), samples[1].data(), expected);
  MathKernelsSse::multiplyMatrix(a, b, out);
  EXPECT_TRUE(sameBits(out, expected, 16));
}

TEST(MathUtilTest, FourLaneKernelsWriteOnlyWhatTheyOwn) {
  // The three-component transform must not touch a fourth float.
  const Matrix m = sampleMatrices()[0];
  float dst[4] = {0, 0, 0, 42};
  MathKernelsSse::transformVec4(m.data(), 1, 2, 3, 1, dst);
  EXPECT_EQ(dst[3], 42);
}

#endif

// Every kernel of the active set accepts its destination aliasing an input.
TEST(MathUtilTest, DestinationsMayAliasInputs) {
  const std::vector<Matrix> samples = sampleMatrices();
  const Matrix a = samples[2];
  const Matrix b = samples[3];
  float expected[16];

  MathKernelsScalar::multiplyMatrix(a.data(), b.data(), expected);
  Matrix left = a;
  MathUtil::multiplyMatrix(left.data(), b.data(), left.data());
  EXPECT_TRUE(sameBits(left.data(), expected, 16));
  Matrix right = b;
  MathUtil::multiplyMatrix(a.data(), right.data(), right.data());
  EXPECT_TRUE(sameBits(right.data(), expected, 16));
  Matrix square = a;
  MathKernelsScalar::multiplyMatrix(a.data(), a.data(), expected);
  MathUtil::multiplyMatrix(square.data(), square.data(), square.data());
  EXPECT_TRUE(sameBits(square.data(), expected, 16));

  Matrix transposed = a;
  MathUtil::transposeMatrix(transposed.data(), transposed.data());
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) EXPECT_EQ(transposed[col * 4 + row], a[row * 4 + col]);
  }

  float v[4] = {1, 2, 3, 4};
  MathKernelsScalar::transformVec4(a.data(), v, expected);
  MathUtil::transformVec4(a.data(), v, v);
  EXPECT_TRUE(sameBits(v, expected, 4));

  float u[3] = {1, 2, 3};
  MathUtil::crossVec3(u, Matrix{4, 5, 6}.data(), u);
  EXPECT_EQ(u[0], -3);
  EXPECT_EQ(u[1], 6);
  EXPECT_EQ(u[2], -3);
}

TEST(MathUtilTest, ProductAndTransformValues) {
  // Translation (1, 2, 3) after scale 2: a point (1, 1, 1) goes to (3, 4, 5).
  const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  float m[16];
  MathUtil::multiplyMatrix(translate, scale, m);
  float point[3];
  MathUtil::transformVec4(m, 1, 1, 1, 1, point);
  EXPECT_EQ(point[0], 3);
  EXPECT_EQ(point[1], 4);
  EXPECT_EQ(point[2], 5);
  const float direction[4] = {1, 1, 1, 0};
  float moved[4];
  MathUtil::transformVec4(m, direction, moved);
  EXPECT_EQ(moved[0], 2);
  EXPECT_EQ(moved[2], 2);
  EXPECT_EQ(moved[3], 0);
}

TEST(MathUtilTest, SmoothAndLerp) {
  struct Case {
    float elapsed, rise, fall, start, target, expected;
  };
  const Case cases[] = {
      {0.5f, 1.5f, 1.5f, 0, 4, 1},  // a quarter of the way
      {0, 1.5f, 1.5f, 0, 4, 0},     // no time: nothing
      {0.5f, 0, 1.5f, 0, 4, 4},     // rising with no rise time: on the target
      {0.5f, 0, 1.5f, 4, 0, 3},     // falling uses the fall time
      {0.5f, 1.5f, 0.5f, 4, 0, 2},
  };
  for (const Case& c : cases) {
    float x = c.start;
    MathUtil::smooth(&x, c.target, c.elapsed, c.rise, c.fall);
    EXPECT_FLOAT_EQ(x, c.expected);
    if (c.rise == c.fall) {
      float single = c.start;
      MathUtil::smooth(&single, c.target, c.elapsed, c.rise);
      EXPECT_FLOAT_EQ(single, c.expected);
    }
  }
  EXPECT_FLOAT_EQ(MathUtil::lerp(2, 10, 0.25f), 4);
  EXPECT_FLOAT_EQ(MathUtil::lerp(2, 10, 0), 2);
  EXPECT_FLOAT_EQ(MathUtil::lerp(2, 10, 1), 10);
  EXPECT_FLOAT_EQ(MathUtil::lerp(2, 10, 2), 18);
  EXPECT_FALSE(MathUtil::isNeon32Enabled());
  EXPECT_FALSE(MathUtil::isNeon64Enabled());
}

}  // namespace
}  // namespace engine
