// The interpreter pass: one step for every runnable processor, how each kind of
// block is executed, and how finished frames hand their values outwards and let
// loops, conditions and synchronized bodies go on.
#include <cmath>
#include <utility>
#include <vector>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Sprite.h"
#include "interpreter/PECallArguments.h"
#include "interpreter/PECallPlan.h"
#include "interpreter/PECallSite.h"
#include "interpreter/PEFastPaths.h"
#include "interpreter/PELiveProcessors.h"
#include "interpreter/PELocalLookupCache.h"
#include "interpreter/PEPlanValidity.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "interpreter/PEVariableLookupCache.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "utils/PELog.h"

namespace {

constexpr int kLocalScope = static_cast<int>(PEVariableScope::LOCAL);
constexpr int kInstanceScope = static_cast<int>(PEVariableScope::INSTANCE);

// A block's kind as one bit, none for a kind past the bits: the sets of kinds
// below are tested with one `and` each, and a lane's step that asks two of
// them of a block loads its kind once.
uint32_t kindBit(const PEBlock* block) {
  const auto kind = static_cast<uint32_t>(block->getKind());
  return kind < 32 ? 1u << kind : 0u;
}

// Labels and the "add an argument" part of a header, which every step asks of
// the block it stands at.
constexpr uint32_t kSkippedKinds = (1u << static_cast<int>(PEBlockKind::LABEL)) |
                                   (1u << static_cast<int>(PEBlockKind::LABEL_IMG)) |
                                   (1u << static_cast<int>(PEBlockKind::ADD_VALUE));
constexpr uint32_t kCallKinds =
    (1u << static_cast<int>(PEBlockKind::ACTION)) | (1u << static_cast<int>(PEBlockKind::FUNCTION));

bool isSkipped(const PEBlock* block) { return (kindBit(block) & kSkippedKinds) != 0; }

bool isCallBlock(const PEBlock* block) { return (kindBit(block) & kCallKinds) != 0; }

bool isLoop(const PEBlock* block, PELoopType type) {
  return block->is(PEBlockKind::LOOP) && block->getSubtype() == static_cast<int>(type);
}

// An if, or a loop whose step pushes a condition frame on its line.
bool asksCondition(const PEBlock* block) {
  if (block->is(PEBlockKind::IF) || block->is(PEBlockKind::IFELSE)) return true;
  if (!block->is(PEBlockKind::LOOP)) return false;
  const auto type = static_cast<PELoopType>(block->getSubtype());
  return type == PELoopType::WHILE || type == PELoopType::UNTIL || type == PELoopType::FOR;
}

// A value holding the empty text: what a frame that produced nothing delivers.
PEValue* emptyText() {
  PEValue* value = PEValue::create();
  value->setText(std::string());
  return value;
}

// Whether nothing but labels follows, none of them shown: a frame standing
// there ends at its next step, and moving it there marks nothing.
bool onlyUnshownLabelsFrom(const PEBlock* block) {
  for (; block != nullptr; block = block->getNext()) {
    if (!isSkipped(block) || block->getSprite(PEBlock::FRAME_SPRITE) != nullptr) return false;
  }
  return true;
}

// Whether nothing but labels follows.
bool onlyLabelsFrom(const PEBlock* block) {
  while (block != nullptr && isSkipped(block)) block = block->getNext();
  return block == nullptr;
}

bool isSlot(const PEBlock* block) { return !block->is(PEBlockKind::LABEL) && !block->is(PEBlockKind::LABEL_IMG); }

int countSlots(const PEBlock* first) {
  int count = 0;
  for (const PEBlock* block = first; block; block = block->getNext()) {
    if (isSlot(block)) ++count;
  }
  return count;
}

uint64_t executedBlocks = 0;

// Whether the call's plan, as last made, takes more steps than the rounds
// left; a plan made again before it runs may take fewer, so the answer only
// decides where a group of rounds ends, never what a step does.
bool overEdge(PEBlock* call, int left) {
  const PECallSite& site = call->getCallSite();
  return site.fusable != nullptr && site.plan.getSteps() > left;
}

}  // namespace

uint64_t PEProcessor::getExecutedBlockCount() { return executedBlocks; }

PEValue* PEProcessor::sharedEmptyText() {
  static PEValue* value = [] {
    PEValue* made = PEValue::create();
    made->setText(std::string());
    made->retain();
    return made;
  }();
  return value;
}

// Asked after every call of a processor running alone: defined before its
// uses here, which take it in.
bool PEProcessor::isOnStage(const PEInstance* instance) {
  engine::Sprite* sprite = instance->getSprite();
  return sprite != nullptr && sprite->getParent() != nullptr;
}

inline bool PEProcessor::isPlainRunnable() const {
  return !_run.waiting && !_run.finished && !_run.paused && isOnStage(_instance);
}

void PEProcessor::stepInRound() {
  if (_run.ended) return;
  if (_run.finished) {
    finish();
    return;
  }
  const int result = runStep();
  if (needsLook()) {
    settle(result);
  } else {
    _lastResult = result;
  }
  // Whatever looks at the processor next sees every mark where its frame stands.
  syncMarks();
  // The walk asks the live list and the sprite before every step anyway.
  _run.called = false;
}

void PEProcessor::settle(int result) {
  if (_run.finished) {
    finish();
  } else if (!_run.waiting) {
    _lastResult = result;
    if (_run.paused) {
      if (result == STEP_RETURN_VALUE || result == STEP_RETURN) {
        --_pauseDepth;
      } else if (result == STEP_STOP) {
        _run.paused = false;
        if (_resumeHandler) _resumeHandler(this);
      } else if (result == STEP_ENTER) {
        ++_pauseDepth;
      }
    }
  }
}

int PEProcessor::countRunnable() {
  int runnable = 0;
  for (PEProcessor* processor : PELiveProcessors::list()) {
    if (!processor->_run.waiting) ++runnable;
  }
  return runnable;
}

int PEProcessor::updateAll() {
  int made = 0;
  return updateRounds(1, made);
}

int PEProcessor::updateRounds(int maxRounds, int& made) { return updateGroup(maxRounds, maxRounds, made, false, false); }

int PEProcessor::updateRoundsToEdge(int maxRounds, int& made) {
  return updateGroup(maxRounds, maxRounds, made, true, false);
}

int PEProcessor::updateRoundsOfPass(int maxRounds, int maxWalks, int& made) {
  return updateGroup(maxRounds, maxWalks, made, true, true);
}

void PEProcessor::deferMarks() {
  if (s_deferredMarks == this) return;
  syncDeferredMarks();
  retain();
  s_deferredMarks = this;
}

void PEProcessor::syncDeferredMarks() {
  PEProcessor* processor = s_deferredMarks;
  if (processor == nullptr) return;
  s_deferredMarks = nullptr;
  // An ended processor's frames only wait for its end, which lets go of
  // their marks; the blocks they moved onto may be gone with their project.
  if (!processor->isEnded()) processor->syncMarks();
  processor->release();
}

int PEProcessor::updateGroup(int maxRounds, int maxWalks, int& made, bool toEdge, bool marksLater) {
  made = 0;
  int walks = 0;
  const std::vector<PEProcessor*>& live = PELiveProcessors::list();
  int runnable = 0;
  while (made < maxRounds) {
    // A single processor that simply goes on (the common case of a program
    // running alone) takes its steps back to back without the walk's
    // bookkeeping: the walk would collect it alone and do exactly this, round
    // after round, for as long as it stays alone and plainly runnable.
    if (live.size() == 1 && live.front()->isPlainRunnable()) {
      bool alone = true;
      bool atEdge = false;
      PEFastPaths::hit(PEFastPaths::Path::LANE);
      runnable = live.front()->runAlone(maxRounds, made, alone, toEdge, atEdge, marksLater);
      if (!alone) runnable = countRunnable();
      // The rounds left are the next group's.
      if (atEdge) break;
    } else {
      // The rounds left are the next group's, where its walks may be many.
      if (walks == maxWalks) break;
      ++walks;
      PEFastPaths::miss(PEFastPaths::Path::LANE);
      runnable = walkRound();
      ++made;
    }
    if (runnable == 0) break;
  }
  return runnable;
}

