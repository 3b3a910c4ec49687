/*
 * Applies the user's edits to value blocks inside a program: choices from a select box, text typed
 * on the keyboard and names for new messages. A choice enters through onSelectPicker, which sends
 * it to a handler by the value's input type; the handler changes the block, relays it from its
 * root and leaves the history update to the dispatcher. Message and key choices also move the
 * enclosing listener to its new event. Variable choices go through the shared map
 * _variableChoices, which must be filled before the choice arrives and is emptied after it.
 */
#include <ctime>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "script/PEListenerManager.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "stage/PECharacter.h"
#include "translation/Tr.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PETimeUtils.h"

namespace {

// With start position 0, rfind can match only at the very beginning: "@sound:a" with "@sound:"
// gives 0 and passes, while a prefix further inside the text gives npos.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Looks at the direct parent only, so a value nested in another block inside a listener does not
// count as that listener's event.
PEBlock* listenerHolding(PEBlock* block) {
  PEBlock* parent = block->getParent();
  return parent != nullptr && parent->is(PEBlockKind::LISTENER) ? parent : nullptr;
}

}  // namespace

// The background is tried after findCharacter, so a character found under the same id wins. The
// background stays owned by the editor.
PECharacter* PEProgramEditor::getCharacterById(int id) {
  if (PECharacter* character = findCharacter(id)) return character;
  if (background != nullptr && background->getId() == id) return background.get();
  return nullptr;
}

// Call this after the value's text has changed. The block's own size is taken first, then the
// whole tree is laid out from its root, because a wider or narrower value moves what surrounds it.
void PEProgramEditor::relayValueBlock(PEBlock* block) {
  PEBlock* top = block->getRoot();
  // Only a block that was on show gets new sprites, where it was shown (the
  // canvas, or a dialog that shows a definition): a program of a character
  // that is not shown stays without them.
  if (block->areSpritesCreated()) {
    engine::Node* layer = block->getSpriteParent();
    if (layer == nullptr && _scriptsCanvas != nullptr) layer = _scriptsCanvas->innerNode;
    // Only the block's own sprites: the labels and values after it in its
    // line keep theirs.
    block->removeSprites();
    if (layer != nullptr) block->addToLayer(layer, false);
  }
  block->measureSelf();
  top->layout(-1);
}

// Overwrites toValue in the current history record and creates no record, so repeated calls while
// typing leave just the latest value there.
void PEProgramEditor::storeValueInHistory(PEBlock* block) {
  if (block == nullptr || block->getValue() == nullptr || _currentCharacter == nullptr) return;
  if (PEHistoryRecord* record = _currentCharacter->getCurrentHistory()) {
    record->toValue = getBlockValueJson(block);
  }
}

// Moves a listener to another event by removing it and adding it again under the new one; adding
// alone would leave the old registration in place. The event is passed in, so this works before
// the block's text is changed. Values outside a listener are left alone.
void PEProgramEditor::reregisterListener(PEBlock* block, const std::string& event) {
  PEBlock* listener = listenerHolding(block);
  if (listener == nullptr || _currentCharacter == nullptr) return;
  PEListenerManager* listeners = PEListenerManager::getInstance();
  listeners->removeListener(listener);
  if (listener->getName() == "~onKeyPressed") {
    listeners->addKeyPressedListener(_currentCharacter, event, listener);
  } else if (listener->getName() == "~onKeyReleased") {
    listeners->addKeyReleasedListener(_currentCharacter, event, listener);
  } else {
    listeners->addListener(_currentCharacter, event, listener);
  }
}

