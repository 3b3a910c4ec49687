// Four-lane against plain matrix kernels: the matrix product and the vector
// transform run for every node and every draw command in every frame.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/MathKernels.h"

namespace {

using engine::Mat4;

// A small pool of distinct matrices so the loop is not a single repeated product.
std::vector<Mat4> sampleMatrices() {
  // The 64 entries differ in every part: entry 10 moves by (10, -5, 3), turns by 0.1 and scales by
  // 1.01. Each scale factor stays between 1.0 and 1.063, so no entry is singular and the inverse
  // benchmark can use the same pool.
  std::vector<Mat4> result;
  for (int i = 0; i < 64; ++i) {
    Mat4 m;
    Mat4::createTranslation(float(i), float(-i) * 0.5f, 3.0f, &m);
    m.rotateZ(0.01f * float(i));
    m.scale(1.0f + 0.001f * float(i));
    result.push_back(m);
  }
  return result;
}

// The kernel set is a template parameter, so plain and four-lane code run through the same loop
// and their calls are bound at compile time. A kernel set needs static functions with these names
// and argument shapes.
template <typename Kernels>
void multiplyMatrix(benchmark::State& state) {
  const std::vector<Mat4> matrices = sampleMatrices();
  Mat4 result;
  size_t i = 0;
  for (auto _ : state) {
    // Masking with 63 works as a cheap modulo only because the pool holds 64 entries, a power of
    // two. At i = 63 the pair is entry 63 with entry 0.
    Kernels::multiplyMatrix(matrices[i & 63].m, matrices[(i + 1) & 63].m, result.m);
    benchmark::DoNotOptimize(result);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

template <typename Kernels>
void transformVec4(benchmark::State& state) {
  const std::vector<Mat4> matrices = sampleMatrices();
  // Aligned SSE loads and stores of four floats demand 16-byte addresses, hence the alignment of
  // both arrays. With w = 1 the translation takes part in the result.
  alignas(16) float v[4] = {1.0f, 2.0f, 3.0f, 1.0f};
  alignas(16) float out[4];
  size_t i = 0;
  for (auto _ : state) {
    Kernels::transformVec4(matrices[i & 63].m, v, out);
    benchmark::DoNotOptimize(out);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

// A quad's four corners through one model-view matrix, as the renderer does.
template <typename Kernels>
void transformQuad(benchmark::State& state) {
  const std::vector<Mat4> matrices = sampleMatrices();
  const float corners[4][3] = {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}, {64, 64, 0}};
  float out[4][3];
  size_t i = 0;
  for (auto _ : state) {
    const float* m = matrices[i & 63].m;
    for (int c = 0; c < 4; ++c)
      Kernels::transformVec4(m, corners[c][0], corners[c][1], corners[c][2], 1.0f, out[c]);
    benchmark::DoNotOptimize(out);
    ++i;
  }
  // Items are corners, not quads, so the rate compares directly with the single-vector benchmark.
  state.SetItemsProcessed(state.iterations() * 4);
}

// The product through the operator, which returns a new matrix each time, where the kernel
// benchmark writes into one reused result.
void mat4Multiply(benchmark::State& state) {
  const std::vector<Mat4> matrices = sampleMatrices();
  size_t i = 0;
  for (auto _ : state) {
    Mat4 result = matrices[i & 63] * matrices[(i + 1) & 63];
    benchmark::DoNotOptimize(result);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void mat4Inverse(benchmark::State& state) {
  const std::vector<Mat4> matrices = sampleMatrices();
  size_t i = 0;
  for (auto _ : state) {
    Mat4 result = matrices[i & 63].getInversed();
    benchmark::DoNotOptimize(result);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(multiplyMatrix<engine::MathKernelsScalar>)->Name("MultiplyMatrix/Plain");
BENCHMARK(transformVec4<engine::MathKernelsScalar>)->Name("TransformVec4/Plain");
BENCHMARK(transformQuad<engine::MathKernelsScalar>)->Name("TransformQuad/Plain");
#if defined(HALCY_HAS_SSE_KERNELS)
// Registered only where the four-lane kernels are compiled in; elsewhere the plain results stand
// alone.
BENCHMARK(multiplyMatrix<engine::MathKernelsSse>)->Name("MultiplyMatrix/FourLane");
BENCHMARK(transformVec4<engine::MathKernelsSse>)->Name("TransformVec4/FourLane");
BENCHMARK(transformQuad<engine::MathKernelsSse>)->Name("TransformQuad/FourLane");
#endif
BENCHMARK(mat4Multiply)->Name("Mat4/Multiply");
BENCHMARK(mat4Inverse)->Name("Mat4/Inverse");
