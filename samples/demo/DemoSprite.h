// A node that draws one textured quad through the renderer: an orange and
// white checker board of 8 x 8 cells, standing in for a sprite in the engine
// demo and the window test until sprites exist. Its texture and program state
// are made when it is created, so it needs the backend's device by then (a
// window made and installed in the director).
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Director.h"
#include "engine/base/VertexTypes.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"
#include "engine/renderer/backend/Texture2DBackend.h"
#include "engine/renderer/backend/TextureDescriptor.h"

namespace demo {

class DemoSprite : public engine::Node {
 public:
  // A size x size point board, or null without a graphics device.
  static DemoSprite* create(float size) {
    auto* sprite = new (std::nothrow) DemoSprite();
    if (sprite == nullptr || !sprite->init(size)) {
      delete sprite;
      return nullptr;
    }
    sprite->autorelease();
    return sprite;
  }

  ~DemoSprite() override {
    if (_programState != nullptr) _programState->release();
    if (_texture != nullptr) _texture->release();
  }

  void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override {
    // The renderer moves the corners by the transform on the CPU; the shader
    // only projects.
    const engine::Mat4& projection =
        engine::Director::getInstance()->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION);
    _programState->setUniform(_programState->getUniformLocation(engine::backend::Uniform::MVP_MATRIX),
                              projection.m, sizeof(projection.m));
    _command.init(getGlobalZOrder(), _texture, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED, &_quad, 1,
                  transform, flags);
    renderer->addCommand(&_command);
  }

 private:
  static constexpr uint32_t kPixels = 64;
  static constexpr uint32_t kCell = 8;

  bool init(float size) {
    namespace be = engine::backend;
    auto* device = be::Device::getInstance();
    if (device == nullptr) return false;
    setContentSize(engine::Size(size, size));

    be::TextureDescriptor descriptor;
    descriptor.textureFormat = be::PixelFormat::RGBA8888;
    descriptor.width = kPixels;
    descriptor.height = kPixels;
    descriptor.samplerDescriptor = {be::SamplerFilter::NEAREST, be::SamplerFilter::NEAREST,
                                    be::SamplerAddressMode::CLAMP_TO_EDGE,
                                    be::SamplerAddressMode::CLAMP_TO_EDGE};
    _texture = static_cast<be::Texture2DBackend*>(device->newTexture(descriptor));
    if (_texture == nullptr) return false;
    std::vector<uint8_t> pixels(kPixels * kPixels * 4);
    for (uint32_t y = 0; y < kPixels; ++y) {
      for (uint32_t x = 0; x < kPixels; ++x) {
        const bool orange = ((x / kCell) + (y / kCell)) % 2 == 0;
        uint8_t* p = &pixels[(y * kPixels + x) * 4];
        p[0] = 255;
        p[1] = orange ? 140 : 255;
        p[2] = orange ? 0 : 255;
        p[3] = 255;
      }
    }
    _texture->updateData(pixels.data(), kPixels, kPixels, 0);

    be::Program* program = be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR);
    if (program == nullptr) return false;
    _programState = new (std::nothrow) be::ProgramState(program);
    auto* layout = _programState->getVertexLayout();
    layout->setAttribute("a_position",
                         static_cast<size_t>(program->getAttributeLocation(be::Attribute::POSITION)),
                         be::VertexFormat::FLOAT3, 0, false);
    layout->setAttribute("a_color", static_cast<size_t>(program->getAttributeLocation(be::Attribute::COLOR)),
                         be::VertexFormat::UBYTE4, 12, true);
    layout->setAttribute("a_texCoord",
                         static_cast<size_t>(program->getAttributeLocation(be::Attribute::TEXCOORD)),
                         be::VertexFormat::FLOAT2, 16, false);
    layout->setLayout(sizeof(engine::V3F_C4B_T2F));
    _programState->setTexture(_programState->getUniformLocation(be::Uniform::TEXTURE), 0, _texture);
    _command.getPipelineDescriptor().programState = _programState;

    const engine::Color4B white{255, 255, 255, 255};
    _quad.tl = {{0, size, 0}, white, {0, 0}};
    _quad.bl = {{0, 0, 0}, white, {0, 1}};
    _quad.tr = {{size, size, 0}, white, {1, 0}};
    _quad.br = {{size, 0, 0}, white, {1, 1}};
    return true;
  }

  engine::backend::Texture2DBackend* _texture = nullptr;
  engine::backend::ProgramState* _programState = nullptr;
  engine::V3F_C4B_T2F_Quad _quad;
  engine::QuadCommand _command;
};

}  // namespace demo
