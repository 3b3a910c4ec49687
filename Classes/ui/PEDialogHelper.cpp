/*
 * Opens and ends dialogs in three slots, one each for an ordinary, a loading and an error dialog,
 * with at most one box per slot. createDialog() measures the texts and builds the box for all of
 * them; beginInSlot() adds the bookkeeping for the ordinary and error slots. A slot is emptied by
 * the box's onDismiss, by the end methods, or by the pointer watch set up in the constructor,
 * which also catches a box freed with its parent. The text field dialog is an ordinary dialog with
 * an input box placed in its panel.
 */
#include "ui/PEDialogHelper.h"

#include <algorithm>

#include "engine/2d/Animate.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Label.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"
#include "utils/PESaveFailure.h"
#include "utils/PESpriteUtils.h"

namespace {

// Labels beyond this number get no button, so the index handed to the callback stays between 0 and
// 9.
constexpr int kMaxButtons = 10;
constexpr float kMargin = 16;
const engine::Color3B kButtonColor(2, 182, 135);
const engine::Color3B kTextColor(30, 40, 34);
const char* const kMascotColours[] = {"blue", "green", "orange", "pink", "purple", "black", "gray"};
constexpr float kMascotWidth = 30;

float visualHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }

// The box shared by the three slots: a modal panel with an evenly spaced row
// of at most ten buttons along its bottom, the message scrolling above the row
// when it does not fit.
PEDialogBox* createDialog(engine::Layer* layer, float width, const std::string& title, float ts,
                          const std::string& message, float ms, float extraHeight, const PEDialogHelper::Callback& callback,
                          const std::vector<std::string>& labels) {
  if (layer == nullptr) return nullptr;
  const int count = std::min(static_cast<int>(labels.size()), kMaxButtons);
  const float textWidth = width - 2 * kMargin;
  // These labels serve for measuring alone and are not added to a node; the height has to be known
  // before the box is created.
  const float th = visualHeight(PELabel::create(title, static_cast<int>(ts), engine::Size(textWidth, 0)));
  const float mh = visualHeight(PELabel::create(message, static_cast<int>(ms), engine::Size(textWidth, 0)));
  // A title's bar is one and a half of its lines high: counted whole, so the
  // half line does not come out of the room under the message.
  float total = extraHeight + (title.empty() ? th : 1.5f * th) + mh;
  float bw = 0;
  float bh = 0;
  // Without a callback there are no buttons and no room is kept for them, whatever the labels.
  if (callback) {
    bw = 6 * ts;
    bh = 2 * ts;
    // With ts 16 a button wants 96 and a space of 16. Two need 224 of a 300 wide box and keep 96;
    // three would need 336, so each shrinks to 300 / 3 - 16 = 84.
    if (count > 0 && (bw + ts) * static_cast<float>(count) > width) {
      bw = std::max(width / static_cast<float>(count) - ts, 0.0f);
    }
    // The widest label sets the width of all buttons, with ts of room on both sides of the text.
    for (int i = 0; i < count; ++i) {
      const float lw = PELabel::create(labels[static_cast<size_t>(i)], static_cast<int>(ts))->getBoundingBox().size.width;
      bw = std::max(bw, lw + 2 * ts);
    }
    // The body's margins above the message and below the buttons, and as
    // much again between the message and the buttons: the message stands in
    // the middle of the room above the row.
    total += bh + 3 * kMargin;
  }
  // Leaves a margin of 16 above and below the box: in a layer 320 high it may be 288 high.
  const float maxHeight = layer->getContentSize().height - 2 * kMargin;
  const bool fits = total <= maxHeight;
  // A message that does not fit is withheld from the box and goes into the scroller below. Such a
  // box has no messageLabel, so setMessage() does nothing on it.
  PEDialogBox* box = PEDialogBox::create(layer, nullptr, engine::Size(width, std::min(total, maxHeight)), title,
                                         fits ? message : "", ts, ms, kMargin);
  if (box == nullptr) return nullptr;
  box->modal = true;
  box->swallowTouches = true;
  const engine::Size content = box->contentLayer->getContentSize();
  if (!fits) {
    engine::Label* text = PELabel::create(message, static_cast<int>(ms), engine::Size(content.width, 0));
    text->setAnchorPoint(engine::Vec2(0, 1));
    text->setColor(kTextColor);
    text->setPosition(0, 0);
    // Takes what remains of the content layer above the button row and one margin, and starts at
    // that height.
    PEScrollingLayer* scroller = PEScrollingLayer::create(0, content.width, content.height - bh - kMargin);
    scroller->innerNode->addChild(text);
    scroller->setScrollRect(engine::Rect(0, 0, 0, visualHeight(text)));
    scroller->setPosition(0, bh + kMargin);
    scroller->setTag(PEDialogHelper::kMessageScrollingLayerTag);
    box->contentLayer->addChild(scroller);
  }
  if (callback && count > 0) {
    // The space left is split into one more gap than there are buttons. In the 300 wide box the
    // content is 268 wide: three buttons of 84 leave 16, so the gaps are 4 and the centres lie at
    // 46, 134 and 222.
    const float gap = (content.width - static_cast<float>(count) * bw) / static_cast<float>(count + 1);
    float x = 0;
    for (int i = 0; i < count; ++i) {
      PEButton* button = PEButton::createWithText(engine::Size(bw, bh), "", static_cast<int>(ts),
                                                  labels[static_cast<size_t>(i)], kButtonColor,
                                                  engine::Color3B::WHITE);
      // Captures a copy of the callback, so the function being run stays intact when the slot's
      // own copy is cleared during the tap.
      button->onTap = [callback, i](PEButton*) { callback(i); };
      button->consumesTouch = true;
      x += gap + bw / 2;
      button->setPosition(x, button->getContentSize().height / 2);
      x += bw / 2;
      box->contentLayer->addChild(button);
    }
  }
  return box;
}

}  // namespace