// The step at a counted loop's body that ran out of blocks, with passes left,
// as endFrame takes it: the count goes down and the frame stands up again at
// the body's first block. At a plain loop's, the two steps that end the body
// and execute the loop again, which pushes the body anew: the body's frame is
// the one the push would take, stood up again in place, and the loop's pass
// counted (its first pass alone counts a call, long before). The loop's step
// asks no break point, as none is set. Anything else is left to the step.
__attribute__((always_inline)) inline int PEProcessor::restartBody(int left) {
  PEProcessorStackState* top = _top;
  if (top->_currentBlock != nullptr || top->_kind != PEFrameKind::LOOP_BODY || !top->holdsOnlyItsMark()) {
    return 0;
  }
  PEProcessorStackState* below = _frames[_depth - 2];
  PEBlock* loop = below->_currentBlock;
  if (loop == nullptr || !loop->is(PEBlockKind::LOOP)) return 0;
  if (loop->getSubtype() == static_cast<int>(PELoopType::ENDLESS)) {
    PEBlock* body = loop->getChildren();
    if (left < 2 || body == nullptr || PEBlock::getBreakPointCount() != 0) return 0;
    _stepCount += 2;
    ++executedBlocks;
    s_fusedSteps += 2;
    s_shortSteps += 2;
    PEFastPaths::hit(PEFastPaths::Path::COUNTED_BODY);
    below->_loopCounter += 1;
    top->restart(body);
    _lastResult = STEP_VALUE;
    return 2;
  }
  if (below->_loopCounter < 2 || loop->getSubtype() != static_cast<int>(PELoopType::FOR)) return 0;
  ++_stepCount;
  ++s_fusedSteps;
  ++s_shortSteps;
  PEFastPaths::hit(PEFastPaths::Path::COUNTED_BODY);
  below->_loopCounter -= 1;
  top->restart(loop->getChildren());
  _lastResult = STEP_STATEMENT;
  return 1;
}

// The passes of a counted loop whose body is one statement, a call taken at
// once, right after the pass that took it and stood the body up again: its
// plan, then the restart, as long as both fit and the loop has passes left.
// What runFusedCall asks before it takes a plan (break points, counted
// calls, shown blocks, links, definitions, the table and its entries, the
// character, the arguments' order) stays as it was between the passes,
// since nothing runs between them but the plan's own built-ins, which
// compute, keep copies and change variables and lists, and touch none of
// it; only the rounds left are asked again.
// Answers the rounds made.
int PEProcessor::repeatCountedBody(PEBlock* statement, int count, int maxRounds) {
  const PECallPlan& plan = statement->getCallSite().plan;
  const int steps = plan.getSteps();
  PEProcessorStackState* body = _top;
  PEProcessorStackState* loop = _frames[_depth - 2];
  // Counted once for all passes: nothing between them reads the counts.
  int passes = 0;
  int restarts = 0;
  while (steps <= maxRounds - count) {
    runPlan(plan);
    ++passes;
    count += steps;
    // A reporter standing as the statement leaves its value in the body:
    // the step that ends the body lets go of it.
    if (count >= maxRounds || loop->_loopCounter < 2 || !body->holdsOnlyItsMark()) break;
    // The restart: the body frame's first block is the statement already.
    ++restarts;
    loop->_loopCounter -= 1;
    body->_currentBlock = statement;
    _lastResult = STEP_STATEMENT;
    if (++count >= maxRounds) break;
  }
  const int taken = passes * steps + restarts;
  _stepCount += taken;
  s_fusedSteps += static_cast<uint64_t>(taken);
  s_shortSteps += static_cast<uint64_t>(restarts);
  executedBlocks += static_cast<uint64_t>(passes) * plan.getExecutedBlocks();
  PEFastPaths::hit(PEFastPaths::Path::PLAN, static_cast<uint64_t>(passes));
  PEFastPaths::hit(PEFastPaths::Path::COUNTED_BODY, static_cast<uint64_t>(restarts));
  return count;
}

// What the call block's site says it is for the character running now, as
// found again after anything moved the plans' count on; NONE as well while
// calls are counted, which the general way does (a plain field of the
// character, not folded into the count).
__attribute__((always_inline)) inline PECallSite::Direct PEProcessor::directCallOf(PEBlock* call) const {
  PECallSite& site = call->getCallSite();
  PECharacter* character = _instance->getCharacter();
  if (site.direct.validity != PEPlanValidity::current() || site.direct.character != character) [[unlikely]] {
    findDirectCall(call, character);
  }
  if (character != nullptr && character->enableCallCounts) return PECallSite::Direct::NONE;
  return site.direct.kind;
}

// What completeCall does at a due argument frame whose call is the
// character's function, the project's own return or a built-in that only
// reads and computes: the site is found for what runs now and nothing is
// counted, so the function's body is pushed with its parameters bound, the
// return ends its scope, whose end the step makes next, or the built-in is
// called as any built-in is.
__attribute__((always_inline)) inline int PEProcessor::completeDirectCall(PEProcessorStackState* frame) {
  if (!isArgumentFrame(frame->_kind)) return -1;
  PEBlock* call = frame->getOwnerBlock();
  if (call == nullptr) return -1;
  PECallSite& site = call->getCallSite();
  const PECallSite::Direct kind = directCallOf(call);
  if (kind == PECallSite::Direct::NONE) {
    PEFastPaths::miss(PEFastPaths::Path::DIRECT_CALL);
    return -1;
  }
  if (kind == PECallSite::Direct::READER) {
    // What completeCall does for any built-in but the round's look after
    // it: such a built-in changes nothing the round looks at.
    // Nor does it look at a mark or let go of a block, so the scopes' marks
    // may follow later, when something that can see them runs.
    ++s_directCallCount;
    frame->setCallDone(true);
    const int result = callReaderAtOnce(frame, call, site);
    if (isOnStack(frame)) frame->setCurrentBlock(nullptr);
    return result;
  }
  if (kind == PECallSite::Direct::USER_FUNCTION) {
    // The general way stops the processor.
    if (static_cast<int>(_scopeStack.size()) > kMaxCallDepth) {
      PEFastPaths::fallback(PEFastPaths::Path::DIRECT_CALL);
      return -1;
    }
    ++s_directCallCount;
    frame->setCallDone(true);
    callUserFunction(frame, site);
    // The body stands at its first block; the frame below lets go of its mark.
    frame->setCurrentBlock(nullptr);
    return STEP_ENTER;
  }
  ++s_directCallCount;
  frame->setCallDone(true);
  const int result = frame->_kind == PEFrameKind::ACTION_ARGS ? STEP_STATEMENT : STEP_VALUE;
  // Takes the frame off the stack with those above its scope.
  returnAtOnce(frame);
  return result;
}

