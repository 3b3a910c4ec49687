// The label drawn over an instance's sprite, and the ends of its balloons and
// pending prompts.
#include "engine/2d/Label.h"
#include "engine/2d/RemoveSelf.h"
#include "engine/2d/Sprite.h"
#include "stage/PEInstance.h"
#include "ui/PEKeyboard.h"
#include "ui/PELabel.h"
#include "ui/PESelectBox.h"

namespace {

// The on-screen keyboard of a prompt goes away after this many seconds.
constexpr float kKeyboardDismissDelay = 0.1f;

}  // namespace

void PEInstance::updateLabel(bool removeWhenEmpty) {
  if (!_sprite) return;
  if (!removeWhenEmpty || !labelText.empty()) {
    if (_labelNode) {
      if (PELabel::getFontSize(_labelNode, false) != labelFontSize)
        PELabel::setFontSize(_labelNode, labelFontSize, false);
      if (_labelNode->getColor() != labelColor) _labelNode->setColor(labelColor);
      if (_labelNode->getString() != labelText) _labelNode->setString(labelText);
      return;
    }
    _labelNode = PELabel::create(labelText, static_cast<int>(labelFontSize));
    if (!_labelNode) return;
    _labelNode->setColor(labelColor);
    const engine::Size& size = _sprite->getContentSize();
    _labelNode->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    if (_scaleX != _scaleY) PELabel::setScale(_labelNode, 1.0f / _scaleX, 1.0f / _scaleY);
    _sprite->addChild(_labelNode);
    return;
  }
  if (_labelNode) {
    _labelNode->removeFromParent();
    _labelNode = nullptr;
  }
}

void PEInstance::cancelPrompts(bool answer) {
  // Each callback is taken out of its field first: answering may start a new prompt.
  if (askCallback) {
    TextCallback callback = std::move(askCallback);
    askCallback = nullptr;
    if (answer) callback("");
    PEKeyboard::dismissCurrent(kKeyboardDismissDelay);
    dismissSpeechLayer();
  }
  if (inputCallback) {
    TextCallback callback = std::move(inputCallback);
    inputCallback = nullptr;
    if (answer) callback("");
    PEKeyboard::dismissCurrent(kKeyboardDismissDelay);
  }
  if (selectCallback) {
    TextCallback callback = std::move(selectCallback);
    selectCallback = nullptr;
    if (answer) callback("");
    PESelectBox::close();
  }
}

void PEInstance::dismissSpeechLayer() {
  if (!_sprite) return;
  _sprite->enumerateChildren("//speech", [](engine::Node* balloon) {
    balloon->runAction(engine::RemoveSelf::create(true));
    return false;
  });
}
