/*
 * Builds the dialog box, lays it out and takes it away again. create() makes the object, and
 * init() adds it to the parent above its siblings, builds the dim layer, the panel and the labels,
 * and ends with setBoxSize(), which does all the positioning and runs again when the view is
 * resized. Two shared records follow the boxes: the mutex-guarded list of open boxes, and the list
 * of outside pointers to be nulled when a box goes. dismiss() clears both before the box leaves
 * its parent; the destructor repeats that for a box freed without being dismissed.
 */
#include "ui/PEDialogBox.h"

#include <algorithm>

#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/FadeOut.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/RemoveSelf.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Scale9Sprite.h"
#include "settings/Settings.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESpriteUtils.h"

// Plain pointers that hold no reference. dismiss() and the destructor both take the box out, so no
// entry outlives its box.
std::vector<PEDialogBox*> PEDialogBox::openDialogBoxes;
// Not recursive: code that runs while it is held must not create, dismiss or free a box, since
// each of these locks it again.
std::mutex PEDialogBox::openDialogBoxesMutex;

namespace {

// Stores the address of the holder's variable, not of a box, so the holder can put a new box in
// the same variable without registering it again.
struct WatchedPointer {
  PEDialogBox** pointer;
  std::function<void()> forgotten;
};

// Built on the first call, so registering does not depend on the order in which static objects are
// constructed. No lock guards it.
std::vector<WatchedPointer>& watchedPointers() {
  static std::vector<WatchedPointer> pointers;
  return pointers;
}

const engine::Color3B kTitleColor(2, 182, 135);
const engine::Color3B kTextColor(30, 40, 34);
const engine::Color3B kStopColor(250, 126, 104);
// The stop button is a direct child of the box; this order draws it over the dim layer and the
// panel, which both have the default order 0.
constexpr int kStopButtonZOrder = 1003;
constexpr float kButtonInset = 10;

// Starts from 0, so negative orders do not count. Children at 0 and 5 give 5 and the new box gets
// 6; a parent without children gives 0 and the box gets 1.
int topZOrder(const engine::Node* parent) {
  int top = 0;
  for (const engine::Node* child : parent->getChildren()) top = std::max(top, child->getLocalZOrder());
  return top;
}

// Falls back to the size from the settings while the director has no view yet.
engine::Size viewDesignSize() {
  const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  return view != nullptr ? view->getDesignResolutionSize() : Settings::getDesignSize();
}

// A node passes its opacity on to its children only with this flag set, so the whole subtree needs
// it before a fade run on the box alone can show on the panel, labels and buttons. Children added
// afterwards are not covered.
void enableCascadeOpacity(engine::Node* node) {
  node->setCascadeOpacityEnabled(true);
  for (engine::Node* child : node->getChildren()) enableCascadeOpacity(child);
}

// The content size leaves out the node's own scale, so it is multiplied in to get the height taken
// up in the parent.
float visualHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }

}  // namespace

// Centres the frame in the parent: a 300 by 200 panel in an 800 by 600 parent starts at (250,
// 200). The reference from new is dropped once the parent holds its own, so the returned pointer
// is valid only as long as the box stays in the parent. A null parent gives null.
PEDialogBox* PEDialogBox::create(engine::Layer* parent, void* owner, const engine::Size& frameSize,
                                 const std::string& title, const std::string& message, float titleFontSize,
                                 float messageFontSize, float margin) {
  if (parent == nullptr) return nullptr;
  auto* box = new PEDialogBox();
  const engine::Size& ps = parent->getContentSize();
  const engine::Rect frame((ps.width - frameSize.width) / 2, (ps.height - frameSize.height) / 2, frameSize.width,
                           frameSize.height);
  const bool ok = box->init(parent, owner, frame, title, message, titleFontSize, messageFontSize, margin);
  if (!ok) {
    if (box->getParent() != nullptr) box->removeFromParent();
    box->release();
    return nullptr;
  }
  // The parent holds the box from here on; keeping the creation reference
  // would keep every dismissed box allocated for good.
  box->release();
  // Listed only after init() has succeeded, so resizeAll() meets no box whose layers are still
  // missing.
  std::lock_guard<std::mutex> lock(openDialogBoxesMutex);
  openDialogBoxes.push_back(box);
  return box;
}

