// Calls: the dispatch by name to built-ins and user functions,
// parameters, "@return", the named result variables and the built-in table.
#include <cstdint>
#include <utility>

#include "blocks/PEBlock.h"
#include "interpreter/PEArgumentReadingBuiltins.h"
#include "interpreter/PECallArguments.h"
#include "interpreter/PECallSite.h"
#include "interpreter/PEPlanValidity.h"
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

// Where the function's parameters bind, as its header and its definition
// lay them out now: the variable blocks of the header's line, and the inputs
// of the definition (its body for a function, else its line), whose type at
// a value's place tells whether that value is taken as a variable itself.
void layOutParameters(PECallSite& site) {
  site.parameters.clear();
  site.inputs.clear();
  for (PEBlock* block = site.function->getArgumentLine(); block; block = block->getNext()) {
    if (block->is(PEBlockKind::VARIABLE)) site.parameters.push_back(block);
  }
  if (const PEBlock* definition = site.definition) {
    const PEBlock* first = definition->is(PEBlockKind::FUNCTION) ? definition->getChildren()
                                                                   : definition->getArgumentLine();
    for (const PEBlock* block = first; block; block = block->getNext()) {
      if (block->is(PEBlockKind::VALUE)) site.inputs.push_back(block);
    }
  }
  site.parametersValidity = PEPlanValidity::current();
}

// Whether the definition's input at the place takes a variable itself.
bool takesVariable(const PECallSite& site, size_t index) {
  if (index >= site.inputs.size()) return false;
  const PEValue* input = site.inputs[index]->getValue();
  return input != nullptr && input->getInputType() == PEInputType::VARIABLE;
}

// What the call block's name stands for, found again only when the
// characters' definitions, the table's size or the character running it
// changed. A table's functions stay where they are when it grows or one of
// them is replaced, so a function found once stays the one the name stands
// for; a table that gains or loses a name changes its size.
PECallSite& findCallSite(PEBlock* call, PECharacter* character) {
  PECallSite& site = call->getCallSite();
  const uint64_t generation = PECharacter::getDefinitionGeneration();
  if (site.isFoundFor(generation, character, PEProcessor::getMadeBuiltinTableSize())) return site;
  const PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  const std::string& name = call->getName();
  site.namesBuiltin = !name.empty() && name[0] == '@';
  site.builtinName = site.namesBuiltin ? name : "@" + name;
  auto entry = table.find(site.builtinName);
  site.builtin = entry == table.end() ? nullptr : &entry->second;
  site.reader = site.builtin ? PEArgumentReadingBuiltins::find(*site.builtin) : nullptr;
  site.fusable = site.builtin ? PEArgumentReadingBuiltins::findFusable(*site.builtin) : nullptr;
  site.function = nullptr;
  site.definition = nullptr;
  if (!site.namesBuiltin && character != nullptr) {
    site.function = character->findFunction(name);
    if (site.function) site.definition = character->findDefinition(site.function->getName());
  }
  site.parametersValidity = 0;
  site.character = character;
  site.tableSize = table.size();
  site.generation = generation;
  return site;
}

// Whether the value is a local of the scope that "@return" ends, held by that
// scope and the call's frame alone: once the scope has let go of it, the value
// given back is the only thing that holds it, as a copy would be.
bool isEndingLocal(PEProcessor* processor, const PEValue* value) {
  if (!value->isVariable() || processor->getScopeStack().empty()) return false;
  for (const auto& local : processor->getScopeStack().back()->getLocals()) {
    if (local.value == value) return true;
  }
  return false;
}

// Whether the value given to "@return" is given back as it is: a value held
// by nothing but the call's frame (`framesHold` references: 1 when the value
// was collected, 0 when it was read straight for the return), as a
// reporter's fresh result or a copy read for the call, or a local of the
// ending scope that nothing else holds, is no one else's once the scope has
// ended: a copy could not be told from it.
bool givesBackItself(PEProcessor* processor, const PEValue* given, int32_t framesHold) {
  if (given->getAutoreleaseCount() != 0) return false;
  const int32_t references = given->getRefCount();
  return (framesHold > 0 && references == framesHold) ||
         (references == framesHold + 1 && isEndingLocal(processor, given));
}

// The scope gives back a copy of anything else, so that a variable returned
// is not the variable itself. Held here rather than by the autorelease set:
// the scope takes its own reference.
void returnCopyOf(PEProcessor* processor, PEValue* given) {
  PEValue* copy = given->isVariable() ? static_cast<PEVariable*>(given)->copyHeld() : given->clone();
  processor->returnFromScope(copy);
  if (given->isVariable()) copy->release();
}

