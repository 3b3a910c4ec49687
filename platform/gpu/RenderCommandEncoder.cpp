/*
 * Turns a render pass into GL calls. begin resets the recorded state, builds the framebuffer and
 * clears it; the setters then only record values and mark what changed; each draw goes through
 * prepareDraw, which applies the marked changes before GL draws. GL state is shared with other
 * users of GlResources, so an owner token tells whether this encoder's state is still in place,
 * and if not everything is applied again. After endEncoding draws do nothing until begin runs once
 * more.
 */
#include "platform/gpu/RenderCommandEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gpu/Buffer.h"
#include "platform/gpu/DepthStencilState.h"
#include "platform/gpu/GlFormat.h"
#include "platform/gpu/GlProgram.h"
#include "platform/gpu/GlResources.h"
#include "platform/gpu/GlVertexFormat.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/SamplerState.h"
#include "platform/gpu/ShaderReflection.h"
#include "platform/gpu/Texture.h"

namespace mtl {
namespace {

// Indexed by Metal's primitive type number.
constexpr GLenum kPrimitives[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP};

GLenum primitive(PrimitiveType type) {
  const auto i = static_cast<size_t>(type);
  // A number past the table falls back to triangles instead of reading beyond the array.
  return i < std::size(kPrimitives) ? kPrimitives[i] : GL_TRIANGLES;
}

// A clear of part of an eight-bit target is drawn by Mesa's software rasteriser
// as a rectangle, and its fast path for rectangles truncates the colour to eight
// bits where its other paths, and its clear of whole tiles, round. The value
// given is the byte the colour rounds to plus a quarter, which truncating and
// rounding both store as that byte.
GLfloat byteExactClearValue(GLfloat value) {
  // A value of 0.5 gives 127.5, which rounds to the even 128 in the default rounding mode, so
  // 128.25 / 255 is returned.
  const float byte = std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 255.0f);
  // The ends stay exactly 0 and 1: a quarter above 255 would leave the range, and 0 needs no help.
  return byte <= 0.0f || byte >= 255.0f ? byte / 255.0f : (byte + 0.25f) / 255.0f;
}

// No flip of y is needed: row 0 of a texture is the top of the picture, and GL counts from row 0.
void applyScissor(const ScissorRect& rect) {
  glScissor(static_cast<GLint>(rect.x), static_cast<GLint>(rect.y), static_cast<GLsizei>(rect.width),
            static_cast<GLsizei>(rect.height));
}

GlAttachment attachmentOf(const std::shared_ptr<Texture>& texture, size_t level = 0, size_t slice = 0) {
  // A missing texture becomes a default GlAttachment, so callers need not test for null.
  if (!texture) return {};
  texture->prepareLevel(level);
  return {texture->glTexture(), texture->glSliceTarget(slice), static_cast<GLint>(level)};
}

}  // namespace

// Construction only forwards to begin, so an encoder can serve a further pass without being built
// anew.
RenderCommandEncoder::RenderCommandEncoder(std::shared_ptr<GlResources> resources,
                                           const RenderPassDescriptor& pass)
    : resources_(std::move(resources)) {
  begin(pass);
}

void RenderCommandEncoder::begin(const RenderPassDescriptor& pass) {
  // A new owner token makes the first draw apply every state again.
  token_ = resources_->newOwnerToken();
  framebuffer_ = 0;
  open_ = true;
  complete_ = false;
  width_ = height_ = 0;
  dirty_ = kAll;
  pipeline_.reset();
  // No culling and clockwise front faces are Metal's defaults for a new encoder.
  cullMode_ = CullMode::None;
  winding_ = Winding::Clockwise;
  depthStencil_.reset();
  frontReference_ = backReference_ = 0;
  for (auto& binding : vertexBuffers_) binding = {};
  vertexUniforms_.clear();
  fragmentUniforms_.clear();
  vertexTextures_.clear();
  fragmentTextures_.clear();
  attachments_.clear();
  // Must come before the viewport, area and scissor, which start out as the whole target and take
  // its size from here. A pass without attachments leaves 0 by 0.
  makeFramebuffer(pass);
  viewport_ = {0, 0, static_cast<double>(width_), static_cast<double>(height_), 0, 1};
  limited_ = pass.renderArea.has_value();
  area_ = limited_ ? pass.renderArea->intersection({0, 0, width_, height_}) : ScissorRegion({0, 0, width_, height_});
  scissor_ = {0, 0, width_, height_};
  // Clearing an incomplete framebuffer would be a GL error; prepareDraw turns draws away for the
  // same reason.
  if (complete_) clear(pass);
}

