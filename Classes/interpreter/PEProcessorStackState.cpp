#include "interpreter/PEProcessorStackState.h"

#include <cassert>
#include <cstdint>

#include "blocks/PEBlock.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"

PEProcessorStackState::~PEProcessorStackState() {
  end(true);
  dropSpares();
}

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
  // Emptied first: releasing a local may release another frame's value, never
  // this list, but the list must be empty before anything can look at it
  // again.
  const size_t count = _localCount;
  _localCount = 0;
  for (size_t place = 0; place < count; ++place) {
    PEValue* value = _locals[place].value;
    _locals[place].value = nullptr;
    LocalName& named = _localNames[place];
    // A variable nothing else holds is this place's to bind again; no one can
    // tell it from a fresh one.
    if (named.spare == nullptr && value->isVariable() && value->getRefCount() == 1 &&
        value->getAutoreleaseCount() == 0) {
      PEVariable* variable = static_cast<PEVariable*>(value);
      variable->keepEmptied();
      named.spare = variable;
    } else {
      value->release();
    }
  }
}

void PEProcessorStackState::dropSpares() {
  for (LocalName& named : _localNames) {
    PEVariable* spare = named.spare;
    if (spare == nullptr) continue;
    named.spare = nullptr;
    // Referenced again only to be let go of, which puts it back on its list.
    spare->retain();
    spare->release();
  }
}

int PEProcessorStackState::findLocalPlace(const std::string& name) const {
  for (size_t place = 0; place < _localCount; ++place) {
    if (_localNames[place].name == name) return static_cast<int>(place);
  }
  return -1;
}

PEValue* PEProcessorStackState::findLocal(const std::string& name) const {
  const int place = findLocalPlace(name);
  return place < 0 ? nullptr : _locals[static_cast<size_t>(place)].value;
}

// Inline into its two callers, one of which binds every parameter.
__attribute__((always_inline)) inline void PEProcessorStackState::putLocal(int place, const std::string& name, uint64_t key, PEValue* value) {
  if (place >= 0) {
    // The key stays: it stands for the name, which stays.
    Local& local = _locals[static_cast<size_t>(place)];
    PEValue* former = local.value;
    local.value = value;
    former->release();
    return;
  }
  if (_localCount == _locals.size()) {
    _locals.emplace_back();
    _localNames.emplace_back();
  }
  const size_t next = _localCount++;
  Local& local = _locals[next];
  // A place whose key is the name's holds the name already.
  if (local.key != key) {
    _localNames[next].name = name;
    local.key = key;
  }
  local.value = value;
}

void PEProcessorStackState::setLocal(const std::string& name, PEValue* value, uint64_t key) {
  // A pop lets go of the locals of a scope only.
  assert(opensScope());
  value->retain();
  putLocal(findLocalPlace(name), name, key == 0 ? PEVariable::newNameStamp() : key, value);
}

void PEProcessorStackState::bindParameterAnywhere(const PEVariable* parameter, PEValue* value, bool byReference) {
  assert(opensScope());
  const std::string& name = parameter->getName();
  const int place = _localCount == 0 ? -1 : findLocalPlace(name);
  // A new place may find the variable its last use kept; a later parameter
  // of the same name takes the place of the earlier one with a new one.
  PEVariable* local = parameterVariable(place < 0 ? _localCount : SIZE_MAX, parameter, value, byReference);
  putLocal(place, name, parameter->getNameStamp(), local);
}

void PEProcessorStackState::settleRead(const BorrowedRead& read, bool keepUnchanged) {
  const PEValue::TextStamp* text = read.text == kNoText ? nullptr : &_borrowedTexts[read.text];
  const bool textHeld = text != nullptr && read.variable->holdsText(*text);
  if (textHeld && keepUnchanged) {
    PEValue::releaseStamp(*text);
    return;
  }
  PEVariable* copy = read.variable->copyHeld();
  if (text != nullptr) {
    if (textHeld) {
      PEValue::releaseStamp(*text);
    } else {
      copy->takeStampedText(*text);
    }
  } else if (!read.variable->holdsNumber(read.number)) {
    copy->setNumber(read.number.number, read.number.precise);
  }
  _values[read.slot] = copy;
  read.variable->release();
}

void PEProcessorStackState::dropBorrowedReads() {
  for (const PEValue::TextStamp& text : _borrowedTexts) PEValue::releaseStamp(text);
  _borrowed.clear();
  _borrowedTexts.clear();
}