// The lane of a processor running alone: its steps back to back, with the step
// taken into the loop, until another processor starts or this one ends, waits,
// pauses or leaves the stage, or the rounds are made. A change of the live list
// (any start or end) ends the lane; the caller then counts again.
int PEProcessor::runAlone(int maxRounds, int& made, bool& alone, bool toEdge, bool& atEdge, bool marksLater) {
  retain();
  const uint64_t changes = PELiveProcessors::changes();
  int runnable = 1;
  // Counted here, kept in a register, and handed out once.
  const int from = made;
  int count = made;
  bool still = true;
  for (;;) {
    // A call that only reads and computes, all of whose steps fit, is taken
    // at once; its last step made a call. The labels before a call are
    // skipped in the step that pushes it, as in an argument line or a
    // condition's.
    int fused = 0;
    // The statement taken at once, when the frame stood right on it.
    PEBlock* statement = nullptr;
    if (PEBlock* at = _top->_currentBlock; s_fusedCalls && at != nullptr) {
      PEBlock* call = at;
      uint32_t kind = kindBit(call);
      while ((kind & kSkippedKinds) != 0) {
        call = call->getNext();
        if (call == nullptr) break;
        kind = kindBit(call);
      }
      if (call != nullptr) {
        if ((kind & kCallKinds) != 0) {
          fused = runFusedCall(call, call != at, maxRounds - count);
          if (fused == 0) {
            // Neither a plan nor a statement a counted body repeats.
            if (call->getCallSite().direct.kind == PECallSite::Direct::RETURN_OF_ONE_READ) {
              fused = runReturnOfOneRead(call, call != at, maxRounds - count);
            }
          } else if (call == at) {
            statement = call;
          }
          // A plan too long for the rounds left, where a caller that reads
          // its clock takes it in the next group.
          if (fused == 0 && toEdge && count > from && overEdge(call, maxRounds - count)) {
            atEdge = true;
            break;
          }
        } else if (s_shortControlSteps && asksCondition(call)) {
          // An if or a loop's condition: its push, its call and its end.
          fused = runFusedCondition(call, call != at, maxRounds - count, toEdge && count > from);
          if (fused < 0) {
            atEdge = true;
            break;
          }
        }
      }
    }
    if (fused > 0) {
      count += fused;
      // A plan's built-ins start and end no processors and take no sprite
      // off the stage, and the rest of its steps makes no call: only the
      // rounds are left to ask.
      if (count >= maxRounds) break;
      if (s_shortControlSteps && _top->_currentBlock == nullptr) {
        // The statement ended its counted loop's body: the next step stands
        // the body up again, the one the pass after it stands on.
        if (const int restarted = restartBody(maxRounds - count)) {
          count += restarted;
          if (count >= maxRounds) break;
          // A counted body of that one statement, whose plan was just found
          // to hold: the passes after it go the same way.
          if (restarted == 1 && statement != nullptr && _top->_currentBlock == statement &&
              statement->getNext() == nullptr) {
            count = repeatCountedBody(statement, count, maxRounds);
            if (count >= maxRounds) break;
          }
        }
      }
      continue;
    }
    // Plainly runnable, so neither ended nor finished: the step itself.
    const int result = runStep();
    ++count;
    // A step that made no call and set no flag left the live list and the
    // sprite as they were.
    if (!needsLook()) {
      _lastResult = result;
      if (count >= maxRounds) break;
      continue;
    }
    if (!onlyCalled()) {
      settle(result);
      _run.called = false;
      still = PELiveProcessors::changes() == changes;
      if (_run.waiting) {
        runnable = 0;
        break;
      }
      // What isPlainRunnable asks, but for the wait just answered.
      if (!still || _run.finished || _run.paused || !isOnStage(_instance)) break;
      if (count >= maxRounds) break;
      continue;
    }
    _lastResult = result;
    _run.called = false;
    // The usual call: the processor goes on unless the call started or ended
    // processors or took its sprite off the stage.
    if (PELiveProcessors::changes() != changes) {
      still = false;
      break;
    }
    if (!isOnStage(_instance)) break;
    if (count >= maxRounds) break;
  }
  // Whatever looks at the processor next sees every mark where its frame
  // stands: for the pass, once its groups are made, while the processor only
  // goes on alone in its next group.
  if (marksLater && still && isPlainRunnable()) {
    deferMarks();
  } else {
    syncMarks();
  }
  made = count;
  alone = still;
  release();
  return runnable;
}

__attribute__((always_inline)) inline const PEValue* PEProcessor::operandOf(
    const PECallPlan::OperandStep& step) const {
  if (step.op == PECallPlan::Op::VALUE) return step.leaf->getValue();
  const PEVariable* variable = step.leaf->getVariable();
  if (variable == nullptr || variable->getScope() != kLocalScope) [[unlikely]] return instanceOperandOf(step.leaf);
  return PELocalLookupCache::find(step.leaf, innermostScope(), variable);
}

// Out of the way of the locals' reads, which the computed plans make most.
const PEValue* PEProcessor::instanceOperandOf(PEBlock* leaf) const {
  PEVariable* variable = leaf->getVariable();
  if (variable == nullptr || variable->getScope() != kInstanceScope) return nullptr;
  // The instance's variable as a read gives it, its getter run: an operator
  // only reads it, and nothing changes it before the operator is computed,
  // so the copy a read would hand over could not be told from it.
  bool shared = false;
  return _instance->readVariable(PEVariableLookupCache::find(leaf, _instance, variable), variable->getName(), &shared);
}

// The operators only read what they are given and make no call that could
// look at the processor, so nothing can tell their operands read where they
// lie from the records' copies, nor the scopes' marks left where they are.
__attribute__((always_inline)) inline PEValue* PEProcessor::computeOperands(const PECallPlan& plan) {
  const std::vector<PECallPlan::OperandStep>& steps = plan.getOperandSteps();
  if (plan.getOperandShape() != PECallPlan::OperandShape::OPERATOR_OF_LEAVES) {
    return computeOperandTree(steps, plan.getOperandShape());
  }
  // One operator over two leaves, what a condition or an argument is most.
  const PEValue* first = operandOf(steps[0]);
  if (first == nullptr) return nullptr;
  const PEValue* second = operandOf(steps[1]);
  if (second == nullptr) return nullptr;
  return steps[2].operands(first, second);
}


int PEProcessor::computeTruth(const PECallPlan& plan) {
  const std::vector<PECallPlan::OperandStep>& steps = plan.getOperandSteps();
  const PEArgumentReadingBuiltins::Truth truth = plan.getTruth();
  const PECallPlan::OperandShape shape = plan.getOperandShape();
  if (shape == PECallPlan::OperandShape::OPERATOR_OF_LEAVES) {
    const PEValue* first = operandOf(steps[0]);
    const PEValue* second = first != nullptr ? operandOf(steps[1]) : nullptr;
    if (second == nullptr) return -1;
    return truth(first, second) ? 1 : 0;
  }
  // A remainder compared, a sum compared: the inner operator's value is made.
  if (shape == PECallPlan::OperandShape::OPERATOR_OF_OPERATOR_AND_LEAF) {
    const PEValue* first = operandOf(steps[0]);
    const PEValue* second = first != nullptr ? operandOf(steps[1]) : nullptr;
    const PEValue* third = second != nullptr ? operandOf(steps[3]) : nullptr;
    if (third == nullptr) return -1;
    PEValue* inner = steps[2].operands(first, second);
    if (inner == nullptr) return -1;
    const bool answer = truth(inner, third);
    inner->release();
    return answer ? 1 : 0;
  }
  return -1;
}

PEValue* PEProcessor::computeOperandTree(const std::vector<PECallPlan::OperandStep>& steps,
                                         PECallPlan::OperandShape shape) {
  // An operator over an operator of two leaves and a leaf (a remainder
  // compared, a difference added to), without the stack. The leaves are read
  // before anything is computed: nothing computed changes them.
  if (shape == PECallPlan::OperandShape::OPERATOR_OF_OPERATOR_AND_LEAF) {
    const PEValue* first = operandOf(steps[0]);
    const PEValue* second = first != nullptr ? operandOf(steps[1]) : nullptr;
    const PEValue* third = second != nullptr ? operandOf(steps[3]) : nullptr;
    if (third == nullptr) return nullptr;
    PEValue* inner = steps[2].operands(first, second);
    if (inner == nullptr) return nullptr;
    PEValue* result = steps[4].operands(inner, third);
    inner->release();
    return result;
  }
  // Each operand read or computed and not used yet; a computed one is held
  // here until its operator is computed, as the record of the operator's
  // call would hold it.
  struct Operand {
    const PEValue* value;
    PEValue* held;
  };
  std::array<Operand, PECallPlan::kMaxPendingOperands> pending;
  size_t count = 0;
  bool computed = true;
  for (const PECallPlan::OperandStep& step : steps) {
    if (step.op != PECallPlan::Op::CALL) {
      const PEValue* value = operandOf(step);
      if (value == nullptr) {
        computed = false;
        break;
      }
      pending[count++] = Operand{value, nullptr};
      continue;
    }
    // A list's length takes one operand; an operator whose block swaps its
    // two takes them the other way round, as its record would hand them.
    Operand second{nullptr, nullptr};
    if (step.arity == 2) second = pending[--count];
    Operand first = pending[--count];
    if (step.swapped) std::swap(first, second);
    PEValue* result = step.operands(first.value, second.value);
    if (first.held != nullptr) first.held->release();
    if (second.held != nullptr) second.held->release();
    if (result == nullptr) {
      computed = false;
      break;
    }
    pending[count++] = Operand{result, result};
  }
  if (computed) return pending[0].held;
  // Taken the usual way instead: what was computed is let go of.
  for (size_t place = 0; place < count; ++place) {
    if (pending[place].held != nullptr) pending[place].held->release();
  }
  return nullptr;
}

__attribute__((always_inline)) inline void PEProcessor::deliverComputed(const PECallPlan::Entry& call,
                                                                          PEValue* value) {
  deliverValue(_top, value);
  _top->moveTo(call.next);
  _lastResult = STEP_VALUE;
}