void RenderCommandEncoder::StageTextures::clear() {
  for (auto& texture : textures) texture.reset();
  for (auto& sampler : samplers) sampler.reset();
  // No slot needs marking here, because begin takes a new token and the first draw then marks them
  // all.
  dirty = 0;
}

RenderCommandEncoder::~RenderCommandEncoder() = default;

void RenderCommandEncoder::makeFramebuffer(const RenderPassDescriptor& pass) {
  const auto& color = pass.colorAttachments[0];
  const auto& depth = pass.depthAttachment.texture;
  const auto& stencil = pass.stencilAttachment.texture;
  for (const auto& t : {color.texture, depth, stencil}) {
    if (t) attachments_.push_back(t);
  }
  // The colour target decides the size, then depth, then stencil.
  const auto& sizing = color.texture ? color.texture : depth ? depth : stencil;
  if (!sizing) return;
  const size_t level = color.texture ? color.level : 0;
  // Each level halves the size but never below 1: level 3 of a 256 by 4 texture is 32 by 1.
  width_ = std::max<size_t>(1, sizing->width() >> level);
  height_ = std::max<size_t>(1, sizing->height() >> level);

  // GL renders only where all attachments overlap, so a depth-stencil texture of
  // another size is replaced by one of the target's size and format.
  auto depthStencilAttachment = [&](const std::shared_ptr<Texture>& t) {
    GlAttachment a = attachmentOf(t);
    if (t && (t->width() != width_ || t->height() != height_)) {
      // The pass then tests and writes depth in the substitute; its draws do not reach the
      // original texture.
      a.texture = resources_->substituteDepthStencil(width_, height_, t->pixelFormat());
      a.target = GL_TEXTURE_2D;
    }
    return a;
  };
  GlAttachment depthAttachment = depthStencilAttachment(depth);
  GlAttachment stencilAttachment = depthStencilAttachment(stencil);
  GLbitfield depthBits = depth ? GL_DEPTH_BUFFER_BIT : 0;
  // A texture used for both is attached once, under the bits of its own format, and the separate
  // stencil attachment stays empty.
  if (stencil && depth == stencil) {
    depthBits = depth->glFormat().attachmentBits;
    stencilAttachment = {};
  } else if (stencil && !depth) {
    // A stencil texture alone travels in the depth argument, with the stencil bit saying what it
    // is.
    depthAttachment = stencilAttachment;
    depthBits = GL_STENCIL_BUFFER_BIT;
    stencilAttachment = {};
  }
  framebuffer_ = resources_->framebuffer(attachmentOf(color.texture, color.level, color.slice),
                                         depthAttachment, depthBits, stencilAttachment);
  resources_->claimForOtherWork();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void RenderCommandEncoder::clear(const RenderPassDescriptor& pass) {
  // Outside a pass's area the attachments keep what they hold.
  if (limited_) {
    // glClearBuffer obeys the scissor test, so clearing once per rectangle leaves the rest
    // untouched.
    glEnable(GL_SCISSOR_TEST);
    for (const ScissorRect& rect : area_.rects()) {
      applyScissor(rect);
      clearAttachments(pass);
    }
    return;
  }
  // A scissor test left on by earlier work would cut the clear short.
  glDisable(GL_SCISSOR_TEST);
  clearAttachments(pass);
}

void RenderCommandEncoder::clearAttachments(const RenderPassDescriptor& pass) {
  const auto& color = pass.colorAttachments[0];
  if (color.texture && color.loadAction == LoadAction::Clear) {
    // Clears also obey the write masks, which earlier draws may have left closed, so the matching
    // mask is opened before each clear. The first draw applies its own state again.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLfloat rgba[] = {
        static_cast<GLfloat>(color.clearColor.red), static_cast<GLfloat>(color.clearColor.green),
        static_cast<GLfloat>(color.clearColor.blue), static_cast<GLfloat>(color.clearColor.alpha)};
    const GlFormat& format = color.texture->glFormat();
    // The adjusted value is only for four-byte pixels of unsigned bytes; other formats take the
    // colour as given.
    if (format.bytesPerPixel == 4 && format.transferType == GL_UNSIGNED_BYTE) {
      for (GLfloat& channel : rgba) channel = byteExactClearValue(channel);
    }
    glClearBufferfv(GL_COLOR, 0, rgba);
  }
  if (pass.depthAttachment.texture && pass.depthAttachment.loadAction == LoadAction::Clear) {
    glDepthMask(GL_TRUE);
    const auto depth = static_cast<GLfloat>(pass.depthAttachment.clearDepth);
    glClearBufferfv(GL_DEPTH, 0, &depth);
  }
  if (pass.stencilAttachment.texture && pass.stencilAttachment.loadAction == LoadAction::Clear) {
    glStencilMask(0xFFFFFFFF);
    const auto stencil = static_cast<GLint>(pass.stencilAttachment.clearStencil);
    glClearBufferiv(GL_STENCIL, 0, &stencil);
  }
}

