// The end of a touch: a tapped value opens its editor, a dragged chain is
// dropped, given to the block chooser or deleted, and a tapped program may run.
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "engine/base/Touch.h"
#include "script/PEInputType.h"
#include "script/PEValue.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "ui/PEKeyboard.h"
#include "ui/PEScrollingLayer.h"

// Finishes a touch in the editor, either as a tap on a value or as the drop of a dragged chain.
// onTouchEnded clears the press state, lets endTappedValue open the editor that fits the value's
// input type, and then deals with draggedChain if there is one. A chain goes to the visible block
// chooser, is discarded, or returns to the canvas, where playTappedChain may run it. The two JSON
// helpers read and write a block's value in one form, which the history record uses to keep the
// value from before an edit.
picojson::value PEProgramEditor::getBlockValueJson(const PEBlock* block) {
  const PEValue* value = block != nullptr ? block->getValue() : nullptr;
  if (value == nullptr) return picojson::value();
  const picojson::value& json = value->getJson();
  // A text keeps what was set (a select value's key, not the option shown);
  // a number goes back as its text.
  if (json.is<picojson::array>() || json.is<picojson::object>() || json.is<std::string>()) return json;
  return picojson::value(value->getText());
}

// The counterpart of getBlockValueJson. Null, which that method gives for a block without a value,
// leaves the block as it is.
void PEProgramEditor::setBlockValueJson(PEBlock* block, const picojson::value& json) {
  if (block == nullptr || block->getValue() == nullptr || json.is<picojson::null>()) return;
  if (json.is<std::string>()) {
    block->setValueText(json.get<std::string>());
  } else {
    // The JSON goes in first, because the text handed to setValueText on the next step is derived
    // from it.
    block->getValue()->setJson(json);
    block->setValueText(block->getValue()->getText());
  }
}

void PEProgramEditor::openValueKeyboard(PEBlock* block, int kind) {
  auto* label = dynamic_cast<engine::Label*>(block->getValueLabel());
  if (_rootLayer == nullptr || label == nullptr) return;
  PEKeyboard::open(kind, this, _rootLayer, this, block, label, nullptr);
}

// Needs tappedValueBlock to be set, since the block is used without a test; onTouchEnded checks
// this before calling.
void PEProgramEditor::endTappedValue() {
  PEBlock* block = tappedValueBlock;
  PECharacter* character = getCurrentCharacter();
  if (block->is(PEBlockKind::ADD_VALUE)) {
    onTouchEndedAddValue();
  } else if (block->is(PEBlockKind::VALUE) && block->getValue() != nullptr && character != nullptr) {
    // The record is made before any editor opens, so fromValue holds the value as it was before
    // the edit.
    PEHistoryRecord* record = pushHistoryRecord(false);
    record->source = block->getId();
    record->fromValue = getBlockValueJson(block);
    switch (block->getValue()->getInputType()) {
      case PEInputType::NUMBER:
        openValueKeyboard(block, PEKeyboard::NUMBER);
        break;
      case PEInputType::TEXT:
        openValueKeyboard(block, 1);
        break;
      case PEInputType::TEXTAREA:
        openValueKeyboard(block, PEKeyboard::kMultiLine);
        // The palette is moved out by its full width to the left, but only if it is not already
        // partly off the left edge.
        if (_blockPicker != nullptr && _blockPicker->getPositionX() >= 0) moveBlockPickerLayerTo(-paletteWidth(), 0.2f);
        break;
      case PEInputType::MESSAGE:
        onTouchEndedValueMessage();
        break;
      case PEInputType::CHARACTER:
        onTouchEndedValueCharacter();
        break;
      case PEInputType::POSE:
        onTouchEndedValuePose();
        break;
      case PEInputType::VARIABLE:
        onTouchEndedValueVariable();
        break;
      case PEInputType::SOUND:
        onTouchEndedValueSound();
        break;
      case PEInputType::PROJECT:
        onTouchEndedValueProject();
        break;
      case PEInputType::SELECT:
        onTouchEndedValueSelect();
        break;
      case PEInputType::COLOR:
        onTouchEndedValueColor();
        break;
      case PEInputType::ANGLE:
        onTouchEndedValueAngle();
        break;
      case PEInputType::KEY:
        onTouchEndedValueKey();
        break;
      case PEInputType::NOTE:
        onTouchEndedValueNote();
        break;
      case PEInputType::BLOCK:
        onTouchEndedValueBlock();
        break;
    }
  }
  // The editors opened above keep their own hold on the block.
  if (tappedValueBlock != nullptr) tappedValueBlock->release();
  tappedValueBlock = nullptr;
}