// The plan of a call taken at once (by runFusedCall, or as a condition's
// call), worked out again first when anything it was worked out from moved
// the count on.
__attribute__((always_inline)) inline const PECallPlan* PEProcessor::heldPlan(PEBlock* call, int left) {
  // Most calls that are not taken at once name a built-in that does more
  // than read (or a function of the character): their site, once found,
  // says so in one load. A site not found yet, or found before something
  // changed, only sends the call one step at a time once, which finds it.
  PECallSite& site = call->getCallSite();
  if (site.fusable == nullptr) {
    PEFastPaths::miss(PEFastPaths::Path::PLAN);
    return nullptr;
  }
  PECallPlan& plan = site.plan;
  const PECharacter* character = _instance->getCharacter();
  // Every change the plan was worked out from moves one count on, a break
  // point set where there was none too: while it stays, the plan holds.
  if (!plan.holdsFor(PEPlanValidity::current(), character)) [[unlikely]] {
    if (PEBlock::getBreakPointCount() != 0) {
      PEFastPaths::miss(PEFastPaths::Path::PLAN);
      return nullptr;
    }
    plan.make(call, PECallPlan::Key::current(character));
  }
  const int steps = plan.getSteps();
  // Not folded into the count: a plain field of the character.
  if (steps == 0 || (character != nullptr && character->enableCallCounts)) {
    PEFastPaths::miss(PEFastPaths::Path::PLAN);
    return nullptr;
  }
  if (steps > left) {
    PEFastPaths::fallback(PEFastPaths::Path::PLAN);
    return nullptr;
  }
  return &plan;
}

// Only a processor running alone, plainly runnable, comes here: nothing else
// runs between its steps, nothing looks at it unless a step sets a flag or
// makes a call, and the plan's built-ins do neither but the call itself. So
// the steps from standing on the call until its frame ended into the one
// below can be taken at once, each move of a frame that nothing can see
// left out, as long as nothing the one-by-one steps ask differs: no break
// point anywhere, no block of the tree shown, no call counted, no built-in
// replaced.
__attribute__((always_inline)) inline int PEProcessor::runFusedCall(PEBlock* call, bool afterLabels, int left) {
  const PECallPlan* plan = heldPlan(call, left);
  if (plan == nullptr) return 0;
  // Onto the call past the labels, as the push's step moves.
  if (afterLabels) _top->moveTo(call);
  const int steps = plan->getSteps();
  _stepCount += steps;
  s_fusedSteps += static_cast<uint64_t>(steps);
  executedBlocks += plan->getExecutedBlocks();
  if (plan->isComputed()) {
    if (PEValue* value = computeOperands(*plan)) [[likely]] {
      PEFastPaths::hit(PEFastPaths::Path::COMPUTED);
      deliverComputed(plan->getEntries().back(), value);
      return steps;
    }
    PEFastPaths::fallback(PEFastPaths::Path::COMPUTED);
  } else {
    PEFastPaths::miss(PEFastPaths::Path::COMPUTED);
  }
  runPlan(*plan);
  return steps;
}

// The two steps of a return whose line is one read, as the steps one by one
// take them: the push's, which executes the return, and the read's, which
// executes the read, makes the return and ends the function's scope into the
// frame of its call. The frame that would hold the one value from the read
// to the return is left out where nothing could see it: no break point
// anywhere, no block of the line shown, calls made straight and none counted
// (as directCallOf tells), a function's scope (the program's own ends the
// processor) and no synchronized body left on the way (its lock lets a
// waiter go on). A local read is the ending scope's own, found where it
// already is: a first read that would make it goes one step at a time.
__attribute__((always_inline)) inline int PEProcessor::runReturnOfOneRead(PEBlock* call, bool afterLabels, int left) {
  if (!s_directCalls || left < 2 || PEBlock::getBreakPointCount() != 0 ||
      directCallOf(call) != PECallSite::Direct::RETURN_OF_ONE_READ) {
    PEFastPaths::fallback(PEFastPaths::Path::RETURN_OF_ONE_READ);
    return 0;
  }
  const int taken = takeReturnOfOneRead(call, afterLabels);
  if (taken == 0) PEFastPaths::fallback(PEFastPaths::Path::RETURN_OF_ONE_READ);
  return taken;
}

// The two steps themselves, once the call is known to be such a return
// made straight, with rounds for both: 0 with nothing done when the frame
// would be seen on the way or the read is not where it lies.
__attribute__((always_inline)) inline int PEProcessor::takeReturnOfOneRead(PEBlock* call, bool afterLabels) {
  // The read and labels: the read's step skips those before it, and the one
  // value collected makes the call due whatever follows. The frame would
  // stand on them, marking a shown one.
  PEBlock* read = nullptr;
  for (PEBlock* block = PECallArguments::line(call); block != nullptr; block = block->getNext()) {
    if (block->getSprite(PEBlock::FRAME_SPRITE) != nullptr) return 0;
    if (!isSlot(block)) continue;
    if (read != nullptr) return 0;
    read = block;
  }
  if (read == nullptr) return 0;
  PEProcessorStackState* scope = _scopeStack.back();
  if (scope->_kind != PEFrameKind::FUNCTION_CALL && scope->_kind != PEFrameKind::ACTION_CALL) return 0;
  for (size_t place = scope->_place + 1; place < _depth; ++place) {
    if (_frames[place]->_kind == PEFrameKind::SYNCHRONIZED) return 0;
  }
  PEValue* given = nullptr;
  if (read->is(PEBlockKind::VALUE)) {
    given = read->getValue();
  } else if (read->is(PEBlockKind::VARIABLE)) {
    const PEVariable* variable = read->getVariable();
    if (variable != nullptr && variable->getScope() == kLocalScope) {
      given = PELocalLookupCache::find(read, scope, variable);
    }
  }
  if (given == nullptr) return 0;
  if (afterLabels) _top->moveTo(call);
  _stepCount += 2;
  executedBlocks += 2;
  ++s_directCallCount;
  ++s_returnsOfOneRead;
  returnRead(given);
  // The scope stands at no block now: its end is the rest of the read's step.
  _lastResult = endFrame(_top, STEP_STATEMENT);
  return 2;
}

// What completeCall does for the end of such a frame, found the same way:
// with the site found for this character and table, nothing to call and
// nothing counted, the call changes nothing but the frame's own state. A
// name with "@" calls the built-in of that name; one without (the palette's
// "~if", "~while", "~for") calls the character's function of that name when
// it has a body, and never a built-in, as the if or loop is no call block.
inline bool PEProcessor::conditionCallsNothing(PEBlock* owner) const {
  if (owner == nullptr) return false;
  const PECallSite& site = owner->getCallSite();
  const PECharacter* character = _instance->getCharacter();
  if (!site.isFoundFor(PECharacter::getDefinitionGeneration(), character, getMadeBuiltinTableSize())) return false;
  if (character != nullptr && character->enableCallCounts) return false;
  if (site.namesBuiltin) return site.builtin == nullptr;
  return !isCallBlock(owner) && (site.function == nullptr || site.function->getNext() == nullptr);
}

bool PEProcessor::findConditionCall(PEBlock* block, const PECharacter* character) {
  PEBlock* call = block->getArgumentLine();
  bool labelShown = false;
  while (call != nullptr && isSkipped(call)) {
    labelShown = labelShown || call->getSprite(PEBlock::FRAME_SPRITE) != nullptr;
    call = call->getNext();
  }
  if (call == nullptr || !isCallBlock(call) || !conditionCallsNothing(block)) return false;
  // Kept only when found: a site found later, at the same count, may answer
  // otherwise.
  block->getCallSite().condition = PECallSite::Condition{PEPlanValidity::current(), character, call, labelShown,
                                                         onlyUnshownLabelsFrom(call->getNext())};
  return true;
}

