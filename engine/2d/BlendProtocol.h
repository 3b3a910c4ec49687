// Nodes whose drawing blends with a settable function.
#pragma once

#include "engine/base/BlendFunc.h"

namespace engine {

class BlendProtocol {
 public:
  virtual ~BlendProtocol() = default;
  virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
  virtual const BlendFunc& getBlendFunc() const = 0;
};

}  // namespace engine
