// One frame of a processor's stack: the chain of blocks it runs, the block it
// stands at, the values an argument frame collects, the locals of a scope frame
// and the value the frame produced. A frame is a plain record in storage its
// processor owns: it stays at one address for the processor's life, so a
// built-in may keep the frame it was called with while its processor waits.
// A push sets the few fields the frame's kind needs; a pop lets go of what the
// frame holds, so that the next push finds nothing to let go of.
//
// The executing mark a frame sets on the block it stands at (the highlight
// where the program is shown, and the hold that keeps the block while it runs)
// follows the frame at the points where anything could look at it: a frame
// moves on with a plain store, and its processor brings the marks along before
// a breakpoint handler and when its steps end, those of the scope frames
// before a call of a built-in that could look at them or let go of blocks; a
// frame moving onto a block the editor shows marks it at once.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "blocks/PEBlock.h"
#include "interpreter/PEFrameKind.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"

class PEProcessor;
class PEValue;

class PEProcessorStackState {
 public:
  PEProcessorStackState(const PEProcessorStackState&) = delete;
  PEProcessorStackState& operator=(const PEProcessorStackState&) = delete;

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
  bool opensScope() const { return opensScope(_kind); }
  // One test of a bit: every push and pop asks it.
  static bool opensScope(PEFrameKind kind) {
    constexpr uint32_t kScopes = (1u << static_cast<int>(PEFrameKind::PROGRAM)) |
                                 (1u << static_cast<int>(PEFrameKind::ACTION_CALL)) |
                                 (1u << static_cast<int>(PEFrameKind::FUNCTION_CALL));
    return ((kScopes >> (static_cast<uint32_t>(kind) & 31u)) & 1u) != 0;
  }

  PEBlock* getCurrentBlock() const { return _currentBlock; }
  // Moves the frame and its mark at once. The new block is marked executing
  // before the old one is let go, so a block the frame stays on keeps its
  // highlight.
  void setCurrentBlock(PEBlock* block) {
    _currentBlock = block;
    syncMark();
  }

