#include "shell/AgreementScene.h"

#include <mutex>

#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "settings/TextDocumentRows.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeStartScene.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PELabel.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kTextColor(30, 40, 34);
// The box leaves this much of the window around it.
constexpr float kBoxMargin = 30.0f;
constexpr float kBodyFontSize = 18.0f;
constexpr float kRowHeight = 54.0f;
constexpr float kCheckboxWidth = 27.0f;
const engine::Size kLanguageButtonSize(180, 36);
constexpr float kArrowWidth = 10.0f;
// The column moves by this much per arrow tap when no box is open.
constexpr int kDefaultArrowStep = 200;
const engine::Vec2 kParked(-1000, -1000);

// Links sit closer in the consent text than on the other text pages: indented
// by two font sizes, with no gap below.
constexpr float kLinkIndent = 2.0f;
constexpr float kLinkAdvance = 1.0f;

void addParagraph(const std::string& text, float fontSize, PEScrollingLayer* column, float& y) {
  addTextRow(text, static_cast<int>(fontSize), column, y);
}

}  // namespace

engine::Scene* AgreementScene::createScene(const std::string& title, const std::vector<std::string>& documents) {
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  auto* page = new AgreementScene();
  if (page->init(title, documents)) {
    page->autorelease();
    scene->addChild(page);
  } else {
    delete page;
  }
  return scene;
}

AgreementScene::~AgreementScene() {
  if (keyboardListener != nullptr) _eventDispatcher->removeEventListener(keyboardListener);
  // The page is going already: its box must pop no scene on the way out
  // (the director may be tearing its stack down). Dismissing again does
  // nothing more; afterwards the box may go.
  if (dialogBox != nullptr) dialogBox->onDismiss = nullptr;
  endDialog();
  if (heldBox_ != nullptr) heldBox_->release();
}

bool AgreementScene::init(const std::string& pageTitle, const std::vector<std::string>& documentNames) {
  if (!PEBaseScene::init()) return false;
  title = pageTitle;
  documents = documentNames;
  consentMode_ = !AppDelegate::getInstance()->isAgreed();

  engine::Layer* root = getRootLayer();
  const engine::Size rootSize = root->getContentSize();
  PEDialogBox* box = PEDialogBox::create(root, this,
                                         engine::Size(rootSize.width - kBoxMargin, rootSize.height - kBoxMargin),
                                         title, "", 21.6f, kBodyFontSize, 16);
  if (box == nullptr) return true;
  dialogBox = box;
  heldBox_ = box;
  heldBox_->retain();
  box->modal = true;
  box->swallowTouches = true;

  const engine::Size area = box->contentLayer->getContentSize();
  const float width = area.width;
  scrollingLayer = PEScrollingLayer::create(0, area.width, area.height);
  if (scrollingLayer == nullptr) return true;
  box->contentLayer->addChild(scrollingLayer);
  float y = 0;

  if (consentMode_) {
    addLanguageButton(width);
    y = -kRowHeight;
    addParagraph(tr("By tapping \"Agree\", you agree to Notes below."), kBodyFontSize, scrollingLayer, y);
    y -= kBodyFontSize;
  }

  engine::FileUtils* files = engine::FileUtils::getInstance();
  for (const std::string& document : documents) {
    const std::string text = files->getStringFromFile(textDocumentPath(document));
    if (text.empty()) continue;
    for (const TextDocumentRow& row : parseTextDocument(text)) {
      if (!row.link.empty()) {
        addLink(row.text.empty() ? row.link : row.text, row.link, row.fontSize, scrollingLayer, y, root, kLinkIndent,
                kLinkAdvance);
      } else if (!row.text.empty()) {
        addParagraph(row.text, static_cast<float>(row.fontSize), scrollingLayer, y);
      }
    }
  }

  std::vector<DialogMenuItem> items;
  if (consentMode_) {
    items.push_back({tr("Disagree"), kTextColor, kDisagreeTag, 0});
    items.push_back({tr("Agree"), kTextColor, kAgreeTag, 0});
  } else {
    items.push_back({tr("Close"), kTextColor, kCloseTag, 0});
    box->onDismiss = [] { engine::Director::getInstance()->popScene(); };
    box->setCloseButton(30);
  }
  menu_ = PEMenu::create(
      items, [this](engine::Ref* sender) { onMenuItem(sender); }, static_cast<int>(items.size()),
      engine::Size(160, 40), 1, 20, 160);
  if (menu_ != nullptr && consentMode_) menu_->setEnabled(false);

  if (consentMode_) addCheckboxRow(width, y);

  if (menu_ != nullptr) {
    menu_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    menu_->setPosition(width / 2, y - kRowHeight);
    scrollingLayer->innerNode->addChild(menu_);
  }
  scrollingLayer->setScrollRect(engine::Rect(0, 0, 0, 2 * kRowHeight - y));
  scrollingLayer->delegate = this;

  initNavigator();
  updateNavigator();

  keyboardListener = engine::EventListenerKeyboard::create();
  keyboardListener->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (scrollingLayer == nullptr || dialogBox == nullptr) return;
    scrollingLayer->scrollByKey(static_cast<int>(code), dialogBox->contentLayer->getContentSize().height);
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, this);
  return true;
}

