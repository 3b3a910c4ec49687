// How a layout manager sees the container it arranges.
#pragma once

#include <vector>

#include "engine/math/Size.h"

namespace engine {

class Node;

namespace ui {

class LayoutManager;

class LayoutProtocol {
 public:
  virtual ~LayoutProtocol() = default;

  // A new manager for the current layout type; null when children stay put.
  virtual LayoutManager* createLayoutManager() = 0;
  virtual Size getLayoutContentSize() const = 0;
  virtual const std::vector<Node*>& getLayoutElements() const = 0;
  virtual void doLayout() = 0;
};

}  // namespace ui
}  // namespace engine
