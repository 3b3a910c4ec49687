/*
 * Steps through a character's history records, with historyIndex at the current one and historyEnd
 * one past the last that redo may reach.
 */
#include "stage/PECharacter.h"

PEHistoryRecord* PECharacter::pushHistory(bool redo) {
  if (redo) {
    if (historyIndex + 1 >= historyEnd) return nullptr;
    ++historyIndex;
    return &history[static_cast<size_t>(historyIndex)];
  }
  ++historyIndex;
  // With the index at 2 of five records, a new one lands at 3 and historyEnd becomes 4, so the old
  // record at 4 can no longer be redone.
  historyEnd = historyIndex + 1;
  if (history.size() <= static_cast<size_t>(historyIndex)) history.resize(static_cast<size_t>(historyIndex) + 1);
  PEHistoryRecord& record = history[static_cast<size_t>(historyIndex)];
  record = PEHistoryRecord();
  return &record;
}

PEHistoryRecord* PECharacter::getCurrentHistory() {
  if (historyIndex < 0 || static_cast<size_t>(historyIndex) >= history.size()) return nullptr;
  return &history[static_cast<size_t>(historyIndex)];
}
