/*
 * Builds a menu from a list of items, turns touches into selection and activation, and computes
 * positions for the layouts. The create functions and init all end in initWithArray, which also
 * registers the touch listener. A touch runs from onTouchBegan through onTouchMoved to
 * onTouchEnded or onTouchCancelled, sharing _state, _selectedItem and _selectedWithCamera, and
 * _state keeps a second touch out while one is tracked. The layouts walk _children in order,
 * measuring first and placing second.
 */
#include "engine/2d/Menu.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Camera.h"
#include "engine/2d/MenuItem.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"

namespace engine {

namespace {

constexpr float kDefaultPadding = 5.0f;
// Gaps of the grid layouts, in points.
constexpr int kRowGap = 5;
constexpr int kColumnGap = 10;

// The larger of the running integer extent and a child's size; a size that
// is not a number leaves the extent as it is.
int widen(int extent, float size) {
  // The NaN test is needed because a comparison with NaN is false and would lead to the cast,
  // which is undefined for it. The cast drops fractions: extent 20 and size 32.7 give 32.
  return (std::isnan(size) || extent >= size) ? extent : static_cast<int>(size);
}

// The first count is a named argument, so it is not part of args. Arguments 3, 2, 0 give {3, 2},
// and a leading 0 gives an empty list. Nothing but the 0 stops the reading, so callers must pass
// it.
ValueVector countsUntilZero(int first, va_list args) {
  ValueVector counts;
  for (int count = first; count != 0; count = va_arg(args, int)) counts.emplace_back(count);
  return counts;
}

}  // namespace

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::create(MenuItem* item, ...) {
  va_list args;
  va_start(args, item);
  Menu* menu = createWithItems(item, args);
  va_end(args);
  return menu;
}

// The null ends the list that createWithItems reads. A null item ends it at once and gives an
// empty menu.
Menu* Menu::createWithItem(MenuItem* item) { return create(item, nullptr); }

Menu* Menu::createWithItems(MenuItem* firstItem, va_list args) {
  Vector<MenuItem*> items;
  for (MenuItem* item = firstItem; item != nullptr; item = va_arg(args, MenuItem*)) items.pushBack(item);
  return createWithArray(items);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
  return autoreleasedAfter(new (std::nothrow) Menu(),
                           [&items](Menu* menu) { return menu->initWithArray(items); });
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  _enabled = true;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  const Size& size = _director->getWinSize();
  setContentSize(size);
  // On a 960 by 640 window this is (480, 320). The layouts place children about the menu's origin,
  // so they gather around this point.
  setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));

  int z = 0;
  for (MenuItem* item : items) addChild(item, z++);

  _selectedItem = nullptr;
  _state = State::WAITING;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);

  auto* listener = EventListenerTouchOneByOne::create();
  // A touch that onTouchBegan accepts goes no further to later listeners; one it refuses does.
  listener->setSwallowTouches(true);
  // The lambdas hold a plain pointer to the menu, so the listener must not fire after the menu is
  // gone.
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  _touchListener = listener;
  return true;
}

std::string Menu::getDescription() const {
  char text[64];
  // The longest text, with an 11-character tag, takes 27 bytes including the terminator.
  std::snprintf(text, sizeof(text), "<Menu | Tag = %d>", _tag);
  return text;
}

void Menu::removeChild(Node* child, bool cleanup) {
  // Cleared before the base call, which may drop the last reference to the item. The touch stays
  // tracked with no selection, so moving it can still select another item.
  if (child == _selectedItem) _selectedItem = nullptr;
  Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
  if (_state == State::TRACKING_TOUCH) {
    if (_selectedItem != nullptr) {
      _selectedItem->unselected();
      _selectedItem = nullptr;
    }
    // Without this reset onTouchBegan would refuse every touch after the menu is shown again.
    _state = State::WAITING;
  }
  Layer::onExit();
}

// ---- Touches ----