PEValue* returnBuiltin(PEProcessor* processor, const std::string&, std::vector<PEValue*>& args,
                       PEProcessorStackState*) {
  PEValue* given = args.empty() ? nullptr : args[0];
  if (given == nullptr) {
    processor->returnFromScope(PEValue::create());
  } else if (givesBackItself(processor, given, 1)) {
    if (args.size() == 1) {
      // The frame's reference goes to the scope, which the frame's pop would
      // otherwise let go of right after the scope took its own.
      args.clear();
      processor->returnFromScopeTaking(given);
    } else {
      processor->returnFromScope(given);
    }
  } else {
    returnCopyOf(processor, given);
  }
  return nullptr;
}

// Whether the call's line is one literal or variable block, labels aside.
bool linesOneRead(const PEBlock* call) {
  const PEBlock* read = nullptr;
  for (const PEBlock* block = PECallArguments::line(call); block != nullptr; block = block->getNext()) {
    if (block->is(PEBlockKind::LABEL) || block->is(PEBlockKind::LABEL_IMG)) continue;
    if (read != nullptr) return false;
    read = block;
  }
  return read != nullptr && (read->is(PEBlockKind::VALUE) || read->is(PEBlockKind::VARIABLE));
}

}  // namespace

PEBuiltinTable& PEProcessor::builtinTable() {
  static PEBuiltinTable* table = [] {
    auto* created = new PEBuiltinTable();
    created->max_load_factor(1.0f);
    s_madeBuiltinTable = created;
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

// Taken into completeCall and callReaderAtOnce, its two callers.
__attribute__((always_inline)) inline bool PEProcessor::callInternalFunction(PEProcessorStackState* frame, PEBlock* call, const PECallSite& site) {
  const PEBuiltinFunction* function = site.builtin;
  if (function == nullptr) return false;
  // Before any reordering: the borrowed reads know their places as read.
  // The entry's own function, once known to be there, is called without the
  // table's wrapper.
  const bool direct = PEArgumentReadingBuiltins::stillHolds(*function, site.reader);
  if (frame->hasBorrowedReads()) frame->settleBorrowedReads(direct);
  std::vector<PEValue*>& values = frame->getValues();
  PECallArguments::reorder(values, call->getArgumentOrder());
  const bool action = frame->getKind() == PEFrameKind::ACTION_ARGS;
  PEValue* result = direct ? site.reader(this, site.builtinName, values, frame)
                           : (*function)(this, site.builtinName, values, frame);
  keepCallResult(frame, result);
  return action;
}

// The step calls it for a top frame whose call is due.
int PEProcessor::completeCall(int pausedNow) {
  PEProcessorStackState* frame = _top;
  const PEFrameKind kind = frame->getKind();
  frame->setCallDone(true);
  PEBlock* call = frame->getOwnerBlock();
  if (call == nullptr) {
    frame->setCurrentBlock(nullptr);
    return pausedNow;
  }
  // The call block stays with its character while the call runs. Most
  // characters count no calls: asked here before anything else.
  PECharacter* character = _instance->getCharacter();
  if (character != nullptr && character->enableCallCounts) addCallCount(call, innermostScope()->getHideLevel());
  PECallSite& site = findCallSite(call, character);
  int result = pausedNow;
  bool builtin = site.namesBuiltin;
  if (!builtin) {
    if (isArgumentFrame(kind)) result = STEP_ENTER;
    if (site.function && site.function->getNext()) {
      callUserFunction(frame, site);
    } else {
      // A call block may name a built-in without its "@".
      builtin = call->is(PEBlockKind::ACTION) || call->is(PEBlockKind::FUNCTION);
    }
  }
  // Only a built-in may start or end processors, move the sprite or let go
  // of whole programs: a user function's call pushes its frame and binds its
  // parameters, and a condition whose block names no built-in calls nothing,
  // so neither asks the round to look again nor needs the scopes' marks.
  if (builtin && site.builtin != nullptr) {
    if (site.builtin->pointer() == returnBuiltin && call->getArgumentOrder().empty()) {
      // "@return" as the table holds it only ends its scope, which lets go
      // of no program and starts and ends no processor: neither the round
      // nor the scopes' marks need more than its frames' pops give them. It
      // keeps what it is given only as a copy, so what was lent to it is
      // copied as for any built-in that keeps its arguments.
      result = frame->getKind() == PEFrameKind::ACTION_ARGS ? STEP_STATEMENT : STEP_VALUE;
      returnAtOnce(frame);
    } else {
      // A reader or a plain built-in, as the table holds it, starts and ends
      // no processor and takes no sprite off the stage: the round need not
      // look again after it.
      if (!PEArgumentReadingBuiltins::stillHolds(*site.builtin, site.fusable)) _run.called = true;
      // The blocks the scopes stand at keep all the frames' blocks. Most
      // calls find every scope below the frames whose marks are in place.
      if (_scopeStack.back()->_place >= _syncedBelow) syncScopeMarksForCall();
      result = callInternalFunction(frame, call, site);
    }
  } else if (builtin) {
    // What a call of no function answers.
    result = STEP_VALUE;
  }
  // "@return" takes the frame off the stack in its call.
  if (isOnStack(frame)) frame->setCurrentBlock(nullptr);
  return result;
}


void PEProcessor::findDirectCall(PEBlock* call, PECharacter* character) {
  PECallSite& site = findCallSite(call, character);
  // As completeCall tells the two apart: a name without "@" calls the
  // function when it has a body, else the built-in of its name.
  PECallSite::Direct kind = PECallSite::Direct::NONE;
  bool builtin = site.namesBuiltin;
  if (!builtin) {
    if (site.function && site.function->getNext()) {
      kind = PECallSite::Direct::USER_FUNCTION;
    } else {
      builtin = call->is(PEBlockKind::ACTION) || call->is(PEBlockKind::FUNCTION);
    }
  }
  if (builtin && site.builtin != nullptr) {
    if (site.builtin->pointer() == returnBuiltin) {
      // A return that reorders its one value goes the general way.
      if (call->getArgumentOrder().empty()) {
        kind = linesOneRead(call) ? PECallSite::Direct::RETURN_OF_ONE_READ : PECallSite::Direct::RETURN;
      }
    } else if (site.fusable != nullptr && PEArgumentReadingBuiltins::stillHolds(*site.builtin, site.fusable)) {
      // What a plan takes in: it starts and ends no processor, takes no
      // sprite off the stage and lets go of no program. Its arguments are
      // reordered as for any built-in. The site is not
      // found again when an entry is replaced in a table of the same size,
      // so what it noted is asked whether the entry still holds it.
      kind = PECallSite::Direct::READER;
    }
  }
  site.direct = PECallSite::DirectCall{PEPlanValidity::current(), character, kind};
}

void PEProcessor::returnAtOnce(PEProcessorStackState* frame) {
  if (frame->hasBorrowedReads()) frame->settleBorrowedReads(false);
  std::vector<PEValue*>& values = frame->getValues();
  // The usual one, of a value only the frame holds (a reporter's fresh
  // result), as returnBuiltin gives it back.
  if (values.size() == 1 && givesBackItself(this, values[0], 1)) {
    PEValue* given = values[0];
    values.clear();
    returnFromScopeTaking(given);
    return;
  }
  returnBuiltin(this, frame->getOwnerBlock()->getCallSite().builtinName, values, frame);
}

void PEProcessor::returnRead(PEValue* given) {
  if (givesBackItself(this, given, 0)) {
    // The scope's reference as its result, besides the one it holds it by
    // as a local, which its end lets go of.
    given->retain();
    returnFromScopeTaking(given);
  } else {
    returnCopyOf(this, given);
  }
}

bool PEProcessor::callReaderAtOnce(PEProcessorStackState* frame, PEBlock* call, const PECallSite& site) {
  return callInternalFunction(frame, call, site);
}

void PEProcessor::callUserFunction(PEProcessorStackState* frame, PECallSite& site) {
  if (static_cast<int>(_scopeStack.size()) > kMaxCallDepth) {
    PELog_Force("processor %d stopped: user function calls nested deeper than %d", _id, kMaxCallDepth);
    stop();
    return;
  }
  if (site.parametersValidity != PEPlanValidity::current()) layOutParameters(site);
  const PEFrameKind kind =
      frame->getKind() == PEFrameKind::ACTION_ARGS ? PEFrameKind::ACTION_CALL : PEFrameKind::FUNCTION_CALL;
  PEBlock* defineBlock = site.function;
  PEProcessorStackState* body = pushTopFrame(kind, defineBlock->getNext());
  body->setHideLevel(defineBlock->getHideLevel());
  const std::vector<PEValue*>& values = frame->getValues();
  size_t index = 0;
  for (PEBlock* block : site.parameters) {
    PEVariable* parameter = block->getVariable();
    if (parameter == nullptr) continue;
    PEValue* value = index < values.size() ? values[index] : nullptr;
    if (value) {
      // Held by the scope alone: the scope's end keeps the variable for the
      // next call, as a call in a loop binds one at every pass.
      body->bindParameter(parameter, value,
                          PEVariable::from(value) && (value->isContainer() || takesVariable(site, index)));
    }
    ++index;
  }
}

PEValue* PEProcessor::getVariable(const std::string& name) {
  for (auto it = _scopeStack.rbegin(); it != _scopeStack.rend(); ++it) {
    PEProcessorStackState* scope = *it;
    if (scope->getFrameBlock() == nullptr || scope->getFrameBlock()->isBuiltIn()) continue;
    if (PEValue* found = scope->findLocal(name)) return found;
    PEVariable* created = PEVariable::create(name, kLocalScope);
    scope->setLocal(name, created, created->getNameStamp());
    return created;
  }
  return nullptr;
}

