// The Metal backend on a real GPU context: a hidden GLFW window with a GL 3.3
// core context, the GPU layer's device and layer, and the backend device made
// from them. Helpers build program states, draw quads through the backend's
// command buffer and read pixels back.
#pragma once

// clang-format off
// epoxy must come before any other OpenGL header.
#include <epoxy/gl.h>
#include <GLFW/glfw3.h>
// clang-format on
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AsyncTaskPool.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/VertexTypes.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/TextureDescriptor.h"
#include "engine/renderer/metal/BufferMTL.h"
#include "engine/renderer/metal/CommandBufferMTL.h"
#include "engine/renderer/metal/DeviceMTL.h"
#include "engine/renderer/metal/RenderPipelineMTL.h"
#include "engine/renderer/metal/TextureMTL.h"
#include "platform/SystemLog.h"
#include "platform/gpu/Gpu.h"
#include "support/TestEnvironment.h"

namespace metaltest {

namespace be = engine::backend;

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kClear{0, 0, 0, 0};

// Pixels of an image, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;

  Rgba at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  // Pixels inside the rectangle (top-left origin) equal inside, all others outside.
  ::testing::AssertionResult covers(int x, int y, int w, int h, Rgba inside, Rgba outside) const {
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const bool in = column >= x && column < x + w && row >= y && row < y + h;
        const Rgba expected = in ? inside : outside;
        if (at(column, row) != expected) {
          std::ostringstream text;
          text << "pixel (" << column << ", " << row << ") is " << at(column, row) << ", expected "
               << expected;
          return ::testing::AssertionFailure() << text.str();
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

inline Image imageOf(const unsigned char* bytes, size_t width, size_t height) {
  Image image{static_cast<int>(width), static_cast<int>(height), {}};
  image.pixels.resize(width * height);
  if (bytes) {
    for (size_t i = 0; i < width * height; ++i) {
      image.pixels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
    }
  }
  return image;
}

// A quad's corners in engine coordinates (origin at the bottom left), in the
// order sprites use: top-left, bottom-left, top-right, bottom-right, with
// texture row 0 at the top.
inline engine::V3F_C4B_T2F_Quad quad(float x0, float y0, float x1, float y1, Rgba c = kWhite) {
  const engine::Color4B color{c.r, c.g, c.b, c.a};
  engine::V3F_C4B_T2F_Quad q;
  q.tl = {{x0, y1, 0}, color, {0, 0}};
  q.bl = {{x0, y0, 0}, color, {0, 1}};
  q.tr = {{x1, y1, 0}, color, {1, 0}};
  q.br = {{x1, y0, 0}, color, {1, 1}};
  return q;
}

inline constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 3, 2, 1};

class MetalTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 8;
  static constexpr int kHeight = 6;

  void SetUp() override {
    logPath = halcytest::makeTemporaryFolder("metal") + "system.log";
    ::setenv(platform::kSystemLogFileVariable, logPath.c_str(), 1);
    static const bool initialised = [] {
      if (glfwInit() != GLFW_TRUE) return false;
      std::atexit(glfwTerminate);
      return true;
    }();
    ASSERT_TRUE(initialised);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    window = glfwCreateWindow(kWidth, kHeight, "metal backend test", nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    glfwMakeContextCurrent(window);
    gpu = mtl::Device::createSystemDefaultDevice();
    ASSERT_NE(gpu, nullptr);
    layer = std::make_unique<mtl::Layer>();
    layer->setDevice(gpu);
    layer->setDrawableSize(kWidth, kHeight);
    layer->setPresentHandler([this] {
      ++presents;
      int width = 0, height = 0;
      glfwGetFramebufferSize(window, &width, &height);
      windowPixels.assign(static_cast<size_t>(width * height), {});
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, windowPixels.data());
      glfwSwapBuffers(window);
    });
    be::DeviceMTL::setMetalLayer(layer.get());
    device = dynamic_cast<be::DeviceMTL*>(be::Device::getInstance());
    ASSERT_NE(device, nullptr);
  }

  void TearDown() override {
    // Every GPU object goes while the context is still current.
    for (auto* object : owned) object->release();
    owned.clear();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    engine::Configuration::destroyInstance();
    be::Device::destroyInstance();
    be::DeviceMTL::setMetalLayer(nullptr);
    layer.reset();
    gpu.reset();
    if (window) glfwDestroyWindow(window);
    ::unsetenv(platform::kSystemLogFileVariable);
  }

  // Keeps a reference-counted object until the test ends.
  template <typename T>
  T* keep(T* object) {
    if (object) owned.push_back(object);
    return object;
  }

  be::CommandBufferMTL* newCommandBuffer() {
    return keep(static_cast<be::CommandBufferMTL*>(device->newCommandBuffer()));
  }
  be::RenderPipelineMTL* newPipeline() {
    return keep(static_cast<be::RenderPipelineMTL*>(device->newRenderPipeline()));
  }

  be::TextureMTL* newTexture(uint32_t width, uint32_t height,
                             be::PixelFormat format = be::PixelFormat::RGBA8888,
                             be::TextureUsage usage = be::TextureUsage::READ) {
    be::TextureDescriptor descriptor;
    descriptor.textureFormat = format;
    descriptor.textureUsage = usage;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.samplerDescriptor = {be::SamplerFilter::NEAREST, be::SamplerFilter::NEAREST,
                                    be::SamplerAddressMode::CLAMP_TO_EDGE,
                                    be::SamplerAddressMode::CLAMP_TO_EDGE};
    return keep(static_cast<be::TextureMTL*>(device->newTexture(descriptor)));
  }

  // An RGBA8888 texture holding the pixels, row 0 on top.
  be::TextureMTL* textureOf(uint32_t width, uint32_t height, const std::vector<Rgba>& pixels) {
    auto* texture = newTexture(width, height);
    std::vector<Rgba> copy = pixels;
    texture->updateData(reinterpret_cast<uint8_t*>(copy.data()), width, height, 0);
    return texture;
  }

  // A program state for the program drawing sprite vertices (V3F_C4B_T2F),
  // with an orthographic projection of a width x height target.
  be::ProgramState* newState(be::Program* program, float width = kWidth, float height = kHeight) {
    auto* state = keep(new be::ProgramState(program));
    auto* layout = state->getVertexLayout();
    layout->setAttribute("a_position",
                         static_cast<size_t>(program->getAttributeLocation(be::Attribute::POSITION)),
                         be::VertexFormat::FLOAT3, 0, false);
    layout->setAttribute("a_color", static_cast<size_t>(program->getAttributeLocation(be::Attribute::COLOR)),
                         be::VertexFormat::UBYTE4, 12, true);
    layout->setAttribute("a_texCoord",
                         static_cast<size_t>(program->getAttributeLocation(be::Attribute::TEXCOORD)),
                         be::VertexFormat::FLOAT2, 16, false);
    layout->setLayout(sizeof(engine::V3F_C4B_T2F));
    const float projection[16] = {2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    state->setUniform(state->getUniformLocation(be::Uniform::MVP_MATRIX), projection, sizeof(projection));
    return state;
  }
  be::ProgramState* newState(uint64_t programType, float width = kWidth, float height = kHeight) {
    return newState(be::Program::getBuiltinProgram(programType), width, height);
  }

  be::BufferMTL* vertexBufferOf(const std::vector<engine::V3F_C4B_T2F_Quad>& quads) {
    const size_t bytes = quads.size() * sizeof(engine::V3F_C4B_T2F_Quad);
    auto* buffer = keep(static_cast<be::BufferMTL*>(
        device->newBuffer(bytes, be::BufferType::VERTEX, be::BufferUsage::STATIC)));
    buffer->updateData(quads.data(), bytes);
    return buffer;
  }

  be::BufferMTL* quadIndexBuffer(size_t quads = 1) {
    std::vector<uint16_t> indices;
    for (size_t q = 0; q < quads; ++q) {
      for (uint16_t i : kQuadIndices) indices.push_back(static_cast<uint16_t>(i + q * 4));
    }
    auto* buffer = keep(static_cast<be::BufferMTL*>(
        device->newBuffer(indices.size() * 2, be::BufferType::INDEX, be::BufferUsage::STATIC)));
    buffer->updateData(indices.data(), indices.size() * 2);
    return buffer;
  }

  // Opens a pass and sets up a draw in it as the renderer does: whole-target
  // viewport, no culling, no scissor, the pipeline for state and blend.
  void openDraw(be::CommandBufferMTL* commands, be::RenderPipelineMTL* pipeline,
                const be::RenderPassDescriptor& pass, be::ProgramState* state,
                const be::BlendDescriptor& blend = {}, int viewportWidth = kWidth,
                int viewportHeight = kHeight) {
    commands->beginRenderPass(pass);
    commands->setViewport(0, 0, viewportWidth, viewportHeight);
    commands->setCullMode(be::CullMode::NONE);
    commands->setWinding(be::Winding::COUNTER_CLOCK_WISE);
    commands->setScissorRect(false, 0, 0, 0, 0);
    be::PipelineDescriptor descriptor;
    descriptor.programState = state;
    descriptor.blendDescriptor = blend;
    pipeline->update(descriptor, pass);
    commands->setRenderPipeline(pipeline);
  }

  // Draws indexed quads from buffers of their own.
  void drawQuads(be::CommandBufferMTL* commands, be::RenderPipelineMTL* pipeline,
                 const be::RenderPassDescriptor& pass, be::ProgramState* state,
                 const std::vector<engine::V3F_C4B_T2F_Quad>& quads, const be::BlendDescriptor& blend = {},
                 int viewportWidth = kWidth, int viewportHeight = kHeight) {
    openDraw(commands, pipeline, pass, state, blend, viewportWidth, viewportHeight);
    commands->setVertexBuffer(vertexBufferOf(quads));
    commands->setIndexBuffer(quadIndexBuffer(quads.size()));
    commands->setProgramState(state);
    commands->drawElements(be::PrimitiveType::TRIANGLE, be::IndexFormat::U_SHORT, quads.size() * 6, 0);
    commands->endRenderPass();
  }

  // A texture's pixels, read back top row first.
  Image readBack(be::TextureBackend* texture) {
    Image image;
    texture->getBytes(0, 0, texture->getWidth(), texture->getHeight(), true,
                      [&](const unsigned char* bytes, size_t width, size_t height) {
                        image = imageOf(bytes, width, height);
                      });
    return image;
  }

  // The lines written to the system log so far.
  std::vector<std::string> systemLogLines() const {
    std::vector<std::string> lines;
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static be::RenderPassDescriptor clearingPass(be::TextureBackend* target, Rgba clear = kBlack) {
    be::RenderPassDescriptor pass;
    pass.colorAttachmentsTexture = target;
    pass.needClearColor = true;
    pass.clearColorValue = {clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f};
    return pass;
  }

  std::string logPath;
  GLFWwindow* window = nullptr;
  std::shared_ptr<mtl::Device> gpu;
  std::unique_ptr<mtl::Layer> layer;
  be::DeviceMTL* device = nullptr;
  int presents = 0;
  // The window's pixels at the last present, bottom row first (GL's order).
  std::vector<Rgba> windowPixels;
  std::vector<engine::Ref*> owned;
};

// The director's whole frame on the fixture's window: a view attached to the
// director (the window's size unless a fixture asks for another), the
// renderer's viewport on all of it.
class MetalDirectorTest : public MetalTest {
 protected:
  explicit MetalDirectorTest(int viewWidth = kWidth, int viewHeight = kHeight)
      : viewWidth(viewWidth), viewHeight(viewHeight) {}

  void SetUp() override {
    MetalTest::SetUp();
    if (HasFatalFailure()) return;
    director = engine::Director::getInstance();
    auto* view = new engine::GLView();
    view->setFrameSize(static_cast<float>(viewWidth), static_cast<float>(viewHeight));
    director->setOpenGLView(view);
    view->release();
    director->getRenderer()->setViewPort(0, 0, viewWidth, viewHeight);
  }

  // One unit a pixel: the design resolution is the view's own size and the
  // projection flat, without the perspective's rounding.
  void drawOneUnitAPixel() {
    director->getOpenGLView()->setDesignResolutionSize(
        static_cast<float>(viewWidth), static_cast<float>(viewHeight), engine::ResolutionPolicy::SHOW_ALL);
    director->setProjection(engine::Director::Projection::_2D);
  }

  void TearDown() override {
    // Work handed to the IO worker (encoding a capture, say) ends before the director.
    engine::AsyncTaskPool::destroyInstance();
    if (director != nullptr) {
      director->end();
      director->mainLoop();
      engine::PoolManager::destroyInstance();
    }
    MetalTest::TearDown();
  }

  // The window and the layer's drawables at the view's size, one unit a pixel,
  // for tests that read the frames back from the window.
  void showTheViewInAWindowOfItsSize() {
    drawOneUnitAPixel();
    glfwSetWindowSize(window, viewWidth, viewHeight);
    int width = 0, height = 0;
    for (int i = 0; i < 200 && (width != viewWidth || height != viewHeight); ++i) {
      glfwWaitEventsTimeout(0.01);
      glfwGetFramebufferSize(window, &width, &height);
    }
    ASSERT_EQ(width, viewWidth);
    ASSERT_EQ(height, viewHeight);
    layer->setDrawableSize(viewWidth, viewHeight);
  }

  // An RGBA8888 image of the size, each pixel painted; autoreleased.
  static engine::Texture2D* imageOf(int width, int height, const std::function<Rgba(int, int)>& paint) {
    std::vector<Rgba> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y * width + x)] = paint(x, y);
    }
    auto* texture = new engine::Texture2D();
    texture->autorelease();
    EXPECT_TRUE(texture->initWithData(pixels.data(), static_cast<int64_t>(pixels.size() * 4),
                                      engine::backend::PixelFormat::RGBA8888,
                                      engine::backend::PixelFormat::RGBA8888, width, height,
                                      engine::Size(static_cast<float>(width), static_cast<float>(height))));
    return texture;
  }

  // Runs the scene, or puts it in place of the running one, and draws it
  // whole twice, so that every drawable has shown it.
  void showWhole(engine::Scene* scene) {
    if (director->getRunningScene() == nullptr) {
      director->runWithScene(scene);
    } else {
      director->replaceScene(scene);
    }
    director->requestRedraw();
    director->mainLoop();
    director->requestRedraw();
    director->mainLoop();
  }

  // Draws frames until done() holds; a result that never comes stops after ten
  // seconds, and the caller's checks then fail.
  void frameUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      director->mainLoop();
      std::this_thread::yield();
    }
  }

  const int viewWidth;
  const int viewHeight;
  engine::Director* director = nullptr;
};

}  // namespace metaltest
