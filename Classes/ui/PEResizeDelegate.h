// Something that follows the size of the window it lives in.
#pragma once

namespace engine {
class Size;
}  // namespace engine

class PEResizeDelegate {
 public:
  virtual void resize(const engine::Size& size) = 0;

 protected:
  // Never deleted through this interface.
  ~PEResizeDelegate() = default;
};
