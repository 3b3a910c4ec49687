// Nodes that draw one texture.
#pragma once

#include "engine/2d/BlendProtocol.h"

namespace engine {

class Texture2D;

class TextureProtocol : public BlendProtocol {
 public:
  virtual Texture2D* getTexture() const = 0;
  virtual void setTexture(Texture2D* texture) = 0;
};

}  // namespace engine
