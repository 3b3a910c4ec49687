// The sprite scene of the frame-rate benchmark: N textured 32 x 32 sprites that
// move and bounce off the edges of a 1280 x 800 window, each moved by its own
// scheduled update. Positions and speeds come from a fixed seed, so every run
// draws the same frames.
#pragma once

#include <cstddef>

namespace engine {
class Scene;
}

namespace bench {

constexpr float kSceneWidth = 1280.0f;
constexpr float kSceneHeight = 800.0f;

// A new autoreleased scene of count bouncing sprites, or null without a graphics device.
engine::Scene* createBouncingSpriteScene(std::size_t count);

}  // namespace bench
