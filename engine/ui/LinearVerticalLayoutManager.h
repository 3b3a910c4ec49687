// Places the linear children of a layout top to bottom along its left side
// (or right, or centre, by gravity), each below the previous one.
#pragma once

#include "engine/ui/LayoutManager.h"

namespace engine::ui {

class LinearVerticalLayoutManager : public LayoutManager {
 public:
  static LinearVerticalLayoutManager* create();
  void doLayout(LayoutProtocol* layout) override;

 private:
  LinearVerticalLayoutManager() = default;
};

}  // namespace engine::ui