// Whatever was chosen, even when the object is no value block, the choices are cleared and the box
// is closed at the end.
void PEProgramEditor::onSelectPicker(engine::Node* /*sender*/, PEObject* userObject,
                                     const std::string& value) {
  auto* block = dynamic_cast<PEBlock*>(userObject);
  if (block != nullptr && block->is(PEBlockKind::VALUE) && block->getValue() != nullptr) {
    switch (block->getValue()->getInputType()) {
      case PEInputType::MESSAGE:
        onSelectPickerMessage(block, value);
        break;
      case PEInputType::CHARACTER:
        onSelectPickerCharacter(block, value);
        break;
      case PEInputType::POSE:
        onSelectPickerPose(block, value);
        break;
      case PEInputType::VARIABLE:
        onSelectPickerVariable(block, value);
        break;
      case PEInputType::SOUND:
        onSelectPickerSound(block, value);
        break;
      case PEInputType::PROJECT:
        onSelectPickerProject(block, value);
        break;
      case PEInputType::SELECT:
        onSelectPickerSelect(block, value);
        break;
      case PEInputType::KEY:
        onSelectPickerKey(block, value);
        break;
      case PEInputType::BLOCK:
        onSelectPickerBlock(block, value);
        break;
      default:
        break;
    }
    storeValueInHistory(block);
  }
  _variableChoices.clear();
  PESelectBox::close();
}

void PEProgramEditor::onSelectPickerMessage(PEBlock* block, const std::string& value) {
  // The name is not known yet, so the dialog's callback does the registering, relaying and history
  // update itself once a name is entered.
  if (value == "@newmessage") {
    onSelectPickerNewMessage(block, block->getValue()->getText());
    return;
  }
  reregisterListener(block, value);
  block->setValueText(value);
  relayValueBlock(block);
}

// A value without the expected prefix is ignored: "@pose:a" offered to a sound block changes
// nothing, though the caller still closes the box.
void PEProgramEditor::setLiteral(PEBlock* block, const std::string& value, const char* prefix) {
  if (!startsWith(value, prefix)) return;
  block->setValueText(value);
  relayValueBlock(block);
}

void PEProgramEditor::onSelectPickerCharacter(PEBlock* block, const std::string& value) {
  setLiteral(block, value, "@character:");
}

void PEProgramEditor::onSelectPickerPose(PEBlock* block, const std::string& value) {
  setLiteral(block, value, "@pose:");
}

void PEProgramEditor::onSelectPickerSound(PEBlock* block, const std::string& value) {
  setLiteral(block, value, "@sound:");
}

void PEProgramEditor::onSelectPickerProject(PEBlock* block, const std::string& value) {
  setLiteral(block, value, "@project:");
}

void PEProgramEditor::onSelectPickerBlock(PEBlock* block, const std::string& value) {
  block->setValueText(value);
  relayValueBlock(block);
}

// A variable choice swaps the whole block for a clone of the chosen one, so the entry in
// _variableChoices is not itself put into the program. An unknown key or a block without a parent
// changes nothing.
void PEProgramEditor::onSelectPickerVariable(PEBlock* block, const std::string& key) {
  const auto chosen = _variableChoices.find(key);
  PEBlock* parent = block->getParent();
  if (chosen == _variableChoices.end() || parent == nullptr) return;
  PEBlock* copy = chosen->second->clone();
  // Root and sprite layer are read while the block is still in its tree; after replaceWith they
  // could no longer be reached through it.
  PEBlock* top = block->getRoot();
  engine::Node* layer = block->getSpriteParent();
  if (layer == nullptr && top->areSpritesCreated() && _scriptsCanvas != nullptr)
    layer = _scriptsCanvas->innerNode;
  // The select box still holds the tapped block, so it outlives its slot here.
  block->removeSpritesRecursive();
  block->replaceWith(copy);
  if (_currentCharacter != nullptr) _currentCharacter->assignBlockId(copy);
  copy->setDeleteMode(false);
  if (layer != nullptr) copy->addToLayer(layer, false);
  copy->measure();
  copy->measureSelf();
  top->layout(-1);
}

void PEProgramEditor::onSelectPickerSelect(PEBlock* block, const std::string& key) {
  block->setValueText(key);
  relayValueBlock(block);
  PEBlock* parent = block->getParent();
  if (parent == nullptr || parent->getName() != "@stopProcessor") return;
  // The subtype must be set before redrawBlock, which draws the frame from it. Key "other" gives
  // 4; every other key gives 5.
  parent->setSubtype(key == "other" ? 4 : 5);
  redrawBlock(parent);
}