// Matters most for a box freed together with its parent: the listeners capture this, and the list
// and the watched pointers still name the box. onDismiss is not run here. After a normal dismiss
// the last two calls find nothing to do.
PEDialogBox::~PEDialogBox() {
  if (_eventDispatcher != nullptr) {
    _eventDispatcher->removeEventListener(touchListener);
    _eventDispatcher->removeEventListener(keyboardListener);
  }
  removeFromList();
  forgetPointers();
}

// Duplicates are not filtered out, and unwatchPointer() removes one entry per call, so a pointer
// watched twice has to be unwatched twice. A null address is ignored.
void PEDialogBox::watchPointer(PEDialogBox** pointer, std::function<void()> forgotten) {
  if (pointer != nullptr) watchedPointers().push_back({pointer, std::move(forgotten)});
}

void PEDialogBox::unwatchPointer(PEDialogBox** pointer) {
  std::vector<WatchedPointer>& pointers = watchedPointers();
  const auto found = std::find_if(pointers.begin(), pointers.end(),
                                  [pointer](const WatchedPointer& watched) { return watched.pointer == pointer; });
  if (found != pointers.end()) pointers.erase(found);
}

void PEDialogBox::forgetPointers() {
  // Gathered first: a forgotten callback may watch or unwatch meanwhile.
  std::vector<std::function<void()>> forgotten;
  // Pointers that by now name another box, or none, are left alone. All matching ones are nulled
  // before the first callback runs, so no callback can still reach this box through a watched
  // pointer.
  for (WatchedPointer& watched : watchedPointers()) {
    if (*watched.pointer != this) continue;
    *watched.pointer = nullptr;
    if (watched.forgotten) forgotten.push_back(watched.forgotten);
  }
  for (const std::function<void()>& callback : forgotten) callback();
}

// Does nothing when the box is not in the list, which lets both dismiss() and the destructor call
// it.
void PEDialogBox::removeFromList() {
  std::lock_guard<std::mutex> lock(openDialogBoxesMutex);
  openDialogBoxes.erase(std::remove(openDialogBoxes.begin(), openDialogBoxes.end(), this), openDialogBoxes.end());
}

// Adds the box to the parent before building the children, because setBoxSize() at the end centres
// the panel with getParent(). Only the size of the frame is used here; the position is worked out
// again there.
bool PEDialogBox::init(engine::Layer* parent, void* theOwner, const engine::Rect& frame, const std::string& title,
                       const std::string& message, float titleFontSize, float messageFontSize, float theMargin) {
  if (!Layer::init()) return false;
  parentLayer = parent;
  owner = theOwner;
  margin = theMargin;
  animatedTexts = {message};
  setContentSize(parent->getContentSize());
  parent->addChild(this, topZOrder(parent) + 1);

  touchListener = engine::EventListenerTouchOneByOne::create();
  // Takes effect only for a touch whose began handler answers true, so the swallowTouches field
  // decides in the end: while it is false, touches go on to the nodes below.
  touchListener->setSwallowTouches(true);
  touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
    return onTouchBegan_(touch, event);
  };
  // Scene graph priority follows the drawing order: nodes drawn above the box, its own children
  // included, hear a touch before it does, and the nodes behind it come after.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);

  // Sized to the view rather than to the parent, so that a parent smaller than the view does not
  // leave an undimmed border.
  const engine::Size view = viewDesignSize();
  dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), view.width, view.height);
  // A layer ignores its anchor point by default; without this the position would set its lower
  // left corner and not its middle.
  dimLayer->setIgnoreAnchorPointForPosition(false);
  dimLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  dimLayer->setPosition(parent->getContentSize().width * 0.5f, parent->getContentSize().height * 0.5f);
  addChild(dimLayer);

  frameLayer = engine::Layer::create();
  addChild(frameLayer);

  // With a title the panel is made of two images, bar and body; without one a single image covers
  // it all. The label is created even when the bar's image is missing, and the layout goes by the
  // label.
  if (!title.empty()) {
    titleFrame = createScale9Sprite("tolva_frame_selector_top.png");
    if (titleFrame != nullptr) {
      titleFrame->setColor(kTitleColor);
      titleFrame->setAnchorPoint(engine::Vec2(0, 1));
      frameLayer->addChild(titleFrame);
    }
    titleLabel = PELabel::create(title, static_cast<int>(titleFontSize));
    titleLabel->setColor(engine::Color3B::WHITE);
    titleLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    frameLayer->addChild(titleLabel);
    bodyFrame = createScale9Sprite("tolva_frame_selector_bottom.png");
  } else {
    bodyFrame = createScale9Sprite("tolva_frame_selector.png");
  }
  if (bodyFrame != nullptr) {
    bodyFrame->setAnchorPoint(engine::Vec2(0, 0));
    frameLayer->addChild(bodyFrame);
  }
  if (!message.empty()) {
    // A height of 0 lets the text wrap at the given width and grow downwards. A 300 wide frame
    // with a margin of 16 leaves 268 for the lines.
    messageLabel = PELabel::create(message, static_cast<int>(messageFontSize),
                                   engine::Size(frame.size.width - 2 * margin, 0));
    messageLabel->setAnchorPoint(engine::Vec2(0, 1));
    messageLabel->setColor(kTextColor);
    frameLayer->addChild(messageLabel);
  }
  contentLayer = engine::Layer::create();
  frameLayer->addChild(contentLayer);
  // Has to come last: it reads the size of the labels and places the frames and the content layer,
  // all of which must exist.
  setBoxSize(frame.size);
  return true;
}

