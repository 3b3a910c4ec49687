/*
 * Builds a one-label text field and ties it to the on-screen keyboard, which edits the label
 * directly. init stacks a background, a scrolling area and, inside that, the text label and the
 * placeholder. A touch on the scrolling area leads to openKeyboard, and PEKeyboard then reports
 * back through the delegate methods: text changes switch the placeholder, cursor moves scroll the
 * area's inner node, and dismissal trims the text, checks its length and tells the owner. The
 * methods that touch the text need init to have run.
 */
#include "ui/PEInputBox.h"

#include <algorithm>
#include <memory>

#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Scale9Sprite.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESpriteUtils.h"
#include "utils/PEStringUtils.h"

namespace {

const engine::Color3B kTextColor(30, 40, 34);
const engine::Color3B kPlaceholderColor(166, 166, 166);
const engine::Color3B kButtonColor(2, 182, 135);
// How far inside the box's edges the cursor stays.
constexpr float kCursorInset = 5;

}  // namespace

PEInputBox* PEInputBox::createEmpty() {
  auto* box = new PEInputBox();
  box->autorelease();
  return box;
}

PEInputBox::~PEInputBox() {
  // The label is null when init never ran. This body runs while the node still holds its children,
  // so the keyboard lets go of the label before the label is freed.
  if (textLabel_ != nullptr) PEKeyboard::forgetLabel(textLabel_);
}

PEInputBox* PEInputBox::create(engine::Layer* host, engine::Node* moveTarget, const engine::Size& size,
                               int fontSize, const std::string& text, engine::Node* background) {
  PEInputBox* box = createEmpty();
  box->init(host, moveTarget, size, fontSize, text, background);
  return box;
}

std::string PEInputBox::trimText(const std::string& text) {
  std::string trimmed = text;
  trimRight(trimmed);
  trimLeft(trimmed);
  return trimmed;
}

bool PEInputBox::init(engine::Layer* host, engine::Node* moveTarget, const engine::Size& size, int fontSize,
                      const std::string& text, engine::Node* background) {
  Node::init();
  host_ = host;
  moveTarget_ = moveTarget;
  setContentSize(size);

  const float f = getResourceScaleFactor();
  if (background_ != nullptr) background_->removeFromParent();
  background_ = background;
  if (background_ == nullptr) {
    engine::ui::Scale9Sprite* frame = createScale9Sprite("tolva_button_radius16.png");
    if (frame != nullptr) {
      // The frame is laid out f times larger and scaled back by 1/f, so it covers exactly size:
      // with f = 2 and a 200x40 box, the content is 400x80 at scale 0.5.
      frame->setScale(1.0f / f);
      frame->setContentSize(size * f);
      frame->setAnchorPoint(engine::Vec2(0, 0));
      frame->setPosition(0, 0);
      engine::Sprite* icon = createSprite("program_icon_edit.png");
      if (icon != nullptr) {
        // The icon sits inside the scaled frame, so the frame's scale is divided out and the icon
        // ends up fontSize high. With fontSize 20, a frame scale of 0.5 and an 80-high icon, the
        // scale is 20 / 40 = 0.5, and 80 * 0.5 * 0.5 = 20.
        icon->setScale(static_cast<float>(fontSize) / (frame->getScaleY() * icon->getContentSize().height));
        icon->setPosition(frame->getContentSize().width - icon->getContentSize().width * icon->getScaleX(),
                          frame->getContentSize().height * 0.5f);
        icon->setTag(kEditIconTag);
        frame->addChild(icon);
      }
      background_ = frame;
    }
  }
  // The lookup by tag also finds an icon that the caller put in its own background; without one
  // editIcon_ is null.
  editIcon_ = background_ != nullptr ? background_->getChildByTag(kEditIconTag) : nullptr;
  if (background_ != nullptr) addChild(background_, -1);

  scrollingArea_ = PEScrollingLayer::create(0, size.width, size.height);
  scrollingArea_->delegate = this;
  scrollingArea_->horizontalScrollEnabled = true;
  scrollingArea_->verticalScrollEnabled = false;
  scrollingArea_->setPosition(0, 0);
  scrollingArea_->setScrollRect(engine::Rect(0, 0, size.width, size.height));
  addChild(scrollingArea_, 1);

  textLabel_ = PELabel::create(text, fontSize);
  textLabel_->setColor(kTextColor);
  textLabel_->setAnchorPoint(engine::Vec2(0, 0));
  const float mh = PELabel::measure(textLabel_).height;
  textLabel_->setPosition(0, (size.height - mh) * 0.5f);
  // The resting top edge of the text, against which onKeyboardCursorMoved sees how far a growing
  // text has risen. In a 40-high box with 24-high text the label lies at y = 8 and its top at 32.
  textTop_ = textLabel_->getBoundingBox().getMinY() + mh;
  verticalAlignment_ = 1;
  scrollingArea_->innerNode->addChild(textLabel_);
  scrollingArea_->innerNode->setPosition(0, 0);

  placeholderLabel_ = PELabel::create("", fontSize);
  placeholderLabel_->setColor(kPlaceholderColor);
  placeholderLabel_->setAnchorPoint(textLabel_->getAnchorPoint());
  placeholderLabel_->setPosition(textLabel_->getPosition());
  scrollingArea_->addChild(placeholderLabel_);
  updatePlaceholder();
  return true;
}

