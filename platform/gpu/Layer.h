// The window's layer: hands out drawables and shows presented ones in the window.
//
// A drawable is an off-screen texture of the drawable size (row 0 on top, like every
// texture here). Presenting blits it upside down into the window's default
// framebuffer, whose row 0 is the bottom, and then calls the present handler, which
// the window sets to swap its buffers. The GL context of the window must be current.
// A window presenter, when given one, shows presented drawables from its own thread
// instead (see WindowPresenter).
//
// A frame that changes only part of the picture may draw only there (see
// Drawable::limitTo): the layer knows for each of its textures where it still
// shows an older frame than the last presented one, so each is mended where
// it is behind, and a window presenter puts only the new part into the window.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/gpu/ScissorRegion.h"
#include "platform/gpu/Types.h"

namespace mtl {

class Device;
class Drawable;
class Texture;
class WindowPresenter;

class Layer {
 public:
  Layer();
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  struct DrawableSize {
    double width = 0;
    double height = 0;
  };

  void setDevice(std::shared_ptr<Device> device);
  const std::shared_ptr<Device>& device() const { return device_; }
  void setPixelFormat(PixelFormat format);
  PixelFormat pixelFormat() const { return pixelFormat_; }
  void setDrawableSize(double width, double height);
  DrawableSize drawableSize() const { return size_; }
  // Kept for callers that switch it; every drawable can be read back here.
  void setFramebufferOnly(bool framebufferOnly) { framebufferOnly_ = framebufferOnly; }
  bool framebufferOnly() const { return framebufferOnly_; }
  // Presenting goes back to this thread: the handler runs after each blit here, so a
  // window presenter given before is ended.
  void setPresentHandler(std::function<void()> handler);
  void setPresenter(std::unique_ptr<WindowPresenter> presenter);
  WindowPresenter* presenter() const { return presenter_.get(); }

  // The next of three drawables in turn; null without a device or with an empty size.
  // A drawable must not outlive its layer.
  std::shared_ptr<Drawable> nextDrawable();
  void present(const Drawable& drawable);
  // Where the drawable's texture must be drawn for a frame that differs from
  // the last presented one only inside `changed`: that, and wherever the
  // texture still shows an older frame; all of it for a texture never drawn.
  ScissorRegion areaToDraw(const Drawable& drawable, const ScissorRegion& changed);
  // Shows the last presented drawable again, for a window whose picture was
  // damaged while nothing new is drawn; nothing before the first present.
  void presentAgain();

 private:
  static constexpr size_t kDrawableCount = 3;

  void presentTexture(const std::shared_ptr<Texture>& texture, const std::optional<ScissorRegion>& changed);
  // The index of the texture among the layer's; kDrawableCount for none.
  size_t slotOf(const Texture* texture) const;

  std::shared_ptr<Device> device_;
  PixelFormat pixelFormat_ = PixelFormat::BGRA8Unorm;
  DrawableSize size_;
  bool framebufferOnly_ = true;
  std::function<void()> presentHandler_;
  std::unique_ptr<WindowPresenter> presenter_;
  std::array<std::shared_ptr<Texture>, kDrawableCount> textures_;
  // The drawable of each texture, handed out again when nobody else holds it.
  std::array<std::shared_ptr<Drawable>, kDrawableCount> drawables_;
  // Where each texture differs from the last presented frame.
  std::array<ScissorRegion, kDrawableCount> behind_;
  size_t next_ = 0;
  std::shared_ptr<Texture> lastPresented_;
};

}  // namespace mtl
