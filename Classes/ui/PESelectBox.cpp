/*
 * Opens a list of rows over a host layer, placed and scaled to suit an anchor node, and turns a
 * tap on a row into a callback. The box swallows touches itself and passes them by hand to its
 * scrolling layer, which offers them back through the delegate methods; those remember the pressed
 * row, drop it once the finger strays, and report it on release. currentSelectBox is the one open
 * box: show sets it after closing the previous one, and close clears it. Choosing a row does not
 * close the list, so onSelect has to call close if it should.
 */
#include "ui/PESelectBox.h"

#include <algorithm>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "script/PEObject.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/PEInputBox.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PESpriteUtils.h"

namespace {

// The open select box; it holds the box's creation reference.
PESelectBox* currentSelectBox = nullptr;

// A press that moves farther than this becomes a scroll.
constexpr float kTapSlop = 10;

}  // namespace

PESelectBox* PESelectBox::getCurrent() { return currentSelectBox; }

void PESelectBox::offerYesOrNo(engine::Layer* host, PEInputBox* field) {
  // The rows are built on each tap, not once here. host is captured as a bare pointer, so it must
  // stay alive for as long as the field can be tapped.
  field->onTap = [host, field] {
    std::vector<PESelectBoxItem*> answers;
    for (const std::string& answer : {tr("Yes"), tr("No")}) {
      answers.push_back(PESelectBoxItem::create(answer, {}, answer, 30, 20));
    }
    show(
        host, field, nullptr, answers,
        [field](engine::Node*, PEObject*, const std::string& value) {
          PEAudio::playEffect("se/put.m4a");
          field->setText(value);
          close();
        },
        nullptr);
  };
}

void PESelectBox::close() {
  PESelectBox* box = currentSelectBox;
  if (box == nullptr) return;
  // Cleared before onClose runs, so the callback may call close, which then finds nothing, or
  // show, whose new box is not overwritten here.
  currentSelectBox = nullptr;
  if (box->onClose) box->onClose(box->anchorNode_, box->object_);
  box->removeFromParent();
  // Dies at the end of the frame, so a callback running inside it returns safely.
  box->autorelease();
}

PESelectBox* PESelectBox::show(engine::Layer* host, engine::Node* anchor, PEObject* object,
                               const std::vector<PESelectBoxItem*>& rows, SelectCallback onSelect,
                               CloseCallback onClose) {
  // The previous list is closed even when the new one then fails to open.
  close();
  auto* box = new PESelectBox();
  if (!box->initBox(host, anchor, object, rows)) {
    // Deleting directly is fine because initBox fails only before the box is added to the host or
    // retains anything.
    delete box;
    return nullptr;
  }
  box->onSelect = std::move(onSelect);
  box->onClose = std::move(onClose);
  currentSelectBox = box;
  return box;
}

PESelectBox::~PESelectBox() {
  // Balances the retains in initBox, which keep the anchor and the object valid for the callbacks
  // even if their other owners let go of them.
  if (anchorNode_ != nullptr) anchorNode_->release();
  if (object_ != nullptr) object_->release();
  if (touchListener_ != nullptr && _eventDispatcher != nullptr) _eventDispatcher->removeEventListener(touchListener_);
  // The test matters when onClose has opened another list: by the time this box dies, the pointer
  // belongs to the new one.
  if (currentSelectBox == this) currentSelectBox = nullptr;
}

