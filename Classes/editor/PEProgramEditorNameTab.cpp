// The project's description on the name tab: a box under the project's name,
// scrolling when it is long, that the child raises into view and lowers again.
#include <algorithm>

#include "editor/PEProgramEditor.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Label.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESpriteUtils.h"

namespace {

// The tab's corner room for its button.
constexpr float kPad = 28;
// The height of the show and hide buttons.
constexpr float kToggleHeight = 28;
// The room around the description's text in its box.
const engine::Size kTextRoom(30, 38);
const engine::Color3B kDescriptionGround(245, 245, 245);

PEButton* toggleButton(const std::string& image) {
  engine::Node* icon = createSprite(image);
  if (icon == nullptr) {
    icon = engine::Node::create();
    icon->setContentSize(engine::Size(kToggleHeight, kToggleHeight));
  } else if (icon->getContentSize().height > 0) {
    icon->setScale(kToggleHeight / icon->getContentSize().height);
  }
  PEButton* button = PEButton::create(icon, engine::Vec2(0.5f, 0.5f));
  button->consumesTouch = true;
  return button;
}

}  // namespace

engine::Node* PEProgramEditor::createDescriptionBox(engine::Size& panel) {
  if (description.empty()) return nullptr;
  const float widest = getContentSize().width - 200;
  engine::Label* label = PELabel::create(description, 14);
  if (label == nullptr) return nullptr;
  engine::Size box = label->getContentSize() + kTextRoom;
  if (panel.width > box.width + 8) {
    box.width = panel.width - 8;
  } else if (box.width <= widest) {
    panel.width = box.width + 8;
  } else {
    label = PELabel::create(description, 14, engine::Size(widest, 0));
    if (label == nullptr) return nullptr;
    box = label->getContentSize() + kTextRoom;
    panel.width = box.width + 8;
  }
  label->setColor(kInk);
  const float visible = std::min(box.height, getContentSize().height - panel.height);
  auto* ground = engine::Sprite::create();
  ground->setTextureRect(engine::Rect(0, 0, box.width, visible));
  ground->setColor(kDescriptionGround);
  ground->setAnchorPoint(engine::Vec2(0, 0));
  ground->setPosition(4, 5);
  if (box.height > visible) {
    // A long description scrolls inside a box no higher than the editor allows.
    PEScrollingLayer* scroller = PEScrollingLayer::create(0, box.width, visible);
    scroller->setAnchorPoint(engine::Vec2(0, 0));
    scroller->setPosition(0, 0);
    scroller->horizontalScrollEnabled = false;
    scroller->verticalScrollEnabled = true;
    // The text keeps the margins of a short description's box: 15 above its
    // first line, 23 below its last (box.height holds both), so scrolling
    // ends at the last line instead of a band beyond it.
    scroller->setScrollRect(engine::Rect(0, 0, 0, box.height));
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setPosition(15, -15);
    scroller->innerNode->addChild(label);
    ground->addChild(scroller);
  } else {
    label->setAnchorPoint(engine::Vec2(0, 0));
    label->setPosition(15, 23);
    ground->addChild(label);
  }
  panel.height += visible;
  _descriptionHeight = visible;
  return ground;
}

void PEProgramEditor::addDescriptionToggle(const engine::Size& panel) {
  _descriptionOn = toggleButton("btn_desc_on.png");
  _descriptionOff = toggleButton("btn_desc_off.png");
  const engine::Vec2 at(panel.width - kPad / 2 - 15, panel.height - kPad / 2 - 15);
  for (PEButton* button : {_descriptionOn, _descriptionOff}) {
    button->setPosition(at);
    _nameNode->addChild(button);
  }
  _descriptionOff->setVisible(false);
  _descriptionOff->setEnabled(false);
  // Lowered, only the name shows.
  _nameNode->setPosition(84, -13 - _descriptionHeight);
  const auto swap = [this](bool raise) {
    _descriptionOn->setVisible(!raise);
    _descriptionOn->setEnabled(!raise);
    _descriptionOff->setVisible(raise);
    _descriptionOff->setEnabled(raise);
    _nameNode->stopAllActions();
    _nameNode->runAction(
        engine::MoveTo::create(0.5f, engine::Vec2(84, raise ? -13 : -13 - _descriptionHeight)));
  };
  _descriptionOn->onTap = [swap](PEButton*) { swap(true); };
  _descriptionOff->onTap = [swap](PEButton*) { swap(false); };
  // The description opens by itself once, so the child sees there is one.
  _nameNode->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
                                                  if (_descriptionOn->isEnabled()) _descriptionOn->tap();
                                                }),
                                                nullptr));
}
