#include "shell/LicensesScene.h"

#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "settings/TextDocumentRows.h"
#include "shell/AppDelegate.h"
#include "shell/LicenseTexts.h"
#include "shell/PageScene.h"
#include "translation/Tr.h"
#include "ui/PEDialogBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PEStringUtils.h"

namespace {

const engine::Color3B kTextColor(30, 40, 34);
// The box leaves this much of the window around it when first shown, wider
// than tall; a later layout (a resize, a return to the page) 30 points each way.
const engine::Size kFirstMargin(60, 15);
constexpr float kLaterMargin = 30.0f;
constexpr int kHeaderFontSize = 12;
constexpr int kNameFontSize = 20;
constexpr int kTextFontSize = 11;
// Space above and below each entry's name and around the header.
constexpr float kGap = 20.0f;
constexpr float kHeaderGap = 24.0f;
constexpr float kTextIndent = 12.0f;
constexpr float kArrowStep = 20.0f;
// A piece gets its label within this many pages of the view and lets it go
// beyond the second count.
constexpr float kLabelPages = 1.0f;
constexpr float kKeepPages = 3.0f;

// The maker's own credit; not translated, like the name it carries.
constexpr const char* kMakerCredit = "Halcy \u00A9 Tolva Works";

std::string trimmed(std::string text) {
  trimLeft(text);
  trimRight(text);
  return text;
}

float scaledHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }

}  // namespace

engine::Scene* LicensesScene::createScene() { return makePageScene<LicensesScene>(); }

LicensesScene::Table LicensesScene::makeTable() {
  Table table;
  for (std::size_t i = 0; i < licensetexts::kPieceCount; ++i) {
    table[licensetexts::kPieces[i].name].emplace_back(licensetexts::kPieces[i].text);
  }
  return table;
}

std::string LicensesScene::makeHeader() {
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app != nullptr ? app->getUser(app->getCurrentUserName()) : nullptr;
  const std::string appId = user != nullptr ? user->getAppId() : Settings::getInstance()->appId;
  std::string header = std::string(kMakerCredit) + "      (" + trimmed(appId) + ", " +
                       trimmed(platform::getAppVersion()) + "." + ", " +
                       trimmed(platform::getBuildVersion()) + ")";
  header += "\n" + tr("Icons: Material Icons by Google, under the Apache License 2.0.");
  header += "\n" + tr("Lettering: M+ FONTS by the M+ FONTS Project, under the SIL Open Font License 1.1.");
  if (user != nullptr && user->getRole() == PEUser::RoleDeveloper) {
    header += "\n" + platform::getDeviceName() + ", " + app->getDeviceId();
  }
  return header;
}

LicensesScene::~LicensesScene() {
  if (keyboardListener != nullptr) _eventDispatcher->removeEventListener(keyboardListener);
  // The page is going already: its box must pop no scene on the way out
  // (the director may be tearing its stack down). Dismissing again does
  // nothing more; afterwards the box may go.
  if (dialogBox != nullptr) dialogBox->onDismiss = nullptr;
  endDialog();
  if (heldBox_ != nullptr) heldBox_->release();
}

