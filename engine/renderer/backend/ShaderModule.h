#pragma once

#include <cstddef>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

// One compiled shader stage. The shader cache shares modules by the hash of
// their source text, which it stores here.
class ShaderModule : public Ref {
 public:
  ShaderStage getShaderStage() const { return _stage; }
  size_t getHashValue() const { return _hash; }
  void setHashValue(size_t hash) { _hash = hash; }

 protected:
  explicit ShaderModule(ShaderStage stage) : _stage(stage) {}

  ShaderStage _stage;
  size_t _hash = 0;
};

}  // namespace engine::backend
