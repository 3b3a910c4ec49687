// Undo and redo of the current character's script changes. A move is replayed
// with the drag machinery that made it: the chain is picked up again, put
// where the record says it came from and dropped there; the record then holds
// the opposite move, so the same replay serves both directions.
#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"

namespace {

std::string describe(const PEBlock* block) { return block != nullptr ? PEBlock::toText(block, false) : "N/A"; }

}  // namespace

// Returns null when no character is open. For a redo, the record returned is the one about to be
// replayed.
PEHistoryRecord* PEProgramEditor::pushHistoryRecord(bool redo) {
  PECharacter* character = getCurrentCharacter();
  PEHistoryRecord* record = character != nullptr ? character->pushHistory(redo) : nullptr;
  updateHistoryButtons();
  return record;
}

// historyIndex is the last change in force, below 0 when there is none, and historyEnd is one past
// the last record. Index 2 with end 5 leaves records 3 and 4 to redo.
void PEProgramEditor::updateHistoryButtons() {
  PECharacter* character = getCurrentCharacter();
  if (_undoButton != nullptr) _undoButton->setEnabled(character != nullptr && character->historyIndex >= 0);
  if (_redoButton != nullptr) {
    _redoButton->setEnabled(character != nullptr && character->historyIndex + 1 < character->historyEnd);
  }
}

// Redo steps the index forward before the replay and undo steps it back afterwards, so in both
// directions the current record is the one being replayed.
void PEProgramEditor::undoDraggedBlock(bool redo) {
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr || draggedChain != nullptr) return;
  PEHistoryRecord* record = nullptr;
  if (redo) {
    if (character->historyIndex + 1 >= character->historyEnd) return;
    record = pushHistoryRecord(true);
  } else {
    if (character->historyIndex < 0) return;
    record = character->getCurrentHistory();
  }
  if (record == nullptr) return;
  PEBlock* source = character->getBlockById(record->source);

  if (record->isValueRecord()) {
    if (!record->toValue.is<picojson::null>() && source != nullptr) {
      PELog("undo_block\tsrc=%d(%s) srcValue=(%s) dstValue=(%s)", static_cast<int>(record->source),
            describe(source).c_str(), record->fromValue.serialize().c_str(), record->toValue.serialize().c_str());
      // A value record holds both values, so the direction only picks one. A move record has to be
      // turned round instead.
      setBlockValueJson(source, redo ? record->toValue : record->fromValue);
      relayValueBlock(source);
    }
  } else {
    PEBlock* top = character->getBlockById(record->top);
    PEBlock* end = character->getBlockById(record->end);
    PEBlock* out = character->getBlockById(record->out);
    PELog("undo_block\tsrc=%d(%s) place=%d dstTop=%d(%s) dstEnd=%d(%s) dstOut=%d(%s)",
          static_cast<int>(record->source), describe(source).c_str(), record->place, static_cast<int>(record->top),
          describe(top).c_str(), static_cast<int>(record->end), describe(end).c_str(),
          static_cast<int>(record->out), describe(out).c_str());
    // Copied out because setDraggingBlock overwrites this same record.
    const engine::Vec2 from = record->from;
    const int place = record->place;
    touchStart = touchPrev = record->to;
    if (top != nullptr && end != nullptr && setDraggingBlock(top, end, out)) {
      // setDraggingBlock refilled this record with the chain's present place.
      record = character->getCurrentHistory();
      draggedChain->moveTo(from);
      // Completes the opposite move. For a chain dragged from P to Q, undo finds it at Q, so the
      // record now reads from Q to P and redo takes it back to Q.
      record->to = from;
      if (source != nullptr && place != 0) tmpInsertBlocks_(source, place);
      moveBlocksToProgramArea_(draggedChain);
      const engine::Vec2 world =
          _dragLayer != nullptr ? _dragLayer->convertToWorldSpace(from) : engine::Vec2(from);
      // The chain's own position stands in for the touch: if the replayed move ended on the
      // palette, the chain is deleted again. One that was joined to a program stays.
      discardDraggedBlock(world);
    }
  }
  if (!redo) {
    // Must come after the replay, which looks the record up through the index.
    character->historyIndex -= 1;
    updateHistoryButtons();
  }
  releaseDraggedChain();
}