void PEInputBox::updatePlaceholder() { placeholderLabel_->setVisible(textLabel_->getString().empty()); }

void PEInputBox::setText(const std::string& text) {
  textLabel_->setString(text);
  updatePlaceholder();
}

std::string PEInputBox::getText() const { return textLabel_->getString(); }

void PEInputBox::setPlaceholder(const std::string& text) {
  placeholderLabel_->setString(text);
  updatePlaceholder();
}

void PEInputBox::setEnabled(bool isEnabled, uint8_t disabledOpacity) {
  enabled = isEnabled;
  const uint8_t opacity = isEnabled ? 255 : disabledOpacity;
  if (background_ != nullptr) background_->setOpacity(opacity);
  placeholderLabel_->setOpacity(opacity);
  textLabel_->setOpacity(opacity);
  if (editIcon_ != nullptr) editIcon_->setVisible(isEnabled);
}

void PEInputBox::setTextMargins(float left, float right) {
  scrollingArea_->setPositionX(left);
  scrollingArea_->setContentSize(
      engine::Size(getContentSize().width - (left + right), scrollingArea_->getContentSize().height));
}

void PEInputBox::setTextVerticalMargins(float top, float bottom) {
  scrollingArea_->setPositionY(bottom);
  const engine::Size& s = scrollingArea_->getContentSize();
  scrollingArea_->setContentSize(engine::Size(s.width, s.height - (top + bottom)));
  setTextVerticalAlignment(verticalAlignment_);
}

void PEInputBox::setTextVerticalAlignment(int alignment) {
  const float h = scrollingArea_->getContentSize().height;
  const float mh = PELabel::measure(textLabel_).height;
  // With a 40-high area and 24-high text the three cases give y = 16, 8 and 0: top, centre and
  // bottom.
  if (alignment == 0) textLabel_->setPosition(0, h - mh);
  if (alignment == 1) textLabel_->setPosition(0, (h - mh) * 0.5f);
  if (alignment == 2) textLabel_->setPosition(0, 0);
  textTop_ = textLabel_->getBoundingBox().getMinY() + mh;
  verticalAlignment_ = alignment;
}

void PEInputBox::openKeyboard() {
  PEKeyboard::open(keyboardKind, this, host_, moveTarget_, scrollingArea_, textLabel_, placeholderLabel_);
}

engine::Node* PEInputBox::getNodeAboveKeyboard() {
  return visibleArea != nullptr ? visibleArea : static_cast<engine::Node*>(scrollingArea_);
}

bool PEInputBox::onTouchBegan(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) {
  if (!enabled) return false;
  if (onTap) {
    onTap();
  } else {
    openKeyboard();
  }
  return false;
}

void PEInputBox::onKeyboardTextChanged(void* /*userData*/, engine::Label* label) {
  // While the system text field is in use the keyboard hides the label, and that field shows its
  // own placeholder, so this one must stay hidden.
  if (label->isVisible()) placeholderLabel_->setVisible(label->getStringLength() == 0);
  if (onTextChanged) onTextChanged(this);
}

