#include "platform/gpu/Layer.h"

#include <epoxy/gl.h>

#include "platform/gpu/Device.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/GlResources.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/WindowPresenter.h"

namespace mtl {

Layer::Layer() = default;

// The presenter goes first: it may still hold a drawable's texture.
Layer::~Layer() { presenter_.reset(); }

void Layer::setPresentHandler(std::function<void()> handler) {
  presenter_.reset();
  presentHandler_ = std::move(handler);
}

void Layer::setPresenter(std::unique_ptr<WindowPresenter> presenter) { presenter_ = std::move(presenter); }

void Layer::setDevice(std::shared_ptr<Device> device) {
  device_ = std::move(device);
  textures_ = {};
  drawables_ = {};
  lastPresented_.reset();
}

void Layer::setPixelFormat(PixelFormat format) {
  pixelFormat_ = format;
  textures_ = {};
  drawables_ = {};
}

void Layer::setDrawableSize(double width, double height) {
  size_ = {width, height};
  textures_ = {};
  drawables_ = {};
}

std::shared_ptr<Drawable> Layer::nextDrawable() {
  const auto width = static_cast<size_t>(size_.width), height = static_cast<size_t>(size_.height);
  if (!device_ || width == 0 || height == 0) return nullptr;
  auto& texture = textures_[next_];
  auto& drawable = drawables_[next_];
  next_ = (next_ + 1) % kDrawableCount;
  if (!texture) {
    auto descriptor = TextureDescriptor::texture2DDescriptor(pixelFormat_, width, height, false);
    descriptor.usage = TextureUsageRenderTarget | TextureUsageShaderRead;
    texture = device_->newTexture(descriptor);
    if (!texture) return nullptr;
    behind_[slotOf(texture.get())] = ScissorRegion({0, 0, width, height});
  }
  if (!drawable || drawable.use_count() != 1 || drawable->texture() != texture) {
    drawable = std::make_shared<Drawable>(*this, texture);
  }
  drawable->changed_.reset();
  return drawable;
}

size_t Layer::slotOf(const Texture* texture) const {
  for (size_t i = 0; i < kDrawableCount; ++i) {
    if (textures_[i] && textures_[i].get() == texture) return i;
  }
  return kDrawableCount;
}

ScissorRegion Layer::areaToDraw(const Drawable& drawable, const ScissorRegion& changed) {
  const Texture* texture = drawable.texture().get();
  if (texture == nullptr) return changed;
  const ScissorRect whole{0, 0, texture->width(), texture->height()};
  const size_t slot = slotOf(texture);
  if (slot == kDrawableCount) return ScissorRegion(whole);
  ScissorRegion area = changed;
  area.add(behind_[slot]);
  area = area.intersection(whole);
  // Drawn and not yet presented, the area shows a frame the window has not.
  behind_[slot] = area;
  return area;
}

void Layer::present(const Drawable& drawable) {
  if (!device_ || !drawable.texture()) return;
  lastPresented_ = drawable.texture();
  const size_t shown = slotOf(lastPresented_.get());
  const ScissorRegion whole({0, 0, lastPresented_->width(), lastPresented_->height()});
  const ScissorRegion changed = drawable.changedArea().value_or(whole);
  for (size_t i = 0; i < kDrawableCount; ++i) {
    if (i == shown) {
      behind_[i] = {};
    } else {
      behind_[i].add(changed);
    }
  }
  presentTexture(lastPresented_, drawable.changedArea());
}

// The last texture is one of the layer's three, into which nothing is drawn
// again before the frames of the other two were presented, by when the window
// presenter has shown it (it holds at most two frames); or it is one the layer
// already let go of for a new size.
void Layer::presentAgain() {
  if (device_ && lastPresented_) presentTexture(lastPresented_, std::nullopt);
}

// Without a window presenter the whole texture goes into the window's back
// buffer, which holds nothing of earlier frames after a swap.
void Layer::presentTexture(const std::shared_ptr<Texture>& shown, const std::optional<ScissorRegion>& changed) {
  if (presenter_ && presenter_->present(shown, changed)) return;
  const Texture& texture = *shown;
  GlResources& resources = *device_->glResources();
  GLuint read = resources.framebuffer({texture.glTexture(), GL_TEXTURE_2D, 0}, {}, 0, {});
  resources.claimForOtherWork();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const auto w = static_cast<GLint>(texture.width()), h = static_cast<GLint>(texture.height());
  glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (presentHandler_) presentHandler_();
}

}  // namespace mtl
