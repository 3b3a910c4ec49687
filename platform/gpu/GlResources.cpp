/*
 * Caches the GL objects that a device's encoders share, so that repeated passes and pipelines
 * reuse them. Framebuffers and substitute textures are owned here and deleted with this object,
 * while programs are held weakly and live as long as a user does. Textures belong to others, so
 * forgetTexture must run before one is deleted.
 */
#include "platform/gpu/GlResources.h"

#include <algorithm>

#include "platform/gpu/Function.h"
#include "platform/gpu/GlFormat.h"
#include "platform/gpu/GlProgram.h"

namespace mtl {
namespace {

void attach(GLenum point, const GlAttachment& a) {
  glFramebufferTexture2D(GL_FRAMEBUFFER, point, a.target, a.texture, a.level);
}

}  // namespace

GlResources::GlResources() {
  glGenVertexArrays(1, &vertexArray_);
  GLint attributes = 0;
  glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
  // Capped at 32 because enabledAttributes_ keeps one bit per attribute in a 32-bit word.
  maxVertexAttributes_ = std::min<size_t>(32, static_cast<size_t>(attributes));
}

GlResources::~GlResources() {
  for (const auto& [key, name] : framebuffers_) glDeleteFramebuffers(1, &name);
  for (const auto& [key, name] : substitutes_) glDeleteTextures(1, &name);
  glDeleteVertexArrays(1, &vertexArray_);
}

GLuint GlResources::framebuffer(const GlAttachment& color, const GlAttachment& depthStencil,
                                GLbitfield depthBits, const GlAttachment& stencil) {
  FramebufferKey key{color.key(), depthStencil.key(), depthBits, stencil.key()};
  auto found = framebuffers_.find(key);
  if (found != framebuffers_.end()) return found->second;

  GLuint name = 0;
  glGenFramebuffers(1, &name);
  // Only a newly made framebuffer ends up bound; a cache hit returns above without binding, so
  // callers cannot count on either.
  glBindFramebuffer(GL_FRAMEBUFFER, name);
  if (color.texture != 0) {
    attach(GL_COLOR_ATTACHMENT0, color);
  } else {
    // Without a colour attachment, the default draw and read buffers would name a missing image
    // and leave the framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  if (depthStencil.texture != 0) {
    const bool both = depthBits == (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    attach(both                                 ? GL_DEPTH_STENCIL_ATTACHMENT
           : depthBits == GL_STENCIL_BUFFER_BIT ? GL_STENCIL_ATTACHMENT
                                                : GL_DEPTH_ATTACHMENT,
           depthStencil);
  }
  // Comes after the depth-stencil attachment, so a separate stencil texture replaces the stencil
  // half of a combined one.
  if (stencil.texture != 0) attach(GL_STENCIL_ATTACHMENT, stencil);
  framebuffers_.emplace(key, name);
  return name;
}

// GL may reuse a deleted texture's name, and a stale key would then match a framebuffer made for
// the old texture.
void GlResources::forgetTexture(GLuint texture) {
  for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
    const auto& [color, depth, bits, stencil] = it->first;
    if (std::get<0>(color) == texture || std::get<0>(depth) == texture || std::get<0>(stencil) == texture) {
      glDeleteFramebuffers(1, &it->second);
      it = framebuffers_.erase(it);
    } else {
      ++it;
    }
  }
}

GLuint GlResources::substituteDepthStencil(size_t width, size_t height, PixelFormat format) {
  auto key = std::tuple{width, height, format};
  auto found = substitutes_.find(key);
  if (found != substitutes_.end()) return found->second;
  const GlFormat* gl = glFormatOf(format);
  if (gl == nullptr) return 0;
  // Creating the texture changes the active unit and its binding, so the encoder must reapply its
  // state. A cache hit touches no bindings and claims nothing.
  claimForOtherWork();
  GLuint name = 0;
  glGenTextures(1, &name);
  glActiveTexture(GL_TEXTURE0 + kScratchUnit);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl->internalFormat), static_cast<GLsizei>(width),
               static_cast<GLsizei>(height), 0, gl->transferFormat, gl->transferType, nullptr);
  substitutes_.emplace(key, name);
  return name;
}

std::shared_ptr<GlProgram> GlResources::program(const Function& vertex, const Function& fragment,
                                                std::string& error) {
  auto key = std::pair{vertex.uniqueId(), fragment.uniqueId()};
  if (auto existing = programs_[key].lock()) return existing;
  auto linked = GlProgram::link(vertex, fragment, error);
  // A failed link stores null, which counts as expired and is erased on the next line, so the pair
  // is tried afresh next time. The new program survives the sweep because linked still holds it.
  programs_[key] = linked;
  std::erase_if(programs_, [](const auto& entry) { return entry.second.expired(); });
  return linked;
}

}  // namespace mtl