// The three parts are the steps one by one: the push as the step at the
// block makes it, the call's steps as runFusedCall takes them, and the end as
// the step at the frame past its call makes it, whose call runs nothing. No
// break point is set anywhere, so no step of them stops for one.
__attribute__((always_inline)) inline int PEProcessor::runFusedCondition(PEBlock* block, bool afterLabels, int left,
                                                                           bool toEdge) {
  if (PEBlock::getBreakPointCount() != 0) {
    PEFastPaths::miss(PEFastPaths::Path::CONDITION);
    return 0;
  }
  const PECallSite::Condition& found = block->getCallSite().condition;
  const PECharacter* character = _instance->getCharacter();
  if (found.validity != PEPlanValidity::current() || found.character != character) [[unlikely]] {
    if (!findConditionCall(block, character)) {
      PEFastPaths::miss(PEFastPaths::Path::CONDITION);
      return 0;
    }
  }
  // Not folded into the count: a plain field of the character.
  if (character != nullptr && character->enableCallCounts) {
    PEFastPaths::miss(PEFastPaths::Path::CONDITION);
    return 0;
  }
  PEBlock* line = block->getArgumentLine();
  PEBlock* call = found.call;
  const bool labelShown = found.labelShown;
  // The push, the call's steps (at least one) and the end.
  if (toEdge && overEdge(call, left - 2)) return -1;
  if (left < 3) {
    PEFastPaths::fallback(PEFastPaths::Path::CONDITION);
    return 0;
  }
  // The push's step, past the labels before the block as executeBlock goes.
  if (afterLabels) _top->moveTo(block);
  if (!labelShown) {
    // A condition whose line is the call, labels around it aside, and whose
    // call delivers a value: its frame would only hold that value from the
    // call's end to its own, where nothing sees it. The value goes straight
    // to the if or loop instead, as the frame's end would hand it over.
    const PECallPlan* plan = heldPlan(call, left - 2);
    if (plan != nullptr && !plan->deliversNothing() && found.endsUnshown) {
      // The push's step executes the if or loop, the call's steps their
      // blocks, and the end executes none.
      const int steps = plan->getSteps() + 2;
      _stepCount += steps;
      executedBlocks += 1 + plan->getExecutedBlocks();
      s_fusedSteps += static_cast<uint64_t>(steps);
      s_shortSteps += 2;
      PEFastPaths::hit(PEFastPaths::Path::CONDITION);
      // An if or a while asks only the truth of a comparison: no value is
      // made for it.
      if (plan->getTruth() != nullptr) {
        const int truth = computeTruth(*plan);
        if (truth >= 0 && continueAfterTruth(_top, block, truth != 0)) {
          PEFastPaths::hit(PEFastPaths::Path::COMPUTED);
          _lastResult = STEP_STATEMENT;
          return steps;
        }
      }
      PEValue* value = plan->isComputed() ? computeOperands(*plan) : nullptr;
      if (plan->isComputed()) {
        if (value != nullptr) {
          PEFastPaths::hit(PEFastPaths::Path::COMPUTED);
        } else {
          PEFastPaths::fallback(PEFastPaths::Path::COMPUTED);
        }
      } else {
        PEFastPaths::miss(PEFastPaths::Path::COMPUTED);
      }
      if (value == nullptr) value = runConditionPlan(*plan);
      continueAfterCondition(_top, block, value);
      value->release();
      _lastResult = STEP_STATEMENT;
      return steps;
    }
  }
  ++_stepCount;
  ++executedBlocks;
  PEProcessorStackState* condition = pushTopFrame(PEFrameKind::CONDITION, line);
  condition->awaitCall(1);
  _lastResult = STEP_VALUE;
  const int steps = runFusedCall(call, call != line, left - 2);
  if (steps == 0) {
    PEFastPaths::fallback(PEFastPaths::Path::CONDITION);
    return 1;
  }
  PEFastPaths::hit(PEFastPaths::Path::CONDITION);
  // The end's step, unless a value after the call is still to be read.
  if (_top != condition || !onlyLabelsFrom(condition->_currentBlock)) return 1 + steps;
  ++_stepCount;
  s_fusedSteps += 2;
  s_shortSteps += 2;
  condition->_currentBlock = nullptr;
  condition->setCallDone(true);
  endCondition(condition, _frames[_depth - 2]);
  _lastResult = STEP_STATEMENT;
  return steps + 2;
}

// The call of a plan, made as the one-by-one step that collects its last
// value makes it: the record stands for the call's argument frame. Answers
// what the built-in gave.
__attribute__((always_inline)) inline PEValue* PEProcessor::makePlannedCall(const PECallPlan::Entry& entry,
                                                                              PEProcessorStackState* record) {
  // What the one-by-one call does before the built-in runs; the scopes'
  // marks were brought along before the plan's first call, and nothing moves
  // a frame between its calls.
  if (record->hasBorrowedReads()) record->settleBorrowedReads(true);
  if (entry.order != nullptr) [[unlikely]] {
    std::vector<PEValue*>& values = record->getValues();
    if (entry.swaps) {
      PECallArguments::swapFirstTwo(values);
    } else {
      PECallArguments::reorder(values, *entry.order);
    }
  }
  return entry.function(this, *entry.name, record->getValues(), record);
}

// What the frame would hold after the call and hand over at its end, at
// once: a fresh result only the autorelease set holds is taken from it, any
// other is held once more, and one handed over is held already; a result the
// built-in left in the record instead goes as the frame's would (a fresh
// empty text for none at all). A result the record held besides is let go of
// at its end, as the frame lets go of the one a given result replaces.
__attribute__((always_inline)) inline PEValue* PEProcessor::takePlannedResult(const PECallPlan::Entry& entry,
                                                                                PEProcessorStackState* record,
                                                                                PEValue* result) {
  if (result == nullptr) return takeReporterValue(record);
  if (!entry.handsOver) PEObject::holdOnce(result);
  return result;
}

// The end of the outermost call's argument frame into the top frame, which
// stands at the call.
template <bool kValueBack>
__attribute__((always_inline)) inline PEValue* PEProcessor::endPlannedCall(const PECallPlan::Entry& entry,
                                                                             PEProcessorStackState* record,
                                                                             PEValue* result) {
  if constexpr (kValueBack) {
    PEValue* value = takePlannedResult(entry, record, result);
    record->endPlanned();
    return value;
  }
  if (entry.statement) {
    if (result != nullptr) holdCallResult(record, result);
    record->endPlanned();
    _top->moveTo(entry.next);
    _lastResult = STEP_STATEMENT;
  } else {
    PEValue* value = takePlannedResult(entry, record, result);
    record->endPlanned();
    deliverValue(_top, value);
    _top->moveTo(entry.next);
    _lastResult = STEP_VALUE;
  }
  return nullptr;
}

void PEProcessor::addPlanRecords(size_t count) {
  for (; _planRecordCount < count; ++_planRecordCount) {
    auto* record = new PEProcessorStackState();
    record->makePlanRecord(this);
    _planRecords[_planRecordCount] = record;
  }
}

void PEProcessor::dropPlanRecords() {
  for (size_t depth = 0; depth < _planRecordCount; ++depth) delete _planRecords[depth];
  _planRecordCount = 0;
}

template <bool kValueBack>
__attribute__((always_inline)) inline PEValue* PEProcessor::takePlan(const PECallPlan& plan) {
  PEProcessorStackState* const* records = planRecords(plan.getDepth());
  // A plan's built-ins look at no mark and let go of no block: the scopes'
  // marks, which a one-by-one call brings along for a built-in that might,
  // follow when the lane ends or before a call that might.
  const std::vector<PECallPlan::Entry>& entries = plan.getEntries();
  if (plan.isFlat()) {
    // The push, the leaves, the call: nothing to tell apart but the leaves.
    // The call is made right after the reads, so a variable lent to it still
    // holds what it held when read: there is nothing to settle.
    const PECallPlan::Entry& push = entries.front();
    PEProcessorStackState* record = records[0];
    record->beginPlanned(push.kind, push.next, push.lends);
    const PECallPlan::Entry* leaf = entries.data() + 1;
    for (const PECallPlan::Entry* last = entries.data() + entries.size() - 1; leaf != last; ++leaf) {
      if (leaf->op == PECallPlan::Op::VALUE) {
        record->appendValue(literalOf(leaf->block));
      } else {
        readVariable<false>(record, leaf->block);
      }
    }
    return endPlannedCall<kValueBack>(*leaf, record, makePlannedCall(*leaf, record));
  }
  // The records in use: one per call pushed and not made yet.
  size_t depth = 0;
  PEProcessorStackState* record = nullptr;
  PEValue* back = nullptr;
  for (const PECallPlan::Entry& entry : entries) {
    PEBlock* block = entry.block;
    switch (entry.op) {
      case PECallPlan::Op::PUSH:
        record = records[depth++];
        record->beginPlanned(entry.kind, entry.next, entry.lends);
        break;
      case PECallPlan::Op::VALUE:
        record->appendValue(literalOf(block));
        break;
      case PECallPlan::Op::VARIABLE:
        // A nested call may be anything that only reads its arguments, an
        // assignment too: what is lent is settled as the steps settle it,
        // unless no nested call can change a variable.
        readVariable<true>(record, block, plan.mayChangeReads());
        break;
      case PECallPlan::Op::CALL: {
        PEValue* result = makePlannedCall(entry, record);
        if (entry.outermost) {
          back = endPlannedCall<kValueBack>(entry, record, result);
          break;
        }
        // Into the record of the call around it, whose frame would move on
        // past this call at a step that nothing sees.
        PEValue* value = takePlannedResult(entry, record, result);
        record->endPlanned();
        --depth;
        record = records[depth - 1];
        record->adoptValue(value);
        break;
      }
    }
  }
  return back;
}

