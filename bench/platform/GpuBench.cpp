// GPU layer costs: translating and linking a sprite program, and frames of 10,000
// textured quads in one draw (under Xvfb this is Mesa's llvmpipe).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/gpu/Gpu.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

// The attribute names are matched as strings in BM_TenThousandTexturedQuadsFrame to build the
// vertex layout, so a rename here has to be made there too.
constexpr const char* kSpriteVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

// Multiplies the texel by the vertex colour; the frame benchmark's white vertices leave the texel
// unchanged.
constexpr const char* kSpriteFragment = R"(#define METAL
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord); }
)";

constexpr int kWidth = 1280, kHeight = 720;

// One hidden window and device for the whole run.
struct Context {
  GLFWwindow* window = nullptr;
  std::shared_ptr<mtl::Device> device;

  // The window is made on the first call, so BM_TranslateSpriteShaders, which never calls this,
  // runs without a display.
  static Context& get() {
    static Context context;
    return context;
  }

 private:
  // A failed step returns early and leaves device null, which the benchmarks test before they draw
  // or link.
  Context() {
    if (glfwInit() != GLFW_TRUE) return;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    window = glfwCreateWindow(kWidth, kHeight, "gpu bench", nullptr, nullptr);
    if (window == nullptr) return;
    // The swap interval applies to the current context, so the context is made current first, and
    // the device is created on top of it.
    glfwMakeContextCurrent(window);
    // Without this, a buffer swap could wait for the display's refresh, and frame times would show
    // the monitor's rate instead of the drawing cost.
    glfwSwapInterval(0);
    device = mtl::Device::createSystemDefaultDevice();
  }
};

// Takes one shader from source to a callable function: translate, build a library, look up the
// entry point. Returns null as soon as a step fails.
std::shared_ptr<mtl::Function> compile(mtl::Device& device, mtl::ShaderTranslator& translator,
                                       mtl::ShaderTranslator::ShaderKind kind, const char* source) {
  auto translated = translator.translate(kind, source);
  if (!translated) return nullptr;
  auto library = device.newLibraryWithSource(translated->metalSource(), nullptr);
  if (!library) return nullptr;
  // The entry point's name depends on the shader kind, so the kind passed here must be the one the
  // source was translated as.
  return library->newFunctionWithName(kind == mtl::ShaderTranslator::Vertex ? "xlatMtlMain1"
                                                                            : "xlatMtlMain2");
}

// Translation alone, with no device. Taking this time from that of
// BM_TranslateAndLinkSpriteProgram leaves roughly the cost of building the libraries and the
// pipeline.
void BM_TranslateSpriteShaders(benchmark::State& state) {
  mtl::ShaderTranslator translator;
  for (auto _ : state) {
    auto vertex = translator.translate(mtl::ShaderTranslator::Vertex, kSpriteVertex);
    auto fragment = translator.translate(mtl::ShaderTranslator::Fragment, kSpriteFragment);
    benchmark::DoNotOptimize(vertex);
    benchmark::DoNotOptimize(fragment);
  }
}
BENCHMARK(BM_TranslateSpriteShaders)->Unit(benchmark::kMillisecond);

void BM_TranslateAndLinkSpriteProgram(benchmark::State& state) {
  auto& context = Context::get();
  if (!context.device) {
    state.SkipWithError("no GL 3.3 context (needs a display)");
    return;
  }
  mtl::ShaderTranslator translator;
  for (auto _ : state) {
    // A fresh descriptor each time, so both functions are compiled again and none is carried over
    // from the previous iteration.
    mtl::RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction =
        compile(*context.device, translator, mtl::ShaderTranslator::Vertex, kSpriteVertex);
    descriptor.fragmentFunction =
        compile(*context.device, translator, mtl::ShaderTranslator::Fragment, kSpriteFragment);
    auto pipeline = context.device->newRenderPipelineState(descriptor, nullptr);
    if (!pipeline) {
      state.SkipWithError("the sprite program did not link");
      return;
    }
    benchmark::DoNotOptimize(pipeline);
  }
}
BENCHMARK(BM_TranslateAndLinkSpriteProgram)->Unit(benchmark::kMillisecond);

// Six floats and four bytes make 28 bytes with no padding: the position is at offset 0, the
// texture coordinate at 16 and the colour at 24.
struct SpriteVertex {
  float x, y, z, w;
  float u, v;
  uint8_t r, g, b, a;
};

