/*
 * Supplies the linear half of cloning: a linear instance, then the base margin plus the gravity,
 * which is copied only when the model is linear too.
 */
#include "engine/ui/LinearLayoutParameter.h"

#include <new>

namespace engine::ui {

LinearLayoutParameter* LinearLayoutParameter::create() {
  auto* made = new (std::nothrow) LinearLayoutParameter();
  if (made != nullptr) made->autorelease();
  return made;
}

LayoutParameter* LinearLayoutParameter::createCloneInstance() { return create(); }

void LinearLayoutParameter::copyProperties(LayoutParameter* model) {
  LayoutParameter::copyProperties(model);
  if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model)) _linearGravity = linear->_linearGravity;
}

}  // namespace engine::ui
