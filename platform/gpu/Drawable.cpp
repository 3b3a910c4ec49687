#include "platform/gpu/Drawable.h"

#include "platform/gpu/Layer.h"

namespace mtl {

void Drawable::present() { layer_.present(*this); }

}  // namespace mtl