// Reads the title label's current position, so the label has to be placed first. Without a title
// the button's top edge ends up 10 below the panel's: height 200 and a button of 30 give 200 - 15
// - 10 = 175.
float PEDialogBox::buttonRowY(float buttonHeight) const {
  if (titleLabel != nullptr) return titleLabel->getBoundingBox().getMidY();
  return frameLayer->getContentSize().height - buttonHeight / 2 - kButtonInset;
}

// Works from the top down, with h as the height still free. In a 200 high box with a title 20
// high, the bar takes 1.5 * 20 = 30 and the body keeps 170. With a margin of 16 and a message 40
// high, the content layer gets 170 - 32 - 40 = 98 and stands on the bottom margin.
void PEDialogBox::setBoxSize(const engine::Size& size) {
  const float w = size.width;
  const float hTotal = size.height;
  const engine::Size& ps = getParent() != nullptr ? getParent()->getContentSize() : getContentSize();
  frameLayer->setContentSize(size);
  frameLayer->setPosition((ps.width - w) / 2, (ps.height - hTotal) / 2);
  const float f = getResourceScaleFactor();
  float h = hTotal;
  if (titleLabel != nullptr) {
    const float b = 1.5f * visualHeight(titleLabel);
    if (titleFrame != nullptr) {
      // The frame gets a size multiplied by f and a scale of 1 / f. The two cancel out for the
      // whole, while the unstretched corners shrink by f: with f = 2 and w = 300 it is 600 wide at
      // half scale.
      titleFrame->setScale(1.0f / f);
      titleFrame->setContentSize(engine::Size(w * f, b * f));
      titleFrame->setPosition(0, h);
    }
    titleLabel->setPosition(w / 2, h - b / 2);
    h -= b;
  }
  if (bodyFrame != nullptr) {
    bodyFrame->setScale(1.0f / f);
    bodyFrame->setContentSize(engine::Size(w * f, h * f));
    bodyFrame->setPosition(0, 0);
  }
  float m = 0;
  if (messageLabel != nullptr) {
    messageLabel->setPosition(margin, h - margin);
    // Measured at this moment. setMessage() and the animated texts change the string alone, so a
    // text with more lines gets more room only at the next setBoxSize().
    m = visualHeight(messageLabel);
  }
  contentLayer->setContentSize(engine::Size(w - 2 * margin, h - 2 * margin - m));
  contentLayer->setPosition(margin, margin);
  // The buttons come after the title label because buttonRowY() reads its new place. Half the
  // height also serves as half the width, which suits buttons as wide as they are high.
  if (infoButton != nullptr) {
    const float ih = visualHeight(infoButton);
    infoButton->setPosition(ih / 2 + kButtonInset, buttonRowY(ih));
  }
  if (closeButton != nullptr) {
    const float ch = visualHeight(closeButton);
    closeButton->setPosition(w - ch / 2 - kButtonInset, buttonRowY(ch));
  }
}

