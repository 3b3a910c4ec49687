// Arranges the widget children of a layout container for one pass.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/LayoutProtocol.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class LayoutManager : public Ref {
 public:
  ~LayoutManager() override = default;
  virtual void doLayout(LayoutProtocol* layout) = 0;

 protected:
  LayoutManager() = default;

  // Calls place(child, parameter) for each widget child that carries a linear
  // parameter, in child order, holding the child for the call. The list is a
  // copy, so that a child's own callbacks cannot change it under the pass.
  template <class Place>
  static void forEachLinearChild(LayoutProtocol* layout, const Place& place) {
    const std::vector<Node*> elements = layout->getLayoutElements();
    for (Node* node : elements) {
      auto* child = dynamic_cast<Widget*>(node);
      if (child == nullptr) continue;
      auto* parameter = dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter());
      if (parameter == nullptr) continue;
      child->retain();
      place(child, parameter);
      child->release();
    }
  }
};

}  // namespace engine::ui