bool PESelectBox::initBox(engine::Layer* host, engine::Node* anchor, PEObject* object,
                          const std::vector<PESelectBoxItem*>& rows) {
  if (!Layer::init() || host == nullptr || anchor == nullptr) return false;
  hostLayer_ = host;
  anchorNode_ = anchor;
  anchorNode_->retain();
  object_ = object;
  if (object_ != nullptr) object_->retain();
  // These are bare pointers; the rows are kept alive as children of the inner node, to which they
  // are added below.
  items_ = rows;
  setContentSize(host->getContentSize());
  setAnchorPoint(engine::Vec2::ZERO);

  touchListener_ = engine::EventListenerTouchOneByOne::create();
  touchListener_->setSwallowTouches(true);
  touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
    return onTouchBegan_(touch, event);
  };
  touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved_(touch, event); };
  touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded_(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);

  // One above the host's highest child, so the box is drawn over its siblings and gets touches
  // before them. With a highest order of 7 the box gets 8.
  int topOrder = 0;
  for (engine::Node* child : host->getChildren()) topOrder = std::max(topOrder, child->getLocalZOrder());
  host->addChild(this, topOrder + 1);

  float width = 0;
  float total = 0;
  for (PESelectBoxItem* row : rows) {
    width = std::max(width, row->getContentSize().width);
    total += row->getContentSize().height;
  }
  // The list is drawn at the anchor's on-screen scale.
  float s = 1;
  if (anchor != host) {
    // Multiplies the scales of the anchor's ancestors and leaves out the anchor's own. If its
    // parent is scaled 0.5 inside an unscaled host, s is 0.5.
    for (engine::Node* node = anchor->getParent(); node != nullptr; node = node->getParent()) {
      s *= node->getScale();
      if (node == host) break;
    }
  }
  const engine::Rect box = anchor->getBoundingBox();
  engine::Node* anchorParent = anchor->getParent();
  auto toHost = [&](const engine::Vec2& point) {
    const engine::Vec2 world = anchorParent != nullptr ? anchorParent->convertToWorldSpace(point) : point;
    return host->convertToNodeSpace(world);
  };
  // The bounding box is in the anchor's parent's coordinates, so both corners go through world
  // space to reach the host's.
  const engine::Vec2 a = toHost(box.origin);
  const engine::Vec2 b = toHost(engine::Vec2(box.getMaxX(), box.getMaxY()));
  const engine::Size& hostSize = host->getContentSize();
  // Dividing by s gives the free heights in the list's own unscaled units, the same as total.
  const float below = a.y / s;
  const float above = (hostSize.height - b.y) / s;
  float visible = 0;
  float y = 0;
  float space = 0;
  // At scale 1, take a host 800 high and an anchor from y 300 to 340, so below is 300 and above
  // 460. A list of 200 opens below, at y = 100; one of 400 opens above, at y = 340.
  if (below > above || below > total * s) {
    visible = std::min(below, total);
    y = a.y - visible * s;
    space = below;
  } else {
    visible = std::min(above, total);
    y = b.y;
    space = above;
  }
  float x = a.x;
  // The left edge is clamped last, so a list wider than the host starts at x = 0 and runs over on
  // the right.
  if (x + width * s > hostSize.width) x = hostSize.width - width * s;
  if (x < 0) x = 0;

  contentLayer_ = engine::Layer::create();
  contentLayer_->setAnchorPoint(engine::Vec2::ZERO);
  contentLayer_->setContentSize(engine::Size(width, visible));
  contentLayer_->setScale(s);
  contentLayer_->setPosition(x, y);
  addChild(contentLayer_);

  scrollingLayer_ = PEScrollingLayer::create(0, width, visible);
  scrollingLayer_->delegate = this;
  scrollingLayer_->setScrollRect(engine::Rect(0, 0, width, total));
  // Rows hang down from the inner node's origin in negative y, so the origin is put at the top of
  // the visible area.
  scrollingLayer_->innerNode->setPosition(0, visible);
  scrollingLayer_->setAnchorPoint(engine::Vec2::ZERO);
  scrollingLayer_->setPosition(0, 0);
  // Scrolling stays off when the free space is greater than the whole list, since every row is
  // then in view.
  scrollingLayer_->verticalScrollEnabled = space <= total;
  contentLayer_->addChild(scrollingLayer_);

  const float f = getResourceScaleFactor();
  if (engine::ui::Scale9Sprite* frame = createScale9Sprite("tolva_frame_project.png")) {
    frame->setContentSize(engine::Size(width * f, visible * f));
    frame->setScale(1.0f / f);
    frame->setPosition(width / 2, visible / 2);
    scrollingLayer_->setBackground(frame);
  }
  float rowY = 0;
  for (PESelectBoxItem* row : rows) {
    // With its anchor at the top left, a row's position is its top edge: rows 30 high go to y 0,
    // -30, -60.
    row->setAnchorPoint(engine::Vec2(0, 1));
    row->setPosition(0, rowY);
    scrollingLayer_->innerNode->addChild(row);
    rowY -= row->getContentSize().height;
  }
  return true;
}

bool PESelectBox::onTouchBegan_(engine::Touch* touch, engine::Event* event) {
  const engine::Vec2 p = contentLayer_->convertTouchToNodeSpace(touch);
  const engine::Size& size = contentLayer_->getContentSize();
  if (p.x < 0 || p.x > size.width || p.y < 0 || p.y > size.height) {
    close();
    // The press that closes the list is swallowed too, so it does not also act on what lies under
    // it.
    return true;
  }
  scrollingLayer_->onTouchesBegan_({touch}, event);
  return true;
}

void PESelectBox::onTouchMoved_(engine::Touch* touch, engine::Event* event) {
  scrollingLayer_->onTouchesMoved_({touch}, event);
}

void PESelectBox::onTouchEnded_(engine::Touch* touch, engine::Event* event) {
  scrollingLayer_->onTouchesEnded_({touch}, event);
}

bool PESelectBox::onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) {
  for (PESelectBoxItem* row : items_) {
    const engine::Vec2 q = row->convertTouchToNodeSpace(touch);
    if (q.x >= 0 && q.x <= layer->getContentSize().width && q.y >= -row->getContentSize().height && q.y <= 0 &&
        onSelect) {
      pressedItem_ = row;
      // Kept in the layer's coordinates because the rows move with the finger during a scroll, so
      // a point relative to the row would hide the movement.
      pressPoint_ = layer->convertTouchToNodeSpace(touch);
    }
  }
  // The row is only remembered; false leaves the touch to the scrolling layer, which may still
  // turn it into a scroll.
  return false;
}

bool PESelectBox::onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) {
  // Only vertical movement counts: 10 is still a tap, 11 drops the row, and moving back does not
  // restore it.
  if (pressedItem_ != nullptr && std::abs(layer->convertTouchToNodeSpace(touch).y - pressPoint_.y) > kTapSlop) {
    pressedItem_ = nullptr;
  }
  return false;
}

bool PESelectBox::onTouchEnded(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) {
  if (pressedItem_ != nullptr && onSelect) {
    PESelectBoxItem* chosen = pressedItem_;
    // Cleared before the callback, which may close this box or open another. The box and its rows
    // outlive the call, because close only autoreleases the box.
    pressedItem_ = nullptr;
    onSelect(anchorNode_, object_, chosen->getValue());
  }
  return false;
}
