// The demo's sprite: an orange and white checker board of 8 x 8 cells drawn by
// a real Sprite from a texture made in code. It needs the backend's device, so
// a window must be made and installed in the director first.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/renderer/Texture2D.h"

namespace demo {

// A size x size point board whose bottom-left corner is its position, or null
// without a graphics device.
inline engine::Sprite* createCheckerSprite(float size) {
  constexpr int kPixels = 64;
  constexpr int kCell = 8;
  std::vector<uint8_t> pixels(kPixels * kPixels * 4);
  for (int y = 0; y < kPixels; ++y) {
    for (int x = 0; x < kPixels; ++x) {
      const bool orange = ((x / kCell) + (y / kCell)) % 2 == 0;
      uint8_t* p = &pixels[static_cast<size_t>(y * kPixels + x) * 4];
      p[0] = 255;
      p[1] = orange ? 140 : 255;
      p[2] = orange ? 0 : 255;
      p[3] = 255;
    }
  }
  auto* texture = new (std::nothrow) engine::Texture2D();
  if (texture == nullptr) return nullptr;
  const bool made = texture->initWithData(pixels.data(), static_cast<int64_t>(pixels.size()),
                                          engine::Texture2D::PixelFormat::RGBA8888,
                                          engine::Texture2D::PixelFormat::RGBA8888, kPixels, kPixels,
                                          engine::Size(kPixels, kPixels));
  engine::Sprite* sprite = nullptr;
  if (made) {
    // Nearest filtering keeps the cells' edges sharp when the board is scaled up.
    texture->setAliasTexParameters();
    sprite = engine::Sprite::createWithTexture(texture);
  }
  texture->release();
  if (sprite == nullptr) return nullptr;
  sprite->setAnchorPoint(engine::Vec2(0, 0));
  sprite->setScale(size / kPixels);
  return sprite;
}

}  // namespace demo
