#include "interpreter/PEProcessorStackState.h"

#include <cassert>

#include "blocks/PEBlock.h"
#include "script/PEObjectPool.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"

namespace {

uint64_t lastLocalsStamp = 0;

}  // namespace

PEProcessorStackState* PEProcessorStackState::obtain(PEProcessor* processor, PEFrameKind kind, PEBlock* frameBlock) {
  PEProcessorStackState* frame = PEObjectPool<PEProcessorStackState>::obtain();
  frame->reuse(processor, kind, frameBlock);
  return frame;
}

void PEProcessorStackState::reuse(PEProcessor* processor, PEFrameKind kind, PEBlock* frameBlock) {
  _processor = processor;
  _frameBlock = frameBlock;
  _kind = kind;
  _expectedCount = 0;
  _localsStamp = ++lastLocalsStamp;
  setCurrentBlock(frameBlock);
}

PEProcessorStackState::~PEProcessorStackState() { clearFields(); }

bool PEProcessorStackState::recycle() {
  // Back on the free list with a release still owed by the autorelease set, the
  // frame would be released again while another processor uses it.
  assert(!isAutoreleasePending(this));
  clearFields();
  return PEObjectPool<PEProcessorStackState>::putBack(this);
}

void PEProcessorStackState::clearFields() {
  setCurrentBlock(nullptr);
  setResult(nullptr);
  // A value holds values only, never a frame, so releasing one cannot reach
  // this frame; the storage stays for the frame's next use.
  for (PEValue* value : _values) value->release();
  _values.clear();
  _borrowed.clear();
  _lendsReads = -1;
  // Taken out first: releasing a local may release another frame's value, never
  // this list, but the list must be empty before anything can look at it again.
  // Its storage comes back for the frame's next use.
  if (!_locals.empty()) {
    // A frame without locals has nothing a lookup could have found; the next
    // use of the frame moves the stamp on in any case.
    _localsStamp = ++lastLocalsStamp;
    std::vector<Local> locals;
    locals.swap(_locals);
    for (auto& [name, value] : locals) value->release();
    locals.clear();
    if (_locals.empty()) _locals.swap(locals);
  }
  _processor = nullptr;
  _frameBlock = nullptr;
  _kind = PEFrameKind::PROGRAM;
  _expectedCount = -1;
  _loopCounter = 0;
  _callDone = false;
  _hideLevel = 0;
}

PEValue* PEProcessorStackState::findLocal(const std::string& name) const {
  for (const auto& [localName, value] : _locals) {
    if (localName == name) return value;
  }
  return nullptr;
}

void PEProcessorStackState::setLocal(const std::string& name, PEValue* value) {
  value->retain();
  _localsStamp = ++lastLocalsStamp;
  for (auto& [localName, stored] : _locals) {
    if (localName != name) continue;
    PEValue* former = stored;
    stored = value;
    former->release();
    return;
  }
  _locals.emplace_back(name, value);
}

void PEProcessorStackState::appendBorrowed(PEVariable* variable, const PEValue::NumberStamp& stamp) {
  _borrowed.push_back(BorrowedRead{_values.size(), variable, stamp});
  appendValue(variable);
}

void PEProcessorStackState::settleBorrowedReads(bool keepUnchanged) {
  for (const BorrowedRead& read : _borrowed) {
    if (read.slot >= _values.size() || _values[read.slot] != read.variable) continue;
    const bool unchanged = read.variable->holdsNumber(read.stamp);
    if (unchanged && keepUnchanged) continue;
    PEVariable* copy = read.variable->copyHeld();
    if (!unchanged) copy->setNumber(read.stamp.number, read.stamp.precise);
    _values[read.slot] = copy;
    read.variable->release();
  }
  _borrowed.clear();
}

