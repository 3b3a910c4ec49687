#include "settings/TextDocumentRows.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color4B kTextColor(30, 40, 34, 255);
const engine::Color3B kLinkColor(38, 139, 210);
constexpr float kLogoWidth = 320.0f;

const std::string* textMember(const picojson::value& element, const char* key) {
  const picojson::object& members = element.get<picojson::object>();
  auto found = members.find(key);
  if (found == members.end() || !found->second.is<std::string>()) return nullptr;
  return &found->second.get<std::string>();
}

// The box that asks before a link leaves the application for the browser.
void confirmLink(const std::string& label, const std::string& address, engine::Layer* parent, PEButton* owner) {
  const std::string message =
      I18N::format(tr("Are you sure you want to view \"%s1\" in your browser?").c_str(), label.c_str());
  engine::Label* text = PELabel::create(message, 20, engine::Size(400, 0), 0, 0);
  text->setLineBreakWithoutSpace(true);
  const float height = PELabel::measure(text).height;
  PEDialogBox* box =
      PEDialogBox::create(parent, owner, engine::Size(480, height + 200), tr("Link"), "", 26, 14, 16);
  if (box == nullptr) return;
  box->swallowTouches = true;
  box->setCloseButton(30);
  engine::Layer* content = box->contentLayer;
  const engine::Size size = content->getContentSize();
  text->setTextColor(kTextColor);
  text->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
  text->setPosition(size.width / 2, size.height - 20);
  content->addChild(text);

  struct Choice {
    const char* image;
    std::string caption;
    engine::Color3B background;
    float x;
    bool opens;
  };
  const Choice choices[] = {{"welcome_text_yes.png", tr("Yes"), engine::Color3B(2, 182, 135), 0.25f, true},
                            {"welcome_text_no.png", tr("No"), engine::Color3B(83, 95, 96), 0.75f, false}};
  for (const Choice& choice : choices) {
    PEButton* button = PEButton::createWithText(engine::Size(150, 50), choice.image, 25, choice.caption,
                                                choice.background, engine::Color3B::WHITE);
    if (button == nullptr) continue;
    button->consumesTouch = true;
    button->setPosition(size.width * choice.x, 35);
    const bool opens = choice.opens;
    button->onTap = [box, address, opens](PEButton*) {
      if (opens) platform::openUrl(address);
      box->dismiss(0);
    };
    content->addChild(button);
  }
}

}  // namespace