  // Locals by name, each held once, in the order they were first set: a scope
  // holds a few, which a walk finds sooner than a tree. Each carries a key
  // that stands for its name (a variable's name stamp: two locals with one key
  // have one name), so that a block reading a local keeps its place in the
  // list and finds it again in the next call of its function, which binds its
  // parameters in the same order. The storage, the names and the parameters'
  // variables stay with the frame for its next use.
  // What a read asks of a place, kept apart from the names so that the
  // places a read finds lie close together.
  struct Local {
    PEValue* value = nullptr;
    uint64_t key = 0;
  };
  std::span<const Local> getLocals() const { return {_locals.data(), _localCount}; }
  size_t getLocalCount() const { return _localCount; }
  // The local at that place, which is below `getLocalCount()`.
  const Local& getLocal(size_t place) const { return _locals[place]; }
  const std::string& getLocalName(size_t place) const { return _localNames[place].name; }
  PEValue* findLocal(const std::string& name) const;
  // The place of the local under the name, or -1.
  int findLocalPlace(const std::string& name) const;
  // Holds the value under the name, letting go of one stored there before.
  // `key` stands for the name, as the name stamp of a variable so named; 0
  // asks for a new one.
  void setLocal(const std::string& name, PEValue* value, uint64_t key = 0);
  // Binds a call's parameter: a variable named as the parameter holding a
  // copy of the value, or standing for it (`byReference`), held by the scope
  // alone. A variable the place kept from the last call is used again.
  // Inline for the first parameter of a scope whose first place held it in
  // the last call, as every call of the function binds it again: the place
  // keeps the name, and no earlier parameter can have it.
  void bindParameter(const PEVariable* parameter, PEValue* value, bool byReference) {
    if (_localCount == 0 && !_locals.empty() && _locals[0].key == parameter->getNameStamp()) {
      _locals[0].value = parameterVariable(0, parameter, value, byReference);
      _localCount = 1;
      return;
    }
    bindParameterAnywhere(parameter, value, byReference);
  }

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
    _borrowed.push_back(BorrowedRead{static_cast<uint32_t>(_values.size()), kNoText, variable, stamp});
    appendValue(variable);
  }
  // The same for a text kept in shared storage, whose hold the frame takes
  // over from the stamp: the text read stays while the frame holds it.
  void appendBorrowed(PEVariable* variable, const PEValue::TextStamp& stamp) {
    _borrowed.push_back(
        BorrowedRead{static_cast<uint32_t>(_values.size()), static_cast<uint32_t>(_borrowedTexts.size()), variable, {}});
    _borrowedTexts.push_back(stamp);
    appendValue(variable);
  }
  bool hasBorrowedReads() const { return !_borrowed.empty(); }
  // Just before the call, so that the call sees what it would have seen in
  // copies taken at the reads: a borrowed variable is replaced by a copy
  // holding the number or text it held when read, unless the call only reads
  // its arguments (`keepUnchanged`) and the variable still holds that number
  // or text. Inline for the usual case, a variable that still holds what was
  // read into a call that only reads it: nothing to do but let go of a
  // text's hold.
  void settleBorrowedReads(bool keepUnchanged) {
    for (const BorrowedRead& read : _borrowed) {
      if (read.slot >= _values.size() || _values[read.slot] != read.variable) {
        if (read.text != kNoText) [[unlikely]] PEValue::releaseStamp(_borrowedTexts[read.text]);
        continue;
      }
      if (keepUnchanged && read.text == kNoText && read.variable->holdsNumber(read.number)) continue;
      settleRead(read, keepUnchanged);
    }
    _borrowed.clear();
    _borrowedTexts.clear();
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
  bool isCallDone() const { return _callAwaited && !_callPending; }
  void setCallDone(bool done) { _callPending = _callAwaited && !done; }
  int32_t getHideLevel() const { return _hideLevel; }
  void setHideLevel(int32_t level) { _hideLevel = level; }

 private:
  friend class PEProcessor;
  PEProcessorStackState() = default;
  ~PEProcessorStackState();

  // Stands the frame up for a push. The frame holds nothing (a new frame, or
  // one its last pop emptied); what only some kinds use is set by the pusher.
  void begin(PEFrameKind kind, PEBlock* frameBlock) {
    _frameBlock = frameBlock;
    _kind = kind;
    _loopCounter = 0;
    _lendsReads = -1;
    _callAwaited = false;
    _callPending = false;
    moveTo(frameBlock);
  }
  // An argument or condition frame that makes its call once it collected
  // `expected` values or ran out of blocks.
  void awaitCall(int32_t expected) {
    _expectedCount = expected;
    _callAwaited = _frameBlock != nullptr;
    _callPending = _callAwaited;
  }
  // Lets go of everything the frame holds, for its pop: its mark, values,
  // result and, for a scope (only a scope holds them), locals. Inline for the
  // usual frame, which holds its values at most.
  void end(bool scope) {
    if (_markedBlock) unmark();
    if (!_values.empty()) {
      // A borrowed read is one of the values: a frame ending before its call
      // forgets its reads.
      if (!_borrowed.empty()) [[unlikely]] dropBorrowedReads();
      releaseValues();
    }
    if (_result) releaseResult();
    if (scope && _localCount != 0) releaseLocals();
  }
  // Stands a counted loop's body frame up again at its first block: what a
  // pop and a push of the same kind do, for a frame that holds nothing but
  // its mark (a body is no scope, so it holds no locals). Only the blocks
  // need setting: a body awaits no call, and a frame that ran out of blocks
  // stands at no loop, so its loop count is 0; whether it lends reads is
  // asked of its kind, which stays.
  bool holdsOnlyItsMark() const { return _values.empty() && _result == nullptr; }
  void restart(PEBlock* frameBlock) {
    _frameBlock = frameBlock;
    moveTo(frameBlock);
  }

  // A plan record: a frame kept aside for a plan's calls, never on the stack
  // (its place is past any depth), whose call counts as made, and which
  // stands at no block and marks none.
  void makePlanRecord(PEProcessor* processor) {
    _processor = processor;
    _place = SIZE_MAX;
    _callAwaited = true;
    _callPending = false;
  }
  // Stands the record up for a call, as the call's push stands its argument
  // frame up for what the built-in asks of it: the kind, the first block of
  // the line (whose owner is the call) and whether reads are lent. The record
  // holds nothing: the last call through it let go of everything.
  void beginPlanned(PEFrameKind kind, PEBlock* frameBlock, bool lends) {
    _frameBlock = frameBlock;
    _kind = kind;
    _lendsReads = lends ? 1 : 0;
  }
  // What `end` lets go of, for a record after its call: a record marks no
  // block, and the call settled its borrowed reads before it ran.
  void endPlanned() {
    assert(_markedBlock == nullptr && _borrowed.empty());
    if (!_values.empty()) releaseValues();
    if (_result) releaseResult();
  }

  // Moves the frame; the mark follows at the next `syncMark`, or now onto a
  // block the editor shows, whose tint changes as it is marked.
  void moveTo(PEBlock* block) {
    _currentBlock = block;
    if (block != nullptr && block->getSprite(PEBlock::FRAME_SPRITE) != nullptr) syncMark();
  }
  // The mark onto the block the frame stands at.
  void syncMark() {
    if (_markedBlock != _currentBlock) moveMark();
  }
  void moveMark();
  void unmark();

  // A value holds values only, never a frame, so releasing one cannot reach
  // this frame; the storage stays for the frame's next use. Inline, as an
  // argument frame lets go of its values at every call.
  void releaseValues() {
    for (PEValue* value : _values) value->release();
    _values.clear();
  }
  void releaseResult() {
    PEValue* result = _result;
    _result = nullptr;
    result->release();
  }
  void releaseLocals();
  // Holds the value with the reference the caller hands over, at the place
  // of the local under the name (letting go of the former value), or at a new
  // place (-1) with the key.
  void putLocal(int place, const std::string& name, uint64_t key, PEValue* value);
  // `bindParameter` at any place.
  void bindParameterAnywhere(const PEVariable* parameter, PEValue* value, bool byReference);
  // The variable a parameter binds: the one the place kept from its last
  // use (none past the places), else a new one, holding a copy of the value
  // or standing for it (`byReference`: changes through the parameter change
  // the caller's variable).
  PEVariable* parameterVariable(size_t place, const PEVariable* parameter, PEValue* value, bool byReference) {
    const PEValue* copied = byReference ? nullptr : value;
    PEVariable* local = place < _localNames.size() ? _localNames[place].spare : nullptr;
    if (local != nullptr) {
      _localNames[place].spare = nullptr;
      local->reuseHeld(parameter, copied);
    } else {
      local = PEVariable::heldWithValue(parameter, copied);
    }
    if (byReference) local->setReference(value);
    return local;
  }
  // Gives the variables the places kept back to their free list.
  void dropSpares();
  struct BorrowedRead;
  // Puts a copy holding what was read in place of the borrowed variable,
  // unless the call only reads (`keepUnchanged`) and the variable still
  // holds the text read.
  void settleRead(const BorrowedRead& read, bool keepUnchanged);
  // Forgets the borrowed reads of a frame that ends before its call, letting
  // go of the texts' holds.
  [[gnu::cold]] void dropBorrowedReads();

  // What the step reads and sets at nearly every step comes first.
  PEBlock* _currentBlock = nullptr;
  PEFrameKind _kind = PEFrameKind::PROGRAM;
  // An argument or condition frame with a line to collect, whose call is made
  // once it is collected: known when the frame is set up rather than asked
  // of its kind at every step.
  bool _callAwaited = false;
  // Awaited and not made yet: what every step asks first, in one field.
  bool _callPending = false;
  int8_t _lendsReads = -1;
  int32_t _expectedCount = 0;
  int32_t _hideLevel = 0;
  std::vector<PEValue*> _values;
  PEBlock* _frameBlock = nullptr;
  // The block the frame holds marked executing: the one it stands at, or the
  // one it stood at when the mark last followed it.
  PEBlock* _markedBlock = nullptr;
  int64_t _loopCounter = 0;
  PEValue* _result = nullptr;
  PEProcessor* _processor = nullptr;
  // Where the frame stands when it is on the stack: 0 for the program's.
  size_t _place = 0;
  // What a borrowed read keeps, small as every read of a counting loop's
  // variable into an assignment notes one; a text's stamp, which holds its
  // storage, lies apart.
  static constexpr uint32_t kNoText = UINT32_MAX;
  struct BorrowedRead {
    uint32_t slot;
    // The place of a text's stamp in `_borrowedTexts`, or kNoText for a
    // number's read.
    uint32_t text;
    PEVariable* variable;
    PEValue::NumberStamp number;
  };
  static_assert(sizeof(BorrowedRead) <= 32);
  std::vector<BorrowedRead> _borrowed;
  std::vector<PEValue::TextStamp> _borrowedTexts;
  // The first `_localCount` are the scope's locals; those after them keep
  // their storage, name, key and spare for the next use.
  std::vector<Local> _locals;
  // The name of each place, and a variable the local held alone when the
  // scope ended, emptied and unreferenced, for the next parameter bound at
  // the place: as many as `_locals`.
  struct LocalName {
    std::string name;
    PEVariable* spare = nullptr;
  };
  std::vector<LocalName> _localNames;
  size_t _localCount = 0;
};

