/*
 * Builds a menu of equal cells and ties it to a scrolling layer. create makes three images per
 * item with makeItemImage and places the items row by row from the top. setScrollingLayer makes
 * the menu the layer's delegate, adds arrow buttons to the layer's parent and listens for keys.
 * After that each onScrolled call runs updateNavigator, which shows or parks the arrows by
 * comparing the content's position with the layer's limits. The layer has to be in its parent
 * before setScrollingLayer is called, since without a parent no arrows are made.
 */
#include "ui/PEMenu.h"

#include <cmath>

#include "engine/2d/DelayTime.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/Touch.h"
#include "ui/PEButton.h"
#include "ui/PEClippingLayer.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESpriteUtils.h"

namespace {

// Used for the image of a single disabled item and for a whole menu that is switched off, so both
// are dimmed alike.
constexpr uint8_t kDisabledOpacity = 60;
// An arrow's tag is this number plus its index, so index 1 is kArrowDownTag and index 3 is
// kArrowUpTag.
constexpr int kFirstArrowTag = 1129;
// An arrow with nothing to point at is moved here as well as hidden.
const engine::Vec2 kParked(-1000, -1000);

}  // namespace

engine::Node* PEMenu::makeItemImage(const DialogMenuItem& item, const engine::Size& itemSize, const int& hAlignment,
                                    int kind, int fontSize) {
  const float font = static_cast<float>(fontSize);
  // Each side can be left at 0 on its own: with font size 16, an item size of (200, 0) gives 200 ×
  // 32.
  const engine::Size size(itemSize.width == 0 ? 20 * font : itemSize.width,
                          itemSize.height == 0 ? 2 * font : itemSize.height);
  auto* node = engine::Node::create();
  node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  node->setContentSize(size);
  const float f = getResourceScaleFactor();
  if (engine::ui::Scale9Sprite* frame = createScale9Sprite("tolva_button_radius16.png")) {
    // The frame is laid out f times too large and shrunk by 1/f: its outer size ends as the
    // item's, while the unstretched corners shrink by 1/f.
    frame->setContentSize(engine::Size(size.width * f, size.height * f));
    frame->setScale(1.0f / f);
    frame->setPosition(size.width / 2, size.height / 2);
    if (kind == 1) frame->setColor(engine::Color3B(237, 237, 237));
    node->addChild(frame);
  }
  engine::Label* label = PELabel::create(item.label, fontSize);
  if (label != nullptr) {
    label->setColor(item.color);
    // Left and right aligned labels keep a margin of one font size from the edge; any other value
    // centres the label.
    if (hAlignment == 0) {
      label->setAnchorPoint(engine::Vec2(0, 0.5f));
      label->setPosition(font, size.height / 2);
    } else if (hAlignment == 2) {
      label->setAnchorPoint(engine::Vec2(1, 0.5f));
      label->setPosition(size.width - font, size.height / 2);
    } else {
      label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      label->setPosition(size.width / 2, size.height / 2);
    }
    node->addChild(label);
  }
  // Cascading hands the node's opacity down to the frame and the label, which would otherwise stay
  // opaque on a disabled item.
  node->setCascadeOpacityEnabled(true);
  if (kind == 2) node->setOpacity(kDisabledOpacity);
  return node;
}

