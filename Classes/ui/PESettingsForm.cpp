/*
 * Lays out a settings form in a dialog box. The constructor opens the box and its scrolling
 * column, the row methods fill the column through addToRow, and finish, called last with the
 * number of rows, sizes the scrolled area and adds the OK button. The callbacks made here capture
 * node pointers and values, not the form, so they don't need the form object to live on.
 */
#include "ui/PESettingsForm.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/base/Director.h"
#include "settings/SettingSceneAbout.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/PEBaseLayerDelegate.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PENumberUtils.h"

namespace {

constexpr float kBoxWidth = 600.0f;
constexpr float kValueBoxHeight = 50.0f;
const engine::Color3B kLabelColor(30, 40, 34);
const engine::Color3B kOkColor(2, 182, 135);

}  // namespace

PESettingsForm::PESettingsForm(PEBaseLayerDelegate* owner, const std::string& title, float height,
                               const std::string& infoDocument)
    : scene(owner) {
  box = PEDialogBox::create(scene->getRootLayer(), scene, engine::Size(kBoxWidth, height), tr(title), "", 24,
                            14, 16);
  // When no box is made, view and okButton stay null too. addToRow and finish use view, so a
  // caller must test box before adding rows.
  if (box == nullptr) return;
  box->swallowTouches = true;
  box->setCloseButton(30);
  if (!infoDocument.empty()) {
    box->setInfoButton(
        [infoDocument] {
          if (engine::Scene* about = SettingSceneAbout::createScene("", infoDocument, false)) {
            engine::Director::getInstance()->pushScene(about);
          }
        },
        30);
  }
  box->modal = true;

  const engine::Size content = box->contentLayer->getContentSize();
  view = PEScrollingLayer::create(0, content.width, content.height - kButtonBand);
  view->setPosition(0, kButtonBand);
  // Puts the inner node's origin at the view's top edge, so the rows hang below it at negative y:
  // row 0 is centred at -30, row 1 at -90.
  view->innerNode->setPosition(0, view->getContentSize().height);
  box->contentLayer->addChild(view);
}

engine::Label* PESettingsForm::addLabel(int row, const std::string& text, float x) {
  engine::Label* label = PELabel::create(tr(text), kFontSize);
  label->setColor(kLabelColor);
  addToRow(row, label, engine::Vec2(0, 0.5f), x);
  return label;
}

// The text is passed on as given, while a label's text goes through tr. With the right edge fixed
// at 500, a width of 200 spans x 300 to 500.
PEInputBox* PESettingsForm::addValueBox(int row, float width, const std::string& text) {
  PEInputBox* value = PEInputBox::create(scene->getRootLayer(), box->frameLayer,
                                         engine::Size(width, kValueBoxHeight), kFontSize, text, nullptr);
  value->setTextMargins(10, 10);
  addToRow(row, value, engine::Vec2(1, 0.5f), kValueRight);
  return value;
}

PEInputBox* PESettingsForm::addRow(int row, const std::string& label, float boxWidth,
                                   const std::string& text) {
  addLabel(row, label);
  return addValueBox(row, boxWidth, text);
}

void PESettingsForm::addToRow(int row, engine::Node* node, const engine::Vec2& anchor, float x) {
  node->setAnchorPoint(anchor);
  node->setPosition(x, rowY(row));
  view->innerNode->addChild(node);
}

void PESettingsForm::makeChoiceBox(PEInputBox* value, const std::vector<std::string>& choices) {
  // A local copy of the pointer, since naming the member in the lambda would capture this.
  PEDialogBox* host = box;
  value->onTap = [host, value, choices] {
    // The rows are built anew for each tap. A choice serves as both value and text, so the string
    // handed back can go straight into the value box.
    std::vector<PESelectBoxItem*> rows;
    rows.reserve(choices.size());
    for (const std::string& choice : choices)
      rows.push_back(PESelectBoxItem::create(choice, {}, choice, 30, 20));
    PESelectBox::show(
        host, value, nullptr, rows,
        [value](engine::Node*, PEObject*, const std::string& chosen) {
          PEAudio::playEffect("se/put.m4a", false, -1);
          value->setText(chosen);
          PESelectBox::close();
        },
        nullptr);
  };
}

// With maximum 100 and fallback 5, "250" gives "100" and "abc" gives "5". The fallback itself is
// not clamped, and std::clamp needs maximum to be at least 0.
std::string PESettingsForm::correctedNumber(const std::string& text, int maximum, int fallback) {
  if (!isInteger(text)) return std::to_string(fallback);
  return std::to_string(std::clamp(toInt(text, 10), 0, maximum));
}

void PESettingsForm::makeNumberBox(PEInputBox* value, int maxLength, int maximum, int fallback) {
  value->keyboardKind = PEKeyboard::NUMBER;
  value->maxLength = maxLength;
  value->onKeyboardDismissed = [value, maximum, fallback] {
    value->setText(correctedNumber(value->getText(), maximum, fallback));
  };
}

PEButton* PESettingsForm::finish(int rowCount, const std::function<void(PEButton*)>& onOk) {
  // Ten rows need 600 points; the column scrolls only when the sum exceeds the view's height.
  const float rowsHeight = kRowPitch * static_cast<float>(rowCount);
  view->setScrollRect(engine::Rect(0, 0, 0, rowsHeight));
  view->verticalScrollEnabled = rowsHeight > view->getContentSize().height;

  const engine::Size content = box->contentLayer->getContentSize();
  okButton = PEButton::createWithText(engine::Size(260, 60), "welcome_text_ok.png", kFontSize, tr("OK"),
                                      kOkColor, engine::Color3B::WHITE);
  okButton->setPosition(content.width / 2, 40);
  okButton->onTap = onOk;
  box->contentLayer->addChild(okButton);
  return okButton;
}
