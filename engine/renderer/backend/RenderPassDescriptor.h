#pragma once

#include <array>

namespace engine::backend {

class TextureBackend;

// Attachments, tests and clears of one render pass. Null attachments mean the
// screen's own buffers. A backend continues the pass in progress when the next
// descriptor compares equal, so equality covers every field.
struct RenderPassDescriptor {
  float clearDepthValue = 0.0f;
  float clearStencilValue = 0.0f;
  std::array<float, 4> clearColorValue{0.0f, 0.0f, 0.0f, 0.0f};
  bool needColorAttachment = true;
  bool depthTestEnabled = false;
  bool stencilTestEnabled = false;
  bool needClearColor = false;
  bool needClearDepth = false;
  bool needClearStencil = false;
  // Set on passes that only clear: a backend may hold back the clear of the
  // screen's depth-stencil buffer until a pass tests against it.
  bool drawsNothing = false;
  TextureBackend* depthAttachmentTexture = nullptr;
  TextureBackend* stencilAttachmentTexture = nullptr;
  TextureBackend* colorAttachmentsTexture = nullptr;

  bool operator==(const RenderPassDescriptor&) const = default;
};

}  // namespace engine::backend
