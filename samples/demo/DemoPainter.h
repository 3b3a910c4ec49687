// Paints a frame straight into the window's layer, for the engine demo while
// no graphics backend draws scenes: the clear colour and one textured quad
// (an orange and white checker board, 256 x 256 pixels, centred) standing in
// for a sprite. Every object here needs the window's GL context; the demo
// makes and drops the painter through the window's backend hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "platform/gpu/Gpu.h"

namespace demo {

// The constructor builds what stays the same between frames: queue, pipeline, texture and sampler.
// paint then makes only the render pass and a fresh quad. The layer is held by a plain pointer and
// not owned, so it has to outlive the painter.
class DemoPainter {
 public:
  DemoPainter(std::shared_ptr<mtl::Device> device, mtl::Layer* layer)
      : _device(std::move(device)), _layer(layer) {
    _queue = _device->newCommandQueue();
    _pipeline = makePipeline();
    _texture = makeCheckerTexture();
    _sampler = _device->newSamplerState(mtl::SamplerDescriptor{});
  }

  void paint(const engine::Color4F& clearColor) {
    auto drawable = _layer->nextDrawable();
    // Without a drawable or a pipeline nothing is encoded or committed. The pipeline is built only
    // in the constructor, so when that failed every later call ends here too.
    if (!drawable || !_pipeline) return;
    auto commands = _queue->commandBuffer();
    mtl::RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = drawable->texture();
    pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
    pass.colorAttachments[0].clearColor = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    auto encoder = commands->renderCommandEncoderWithDescriptor(pass);
    encoder->setRenderPipelineState(_pipeline);
    // Made anew for each frame, so the board stays 256 pixels wide when the drawable's size
    // changes. Index 0 is the buffer that makePipeline's attributes and layout refer to; the
    // matrix goes to index 1.
    encoder->setVertexBuffer(makeQuad(), 0, 0);
    // The quad is already in clip space, so the shader's matrix must change nothing.
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    encoder->setVertexBytes(kIdentity, sizeof(kIdentity), 1);
    encoder->setFragmentTexture(_texture, 0);
    encoder->setFragmentSamplerState(_sampler, 0);
    encoder->drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
    encoder->endEncoding();
    // Presenting is registered on the command buffer and therefore has to come before the commit.
    commands->presentDrawable(drawable);
    commands->commit();
  }

 private:
  // Four position floats, then two texture floats: u starts at byte 16 and the stride is 24.
  // makePipeline takes both from this struct, so a new field needs no number changed there.
  struct Vertex {
    float x, y, z, w;
    float u, v;
  };