bool Menu::onTouchBegan(Touch* touch, Event* /*event*/) {
  const Camera* camera = Camera::getVisitingCamera();
  if (_state != State::WAITING || !_visible || !_enabled || camera == nullptr) return false;
  // _visible covers only the menu itself, so a hidden ancestor has to be looked for separately.
  for (const Node* ancestor = _parent; ancestor != nullptr; ancestor = ancestor->getParent()) {
    if (!ancestor->isVisible()) return false;
  }
  _selectedItem = getItemForTouch(touch, camera);
  if (_selectedItem == nullptr) return false;
  _state = State::TRACKING_TOUCH;
  // Kept so that moves are tested through the camera the touch began with, whichever one is
  // visiting later.
  _selectedWithCamera = camera;
  _selectedItem->selected();
  return true;
}

void Menu::onTouchMoved(Touch* touch, Event* /*event*/) {
  MenuItem* current = getItemForTouch(touch, _selectedWithCamera);
  // Staying on the same item, or on none, changes nothing, so selected() is not repeated for each
  // small move. Leaving all items makes current null, and sliding back selects again.
  if (current == _selectedItem) return;
  if (_selectedItem != nullptr) _selectedItem->unselected();
  _selectedItem = current;
  if (_selectedItem != nullptr) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
  // The callback may remove the item or the menu; both live until it returns.
  retain();
  // The local pointer is needed because a callback that removes the item makes removeChild clear
  // _selectedItem, while the retain here must still be matched by a release.
  if (MenuItem* item = _selectedItem) {
    item->retain();
    item->unselected();
    item->activate();
    item->release();
  }
  // Set after the callback, so during it the menu still counts as tracking: onTouchBegan refuses
  // new touches, and onExit drops the selection.
  _state = State::WAITING;
  _selectedWithCamera = nullptr;
  release();
}

// Unselects the item without activating it, which is the difference from onTouchEnded.
void Menu::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
  retain();
  if (_selectedItem != nullptr) _selectedItem->unselected();
  _state = State::WAITING;
  release();
}

MenuItem* Menu::getItemForTouch(Touch* touch, const Camera* camera) {
  const Vec2 location = touch->getLocation();
  for (Node* child : _children) {
    auto* item = dynamic_cast<MenuItem*>(child);
    if (item == nullptr || !item->isVisible() || !item->isEnabled()) continue;
    // The box starts at (0, 0) because the test is made in the item's own space, reached through
    // its world-to-node transform.
    const Rect box(0.0f, 0.0f, item->getContentSize().width, item->getContentSize().height);
    if (isScreenPointInRect(location, camera, item->getWorldToNodeTransform(), box, nullptr)) return item;
  }
  return nullptr;
}

// ---- Layout ----

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
  // Starting at minus one padding cancels the gap added after the last child. Heights 40 and 20
  // with padding 5 total 65, so y starts at 32.5 and the centres land at 12.5 and -22.5.
  float total = -padding;
  for (const Node* child : _children) total += child->getContentSize().height * child->getScaleY() + padding;
  float y = total * 0.5f;
  for (Node* child : _children) {
    const float height = child->getContentSize().height * child->getScaleY();
    child->setPosition(Vec2(0.0f, y - height * 0.5f));
    y -= height + padding;
  }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
  float total = -padding;
  for (const Node* child : _children) total += child->getContentSize().width * child->getScaleX() + padding;
  // Works from the left edge to the right: widths 40 and 20 with padding 5 start at -32.5 and put
  // the centres at -12.5 and 22.5.
  float x = -total * 0.5f;
  for (Node* child : _children) {
    const float width = child->getContentSize().width * child->getScaleX();
    child->setPosition(Vec2(x + width * 0.5f, 0.0f));
    x += width + padding;
  }
}

void Menu::alignItemsInColumns(int columns, ...) {
  va_list args;
  va_start(args, columns);
  const ValueVector rows = countsUntilZero(columns, args);
  va_end(args);
  alignItemsInColumnsWithArray(rows);
}