// Covers the ways a box can go without its slot being emptied by onDismiss, above all being freed
// with its parent. After an ordinary dismiss, onDismiss has already nulled the slot, so the watch
// no longer matches and its callback does not run.
PEDialogHelper::PEDialogHelper() {
  PEDialogBox::watchPointer(&dialogBox, [this] {
    dialogCallback = nullptr;
    inputBox = nullptr;
  });
  PEDialogBox::watchPointer(&loadingDialogBox);
  PEDialogBox::watchPointer(&errorDialogBox, [this] { errorDialogCallback = nullptr; });
}

// The boxes are ended first because their handlers refer to members of this object. The watches go
// last, since they hold the addresses of those members.
PEDialogHelper::~PEDialogHelper() {
  endDialog();
  endLoadingDialog();
  endErrorDialog();
  PEDialogBox::unwatchPointer(&dialogBox);
  PEDialogBox::unwatchPointer(&loadingDialogBox);
  PEDialogBox::unwatchPointer(&errorDialogBox);
}

// Works on references to the slot and its callback, and the dismiss handler keeps those
// references, so both must be members that outlive the box. Returns false, with nothing opened,
// when the slot is taken or no box could be made.
bool PEDialogHelper::beginInSlot(PEDialogBox*& slot, Callback& slotCallback, float width, const std::string& title,
                                 float titleFontSize, const std::string& message, float messageFontSize,
                                 float extraHeight, const Callback& callback, const std::vector<std::string>& labels) {
  if (slot != nullptr) {
    PELog("ignore: title=%s message=%s", title.c_str(), message.c_str());
    return false;
  }
  slotCallback = callback;
  slot = createDialog(getRootLayer(), width, title, titleFontSize, message, messageFontSize, extraHeight,
                      slotCallback, labels);
  if (slot == nullptr) {
    slotCallback = nullptr;
    return false;
  }
  // Null when the whole message fitted, as there is then no child with this tag.
  messageScrollingLayer =
      dynamic_cast<PEScrollingLayer*>(slot->contentLayer->getChildByTag(kMessageScrollingLayerTag));
  slot->owner = this;
  // However the box goes, the slot is free again.
  slot->onDismiss = [&slot, &slotCallback] {
    slotCallback = nullptr;
    slot = nullptr;
  };
  return true;
}

