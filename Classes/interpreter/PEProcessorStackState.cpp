#include "interpreter/PEProcessorStackState.h"

#include <cassert>

#include "blocks/PEBlock.h"
#include "script/PEObjectPool.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"

PEProcessorStackState* PEProcessorStackState::obtain(PEProcessor* processor, PEFrameKind kind, PEBlock* frameBlock) {
  PEProcessorStackState* frame = PEObjectPool<PEProcessorStackState>::obtain();
  frame->reuse(processor, kind, frameBlock);
  return frame;
}

PEProcessorStackState::~PEProcessorStackState() { clearFields(); }

bool PEProcessorStackState::recycle() {
  // Back on the free list with a release still owed by the autorelease set, the
  // frame would be released again while another processor uses it.
  assert(!isAutoreleasePending(this));
  clearFields();
  return PEObjectPool<PEProcessorStackState>::putBack(this);
}

void PEProcessorStackState::releaseLocals() {
  // A lookup may have found one of them; the next use of the frame moves the
  // stamp on in any case.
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
