// Calls: argument frames, the dispatch by name to built-ins and user functions,
// parameters, "@return", the named result variables and the built-in table.
#include <array>
#include <cstdint>
#include <utility>

#include "blocks/PEBlock.h"
#include "interpreter/PEBlockCacheSlot.h"
#include "interpreter/PEArgumentReadingBuiltins.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "interpreter/builtins/PEArrayBuiltins.h"
#include "interpreter/builtins/PEBounceBuiltins.h"
#include "interpreter/builtins/PECameraBuiltins.h"
#include "interpreter/builtins/PECloneBuiltins.h"
#include "interpreter/builtins/PEControlBuiltins.h"
#include "interpreter/builtins/PEDialogBuiltins.h"
#include "interpreter/builtins/PEEditorBuiltins.h"
#include "interpreter/builtins/PEFileBuiltins.h"
#include "interpreter/builtins/PEMessageBuiltins.h"
#include "interpreter/builtins/PEMotionBuiltins.h"
#include "interpreter/builtins/PEMusicBuiltins.h"
#include "interpreter/builtins/PEOperatorBuiltins.h"
#include "interpreter/builtins/PEPenBuiltins.h"
#include "interpreter/builtins/PEPoseSoundBuiltins.h"
#include "interpreter/builtins/PEQueryBuiltins.h"
#include "interpreter/builtins/PESensingBuiltins.h"
#include "interpreter/builtins/PESensorBuiltins.h"
#include "interpreter/builtins/PESpeechBuiltins.h"
#include "interpreter/builtins/PETextBuiltins.h"
#include "interpreter/builtins/PETimeBuiltins.h"
#include "interpreter/builtins/PEVariableBuiltins.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "utils/PELog.h"

namespace {

constexpr int kLocalScope = static_cast<int>(PEVariableScope::LOCAL);

bool isSlot(const PEBlock* block) { return !block->is(PEBlockKind::LABEL) && !block->is(PEBlockKind::LABEL_IMG); }

int countSlots(const PEBlock* first) {
  int count = 0;
  for (const PEBlock* block = first; block; block = block->getNext()) {
    if (isSlot(block)) ++count;
  }
  return count;
}

bool isArgumentFrame(PEFrameKind kind) {
  return kind == PEFrameKind::ACTION_ARGS || kind == PEFrameKind::FUNCTION_ARGS;
}

// Whether the definition's input at that place takes a variable itself.
bool takesVariable(const PEBlock* definition, size_t index) {
  if (definition == nullptr) return false;
  const PEBlock* line =
      definition->is(PEBlockKind::FUNCTION) ? definition->getChildren() : definition->getArgumentLine();
  size_t found = 0;
  for (const PEBlock* block = line; block; block = block->getNext()) {
    if (!block->is(PEBlockKind::VALUE)) continue;
    if (found++ == index) return block->getValue() && block->getValue()->getInputType() == PEInputType::VARIABLE;
  }
  return false;
}

// The built-ins found for recent call blocks, so that a call looks its name up
// once rather than at every step. An entry answers only for the block it was
// found for while the block still has that name. A table's functions stay where
// they are when it grows or one of them is replaced, so a function found once
// stays the one the name stands for; a table that gains or loses a name changes
// its size, which empties every entry.
struct FoundBuiltin {
  const PEBlock* call = nullptr;
  std::string name;
  const PEBuiltinFunction* function = nullptr;
  // The function only reads its arguments (see PEArgumentReadingBuiltins).
  bool readsArguments = false;
};

constexpr size_t kFoundBuiltinSlots = 256;

struct FoundBuiltins {
  std::array<FoundBuiltin, kFoundBuiltinSlots> slots;
  size_t tableSize = 0;
};

FoundBuiltins& foundBuiltins() {
  static auto* found = new FoundBuiltins();
  return *found;
}

const FoundBuiltin& findBuiltin(const PEBuiltinTable& table, const PEBlock* call, const std::string& name) {
  FoundBuiltins& found = foundBuiltins();
  if (found.tableSize != table.size()) {
    for (FoundBuiltin& slot : found.slots) slot = FoundBuiltin();
    found.tableSize = table.size();
  }
  // Two places per block, the newer entry first, so that two blocks of one
  // loop that meet at a place do not push each other out at every step.
  const size_t place = PEBlockCacheSlot::of(call, kFoundBuiltinSlots) & ~size_t{1};
  FoundBuiltin& newer = found.slots[place];
  FoundBuiltin& older = found.slots[place + 1];
  if (newer.call == call && newer.name == name) return newer;
  if (older.call == call && older.name == name) return older;
  // Names the table lacks are kept too: every condition of a loop or an "if"
  // asks for its block's name at each pass.
  auto entry = table.find(name);
  older = std::move(newer);
  newer.call = call;
  newer.name = name;
  newer.function = entry == table.end() ? nullptr : &entry->second;
  newer.readsArguments = newer.function != nullptr && PEArgumentReadingBuiltins::contains(name);
  return newer;
}

PEValue* returnBuiltin(PEProcessor* processor, const std::string&, std::vector<PEValue*>& args,
                       PEProcessorStackState*) {
  PEValue* value = !args.empty() && args[0] ? args[0]->clone() : PEValue::create();
  processor->returnFromScope(value);
  return nullptr;
}

}  // namespace