PEMenu* PEMenu::create(const std::vector<DialogMenuItem>& items, const engine::MenuItem::Callback& callback,
                       int columns, const engine::Size& itemSize, const int& hAlignment, int fontSize,
                       float spacing) {
  engine::Vector<engine::MenuItem*> made;
  for (const DialogMenuItem& item : items) {
    engine::Node* normal = makeItemImage(item, itemSize, hAlignment, 0, fontSize);
    engine::Node* selected = makeItemImage(item, itemSize, hAlignment, 1, fontSize);
    engine::Node* disabled = makeItemImage(item, itemSize, hAlignment, 2, fontSize);
    engine::MenuItemSprite* menuItem = engine::MenuItemSprite::create(normal, selected, disabled, callback);
    // A skipped item leaves no gap in the grid, because positions are worked out from the items
    // that were made.
    if (menuItem == nullptr) continue;
    menuItem->setTag(item.tag);
    // The value travels in the pointer itself, so nothing is allocated and nothing has to be
    // freed.
    if (item.extra != 0) menuItem->setUserData(reinterpret_cast<void*>(item.extra));
    made.pushBack(menuItem);
  }
  if (made.empty() || columns < 1) return nullptr;
  auto* menu = new PEMenu();
  if (!menu->initWithArray(made)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  const int count = static_cast<int>(made.size());
  // Rounds up so that a partly filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
  // rows.
  const int rows = (count + columns - 1) / columns;
  const engine::MenuItem* first = made.at(0);
  // The first item sets the cell for the rest, as they share one item size and font size. Spacing
  // belongs to the cell, so half of it lies on each side of an item.
  const float cellWidth = first->getContentSize().width * first->getScaleX() + spacing;
  const float cellHeight = first->getContentSize().height * first->getScaleY() + spacing;
  const float totalHeight = static_cast<float>(rows) * cellHeight;
  for (int i = 0; i < count; ++i) {
    const int row = i / columns;
    const int column = i % columns;
    // The position is the centre of the cell, and y grows upward, so rows are counted down from
    // the total height: 3 rows of 40 have their centres at 100, 60 and 20.
    made.at(i)->setPosition(cellWidth * (static_cast<float>(column) + 0.5f),
                            totalHeight - cellHeight * (static_cast<float>(row) + 0.5f));
  }
  menu->setIgnoreAnchorPointForPosition(false);
  menu->setAnchorPoint(engine::Vec2::ZERO);
  menu->setPosition(engine::Vec2::ZERO);
  menu->setContentSize(engine::Size(cellWidth * static_cast<float>(columns), totalHeight));
  menu->rows_ = rows;
  return menu;
}

PEMenu::~PEMenu() {
  if (keyboardListener_ != nullptr && _eventDispatcher != nullptr) {
    _eventDispatcher->removeEventListener(keyboardListener_);
  }
}

void PEMenu::setScrollingLayer(PEScrollingLayer* layer, int arrowSize, int arrowMargin) {
  // Stored first because initNavigator and updateNavigator read them.
  arrowSize_ = arrowSize;
  arrowMargin_ = arrowMargin;
  layer->delegate = this;
  initNavigator(layer);
  updateNavigator(layer);
  // A listener from an earlier call has to go before the new one is added, or one key press would
  // scroll twice.
  if (keyboardListener_ != nullptr) _eventDispatcher->removeEventListener(keyboardListener_);
  keyboardListener_ = engine::EventListenerKeyboard::create();
  keyboardListener_->onKeyPressed = [layer](engine::EventKeyboard::KeyCode code, engine::Event*) {
    // A page is the parent's height at the time of the key press, or the layer's own height when
    // it has no parent.
    engine::Node* parent = layer->getParent();
    const float height = parent != nullptr ? parent->getContentSize().height : layer->getContentSize().height;
    layer->scrollByKey(static_cast<int>(code), height);
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(keyboardListener_, this);
}

engine::Sprite* PEMenu::createNavigatorArrow(int index, float width, uint8_t firstOpacity) {
  engine::Sprite* arrow = createSprite("program_icon_arrow.png");
  if (arrow == nullptr) return nullptr;
  arrow->setLocalZOrder(1000);
  // Index 1 gives 90 - 90 = 0, the image as it is, pointing down; index 3 gives 180, pointing up.
  arrow->setRotation(90.0f * static_cast<float>(index) + kArrowImageTurn);
  scaleToWidth(arrow, width);
  // The far end of the blink is full opacity when the first is 0, and 0 for any other first value;
  // one round takes 2 s.
  const uint8_t secondOpacity = firstOpacity == 0 ? 255 : 0;
  arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::FadeTo::create(0.2f, firstOpacity), engine::DelayTime::create(0.8f),
      engine::FadeTo::create(0.2f, secondOpacity), engine::DelayTime::create(0.8f), nullptr)));
  return arrow;
}

void PEMenu::initNavigator(PEScrollingLayer* layer) {
  engine::Node* parent = layer->getParent();
  if (parent == nullptr) return;
  const float parentHeight = parent->getContentSize().height;
  for (int i = 0; i < 4; ++i) {
    const int tag = kFirstArrowTag + i;
    engine::Sprite* arrow = createNavigatorArrow(i, static_cast<float>(arrowSize_), 255);
    if (arrow == nullptr) continue;
    PEButton* button = PEButton::create(arrow, engine::Vec2(0.5f, 0.5f));
    button->setVisible(false);
    button->setTag(tag);
    button->touchMargin = static_cast<float>(arrowMargin_);
    button->onTap = [layer, parentHeight, tag](PEButton*) {
      // Content moves up, toward larger y, to reveal what lies below, hence the positive step for
      // the down arrow.
      if (tag == kArrowDownTag) layer->scrollBy(engine::Vec2(0, parentHeight), 0.5f);
      if (tag == kArrowUpTag) layer->scrollBy(engine::Vec2(0, -parentHeight), 0.5f);
    };
    // The buttons belong to the parent, so they stay in place while the content moves and can sit
    // outside the layer's edges.
    parent->addChild(button);
  }
}

void PEMenu::updateNavigator(PEScrollingLayer* layer) {
  engine::Node* parent = layer->getParent();
  if (parent == nullptr) return;
  for (int tag = kFirstArrowTag; tag < kFirstArrowTag + 4; ++tag) {
    if (engine::Node* arrow = parent->getChildByTag(tag)) arrow->setVisible(false);
  }
  const engine::Size& size = parent->getContentSize();
  const float y = layer->innerNode->getPositionY();
  const float margin = static_cast<float>(arrowMargin_);
  if (engine::Node* down = parent->getChildByTag(kArrowDownTag)) {
    // Content that fits needs neither arrow. With a layer 400 high and content 200 high resting at
    // y = 400, the minimum is 400 and the maximum 200, so both this test and the one for the up
    // arrow hold.
    if (y >= layer->getMaxScrollY()) {
      down->setPosition(kParked);
    } else {
      down->setVisible(true);
      down->setPosition(size.width / 2, -margin);
    }
  }
  if (engine::Node* up = parent->getChildByTag(kArrowUpTag)) {
    if (y <= layer->getMinScrollY()) {
      up->setPosition(kParked);
    } else {
      up->setVisible(true);
      up->setPosition(size.width / 2, size.height + margin);
    }
  }
}

void PEMenu::onScrolled(PEScrollingLayer* layer) { updateNavigator(layer); }

bool PEMenu::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  // Items scrolled out of the clipped window are still part of the menu and would otherwise react
  // to touches there.
  if (!isInsideClippingAncestors(this, touch->getLocation())) return false;
  return Menu::onTouchBegan(touch, event);
}

void PEMenu::setEnabled(bool enabled) {
  Menu::setEnabled(enabled);
  setOpacity(enabled ? 255 : kDisabledOpacity);
}
