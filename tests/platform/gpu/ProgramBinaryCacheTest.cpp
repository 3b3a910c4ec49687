// Programs linked on a later run come back as the driver's binaries, their
// shaders never compiled; damaged entries cost only the time to compile again.
#include <filesystem>
#include <fstream>

#include "GpuTestContext.h"
#include "platform/Platform.h"
#include "platform/gpu/ProgramBinaryCache.h"

namespace gputest {
namespace {

namespace fs = std::filesystem;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

class ProgramBinaryCacheTest : public GpuTest {
 protected:
  // Each test starts as a first run: programs an earlier test of the process
  // linked must not be found in the cache.
  void SetUp() override {
    std::error_code ignored;
    fs::remove_all(folder(), ignored);
    GpuTest::SetUp();
  }

  // A vertex and fragment function pair, as a run of the application makes it.
  struct Pair {
    std::shared_ptr<mtl::Function> vertex;
    std::shared_ptr<mtl::Function> fragment;
  };

  Pair makePair() {
    return {
        makeFunction(mtl::ShaderTranslator::Vertex, kColorVertexShader),
        makeFunction(mtl::ShaderTranslator::Fragment, std::string("#define METAL\n") + kColorFragmentShader)};
  }

  // The top-left and bottom-right pixels of a frame with a red quad over its top half.
  std::pair<Rgba, Rgba> drawWith(const Pair& pair) {
    auto pipeline = makePipeline(pair.vertex, pair.fragment);
    if (!pipeline) return {};
    auto target = makeTexture(8, 8);
    auto commands = queue_->commandBuffer();
    auto encoder = beginPass(commands, target);
    drawStrip(*encoder, pipeline, quad(-1, 1, 1, 0, kRed));
    encoder->endEncoding();
    commands->commit();
    const auto pixels = readPixels(target);
    return {pixels.front(), pixels.back()};
  }

  static fs::path folder() { return fs::path(platform::cacheDirectory()) / "programs"; }
};

TEST_F(ProgramBinaryCacheTest, ALaterRunLinksFromTheBinaryWithoutCompilingAndDrawsTheSame) {
  const Pair first = makePair();
  ASSERT_TRUE(first.vertex && first.fragment);
  EXPECT_TRUE(first.vertex->isCompiled());
  EXPECT_EQ(drawWith(first), std::make_pair(kRed, kBlack));
  ASSERT_TRUE(fs::is_directory(folder()));

  const Pair later = makePair();
  ASSERT_TRUE(later.vertex && later.fragment);
  EXPECT_FALSE(later.vertex->isCompiled());
  EXPECT_FALSE(later.fragment->isCompiled());
  EXPECT_EQ(drawWith(later), std::make_pair(kRed, kBlack));
  EXPECT_FALSE(later.vertex->isCompiled());
  EXPECT_FALSE(later.fragment->isCompiled());
}

TEST_F(ProgramBinaryCacheTest, DamagedEntriesAreCompiledAgainAndRewritten) {
  ASSERT_EQ(drawWith(makePair()), std::make_pair(kRed, kBlack));
  // Every entry cut in half, as a write cut short would leave it.
  int damaged = 0;
  for (const auto& entry : fs::directory_iterator(folder())) {
    fs::resize_file(entry.path(), fs::file_size(entry.path()) / 2);
    ++damaged;
  }
  ASSERT_GT(damaged, 0);

  const Pair again = makePair();
  ASSERT_TRUE(again.vertex && again.fragment);
  EXPECT_TRUE(again.vertex->isCompiled());
  EXPECT_EQ(drawWith(again), std::make_pair(kRed, kBlack));

  // Written whole again: the next run skips the compiler.
  const Pair next = makePair();
  ASSERT_TRUE(next.vertex && next.fragment);
  EXPECT_FALSE(next.vertex->isCompiled());
  EXPECT_EQ(drawWith(next), std::make_pair(kRed, kBlack));
}

TEST_F(ProgramBinaryCacheTest, AnotherProgramOfTheSameVertexStageIsNotTakenForIt) {
  ASSERT_EQ(drawWith(makePair()), std::make_pair(kRed, kBlack));
  // The same vertex stage with a fragment stage of its own links on its own.
  const Pair other{
      makeFunction(mtl::ShaderTranslator::Vertex, kColorVertexShader),
      makeFunction(mtl::ShaderTranslator::Fragment,
                   "#define METAL\n"
                   "#ifdef GL_ES\nprecision lowp float;\n#endif\n"
                   "varying vec4 v_color;\n"
                   "void main() { gl_FragColor = vec4(v_color.g, v_color.r, v_color.b, 1.0); }\n")};
  ASSERT_TRUE(other.vertex && other.fragment);
  EXPECT_EQ(drawWith(other), std::make_pair(Rgba{0, 255, 0, 255}, kBlack));
}

}  // namespace
}  // namespace gputest