// A result of 1 from canStartPlayBlock starts through the play button's path, 2 starts this
// program alone, and other results start nothing. The chain is remembered as tappedChain in each
// case.
void PEProgramEditor::playTappedChain(PEBlock* program) {
  tappedChain = program;
  const int start = canStartPlayBlock(program);
  if (start == 1) {
    PEAudio::playEffect("se/execute.m4a");
    startPlayButton(false);
  } else if (start == 2) {
    PEAudio::playEffect("se/execute.m4a");
    startPlayBlock(program);
  }
}

bool PEProgramEditor::onTouchEnded(PEScrollingLayer* /*layer*/, engine::Touch* touch) {
  pressFrames = 0;
  grabbedPullTab = nullptr;
  shakeCount = shakeDirection = shakeTicks = 0;
  if (_blockPicker != nullptr) _blockPicker->setDeleteOverlayVisible(false);
  pickedPaletteBlock = nullptr;
  // Remembered now, because endTappedValue clears the field and the return value still depends on
  // it.
  const bool tapped = tappedValueBlock != nullptr;
  if (tapped) endTappedValue();
  PEBlock* chain = draggedChain;
  if (chain == nullptr) return tapped;
  PECharacter* character = getCurrentCharacter();
  // Without a touch, the last drag position stands in. touchPrev is in the drag layer's
  // coordinates and has to be converted.
  const engine::Vec2 world = touch != nullptr ? touch->getLocation() : _dragLayer->convertToWorldSpace(touchPrev);

  // With the chooser open, the chain never lands on the canvas. The chooser takes at most the
  // block's name; accepted or not, the dragged chain loses its sprites and is removed from the
  // character.
  if (isChooserVisible()) {
    const bool over = touch != nullptr && _blockChooser->containsTouch(touch);
    const bool accepted = over && _blockChooser->insertChosenBlock(chain->getName(), touch);
    PEAudio::playEffect(accepted ? "se/connected.m4a" : "se/cancel.m4a");
    if (previewChain != nullptr) revertTmpInsertBlocks_();
    chain->removeSpritesRecursive();
    _blockChooser->refresh(true);
    if (character != nullptr) character->removeProgram(chain);
    releaseDraggedChain();
    hoverTarget = nullptr;
    return true;
  }
  if (touch != nullptr && _blockPicker != nullptr && _blockPicker->containsTouch(touch) &&
      discardDraggedBlock(world)) {
    return true;
  }
  // While a reporter is dragged, its slot only blinks and nothing is inserted. The insertion is
  // made here, before the chain moves to the canvas.
  if (chain->isReporter() && hoverTarget != nullptr && previewChain == nullptr) tmpInsertBlocks_(hoverTarget, hoverPlace);
  PEBlock* program = moveBlocksToProgramArea_(chain);
  if (discardDraggedBlock(world)) return true;
  // A tap runs the program only if the chain came back as a program of its own. If it has become
  // part of another one, program differs from chain and nothing starts.
  if (tapBlockToPlay != 0 && isTap && program == chain) playTappedChain(program);
  recalcProgramContentArea_();
  onScroll(_scriptsCanvas);
  releaseDraggedChain();
  if (character != nullptr && character->countSteps(0) >= 2) onTutorialMission(TUTORIAL_DRAG_ENTRY_POINT);
  return true;
}
