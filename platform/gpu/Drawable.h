// One frame's image of a layer: an off-screen texture that present shows in the window.
#pragma once

#include <memory>
#include <optional>

#include "platform/gpu/ScissorRegion.h"

namespace mtl {

class Layer;
class Texture;

class Drawable {
 public:
  Drawable(Layer& layer, std::shared_ptr<Texture> texture) : layer_(layer), texture_(std::move(texture)) {}

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Layer& layer() const { return layer_; }
  // For a frame that differs from the one presented last only inside
  // `changed` (origin at the top left): the area of the texture to draw, which
  // also holds wherever the texture still shows an older frame. Presenting
  // then tells the window that only `changed` is new.
  ScissorRegion limitTo(const ScissorRegion& changed);
  // What presenting tells the window is new; unset, the whole picture.
  const std::optional<ScissorRegion>& changedArea() const { return changed_; }
  // Shows the texture in the window now.
  void present();

 private:
  friend class Layer;
  Layer& layer_;
  std::shared_ptr<Texture> texture_;
  std::optional<ScissorRegion> changed_;
};

}  // namespace mtl