void RenderCommandEncoder::setRenderPipelineState(std::shared_ptr<RenderPipelineState> state) {
  if (state == pipeline_) return;
  pipeline_ = std::move(state);
  // The vertex descriptor is part of the pipeline, so a new pipeline makes the attribute setup
  // stale as well.
  dirty_ |= kPipeline | kVertexInputs;
}

void RenderCommandEncoder::setViewport(const Viewport& viewport) {
  // Here and in the other setters that mark changes, repeating the current value marks nothing and
  // so costs no GL call at the next draw.
  if (viewport == viewport_) return;
  viewport_ = viewport;
  dirty_ |= kViewport;
}

void RenderCommandEncoder::setCullMode(CullMode mode) {
  if (mode == cullMode_) return;
  cullMode_ = mode;
  dirty_ |= kRaster;
}

void RenderCommandEncoder::setFrontFacingWinding(Winding winding) {
  if (winding == winding_) return;
  winding_ = winding;
  dirty_ |= kRaster;
}

void RenderCommandEncoder::setVertexBuffer(std::shared_ptr<Buffer> buffer, size_t offset, size_t index) {
  if (index >= vertexBuffers_.size()) return;
  // A new offset with the same buffer still counts as a change, because the offset goes into
  // glVertexAttribPointer.
  if (vertexBuffers_[index].buffer == buffer && vertexBuffers_[index].offset == offset) return;
  vertexBuffers_[index] = {std::move(buffer), offset};
  dirty_ |= kVertexInputs;
}

void RenderCommandEncoder::setVertexBytes(const void* bytes, size_t length, size_t index) {
  if (index != kUniformBufferIndex) return;
  // The bytes are copied, so the caller may reuse its memory at once. They replace the earlier
  // ones whole and stay for later draws until set again.
  vertexUniforms_.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length);
}

void RenderCommandEncoder::setFragmentBytes(const void* bytes, size_t length, size_t index) {
  if (index != kUniformBufferIndex) return;
  fragmentUniforms_.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length);
}