// For a box that is not modal, a touch outside the panel dismisses it; a point exactly on the edge
// counts as inside.
bool PEDialogBox::onTouchBegan_(engine::Touch* touch, engine::Event* /*event*/) {
  if (!modal) {
    const engine::Vec2 p = frameLayer->convertTouchToNodeSpace(touch);
    const engine::Size& s = frameLayer->getContentSize();
    if (p.x < 0 || p.x > s.width || p.y < 0 || p.y > s.height) dismiss(0);
  }
  // Still reads a member after a possible dismiss(0), which works because dismiss() keeps the box
  // alive until the end of the frame.
  return swallowTouches;
}

void PEDialogBox::setCloseButton(float size) {
  if (closeButton != nullptr) {
    closeButton->removeFromParent();
    closeButton = nullptr;
  }
  if (size <= 0) return;
  engine::Sprite* sprite = createSprite("tolva_dialog_close.png");
  if (sprite == nullptr) return;
  // Scales by height, so an image 60 high asked for at 30 gets 0.5. The position below is the one
  // setBoxSize() works out, so a later layout does not make the button jump.
  sprite->setScale(size / sprite->getContentSize().height);
  closeButton = PEButton::create(sprite, engine::Vec2(0.5f, 0.5f));
  closeButton->setPosition(frameLayer->getContentSize().width - size / 2 - kButtonInset, buttonRowY(size));
  closeButton->consumesTouch = true;
  closeButton->onTap = [this](PEButton*) { dismiss(0); };
  frameLayer->addChild(closeButton);

  // Calling this again replaces the listener; otherwise each call would add one more Escape
  // handler.
  _eventDispatcher->removeEventListener(keyboardListener);
  keyboardListener = engine::EventListenerKeyboard::create();
  keyboardListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (code != engine::EventKeyboard::KeyCode::KEY_ESCAPE) return;
    // Keeps one key press from also reaching the listeners behind, such as that of another box
    // underneath. Other keys pass through untouched.
    event->stopPropagation();
    dismiss(0);
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, this);
}

void PEDialogBox::setInfoButton(const std::function<void()>& callback, float size) {
  if (infoButton != nullptr) {
    infoButton->removeFromParent();
    infoButton = nullptr;
  }
  // The tap handler reads the member when it runs, so assigning onInfo later changes what the
  // button does without building it again.
  onInfo = callback;
  auto* content = engine::Node::create();
  content->setContentSize(engine::Size(size, size));
  engine::Sprite* sprite = createSprite("program_button_white.png");
  if (sprite != nullptr) {
    sprite->setScale(size / sprite->getContentSize().height);
    sprite->setPosition(size / 2, size / 2);
    content->addChild(sprite);
  }
  engine::Label* mark = PELabel::create("?", static_cast<int>(0.7f * size));
  mark->setColor(kTextColor);
  if (sprite != nullptr) mark->setAnchorPoint(sprite->getAnchorPoint());
  mark->setPosition(size / 2, size / 2);
  content->addChild(mark);
  infoButton = PEButton::create(content, engine::Vec2(0.5f, 0.5f));
  infoButton->setPosition(size / 2 + kButtonInset, buttonRowY(size));
  infoButton->onTap = [this](PEButton*) {
    if (onInfo) onInfo();
  };
  frameLayer->addChild(infoButton);
}

void PEDialogBox::setStopButton(const std::function<void()>& callback) {
  if (stopButton != nullptr) {
    stopButton->removeFromParent();
    stopButton = nullptr;
  }
  onStop = callback;
  engine::Vec2 position(getContentSize().width - 40, 40);
  // A parent moved in from the left would take the button with it, away from the view's right
  // edge. For a 600 wide parent at x 100 in an 800 wide view, 560 + 100 = 660 in the parent is 760
  // in the view, again 40 from the edge.
  if (getParent() != nullptr && getParent()->getPositionX() > 0) position.x += getParent()->getPositionX();
  auto* content = engine::Node::create();
  content->setContentSize(engine::Size(70, 70));
  engine::Sprite* back = createSprite("tolva_button_white.png");
  if (back != nullptr) {
    back->setColor(kStopColor);
    back->setScale(70 / back->getContentSize().width, 70 / back->getContentSize().height);
    back->setAnchorPoint(engine::Vec2(0, 1));
    back->setPosition(0, 70);
    content->addChild(back);
  }
  // A sprite without a texture but with a rectangle draws as a plain coloured square.
  engine::Sprite* square = engine::Sprite::create();
  square->setTextureRect(engine::Rect(0, 0, 24, 24));
  square->setColor(engine::Color3B::WHITE);
  square->setPosition(35, 37);
  content->addChild(square);
  stopButton = PEButton::create(content, engine::Vec2(0.5f, 0.5f));
  stopButton->setPosition(position);
  stopButton->consumesTouch = true;
  stopButton->muted = true;
  stopButton->onTap = [this](PEButton*) {
    if (onStop) onStop();
  };
  addChild(stopButton, kStopButtonZOrder);
}

