/*
 * Keeps an ordered, retained list of widget items beside the scroll container's children and lines
 * them up in a column or a row. Additions and removals go through the overrides here so that the
 * list, the container and the selected index stay in step. Changes to items or spacing mostly just
 * mark the layout dirty. doLayout then rewrites each item's linear parameter, sizes the inner
 * container and has it arrange the items. The jump methods run that pass first.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <new>

#include "engine/base/ObjectFactory.h"
#include "engine/base/SceneChanges.h"
#include "engine/ui/LinearLayoutParameter.h"

namespace engine::ui {

namespace {

Ref* createListViewByName() { return ListView::create(); }
const ObjectFactory::TInfo kListViewType("ListView", &createListViewByName);

}  // namespace

// Returns an autoreleased list, or null when allocation or init fails; a half-made view is deleted
// here.
ListView* ListView::create() {
  auto* view = new (std::nothrow) ListView();
  if (view != nullptr && view->init()) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

ListView::ListView() { setTouchEnabled(true); }

ListView::~ListView() {
  // Gives back the reference the list took for each item when it was added, separate from the
  // container's own.
  for (Widget* item : _items) item->release();
  _items.clear();
  if (_model != nullptr) _model->release();
}

bool ListView::init() {
  if (!ScrollView::init()) return false;
  setDirection(Direction::VERTICAL);
  return true;
}

// Keeps the layout type in line with the scroll direction. NONE and BOTH reach the scroll view but
// leave the arrangement as it was, and a value outside the enum changes nothing.
void ListView::setDirection(Direction direction) {
  switch (direction) {
    case Direction::VERTICAL:
      setLayoutType(Type::VERTICAL);
      break;
    case Direction::HORIZONTAL:
      setLayoutType(Type::HORIZONTAL);
      break;
    case Direction::NONE:
    case Direction::BOTH:
      break;
    default:
      return;
  }
  ScrollView::setDirection(direction);
}

// ---- Items ----

void ListView::setItemModel(Widget* model) {
  if (model == nullptr) return;
  // Retained before the old one is released, so setting the same model again cannot destroy it in
  // between.
  model->retain();
  if (_model != nullptr) _model->release();
  _model = model;
}

void ListView::pushBackDefaultItem() {
  if (_model != nullptr) pushBackCustomItem(_model->clone());
}

void ListView::insertDefaultItem(ssize_t index) {
  if (_model != nullptr) insertCustomItem(_model->clone(), index);
}

void ListView::pushBackCustomItem(Widget* item) {
  // Makes sure the item has a linear parameter before it joins the container. It is not in the
  // list yet, so its index is -1 and the margins are provisional; doLayout sets them again from
  // the real position.
  remedyLayoutParameter(item);
  addChild(item);
  requestDoLayout();
}

void ListView::insertCustomItem(Widget* item, ssize_t index) {
  // An index outside the list appends, so the item list and the child list never disagree.
  if (index < 0 || index > static_cast<ssize_t>(_items.size())) index = static_cast<ssize_t>(_items.size());
  // Keeps the selection on the same item: with 2 selected, inserting at 1 or 2 makes it 3, while
  // inserting at 3 leaves it at 2.
  if (_curSelectedIndex != -1 && _curSelectedIndex >= index) ++_curSelectedIndex;
  item->retain();
  _items.insert(_items.begin() + index, item);
  onItemListChanged();
  // Straight to the container: the list's own addChild would append the item a second time.
  ScrollView::addChild(item, item->getLocalZOrder(), item->getTag());
  remedyLayoutParameter(item);
  requestDoLayout();
}

void ListView::removeItem(ssize_t index) {
  // An index out of range yields null and removes nothing, which also covers removeLastItem on an
  // empty list, where the index is -1.
  if (Widget* item = getItem(index)) removeChild(item, true);
}

void ListView::removeLastItem() { removeItem(static_cast<ssize_t>(_items.size()) - 1); }

void ListView::removeAllItems() { removeAllChildren(); }

Widget* ListView::getItem(ssize_t index) const {
  if (index < 0 || index >= static_cast<ssize_t>(_items.size())) return nullptr;
  return _items[static_cast<size_t>(index)];
}

ssize_t ListView::getIndex(Widget* item) const {
  if (item == nullptr) return -1;
  const auto found = std::find(_items.begin(), _items.end(), item);
  return found == _items.end() ? -1 : static_cast<ssize_t>(found - _items.begin());
}

// The shorter overloads forward to the named one, and the item is recorded there.
void ListView::addChild(Node* child) { addChild(child, child->getLocalZOrder(), child->getName()); }

void ListView::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child->getName()); }

void ListView::addChild(Node* child, int localZOrder, int tag) {
  ScrollView::addChild(child, localZOrder, tag);
  appendItem(child);
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
  ScrollView::addChild(child, localZOrder, name);
  appendItem(child);
}

void ListView::appendItem(Node* child) {
  auto* widget = dynamic_cast<Widget*>(child);
  // Nodes that are not widgets live in the container but are not items, so they get no index and
  // no place in the line.
  if (widget == nullptr) return;
  widget->retain();
  _items.push_back(widget);
  onItemListChanged();
}

void ListView::removeChild(Node* child, bool cleanup) {
  if (auto* widget = dynamic_cast<Widget*>(child)) {
    const ssize_t index = getIndex(widget);
    if (index >= 0) {
      if (_curSelectedIndex != -1) {
        // Items behind the removed one move up: with 3 selected, removing 1 makes it 2, and
        // removing 3 clears the selection to -1.
        if (_curSelectedIndex > index) {
          --_curSelectedIndex;
        } else if (_curSelectedIndex == index) {
          _curSelectedIndex = -1;
        }
      }
      _items.erase(_items.begin() + index);
      onItemListChanged();
      // Kept alive until the container has let it go.
      ScrollView::removeChild(child, cleanup);
      widget->release();
      requestDoLayout();
      return;
    }
  }
  ScrollView::removeChild(child, cleanup);
  requestDoLayout();
}

void ListView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
  // The container lets go first, while the list's references still keep the items alive; they are
  // released below.
  ScrollView::removeAllChildrenWithCleanup(cleanup);
  _curSelectedIndex = -1;
  for (Widget* item : _items) item->release();
  _items.clear();
  onItemListChanged();
}

void ListView::onItemListChanged() { _outOfBoundaryAmountDirty = true; }

// ---- Arrangement ----

void ListView::requestDoLayout() {
  // Only marks the work. Several changes in a row therefore cost one arrangement, done at the next
  // doLayout.
  _innerContainerDoLayoutDirty = true;
  noteSceneChanged();
}

// Writes the list's gravity, padding and spacing into the item's linear parameter, according to
// its place. An existing parameter is changed in place; a missing one, or one of another kind, is
// replaced by a new one at the end.
void ListView::remedyLayoutParameter(Widget* item) {
  auto* parameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter());
  const bool missing = parameter == nullptr;
  if (missing) parameter = LinearLayoutParameter::create();
  const ssize_t index = getIndex(item);
  const ssize_t last = static_cast<ssize_t>(_items.size()) - 1;
  using LinearGravity = LinearLayoutParameter::LinearGravity;
  switch (_direction) {
    case Direction::VERTICAL:
      // A gravity meant for the other direction matches none of these lines and leaves the item's
      // own gravity unchanged.
      if (_gravity == Gravity::LEFT) parameter->setGravity(LinearGravity::LEFT);
      if (_gravity == Gravity::RIGHT) parameter->setGravity(LinearGravity::RIGHT);
      if (_gravity == Gravity::CENTER_HORIZONTAL) parameter->setGravity(LinearGravity::CENTER_HORIZONTAL);
      // Spacing goes before every item but the first, which gets the leading padding instead. With
      // top padding 5, spacing 10 and bottom padding 8, three items get top margins 5, 10, 10 and
      // bottom margins 0, 0, 8. A single item counts as first.
      if (index == 0) {
        parameter->setMargin(Margin(_leftPadding, _topPadding, _rightPadding, 0.0f));
      } else if (index == last) {
        parameter->setMargin(Margin(_leftPadding, _itemsMargin, _rightPadding, _bottomPadding));
      } else {
        parameter->setMargin(Margin(_leftPadding, _itemsMargin, _rightPadding, 0.0f));
      }
      break;
    case Direction::HORIZONTAL:
      if (_gravity == Gravity::TOP) parameter->setGravity(LinearGravity::TOP);
      if (_gravity == Gravity::BOTTOM) parameter->setGravity(LinearGravity::BOTTOM);
      if (_gravity == Gravity::CENTER_VERTICAL) parameter->setGravity(LinearGravity::CENTER_VERTICAL);
      if (index == 0) {
        parameter->setMargin(Margin(_leftPadding, _topPadding, 0.0f, _bottomPadding));
      } else if (index == last) {
        parameter->setMargin(Margin(_itemsMargin, _topPadding, _rightPadding, _bottomPadding));
      } else {
        parameter->setMargin(Margin(_itemsMargin, _topPadding, 0.0f, _bottomPadding));
      }
      break;
    default:
      break;
  }
  if (missing) item->setLayoutParameter(parameter);
}

void ListView::updateInnerContainerSize() {
  const float count = static_cast<float>(_items.size());
  // One gap fewer than there are items. An empty list needs its own case, or the count would give
  // -1 gaps and shrink the total.
  const float margins = _items.empty() ? 0.0f : (count - 1.0f) * _itemsMargin;
  switch (_direction) {
    case Direction::VERTICAL: {
      // Must add up to the same margins that remedyLayoutParameter hands out. Three items 40 high
      // with spacing 10 and paddings 5 and 8 need 20 + 13 + 120 = 153.
      float total = margins + _topPadding + _bottomPadding;
      for (Widget* item : _items) total += item->getContentSize().height;
      setInnerContainerSize(Size(_contentSize.width, total));
      break;
    }
    case Direction::HORIZONTAL: {
      float total = margins + _leftPadding + _rightPadding;
      for (Widget* item : _items) total += item->getContentSize().width;
      setInnerContainerSize(Size(total, _contentSize.height));
      break;
    }
    default:
      break;
  }
}

void ListView::doLayout() {
  if (!_innerContainerDoLayoutDirty) return;
  for (size_t index = 0; index < _items.size(); ++index) {
    // The container receives an inserted item last, whatever its index, so the z orders are
    // renumbered to carry the list's order over to the children.
    _items[index]->setLocalZOrder(static_cast<int>(index));
    remedyLayoutParameter(_items[index]);
  }
  // Comes before the arrangement because a column is laid out downwards from the container's
  // height; a stale height would shift every item.
  updateInnerContainerSize();
  _innerContainer->forceDoLayout();
  // Cleared last, so a request raised by the steps above ends with this pass and does not start
  // another.
  _innerContainerDoLayoutDirty = false;
}

void ListView::onSizeChanged() {
  ScrollView::onSizeChanged();
  // The inner container takes its cross size from the list, so a resize makes the last arrangement
  // stale.
  requestDoLayout();
}

void ListView::setGravity(Gravity gravity) {
  if (_gravity == gravity) return;
  _gravity = gravity;
  requestDoLayout();
}

void ListView::setItemsMargin(float margin) {
  if (_itemsMargin == margin) return;
  _itemsMargin = margin;
  requestDoLayout();
}

void ListView::setPadding(float left, float top, float right, float bottom) {
  // The four single-side setters come through here too, so an unchanged value costs no new
  // arrangement.
  if (left == _leftPadding && top == _topPadding && right == _rightPadding && bottom == _bottomPadding) return;
  _leftPadding = left;
  _topPadding = top;
  _rightPadding = right;
  _bottomPadding = bottom;
  requestDoLayout();
}

void ListView::setLeftPadding(float padding) { setPadding(padding, _topPadding, _rightPadding, _bottomPadding); }

void ListView::setTopPadding(float padding) { setPadding(_leftPadding, padding, _rightPadding, _bottomPadding); }

void ListView::setRightPadding(float padding) { setPadding(_leftPadding, _topPadding, padding, _bottomPadding); }

void ListView::setBottomPadding(float padding) { setPadding(_leftPadding, _topPadding, _rightPadding, padding); }

void ListView::setScrollDuration(float seconds) {
  // A negative duration is ignored and the previous one stays.
  if (seconds >= 0.0f) _scrollTime = seconds;
}

// ---- Jumps lay the list out first ----

void ListView::jumpToBottom() {
  // Items added since the last pass are not yet in the inner container's size, so jumping without
  // this would aim at the old extent. It returns at once when nothing is dirty, and the same holds
  // for the jumps below.
  doLayout();
  ScrollView::jumpToBottom();
}

void ListView::jumpToTop() {
  doLayout();
  ScrollView::jumpToTop();
}

void ListView::jumpToLeft() {
  doLayout();
  ScrollView::jumpToLeft();
}

void ListView::jumpToRight() {
  doLayout();
  ScrollView::jumpToRight();
}

void ListView::jumpToTopLeft() {
  doLayout();
  ScrollView::jumpToTopLeft();
}

void ListView::jumpToTopRight() {
  doLayout();
  ScrollView::jumpToTopRight();
}

void ListView::jumpToBottomLeft() {
  doLayout();
  ScrollView::jumpToBottomLeft();
}

void ListView::jumpToBottomRight() {
  doLayout();
  ScrollView::jumpToBottomRight();
}

void ListView::jumpToPercentVertical(float percent) {
  doLayout();
  ScrollView::jumpToPercentVertical(percent);
}

void ListView::jumpToPercentHorizontal(float percent) {
  doLayout();
  ScrollView::jumpToPercentHorizontal(percent);
}

void ListView::jumpToPercentBothDirection(const Vec2& percent) {
  doLayout();
  ScrollView::jumpToPercentBothDirection(percent);
}

// ---- Cloning ----

Widget* ListView::createCloneInstance() { return ListView::create(); }

// Clones the items rather than all children, so plain nodes are not carried over. Each clone is
// added the usual way and gets its own place in the new list.
void ListView::copyClonedWidgetChildren(Widget* model) {
  auto* list = dynamic_cast<ListView*>(model);
  if (list == nullptr) return;
  for (Widget* item : list->getItems()) pushBackCustomItem(item->clone());
}

void ListView::copySpecialProperties(Widget* widget) {
  auto* model = dynamic_cast<ListView*>(widget);
  if (model == nullptr) return;
  ScrollView::copySpecialProperties(widget);
  // The item model is shared and retained, not cloned. When the source has none, this list keeps
  // the one it has.
  if (model->_model != nullptr) setItemModel(model->_model);
  setItemsMargin(model->_itemsMargin);
  setGravity(model->_gravity);
  _listViewEventCallback = model->_listViewEventCallback;
}

}  // namespace engine::ui