void RenderCommandEncoder::StageTextures::setTexture(std::shared_ptr<Texture> texture, size_t index) {
  if (index >= kMaxTextures || textures[index] == texture) return;
  textures[index] = std::move(texture);
  // Texture and sampler share the slot's bit, so changing either one binds both again.
  dirty |= 1u << index;
}

void RenderCommandEncoder::StageTextures::setSampler(std::shared_ptr<SamplerState> sampler, size_t index) {
  if (index >= kMaxTextures || samplers[index] == sampler) return;
  samplers[index] = std::move(sampler);
  dirty |= 1u << index;
}

void RenderCommandEncoder::setVertexTexture(std::shared_ptr<Texture> texture, size_t index) {
  vertexTextures_.setTexture(std::move(texture), index);
}

void RenderCommandEncoder::setFragmentTexture(std::shared_ptr<Texture> texture, size_t index) {
  fragmentTextures_.setTexture(std::move(texture), index);
}

void RenderCommandEncoder::setVertexSamplerState(std::shared_ptr<SamplerState> sampler, size_t index) {
  vertexTextures_.setSampler(std::move(sampler), index);
}

void RenderCommandEncoder::setFragmentSamplerState(std::shared_ptr<SamplerState> sampler, size_t index) {
  fragmentTextures_.setSampler(std::move(sampler), index);
}

void RenderCommandEncoder::setDepthStencilState(std::shared_ptr<DepthStencilState> state) {
  if (state == depthStencil_) return;
  depthStencil_ = std::move(state);
  dirty_ |= kDepthStencil;
}

void RenderCommandEncoder::setStencilReferenceValue(uint32_t value) {
  setStencilFrontReferenceValue(value, value);
}

void RenderCommandEncoder::setStencilFrontReferenceValue(uint32_t front, uint32_t back) {
  if (front == frontReference_ && back == backReference_) return;
  frontReference_ = front;
  backReference_ = back;
  // The reference values are applied together with the depth-stencil state, so a change of either
  // one applies the whole state again.
  dirty_ |= kDepthStencil;
}

void RenderCommandEncoder::setScissorRect(const ScissorRect& rect) {
  if (rect == scissor_) return;
  scissor_ = rect;
  dirty_ |= kScissor;
}

// Runs the draw once when the pass has no area, otherwise once per rectangle with the scissor cut
// to it. For example, a scissor of 100 by 100 at (0, 0) and a rectangle of 50 by 50 at (80, 0)
// leave 20 by 50 at (80, 0). prepareDraw must have succeeded first. The rectangles must not
// overlap, or blended pixels would be drawn twice.
template <class Draw>
void RenderCommandEncoder::drawInArea(const Draw& draw) {
  if (!limited_) {
    draw();
    return;
  }
  for (const ScissorRect& rect : area_.rects()) {
    const ScissorRect part = scissor_.intersection(rect);
    if (part.empty()) continue;
    applyScissor(part);
    draw();
  }
}

void RenderCommandEncoder::drawPrimitives(PrimitiveType type, size_t vertexStart, size_t vertexCount) {
  if (!prepareDraw()) return;
  drawInArea([&] {
    glDrawArrays(primitive(type), static_cast<GLint>(vertexStart), static_cast<GLsizei>(vertexCount));
  });
}

