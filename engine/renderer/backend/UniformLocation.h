#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/renderer/backend/Types.h"

namespace engine::backend {

// Where a uniform lives: a byte offset in the vertex stage's uniform buffer and
// one in the fragment stage's (-1 when the stage lacks it), and which are valid.
struct UniformLocation {
  int32_t vertexLocation = -1;
  int32_t fragmentLocation = -1;
  ShaderStage shaderStage = ShaderStage::VERTEX;

  bool operator==(const UniformLocation&) const = default;

  // A uniform that neither stage has.
  bool isValid() const { return vertexLocation >= 0 || fragmentLocation >= 0; }
};

struct UniformLocationHash {
  size_t operator()(const UniformLocation& location) const {
    return (static_cast<size_t>(static_cast<uint32_t>(location.vertexLocation)) << 4) |
           (static_cast<size_t>(location.shaderStage) & 15u) |
           (static_cast<size_t>(static_cast<uint32_t>(location.fragmentLocation)) << 8);
  }
};

}  // namespace engine::backend