#include "interpreter/PEProcessor.h"

inline bool PEProcessor::isOnStack(const PEProcessorStackState* frame) const {
  return frame->_place < _depth && frame->_processor == this;
}

// Made in place by the pass, which pushes nearly every frame, and by a user
// function's call, which pushes its body at every call.
__attribute__((always_inline)) inline PEProcessorStackState* PEProcessor::pushTopFrame(PEFrameKind kind,
                                                                                      PEBlock* frameBlock) {
  if (_depth == _frameCount) addFrameChunk();
  PEProcessorStackState* frame = _frames[_depth++];
  _top = frame;
  frame->begin(kind, frameBlock);
  if (PEProcessorStackState::opensScope(kind)) _scopeStack.push_back(frame);
  return frame;
}

// A built-in that gives no value leaves the frame's result as it is, so a
// completion that ran inside the call keeps what it delivered. A fresh result
// only the autorelease set holds (an operator's) is the frame's alone: it is
// let go with the frame, or with the values of the frame it is delivered to,
// instead of at the drain. A frame the call took off the stack takes nothing.
inline void PEProcessor::keepCallResult(PEProcessorStackState* frame, PEValue* result) const {
  if (result && isOnStack(frame)) holdCallResult(frame, result);
}

inline void PEProcessor::holdCallResult(PEProcessorStackState* frame, PEValue* result) {
  if (PEObject::takeFromAutorelease(result)) {
    frame->adoptResult(result);
  } else {
    frame->setResult(result);
  }
}