std::vector<TextDocumentRow> parseTextDocument(const std::string& text) {
  std::vector<TextDocumentRow> rows;
  const picojson::value document = parseJson(text);
  if (!document.is<picojson::array>()) return rows;
  for (const picojson::value& element : document.get<picojson::array>()) {
    if (!element.is<picojson::object>()) continue;
    TextDocumentRow row;
    if (const std::string* size = textMember(element, "fontSize")) row.fontSize = toInt(*size);
    if (const std::string* value = textMember(element, "text")) row.text = *value;
    if (const std::string* value = textMember(element, "link")) row.link = *value;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string textDocumentPath(const std::string& document) {
  return "text/" + document + "-" + AppDelegate::getInstance()->getLanguageCode() + ".json";
}

bool areLinksAvailable() { return Settings::getInstance()->isWebEnabled() && platform::isNetworkConnected(); }

void addTextRow(const std::string& text, int fontSize, PEScrollingLayer* scrollingLayer, float& y) {
  engine::Label* label = PELabel::create(text, fontSize, engine::Size::ZERO, 0, 0);
  if (label == nullptr) return;
  label->setTextColor(kTextColor);
  label->setAnchorPoint(engine::Vec2(0, 1));
  label->setPosition(0, y);
  PELabel::setMaxLineWidth(label, scrollingLayer->getContentSize().width / label->getScaleX());
  y -= label->getContentSize().height * label->getScaleY();
  scrollingLayer->innerNode->addChild(label);
}

void addLink(const std::string& label, const std::string& address, int fontSize, PEScrollingLayer* scrollingLayer,
             float& y, engine::Layer* dialogParent, float indent, float advance) {
  engine::Label* text = PELabel::create(label, fontSize, engine::Size::ZERO, 0, 0);
  if (text == nullptr) return;
  text->enableUnderline();
  // A thinner line than the label's own: links sit inside body text.
  text->_underlineWidthRatio = 0.1f;
  // The node's colour tints both the glyphs and the underline, which takes the
  // node's colour and not the text's.
  text->setColor(kLinkColor);
  PEButton* button = PEButton::create(text, engine::Vec2(0.5f, 0.5f));
  if (button == nullptr) return;
  button->pressScale = 1.05f;
  const engine::Size size(button->getContentSize().width * button->getScaleX(),
                          button->getContentSize().height * button->getScaleY());
  button->setPosition(indent * static_cast<float>(fontSize) + size.width / 2, y - size.height / 2);
  scrollingLayer->innerNode->addChild(button);
  y -= advance * size.height;
  button->onTap = [label, address, dialogParent](PEButton* tapped) {
    confirmLink(label, address, dialogParent, tapped);
  };
}

namespace {

// Space between an untitled page's close button and its text.
constexpr float kBelowCloseButton = 6.0f;

// The part of the box's content area clear of its close button. Without a
// title the button stands over the top right of the content area, so the
// column starts below it and no text runs under the button.
engine::Size columnArea(const PEDialogBox* box) {
  engine::Size area = box->contentLayer->getContentSize();
  if (box->titleLabel != nullptr || box->closeButton == nullptr) return area;
  const float top = box->contentLayer->getPositionY() + area.height;
  const float below = box->closeButton->getBoundingBox().getMinY() - kBelowCloseButton;
  if (below < top) area.height = std::max(0.0f, area.height - (top - below));
  return area;
}

}  // namespace

PEDialogBox* openDocumentBox(PEBaseScene* page, const engine::Size& margins, const std::string& title,
                             PEScrollingLayer*& column) {
  engine::Layer* root = page->getRootLayer();
  const engine::Size size = root->getContentSize();
  const engine::Size boxSize(size.width - margins.width, size.height - margins.height);
  PEDialogBox* box = PEDialogBox::create(root, page, boxSize, title, "", 25, 14, 16);
  if (box == nullptr) return nullptr;
  page->dialogBox = box;
  box->onDismiss = [] { engine::Director::getInstance()->popScene(); };
  box->setCloseButton(30);
  const engine::Size area = columnArea(box);
  column = PEScrollingLayer::create(0, area.width, area.height);
  if (column != nullptr) box->contentLayer->addChild(column);
  return box;
}

float addDocumentLogo(PEScrollingLayer* column) {
  engine::Sprite* sprite = createLogoSprite();
  if (sprite == nullptr) return 0;
  const float width = sprite->getContentSize().width;
  const float scale = width > 0 ? kLogoWidth / width : 1.0f;
  sprite->setScale(scale);
  sprite->setColor(engine::Color3B(2, 182, 135));
  sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  const float height = sprite->getContentSize().height * scale;
  sprite->setPosition(column->getContentSize().width / 2, -height / 2);
  column->innerNode->addChild(sprite);
  return height;
}

void fitDocumentBox(engine::Layer* root, PEDialogBox* box, PEScrollingLayer* column, float margin) {
  if (box == nullptr) return;
  const engine::Size size = root->getContentSize();
  box->setBoxSize(engine::Size(size.width - margin, size.height - margin));
  if (column == nullptr) return;
  const engine::Size area = columnArea(box);
  column->setContentSize(area);
  column->innerNode->setPosition(0, area.height);
}

void addTextDocumentRow(const TextDocumentRow& row, PEScrollingLayer* scrollingLayer, float& y,
                        engine::Layer* dialogParent) {
  if (!row.link.empty() && areLinksAvailable()) {
    addLink(row.text.empty() ? row.link : row.text, row.link, row.fontSize, scrollingLayer, y, dialogParent);
  } else if (!row.text.empty()) {
    addTextRow(row.text, row.fontSize, scrollingLayer, y);
  }
}
