// One frame's image of a layer: an off-screen texture that present shows in the window.
#pragma once

#include <memory>

namespace mtl {

class Layer;
class Texture;

class Drawable {
 public:
  Drawable(Layer& layer, std::shared_ptr<Texture> texture) : layer_(layer), texture_(std::move(texture)) {}

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Layer& layer() const { return layer_; }
  // Shows the texture in the window now.
  void present();

 private:
  Layer& layer_;
  std::shared_ptr<Texture> texture_;
};

}  // namespace mtl
