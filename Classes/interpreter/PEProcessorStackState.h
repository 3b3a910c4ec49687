// One frame of a processor's stack: the chain of blocks it runs, the block it
// stands at, the values an argument frame collects, the locals of a scope frame
// and the value the frame produced. Frames come from a free list; a processor
// keeps the frames it popped and stands them up again in place for its next
// call, condition or loop pass.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "blocks/PEBlock.h"
#include "interpreter/PEFrameKind.h"
#include "script/PEValue.h"
#include "script/PEReusableObject.h"
#include "script/PEVariable.h"

template <class T>
class PEObjectPool;
class PEProcessor;
class PEValue;

class PEProcessorStackState : public PEReusableObject {
 public:
  // A frame from the free list holding the one reference the caller takes over,
  // standing at its first block.
  static PEProcessorStackState* obtain(PEProcessor* processor, PEFrameKind kind, PEBlock* frameBlock);

  const char* className() const override { return "PEProcessorStackState"; }
  bool recycle() override;
  // Sets up a frame the processor popped and kept, as `obtain` sets up one from
  // the free list; the frame was emptied when it was popped. Inline, as a loop
  // stands a frame up again at every pass.
  void reuse(PEProcessor* processor, PEFrameKind kind, PEBlock* frameBlock) {
    _processor = processor;
    _frameBlock = frameBlock;
    _kind = kind;
    _callAwaited = frameBlock != nullptr && (kind == PEFrameKind::ACTION_ARGS ||
                                             kind == PEFrameKind::FUNCTION_ARGS || kind == PEFrameKind::CONDITION);
    _callPending = _callAwaited;
    _expectedCount = 0;
    _localsStamp = ++s_lastLocalsStamp;
    setCurrentBlock(frameBlock);
  }
  // Stands the frame up again at the first block, for the same processor and
  // kind: what `clearFields` and `reuse` together do.
  void restart(PEBlock* frameBlock) {
    PEProcessor* processor = _processor;
    const PEFrameKind kind = _kind;
    clearFields();
    reuse(processor, kind, frameBlock);
  }
  // Lets go of everything the frame holds and resets every field, once, when
  // the frame leaves the stack. What most frames never hold (values, locals)
  // is looked at only when there is some.
  void clearFields() {
    setCurrentBlock(nullptr);
    setResult(nullptr);
    if (!_values.empty()) releaseValues();
    _borrowed.clear();
    _lendsReads = -1;
    if (!_locals.empty()) releaseLocals();
    _processor = nullptr;
    _frameBlock = nullptr;
    _kind = PEFrameKind::PROGRAM;
    _callAwaited = false;
    _callPending = false;
    _expectedCount = -1;
    _loopCounter = 0;
    _callDone = false;
    _hideLevel = 0;
  }

  PEProcessor* getProcessor() const { return _processor; }
  PEBlock* getFrameBlock() const { return _frameBlock; }
  // The block whose line or body the frame runs (the call of an argument
  // frame, the loop or condition of a condition frame), or null: the parent
  // of the frame's first block. Inline for the usual case, a first block that
  // heads its chain, as every call asks it.
  PEBlock* getOwnerBlock() const {
    if (_frameBlock == nullptr) return nullptr;
    return _frameBlock->getPrevious() == nullptr ? _frameBlock->getParentLink() : _frameBlock->getParent();
  }
  PEFrameKind getKind() const { return _kind; }
  bool opensScope() const {
    return _kind == PEFrameKind::PROGRAM || _kind == PEFrameKind::ACTION_CALL || _kind == PEFrameKind::FUNCTION_CALL;
  }

  PEBlock* getCurrentBlock() const { return _currentBlock; }
  // The new block is marked executing before the old one is let go, so a block
  // the frame stays on keeps its highlight. Inline, as a frame moves at
  // nearly every step.
  void setCurrentBlock(PEBlock* block) {
    if (block == _currentBlock) return;
    if (block) block->beginExecuting();
    PEBlock* former = _currentBlock;
    _currentBlock = block;
    if (former) former->endExecuting();
  }

  // Locals by name, each held once, in the order they were first set: a scope
  // holds a few, which a walk finds sooner than a tree, and the storage stays
  // with the frame for its next use.
  using Local = std::pair<std::string, PEValue*>;
  const std::vector<Local>& getLocals() const { return _locals; }
  PEValue* findLocal(const std::string& name) const;
  // Holds the value under the name, letting go of one stored there before.
  void setLocal(const std::string& name, PEValue* value);
  // Moves on, to a number no frame has had, whenever the locals change or the
  // frame is emptied: a local found once stays the one under its name while
  // the frame's stamp stays.
  uint64_t getLocalsStamp() const { return _localsStamp; }

