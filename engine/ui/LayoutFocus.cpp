// The container half of keyboard focus navigation: handing focus to the
// previous or next child along the layout direction, into child layouts and
// out to the parent at the ends, wrapping around when loop focus is on.
#include <algorithm>
#include <limits>

#include "engine/ui/Layout.h"

namespace engine::ui {

namespace {

// A null node or one that is not a widget fails the cast and counts as not focusable, so callers
// need no check of their own.
bool isFocusEnabledWidget(Node* node) {
  auto* widget = dynamic_cast<Widget*>(node);
  return widget != nullptr && widget->isFocusEnabled();
}

}  // namespace

// Gives -1 for a node that is not a direct child. The stepping methods below rely on this to
// recognise a starting point outside the layout.
ssize_t Layout::indexOfChild(Node* child) const {
  const auto found = std::find(_children.begin(), _children.end(), child);
  return found == _children.end() ? -1 : static_cast<ssize_t>(found - _children.begin());
}

// Answers two different questions. When the layout is focused or marked as passing, focus is
// coming in and must be given to a child or handed up. Otherwise a child is asking for its
// neighbour, and the layout type decides whether the direction runs along the row or column or
// across it.
Widget* Layout::findNextFocusedWidget(FocusDirection direction, Widget* current) {
  if (_isFocusPassing || isFocused()) {
    auto* parent = dynamic_cast<Layout*>(getParent());
    // The mark serves one call. It is cleared before descending, because if it stayed set, a later
    // question from a child would be taken for focus coming in.
    _isFocusPassing = false;
    if (_passFocusToChild) {
      Widget* w = passFocusToChild(direction, current);
      if (w == nullptr) return nullptr;
      // A layout as the result means that no plain widget inside took the focus, so the search
      // moves up, with the parent marked as passing. Without a parent layout, that result is
      // returned as it is.
      if (dynamic_cast<Layout*>(w) != nullptr && parent != nullptr) {
        parent->_isFocusPassing = true;
        return parent->findNextFocusedWidget(direction, this);
      }
      return w;
    }
    // This layout does not pass focus to its children, so it either keeps the focus as the topmost
    // layout or lets its parent carry on from here.
    if (parent == nullptr) return this;
    parent->_isFocusPassing = true;
    return parent->findNextFocusedWidget(direction, this);
  }
  if (current == nullptr) return nullptr;
  // A plain widget that is not focused has no focus to move, so it is returned unchanged.
  if (!current->isFocused() && dynamic_cast<Layout*>(current) == nullptr) return current;

  const bool horizontal = _layoutType == Type::HORIZONTAL;
  const bool vertical = _layoutType == Type::VERTICAL;
  // Only rows and columns have a previous and a next child. In the other layout types the focus
  // stays where it is.
  if (!horizontal && !vertical) return current;
  const bool backward = horizontal ? direction == FocusDirection::LEFT : direction == FocusDirection::UP;
  const bool forward = horizontal ? direction == FocusDirection::RIGHT : direction == FocusDirection::DOWN;
  if (backward) return getPreviousFocusedWidget(direction, current);
  if (forward) return getNextFocusedWidget(direction, current);
  // The cross direction leaves the layout through its parents, unless it is
  // the last one that way and nothing above loops.
  if (isLastWidgetInContainer(this, direction) && !isWidgetAncestorSupportLoopFocus(current, direction))
    return current;
  return Widget::findNextFocusedWidget(direction, this);
}

// Returns this layout itself when no direct child is focus-enabled, which the caller recognises by
// the result being a layout. Otherwise it picks an entry child and either descends into it or
// gives it the focus.
Widget* Layout::passFocusToChild(FocusDirection direction, Widget* current) {
  if (!checkFocusEnabledChild()) return this;
  Widget* focused = getCurrentFocusedWidget();
  // Must run before the callback is used, since it chooses the callback from where the focus is
  // now. With a focused widget it replaces whatever was set; without one it leaves the callback
  // alone, and an unset callback means index 0.
  findProperSearchingFunctor(direction, focused);
  const int index = onPassFocusToChild ? onPassFocusToChild(direction, focused) : 0;
  Widget* widget = getChildWidgetByIndex(index);
  // A nested layout repeats the whole procedure for its own children. The focus event is sent at
  // the level where a plain widget is reached, not here.
  if (auto* layout = dynamic_cast<Layout*>(widget)) {
    layout->_isFocusPassing = true;
    return layout->findNextFocusedWidget(direction, layout);
  }
  dispatchFocusEvent(current, widget);
  return widget;
}

// Chooses whether focus enters at the near or the far end, by comparing the focused widget's
// centre with that of the first plain widget inside. Moving LEFT from x 500 towards a widget at x
// 100 is a normal approach, so the nearest child is taken. Moving RIGHT between the same two
// points means focus has wrapped, so the farthest child is taken.
void Layout::findProperSearchingFunctor(FocusDirection direction, Widget* baseWidget) {
  if (baseWidget == nullptr) return;
  const Vec2 previous = getWorldCenterPoint(baseWidget);
  Widget* firstWidget = findFirstNonLayoutWidget();
  // With no plain widget inside, the centre comes back as the zero point and the comparison is
  // made against that.
  const Vec2 widgetPosition = getWorldCenterPoint(firstWidget);
  const auto nearest = [this](FocusDirection d, Widget* base) { return findNearestChildWidgetIndex(d, base); };
  const auto farthest = [this](FocusDirection d, Widget* base) { return findFarthestChildWidgetIndex(d, base); };
  bool useNearest = true;
  switch (direction) {
    case FocusDirection::LEFT:
      useNearest = previous.x > widgetPosition.x;
      break;
    case FocusDirection::RIGHT:
      useNearest = !(previous.x > widgetPosition.x);
      break;
    case FocusDirection::UP:
      // World y grows upwards, so moving UP approaches from a smaller y and moving DOWN from a
      // larger one.
      useNearest = previous.y < widgetPosition.y;
      break;
    case FocusDirection::DOWN:
      useNearest = previous.y > widgetPosition.y;
      break;
  }
  if (useNearest) {
    onPassFocusToChild = nearest;
  } else {
    onPassFocusToChild = farthest;
  }
}

int Layout::findNearestChildWidgetIndex(FocusDirection direction, Widget* baseWidget) {
  return findChildWidgetIndex(direction, baseWidget, true);
}

int Layout::findFarthestChildWidgetIndex(FocusDirection direction, Widget* baseWidget) {
  return findChildWidgetIndex(direction, baseWidget, false);
}

// Picks by distance between centres alone; the direction is merely range-checked. Without a base
// widget, or with the layout itself as base, there is nothing to measure from and the first
// focus-enabled child is used.
int Layout::findChildWidgetIndex(FocusDirection direction, Widget* baseWidget, bool nearest) {
  if (baseWidget == nullptr || baseWidget == this) return findFirstFocusEnabledWidgetIndex();
  const int directionValue = static_cast<int>(direction);
  if (directionValue < 0 || directionValue > 3) return 0;
  // Also the answer when no child qualifies, so index 0 does not prove that the child there can
  // take focus.
  int found = 0;
  // The worst possible start value, so the first real distance replaces it. A nested layout with
  // no focusable widget inside returns this same value and, as the comparison is strict, is not
  // chosen.
  float best = nearest ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
  const Vec2 base = getWorldCenterPoint(baseWidget);
  for (size_t index = 0; index < _children.size(); ++index) {
    auto* widget = dynamic_cast<Widget*>(_children[index]);
    if (widget == nullptr || !widget->isFocusEnabled()) continue;
    auto* layout = dynamic_cast<Layout*>(widget);
    const float length = layout != nullptr ? layout->calculateDistance(baseWidget, nearest)
                                           : getWorldCenterPoint(widget).distance(base);
    // Strictly better only, so the earlier child wins a tie.
    if (nearest ? length < best : length > best) {
      found = static_cast<int>(index);
      best = length;
    }
  }
  return found;
}

float Layout::calculateNearestDistance(Widget* baseWidget) { return calculateDistance(baseWidget, true); }

float Layout::calculateFarthestDistance(Widget* baseWidget) { return calculateDistance(baseWidget, false); }

// Walks the whole subtree and returns one extreme: with focusable widgets 30 and 80 away, 30 for
// nearest and 80 for farthest. Nested layouts are entered whatever their own focus setting, while
// plain widgets count only when focus-enabled. With none found, the start value is returned and
// leaves an outer minimum or maximum unchanged.
float Layout::calculateDistance(Widget* baseWidget, bool nearest) {
  float best = nearest ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
  const Vec2 base = getWorldCenterPoint(baseWidget);
  for (Node* node : _children) {
    float length = 0.0f;
    if (auto* layout = dynamic_cast<Layout*>(node)) {
      length = layout->calculateDistance(baseWidget, nearest);
    } else if (isFocusEnabledWidget(node)) {
      length = getWorldCenterPoint(static_cast<Widget*>(node)).distance(base);
    } else {
      continue;
    }
    best = nearest ? std::min(best, length) : std::max(best, length);
  }
  return best;
}

Vec2 Layout::getWorldCenterPoint(Widget* widget) const {
  if (widget == nullptr) return Vec2::ZERO;
  auto* layout = dynamic_cast<Layout*>(widget);
  // A layout is measured by what its children take up rather than by its own content size, so its
  // centre lies by the children even when the container is much larger.
  const Size size = layout != nullptr ? layout->getLayoutAccumulatedSize() : widget->getContentSize();
  return widget->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
}

Size Layout::getLayoutAccumulatedSize() const {
  Size size;
  int widgetCount = 0;
  for (Node* node : _children) {
    if (auto* layout = dynamic_cast<Layout*>(node)) {
      const Size inner = layout->getLayoutAccumulatedSize();
      size.width += inner.width;
      size.height += inner.height;
    } else if (auto* widget = dynamic_cast<Widget*>(node)) {
      ++widgetCount;
      // A widget without a parameter (possible in an absolute layout) adds no margin.
      Margin margin;
      if (LayoutParameter* parameter = widget->getLayoutParameter()) margin = parameter->getMargin();
      const Size own = widget->getContentSize();
      // Half of the margins on both sides is counted: a widget 100 wide with margins of 10 and 20
      // adds 115.
      size.width += own.width + (margin.left + margin.right) * 0.5f;
      size.height += own.height + (margin.top + margin.bottom) * 0.5f;
    }
  }
  // Only the layout direction accumulates; the cross axis keeps one widget's
  // share. Without plain widgets there is nothing to share out.
  if (widgetCount > 0) {
    // Taking away all shares but one leaves the sum divided by the count. Three 100 by 40 widgets
    // in a row without margins sum to 300 by 120, and the height becomes 120 - 40 * 2 = 40.
    const float count = static_cast<float>(widgetCount);
    if (_layoutType == Type::HORIZONTAL) size.height = size.height - size.height / count * (count - 1.0f);
    if (_layoutType == Type::VERTICAL) size.width = size.width - size.width / count * (count - 1.0f);
  }
  return size;
}

// Returns 0 when nothing is found as well, so the result means something only once
// checkFocusEnabledChild has passed, as it has in passFocusToChild.
int Layout::findFirstFocusEnabledWidgetIndex() {
  for (size_t index = 0; index < _children.size(); ++index) {
    if (isFocusEnabledWidget(_children[index])) return static_cast<int>(index);
  }
  return 0;
}

// Searches depth first in child order, whether or not the widget can take focus. A layout holding
// no plain widget is passed over and the search goes on with its next sibling.
Widget* Layout::findFirstNonLayoutWidget() {
  for (Node* node : _children) {
    if (auto* layout = dynamic_cast<Layout*>(node)) {
      if (Widget* found = layout->findFirstNonLayoutWidget()) return found;
    } else if (auto* widget = dynamic_cast<Widget*>(node)) {
      return widget;
    }
  }
  return nullptr;
}

// Looks at direct children only. A nested layout counts by its own focus setting, whatever it
// contains.
bool Layout::checkFocusEnabledChild() const {
  return std::any_of(_children.begin(), _children.end(), isFocusEnabledWidget);
}

// Searches forward from the index, then wraps to the children before it, skipping nodes that are
// not widgets. With a widget at 0 and a plain node at 1, index 1 yields the widget at 0. A
// negative index starts at 0, one past the end still searches every child, and the focus setting
// is ignored.
Widget* Layout::getChildWidgetByIndex(ssize_t index) const {
  const auto size = static_cast<ssize_t>(_children.size());
  for (ssize_t i = std::max<ssize_t>(index, 0); i < size; ++i) {
    if (auto* widget = dynamic_cast<Widget*>(_children[static_cast<size_t>(i)])) return widget;
  }
  for (ssize_t i = 0; i < std::min(index, size); ++i) {
    if (auto* widget = dynamic_cast<Widget*>(_children[static_cast<size_t>(i)])) return widget;
  }
  return nullptr;
}

Widget* Layout::findFocusEnabledChildWidgetByIndex(ssize_t index) {
  const auto size = static_cast<ssize_t>(_children.size());
  // Callers make sure a focus-enabled child exists; the bound keeps a wrong
  // call from looping for ever.
  for (ssize_t step = 0; step < size; ++step) {
    Widget* widget = getChildWidgetByIndex((index + step) % size);
    if (widget != nullptr && widget->isFocusEnabled()) return widget;
  }
  return nullptr;
}

// Hands focus to the widget child at or around the index: a focus-enabled
// layout takes it into itself, another focus-enabled widget gets it with a
// focus event, and a disabled one is stepped over.
Widget* Layout::focusChildFrom(int index, FocusDirection direction, Widget* current, bool previous) {
  Widget* next = getChildWidgetByIndex(index);
  // No widget among the children at all, so the focus stays with the current one.
  if (next == nullptr) return current;
  if (next->isFocusEnabled()) {
    if (auto* layout = dynamic_cast<Layout*>(next)) {
      layout->_isFocusPassing = true;
      return layout->findNextFocusedWidget(direction, layout);
    }
    dispatchFocusEvent(current, next);
    return next;
  }
  // The child search wraps around and skips plain nodes, so it can come back
  // to where it started; stepping on from there would never end.
  const ssize_t from = indexOfChild(current);
  const ssize_t to = indexOfChild(next);
  const bool progressed = from < 0 || (previous ? to < from : to > from);
  // The current widget may be a disabled child that was just stepped over, so unless it is a
  // layout, the widget that really holds the focus is returned.
  if (!progressed) return dynamic_cast<Layout*>(current) != nullptr ? current : getCurrentFocusedWidget();
  return previous ? getPreviousFocusedWidget(direction, next) : getNextFocusedWidget(direction, next);
}

// Tries the child before the current one, then wraps to the last child when looping, and otherwise
// leaves through the parent. A current widget that is not a child gives an index below 0 and is
// treated as standing at the start.
Widget* Layout::getPreviousFocusedWidget(FocusDirection direction, Widget* current) {
  const ssize_t previousIndex = indexOfChild(current) - 1;
  if (previousIndex >= 0) return focusChildFrom(static_cast<int>(previousIndex), direction, current, true);
  if (_loopFocus) {
    // Wrapping needs at least one child that can take focus; otherwise the focus stays put.
    if (checkFocusEnabledChild()) {
      return focusChildFrom(static_cast<int>(_children.size()) - 1, direction, current, true);
    }
    return dynamic_cast<Layout*>(current) != nullptr ? current : getCurrentFocusedWidget();
  }
  // Focus stays only when the widget is at the edge of every enclosing layout and no ancestor
  // loops this way. This layout's own looping was dealt with above, so the ancestor check starts
  // from its parent.
  if (isLastWidgetInContainer(current, direction) && !isWidgetAncestorSupportLoopFocus(this, direction))
    return dynamic_cast<Layout*>(current) != nullptr ? current : getCurrentFocusedWidget();
  return Widget::findNextFocusedWidget(direction, this);
}

// Mirror of getPreviousFocusedWidget. With three children and the current one at index 2, the next
// index 3 is past the end, so the loop or leave rules apply.
Widget* Layout::getNextFocusedWidget(FocusDirection direction, Widget* current) {
  const ssize_t index = indexOfChild(current);
  const ssize_t nextIndex = index < 0 ? 0 : index + 1;
  if (nextIndex < static_cast<ssize_t>(_children.size()))
    return focusChildFrom(static_cast<int>(nextIndex), direction, current, false);
  if (_loopFocus) {
    if (checkFocusEnabledChild()) return focusChildFrom(0, direction, current, false);
    return dynamic_cast<Layout*>(current) != nullptr ? current : getCurrentFocusedWidget();
  }
  if (isLastWidgetInContainer(current, direction) && !isWidgetAncestorSupportLoopFocus(this, direction))
    return dynamic_cast<Layout*>(current) != nullptr ? current : getCurrentFocusedWidget();
  return Widget::findNextFocusedWidget(direction, this);
}

// True when nothing lies further in this direction at any level. In a row inside a column, the
// last widget of the row passes for RIGHT, and the row then passes too because RIGHT is across the
// column. For DOWN, the row must be the column's last child. Plain nodes count towards the
// positions.
bool Layout::isLastWidgetInContainer(Widget* widget, FocusDirection direction) const {
  auto* parent = dynamic_cast<Layout*>(widget->getParent());
  if (parent == nullptr) return true;
  const ssize_t index = parent->indexOfChild(widget);
  const ssize_t last = static_cast<ssize_t>(parent->getChildren().size()) - 1;
  bool passes = false;
  switch (parent->getLayoutType()) {
    case Type::HORIZONTAL:
      if (direction == FocusDirection::LEFT) {
        passes = index == 0;
      } else if (direction == FocusDirection::RIGHT) {
        passes = index == last;
      } else {
        passes = true;
      }
      break;
    case Type::VERTICAL:
      if (direction == FocusDirection::UP) {
        passes = index == 0;
      } else if (direction == FocusDirection::DOWN) {
        passes = index == last;
      } else {
        passes = true;
      }
      break;
    default:
      // Other layout types have no order to be last in, so the answer is no for everything inside
      // them.
      return false;
  }
  return passes && isLastWidgetInContainer(parent, direction);
}

// Starts at the widget's parent, so the widget's own loop setting is not considered. Layouts that
// do not loop are passed over, and one that loops on the other axis only leads on to the next
// ancestor. A looping layout that is neither row nor column ends the search with false.
bool Layout::isWidgetAncestorSupportLoopFocus(Widget* widget, FocusDirection direction) const {
  for (auto* parent = dynamic_cast<Layout*>(widget->getParent()); parent != nullptr;
       parent = dynamic_cast<Layout*>(parent->getParent())) {
    if (!parent->isLoopFocus()) continue;
    const bool horizontalDirection = direction == FocusDirection::LEFT || direction == FocusDirection::RIGHT;
    switch (parent->getLayoutType()) {
      case Type::HORIZONTAL:
        if (horizontalDirection) return true;
        break;
      case Type::VERTICAL:
        if (!horizontalDirection) return true;
        break;
      default:
        return false;
    }
  }
  return false;
}

}  // namespace engine::ui
