// Places the linear children of a layout left to right along its top (or
// bottom, or middle, by gravity), each after the previous one's right edge.
#pragma once

#include "engine/ui/LayoutManager.h"

namespace engine::ui {

class LinearHorizontalLayoutManager : public LayoutManager {
 public:
  static LinearHorizontalLayoutManager* create();
  void doLayout(LayoutProtocol* layout) override;

 private:
  LinearHorizontalLayoutManager() = default;
};

}  // namespace engine::ui