PEBuiltinTable& PEProcessor::builtinTable() {
  static PEBuiltinTable* table = [] {
    auto* created = new PEBuiltinTable();
    created->max_load_factor(1.0f);
    return created;
  }();
  return *table;
}

void PEProcessor::initInternalFunctions() {
  PEBuiltinTable& table = builtinTable();
  if (!table.empty()) return;
  // Made now, with the table, rather than by the first program that needs it.
  sharedEmptyText();
  table["@return"] = returnBuiltin;
  PEOperatorBuiltins::registerAll(table);
  PEVariableBuiltins::registerAll(table);
  PEArrayBuiltins::registerAll(table);
  PETextBuiltins::registerAll(table);
  PETimeBuiltins::registerAll(table);
  PECloneBuiltins::registerAll(table);
  PESensingBuiltins::registerAll(table);
  PEMessageBuiltins::registerAll(table);
  PESpeechBuiltins::registerAll(table);
  PEControlBuiltins::registerAll(table);
  PEEditorBuiltins::registerAll(table);
  PEPoseSoundBuiltins::registerAll(table);
  PEPenBuiltins::registerAll(table);
  PEMotionBuiltins::registerAll(table);
  PEBounceBuiltins::registerAll(table);
  PEMusicBuiltins::registerAll(table);
  PEQueryBuiltins::registerAll(table);
  PEDialogBuiltins::registerAll(table);
  PESensorBuiltins::registerAll(table);
  PECameraBuiltins::registerAll(table);
  PEFileBuiltins::registerAll(table);
}

void PEProcessor::pushCallFrame(PEBlock* block) {
  const bool action = block->is(PEBlockKind::ACTION);
  PEBlock* first = action ? block->getArgumentLine() : block->getChildren();
  PEProcessorStackState* frame = pushFrame(action ? PEFrameKind::ACTION_ARGS : PEFrameKind::FUNCTION_ARGS, first);
  frame->setExpectedCount(countSlots(first));
}

int PEProcessor::completeCall(int pausedNow) {
  PEProcessorStackState* frame = _frameStack.back();
  const PEFrameKind kind = frame->getKind();
  if (frame->isCallDone() || frame->getFrameBlock() == nullptr) return pausedNow;
  if (!isArgumentFrame(kind) && kind != PEFrameKind::CONDITION) return pausedNow;
  if (static_cast<int>(frame->getValues().size()) < frame->getExpectedCount() && frame->getCurrentBlock()) {
    return pausedNow;
  }
  frame->setCallDone(true);
  PEBlock* call = frame->getFrameBlock()->getParent();
  if (call == nullptr) {
    frame->setCurrentBlock(nullptr);
    return pausedNow;
  }
  // Held through the call: "@return" and the built-ins that end processors may
  // take the frame off the stack while it is in use.
  frame->retain();
  // The call block stays with its character while the call runs.
  const std::string& name = call->getName();
  countCall(call, innermostScope()->getHideLevel());
  int result = pausedNow;
  if (!name.empty() && name[0] == '@') {
    result = callInternalFunction(frame, name);
  } else {
    if (isArgumentFrame(kind)) result = STEP_ENTER;
    PECharacter* character = _instance->getCharacter();
    PEBlock* function = character ? character->findFunction(name) : nullptr;
    if (function && function->getNext()) {
      callUserFunction(frame, function);
    } else if (call->is(PEBlockKind::ACTION) || call->is(PEBlockKind::FUNCTION)) {
      // A call block may name a built-in without its "@".
      result = callInternalFunction(frame, "@" + name);
    }
  }
  frame->setCurrentBlock(nullptr);
  frame->release();
  return result;
}

