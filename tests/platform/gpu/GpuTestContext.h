// A hidden GLFW window with a GL 3.3 core context, a device and helpers to draw
// with translated shaders and read pixels back, for the GPU layer's tests.
#pragma once

#include "platform/gpu/Gpu.h"

// GL comes from libepoxy; GLFW only makes the window and context.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace gputest {

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}

// A region's rectangles in reading order (top to bottom, then left to right).
inline std::vector<mtl::ScissorRect> sortedRects(const mtl::ScissorRegion& region) {
  std::vector<mtl::ScissorRect> rects(region.rects().begin(), region.rects().end());
  std::sort(rects.begin(), rects.end(), [](const mtl::ScissorRect& a, const mtl::ScissorRect& b) {
    return std::tie(a.y, a.x, a.width, a.height) < std::tie(b.y, b.x, b.width, b.height);
  });
  return rects;
}

// Draws with per-vertex colours, positions already in clip space.
inline constexpr const char* kColorVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_color = a_color;
}
)";

inline constexpr const char* kColorFragmentShader = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_color;
void main() { gl_FragColor = v_color; }
)";

inline constexpr const char* kTextureVertexShader = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
}
)";

inline constexpr const char* kTextureFragmentShader = R"(
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }
)";

// A vertex of the test shaders: clip-space position, colour bytes, texture coordinate.
struct Vertex {
  float x, y, z, w;
  uint8_t r, g, b, a;
  float u, v;
};

inline constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class GpuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A render target that can also be sampled and read back.
  std::shared_ptr<mtl::Texture> makeTexture(size_t width, size_t height,
                                            mtl::PixelFormat format = mtl::PixelFormat::RGBA8Unorm);
  // Level 0 of an RGBA8 or BGRA8 texture as colours, top row first (BGRA is swapped).
  std::vector<Rgba> readPixels(const std::shared_ptr<mtl::Texture>& texture);
  // A library function from GLSL ES text, failing the test when it does not translate.
  std::shared_ptr<mtl::Function> makeFunction(mtl::ShaderTranslator::ShaderKind kind,
                                              const std::string& glsl);
  // A pipeline of the two shaders fetching Vertex records from buffer 0 at the
  // attribute locations the translator chose.
  std::shared_ptr<mtl::RenderPipelineState> makePipeline(
      const std::string& vertexShader, const std::string& fragmentShader,
      const mtl::RenderPipelineColorAttachmentDescriptor& color = {});
  // The same of two functions made before.
  std::shared_ptr<mtl::RenderPipelineState> makePipeline(
      std::shared_ptr<mtl::Function> vertex, std::shared_ptr<mtl::Function> fragment,
      const mtl::RenderPipelineColorAttachmentDescriptor& color = {});
  std::shared_ptr<mtl::Buffer> makeVertices(const std::vector<Vertex>& vertices);
  // A quad from (x0, y0) to (x1, y1) in clip space, as a triangle strip of 4 vertices,
  // texture coordinates (0, 0) at the top left.
  static std::vector<Vertex> quad(float x0, float y0, float x1, float y1, Rgba color);
  // Opens a pass on target clearing it to clearColor.
  std::shared_ptr<mtl::RenderCommandEncoder> beginPass(const std::shared_ptr<mtl::CommandBuffer>& commands,
                                                       const std::shared_ptr<mtl::Texture>& target,
                                                       mtl::ClearColor clearColor = {0, 0, 0, 1});
  // Draws vertices as a triangle strip with identity matrix uniforms.
  void drawStrip(mtl::RenderCommandEncoder& encoder,
                 const std::shared_ptr<mtl::RenderPipelineState>& pipeline,
                 const std::vector<Vertex>& vertices);

  GLFWwindow* window_ = nullptr;
  std::shared_ptr<mtl::Device> device_;
  std::shared_ptr<mtl::CommandQueue> queue_;
  mtl::ShaderTranslator translator_;
};

}  // namespace gputest