bool LicensesScene::init() {
  if (!PEBaseScene::init()) return false;
  PEDialogBox* box = openDocumentBox(this, kFirstMargin, tr("LICENSE"), scrollingLayer);
  if (box == nullptr) return true;
  heldBox_ = box;
  heldBox_->retain();
  if (scrollingLayer == nullptr) return true;
  const engine::Size area = box->contentLayer->getContentSize();
  engine::Node* column = scrollingLayer->innerNode;
  const float width = area.width;

  textWidth_ = width - 2 * kTextIndent;
  engine::Label* ruler = nullptr;
  float y = -addDocumentLogo(scrollingLayer);
  headerLabel_ = PELabel::create(makeHeader(), kHeaderFontSize);
  if (headerLabel_ != nullptr) {
    headerLabel_->setColor(kTextColor);
    headerLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float height = scaledHeight(headerLabel_);
    headerLabel_->setPosition(width / 2, y - kHeaderGap - height / 2);
    column->addChild(headerLabel_);
    y -= kHeaderGap + height;
  }
  y -= kHeaderGap;

  for (const auto& [name, pieces] : makeTable()) {
    y -= kGap;
    if (engine::Label* title = PELabel::create(name, kNameFontSize)) {
      title->setColor(kTextColor);
      title->setAnchorPoint(engine::Vec2(0, 1));
      title->setPosition(0, y);
      column->addChild(title);
      y -= scaledHeight(title);
    }
    y -= kGap;
    for (const std::string& piece : pieces) {
      // Measured with one label made again for each piece, so that only one
      // piece's picture exists at a time; the view gives labels afterwards.
      if (ruler == nullptr) {
        ruler = makePieceLabel(piece, 0);
        if (ruler == nullptr) continue;
      } else {
        ruler->setString(piece);
      }
      pieces_.push_back({piece, y, PELabel::measure(ruler).height, nullptr});
      y -= pieces_.back().height;
    }
  }
  scrollingLayer->setScrollRect(engine::Rect(0, 0, 0, -y));
  labelPiecesNearView();

  keyboardListener = engine::EventListenerKeyboard::create();
  keyboardListener->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
    onKey(static_cast<int>(code));
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, this);
  return true;
}

engine::Label* LicensesScene::makePieceLabel(const std::string& text, float top) const {
  engine::Label* label = PELabel::create(text, kTextFontSize);
  if (label == nullptr) return nullptr;
  label->setColor(kTextColor);
  label->setAnchorPoint(engine::Vec2(0, 1));
  label->setPosition(kTextIndent, top);
  PELabel::setMaxLineWidth(label, textWidth_ / label->getScaleX());
  return label;
}

void LicensesScene::update(float delta) {
  PEBaseScene::update(delta);
  labelPiecesNearView();
}

void LicensesScene::labelPiecesNearView() {
  if (scrollingLayer == nullptr) return;
  engine::Node* column = scrollingLayer->innerNode;
  const float scale = column->getScaleY() > 0 ? column->getScaleY() : 1.0f;
  const float page = scrollingLayer->getContentSize().height / scale;
  // The column's own y of the view's top and bottom edges.
  const float viewTop = (scrollingLayer->getContentSize().height - column->getPositionY()) / scale;
  const float viewBottom = viewTop - page;
  for (Piece& piece : pieces_) {
    const float bottom = piece.top - piece.height;
    const bool near = bottom <= viewTop + kLabelPages * page && piece.top >= viewBottom - kLabelPages * page;
    const bool far = bottom > viewTop + kKeepPages * page || piece.top < viewBottom - kKeepPages * page;
    if (near && piece.label == nullptr) {
      piece.label = makePieceLabel(piece.text, piece.top);
      if (piece.label != nullptr) column->addChild(piece.label);
    } else if (far && piece.label != nullptr) {
      piece.label->removeFromParent();
      piece.label = nullptr;
    }
  }
}

void LicensesScene::onKey(int code) {
  if (scrollingLayer == nullptr || dialogBox == nullptr) return;
  const float page = dialogBox->contentLayer->getContentSize().height;
  float move = 0;
  switch (code) {
    case 22:  // Page Up
      move = -page;
      break;
    case 25:  // Page Down
      move = page;
      break;
    case 28:   // up arrow
    case 161:  // the directional pad's up
      move = -kArrowStep;
      break;
    case 29:   // down arrow
    case 162:  // the directional pad's down
      move = kArrowStep;
      break;
    default:
      return;
  }
  scrollingLayer->scrollBy(engine::Vec2(0, move), 0);
}

void LicensesScene::relayout() {
  PEBaseScene::relayout();
  fitDocumentBox(getRootLayer(), dialogBox, scrollingLayer, kLaterMargin);
}