// Leaves the label as it is until the first interval has passed, and then shows the text at index
// 1, not 0. Three texts therefore appear in the order 1, 2, 0, 1. An empty list is refused because
// the step takes the remainder by its size.
void PEDialogBox::startAnimateTexts(const std::vector<std::string>& texts, float interval) {
  if (texts.empty()) return;
  animatedTexts = texts;
  animatedTextIndex = 0;
  auto* stepText = engine::CallFunc::create([this] {
    animatedTextIndex = (animatedTextIndex + 1) % static_cast<int>(animatedTexts.size());
    if (messageLabel != nullptr) messageLabel->setString(animatedTexts[static_cast<size_t>(animatedTextIndex)]);
  });
  runAction(engine::RepeatForever::create(
      engine::Sequence::createWithTwoActions(engine::DelayTime::create(interval), stepText)));
}

// The text steps are an action on the box itself, so stopping the box's actions ends them. Actions
// running on its children go on.
void PEDialogBox::stopAnimateTexts() { stopAllActions(); }

// The order matters: off the list first, so that onDismiss can call dismissLatest() or resizeAll()
// without meeting this box again, then the callback, then the watched pointers, and last the
// removal.
void PEDialogBox::dismiss(float duration) {
  removeFromList();
  if (onDismiss) {
    // Cleared before it runs, so a dismiss from inside it does not run it again.
    std::function<void()> callback = std::move(onDismiss);
    onDismiss = nullptr;
    callback();
  }
  // After the callback, which may still read its holder's pointer; a box the
  // callback opened in the same place is not this one and stays.
  forgetPointers();
  if (getParent() == nullptr) return;
  if (duration > 0) {
    // During the fade the box is still a child of its parent, though already off the list;
    // RemoveSelf takes it out at the end.
    enableCascadeOpacity(this);
    runAction(engine::Sequence::createWithTwoActions(engine::FadeOut::create(duration),
                                                     engine::RemoveSelf::create(true)));
    return;
  }
  // Callbacks of the box's own buttons are still running: the box lives until
  // the end of this frame.
  retain();
  autorelease();
  removeFromParentAndCleanup(true);
}

// Skips a box outside a running scene. The panel keeps its size and is centred again in the
// parent's current size, so the parent has to be resized before this is called.
void PEDialogBox::onViewResized(const engine::Size& viewSize) {
  if (getParent() == nullptr || !isRunning()) return;
  const engine::Size& ps = getParent()->getContentSize();
  dimLayer->setContentSize(viewSize);
  dimLayer->setPosition(ps.width / 2, ps.height / 2);
  setBoxSize(frameLayer->getContentSize());
}

void PEDialogBox::dismissLatest(float duration) {
  PEDialogBox* latest = nullptr;
  {
    std::lock_guard<std::mutex> lock(openDialogBoxesMutex);
    if (!openDialogBoxes.empty()) latest = openDialogBoxes.back();
  }
  // Dismissing takes the box off the list, so the lock is not held for it.
  if (latest != nullptr) latest->dismiss(duration);
}

// Holds the lock for the whole loop, so an override of onViewResized() must not open or dismiss a
// box.
void PEDialogBox::resizeAll(const engine::Size& viewSize) {
  std::lock_guard<std::mutex> lock(openDialogBoxesMutex);
  for (PEDialogBox* box : openDialogBoxes) box->onViewResized(viewSize);
}

