#include "interpreter/PECallPlan.h"

#include <algorithm>

#include "blocks/PEBlock.h"
#include "interpreter/PECallArguments.h"
#include "interpreter/PECallSite.h"
#include "interpreter/PEPlanValidity.h"
#include "interpreter/PEProcessor.h"
#include "script/PEVariable.h"
#include "stage/PECharacter.h"

PECallPlan::Key PECallPlan::Key::current(const PECharacter* character) {
  return Key{PEPlanValidity::current(), PECharacter::getDefinitionGeneration(), character,
             PEProcessor::getMadeBuiltinTableSize()};
}

namespace {

// Whether the step is an operator taking its two operands as they lie.
bool takesTwoAsTheyLie(const PECallPlan::OperandStep& step) {
  return step.op == PECallPlan::Op::CALL && step.arity == 2 && !step.swapped;
}

PECallPlan::OperandShape shapeOf(const std::vector<PECallPlan::OperandStep>& steps) {
  using Shape = PECallPlan::OperandShape;
  if (steps.size() == 3 && takesTwoAsTheyLie(steps[2])) return Shape::OPERATOR_OF_LEAVES;
  if (steps.size() == 5 && takesTwoAsTheyLie(steps[2]) && takesTwoAsTheyLie(steps[4])) {
    return Shape::OPERATOR_OF_OPERATOR_AND_LEAF;
  }
  return Shape::TREE;
}

}  // namespace

void PECallPlan::make(PEBlock* call, const Key& key) {
  _entries.clear();
  _operandSteps.clear();
  _steps = 0;
  _executedBlocks = 0;
  _depth = 0;
  _flat = false;
  _statement = false;
  _computed = false;
  _readsChange = false;
  _truth = nullptr;
  _operandShape = OperandShape::TREE;
  bool settled = true;
  const int32_t steps = addCall(call, key, 0, settled);
  if (steps > 0 && _entries.size() <= kMaxEntries) {
    _steps = steps;
    size_t open = 0;
    size_t calls = 0;
    for (const Entry& entry : _entries) {
      if (entry.op != Op::CALL) ++_executedBlocks;
      if (entry.op == Op::PUSH) _depth = std::max(_depth, ++open);
      if (entry.op == Op::CALL) {
        --open;
        ++calls;
      }
    }
    _flat = calls == 1;
    _statement = _entries.back().statement;
    findOperandSteps();
    _computed = !_operandSteps.empty();
    _operandShape = shapeOf(_operandSteps);
    if (_computed) _truth = PEArgumentReadingBuiltins::findTruth(_entries.back().block->getCallSite().fusable);
  } else {
    _entries.clear();
  }
  _character = key.character;
  _validity = steps > 0 || settled ? key.validity : 0;
}