// Uses content sizes without scale, unlike the single row and column layouts. With rows {2, 1} of
// heights 30 and 20, the height is -5 + 35 + 25 = 55 and y starts at 27, giving centres at 12 and
// -18.
void Menu::alignItemsInColumnsWithArray(const ValueVector& rows) {
  // First pass: the height of all rows together.
  int height = -kRowGap;
  int rowHeight = 0;
  int count = 0;
  size_t row = 0;
  for (const Node* child : _children) {
    if (row >= rows.size()) break;
    const int columns = rows[row].asInt();
    rowHeight = widen(rowHeight, child->getContentSize().height);
    if (++count >= columns) {
      height += rowHeight + kRowGap;
      count = 0;
      rowHeight = 0;
      ++row;
    }
  }

  // Second pass: each row spreads its items evenly across the menu's width.
  int y = height / 2;
  const Size size = getContentSize();
  row = 0;
  rowHeight = 0;
  count = 0;
  int columns = 0;
  float w = 0.0f;
  float x = 0.0f;
  for (Node* child : _children) {
    // Zero columns marks the start of a row. A width of 300 with two items gives steps of 100, so
    // they sit at -50 and 50 after half the width is taken off.
    if (columns == 0) {
      if (row >= rows.size()) break;
      columns = rows[row].asInt();
      w = size.width / static_cast<float>(columns + 1);
      x = w;
    }
    const float childHeight = child->getContentSize().height;
    rowHeight = widen(rowHeight, childHeight);
    child->setPosition(Vec2(x - size.width / 2, static_cast<float>(y) - childHeight / 2));
    x += w;
    if (++count >= columns) {
      y -= rowHeight + kRowGap;
      count = 0;
      columns = 0;
      rowHeight = 0;
      ++row;
    }
  }
}

void Menu::alignItemsInRows(int rows, ...) {
  va_list args;
  va_start(args, rows);
  const ValueVector columns = countsUntilZero(rows, args);
  va_end(args);
  alignItemsInRowsWithArray(columns);
}

void Menu::alignItemsInRowsWithArray(const ValueVector& columns) {
  // First pass: each column's width and height, and the width of them all.
  std::vector<int> columnWidths;
  std::vector<int> columnHeights;
  int width = -kColumnGap;
  int columnHeight = -kRowGap;
  int columnWidth = 0;
  int count = 0;
  size_t column = 0;
  for (const Node* child : _children) {
    if (column >= columns.size()) break;
    const int rowsInColumn = columns[column].asInt();
    columnWidth = widen(columnWidth, child->getContentSize().width);
    // Each item's height and gap are cut to an integer together: 20.7 adds 25.
    columnHeight += static_cast<int>(child->getContentSize().height + kRowGap);
    if (++count >= rowsInColumn) {
      columnWidths.push_back(columnWidth);
      columnHeights.push_back(columnHeight);
      width += columnWidth + kColumnGap;
      count = 0;
      columnWidth = 0;
      columnHeight = -kRowGap;
      ++column;
    }
  }

  // Second pass: each column hangs from its own height.
  int x = -width / 2;
  const Size size = getContentSize();
  column = 0;
  columnWidth = 0;
  count = 0;
  int rowsInColumn = 0;
  float y = 0.0f;
  for (Node* child : _children) {
    if (rowsInColumn == 0) {
      // Only columns filled in the first pass have an entry here, so this bound also covers the
      // columnWidths lookup below.
      if (column >= columnHeights.size()) break;
      rowsInColumn = columns[column].asInt();
      y = static_cast<float>(columnHeights[column]);
    }
    columnWidth = widen(columnWidth, child->getContentSize().width);
    child->setPosition(Vec2(static_cast<float>(x + columnWidths[column] / 2), y - size.height / 2));
    y -= child->getContentSize().height + kColumnGap;
    if (++count >= rowsInColumn) {
      x += columnWidth + kRowGap;
      count = 0;
      columnWidth = 0;
      rowsInColumn = 0;
      ++column;
    }
  }
}

}  // namespace engine