void AgreementScene::addLanguageButton(float width) {
  PEButton* button = PEButton::createWithText(kLanguageButtonSize, "language.png", static_cast<int>(kBodyFontSize),
                                              tr("Language"), engine::Color3B::WHITE, kTextColor);
  if (button == nullptr) return;
  if (engine::Sprite* icon = createSprite("ic_language_white_36dp.png")) {
    // The button's face is drawn at the resource scale and shrunk back, so
    // points on it are that many units.
    engine::Node* face = button->getNode();
    const float unit = face->getContentSize().width / kLanguageButtonSize.width;
    scaleToWidth(icon, kBodyFontSize * unit);
    icon->setColor(kTextColor);
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    icon->setPosition(kBodyFontSize * unit, kBodyFontSize * unit);
    face->addChild(icon);
  }
  button->setPosition(width / 2, -kBodyFontSize);
  button->consumesTouch = true;
  button->onTap = [this](PEButton*) { showLanguageMenu(); };
  scrollingLayer->innerNode->addChild(button);
  pageLanguageButton_ = button;
}

void AgreementScene::addCheckboxRow(float width, float& y) {
  auto* row = engine::Node::create();
  row->setContentSize(engine::Size(width, kRowHeight));
  checkboxIcon_ = createSprite("ic_check_box_outline_blank_white_24dp.png");
  if (checkboxIcon_ != nullptr) {
    checkboxIcon_->setColor(kTextColor);
    scaleToWidth(checkboxIcon_, kCheckboxWidth);
    checkboxIcon_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    checkboxIcon_->setPosition(31.5f, kRowHeight / 2);
    row->addChild(checkboxIcon_);
  }
  if (engine::Label* label =
          PELabel::create(tr("I am an adult in my country of residence."), static_cast<int>(kBodyFontSize))) {
    label->setColor(kTextColor);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(58.5f, kRowHeight / 2);
    row->addChild(label);
  }
  checkboxButton_ = PEButton::create(row, engine::Vec2(0.5f, 0.5f));
  if (checkboxButton_ != nullptr) {
    checkboxButton_->pressScale = 1.05f;
    checkboxButton_->setPosition(width / 2, y - kRowHeight / 2);
    checkboxButton_->onTap = [this](PEButton*) { toggleAdultConfirmed(); };
    scrollingLayer->innerNode->addChild(checkboxButton_);
  }
  y -= kRowHeight + kBodyFontSize;
  addParagraph(
      tr("If you have read and agree with the above-mentioned EULA and Privacy Policy, please choose \"Agree\"."),
      kBodyFontSize, scrollingLayer, y);
  y -= kBodyFontSize;
}

