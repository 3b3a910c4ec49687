// The home grid: placing items in rows, the background with its edge strip,
// the page arrows and the rule that keeps a drag from tapping a card.
#include "home/HomeSelector.h"

#include <cmath>

#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "shell/AppDelegate.h"
#include "ui/PEButton.h"
#include "ui/PEClippingLayer.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color4B kGridColor(246, 246, 246, 255);
const engine::Color3B kArrowGreen(2, 182, 135);
// Room above the first row and between rows.
constexpr float kRowGap = 20.0f;
// The edge strip is this wide; the clip shows its right-most 2 points.
constexpr float kStripWidth = 5.0f;

}  // namespace

HomeSelector::HomeSelector(engine::Layer* rootLayer, engine::Layer* parentLayer)
    : PEBaseLayer(rootLayer, parentLayer) {}

// The buttons are detached here, before the base class's destructor runs.
HomeSelector::~HomeSelector() { removeAllItems(); }

bool HomeSelector::init(const engine::Size& size) {
  if (!PEBaseLayer::init(size)) return false;
  // Needs the content size that the base init has just set, as the background is built to that
  // size.
  setBackgroundColor(kGridColor);
  scrollingLayer = PEScrollingLayer::create(0, size.width, size.height);
  if (scrollingLayer == nullptr) return false;
  scrollingLayer->setScrollRect(engine::Rect(0, 0, size.width, size.height));
  // Nothing to drag until the rows outgrow the view.
  scrollingLayer->horizontalScrollEnabled = false;
  scrollingLayer->verticalScrollEnabled = false;
  scrollingLayer->setPosition(0, 0);
  // Order 100 keeps the rows above the background, which is added at order 0 whenever it is
  // replaced.
  addChild(scrollingLayer, 100);
  return true;
}

void HomeSelector::setItemsPerPage(int n) { itemsPerPage = n < 2 ? 1 : n; }

void HomeSelector::setContentSize(const engine::Size& size) {
  PEBaseLayer::setContentSize(size);
  // The size may be set before init has made the scrolling layer.
  if (scrollingLayer == nullptr) return;
  scrollingLayer->setContentSize(size);
  scrollingLayer->verticalScrollEnabled = scrollingLayer->getScrollRect().size.height > size.height;
  // Rows are placed at negative y below the inner node's origin, so the origin belongs at the top
  // edge of the view.
  scrollingLayer->innerNode->setPosition(0, size.height);
}

// Fits the view, the background and the scrolling switch to a new size; no item is laid out again
// here. The content size goes first because setBackgroundColor reads it. An alpha of 0 stands for
// "no colour set" and leaves the background alone.
void HomeSelector::resize(const engine::Size& size) {
  setContentSize(size);
  if (backgroundColor.a != 0) setBackgroundColor(backgroundColor);
  if (scrollingLayer == nullptr) return;
  scrollingLayer->resize(size);
  scrollingLayer->verticalScrollEnabled = scrollingLayer->getScrollRect().size.height > size.height;
  scrollingLayer->innerNode->setPosition(0, size.height);
}

// Places an item by its index, counted along the rows, and fits the scrollable height to it. The
// height comes from this item's row alone, so it counts on the bottom row being laid out last.
void HomeSelector::layoutItem(PEButton* item, int index) {
  const float width = getContentSize().width;
  const float view = scrollingLayer->getContentSize().height;
  const float w = item->getContentSize().width * item->getScaleX();
  const float h = item->getContentSize().height * item->getScaleY();
  const int column = index % columns;
  const int row = index / columns;
  const float gap = (width - columns * w) / (columns + 1);
  // The position is the item's centre. With width 1000, 3 columns and items 200 wide the gap is
  // 100 and the centres fall at 200, 500 and 800, which leaves 100 at both edges as well. With
  // items 150 high the first row is centred at -95, so its top lies 20 below the edge, and the
  // second at -265.
  item->setPosition(gap / 2 + column * (w + gap) + (w + gap) / 2,
                    -kRowGap / 2 - row * (h + kRowGap) - (h + kRowGap) / 2);
  // Two rows of 150 need 2 * 170 + 20 = 360. In a view of 300 the grid then scrolls; in a view of
  // 400 it does not, unless getItemOffset adds extra height.
  const float needed = (row + 1) * (h + kRowGap) + kRowGap;
  const float height = std::max(view, needed) + getItemOffset();
  scrollingLayer->setScrollRect(engine::Rect(0, 0, scrollingLayer->getContentSize().width, height));
  scrollingLayer->verticalScrollEnabled = height > view;
  scrollingLayer->innerNode->setPosition(0, view);
  // A button that is already in the grid is just moved, so laying it out again does not add it
  // twice.
  if (item->getParent() == nullptr) scrollingLayer->innerNode->addChild(item);
}

// The map is sorted by index, so a highest key equal to the count less one proves that there is no
// gap: 0, 1, 2 gives 3 at once. For 0, 2 the walk expects 1, meets 2 and returns 1. This relies on
// the keys not being negative, which addItem sees to for negative requests.
int HomeSelector::firstFreeIndex() const {
  if (itemsByIndex.empty()) return 0;
  const int count = static_cast<int>(itemsByIndex.size());
  if (itemsByIndex.rbegin()->first == count - 1) return count;
  int k = 0;
  for (const auto& entry : itemsByIndex) {
    if (entry.first != k) return k;
    ++k;
  }
  return k;
}

