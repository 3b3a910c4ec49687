/*
 * Creates and copies the base parameter: clone() gets an empty object of the right class from the
 * virtual createCloneInstance, then has the virtual copyProperties fill it, so subclasses override
 * those two.
 */
#include "engine/ui/LayoutParameter.h"

#include <new>

namespace engine::ui {

LayoutParameter* LayoutParameter::create() {
  auto* made = new (std::nothrow) LayoutParameter();
  if (made != nullptr) made->autorelease();
  return made;
}

LayoutParameter* LayoutParameter::clone() {
  LayoutParameter* copy = createCloneInstance();
  if (copy != nullptr) copy->copyProperties(this);
  return copy;
}

LayoutParameter* LayoutParameter::createCloneInstance() { return create(); }

void LayoutParameter::copyProperties(LayoutParameter* model) { _margin = model->_margin; }

}  // namespace engine::ui
