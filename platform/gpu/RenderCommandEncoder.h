// Draws into the attachments of one render pass, as Metal's render command encoder.
//
// Creation binds the pass's framebuffer and performs its clears at once, ignoring
// masks and scissor as Metal's load actions do, within the pass's render area
// where it has one. Setters only record state; a draw
// applies what changed (or everything, after other GL work took the context) and
// issues the GL draw immediately. A setter given the value already set changes
// nothing, so a renderer that sets its whole state before each draw sends GL
// only what differs. Every new encoder starts from Metal's defaults:
// the whole target as viewport and scissor, no culling, clockwise front faces, no
// depth or stencil test, stencil references 0 and no pipeline. A draw without a
// pipeline state is skipped.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/RenderPipelineDescriptor.h"
#include "platform/gpu/ScissorRegion.h"
#include "platform/gpu/Types.h"

namespace mtl {

class Buffer;
class DepthStencilState;
class GlResources;
class RenderPipelineState;
class SamplerState;
class Texture;

class RenderCommandEncoder {
 public:
  // Textures and samplers per stage.
  static constexpr size_t kMaxTextures = 16;
  // Indices of the parts a long indexed list of triangles is drawn in. Mesa's
  // draw module hands such a list to its software rasteriser in runs of at most
  // 1023 indices, and the rasteriser looks for axis-aligned rectangles (two
  // triangles of six indices), which it draws far more cheaply than triangles,
  // only in runs of a multiple of six indices: 1020 is the longest such run.
  static constexpr size_t kTriangleIndicesPerDraw = 1020;

  RenderCommandEncoder(std::shared_ptr<GlResources> resources, const RenderPassDescriptor& pass);
  ~RenderCommandEncoder();
  RenderCommandEncoder(const RenderCommandEncoder&) = delete;
  RenderCommandEncoder& operator=(const RenderCommandEncoder&) = delete;

  void setRenderPipelineState(std::shared_ptr<RenderPipelineState> state);
  void setViewport(const Viewport& viewport);
  void setCullMode(CullMode mode);
  void setFrontFacingWinding(Winding winding);
  void setVertexBuffer(std::shared_ptr<Buffer> buffer, size_t offset, size_t index);
  // Bytes at the uniform buffer index (1) feed the stage's uniforms; the bytes are
  // copied. Other indices are not used by translated shaders and are ignored.
  void setVertexBytes(const void* bytes, size_t length, size_t index);
  void setFragmentBytes(const void* bytes, size_t length, size_t index);
  void setVertexTexture(std::shared_ptr<Texture> texture, size_t index);
  void setFragmentTexture(std::shared_ptr<Texture> texture, size_t index);
  void setVertexSamplerState(std::shared_ptr<SamplerState> sampler, size_t index);
  void setFragmentSamplerState(std::shared_ptr<SamplerState> sampler, size_t index);
  void setDepthStencilState(std::shared_ptr<DepthStencilState> state);
  void setStencilReferenceValue(uint32_t value);
  void setStencilFrontReferenceValue(uint32_t front, uint32_t back);
  void setScissorRect(const ScissorRect& rect);
  void drawPrimitives(PrimitiveType type, size_t vertexStart, size_t vertexCount);
  void drawIndexedPrimitives(PrimitiveType type, size_t indexCount, IndexType indexType,
                             const std::shared_ptr<Buffer>& indexBuffer, size_t indexBufferOffset);
  void endEncoding();

  size_t targetWidth() const { return width_; }
  size_t targetHeight() const { return height_; }

 private:
  enum Dirty : uint32_t {
    kViewport = 1,
    kScissor = 2,
    kRaster = 4,
    kDepthStencil = 8,
    kPipeline = 16,
    kVertexInputs = 32,
    kAll = 63,
  };
  struct VertexBinding {
    std::shared_ptr<Buffer> buffer;
    size_t offset = 0;
  };
  struct StageTextures {
    std::array<std::shared_ptr<Texture>, kMaxTextures> textures;
    std::array<std::shared_ptr<SamplerState>, kMaxTextures> samplers;
    uint32_t dirty = 0;

    void setTexture(std::shared_ptr<Texture> texture, size_t index);
    void setSampler(std::shared_ptr<SamplerState> sampler, size_t index);
    void clear();
  };

  friend class CommandBuffer;
  // Starts a pass from Metal's defaults: the work of the constructor, which a
  // command buffer also uses to reuse an ended encoder.
  void begin(const RenderPassDescriptor& pass);
  void makeFramebuffer(const RenderPassDescriptor& pass);
  void clear(const RenderPassDescriptor& pass);
  void clearAttachments(const RenderPassDescriptor& pass);
  bool prepareDraw();
  // Runs the GL draw once in each rectangle of a limited area.
  template <class Draw>
  void drawInArea(const Draw& draw);
  void applyVertexInputs();
  void applyTextures(StageTextures& stage, GLenum firstUnit);

  std::shared_ptr<GlResources> resources_;
  uint64_t token_ = 0;
  GLuint framebuffer_ = 0;
  bool open_ = true;
  bool complete_ = false;
  size_t width_ = 0, height_ = 0;
  uint32_t dirty_ = kAll;

  std::shared_ptr<RenderPipelineState> pipeline_;
  Viewport viewport_;
  // The pass's area within the target, which holds every draw; limited_
  // while it is less than the whole target.
  ScissorRegion area_;
  bool limited_ = false;
  ScissorRect scissor_;
  CullMode cullMode_ = CullMode::None;
  Winding winding_ = Winding::Clockwise;
  std::shared_ptr<DepthStencilState> depthStencil_;
  uint32_t frontReference_ = 0, backReference_ = 0;
  std::array<VertexBinding, kMaxVertexBuffers> vertexBuffers_;
  std::vector<uint8_t> vertexUniforms_, fragmentUniforms_;
  StageTextures vertexTextures_, fragmentTextures_;
  // Textures of the pass, kept alive while the encoder draws into them.
  std::vector<std::shared_ptr<Texture>> attachments_;
};

}  // namespace mtl
