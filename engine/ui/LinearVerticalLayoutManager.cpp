/*
 * Arranges a column from the container's top edge downwards, lowering a running top boundary past
 * each linear child in turn.
 */
#include "engine/ui/LinearVerticalLayoutManager.h"

#include <new>

namespace engine::ui {

LinearVerticalLayoutManager* LinearVerticalLayoutManager::create() {
  auto* made = new (std::nothrow) LinearVerticalLayoutManager();
  if (made != nullptr) made->autorelease();
  return made;
}

void LinearVerticalLayoutManager::doLayout(LayoutProtocol* layout) {
  const Size layoutSize = layout->getLayoutContentSize();
  float topBoundary = layoutSize.height;
  forEachLinearChild(layout, [&](Widget* child, LinearLayoutParameter* parameter) {
    const Vec2 anchor = child->getAnchorPoint();
    const Size size = child->getBoundingBox().size;
    // In a container 300 high, a child 40 high with anchor 0.5 gets y 280, and a top margin of 10
    // makes it 270.
    float y = topBoundary - (1.0f - anchor.y) * size.height;
    float x = 0.0f;
    switch (parameter->getGravity()) {
      case LinearLayoutParameter::LinearGravity::RIGHT:
        x = layoutSize.width - (1.0f - anchor.x) * size.width;
        break;
      case LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL:
        x = layoutSize.width / 2.0f - size.width * (0.5f - anchor.x);
        break;
      default:
        x = anchor.x * size.width;
        break;
    }
    const Margin& margin = parameter->getMargin();
    child->setPosition(Vec2(x + margin.left, y - margin.top));
    // Taken from the final position, so the top margin is included. In the same example a bottom
    // margin of 5 gives 270 - 20 - 5 = 245 for the next child.
    topBoundary = child->getPosition().y - anchor.y * child->getBoundingBox().size.height - margin.bottom;
  });
}

}  // namespace engine::ui
