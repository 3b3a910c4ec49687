/*
 * Arranges a row in one pass over the linear children, carrying a running left boundary from each
 * child to the next.
 */
#include "engine/ui/LinearHorizontalLayoutManager.h"

#include <new>

namespace engine::ui {

LinearHorizontalLayoutManager* LinearHorizontalLayoutManager::create() {
  auto* made = new (std::nothrow) LinearHorizontalLayoutManager();
  if (made != nullptr) made->autorelease();
  return made;
}

void LinearHorizontalLayoutManager::doLayout(LayoutProtocol* layout) {
  const Size layoutSize = layout->getLayoutContentSize();
  float leftBoundary = 0.0f;
  forEachLinearChild(layout, [&](Widget* child, LinearLayoutParameter* parameter) {
    const Vec2 anchor = child->getAnchorPoint();
    const Size size = child->getBoundingBox().size;
    // A position is where the anchor goes. With the boundary at 50, a width of 100 and an anchor
    // of 0.5, x is 100 and the box spans 50 to 150.
    float x = leftBoundary + anchor.x * size.width;
    float y = 0.0f;
    switch (parameter->getGravity()) {
      case LinearLayoutParameter::LinearGravity::BOTTOM:
        y = anchor.y * size.height;
        break;
      case LinearLayoutParameter::LinearGravity::CENTER_VERTICAL:
        y = layoutSize.height / 2.0f - size.height * (0.5f - anchor.y);
        break;
      default:
        y = layoutSize.height - (1.0f - anchor.y) * size.height;
        break;
    }
    const Margin& margin = parameter->getMargin();
    child->setPosition(Vec2(x + margin.left, y - margin.top));
    // Read after the child is placed, so its left margin is already included.
    leftBoundary = child->getRightBoundary() + margin.right;
  });
}

}  // namespace engine::ui