  // The values an argument frame collected, each held once.
  std::vector<PEValue*>& getValues() { return _values; }
  void appendValue(PEValue* value) {
    value->retain();
    _values.push_back(value);
  }
  // Collects the value with the reference the caller hands over.
  void adoptValue(PEValue* value) { _values.push_back(value); }
  // Collects the variable itself where a read of it would collect a copy; no
  // one sees the collected values before the call, where
  // `settleBorrowedReads` makes the copies that are needed.
  void appendBorrowed(PEVariable* variable, const PEValue::NumberStamp& stamp) {
    _borrowed.push_back(BorrowedRead{_values.size(), variable, stamp});
    appendValue(variable);
  }
  bool hasBorrowedReads() const { return !_borrowed.empty(); }
  // Just before the call, so that the call sees what it would have seen in
  // copies taken at the reads: a borrowed variable is replaced by a copy
  // holding the number it held when read, unless the call only reads its
  // arguments (`keepUnchanged`) and the variable still holds that number.
  // Inline for the usual case, a variable that still holds what was read
  // into a call that only reads it: nothing to do.
  void settleBorrowedReads(bool keepUnchanged) {
    for (const BorrowedRead& read : _borrowed) {
      if (read.slot >= _values.size() || _values[read.slot] != read.variable) continue;
      if (keepUnchanged && read.variable->holdsNumber(read.stamp)) continue;
      settleRead(read);
    }
    _borrowed.clear();
  }
  // Whether reads into this frame may be borrowed: unknown (-1) until the
  // processor first asks at a read, then 0 or 1.
  int8_t getLendsReads() const { return _lendsReads; }
  void setLendsReads(bool lends) { _lendsReads = lends ? 1 : 0; }

  int32_t getExpectedCount() const { return _expectedCount; }
  void setExpectedCount(int32_t count) { _expectedCount = count; }
  int64_t getLoopCounter() const { return _loopCounter; }
  void setLoopCounter(int64_t counter) { _loopCounter = counter; }

  PEValue* getResult() const { return _result; }
  // Holds the new result and lets go of the former one.
  void setResult(PEValue* result) {
    if (result) result->retain();
    PEValue* former = _result;
    _result = result;
    if (former) former->release();
  }

  // The result with the frame's reference, which the caller takes over; the
  // frame holds none after.
  PEValue* takeResult() {
    PEValue* result = _result;
    _result = nullptr;
    return result;
  }
  // Holds the result whose one reference the caller hands over, and lets go
  // of the former one.
  void adoptResult(PEValue* result) {
    PEValue* former = _result;
    _result = result;
    if (former) former->release();
  }

  // Whether the frame's call is due: an argument or condition frame whose call
  // is not made yet, that collected every value or ran out of blocks. Asked
  // at every step, so inline.
  bool isCallDue() const {
    if (!_callPending) return false;
    return static_cast<int64_t>(_values.size()) >= _expectedCount || _currentBlock == nullptr;
  }
  bool isCallDone() const { return _callDone; }
  void setCallDone(bool done) {
    _callDone = done;
    _callPending = _callAwaited && !done;
  }
  int32_t getHideLevel() const { return _hideLevel; }
  void setHideLevel(int32_t level) { _hideLevel = level; }

 private:
  friend class PEObjectPool<PEProcessorStackState>;
  PEProcessorStackState() = default;
  ~PEProcessorStackState() override;

  // A value holds values only, never a frame, so releasing one cannot reach
  // this frame; the storage stays for the frame's next use. Inline, as an
  // argument frame lets go of its values at every call.
  void releaseValues() {
    for (PEValue* value : _values) value->release();
    _values.clear();
  }
  void releaseLocals();
  struct BorrowedRead;
  // Puts a copy holding what was read in place of the borrowed variable.
  void settleRead(const BorrowedRead& read);

  // The last stamp any frame's locals had.
  static inline uint64_t s_lastLocalsStamp = 0;

  PEProcessor* _processor = nullptr;
  PEBlock* _frameBlock = nullptr;
  PEFrameKind _kind = PEFrameKind::PROGRAM;
  // An argument or condition frame with a line to collect, whose call is made
  // once it is collected: known when the frame is set up rather than asked
  // of its kind at every step.
  bool _callAwaited = false;
  // Awaited and not made yet: what every step asks first, in one field.
  bool _callPending = false;
  PEBlock* _currentBlock = nullptr;
  std::vector<Local> _locals;
  uint64_t _localsStamp = 0;
  std::vector<PEValue*> _values;
  struct BorrowedRead {
    size_t slot;
    PEVariable* variable;
    PEValue::NumberStamp stamp;
  };
  std::vector<BorrowedRead> _borrowed;
  int8_t _lendsReads = -1;
  int32_t _expectedCount = -1;
  int64_t _loopCounter = 0;
  PEValue* _result = nullptr;
  bool _callDone = false;
  int32_t _hideLevel = 0;
};
