// The player list's screen: its controls, keys, hooks and result dialog. The
// row of users is in WelcomeExistingPlayerSceneList.cpp.
#include "shell/WelcomeExistingPlayerScene.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/Scheduler.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Size kLogoBox(320, 80);
const engine::Size kControlSize(250, 40);
// Each control's inner edge lies 16 points from the centre line.
constexpr float kControlOffset = 141;
constexpr int kListZ = 2000;
constexpr int kControlZ = 2001;
constexpr int kLogoZ = 2002;
const engine::Color3B kGrey(98, 105, 101);
const engine::Color3B kDark(30, 40, 34);

// A control's face: the rounded frame with the icon at its left.
engine::Node* controlFace(const std::string& icon, const engine::Color3B* tint) {
  auto* node = engine::Node::create();
  node->setContentSize(kControlSize);
  engine::Node* frame = createScale9SpriteOfSize("tolva_button_radius16.png", kControlSize);
  frame->setAnchorPoint(engine::Vec2::ZERO);
  node->addChild(frame);
  if (engine::Sprite* sprite = createSprite(icon)) {
    const float height = sprite->getContentSize().height;
    if (height > 0) sprite->setScale(16 / height);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setPosition(32, 20);
    if (tint != nullptr) sprite->setColor(*tint);
    node->addChild(sprite);
  }
  return node;
}

}  // namespace

engine::Scene* WelcomeExistingPlayerScene::createScene() {
  return createSceneOf(new WelcomeExistingPlayerScene());
}

WelcomeExistingPlayerScene::~WelcomeExistingPlayerScene() {
  if (keyboardListener != nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyboardListener);
  }
}

void WelcomeExistingPlayerScene::reload() { engine::Director::getInstance()->replaceScene(createScene()); }

bool WelcomeExistingPlayerScene::init() {
  if (!WelcomeScene::init()) return false;
  initCloseButton();

  keyboardListener = engine::EventListenerKeyboard::create();
  keyboardListener->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
    onKeyPressed(static_cast<int>(code));
  };
  keyboardListener->onKeyReleased = [](engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_ESCAPE) platform::quitApplication();
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      keyboardListener, this);
  unlockGestureEnabled = true;

  engine::Layer* content = getContentLayer();
  const engine::Size size = content->getContentSize();
  auto* logo = engine::Node::create();
  if (engine::Sprite* sprite = createLogoSprite()) {
    const engine::Size s = sprite->getContentSize();
    const float scale =
        s.width > 0 && s.height > 0 ? std::min(kLogoBox.width / s.width, kLogoBox.height / s.height) : 1.0f;
    sprite->setColor(engine::Color3B::WHITE);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setScale(scale);
    sprite->setPosition(s.width * scale / 2, s.height * scale / 2);
    logo->setContentSize(engine::Size(s.width * scale, s.height * scale));
    logo->addChild(sprite);
  }
  logo->setAnchorPoint(engine::Vec2(0.5f, 1));
  logo->setPosition(size.width / 2, size.height - 20);
  logo->setTag(kLogoTag);
  content->addChild(logo, kLogoZ);

  scrollingLayer = PEScrollingLayer::create(0, size.width, kListHeight);
  scrollingLayer->setPosition(0, 0);
  content->addChild(scrollingLayer, kListZ);

  const float top = logo->getBoundingBox().getMinY() - 40;
  initSortButton(top);
  initSearchButton(top);

  reloadUsers(searchKeyword);
  sortUsers(sortType);

  initLanguageButton();
  initCloudButtons();
  if (hasStoredScaleFactor()) initTuningButton();
  addVersionLabel();
  return true;
}

