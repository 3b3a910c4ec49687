#pragma once

#include "engine/renderer/backend/Types.h"

namespace engine::backend {

// Blending of one draw. The defaults write every channel with blending off.
struct BlendDescriptor {
  ColorWriteMask writeMask = ColorWriteMask::ALL;
  bool blendEnabled = false;
  BlendOperation rgbBlendOperation = BlendOperation::ADD;
  BlendOperation alphaBlendOperation = BlendOperation::ADD;
  BlendFactor sourceRGBBlendFactor = BlendFactor::ONE;
  BlendFactor destinationRGBBlendFactor = BlendFactor::ZERO;
  BlendFactor sourceAlphaBlendFactor = BlendFactor::ONE;
  BlendFactor destinationAlphaBlendFactor = BlendFactor::ZERO;

  bool operator==(const BlendDescriptor&) const = default;
};

}  // namespace engine::backend
