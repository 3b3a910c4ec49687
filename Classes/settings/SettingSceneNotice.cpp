#include "settings/SettingSceneNotice.h"

#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "online/PEUser.h"
#include "projects/PENoticeManager.h"
#include "settings/NoticeBody.h"
#include "settings/Settings.h"
#include "settings/TextDocumentRows.h"
#include "shell/AppDelegate.h"
#include "shell/PageScene.h"
#include "translation/Tr.h"
#include "ui/PEDialogBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"

namespace {

const engine::Color4B kTextColor(30, 40, 34, 255);
const engine::Color4F kDotColor(0.953125f, 0.18359375f, 0.3515625f, 1.0f);
constexpr int kTitleFontSize = 24;
constexpr int kBodyFontSize = 16;
constexpr float kDotRadius = 6;
constexpr float kDotX = 6.6f;
// An unread title leaves room for its dot.
constexpr float kUnreadIndent = 12;
constexpr float kNoticeGap = 16;
// The box leaves this much of the window around it when first shown, half as
// much after a resize or a return.
constexpr float kFirstMargin = 60;
constexpr float kLaterMargin = 30;

}  // namespace

engine::Scene* SettingSceneNotice::createScene() { return makePageScene<SettingSceneNotice>(); }

SettingSceneNotice::~SettingSceneNotice() {
  if (keyboardListener != nullptr && _eventDispatcher != nullptr)
    _eventDispatcher->removeEventListener(keyboardListener);
  // The page is going already: its box must pop no scene on the way out.
  if (dialogBox != nullptr) dialogBox->onDismiss = nullptr;
  endDialog();
  if (heldBox != nullptr) heldBox->release();
}

bool SettingSceneNotice::init() {
  if (!PEBaseScene::init(Settings::getDesignSize())) return false;
  PEDialogBox* box =
      openDocumentBox(this, engine::Size(kFirstMargin, kFirstMargin), tr("Notice"), scrollingLayer);
  if (box != nullptr) {
    heldBox = box;
    heldBox->retain();
  }

  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  PENoticeManager* notices = user != nullptr ? user->getNoticeManager() : nullptr;
  if (notices != nullptr && scrollingLayer != nullptr) {
    float y = 0;
    for (const PENoticeManager::Notice& notice : notices->getNotices(PENoticeTargetAll, "")) {
      if (notice.title.empty() || notice.body.empty()) continue;
      addNotice(notice.title, notice.body, notice.read != 0, y);
    }
    scrollingLayer->setScrollRect(engine::Rect(0, 0, 0, -y));
  }
  // Shown is read, also the notices this page could not show.
  if (notices != nullptr) notices->readAll(PENoticeTargetAll);

  keyboardListener = engine::EventListenerKeyboard::create();
  keyboardListener->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
    onKey(static_cast<int>(code));
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, this);
  return true;
}

void SettingSceneNotice::addNotice(const std::string& title, const std::string& body, bool read, float& y) {
  engine::Node* inner = scrollingLayer->innerNode;
  const float width = scrollingLayer->getContentSize().width;
  engine::Label* titleLabel = PELabel::create(title, kTitleFontSize, engine::Size::ZERO, 0, 0);
  if (titleLabel != nullptr) {
    titleLabel->setTextColor(kTextColor);
    titleLabel->setAnchorPoint(engine::Vec2(0, 1));
    float x = 0;
    if (!read) {
      engine::DrawNode* dot = engine::DrawNode::create(2);
      dot->drawDot(engine::Vec2::ZERO, kDotRadius, kDotColor);
      // Beside the title's first line.
      dot->setPosition(kDotX, y - titleLabel->getContentSize().height * titleLabel->getScaleY() / 2);
      dot->setTag(kUnreadDotTag);
      inner->addChild(dot);
      x = kUnreadIndent;
    }
    titleLabel->setPosition(x, y);
    // The indented title wraps at the same right edge as the rows below it.
    PELabel::setMaxLineWidth(titleLabel, (width - x) / titleLabel->getScaleX());
    y -= titleLabel->getContentSize().height * titleLabel->getScaleY();
    inner->addChild(titleLabel);
  }
  for (const std::string& row : splitNoticeBody(body)) {
    if (row.compare(0, 4, "http") == 0) {
      addLink(row, row, kBodyFontSize, scrollingLayer, y, getRootLayer());
    } else {
      addTextRow(row, kBodyFontSize, scrollingLayer, y);
    }
  }
  y -= kNoticeGap;
}

void SettingSceneNotice::onKey(int keyCode) {
  using Key = engine::EventKeyboard::KeyCode;
  const Key key = static_cast<Key>(keyCode);
  // Only the page and arrow keys scroll here; Escape belongs to the box.
  if (key != Key::KEY_PAGE_UP && key != Key::KEY_PAGE_DOWN && key != Key::KEY_UP_ARROW &&
      key != Key::KEY_DOWN_ARROW) {
    return;
  }
  if (scrollingLayer == nullptr || dialogBox == nullptr) return;
  scrollingLayer->scrollByKey(keyCode, dialogBox->contentLayer->getContentSize().height);
}

void SettingSceneNotice::relayout() {
  PEBaseScene::relayout();
  fitDocumentBox(getRootLayer(), dialogBox, scrollingLayer, kLaterMargin);
}
