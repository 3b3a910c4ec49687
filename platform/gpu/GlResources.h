// The GL objects and bookkeeping that every object of one device shares.
//
// Encoders issue GL calls at once, and the GL context has a single set of bindings.
// A render encoder therefore records its state and applies it lazily; whoever else
// touches bindings (blits, uploads, read-backs, present) takes ownership here, which
// tells the encoder to apply everything again before its next draw.
// Internal to the GPU layer; needs a current GL 3.3 core context.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gpu/Types.h"

namespace mtl {

class Function;
class GlProgram;

struct GlAttachment {
  GLuint texture = 0;
  GLenum target = GL_TEXTURE_2D;  // a cube face target for cube textures
  GLint level = 0;
  auto key() const { return std::tuple{texture, target, level}; }
};

class GlResources {
 public:
  // Uploads and copies bind textures here, away from the units draws use.
  static constexpr GLenum kScratchUnit = 40;
  // Vertex-stage textures use units from here; fragment textures start at 0.
  static constexpr GLenum kVertexTextureUnitBase = 16;

  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // Ownership of the context's bindings (see the banner). Token 0 is nobody.
  uint64_t newOwnerToken() { return ++lastToken_; }
  bool owns(uint64_t token) const { return owner_ == token; }
  void claim(uint64_t token) { owner_ = token; }
  void claimForOtherWork() { owner_ = 0; }

  // A framebuffer with these attachments (texture 0 = none), made once and cached.
  // depthBits says whether depthStencil holds depth, stencil or both.
  GLuint framebuffer(const GlAttachment& color, const GlAttachment& depthStencil, GLbitfield depthBits,
                     const GlAttachment& stencil);
  // Drops cached framebuffers that use the texture, before it is deleted.
  void forgetTexture(GLuint texture);

  // A depth-stencil texture of the size and format, for render targets whose size
  // differs from the depth-stencil attachment they were given.
  GLuint substituteDepthStencil(size_t width, size_t height, PixelFormat format);

  GLuint vertexArray() const { return vertexArray_; }
  // Attribute arrays enabled on the shared vertex array object, one bit each.
  uint32_t& enabledAttributes() { return enabledAttributes_; }
  size_t maxVertexAttributes() const { return maxVertexAttributes_; }

  // The linked program of a function pair, shared by every pipeline that uses it.
  std::shared_ptr<GlProgram> program(const Function& vertex, const Function& fragment, std::string& error);

 private:
  using FramebufferKey = std::tuple<std::tuple<GLuint, GLenum, GLint>, std::tuple<GLuint, GLenum, GLint>,
                                    GLbitfield, std::tuple<GLuint, GLenum, GLint>>;
  uint64_t lastToken_ = 0;
  uint64_t owner_ = 0;
  GLuint vertexArray_ = 0;
  uint32_t enabledAttributes_ = 0;
  size_t maxVertexAttributes_ = 16;
  std::map<FramebufferKey, GLuint> framebuffers_;
  std::map<std::tuple<size_t, size_t, PixelFormat>, GLuint> substitutes_;
  std::map<std::pair<uint64_t, uint64_t>, std::weak_ptr<GlProgram>> programs_;
};

}  // namespace mtl