// One frame: clear, 10,000 textured 16 x 16 pixel quads in one indexed draw from a
// vertex buffer rewritten every frame (as the engine's batches are), present, commit,
// and wait for the GPU to finish.
void BM_TenThousandTexturedQuadsFrame(benchmark::State& state) {
  auto& context = Context::get();
  if (!context.device) {
    state.SkipWithError("no GL 3.3 context (needs a display)");
    return;
  }
  auto& device = *context.device;
  constexpr size_t kQuads = 10000;
  mtl::ShaderTranslator translator;
  mtl::RenderPipelineDescriptor descriptor;
  descriptor.vertexFunction = compile(device, translator, mtl::ShaderTranslator::Vertex, kSpriteVertex);
  descriptor.fragmentFunction = compile(device, translator, mtl::ShaderTranslator::Fragment, kSpriteFragment);
  mtl::VertexDescriptor vertices;
  // Attribute slots come from the compiled function's reflection, not from the order of
  // declaration in the shader, so the layout follows whatever locations the translator assigned.
  for (const auto& input : descriptor.vertexFunction->reflection().inputs) {
    auto& a = vertices.attributes[static_cast<size_t>(input.location)];
    if (input.name == "a_position") a = {mtl::VertexFormat::Float4, offsetof(SpriteVertex, x), 0};
    if (input.name == "a_texCoord") a = {mtl::VertexFormat::Float2, offsetof(SpriteVertex, u), 0};
    if (input.name == "a_color") a = {mtl::VertexFormat::UChar4Normalized, offsetof(SpriteVertex, r), 0};
  }
  // Layout 0 describes the buffer that the attributes name as their last value and that
  // setVertexBuffer binds at index 0; the three have to agree.
  vertices.layouts[0].stride = sizeof(SpriteVertex);
  descriptor.vertexDescriptor = vertices;
  auto& color = descriptor.colorAttachments[0];
  color.pixelFormat = mtl::PixelFormat::BGRA8Unorm;
  color.blendingEnabled = true;
  // Blending for premultiplied colour: the result is source + destination * (1 - source alpha).
  // With texels of 200 in each channel, alpha is about 0.78, so about 0.22 of what lies beneath
  // shows through and overlapping quads need real blending.
  color.sourceRGBBlendFactor = color.sourceAlphaBlendFactor = mtl::BlendFactor::One;
  color.destinationRGBBlendFactor = color.destinationAlphaBlendFactor = mtl::BlendFactor::OneMinusSourceAlpha;
  auto pipeline = device.newRenderPipelineState(descriptor, nullptr);

  auto texture = device.newTexture(
      mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::RGBA8Unorm, 64, 64, false));
  std::vector<uint8_t> texels(64 * 64 * 4, 200);
  texture->replaceRegion(mtl::regionMake2D(0, 0, 64, 64), 0, texels.data(), 64 * 4);
  mtl::SamplerDescriptor samplerDescriptor;
  samplerDescriptor.minFilter = samplerDescriptor.magFilter = mtl::SamplerMinMagFilter::Linear;
  auto sampler = device.newSamplerState(samplerDescriptor);

  std::vector<SpriteVertex> quads(kQuads * 4);
  // The fixed seed gives the same quads, and so the same overlap, in each run.
  std::mt19937 random(1);
  std::uniform_real_distribution<float> where(-1.0f, 1.0f);
  // Clip space is 2 units wide, so 16 pixels are 16 * 2 / 1280 = 0.025 across and 16 * 2 / 720,
  // about 0.044, down.
  const float w = 32.0f / kWidth, h = 32.0f / kHeight;
  for (size_t q = 0; q < kQuads; ++q) {
    const float x = where(random), y = where(random);
    // Corners go top left, bottom left, top right, bottom right. Clip-space y points up, so the
    // lower corners subtract h while their texture v rises to 1.
    quads[q * 4 + 0] = {x, y, 0, 1, 0, 0, 255, 255, 255, 255};
    quads[q * 4 + 1] = {x, y - h, 0, 1, 0, 1, 255, 255, 255, 255};
    quads[q * 4 + 2] = {x + w, y, 0, 1, 1, 0, 255, 255, 255, 255};
    quads[q * 4 + 3] = {x + w, y - h, 0, 1, 1, 1, 255, 255, 255, 255};
  }
  auto vertexBuffer = device.newBuffer(quads.size() * sizeof(SpriteVertex), 0);
  // Two bytes doubled is the size of the uint32_t indices written below: 60,000 indices, 240,000
  // bytes.
  auto indexBuffer = device.newBuffer(kQuads * 6 * sizeof(uint16_t) * 2, 0);
  auto* indices = static_cast<uint32_t*>(indexBuffer->contents());
  for (uint32_t q = 0; q < kQuads; ++q) {
    // Two triangles share the diagonal from v + 1 to v + 2; quad 1 gives 4, 5, 6 and 6, 5, 7.
    const uint32_t v = q * 4, pattern[] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
    std::memcpy(indices + q * 6, pattern, sizeof(pattern));
  }
  // Writes through contents() are followed by didModifyRange, which announces the changed bytes
  // before a draw reads them.
  indexBuffer->didModifyRange(0, indexBuffer->length());

  mtl::Layer layer;
  layer.setDevice(context.device);
  layer.setDrawableSize(kWidth, kHeight);
  // Presenting a drawable ends in this swap, so the handler's captured context must outlive the
  // layer; it does, being a static.
  layer.setPresentHandler([&] { glfwSwapBuffers(context.window); });
  auto queue = device.newCommandQueue();
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  for (auto _ : state) {
    auto drawable = layer.nextDrawable();
    auto commands = queue->commandBuffer();
    mtl::RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = drawable->texture();
    pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
    auto encoder = commands->renderCommandEncoderWithDescriptor(pass);
    // Copies 40,000 vertices, 1,120,000 bytes, inside the timed loop. Overwriting the buffer is
    // sound because glFinish ended the previous frame's reads.
    std::memcpy(vertexBuffer->contents(), quads.data(), quads.size() * sizeof(SpriteVertex));
    vertexBuffer->didModifyRange(0, vertexBuffer->length());
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(vertexBuffer, 0, 0);
    // The matrix goes to index 1 because index 0 holds the vertices. Positions are already in clip
    // space, so identity leaves them as they are.
    encoder->setVertexBytes(identity, sizeof(identity), 1);
    encoder->setFragmentTexture(texture, 0);
    encoder->setFragmentSamplerState(sampler, 0);
    encoder->drawIndexedPrimitives(mtl::PrimitiveType::Triangle, kQuads * 6, mtl::IndexType::UInt32,
                                   indexBuffer, 0);
    // Encoding has to end before the command buffer is committed.
    encoder->endEncoding();
    commands->presentDrawable(drawable);
    commands->commit();
    // Without the wait, an iteration would time little more than queueing the work.
    glFinish();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time counts the waiting and any work done on other threads, which this thread's CPU time
// would miss; the rate counter then divides by it as well.
BENCHMARK(BM_TenThousandTexturedQuadsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