int32_t PECallPlan::addCall(PEBlock* call, const Key& key, int depth, bool& settled) {
  if (depth > kMaxDepth) return 0;
  const bool outermost = depth == 0;
  const bool action = call->is(PEBlockKind::ACTION);
  if (!call->is(PEBlockKind::FUNCTION) && !(outermost && action)) return 0;
  // A shown block changes its tint as a frame moves onto it.
  if (call->getSprite(PEBlock::FRAME_SPRITE) != nullptr) return 0;
  const PECallSite& site = call->getCallSite();
  if (!site.isFoundFor(key.definitions, key.character, key.tableSize)) {
    // Not found under this key yet: the next call made finds it.
    settled = false;
    return 0;
  }
  // A table entry replaced in place no longer holds the function the site
  // found (and the plan would call): the call is made one step at a time.
  if (site.builtin == nullptr || !PEArgumentReadingBuiltins::stillHolds(*site.builtin, site.fusable)) return 0;
  // A name without "@" runs the character's function when it has a body.
  if (!site.namesBuiltin && site.function != nullptr && site.function->getNext() != nullptr) return 0;
  // A nested call runs between the reads of the calls around it and their
  // calls: one that may change a variable makes the plan note its reads.
  if (!outermost && !PEArgumentReadingBuiltins::changesNothing(site.fusable)) _readsChange = true;
  PEBlock* first = PECallArguments::line(call);
  // An empty line ends its frame without a call.
  if (first == nullptr) return 0;
  // Only a reader is lent variables; a plain built-in may keep or change
  // what it is given, so it gets copies.
  _entries.push_back(Entry{call, first, nullptr, nullptr, Op::PUSH, false, site.namesBuiltin && site.reader != nullptr,
                           false, false, PECallArguments::kind(call), nullptr, false});
  // The push is a step; each leaf is one (the labels before it are skipped in
  // that step), and the step that collects the last value also makes the
  // call and ends the frame.
  int32_t steps = 1;
  bool lastNested = false;
  // The "add an argument" part counts as a slot but gives no value, so a
  // frame with one never holds all its values: it ends by running out of
  // blocks, one step after its last value when a label or that part follows.
  bool adds = false;
  bool skippedLast = false;
  size_t values = 0;
  for (PEBlock* block = first; block != nullptr; block = block->getNext()) {
    if (block->getSprite(PEBlock::FRAME_SPRITE) != nullptr) return 0;
    switch (static_cast<PEBlockKind>(block->getKind())) {
      case PEBlockKind::LABEL:
      case PEBlockKind::LABEL_IMG:
        skippedLast = true;
        continue;
      case PEBlockKind::ADD_VALUE:
        adds = true;
        skippedLast = true;
        continue;
      case PEBlockKind::VALUE:
        _entries.push_back(Entry{block, nullptr, nullptr, nullptr, Op::VALUE, false, false, false, false,
                                 PEFrameKind::PROGRAM, nullptr, false});
        ++steps;
        lastNested = false;
        break;
      case PEBlockKind::VARIABLE:
        _entries.push_back(Entry{block, nullptr, nullptr, nullptr, Op::VARIABLE, false, false, false, false,
                                 PEFrameKind::PROGRAM, nullptr, false});
        ++steps;
        lastNested = false;
        break;
      case PEBlockKind::FUNCTION: {
        const int32_t nested = addCall(block, key, depth + 1, settled);
        if (nested == 0) return 0;
        steps += nested;
        lastNested = true;
        break;
      }
      default:
        return 0;
    }
    ++values;
    skippedLast = false;
    if (_entries.size() > kMaxEntries) return 0;
  }
  // A nested call delivered as the last value leaves the frame standing at
  // no block: its call is made at one more step. So is the call of a frame
  // that runs out of blocks on labels after its last value.
  if (lastNested || (adds && skippedLast)) ++steps;
  const std::vector<int32_t>& order = call->getArgumentOrder();
  // Where the frame below moves on to, as the end of the argument frame moves
  // it: past the call, or off its chain after a "@return" action.
  const bool leaves = action && call->getSubtype() == static_cast<int>(PELoopType::RETURN);
  // A value the call delivers may be handed over by the function noted for
  // that; a statement's result is held by its frame as the steps hold it.
  const PEBuiltinFunction::Pointer handing = action ? nullptr : PEArgumentReadingBuiltins::findHanding(site.fusable);
  _entries.push_back(Entry{call, leaves ? nullptr : call->getNext(), handing != nullptr ? handing : site.fusable,
                           &site.builtinName, Op::CALL, outermost, false, action, handing != nullptr,
                           PEFrameKind::PROGRAM, order.empty() || values < 2 ? nullptr : &order,
                           values == 2 && order.size() >= 2 && order[0] == 1 && order[1] == 0});
  return steps;
}

void PECallPlan::findOperandSteps() {
  // How many operands each call pushed and not made yet has been given.
  std::vector<int> given;
  size_t pending = 0;
  for (const Entry& entry : _entries) {
    bool fits = true;
    switch (entry.op) {
      case Op::PUSH:
        given.push_back(0);
        break;
      case Op::VALUE:
        _operandSteps.push_back(OperandStep{entry.block, nullptr, Op::VALUE});
        break;
      case Op::VARIABLE: {
        // A local is read where it lies, an instance's variable as the
        // instance reads it; an operator only reads either.
        const PEVariable* variable = entry.block->getVariable();
        fits = variable != nullptr && (variable->getScope() == static_cast<int>(PEVariableScope::LOCAL) ||
                                       variable->getScope() == static_cast<int>(PEVariableScope::INSTANCE));
        _operandSteps.push_back(OperandStep{entry.block, nullptr, Op::VARIABLE});
        break;
      }
      case Op::CALL: {
        const PEArgumentReadingBuiltins::Pointer fusable = entry.block->getCallSite().fusable;
        const PEArgumentReadingBuiltins::Operands operands =
            entry.handsOver ? PEArgumentReadingBuiltins::findOperands(fusable) : nullptr;
        const int arity = PEArgumentReadingBuiltins::findArity(fusable);
        // Operands are taken in the order they lie, or the two swapped: a
        // call that reorders them otherwise is made with its record.
        fits = operands != nullptr && given.back() == arity && (entry.order == nullptr || entry.swaps);
        given.pop_back();
        if (pending < static_cast<size_t>(arity)) {
          fits = false;
          break;
        }
        pending -= static_cast<size_t>(arity);
        _operandSteps.push_back(
            OperandStep{nullptr, operands, Op::CALL, static_cast<uint8_t>(arity), entry.order != nullptr});
        break;
      }
    }
    if (entry.op != Op::PUSH) {
      // The leaf or the result is an operand of the call around it.
      if (!given.empty()) ++given.back();
      ++pending;
    }
    if (!fits || pending > kMaxPendingOperands) {
      _operandSteps.clear();
      return;
    }
  }
}
