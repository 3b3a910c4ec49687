/*
 * Builds a scene of moving sprites that share one texture painted in memory.
 * createBouncingSpriteScene makes the texture, then takes each sprite's position and velocity from
 * a single seeded generator and adds the sprite to the scene. A sprite schedules its own update
 * when it is created, so once the scene runs, the engine's update calls move it and nothing here
 * has to drive it. If the texture or a sprite can't be made, the caller gets null.
 */
#include "BouncingSprites.h"

#include <cstdint>
#include <new>
#include <random>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/Texture2D.h"

namespace bench {
namespace {

constexpr int kSpritePixels = 32;

// A sprite that moves by its velocity every update and turns back at the edges.
class BouncingSprite : public engine::Sprite {
 public:
  static BouncingSprite* create(engine::Texture2D* texture, engine::Vec2 position, engine::Vec2 velocity) {
    auto* sprite = new (std::nothrow) BouncingSprite();
    if (sprite == nullptr) return nullptr;
    if (!sprite->initWithTexture(texture)) {
      delete sprite;
      return nullptr;
    }
    sprite->autorelease();
    // Puts the position at the sprite's corner, which the edge tests in update rely on: x may run
    // from 0 to 1280 - 32 = 1248.
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(position);
    sprite->_velocity = velocity;
    sprite->scheduleUpdate();
    return sprite;
  }

  void update(float delta) override {
    engine::Vec2 position = getPosition() + _velocity * delta;
    // Turning back undoes the step and takes one the other way. From x = 1247 at speed 120 and
    // delta 1/60, the step reaches 1249, the speed becomes -120, and adding 2 * -2 gives 1245.
    if (position.x < 0 || position.x > kSceneWidth - kSpritePixels) {
      _velocity.x = -_velocity.x;
      position.x += 2 * _velocity.x * delta;
    }
    if (position.y < 0 || position.y > kSceneHeight - kSpritePixels) {
      _velocity.y = -_velocity.y;
      position.y += 2 * _velocity.y * delta;
    }
    setPosition(position);
  }

 private:
  engine::Vec2 _velocity;
};

// A ringed disc with a transparent border, so blending does real work.
engine::Texture2D* createSpriteTexture() {
  std::vector<uint8_t> pixels(kSpritePixels * kSpritePixels * 4);
  for (int y = 0; y < kSpritePixels; ++y) {
    for (int x = 0; x < kSpritePixels; ++x) {
      // Doubled coordinates keep the centre between pixels 15 and 16 in whole numbers: x = 0 gives
      // -31 and x = 31 gives 31. Radii double too, so the disc's 32 means 16 pixels and the ring
      // starts at 24, or 12 pixels.
      const int dx = 2 * x - kSpritePixels + 1;
      const int dy = 2 * y - kSpritePixels + 1;
      const int r2 = dx * dx + dy * dy;
      uint8_t* p = &pixels[static_cast<size_t>(y * kSpritePixels + x) * 4];
      const bool inside = r2 < kSpritePixels * kSpritePixels;
      const bool ring = r2 > (kSpritePixels - 8) * (kSpritePixels - 8);
      p[0] = 255;
      p[1] = ring ? 200 : 90;
      p[2] = ring ? 40 : 220;
      p[3] = inside ? 255 : 0;
    }
  }
  auto* texture = new (std::nothrow) engine::Texture2D();
  if (texture == nullptr) return nullptr;
  if (!texture->initWithData(pixels.data(), static_cast<int64_t>(pixels.size()),
                             engine::Texture2D::PixelFormat::RGBA8888, engine::Texture2D::PixelFormat::RGBA8888,
                             kSpritePixels, kSpritePixels, engine::Size(kSpritePixels, kSpritePixels))) {
    texture->release();
    return nullptr;
  }
  // The sprites are drawn at their own size on whole or fractional pixels, as
  // testsprite2 draws its sprites: both sample the nearest texel, so both do
  // the same work per pixel.
  texture->setAliasTexParameters();
  return texture;
}

}  // namespace

engine::Scene* createBouncingSpriteScene(std::size_t count) {
  engine::Texture2D* texture = createSpriteTexture();
  if (texture == nullptr) return nullptr;
  auto* scene = engine::Scene::create();
  std::mt19937 random(20261216);
  std::uniform_real_distribution<float> xs(0.0f, kSceneWidth - kSpritePixels);
  std::uniform_real_distribution<float> ys(0.0f, kSceneHeight - kSpritePixels);
  // Units per second, since update multiplies by delta; at 1/60 a sprite moves at most 4 units per
  // axis.
  std::uniform_real_distribution<float> speeds(-240.0f, 240.0f);
  for (std::size_t i = 0; i < count && scene != nullptr; ++i) {
    auto* sprite = BouncingSprite::create(texture, engine::Vec2(xs(random), ys(random)),
                                          engine::Vec2(speeds(random), speeds(random)));
    if (sprite == nullptr) {
      // The partly filled scene is autoreleased, so dropping the pointer is enough.
      scene = nullptr;
      break;
    }
    scene->addChild(sprite);
  }
  // Gives up the creator's reference on success and failure alike, which is why the loop breaks
  // instead of returning.
  texture->release();
  return scene;
}

}  // namespace bench