void PEProcessor::runPlan(const PECallPlan& plan) { takePlan<false>(plan); }

PEValue* PEProcessor::runConditionPlan(const PECallPlan& plan) { return takePlan<true>(plan); }

int PEProcessor::walkRound() {
  const std::vector<PEProcessor*>& live = PELiveProcessors::list();
  // The storage is kept from round to round; a round started from inside a
  // round (nothing does that) would get storage of its own.
  static std::vector<PEProcessor*> spare;
  std::vector<PEProcessor*> collected;
  collected.swap(spare);
  collected.clear();
  // The live list in address order, as walking the live set would go: should
  // a resume handler start or end processors, the walk goes on after the
  // address it reached in the changed list.
  uint64_t changes = PELiveProcessors::changes();
  PEProcessor* reached = nullptr;
  for (size_t next = 0;;) {
    if (PELiveProcessors::changes() != changes) {
      changes = PELiveProcessors::changes();
      next = reached ? PELiveProcessors::placeAfter(reached) : 0;
    }
    if (next >= live.size()) break;
    PEProcessor* processor = live[next++];
    reached = processor;
    if (processor->_run.waiting && !processor->_run.finished) continue;
    if (!isOnStage(processor->_instance)) {
      processor->stop();
    } else if (processor->_run.paused) {
      const int last = processor->_lastResult;
      if (last == STEP_STATEMENT || last == STEP_RETURN) {
        if (processor->_pauseDepth == 0) {
          if (processor->_frameCountdown <= 0) continue;
          --processor->_frameCountdown;
        }
      } else if (last == STEP_STOP) {
        processor->_run.paused = false;
        if (processor->_resumeHandler) processor->_resumeHandler(processor);
        continue;
      }
    }
    collected.push_back(processor);
  }
  // Held through the walk: a built-in may stop, end or destroy any processor,
  // and a drain in the middle of the walk must not delete one still listed.
  for (PEProcessor* processor : collected) processor->retain();
  for (PEProcessor* processor : collected) processor->stepInRound();
  for (PEProcessor* processor : collected) processor->release();
  collected.swap(spare);
  return countRunnable();
}

int PEProcessor::step() {
  const int result = runStep();
  syncMarks();
  return result;
}

void PEProcessor::syncMarks() {
  for (size_t place = _syncedBelow; place < _depth; ++place) _frames[place]->syncMark();
  // The top frame moves on with plain stores again.
  _syncedBelow = _depth > 0 ? _depth - 1 : 0;
}

// Inline into the fused calls, which make one at nearly every step.
__attribute__((always_inline)) inline void PEProcessor::syncScopeMarks() {
  // Only the innermost scope can be the top frame, the one frame that moves
  // with plain stores: the scopes below the watermark stand where they were
  // marked, so a deep recursion walks one or two scopes per call, not all.
  // A scope's pop keeps the watermark below the innermost scope. A program
  // that calls none of its functions has its scopes below the frames whose
  // marks are known to be in place. A call is made inside the program's
  // frame, which is a scope.
  const size_t count = _scopeStack.size();
  PEProcessorStackState* const* scopes = _scopeStack.data();
  if (scopes[count - 1]->_place < _syncedBelow) return;
  for (size_t index = count; index > _syncedScopes && scopes[index - 1]->_place >= _syncedBelow; --index) {
    scopes[index - 1]->syncMark();
  }
  _syncedScopes = count - 1;
}

void PEProcessor::syncScopeMarksForCall() { syncScopeMarks(); }

// Inline into the round, which runs little else between two steps; the block
// kinds are dispatched in it too.
__attribute__((always_inline)) inline int PEProcessor::runStep() {
  ++_stepCount;
  PEProcessorStackState* frame = _top;
  PEBlock* block = frame->_currentBlock;
  int pausedNow = 0;
  if (block) {
    if (block->getBreakPointHandler() && !_run.paused) {
      // A copy: the handler may replace the block's own.
      const PEBlock::BreakPointHandler handler = block->getBreakPointHandler();
      // The editor's handler may do anything a call may, and sees the marks
      // where the frames stand.
      _run.called = true;
      syncMarks();
      if (handler(this, block)) {
        _run.paused = true;
        pausedNow = 1;
      }
    }
    executeBlock(frame, block);
  }
  // Most steps neither complete a call nor end a frame: both are asked here
  // before anything is called.
  PEProcessorStackState* top = _top;
  int result = pausedNow;
  if (top->isCallDue()) {
    if (top->_kind == PEFrameKind::CONDITION && top->_currentBlock == nullptr && s_shortControlSteps &&
        conditionCallsNothing(top->getOwnerBlock())) {
      // An if's or a loop's own call names nothing to run: the end below is
      // all the step does, as it is after such a call.
      top->setCallDone(true);
      ++s_shortSteps;
      PEFastPaths::hit(PEFastPaths::Path::CONDITION_END);
      result = STEP_VALUE;
    } else {
      if (top->_kind == PEFrameKind::CONDITION) PEFastPaths::miss(PEFastPaths::Path::CONDITION_END);
      // A built-in's call brings the scopes' marks along itself.
      const int direct = s_directCalls ? completeDirectCall(top) : -1;
      result = direct >= 0 ? direct : completeCall(pausedNow);
      if (_run.waiting) return STEP_STOP;
      top = _top;
    }
  }
  if (top->_currentBlock) return result;
  // A synchronized body may wait for its lock without a call.
  if (_run.waiting) return STEP_STOP;
  return endFrame(top, result);
}

void PEProcessor::returnFromScope(PEValue* value) {
  // The scope holds the value before the frames above it go: the value may be
  // held by nothing but the values of the call's own frame, which its pop lets
  // go of. A fresh copy only the autorelease set holds is the scope's alone,
  // let go with the frame it is delivered to.
  if (value) PEObject::holdOnce(value);
  returnFromScopeTaking(value);
}

// Here with the frames' moves, which it takes in: "@return" pops the frames
// above its scope at every return.
void PEProcessor::returnFromScopeTaking(PEValue* value) {
  PEProcessorStackState* scope = _scopeStack.back();
  scope->adoptResult(value);
  while (_top != scope) {
    // A synchronized body left this way still gives its lock up.
    if (_top->getKind() == PEFrameKind::SYNCHRONIZED) leaveLock();
    popTopFrame();
  }
  // The scope is the top frame now, which moves with a plain store: its mark
  // goes with its pop at the next step, and holds its blocks until then.
  scope->moveTo(nullptr);
}