void WelcomeExistingPlayerScene::onKeyPressed(int code) {
  using Key = engine::EventKeyboard::KeyCode;
  const float w = scrollingLayer->getContentSize().width;
  switch (static_cast<Key>(code)) {
    case Key::KEY_PAGE_UP:
      scrollingLayer->scrollBy(engine::Vec2(w, 0), 0.5f);
      break;
    case Key::KEY_PAGE_DOWN:
      scrollingLayer->scrollBy(engine::Vec2(-w, 0), 0.5f);
      break;
    case Key::KEY_LEFT_ARROW:
      scrollingLayer->scrollBy(engine::Vec2(w / 3, 0), 0.1f);
      break;
    case Key::KEY_RIGHT_ARROW:
      scrollingLayer->scrollBy(engine::Vec2(-w / 3, 0), 0.1f);
      break;
    default:
      break;
  }
}

void WelcomeExistingPlayerScene::initSortButton(float top) {
  engine::Node* node = controlFace("project_icon_sort.png", &kGrey);
  const std::string text =
      sortType == 0 ? tr("Sort") : (sortType == 1 ? tr("Sort by name") : tr("Sort by date"));
  sortLabel_ = PELabel::create(text, 16);
  sortLabel_->setColor(sortType == 0 ? kGrey : kDark);
  sortLabel_->setAnchorPoint(engine::Vec2(0, 0.5f));
  sortLabel_->setPosition(48, 20);
  node->addChild(sortLabel_);

  sortButton_ = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  sortButton_->pressScale = 1.0f;
  sortButton_->setPosition(getContentLayer()->getContentSize().width / 2 - kControlOffset, top - 20);
  sortButton_->onTap = [this](PEButton*) {
    std::vector<PESelectBoxItem*> rows;
    for (const std::string& text : {tr("Sort by name"), tr("Sort by date")}) {
      rows.push_back(PESelectBoxItem::create(text, {}, text, 26, 16));
    }
    PESelectBox::show(
        getContentLayer(), sortLabel_, nullptr, rows,
        [this](engine::Node*, PEObject*, const std::string& value) {
          PEAudio::playEffect("se/put.m4a");
          sortLabel_->setString(value);
          sortLabel_->setColor(kDark);
          sortUsers(value == tr("Sort by name") ? 1 : 2);
          PESelectBox::close();
        },
        nullptr);
  };
  getContentLayer()->addChild(sortButton_, kControlZ);
}

void WelcomeExistingPlayerScene::initSearchButton(float top) {
  // Our icons are white for tinting; untinted this one would vanish on the white frame.
  engine::Node* face = controlFace("project_icon_search.png", &kGrey);
  face->setAnchorPoint(engine::Vec2::ZERO);
  searchBox_ = PEInputBox::create(getRootLayer(), getContentLayer(), kControlSize, 16, "", face);
  searchBox_->setTextMargins(48, 16);
  searchBox_->maxLength = 50;
  searchBox_->setText(searchKeyword);
  searchBox_->setAnchorPoint(engine::Vec2(0.5f, 1));
  searchBox_->setPosition(getContentLayer()->getContentSize().width / 2 + kControlOffset, top);
  searchBox_->setPlaceholder(tr("Nickname"));
  searchBox_->onKeyboardDismissed = [this] {
    reloadUsers(searchBox_->getText());
    sortUsers(sortType);
  };
  getContentLayer()->addChild(searchBox_, kControlZ);
}

void WelcomeExistingPlayerScene::showDoneDialog(const std::string& title, const std::string& message,
                                                bool reload) {
  endLoadingDialog();
  beginDialog(300, title, 16, message, 14, 0,
              [this, reload](int) {
                endDialog();
                if (reload) reloadInEngineThread();
              },
              {"OK"});
}

void WelcomeExistingPlayerScene::onUnlock() {
  Settings* settings = Settings::getInstance();
  settings->setTeacherMode(settings->teacherMode == 0 ? 2 : 0);
  WelcomeScene::onUnlock();
}

void WelcomeExistingPlayerScene::onOpenUrl() {
  if (engine::Node* logo = getContentLayer()->getChildByTag(kLogoTag)) {
    showSpeechLayer(logo, tr("When you choose a user, the content will start!"), 20);
  }
}