void PEInputBox::onKeyboardCursorMoved(void* /*userData*/, engine::Label* label, int previousIndex, int index) {
  const engine::Size measured = PELabel::measure(label);
  engine::Rect scroll = scrollingArea_->getScrollRect();
  if (measured.width > scroll.size.width) scroll.size.width = measured.width + kCursorInset;
  if (measured.height > scroll.size.height) scroll.size.height = measured.height + kCursorInset;
  scrollingArea_->setScrollRect(scroll);

  float cx = 0;
  float cy = 0;
  float ch = 0;
  if (const engine::Node* cursor = PEKeyboard::getCurrentCursor()) {
    cx = cursor->getPositionX();
    cy = cursor->getPositionY();
    ch = cursor->getContentSize().height;
  }
  const float w = scrollingArea_->getContentSize().width;
  const float h = scrollingArea_->getContentSize().height;
  float x = scrollingArea_->innerNode->getPositionX();
  // The visible part of the text runs from -x to w - x, and x changes only when the cursor would
  // come closer to an edge than the inset. With w = 200, x = 0 and the cursor at 230, x becomes
  // 200 - 230 - 5 = -35, which shows the cursor at 195.
  if (cx + kCursorInset > w - x) x = w - cx - kCursorInset;
  if (cx - kCursorInset < -x) x = kCursorInset - cx;

  float y = 0;
  if (keyboardKind == PEKeyboard::kMultiLine) {
    // The label grows upwards from its bottom edge, so base is how far its top has risen above
    // textTop_; moving the inner node down by it keeps the first line in place. A top at 56
    // against a textTop_ of 32 gives 24.
    const float base = (label->getBoundingBox().getMinY() + measured.height) - textTop_;
    if (measured.height <= h) {
      y = base;
    } else {
      // The branches choose what shows of a text taller than the area: its end, the cursor's line
      // at the top, or its beginning. With h = 100, a text 150 high, ch = 20 and base = 50, a
      // cursor at 60 gives y = 0, one at 110 moving back gives 30, and one at 110 moving forward
      // gives 50.
      const float b = base + cy - (measured.height - h);
      if (h - ch > cy) {
        y = b - cy;
      } else if (index < previousIndex) {
        y = b - (h - ch);
      } else {
        y = b - (h - ch) + (measured.height - cy - ch);
      }
    }
  }
  scrollingArea_->innerNode->setPosition(x, -y);
}

void PEInputBox::onDismissKeyboard(void* /*userData*/, engine::Label* /*label*/) {
  if (trimOnDismiss) {
    textLabel_->setString(trimText(textLabel_->getString()));
    updatePlaceholder();
  }
  // The limit counts characters, not bytes, and is checked after any trimming. onKeyboardDismissed
  // runs even when the text is too long, so the owner can find an overlong text there.
  if (maxLength > 0 && utf8Length(textLabel_->getString()) > maxLength) showTooLong();
  if (onKeyboardDismissed) onKeyboardDismissed();
}

void PEInputBox::showTooLong() {
  const std::string message = I18N::format(tr("Too long (maximum is %d1 characters)").c_str(), maxLength);
  PEDialogBox* dialog = PEDialogBox::create(host_, this, engine::Size(320, 160), "", message, 20, 20, 16);
  if (dialog == nullptr) return;
  dialog->modal = true;
  dialog->swallowTouches = true;
  // The box may be gone from its screen by the time the dialog closes, so
  // the dialog holds it; the hold ends with the dialog's callback, also when
  // the dialog goes with its screen without being dismissed.
  retain();
  // The deleter gives back the one retain above, however many copies std::function makes of the
  // lambda.
  std::shared_ptr<PEInputBox> held(this, [](PEInputBox* box) { box->release(); });
  dialog->onDismiss = [held] {
    if (held->getParent() != nullptr) held->openKeyboard();
  };
  PEButton* ok = PEButton::createWithText(engine::Size(80, 40), "", 20, tr("OK"), kButtonColor,
                                          engine::Color3B::WHITE);
  ok->consumesTouch = true;
  ok->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  ok->setPosition(dialog->contentLayer->getContentSize().width * 0.5f, ok->getContentSize().height * 0.5f);
  ok->onTap = [dialog](PEButton*) { dialog->dismiss(0); };
  dialog->contentLayer->addChild(ok);
}