bool HomeSelector::addItem(PEButton* item, int index) {
  if (index < 0) index = firstFreeIndex();
  const auto taken = itemsByIndex.find(index);
  // The button shown there stays in the grid, out of sight.
  if (taken != itemsByIndex.end()) taken->second->setPosition(kParkedPosition, kParkedPosition);
  layoutItem(item, index);
  // A button that lost its index stays in this list although the map forgets it, so removeAllItems
  // can still detach it.
  items.push_back(item);
  itemsByIndex[index] = item;
  return true;
}

void HomeSelector::removeAllItems() {
  for (PEButton* item : items) item->removeFromParent();
  items.clear();
  itemsByIndex.clear();
}

// Builds a new background of the current size and swaps it for the old one. The colour is
// remembered so that resize can build it again.
void HomeSelector::setBackgroundColor(const engine::Color4B& color) {
  const engine::Size size = getContentSize();
  PEClippingLayer* clip = PEClippingLayer::create();
  clip->setContentSize(size);
  clip->addChild(engine::LayerColor::create(color, size.width, size.height));
  if (engine::ui::Scale9Sprite* strip = createScale9Sprite("tolva_rect_navi.png")) {
    const float s = AppDelegate::getInstance()->getResourceScaleFactor();
    strip->setAnchorPoint(engine::Vec2(0, 0));
    // The strip runs from -3 to 2, and the clip cuts off what lies left of 0.
    strip->setPosition(2 - kStripWidth, 0);
    // The size is multiplied by the resource scale and the node is scaled back by it: at a factor
    // of 2 the strip is 10 wide and shown at 5. This shrinks the image's fixed borders along with
    // it instead of drawing them too large.
    strip->setContentSize(engine::Size(kStripWidth * s, (size.height + 4) * s));
    strip->setScale(1 / s);
    clip->addChild(strip);
  }
  if (background != nullptr) background->removeFromParent();
  background = clip;
  addChild(background, 0);
  backgroundColor = color;
}

// The remembered colour is left as it was, so the next resize replaces this node with the plain
// background.
void HomeSelector::setBackgroundLayer(engine::Node* node) {
  if (background != nullptr) background->removeFromParent();
  background = node;
  if (background != nullptr) addChild(background, 0);
}

// The same gap that layoutItem uses, for an item width already scaled.
float HomeSelector::getColumnSpacing(float itemWidth) const {
  return (getContentSize().width - columns * itemWidth) / (columns + 1);
}

PEButton* HomeSelector::createArrowButton(const engine::Size& size, bool flipped) {
  auto* node = engine::Node::create();
  node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  node->setContentSize(size);
  const float s = AppDelegate::getInstance()->getResourceScaleFactor();
  if (engine::ui::Scale9Sprite* face = createScale9Sprite("tolva_button_radius16.png")) {
    face->setColor(kArrowGreen);
    face->setContentSize(engine::Size(size.width * s, size.height * s));
    face->setScale(1 / s);
    face->setPosition(size.width / 2, size.height / 2);
    node->addChild(face);
  }
  if (engine::Sprite* arrow = createSprite("home_button_arrow.png")) {
    arrow->setFlippedX(flipped);
    const float own = arrow->getContentSize().width;
    // The arrow takes half the button's width: on a button 60 wide, an image 40 wide is scaled by
    // 0.75 to 30. The test avoids a division by zero.
    if (own > 0) arrow->setScale(size.width * 0.5f / own);
    arrow->setPosition(size.width * 0.5f, size.height * 0.5f + 2);
    node->addChild(arrow);
  }
  return PEButton::create(node, engine::Vec2(0.5f, 0.5f));
}

// The glide is tested first because it goes on after the finger has left. A drag counts just along
// an axis that can scroll: in a vertical grid a move of 40 sideways and 10 down is still a tap, 33
// down is a scroll, and exactly 32 is not.
bool HomeSelector::isScrolling(const ScrollState& state) {
  if (std::fabs(state.velocity.x) > kGlideSpeed || std::fabs(state.velocity.y) > kGlideSpeed) return true;
  // Without a finger down the touch points are left over from an earlier touch and must not be
  // compared.
  if (state.touchCount <= 0) return false;
  const engine::Vec2 moved = state.touchLocation - state.touchStart;
  return (state.horizontalScroll && std::fabs(moved.x) > kDragSlop) ||
         (state.verticalScroll && std::fabs(moved.y) > kDragSlop);
}

bool HomeSelector::isScrolling() const {
  if (scrollingLayer == nullptr) return false;
  return isScrolling({scrollingLayer->getVelocity(), scrollingLayer->getTouchCount(),
                      scrollingLayer->getTouchStart(), scrollingLayer->getLastPoint(),
                      scrollingLayer->horizontalScrollEnabled, scrollingLayer->verticalScrollEnabled});
}