void AgreementScene::toggleAdultConfirmed() {
  adultConfirmed = !adultConfirmed;
  if (checkboxIcon_ != nullptr) {
    checkboxIcon_->setSpriteFrame(adultConfirmed ? "ic_check_box_white_24dp.png"
                                                 : "ic_check_box_outline_blank_white_24dp.png");
    checkboxIcon_->setColor(kTextColor);
    scaleToWidth(checkboxIcon_, kCheckboxWidth);
  }
  if (menu_ != nullptr) menu_->setEnabled(adultConfirmed);
}

void AgreementScene::onMenuItem(engine::Ref* sender) {
  PEAudio::playEffect("se/put.m4a");
  const auto* item = dynamic_cast<engine::MenuItem*>(sender);
  if (item == nullptr) return;
  // The box is dismissed again when the page goes; it must not pop another
  // scene then.
  if (dialogBox != nullptr) dialogBox->onDismiss = nullptr;
  switch (item->getTag()) {
    case kCloseTag:
      engine::Director::getInstance()->popScene();
      break;
    case kAgreeTag:
      // On record before the title screen is built, which may ask for it.
      AppDelegate::getInstance()->setAgreed(true);
      engine::Director::getInstance()->replaceScene(WelcomeStartScene::createScene());
      break;
    default:
      platform::quitApplication();
      break;
  }
}

void AgreementScene::initNavigator() {
  int step = kDefaultArrowStep;
  {
    std::lock_guard<std::mutex> lock(PEDialogBox::openDialogBoxesMutex);
    if (!PEDialogBox::openDialogBoxes.empty()) {
      step = static_cast<int>(PEDialogBox::openDialogBoxes.back()->contentLayer->getContentSize().height);
    }
  }
  for (int i = 0; i < 4; ++i) {
    const int tag = kFirstArrowTag + i;
    engine::Sprite* arrow = PEMenu::createNavigatorArrow(i, kArrowWidth, 0);
    PEButton* button = PEButton::create(arrow, engine::Vec2(0.5f, 0.5f));
    if (button == nullptr) continue;
    button->setVisible(false);
    button->setTag(tag);
    const float distance = static_cast<float>(step);
    button->onTap = [this, tag, distance](PEButton*) {
      if (scrollingLayer == nullptr) return;
      if (tag == kArrowDownTag) scrollingLayer->scrollBy(engine::Vec2(0, distance), 0.5f);
      if (tag == kArrowUpTag) scrollingLayer->scrollBy(engine::Vec2(0, -distance), 0.5f);
    };
    addChild(button);
  }
}

void AgreementScene::updateNavigator() {
  for (int tag = kFirstArrowTag; tag < kFirstArrowTag + 4; ++tag) {
    if (engine::Node* arrow = getChildByTag(tag)) arrow->setVisible(false);
  }
  if (scrollingLayer == nullptr) return;
  const engine::Size& size = getContentSize();
  const float y = scrollingLayer->innerNode->getPositionY();
  if (engine::Node* down = getChildByTag(kArrowDownTag)) {
    const bool more = y < scrollingLayer->getMaxScrollY();
    down->setVisible(more);
    down->setPosition(more ? engine::Vec2(size.width / 2, 9) : kParked);
  }
  if (engine::Node* up = getChildByTag(kArrowUpTag)) {
    const bool more = y > scrollingLayer->getMinScrollY();
    up->setVisible(more);
    up->setPosition(more ? engine::Vec2(size.width / 2, size.height - 8) : kParked);
  }
}

void AgreementScene::reload() {
  if (dialogBox != nullptr) dialogBox->onDismiss = nullptr;
  engine::Director::getInstance()->replaceScene(createScene(title, documents));
}

void AgreementScene::relayout() {
  PEBaseScene::relayout();
  fitDocumentBox(getRootLayer(), dialogBox, scrollingLayer, kBoxMargin);
  updateNavigator();
}
