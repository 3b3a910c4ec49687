#include "engine/2d/MenuItemLabel.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/LabelProtocol.h"
#include "engine/2d/ScaleTo.h"

namespace engine {

namespace {

constexpr float kZoomDuration = 0.1f;
constexpr float kZoomFactor = 1.2f;

}  // namespace

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
  return autoreleasedAfter(new (std::nothrow) MenuItemLabel(),
                           [&](MenuItemLabel* item) { return item->initWithLabel(label, callback); });
}

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, Callback()); }

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
  initWithCallback(callback);
  _originalScale = 1.0f;
  _colorBackup = Color3B::WHITE;
  _disabledColor = Color3B(126, 126, 126);
  setLabel(label);
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

void MenuItemLabel::setLabel(Node* label) {
  // The label already shown has a parent: adding it again would fail.
  if (label == _label) return;
  if (label != nullptr) {
    label->setAnchorPoint(Vec2(0.0f, 0.0f));
    setContentSize(label->getContentSize());
    addChild(label);
  }
  if (_label != nullptr) removeChild(_label, true);
  _label = label;
}

void MenuItemLabel::setString(const std::string& text) {
  auto* holder = dynamic_cast<LabelProtocol*>(_label);
  if (holder == nullptr) return;
  holder->setString(text);
  setContentSize(_label->getContentSize());
}

std::string MenuItemLabel::getString() const {
  auto* holder = dynamic_cast<const LabelProtocol*>(_label);
  return holder != nullptr ? holder->getString() : std::string();
}

void MenuItemLabel::activate() {
  if (!_enabled) return;
  stopAllActions();
  setScale(_originalScale);
  MenuItem::activate();
}

void MenuItemLabel::selected() {
  if (!_enabled) return;
  MenuItem::selected();
  // A press during the zoom back keeps the scale the first press started from.
  if (Action* zoom = getActionByTag(kZoomActionTag)) {
    stopAction(zoom);
  } else {
    _originalScale = getScale();
  }
  Action* zoomIn = ScaleTo::create(kZoomDuration, _originalScale * kZoomFactor);
  zoomIn->setTag(kZoomActionTag);
  runAction(zoomIn);
}

void MenuItemLabel::unselected() {
  if (!_enabled) return;
  MenuItem::unselected();
  stopActionByTag(kZoomActionTag);
  Action* zoomOut = ScaleTo::create(kZoomDuration, _originalScale);
  zoomOut->setTag(kZoomActionTag);
  runAction(zoomOut);
}

void MenuItemLabel::setEnabled(bool value) {
  if (_enabled != value) {
    if (!value) {
      _colorBackup = getColor();
      setColor(_disabledColor);
    } else {
      setColor(_colorBackup);
    }
  }
  MenuItem::setEnabled(value);
}

}  // namespace engine