void PEProgramEditor::redrawBlock(PEBlock* block) {
  if (block->areSpritesCreated()) {
    // The subtype picks the frame, so the frame is drawn again; the parts of
    // its lines keep theirs.
    engine::Node* layer = block->getSpriteParent();
    block->removeSprites();
    if (layer != nullptr) block->createSprites(layer);
  }
  block->measureSelf();
  block->getRoot()->layout(-1);
}

void PEProgramEditor::onSelectPickerKey(PEBlock* block, const std::string& key) {
  reregisterListener(block, key);
  block->setValueText(key);
  relayValueBlock(block);
}

// The target must be a PEBlock, since the cast from void* checks nothing. Depending on the block's
// kind, the text goes to its value, its variable's label or its own label.
void PEProgramEditor::onKeyboardTextChanged(void* target, engine::Label* label) {
  auto* block = static_cast<PEBlock*>(target);
  if (block == nullptr || label == nullptr) return;
  const std::string text = label->getString();
  // Integers and empty text leave the review status and the update time alone: "12" keeps both,
  // "abc" resets the first and renews the second.
  if (!text.empty() && !isInteger(text)) {
    keepReviewStatus = false;
    if (_currentCharacter != nullptr) _currentCharacter->updatedAt = static_cast<int64_t>(getCurrentTime());
  }
  PELog("TextChanged:%s", text.c_str());
  if (block->is(PEBlockKind::VALUE) && block->getValue() != nullptr) {
    block->getValue()->setText(text);
    block->setPlaceholderVisible(text.empty());
  } else if (block->is(PEBlockKind::VARIABLE) && block->getVariable() != nullptr) {
    block->getVariable()->setLabel(text);
  } else if (block->is(PEBlockKind::LABEL)) {
    block->setLabelText(text);
  }
  block->measureSelf();
  block->getRoot()->layout(-1);
  // While a block dialog is open, typing edits the block shown there and stays out of the
  // character's history.
  if (blockDialog == nullptr) storeValueInHistory(block);
}

// With a block dialog open, the text of a SELECT value is read as its option lines; otherwise a
// block picker that was moved off to the left slides back in.
void PEProgramEditor::onDismissKeyboard(void* target, engine::Label* label) {
  auto* block = static_cast<PEBlock*>(target);
  if (blockDialog != nullptr) {
    if (block == nullptr || label == nullptr || block->getValue() == nullptr ||
        block->getValue()->getInputType() != PEInputType::SELECT)
      return;
    const std::string lines = label->getString();
    if (lines.empty()) {
      // No lines, no options.
      block->getValue()->setOptions({});
      block->getValue()->setText("");
    } else {
      block->getValue()->setOptionLines(lines);
    }
    // Read back after the options are set, so the label shows the value's text instead of the
    // typed lines.
    label->setString(block->getValue()->getText());
    block->measureSelf();
    block->getRoot()->layout(-1);
    return;
  }
  if (_blockPicker != nullptr && _blockPicker->getPositionX() < 0) moveBlockPickerLayerTo(0, 0.2f);
}

// Returns whether the dialog opened. The shared pointer, captured by the callback and kept until
// dismissal, holds the block alive while the user types.
bool PEProgramEditor::onSelectPickerNewMessage(PEBlock* block, const std::string& current) {
  if (block == nullptr || block->getValue() == nullptr) return false;
  std::shared_ptr<PEBlock> held = holdValueBlock(block);
  const bool opened = editTextFieldDialog(
      tr("New Message"), tr("Enter new message to other sprite."), current.empty() ? tr("Message") : current,
      tr("Message"),
      [this, held](const std::string& name) {
        reregisterListener(held.get(), name);
        held->setValueText(name);
        relayValueBlock(held.get());
        storeValueInHistory(held.get());
      },
      50);
  if (opened) keepUntilDismissed(held);
  return opened;
}
