#include "editor/PEProgramEditor.h"
#include "stage/PECharacter.h"

// Stand-ins until undo and redo land.
PEHistoryRecord* PEProgramEditor::pushHistoryRecord(bool redo) {
  PECharacter* character = getCurrentCharacter();
  PEHistoryRecord* record = character != nullptr ? character->pushHistory(redo) : nullptr;
  updateHistoryButtons();
  return record;
}
void PEProgramEditor::updateHistoryButtons() {}
void PEProgramEditor::undoDraggedBlock(bool /*redo*/) {}
