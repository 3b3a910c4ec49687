// What a render pipeline state is made from, as Metal's pipeline descriptor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gpu/Types.h"

namespace mtl {

class Function;

inline constexpr size_t kMaxVertexAttributes = 31;
inline constexpr size_t kMaxVertexBuffers = 31;

struct VertexAttributeDescriptor {
  VertexFormat format = VertexFormat::Invalid;  // Invalid: the attribute is unused
  size_t offset = 0;
  size_t bufferIndex = 0;
};

struct VertexBufferLayoutDescriptor {
  size_t stride = 0;
  VertexStepFunction stepFunction = VertexStepFunction::PerVertex;
  size_t stepRate = 1;
};

struct VertexDescriptor {
  std::array<VertexAttributeDescriptor, kMaxVertexAttributes> attributes{};
  std::array<VertexBufferLayoutDescriptor, kMaxVertexBuffers> layouts{};
};

struct RenderPipelineColorAttachmentDescriptor {
  PixelFormat pixelFormat = PixelFormat::Invalid;
  bool blendingEnabled = false;
  uint32_t writeMask = ColorWriteMaskAll;
  BlendOperation rgbBlendOperation = BlendOperation::Add;
  BlendOperation alphaBlendOperation = BlendOperation::Add;
  BlendFactor sourceRGBBlendFactor = BlendFactor::One;
  BlendFactor destinationRGBBlendFactor = BlendFactor::Zero;
  BlendFactor sourceAlphaBlendFactor = BlendFactor::One;
  BlendFactor destinationAlphaBlendFactor = BlendFactor::Zero;
};

struct RenderPipelineDescriptor {
  std::shared_ptr<Function> vertexFunction;
  std::shared_ptr<Function> fragmentFunction;
  std::optional<VertexDescriptor> vertexDescriptor;  // none: the draw reads no vertex buffers
  // One colour attachment: the only one the engine draws into.
  std::array<RenderPipelineColorAttachmentDescriptor, 1> colorAttachments{};
  PixelFormat depthAttachmentPixelFormat = PixelFormat::Invalid;
  PixelFormat stencilAttachmentPixelFormat = PixelFormat::Invalid;
};

}  // namespace mtl