  // makePipeline finds the two attributes by these names; renaming one here alone would leave it
  // without a format or offset.
  static constexpr const char* kVertexShader = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
}
)";
  // GLSL ES gives floats no default precision in a fragment shader, so the varying names its own.
  // Its name and type must match the vertex shader's.
  static constexpr const char* kFragmentShader = R"(#define METAL
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }
)";

  // Translates the GLSL to Metal source, compiles that into a library and takes the stage's entry
  // function from it. A failure at either of the first two steps gives null, which makePipeline
  // passes on as a null pipeline.
  std::shared_ptr<mtl::Function> makeFunction(mtl::ShaderTranslator::ShaderKind kind, const char* glsl) {
    auto translated = _translator.translate(kind, glsl);
    if (!translated) return nullptr;
    auto library = _device->newLibraryWithSource(translated->metalSource(), nullptr);
    if (!library) return nullptr;
    return library->newFunctionWithName(kind == mtl::ShaderTranslator::Vertex ? "xlatMtlMain1"
                                                                              : "xlatMtlMain2");
  }

  std::shared_ptr<mtl::RenderPipelineState> makePipeline() {
    mtl::RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = makeFunction(mtl::ShaderTranslator::Vertex, kVertexShader);
    descriptor.fragmentFunction = makeFunction(mtl::ShaderTranslator::Fragment, kFragmentShader);
    if (!descriptor.vertexFunction || !descriptor.fragmentFunction) return nullptr;
    mtl::VertexDescriptor vertices;
    // The translated function decides the attribute locations, so they are read from its
    // reflection and matched by name instead of being fixed here.
    for (const auto& input : descriptor.vertexFunction->reflection().inputs) {
      auto& attribute = vertices.attributes[static_cast<size_t>(input.location)];
      if (input.name == "a_position") attribute = {mtl::VertexFormat::Float4, offsetof(Vertex, x), 0};
      if (input.name == "a_texCoord") attribute = {mtl::VertexFormat::Float2, offsetof(Vertex, u), 0};
    }
    vertices.layouts[0].stride = sizeof(Vertex);
    descriptor.vertexDescriptor = vertices;
    // Has to agree with the format of the drawable's texture, which paint attaches as colour 0.
    descriptor.colorAttachments[0].pixelFormat = mtl::PixelFormat::BGRA8Unorm;
    return _device->newRenderPipelineState(descriptor, nullptr);
  }

  std::shared_ptr<mtl::Texture> makeCheckerTexture() {
    constexpr size_t kSize = 64, kCell = 8;
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    for (size_t y = 0; y < kSize; ++y) {
      for (size_t x = 0; x < kSize; ++x) {
        // Cells whose column and row add up to an even number are orange. Pixel (9, 3) lies in
        // cell (1, 0), sum 1, so it is white; pixel (9, 10) lies in cell (1, 1), sum 2, so it is
        // orange.
        const bool orange = ((x / kCell) + (y / kCell)) % 2 == 0;
        uint8_t* p = &pixels[(y * kSize + x) * 4];
        p[0] = 255;
        p[1] = orange ? 140 : 255;
        p[2] = orange ? 0 : 255;
        p[3] = 255;
      }
    }
    auto descriptor =
        mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::RGBA8Unorm, kSize, kSize, false);
    descriptor.usage = mtl::TextureUsageShaderRead;
    auto texture = _device->newTexture(descriptor);
    // The rows are packed without gaps, so one row is 64 * 4 = 256 bytes.
    if (texture) texture->replaceRegion(mtl::regionMake2D(0, 0, kSize, kSize), 0, pixels.data(), kSize * 4);
    return texture;
  }

  // A 256 x 256 pixel quad in the middle of the drawable, in clip space.
  std::shared_ptr<mtl::Buffer> makeQuad() {
    const auto size = _layer->drawableSize();
    // Clip space runs from -1 to 1, so one unit is half the drawable. At 1280 x 800 the half sizes
    // are 128 / 640 = 0.2 and 128 / 400 = 0.32. An empty side gives 0 instead of a division by
    // zero.
    const float halfW = size.width > 0 ? static_cast<float>(128.0 / (size.width * 0.5)) : 0.0f;
    const float halfH = size.height > 0 ? static_cast<float>(128.0 / (size.height * 0.5)) : 0.0f;
    // Top left, bottom left, top right, bottom right: the order in which a triangle strip covers
    // the rectangle with two triangles. Texture v is 0 at the top, so the first pixel row is drawn
    // uppermost.
    const Vertex quad[4] = {{-halfW, halfH, 0, 1, 0, 0},
                            {-halfW, -halfH, 0, 1, 0, 1},
                            {halfW, halfH, 0, 1, 1, 0},
                            {halfW, -halfH, 0, 1, 1, 1}};
    auto buffer = _device->newBuffer(sizeof(quad), 0);
    std::memcpy(buffer->contents(), quad, sizeof(quad));
    buffer->didModifyRange(0, sizeof(quad));
    return buffer;
  }

  std::shared_ptr<mtl::Device> _device;
  mtl::Layer* _layer;
  std::shared_ptr<mtl::CommandQueue> _queue;
  mtl::ShaderTranslator _translator;
  std::shared_ptr<mtl::RenderPipelineState> _pipeline;
  std::shared_ptr<mtl::Texture> _texture;
  std::shared_ptr<mtl::SamplerState> _sampler;
};

}  // namespace demo
