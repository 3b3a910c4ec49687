// The tabs' items-per-page dialog.
#include "home/HomePerPageDialog.h"

#include <algorithm>
#include <cstdlib>

#include "engine/2d/Label.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "selectors/HomeProjectSelector.h"
#include "translation/Tr.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"

namespace {

// Builds a modal box with one numeric entry and an OK button that sets how many items a list
// shows. The entry starts from `read`, is tidied by normalise() when the keyboard closes, and is
// parsed again on OK before the number goes to `write` and to the list. Both paths go through
// parse(), so what the child sees and what is stored follow the same range. The list is reloaded
// from a queued function, after the box has been told to close.
const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kGreen(2, 182, 135);
constexpr float kRowHeight = 60.0f;
// The numeric keyboard.
constexpr int kNumericKeyboard = 7;

}  // namespace

// On false, *value is left as it was. Clamping is done on the wide type before the cast to int, so
// "2000" gives 999 and "-5" gives 1, while "12a" is refused.
bool HomePerPageDialog::parse(const std::string& text, int* value) {
  // An empty entry is the number 0; otherwise only decimal digits, with an
  // optional sign, count as a number.
  size_t start = 0;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) start = 1;
  // A lone sign has no digits after it and is refused in the else branch; the empty text passes
  // both tests, counts as 0 and is clamped to 1.
  if (text.size() > start) {
    for (size_t i = start; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
    }
  } else if (!text.empty()) {
    return false;
  }
  // Long digit runs are clamped rather than overflowed.
  const long long number = text.empty() ? 0 : std::strtoll(text.c_str(), nullptr, 10);
  *value = static_cast<int>(std::clamp<long long>(number, kMinimum, kMaximum));
  return true;
}

// The round trip through int also drops a plus sign and leading zeros: "007" becomes "7", an empty
// entry "1", and "abc" "100".
std::string HomePerPageDialog::normalise(const std::string& text) {
  int value = kDefault;
  if (!parse(text, &value)) value = kDefault;
  return std::to_string(value);
}

PEDialogBox* HomePerPageDialog::show(PEBaseScene* scene, HomeProjectSelector* list, const Texts& texts,
                                     const std::function<int()>& read,
                                     const std::function<void(int)>& write) {
  engine::Layer* root = scene->getRootLayer();
  PEDialogBox* box = PEDialogBox::create(root, scene, engine::Size(600, 300), texts.title, "", 24, 14, 16);
  if (box == nullptr) return nullptr;
  box->swallowTouches = true;
  box->modal = true;
  box->setCloseButton(30);

  engine::Layer* content = box->contentLayer;
  const engine::Size size = content->getContentSize();
  // The lowest 80 points are kept for OK, which is 60 high and centred at 40, so it covers 10 to
  // 70. A very low box gives a height of 0, not a negative one.
  const float viewHeight = std::max(0.0f, size.height - 80);
  PEScrollingLayer* column = PEScrollingLayer::create(0, size.width, viewHeight);
  column->setScrollRect(engine::Rect(0, 0, 0, kRowHeight));
  column->horizontalScrollEnabled = false;
  // Scrolling is needed only when the view is lower than the single row.
  column->verticalScrollEnabled = viewHeight < kRowHeight;
  column->setPosition(0, 80);
  content->addChild(column);

  if (engine::Label* label = PELabel::create(texts.label, 20)) {
    label->setColor(kDarkText);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    // Rows hang down from the inner node's origin, so the middle of the first one lies at -30.
    label->setPosition(60, -kRowHeight / 2);
    column->innerNode->addChild(label);
  }
  PEInputBox* field =
      PEInputBox::create(root, box->frameLayer, engine::Size(128, 50), 20, std::to_string(read()), nullptr);
  if (field != nullptr) {
    field->setAnchorPoint(engine::Vec2(1, 0.5f));
    field->setPosition(500, -kRowHeight / 2);
    field->setTextMargins(10, 10);
    field->maxLength = 3;
    field->keyboardKind = kNumericKeyboard;
    field->onKeyboardDismissed = [field] { field->setText(normalise(field->getText())); };
    column->innerNode->addChild(field);
  }

  PEButton* ok = PEButton::createWithText(engine::Size(260, 60), texts.okImage, 20, tr("OK"), kGreen,
                                          engine::Color3B::WHITE);
  ok->setPosition(size.width * 0.5f, 40);
  ok->consumesTouch = true;
  // `write` is captured by value because the reference passed to show() may be gone by the time of
  // the tap.
  ok->onTap = [field, list, write](PEButton*) {
    int value = 0;
    // An entry that is not a number stores nothing, yet the box still closes and the list still
    // reloads.
    if (field != nullptr && parse(field->getText(), &value)) {
      write(value);
      if (list != nullptr) list->setItemsPerPage(value);
    }
    PEDialogBox::dismissLatest(0);
    if (list == nullptr) return;
    // The list may go before the next frame (the scene is left); hold it.
    list->retain();
    // The release in the queued function balances the retain above. A quiet reload opens no
    // loading dialog and keeps the stored scroll offset.
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([list] {
      list->reload(true);
      list->release();
    });
  };
  content->addChild(ok);
  return box;
}
