#include "platform/gpu/Drawable.h"

#include "platform/gpu/Layer.h"

namespace mtl {

ScissorRect Drawable::limitTo(const ScissorRect& changed) {
  changed_ = changed;
  return layer_.areaToDraw(*this, changed);
}

void Drawable::present() { layer_.present(*this); }

}  // namespace mtl