bool PEDialogHelper::beginDialog(float width, const std::string& title, float titleFontSize,
                                 const std::string& message, float messageFontSize, float extraHeight,
                                 const Callback& callback, const std::vector<std::string>& labels) {
  return beginInSlot(dialogBox, dialogCallback, width, title, titleFontSize, message, messageFontSize, extraHeight,
                     callback, labels);
}

bool PEDialogHelper::beginDialog(const std::string& title, const std::string& message, const Callback& callback,
                                 const std::vector<std::string>& labels) {
  return beginDialog(300, title, 16, message, 14, 0, callback, labels);
}

// Has its own slot, so an error can open while an ordinary dialog is showing; a new box is placed
// above all its siblings.
bool PEDialogHelper::beginErrorDialog(const std::string& title, const std::string& message, const Callback& callback,
                                      const std::vector<std::string>& labels) {
  return beginInSlot(errorDialogBox, errorDialogCallback, 300, title, 16, message, 14, 0, callback, labels);
}

// When another error dialog is open this returns false and then is not called.
bool PEDialogHelper::beginSaveFailureDialog(int error, const std::function<void()>& then) {
  return beginErrorDialog(tr("Save"), saveFailureMessage(saveFailureReason(error)),
                          [this, then](int) {
                            // Ending the dialog drops this callback with
                            // what it holds: keep what comes next first.
                            const std::function<void()> next = then;
                            // Frees the slot before next runs, so next can open another error
                            // dialog.
                            endErrorDialog();
                            if (next) next();
                          },
                          {"OK"});
}

bool PEDialogHelper::editTextFieldDialog(const std::string& title, const std::string& message,
                                         const std::string& text, const std::string& placeholder,
                                         const std::function<void(const std::string&)>& callback, int maxLength) {
  // Allows 20 per character and four more, up to 440: a maxLength of 10 gives 280, and from 18 on
  // the width stays at 440.
  const float inputWidth = std::min(static_cast<float>(maxLength + 4) * 20, 440.0f);
  // Made before the box because the OK handler captures it, but set up only after the box exists,
  // because init() needs its panel.
  PEInputBox* input = PEInputBox::createEmpty();
  // The label stays "OK" in every language.
  const bool opened = beginDialog(inputWidth + 160, title, 24, message, 20, 70, [this, input](int) {
    // The callback is moved out of the member before it runs, so a second tap on OK does not
    // deliver the text twice. It may also end the dialog itself, hence the check before the
    // dismiss.
    if (textFieldCallback) {
      const auto entered = std::move(textFieldCallback);
      textFieldCallback = nullptr;
      entered(input->getText());
    }
    if (dialogBox != nullptr) dialogBox->dismiss(0);
  }, {"OK"});
  if (!opened) return false;
  // The field goes with its box, however the box goes.
  std::function<void()> freeSlot = std::move(dialogBox->onDismiss);
  dialogBox->onDismiss = [this, freeSlot] {
    inputBox = nullptr;
    if (freeSlot) freeSlot();
  };
  // Closing this way dismisses the box without handing over the text.
  dialogBox->setCloseButton(30);
  input->init(getRootLayer(), dialogBox->frameLayer, engine::Size(inputWidth, 60), 20, text, nullptr);
  input->setPlaceholder(placeholder);
  input->setTextMargins(20, 20);
  input->maxLength = maxLength;
  input->setAnchorPoint(engine::Vec2(0, 1));
  const engine::Layer* content = dialogBox->contentLayer;
  // The field is a child of the panel, not of the content layer, so the content's own offset is
  // added. With a message that fits, the content is 70 + 48 + 16 = 134 high and starts at 16: the
  // field's top is at 140, its bottom at 80, one margin above the buttons, which end at 64.
  input->setPosition(dialogBox->frameLayer->getContentSize().width / 2 - inputWidth / 2,
                     content->getPositionY() + content->getContentSize().height - 10);
  dialogBox->frameLayer->addChild(input);
  // The whole panel stays above the keyboard: the box, and OK with the
  // panel's margin below it.
  input->visibleArea = dialogBox->frameLayer;
  inputBox = input;
  textFieldCallback = callback;
  return true;
}