void PEDialogBox::setTitle(const std::string& text) {
  if (titleLabel != nullptr) titleLabel->setString(text);
}

void PEDialogBox::setMessage(const std::string& text) {
  if (messageLabel != nullptr) messageLabel->setString(text);
}

// Fades the frame images alone; labels, content and buttons keep their opacity.
void PEDialogBox::setFrameOpacity(uint8_t opacity) {
  if (titleFrame != nullptr) titleFrame->setOpacity(opacity);
  if (bodyFrame != nullptr) bodyFrame->setOpacity(opacity);
}

// Sizes the box to the menu, at most 90 percent of the parent each way, and puts the grid in a
// scroller when that is not enough. The box is not modal but swallows touches, so a touch outside
// closes it without reaching what lies below.
PEDialogBox* PEDialogBox::createMenu(engine::Layer* parent, void* owner, const std::string& title,
                                     const std::string& message, const std::vector<DialogMenuItem>& items,
                                     const engine::MenuItem::Callback& callback, int columns,
                                     const engine::Size& itemSize) {
  if (parent == nullptr) return nullptr;
  PEMenu* grid = PEMenu::create(items, callback, columns, itemSize, 0, 20, 10);
  if (grid == nullptr) return nullptr;
  const engine::Size menuSize(grid->getContentSize().width * grid->getScaleX(),
                              grid->getContentSize().height * grid->getScaleY());
  float eh = 0;
  if (!message.empty() && message != " ") {
    engine::Label* probe = PELabel::create(message, 20, engine::Size(menuSize.width, 0));
    eh = visualHeight(probe);
  }
  // The 100 is the margin of 50 on both sides that create() is given below.
  const float wantW = menuSize.width + 100;
  const float wantH = menuSize.height + 100 + eh;
  const engine::Size& ps = parent->getContentSize();
  const float bw = std::min(0.9f * ps.width, wantW);
  const float bh = std::min(0.9f * ps.height, wantH);
  PEDialogBox* box = create(parent, owner, engine::Size(bw, bh), title, message, 20, 20, 50);
  if (box == nullptr) return nullptr;
  box->swallowTouches = true;
  const engine::Size content = box->contentLayer->getContentSize();
  // With a 600 by 500 menu and no texts in an 800 by 600 parent, 700 by 600 is wanted and 700 by
  // 540 granted. The content is 600 by 440, so the grid scrolls vertically (500 > 440) but not
  // sideways. Setting innerNode at the scroller's top and the grid's bottom 500 below it lines up
  // the two top edges.
  if (wantW > bw || wantH > bh) {
    PEScrollingLayer* scroller = PEScrollingLayer::create(0, bw, content.height);
    scroller->setPosition((content.width - bw) / 2, 0);
    scroller->setScrollRect(engine::Rect(0, 0, menuSize.width, wantH - 100));
    scroller->horizontalScrollEnabled = menuSize.width > content.width;
    scroller->verticalScrollEnabled = wantH - 100 > content.height;
    scroller->innerNode->setPosition(0, scroller->getContentSize().height);
    grid->setAnchorPoint(engine::Vec2(0.5f, 0));
    grid->setPosition(scroller->getContentSize().width / 2, -(wantH - 100));
    scroller->innerNode->addChild(grid);
    box->contentLayer->addChild(scroller);
    grid->setScrollingLayer(scroller, 16, 30);
  } else {
    grid->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    grid->setPosition(content.width / 2, content.height / 2);
    box->contentLayer->addChild(grid);
  }
  box->setCloseButton(30);
  if (box->messageLabel != nullptr) {
    // Moves the message up into the margin of 50, away from the grid: 20 are left above it under a
    // title bar, 30 without one.
    box->messageLabel->setPositionY(box->messageLabel->getPositionY() + (box->titleLabel != nullptr ? 30 : 20));
  }
  box->menu = grid;
  return box;
}

// Without title and message the box has neither label, so setTitle() and setMessage() do nothing
// on it.
PEDialogBox* PEDialogBox::createPopupMenu(engine::Layer* parent, void* owner, const std::vector<DialogMenuItem>& items,
                                          const engine::MenuItem::Callback& callback, int columns,
                                          const engine::Size& itemSize) {
  return createMenu(parent, owner, "", "", items, callback, columns, itemSize);
}