bool PEProcessor::callInternalFunction(PEProcessorStackState* frame, const std::string& name) {
  PEBlock* call = frame->getFrameBlock()->getParent();
  const FoundBuiltin& found = findBuiltin(builtinTable(), call, name);
  const PEBuiltinFunction* function = found.function;
  if (function == nullptr) return false;
  // Before any reordering: the borrowed reads know their places as read.
  if (frame->hasBorrowedReads()) frame->settleBorrowedReads(found.readsArguments);
  std::vector<PEValue*>& values = frame->getValues();
  const std::vector<int32_t>& order = call->getArgumentOrder();
  const size_t count = values.size();
  if (!order.empty() && count >= 2) {
    // The order comes from project files: an entry that is no index into the
    // values leaves that place as it was. Every entry is counted afresh, so a
    // repeated index cannot unbalance the references.
    std::vector<PEValue*> reordered(values);
    const size_t limit = std::min(order.size(), count);
    for (size_t i = 0; i < limit; ++i) {
      const int32_t from = order[i];
      if (from >= 0 && static_cast<size_t>(from) < count) reordered[i] = values[from];
    }
    for (PEValue* value : reordered) value->retain();
    for (PEValue* value : values) value->release();
    values.swap(reordered);
  }
  const bool action = frame->getKind() == PEFrameKind::ACTION_ARGS;
  PEValue* result = (*function)(this, name, values, frame);
  // A built-in that gives no value leaves the frame's result as it is, so a
  // completion that ran inside the call keeps what it delivered.
  if (result) frame->setResult(result);
  return action;
}

void PEProcessor::callUserFunction(PEProcessorStackState* frame, PEBlock* defineBlock) {
  if (static_cast<int>(_scopeStack.size()) > kMaxCallDepth) {
    PELog_Force("processor %d stopped: user function calls nested deeper than %d", _id, kMaxCallDepth);
    stop();
    return;
  }
  const PEFrameKind kind =
      frame->getKind() == PEFrameKind::ACTION_ARGS ? PEFrameKind::ACTION_CALL : PEFrameKind::FUNCTION_CALL;
  PEProcessorStackState* body = pushFrame(kind, defineBlock->getNext());
  body->setHideLevel(defineBlock->getHideLevel());
  PECharacter* character = _instance->getCharacter();
  PEBlock* definition = character ? character->findDefinition(defineBlock->getName()) : nullptr;
  const std::vector<PEValue*>& values = frame->getValues();
  size_t index = 0;
  for (PEBlock* block = defineBlock->getArgumentLine(); block; block = block->getNext()) {
    if (!block->is(PEBlockKind::VARIABLE) || block->getVariable() == nullptr) continue;
    PEVariable* parameter = block->getVariable();
    PEValue* value = index < values.size() ? values[index] : nullptr;
    if (value) {
      PEVariable* local = nullptr;
      if (PEVariable::from(value) && (takesVariable(definition, index) || value->isContainer())) {
        // By reference: changes through the parameter change the caller's variable.
        local = PEVariable::createWithValue(parameter, nullptr);
        local->setReference(value);
      } else {
        local = PEVariable::createWithValue(parameter, value);
      }
      body->setLocal(parameter->getName(), local);
    }
    ++index;
  }
}

bool PEProcessor::lendsReads(PEProcessorStackState* frame) {
  if (frame->getLendsReads() < 0) {
    // Only a call by a built-in's own name, which settles its borrowed reads
    // before it runs: a name without "@" may be the character's function,
    // which binds what it is given as parameters.
    const PEBlock* call = frame->getFrameBlock() ? frame->getFrameBlock()->getParent() : nullptr;
    frame->setLendsReads(call && isArgumentFrame(frame->getKind()) && !call->getName().empty() &&
                         call->getName()[0] == '@');
  }
  return frame->getLendsReads() > 0;
}

PEValue* PEProcessor::getVariable(const std::string& name) {
  for (auto it = _scopeStack.rbegin(); it != _scopeStack.rend(); ++it) {
    PEProcessorStackState* scope = *it;
    if (scope->getFrameBlock() == nullptr || scope->getFrameBlock()->isBuiltIn()) continue;
    if (PEValue* found = scope->findLocal(name)) return found;
    PEVariable* created = PEVariable::create(name, kLocalScope);
    scope->setLocal(name, created);
    return created;
  }
  return nullptr;
}

void PEProcessor::returnFromScope(PEValue* value) {
  PEProcessorStackState* scope = _scopeStack.back();
  while (_frameStack.back() != scope) {
    // A synchronized body left this way still gives its lock up.
    if (_frameStack.back()->getKind() == PEFrameKind::SYNCHRONIZED) leaveLock();
    popFrame();
  }
  scope->setResult(value);
  scope->setCurrentBlock(nullptr);
}
