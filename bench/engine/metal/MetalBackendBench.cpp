// The Metal backend on the GPU layer (under Xvfb: Mesa's llvmpipe): translating,
// compiling and linking the thirty built-in programs as at start-up, and frames
// of 10,000 textured sprites in one batch through the renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"
#include "engine/renderer/backend/ShaderCache.h"
#include "engine/renderer/backend/TextureDescriptor.h"
#include "engine/renderer/metal/DeviceMTL.h"
#include "engine/renderer/metal/RenderPipelineMTL.h"
#include "engine/renderer/metal/TextureMTL.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Layer.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

namespace be = engine::backend;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kQuads = 10000;

// One hidden window, layer and backend device for the whole run, as the window
// would set them up.
struct Context {
  // These stay null when set-up stops early. A null device is the one sign of failure the
  // benchmarks test.
  GLFWwindow* window = nullptr;
  std::shared_ptr<mtl::Device> gpu;
  mtl::Layer layer;
  be::DeviceMTL* device = nullptr;

  // The function-local static runs the set-up once, on first use. A failed set-up is not tried
  // again: every later caller gets the same context with a null device and skips its run.
  static Context& get() {
    static Context context;
    return context;
  }

 private:
  // The order matters: the hints apply to the next window created, and the window's GL context
  // must be current before the GPU device is made on top of it. Every early return leaves the
  // backend device null.
  Context() {
    if (glfwInit() != GLFW_TRUE) return;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    window = glfwCreateWindow(kWidth, kHeight, "metal backend bench", nullptr, nullptr);
    if (window == nullptr) return;
    glfwMakeContextCurrent(window);
    // Swapping without waiting for the display's refresh keeps the frame rate from being capped by
    // it.
    glfwSwapInterval(0);
    gpu = mtl::Device::createSystemDefaultDevice();
    if (!gpu) return;
    layer.setDevice(gpu);
    layer.setDrawableSize(kWidth, kHeight);
    // Capturing this is sound because the context is a static object that is never copied or
    // moved. The layer's address passed on below relies on the same lifetime.
    layer.setPresentHandler([this] { glfwSwapBuffers(window); });
    be::DeviceMTL::setMetalLayer(&layer);
    // The cast yields null if the backend instance is of another kind, so that case ends in the
    // same skip as a missing display.
    device = dynamic_cast<be::DeviceMTL*>(be::Device::getInstance());
  }
};