// Every end of a frame: a call's argument frame, a branch and a counted loop's
// next pass first, as nearly every pass of a loop makes them.
__attribute__((always_inline)) inline int PEProcessor::endFrame(PEProcessorStackState* top, int result) {
  if (_depth == 1) {
    deliverResponse(top->getResult());
    popTopFrame();
    finish();
    return STEP_STOP;
  }
  PEProcessorStackState* below = _frames[_depth - 2];
  PEBlock* block = below->_currentBlock;
  switch (top->_kind) {
    case PEFrameKind::ACTION_ARGS:
      popTopFrame();
      movePastCall(below, block);
      return STEP_STATEMENT;
    case PEFrameKind::FUNCTION_ARGS: {
      PEValue* value = takeReporterValue(top);
      popTopFrame();
      deliverValue(below, value);
      below->moveTo(block ? block->getNext() : nullptr);
      return STEP_VALUE;
    }
    case PEFrameKind::LOOP_BODY:
      if (block != nullptr && isLoop(block, PELoopType::FOR)) {
        const int64_t count = below->_loopCounter;
        below->_loopCounter = count - 1;
        // Another pass of the body: the frame stands up again where it is,
        // as a pop and a push would leave it.
        if (count >= 2 && top->holdsOnlyItsMark()) {
          PEFastPaths::fallback(PEFastPaths::Path::COUNTED_BODY);
          top->restart(block->getChildren());
          return STEP_STATEMENT;
        }
        popTopFrame();
        if (count < 2) {
          movePast(below, block);
        } else {
          pushTopFrame(PEFrameKind::LOOP_BODY, block->getChildren());
        }
        return STEP_STATEMENT;
      }
      popTopFrame();
      // The frame below stands at its loop, which runs again at the next step.
      if (block) below->_loopCounter += 1;
      return result;
    case PEFrameKind::BRANCH:
      popTopFrame();
      movePast(below, block);
      return STEP_STATEMENT;
    case PEFrameKind::CONDITION:
      endCondition(top, below);
      return STEP_STATEMENT;
    case PEFrameKind::ACTION_CALL:
    case PEFrameKind::FUNCTION_CALL: {
      // A returning user function: its body frame goes, then the argument
      // frame of the call below it.
      const bool action = top->_kind == PEFrameKind::ACTION_CALL;
      PEValue* value = action ? nullptr : takeReporterValue(top);
      popTopFrame();
      popTopFrame();
      PEProcessorStackState* frame = _top;
      PEBlock* call = frame->_currentBlock;
      if (action) {
        movePastCall(frame, call);
        return STEP_RETURN;
      }
      deliverValue(frame, value);
      movePast(frame, call);
      return STEP_RETURN_VALUE;
    }
    case PEFrameKind::SYNCHRONIZED:
      popTopFrame();
      exitSynchronized(below, block);
      return result;
    default:
      popTopFrame();
      return result;
  }
}

// The condition's value decides the if or the loop the frame below stands at.
__attribute__((always_inline)) inline void PEProcessor::endCondition(PEProcessorStackState* top,
                                                                       PEProcessorStackState* below) {
  PEBlock* block = below->_currentBlock;
  PEValue* value = top->takeResult();
  if (value == nullptr) {
    value = sharedEmptyText();
    value->retain();
  }
  popTopFrame();
  continueAfterCondition(below, block, value);
  value->release();
}

__attribute__((always_inline)) inline void PEProcessor::continueAfterCondition(PEProcessorStackState* frame,
                                                                                 PEBlock* block, PEValue* value) {
  if (block == nullptr) return;
  if (isLoop(block, PELoopType::FOR)) {
    continueFor(frame, block, value);
  } else {
    continueAfterTruth(frame, block, value->toBool());
  }
}

__attribute__((always_inline)) inline bool PEProcessor::continueAfterTruth(PEProcessorStackState* frame,
                                                                             PEBlock* block, bool truth) {
  if (block->is(PEBlockKind::IF) || block->is(PEBlockKind::IFELSE)) {
    continueIf(frame, block, truth);
  } else if (isLoop(block, PELoopType::WHILE) || isLoop(block, PELoopType::UNTIL)) {
    continueWhile(frame, block, truth);
  } else {
    return false;
  }
  return true;
}

// The reporter's value goes from its frame to the frame below as it is, with
// the frame's reference; a fresh empty text for one that gave none.
__attribute__((always_inline)) inline PEValue* PEProcessor::takeReporterValue(PEProcessorStackState* top) {
  PEValue* value = top->takeResult();
  if (value == nullptr) {
    value = emptyText();
    value->retain();
  }
  return value;
}

// Hands over the value with the reference the caller holds.
__attribute__((always_inline)) inline void PEProcessor::deliverValue(PEProcessorStackState* frame, PEValue* value) {
  if (frame->_kind == PEFrameKind::CONDITION) {
    frame->adoptResult(value);
  } else {
    frame->adoptValue(value);
  }
}

inline void PEProcessor::movePastCall(PEProcessorStackState* frame, PEBlock* call) {
  if (call && call->is(PEBlockKind::ACTION) && call->getSubtype() == static_cast<int>(PELoopType::RETURN)) {
    frame->moveTo(nullptr);
  } else {
    frame->moveTo(call ? call->getNext() : nullptr);
  }
}

__attribute__((always_inline)) inline void PEProcessor::executeBlock(PEProcessorStackState* frame, PEBlock* block) {
  for (;;) {
    switch (static_cast<PEBlockKind>(block->getKind())) {
      case PEBlockKind::LABEL:
      case PEBlockKind::LABEL_IMG:
      case PEBlockKind::ADD_VALUE:
        // Straight to the first block after the labels, which this step
        // executes: a label is never tinted, so marking each one executing
        // and letting it go again at once would change nothing anyone sees.
        do {
          block = block->getNext();
        } while (block && isSkipped(block));
        frame->moveTo(block);
        if (block == nullptr) return;
        continue;
      case PEBlockKind::ACTION:
      case PEBlockKind::FUNCTION:
        pushCallFrame(block);
        break;
      case PEBlockKind::VALUE:
        executeValue(frame, block);
        break;
      case PEBlockKind::VARIABLE:
        executeVariable(frame, block);
        break;
      case PEBlockKind::LOOP:
        executeLoop(frame, block);
        break;
      case PEBlockKind::IF:
      case PEBlockKind::IFELSE:
        executeCondition(frame, block);
        break;
      case PEBlockKind::DEFINE:
      case PEBlockKind::LISTENER:
        movePast(frame, block);
        break;
      default:
        // The frame stays: the block is tried again at every step.
        PELog("unhandled type: %d", block->getKind());
        break;
    }
    ++executedBlocks;
    return;
  }
}

// The frame moves live with the pass that makes nearly all of them, so that
// they are made in place there; pushFrame and popFrame are the same moves for
// the rest of the processor (a user function's call pushes its body with the
// inline push beside the frame).
PEProcessorStackState* PEProcessor::pushFrame(PEFrameKind kind, PEBlock* frameBlock) {
  return pushTopFrame(kind, frameBlock);
}

// A call block stands up the frame that collects its arguments. Inline into
// the step, as are the literal's and the frame moves.
__attribute__((always_inline)) inline void PEProcessor::pushCallFrame(PEBlock* block) {
  PEBlock* first = PECallArguments::line(block);
  PEProcessorStackState* frame = pushTopFrame(PECallArguments::kind(block), first);
  // Counted again only after some chain changed: a call in a loop walks its
  // line once.
  PECallSite& site = block->getCallSite();
  if (site.slotsGeneration != PEBlock::getLinkGeneration()) {
    site.slots = countSlots(first);
    site.slotsGeneration = PEBlock::getLinkGeneration();
  }
  frame->awaitCall(site.slots);
}

__attribute__((always_inline)) inline void PEProcessor::popTopFrame() {
  PEProcessorStackState* frame = _top;
  const bool scope = frame->opensScope();
  if (scope) {
    _scopeStack.pop_back();
    // The scope below is the innermost now, which may come to move.
    if (_syncedScopes >= _scopeStack.size()) _syncedScopes = _scopeStack.empty() ? 0 : _scopeStack.size() - 1;
  }
  const size_t depth = --_depth;
  if (depth != 0) [[likely]] {
    _top = _frames[depth - 1];
    // The new top frame moves on with plain stores.
    if (_syncedBelow >= depth) _syncedBelow = depth - 1;
  } else {
    _top = nullptr;
    _syncedBelow = 0;
  }
  // Off the stack before anything is let go of.
  frame->end(scope);
}

void PEProcessor::popFrame() { popTopFrame(); }

void PEProcessor::movePast(PEProcessorStackState* frame, PEBlock* block) {
  frame->_loopCounter = 0;
  frame->moveTo(block ? block->getNext() : nullptr);
}

__attribute__((always_inline)) inline PEValue* PEProcessor::literalOf(PEBlock* block) {
  PEValue* value = block->getValue();
  return value != nullptr ? value : emptyText();
}

