/*
 * Stores the changed area, then leaves working out the draw area and presenting to the layer.
 */
#include "platform/gpu/Drawable.h"

#include "platform/gpu/Layer.h"

namespace mtl {

ScissorRegion Drawable::limitTo(const ScissorRegion& changed) {
  changed_ = changed;
  return layer_.areaToDraw(*this, changed);
}

void Drawable::present() { layer_.present(*this); }

}  // namespace mtl
