/*
 * Shows a modal box with four labelled input rows and an OK button, filled from the current
 * settings except for the custom URL, which starts empty. The API address and the mock time are
 * filtered when their keyboard closes, and a scanned address passes the same filter as a typed
 * one. OK writes the rows to the settings, queues the custom URL and then leaves the page. Leaving
 * ends in the next scene if there is one, else in a new title screen.
 */
#include "settings/SettingSceneDevelop.h"

#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "settings/SettingScannedCodes.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "shell/PageScene.h"
#include "shell/WelcomeStartScene.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PENumberUtils.h"
#include "utils/PETimeUtils.h"

namespace {

const engine::Size kBoxSize(600, 360);
const engine::Size kInputSize(350, 50);
const engine::Size kOkSize(260, 60);
constexpr int kFontSize = 18;
// The band under the rows that holds the OK button.
constexpr float kButtonBand = 72.0f;
constexpr float kLabelX = 10.0f;
constexpr float kInputX = 160.0f;
// Inputs are 50 high, so neighbouring rows keep a gap of 4.
constexpr float kRowPitch = 54.0f;
constexpr int kUrlLength = 255;
constexpr int kMockTimeLength = 15;

}  // namespace

engine::Scene* SettingSceneDevelop::createScene() { return makePageScene<SettingSceneDevelop>(); }

std::string SettingSceneDevelop::checkedMockTime(const std::string& text) {
  // A parse result of 0 means the text is no readable time, and the box is then emptied.
  return parseDateTime(text) != 0 ? text : std::string();
}

bool SettingSceneDevelop::init() {
  if (!PEBaseScene::init(Settings::getDesignSize())) return false;
  PEDialogBox* box =
      PEDialogBox::create(getRootLayer(), this, kBoxSize, tr("Development Settings"), "", 21.6f, 14, 16);
  // A page without its box still counts as built; the input and button pointers then stay null.
  if (box == nullptr) return true;
  holdPageBox(box);
  box->swallowTouches = true;
  box->modal = true;
  box->setCloseButton(30);

  // The rows and the button stand on the whole panel below the title bar, so
  // that all four rows show without scrolling.
  engine::Layer* content = box->frameLayer;
  const engine::Size size = content->getContentSize();
  // The top of the body in the frame's coordinates: the content layer's lower edge, its height and
  // the margin above it. If this is 300, the column below is 228 high and starts at 72, just over
  // the button band.
  const float bodyTop = box->contentLayer->getPositionY() + box->contentLayer->getContentSize().height + box->margin;
  PEScrollingLayer* column = PEScrollingLayer::create(0, size.width, bodyTop - kButtonBand);
  column->setPosition(0, kButtonBand);
  // Puts the rows' origin at the top edge of the column, which is why the rows below have negative
  // heights.
  column->innerNode->setPosition(0, column->getContentSize().height);
  content->addChild(column);

  int row = 0;
  // Callers pass the label untranslated, marked with N_, because the translation is looked up in
  // here. The captures by reference are fine as long as the lambda is called only within init.
  auto addRow = [&](const char* label, const std::string& text, const std::string& placeholder) {
    // Centres each row in its pitch: the four rows land at -27, -81, -135 and -189. The increment
    // here also counts the rows for the scroll height.
    const float y = -kRowPitch / 2 - kRowPitch * static_cast<float>(row++);
    engine::Label* name = PELabel::create(tr(label), kFontSize);
    name->setColor(engine::Color3B(30, 40, 34));
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(kLabelX, y);
    column->innerNode->addChild(name);
    PEInputBox* input = PEInputBox::create(getRootLayer(), box->frameLayer, kInputSize, kFontSize, text, nullptr);
    input->setTextMargins(10, 10);
    if (!placeholder.empty()) input->setPlaceholder(placeholder);
    input->setAnchorPoint(engine::Vec2(0, 0.5f));
    input->setPosition(kInputX, y);
    column->innerNode->addChild(input);
    return input;
  };
  Settings* settings = Settings::getInstance();
  apiBox_ = addRow(N_("API Base URL"), settings->apiBaseUrl, "https://");
  apiBox_->maxLength = kUrlLength;
  // The lambda reads the member when the keyboard closes, long after addRow's result was assigned
  // to it.
  apiBox_->onKeyboardDismissed = [this] { apiBox_->setText(permittedApiAddress(apiBox_->getText())); };
  mockTimeBox_ = addRow(N_("Mock time"), settings->mockTime, "20191231-235959");
  mockTimeBox_->keyboardKind = PEKeyboard::NUMBER;
  mockTimeBox_->maxLength = kMockTimeLength;
  mockTimeBox_->onKeyboardDismissed = [this] { mockTimeBox_->setText(checkedMockTime(mockTimeBox_->getText())); };
  customUrlBox_ = addRow(N_("Custom URL"), "", "halcy:///");
  customUrlBox_->maxLength = kUrlLength;
  logBox_ = addRow(N_("Log"), std::to_string(settings->logLevel), "");
  logBox_->keyboardKind = PEKeyboard::NUMBER;
  enableScanBarcodeInDialog(apiBox_);

  const float height = kRowPitch * static_cast<float>(row);
  column->setScrollRect(engine::Rect(0, 0, 0, height));
  // Four rows need 216, so a column 228 high stays still, while one 200 high would scroll.
  column->verticalScrollEnabled = height > column->getContentSize().height;

  okButton_ = PEButton::createWithText(kOkSize, "ok.png", 20, tr("OK"), engine::Color3B(2, 182, 135),
                                       engine::Color3B::WHITE);
  okButton_->setPosition(size.width / 2, kButtonBand / 2);
  okButton_->onTap = [this](PEButton*) { onOk(); };
  content->addChild(okButton_);
  return true;
}

void SettingSceneDevelop::fillScannedCode(const std::string& code) {
  barcodeInputBox->setText(permittedApiAddress(code));
}

void SettingSceneDevelop::onOk() {
  // Disabled first, so that a second tap cannot store the rows and leave again.
  okButton_->setEnabled(false);
  Settings* settings = Settings::getInstance();
  settings->setMockTime(mockTimeBox_->getText());
  // Checked again: the box may hold a text no keyboard closed on.
  settings->setApiBaseUrl(permittedApiAddress(apiBox_->getText()));
  AppDelegate::getInstance()->pushPendingUrl(customUrlBox_->getText());
  settings->setLogLevel(toInt(logBox_->getText(), 10));
  leave();
}

void SettingSceneDevelop::goOn() {
  // True means another scene has already taken over, so the title screen must not replace it. If
  // no title scene can be made, this page stays.
  if (replaceWithNextScene()) return;
  if (engine::Scene* title = WelcomeStartScene::createScene()) engine::Director::getInstance()->replaceScene(title);
}