__attribute__((always_inline)) inline void PEProcessor::executeValue(PEProcessorStackState* frame, PEBlock* block) {
  PEValue* value = literalOf(block);
  if (frame->getKind() == PEFrameKind::CONDITION) {
    frame->setResult(value);
  } else {
    frame->appendValue(value);
  }
  frame->moveTo(block->getNext());
}

// Asked at the first instance read into a frame: inline.
inline bool PEProcessor::findLendsReads(PEProcessorStackState* frame) {
  // Only a call by a built-in's own name, which settles its borrowed reads
  // before it runs: a name without "@" may be the character's function,
  // which binds what it is given as parameters.
  const PEBlock* call = frame->getOwnerBlock();
  frame->setLendsReads(call && isArgumentFrame(frame->getKind()) && !call->getName().empty() &&
                       call->getName()[0] == '@');
  return frame->getLendsReads() > 0;
}

// A text kept in shared storage is lent as a number is, its copy being one
// that would share the storage. Out of the way of the numbers' reads, which
// the counting loops make most: asked where the read would copy otherwise.
bool PEProcessor::lendText(PEProcessorStackState* frame, PEVariable* read, bool notes) {
  if (frame->getKind() == PEFrameKind::CONDITION) return false;
  if (frame->getLendsReads() < 0 ? !findLendsReads(frame) : frame->getLendsReads() == 0) return false;
  if (!notes) {
    if (!read->holdsSharedText()) return false;
    frame->appendValue(read);
    return true;
  }
  PEValue::TextStamp text;
  if (!read->stampText(text)) return false;
  frame->appendBorrowed(read, text);
  return true;
}

template <bool kNotesBorrowed>
__attribute__((always_inline)) inline void PEProcessor::readVariable(PEProcessorStackState* frame, PEBlock* block,
                                                                     bool notes) {
  PEVariable* variable = block->getVariable();
  PEValue* found = nullptr;
  bool fresh = false;
  // A copy of an instance's scalar that only this frame holds: it goes back to
  // the free list with the frame instead of waiting for the drain.
  bool held = false;
  if (variable == nullptr) {
    found = PEValue::create();
    fresh = true;
  } else if (variable->getScope() == kInstanceScope) {
    bool shared = false;
    const std::string& name = variable->getName();
    PEVariable* read = _instance->readVariable(PEVariableLookupCache::find(block, _instance, variable), name, &shared);
    PEValue::NumberStamp stamp;
    if (shared) {
      found = read;
    } else if (frame->getKind() != PEFrameKind::CONDITION && read->stampNumber(stamp) &&
               (frame->getLendsReads() < 0 ? findLendsReads(frame) : frame->getLendsReads() > 0)) {
      // The variable itself; the call copies it only if it keeps or changes
      // its arguments, or should the variable change before the call.
      if constexpr (kNotesBorrowed) {
        frame->appendBorrowed(read, stamp);
      } else {
        frame->appendValue(read);
      }
      return;
    } else if (lendText(frame, read, kNotesBorrowed && notes)) {
      return;
    } else {
      found = read->copyHeld();
      fresh = true;
      held = true;
    }
  } else if (variable->getScope() == kLocalScope) {
    PEProcessorStackState* scope = innermostScope();
    found = PELocalLookupCache::find(block, scope, variable);
    if (found == nullptr) {
      // The first use of a local creates it.
      PEVariable* copy = variable->clone();
      scope->setLocal(copy->getName(), copy);
      found = copy;
    }
  } else {
    found = variable;
  }
  if (frame->getKind() == PEFrameKind::CONDITION) {
    frame->setResult(fresh ? found : found->clone());
  } else {
    // The variable object itself, so that built-ins can assign through it.
    frame->appendValue(found);
  }
  if (held) found->release();
}

void PEProcessor::executeVariable(PEProcessorStackState* frame, PEBlock* block) {
  readVariable<true>(frame, block);
  frame->moveTo(block->getNext());
}

void PEProcessor::executeLoop(PEProcessorStackState* frame, PEBlock* block) {
  switch (static_cast<PELoopType>(block->getSubtype())) {
    case PELoopType::WHILE:
    case PELoopType::UNTIL:
    case PELoopType::FOR:
      pushTopFrame(PEFrameKind::CONDITION, block->getArgumentLine())->awaitCall(1);
      break;
    case PELoopType::SYNCHRONIZED:
      pushTopFrame(PEFrameKind::SYNCHRONIZED, block->getChildren());
      if (!_instance->tryLock(this)) {
        _instance->enqueueWaiter(this);
        _lockQueued = true;
        _run.waiting = true;
      }
      break;
    case PELoopType::ENDLESS:
      if (block->getChildren()) pushTopFrame(PEFrameKind::LOOP_BODY, block->getChildren());
      // The first pass of a plain loop is counted once.
      if (frame->getLoopCounter() == 0) countCall(block, innermostScope()->getHideLevel());
      break;
    default:
      break;
  }
}

__attribute__((always_inline)) inline void PEProcessor::executeCondition(PEProcessorStackState* /*frame*/,
                                                                           PEBlock* block) {
  pushTopFrame(PEFrameKind::CONDITION, block->getArgumentLine())->awaitCall(1);
}

__attribute__((always_inline)) inline void PEProcessor::continueWhile(PEProcessorStackState* frame, PEBlock* loop,
                                                                        bool truth) {
  const bool runs = isLoop(loop, PELoopType::WHILE) ? truth : !truth;
  if (!runs) {
    movePast(frame, loop);
  } else if (loop->getChildren()) {
    pushTopFrame(PEFrameKind::LOOP_BODY, loop->getChildren());
  }
}

void PEProcessor::continueFor(PEProcessorStackState* frame, PEBlock* loop, PEValue* condition) {
  const double number = condition->getNumber();
  // NaN, negative and huge counts must not reach an undefined conversion.
  int64_t count = 0;
  if (number >= 9.2e18) {
    count = INT64_MAX;
  } else if (number > 0) {
    count = static_cast<int64_t>(number);
  }
  if (count > 0 && loop->getChildren()) {
    frame->setLoopCounter(count);
    pushTopFrame(PEFrameKind::LOOP_BODY, loop->getChildren());
  } else {
    movePast(frame, loop);
  }
}

__attribute__((always_inline)) inline void PEProcessor::continueIf(PEProcessorStackState* frame, PEBlock* block,
                                                                     bool truth) {
  PEBlock* branch = nullptr;
  if (truth) {
    branch = block->getChildren();
  } else if (block->is(PEBlockKind::IFELSE)) {
    branch = block->getElseChain();
  }
  if (branch) {
    pushTopFrame(PEFrameKind::BRANCH, branch);
  } else {
    movePast(frame, block);
  }
}

void PEProcessor::exitSynchronized(PEProcessorStackState* frame, PEBlock* block) {
  leaveLock();
  movePast(frame, block);
}

void PEProcessor::resetFrameCountdown() {
  if (_lastResult != STEP_STATEMENT && _lastResult != STEP_RETURN) return;
  _lastResult = STEP_VALUE;
  PEBlock* current = _top ? _top->getCurrentBlock() : nullptr;
  _frameCountdown = current ? current->countEndingConditionals() : 0;
}

void PEProcessor::dumpFrames() const {
  for (size_t i = _depth; i > 0; --i) {
    const PEBlock* block = _frames[i - 1]->getCurrentBlock();
    if (block) PELog("[%d] %s", static_cast<int>(i), block->getName().c_str());
  }
}

void PEProcessor::dumpScopes() const {
  for (size_t i = _scopeStack.size(); i > 0; --i) {
    const PEBlock* block = _scopeStack[i - 1]->getCurrentBlock();
    if (block) PELog("[%d] %s", static_cast<int>(i), block->getName().c_str());
  }
}

void PEProcessor::pauseAt(PEBlock* block) {
  if (_run.paused) return;
  if (block) {
    if (PEProgramEditor* editor = PEProgramEditor::getInstance()) {
      block->setBreakPointHandler(
          [editor](PEProcessor* processor, PEBlock* at) { return editor->onBreak(processor, at); });
    }
    // A handler that refuses the break (the editor already holds another
    // processor) has installed no way to resume this one: it must not pause.
    const PEBlock::BreakPointHandler handler = block->getBreakPointHandler();
    if (handler && !handler(this, block)) return;
  }
  _run.paused = true;
}
