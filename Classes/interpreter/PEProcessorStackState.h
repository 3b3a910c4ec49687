// One frame of a processor's stack: the chain of blocks it runs, the block it
// stands at, the values an argument frame collects, the locals of a scope frame
// and the value the frame produced. Frames come from a free list; every call,
// condition and loop pass takes one.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interpreter/PEFrameKind.h"
#include "script/PEReusableObject.h"

template <class T>
class PEObjectPool;
class PEBlock;
class PEProcessor;
class PEValue;

class PEProcessorStackState : public PEReusableObject {
 public:
  // A frame from the free list holding the one reference the caller takes over,
  // standing at its first block.
  static PEProcessorStackState* obtain(PEProcessor* processor, PEFrameKind kind, PEBlock* frameBlock);

  const char* className() const override { return "PEProcessorStackState"; }
  bool recycle() override;

  PEProcessor* getProcessor() const { return _processor; }
  PEBlock* getFrameBlock() const { return _frameBlock; }
  PEFrameKind getKind() const { return _kind; }
  bool opensScope() const {
    return _kind == PEFrameKind::PROGRAM || _kind == PEFrameKind::ACTION_CALL || _kind == PEFrameKind::FUNCTION_CALL;
  }

  PEBlock* getCurrentBlock() const { return _currentBlock; }
  // The new block is marked executing before the old one is let go, so a block
  // the frame stays on keeps its highlight.
  void setCurrentBlock(PEBlock* block);

  // Locals by name, each held once.
  std::map<std::string, PEValue*>& getLocals() { return _locals; }
  PEValue* findLocal(const std::string& name) const;
  // Holds the value under the name, letting go of one stored there before.
  void setLocal(const std::string& name, PEValue* value);

  // The values an argument frame collected, each held once.
  std::vector<PEValue*>& getValues() { return _values; }
  void appendValue(PEValue* value);

  int32_t getExpectedCount() const { return _expectedCount; }
  void setExpectedCount(int32_t count) { _expectedCount = count; }
  int64_t getLoopCounter() const { return _loopCounter; }
  void setLoopCounter(int64_t counter) { _loopCounter = counter; }

  PEValue* getResult() const { return _result; }
  // Holds the new result and lets go of the former one.
  void setResult(PEValue* result);

  bool isCallDone() const { return _callDone; }
  void setCallDone(bool done) { _callDone = done; }
  int32_t getHideLevel() const { return _hideLevel; }
  void setHideLevel(int32_t level) { _hideLevel = level; }

 private:
  friend class PEObjectPool<PEProcessorStackState>;
  PEProcessorStackState() = default;
  ~PEProcessorStackState() override;

  void clearFields();

  PEProcessor* _processor = nullptr;
  PEBlock* _frameBlock = nullptr;
  PEFrameKind _kind = PEFrameKind::PROGRAM;
  PEBlock* _currentBlock = nullptr;
  std::map<std::string, PEValue*> _locals;
  std::vector<PEValue*> _values;
  int32_t _expectedCount = -1;
  int64_t _loopCounter = 0;
  PEValue* _result = nullptr;
  bool _callDone = false;
  int32_t _hideLevel = 0;
};