void RenderCommandEncoder::drawIndexedPrimitives(PrimitiveType type, size_t indexCount, IndexType indexType,
                                                 const std::shared_ptr<Buffer>& indexBuffer,
                                                 size_t indexBufferOffset) {
  if (!indexBuffer || !prepareDraw()) return;
  // This binding is part of the vertex array object, so it has to follow prepareDraw, which sees
  // to it that the right one is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer->glBuffer());
  const GLenum glIndexType = indexType == IndexType::UInt16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  const size_t indexBytes = indexType == IndexType::UInt16 ? sizeof(uint16_t) : sizeof(uint32_t);
  // A list of triangles may go in parts: the same triangles in the same order.
  const size_t part = type == PrimitiveType::Triangle ? kTriangleIndicesPerDraw : indexCount;
  drawInArea([&] {
    // kTriangleIndicesPerDraw must be a multiple of three, or a triangle would be torn between two
    // calls. If it were 300, 750 indices would go as 300, 300 and 150. Strips, lines and points go
    // in one call, and a count of zero draws nothing.
    for (size_t first = 0; first < indexCount; first += part) {
      // With an element buffer bound, the pointer argument is a byte offset: 16-bit index 300 lies
      // 600 bytes after indexBufferOffset.
      glDrawElements(primitive(type), static_cast<GLsizei>(std::min(part, indexCount - first)), glIndexType,
                     reinterpret_cast<const void*>(indexBufferOffset + first * indexBytes));
    }
  });
}

void RenderCommandEncoder::endEncoding() {
  // From here on prepareDraw returns false.
  open_ = false;
  // An ended encoder may wait for reuse: it holds on to no object of the pass.
  attachments_.clear();
  pipeline_.reset();
  depthStencil_.reset();
  for (auto& binding : vertexBuffers_) binding = {};
  vertexTextures_.clear();
  fragmentTextures_.clear();
}