// The box gets no buttons and is modal, so a touch does not close it. It has no onDismiss either;
// the watch on the pointer empties the slot when something else dismisses it.
bool PEDialogHelper::beginLoadingDialog(const std::string& text) {
  if (loadingDialogBox != nullptr) return false;
  loadingDialogBox = createDialog(getRootLayer(), 440, "", 16, text, 14, 110, nullptr, {});
  if (loadingDialogBox == nullptr) return false;
  std::vector<std::string> texts;
  std::string dots;
  // Builds five texts with one to five dots, which change every half second.
  for (int i = 0; i < 5; ++i) {
    dots += tr(".");
    texts.push_back(text + dots);
  }
  loadingDialogBox->startAnimateTexts(texts, 0.5f);

  engine::Layer* content = loadingDialogBox->contentLayer;
  const float count = static_cast<float>(std::size(kMascotColours));
  // Seven figures of 30 take 210 of the 408 wide content (440 less two margins), so the eight gaps
  // are 198 / 8 = 24.75 each.
  const float gap = (content->getContentSize().width - count * kMascotWidth) / (count + 1);
  float x = gap;
  for (const char* colour : kMascotColours) {
    const std::string stem = std::string("mascot_right_walk_") + colour;
    engine::Sprite* figure = createSprite(stem + "1.png");
    // A colour without its image is passed over before x moves on, so the next figure takes its
    // place.
    if (figure == nullptr) continue;
    figure->setScale(kMascotWidth / figure->getContentSize().width);
    figure->setAnchorPoint(engine::Vec2(0, 0.5f));
    figure->setPosition(x, 40);
    x += kMascotWidth + gap;
    engine::Vector<engine::SpriteFrame*> frames;
    for (const char* step : {"1.png", "2.png"}) {
      engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(stem + step);
      if (frame != nullptr) frames.pushBack(frame);
    }
    // A figure walks only when both steps are found; otherwise it stands still.
    if (frames.size() == 2) {
      engine::Animation* walk = engine::Animation::createWithSpriteFrames(frames, 0.5f);
      walk->setRestoreOriginalFrame(true);
      figure->runAction(engine::RepeatForever::create(engine::Animate::create(walk)));
    }
    content->addChild(figure);
  }
  return true;
}

// dismiss(0) runs the box's onDismiss before it returns, so the slot and its callback are normally
// empty already when they are cleared here. Does no harm when no dialog is open.
void PEDialogHelper::endDialog() {
  if (dialogBox != nullptr) {
    dialogBox->dismiss(0);
    dialogCallback = nullptr;
    dialogBox = nullptr;
  }
  inputBox = nullptr;
}

// Can be called at any time; without a loading dialog it returns at once.
void PEDialogHelper::endLoadingDialog() {
  if (loadingDialogBox == nullptr) return;
  loadingDialogBox->dismiss(0);
  loadingDialogBox = nullptr;
}

void PEDialogHelper::endErrorDialog() {
  if (errorDialogBox == nullptr) return;
  errorDialogBox->dismiss(0);
  errorDialogCallback = nullptr;
  errorDialogBox = nullptr;
}
