// The attachments of a render pass and what happens to them at its start.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gpu/ScissorRegion.h"
#include "platform/gpu/Types.h"

namespace mtl {

class Texture;

struct RenderPassColorAttachmentDescriptor {
  std::shared_ptr<Texture> texture;
  size_t level = 0;
  size_t slice = 0;
  LoadAction loadAction = LoadAction::DontCare;
  StoreAction storeAction = StoreAction::Store;
  ClearColor clearColor;
};

struct RenderPassDepthAttachmentDescriptor {
  std::shared_ptr<Texture> texture;
  LoadAction loadAction = LoadAction::DontCare;
  StoreAction storeAction = StoreAction::DontCare;
  double clearDepth = 1.0;
};

struct RenderPassStencilAttachmentDescriptor {
  std::shared_ptr<Texture> texture;
  LoadAction loadAction = LoadAction::DontCare;
  StoreAction storeAction = StoreAction::DontCare;
  uint32_t clearStencil = 0;
};

struct RenderPassDescriptor {
  // One colour attachment: the only one the engine draws into.
  std::array<RenderPassColorAttachmentDescriptor, 1> colorAttachments{};
  RenderPassDepthAttachmentDescriptor depthAttachment;
  RenderPassStencilAttachmentDescriptor stencilAttachment;
  // Where the pass may change its attachments, when it mends only parts of a
  // picture kept from an earlier frame: its clears reach only these
  // rectangles (origin at the top left, as for scissors) and every draw is
  // made in each of them, within its scissor. Unset: the whole target.
  std::optional<ScissorRegion> renderArea;

  static RenderPassDescriptor renderPassDescriptor() { return {}; }
};

}  // namespace mtl