bool RenderCommandEncoder::prepareDraw() {
  // A draw outside an open pass, on an unusable framebuffer or before a pipeline is set is skipped
  // without touching GL.
  if (!open_ || !complete_ || !pipeline_) return false;
  // Others have used GL since this encoder last drew, or it has not drawn yet, so the record of
  // changes no longer says what GL holds. The bindings are made again and everything is marked.
  if (!resources_->owns(token_)) {
    resources_->claim(token_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glBindVertexArray(resources_->vertexArray());
    glEnable(GL_SCISSOR_TEST);
    dirty_ = kAll;
    // Sets one bit per slot, as four slots would give 0b1111. Empty slots are included so that
    // bindings left by others are removed.
    vertexTextures_.dirty = fragmentTextures_.dirty = (1u << kMaxTextures) - 1;
  }
  if (dirty_ & kViewport) {
    // GL takes whole pixels; rounding keeps a width of 99.9999 at 100 where a plain cast would
    // give 99.
    glViewport(static_cast<GLint>(std::lround(viewport_.originX)),
               static_cast<GLint>(std::lround(viewport_.originY)),
               static_cast<GLsizei>(std::lround(viewport_.width)),
               static_cast<GLsizei>(std::lround(viewport_.height)));
    // GL keeps depth ranges within [0, 1]; only depth values of 3D draws can differ.
    glDepthRange(std::clamp(viewport_.znear, 0.0, 1.0), std::clamp(viewport_.zfar, 0.0, 1.0));
  }
  // A limited area sets the scissor for each of its rectangles.
  if ((dirty_ & kScissor) && !limited_) {
    applyScissor(scissor_);
  }
  if (dirty_ & kRaster) {
    if (cullMode_ == CullMode::None) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(cullMode_ == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    // The flipped y of translated shaders mirrors every triangle, so Metal's
    // clockwise is GL's counter-clockwise.
    glFrontFace(winding_ == Winding::Clockwise ? GL_CCW : GL_CW);
  }
  if (dirty_ & kDepthStencil) DepthStencilState::apply(depthStencil_.get(), frontReference_, backReference_);
  if (dirty_ & kPipeline) pipeline_->apply();
  if (dirty_ & kVertexInputs) applyVertexInputs();
  dirty_ = 0;
  // Textures have their own marks, apart from dirty_. The vertex stage's units start at a base of
  // their own, the fragment stage's at 0.
  applyTextures(vertexTextures_, GL_TEXTURE0 + GlResources::kVertexTextureUnitBase);
  applyTextures(fragmentTextures_, GL_TEXTURE0);
  GlProgram& program = pipeline_->program();
  // Uniforms have no dirty bit. GL keeps their values in the program, which other encoders may use
  // too, so the current bytes are handed over at each draw.
  program.uploadUniforms(ShaderStage::Vertex, vertexUniforms_.data(), vertexUniforms_.size());
  program.uploadUniforms(ShaderStage::Fragment, fragmentUniforms_.data(), fragmentUniforms_.size());
  return true;
}

// Points GL's attributes at the bound buffers as the pipeline's descriptor says, then switches off
// those that the earlier setup used and this one does not. An attribute with an unknown format, a
// buffer index out of range or no buffer is skipped, and the shader reads GL's constant value for
// it.
void RenderCommandEncoder::applyVertexInputs() {
  uint32_t enabled = 0;
  const auto& descriptor = pipeline_->descriptor().vertexDescriptor;
  // Without a descriptor the count is 0, so the loop enables nothing and the code after it
  // switches off what was on.
  const size_t count = descriptor ? std::min(kMaxVertexAttributes, resources_->maxVertexAttributes()) : 0;
  for (size_t i = 0; i < count; ++i) {
    const auto& attribute = descriptor->attributes[i];
    const GlVertexFormat* format = glVertexFormatOf(attribute.format);
    if (format == nullptr || attribute.bufferIndex >= vertexBuffers_.size()) continue;
    const auto& binding = vertexBuffers_[attribute.bufferIndex];
    if (!binding.buffer) continue;
    const auto& layout = descriptor->layouts[attribute.bufferIndex];
    const auto index = static_cast<GLuint>(i);
    // glVertexAttribPointer remembers the buffer bound at the time of the call, so this bind must
    // come first.
    glBindBuffer(GL_ARRAY_BUFFER, binding.buffer->glBuffer());
    // The last argument is a byte offset into that buffer: a binding offset of 256 and an
    // attribute offset of 12 start at byte 268.
    glVertexAttribPointer(index, format->components, format->type, format->normalized,
                          static_cast<GLsizei>(layout.stride),
                          reinterpret_cast<const void*>(binding.offset + attribute.offset));
    // Divisor 0 steps once per vertex; a stepRate of 2 steps once every two instances.
    glVertexAttribDivisor(index, layout.stepFunction == VertexStepFunction::PerInstance
                                     ? static_cast<GLuint>(layout.stepRate)
                                     : 0);
    glEnableVertexAttribArray(index);
    enabled |= 1u << i;
  }
  // The mask lives in GlResources beside the vertex array it describes, since both outlast a
  // single encoder's pass.
  uint32_t& wasEnabled = resources_->enabledAttributes();
  // If 0b0111 was enabled and 0b0101 is now, stale is 0b0010 and only attribute 1 is switched off.
  for (uint32_t stale = wasEnabled & ~enabled, i = 0; stale != 0; stale >>= 1, ++i) {
    if (stale & 1u) glDisableVertexAttribArray(i);
  }
  wasEnabled = enabled;
}

void RenderCommandEncoder::applyTextures(StageTextures& stage, GLenum firstUnit) {
  // Shifting the mask ends the loop after the highest marked slot, and unmarked slots keep their
  // bindings.
  for (uint32_t dirty = stage.dirty, i = 0; dirty != 0; dirty >>= 1, ++i) {
    if ((dirty & 1u) == 0) continue;
    glActiveTexture(firstUnit + i);
    const auto& texture = stage.textures[i];
    if (texture) {
      glBindTexture(texture->glTarget(), texture->glTexture());
    } else {
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    const auto& sampler = stage.samplers[i];
    // glBindSampler counts units from 0, unlike glActiveTexture, so GL_TEXTURE0 is taken off: a
    // first unit of GL_TEXTURE0 + 8 and slot 2 give unit 10. Sampler 0 leaves the texture's own
    // parameters in force.
    glBindSampler(firstUnit - GL_TEXTURE0 + i, sampler ? sampler->glSampler() : 0);
  }
  stage.dirty = 0;
}

}  // namespace mtl
