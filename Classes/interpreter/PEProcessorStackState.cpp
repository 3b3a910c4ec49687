#include "interpreter/PEProcessorStackState.h"

#include <cassert>

#include "blocks/PEBlock.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"

PEProcessorStackState::~PEProcessorStackState() { end(true); }

void PEProcessorStackState::moveMark() {
  PEBlock* block = _currentBlock;
  if (block) block->beginExecuting();
  PEBlock* former = _markedBlock;
  _markedBlock = block;
  if (former) former->endExecuting();
}

void PEProcessorStackState::unmark() {
  PEBlock* former = _markedBlock;
  _markedBlock = nullptr;
  former->endExecuting();
}

void PEProcessorStackState::releaseLocals() {
  // A lookup may have found one of them.
  _localsStamp = ++s_lastLocalsStamp;
  // Taken out first: releasing a local may release another frame's value, never
  // this list, but the list must be empty before anything can look at it again.
  // Its storage comes back for the frame's next use.
  std::vector<Local> locals;
  locals.swap(_locals);
  for (auto& [name, value] : locals) value->release();
  locals.clear();
  if (_locals.empty()) _locals.swap(locals);
}

PEValue* PEProcessorStackState::findLocal(const std::string& name) const {
  for (const auto& [localName, value] : _locals) {
    if (localName == name) return value;
  }
  return nullptr;
}

void PEProcessorStackState::setLocal(const std::string& name, PEValue* value) {
  // A pop lets go of the locals of a scope only.
  assert(opensScope());
  value->retain();
  _localsStamp = ++s_lastLocalsStamp;
  for (auto& [localName, stored] : _locals) {
    if (localName != name) continue;
    PEValue* former = stored;
    stored = value;
    former->release();
    return;
  }
  _locals.emplace_back(name, value);
}

void PEProcessorStackState::settleRead(const BorrowedRead& read) {
  const bool unchanged = read.variable->holdsNumber(read.stamp);
  PEVariable* copy = read.variable->copyHeld();
  if (!unchanged) copy->setNumber(read.stamp.number, read.stamp.precise);
  _values[read.slot] = copy;
  read.variable->release();
}
