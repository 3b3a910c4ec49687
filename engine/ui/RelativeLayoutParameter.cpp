/*
 * Creates autoreleased parameters and copies alignment and names between them, which is what
 * cloning needs.
 */
#include "engine/ui/RelativeLayoutParameter.h"

#include <new>

namespace engine::ui {

RelativeLayoutParameter* RelativeLayoutParameter::create() {
  auto* made = new (std::nothrow) RelativeLayoutParameter();
  if (made != nullptr) made->autorelease();
  return made;
}

LayoutParameter* RelativeLayoutParameter::createCloneInstance() { return create(); }

// A model of another type passes on only its base properties. The put flag is not copied, because
// it belongs to a layout run.
void RelativeLayoutParameter::copyProperties(LayoutParameter* model) {
  LayoutParameter::copyProperties(model);
  if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model)) {
    _relativeAlign = relative->_relativeAlign;
    _relativeLayoutName = relative->_relativeLayoutName;
    _relativeWidgetName = relative->_relativeWidgetName;
  }
}

}  // namespace engine::ui
