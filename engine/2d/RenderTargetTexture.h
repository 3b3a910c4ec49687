// Render textures and grids draw into textures of their own: linear-filtered,
// clamped, marked for use as a render target.
#pragma once

#include "engine/renderer/backend/PixelFormat.h"

namespace engine {

class Texture2D;

// A new texture (one reference for the caller), or null when the device
// cannot make one.
Texture2D* newRenderTargetTexture(backend::PixelFormat format, int width, int height, bool premultiplied);

}  // namespace engine
