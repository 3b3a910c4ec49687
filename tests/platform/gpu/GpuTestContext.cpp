/*
 * Gives each test a current GL context in a hidden window, with a device and a command queue on
 * top, and takes them down in the reverse order. The helpers form a chain: GLSL text is
 * translated, compiled into a library function, and paired into a pipeline whose vertex layout
 * matches the Vertex record. A pass opened by beginPass stays open for any number of drawStrip
 * calls, and the caller ends the encoder and commits the command buffer. Results come back through
 * readPixels, in RGBA order whatever the texture's own byte order is.
 */
#include "GpuTestContext.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace gputest {

void GpuTest::SetUp() {
  // GLFW is set up once per process; each test gets a window of its own.
  static const bool initialised = [] {
    // The static keeps the outcome, so a failed start is not tried again and each later test stops
    // at the assertion below. Termination is registered only after a successful start.
    if (glfwInit() != GLFW_TRUE) return false;
    std::atexit(glfwTerminate);
    return true;
  }();
  ASSERT_TRUE(initialised);
  // Hints apply to windows created after them, so they must all be set before glfwCreateWindow.
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  window_ = glfwCreateWindow(64, 48, "gpu test", nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
  // GL calls act on the thread's current context, so this comes before the device and anything
  // made from it.
  glfwMakeContextCurrent(window_);
  device_ = mtl::Device::createSystemDefaultDevice();
  ASSERT_NE(device_, nullptr);
  queue_ = device_->newCommandQueue();
}

void GpuTest::TearDown() {
  // Every GL object goes before the context does.
  queue_.reset();
  device_.reset();
  // The test framework calls TearDown even after a fatal failure in SetUp, when there may be no
  // window yet.
  if (window_ != nullptr) glfwDestroyWindow(window_);
}

std::shared_ptr<mtl::Texture> GpuTest::makeTexture(size_t width, size_t height, mtl::PixelFormat format) {
  auto descriptor = mtl::TextureDescriptor::texture2DDescriptor(format, width, height, false);
  descriptor.usage = mtl::TextureUsageRenderTarget | mtl::TextureUsageShaderRead;
  return device_->newTexture(descriptor);
}

std::vector<Rgba> GpuTest::readPixels(const std::shared_ptr<mtl::Texture>& texture) {
  std::vector<Rgba> pixels(texture->width() * texture->height());
  // A row is width * 4 bytes because Rgba is four single bytes, which lets the texture's bytes
  // land directly in the vector.
  texture->getBytes(pixels.data(), texture->width() * 4,
                    mtl::regionMake2D(0, 0, texture->width(), texture->height()), 0);
  if (texture->pixelFormat() == mtl::PixelFormat::BGRA8Unorm) {
    for (auto& p : pixels) std::swap(p.r, p.b);
  }
  return pixels;
}

std::shared_ptr<mtl::Function> GpuTest::makeFunction(mtl::ShaderTranslator::ShaderKind kind,
                                                     const std::string& glsl) {
  auto translated = translator_.translate(kind, glsl);
  EXPECT_NE(translated, nullptr) << translator_.lastError();
  if (!translated) return nullptr;
  std::shared_ptr<mtl::Error> error;
  auto library = device_->newLibraryWithSource(translated->metalSource(), &error);
  EXPECT_NE(library, nullptr) << (error ? error->description() : "") << translated->metalSource();
  if (!library) return nullptr;
  // The entry name depends on the stage, and the lookup must use the one the translator gave that
  // stage.
  return library->newFunctionWithName(kind == mtl::ShaderTranslator::Vertex ? "xlatMtlMain1"
                                                                            : "xlatMtlMain2");
}

std::shared_ptr<mtl::RenderPipelineState> GpuTest::makePipeline(
    const std::string& vertexShader, const std::string& fragmentShader,
    const mtl::RenderPipelineColorAttachmentDescriptor& color) {
  return makePipeline(makeFunction(mtl::ShaderTranslator::Vertex, vertexShader),
                      makeFunction(mtl::ShaderTranslator::Fragment, "#define METAL\n" + fragmentShader),
                      color);
}

std::shared_ptr<mtl::RenderPipelineState> GpuTest::makePipeline(
    std::shared_ptr<mtl::Function> vertex, std::shared_ptr<mtl::Function> fragment,
    const mtl::RenderPipelineColorAttachmentDescriptor& color) {
  // A function that failed to build has already failed the test; returning here keeps the
  // reflection lookup below from dereferencing null.
  if (!vertex || !fragment) return nullptr;
  mtl::RenderPipelineDescriptor descriptor;
  descriptor.vertexFunction = std::move(vertex);
  descriptor.fragmentFunction = std::move(fragment);
  mtl::VertexDescriptor vertices;
  // Locations are taken from the reflection, since the translator picks them. Inputs are matched
  // by name, so a shader that takes only some of the Vertex fields gets just those attributes.
  // Offsets are 0 for the position, 16 for the colour and 20 for the texture coordinate, in a
  // record of 28 bytes.
  for (const auto& input : descriptor.vertexFunction->reflection().inputs) {
    auto& attribute = vertices.attributes[static_cast<size_t>(input.location)];
    if (input.name == "a_position") attribute = {mtl::VertexFormat::Float4, offsetof(Vertex, x), 0};
    if (input.name == "a_color") attribute = {mtl::VertexFormat::UChar4Normalized, offsetof(Vertex, r), 0};
    if (input.name == "a_texCoord") attribute = {mtl::VertexFormat::Float2, offsetof(Vertex, u), 0};
  }
  vertices.layouts[0].stride = sizeof(Vertex);
  descriptor.vertexDescriptor = vertices;
  descriptor.colorAttachments[0] = color;
  std::shared_ptr<mtl::Error> error;
  auto pipeline = device_->newRenderPipelineState(descriptor, &error);
  EXPECT_NE(pipeline, nullptr) << (error ? error->description() : "");
  return pipeline;
}

std::shared_ptr<mtl::Buffer> GpuTest::makeVertices(const std::vector<Vertex>& vertices) {
  const size_t bytes = vertices.size() * sizeof(Vertex);
  auto buffer = device_->newBuffer(bytes, 0);
  std::memcpy(buffer->contents(), vertices.data(), bytes);
  // Writes through contents() are plain memory writes; this call tells the buffer which bytes
  // changed.
  buffer->didModifyRange(0, bytes);
  return buffer;
}

std::vector<Vertex> GpuTest::quad(float x0, float y0, float x1, float y1, Rgba c) {
  // y0 is the top edge: clip-space y grows upwards, texture rows downwards.
  return {{x0, y0, 0, 1, c.r, c.g, c.b, c.a, 0, 0},
          {x0, y1, 0, 1, c.r, c.g, c.b, c.a, 0, 1},
          {x1, y0, 0, 1, c.r, c.g, c.b, c.a, 1, 0},
          {x1, y1, 0, 1, c.r, c.g, c.b, c.a, 1, 1}};
}

std::shared_ptr<mtl::RenderCommandEncoder> GpuTest::beginPass(
    const std::shared_ptr<mtl::CommandBuffer>& commands, const std::shared_ptr<mtl::Texture>& target,
    mtl::ClearColor clearColor) {
  mtl::RenderPassDescriptor pass;
  pass.colorAttachments[0].texture = target;
  pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
  pass.colorAttachments[0].clearColor = clearColor;
  return commands->renderCommandEncoderWithDescriptor(pass);
}

void GpuTest::drawStrip(mtl::RenderCommandEncoder& encoder,
                        const std::shared_ptr<mtl::RenderPipelineState>& pipeline,
                        const std::vector<Vertex>& vertices) {
  encoder.setRenderPipelineState(pipeline);
  // Vertices go to buffer index 0, where makePipeline's layout expects them, and the matrix
  // uniform to index 1. The pipeline may be null: it is passed on as it is.
  encoder.setVertexBuffer(makeVertices(vertices), 0, 0);
  encoder.setVertexBytes(kIdentity, sizeof(kIdentity), 1);
  encoder.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, vertices.size());
}

}  // namespace gputest