// Every built-in program from nothing: translation and compilation of each
// distinct stage, then the link of each pair, which the first pipeline state
// of the pair makes.
void BM_TranslateAndLinkBuiltinPrograms(benchmark::State& state) {
  auto& context = Context::get();
  if (!context.device) {
    state.SkipWithError("no GL 3.3 context (needs a display)");
    return;
  }
  for (auto _ : state) {
    // Without emptying both caches, each pass after the first would find its programs and shader
    // stages already made and would measure lookups instead of compilation.
    be::ProgramCache::destroyInstance();
    be::ShaderCache::destroyInstance();
    auto* pipeline = static_cast<be::RenderPipelineMTL*>(context.device->newRenderPipeline());
    // Counts on the built-in program types being numbered without gaps from 0 up to, but not
    // including, the custom one.
    for (uint64_t type = 0; type < be::ProgramType::CUSTOM_PROGRAM; ++type) {
      auto* programState = new be::ProgramState(be::Program::getBuiltinProgram(type));
      be::PipelineDescriptor descriptor;
      descriptor.programState = programState;
      // The descriptor holds only the program state and the render pass is a default one, so the
      // program is what changes from one update to the next.
      pipeline->update(descriptor, be::RenderPassDescriptor{});
      if (!pipeline->getMTLRenderPipelineState()) state.SkipWithError("a built-in program did not link");
      programState->release();
    }
    pipeline->release();
  }
  // The time reported is for the whole set; dividing it by this counter gives the mean cost of one
  // program.
  state.counters["programs"] = be::ProgramType::CUSTOM_PROGRAM;
}
BENCHMARK(BM_TranslateAndLinkBuiltinPrograms)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 sprites of one texture at random places, each its own quad command,
// merged by the renderer into one draw; each frame clears, draws, presents.
void BM_Frame10kTexturedQuadsOneBatch(benchmark::State& state) {
  auto& context = Context::get();
  if (!context.device) {
    state.SkipWithError("no GL 3.3 context (needs a display)");
    return;
  }
  be::TextureDescriptor textureDescriptor;
  textureDescriptor.width = textureDescriptor.height = 64;
  auto* texture = static_cast<be::TextureMTL*>(context.device->newTexture(textureDescriptor));
  // 64 x 64 texels of four bytes make 16,384 bytes, all of the same value, so the texture's
  // content has no influence on the result.
  std::vector<uint8_t> texels(64 * 64 * 4, 200);
  texture->updateData(texels.data(), 64, 64, 0);

  auto* program = be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR);
  auto* programState = new be::ProgramState(program);
  auto* layout = programState->getVertexLayout();
  // The offsets mirror the vertex structure: three position floats fill bytes 0 to 11, four colour
  // bytes follow at 12 and two texture coordinates at 16. The colour is normalised, so 255 reaches
  // the shader as 1.0. A change to the structure must be repeated here.
  layout->setAttribute("a_position",
                       static_cast<size_t>(program->getAttributeLocation(be::Attribute::POSITION)),
                       be::VertexFormat::FLOAT3, 0, false);
  layout->setAttribute("a_color", static_cast<size_t>(program->getAttributeLocation(be::Attribute::COLOR)),
                       be::VertexFormat::UBYTE4, 12, true);
  layout->setAttribute("a_texCoord",
                       static_cast<size_t>(program->getAttributeLocation(be::Attribute::TEXCOORD)),
                       be::VertexFormat::FLOAT2, 16, false);
  layout->setLayout(sizeof(engine::V3F_C4B_T2F));
  // Column-major orthographic projection from window pixels to clip space, with the origin at the
  // bottom left. The scale 2 / 1280 and the shift of -1 take x = 0 to -1, x = 640 to 0 and x =
  // 1280 to 1; y does the same over 720.
  const float projection[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  programState->setUniform(programState->getUniformLocation(be::Uniform::MVP_MATRIX), projection,
                           sizeof(projection));
  programState->setTexture(programState->getUniformLocation(be::Uniform::TEXTURE), 0, texture);

  std::vector<engine::V3F_C4B_T2F_Quad> quads(kQuads);
  // The fixed seed gives the same layout in every run of the same build, so timings stay
  // comparable.
  std::mt19937 random(1);
  // Subtracting the sprite's side of 32 keeps each one wholly inside the window: the left edge
  // stays below 1248 and the right edge below 1280.
  std::uniform_real_distribution<float> x(0, kWidth - 32), y(0, kHeight - 32);
  const engine::Color4B white{255, 255, 255, 255};
  for (auto& q : quads) {
    const float left = x(random), bottom = y(random);
    // Texture rows count downwards while positions count upwards, so the top corners take v = 0
    // and the bottom corners v = 1.
    q.tl = {{left, bottom + 32, 0}, white, {0, 0}};
    q.bl = {{left, bottom, 0}, white, {0, 1}};
    q.tr = {{left + 32, bottom + 32, 0}, white, {1, 0}};
    q.br = {{left + 32, bottom, 0}, white, {1, 1}};
  }
  // Sized once and never grown, because the renderer is handed the addresses of these commands and
  // of the quads.
  std::vector<engine::QuadCommand> commands(kQuads);
  // One program state shared by all commands; a separate one for each would stand in the way of
  // merging them into a single draw.
  for (auto& command : commands) command.getPipelineDescriptor().programState = programState;

  auto renderer = std::make_unique<engine::Renderer>();
  renderer->init();
  renderer->setViewPort(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    // Resetting the statistics each frame makes the batch count read after the loop that of the
    // last frame alone.
    renderer->clearDrawStats();
    renderer->beginFrame();
    // The global order of -1 puts the clear ahead of the quads, which are queued with order 0.
    renderer->clear(engine::ClearFlag::COLOR, {0, 0, 0, 1}, 1.0f, 0, -1);
    for (int i = 0; i < kQuads; ++i) {
      auto& command = commands[static_cast<size_t>(i)];
      // Every command gets the same order, texture and blend function, which together with the
      // shared program state lets the renderer batch them. The corners are already in window
      // pixels, so the model-view matrix is the identity.
      command.init(0, texture, engine::BlendFunc::ALPHA_PREMULTIPLIED, &quads[static_cast<size_t>(i)], 1,
                   engine::Mat4::IDENTITY, 0);
      renderer->addCommand(&command);
    }
    renderer->render();
    renderer->endFrame();
    // No director loop runs here to empty the autorelease pool. Without this, objects autoreleased
    // during a frame would pile up over all iterations.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws/frame"] = static_cast<double>(renderer->getDrawnBatches());
  // Users go before what they use: first the renderer, then the commands that point to the program
  // state, then the program state and the texture.
  renderer.reset();
  commands.clear();
  programState->release();
  texture->release();
}
// Frames per second count wall time: the GPU work runs inside the frame.
BENCHMARK(BM_Frame10kTexturedQuadsOneBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 1024 x 1024 RGBA texture made through Texture2D and uploaded to the GPU
// layer, as a decoded sprite sheet goes up; the GL driver copies the pixels
// before the upload call returns.
void BM_UploadRgbaTexture1024(benchmark::State& state) {
  auto& context = Context::get();
  if (!context.device) {
    state.SkipWithError("no GL 3.3 context (needs a display)");
    return;
  }
  constexpr int kSide = 1024;
  std::vector<unsigned char> pixels(static_cast<size_t>(kSide) * kSide * 4);
  std::mt19937 random(7);
  // Each draw gives 32 random bits, of which the cast keeps the low eight. The 4,194,304 bytes are
  // filled before timing starts.
  for (auto& byte : pixels) byte = static_cast<unsigned char>(random());
  for (auto _ : state) {
    // A new texture in each pass, so the time covers creation, upload and release, not a repeated
    // update of existing storage.
    auto* texture = new engine::Texture2D();
    // Source and target format are the same, which keeps pixel conversion out of the measurement.
    benchmark::DoNotOptimize(texture->initWithData(pixels.data(), static_cast<int64_t>(pixels.size()),
                                                   be::PixelFormat::RGBA8888, be::PixelFormat::RGBA8888,
                                                   kSide, kSide, engine::Size(kSide, kSide)));
    texture->release();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
}
// Wall time, because a software GL driver may do its work on other threads, which the CPU time of
// this one would miss.
BENCHMARK(BM_UploadRgbaTexture1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
