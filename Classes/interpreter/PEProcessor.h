// One running script: a program block run for one instance, stepped
// cooperatively on the main thread, one step per call of `updateAll`.
//
// Each processor keeps a stack of frames, one for every construct it is inside
// of. Three pieces of state are shared by all processors: the live set that the
// pass walks, the count of processors per (instance, program) that keeps a
// program from running twice on one instance, and the built-in table. None of
// them is locked; they belong to the main thread.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <picojson.h>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "interpreter/PEBuiltinFunction.h"
#include "interpreter/PECallPlan.h"
#include "interpreter/PECallSite.h"
#include "interpreter/PEFrameKind.h"
#include "interpreter/PEStepResult.h"
#include "script/PEObject.h"

class PEBlock;
class PEInstance;
class PEProcessorStackState;
class PEValue;
class PEVariable;

class PEProcessor : public PEObject {
 public:
  // User function calls nested deeper than this stop the processor: a runaway
  // recursion must not take all memory.
  static constexpr int kMaxCallDepth = 10000;

  // ---- Life --------------------------------------------------------------------
  // A started processor in the live set, or null when the instance is gone or
  // off the stage or already runs the program. The live set holds the one
  // reference it is born with; the caller owns nothing. The variables become
  // locals of the program (shared, not copied).
  static PEProcessor* create(PEInstance* instance, PEBlock* program, const std::vector<PEVariable*>& args);
  // Ends the processor at the next pass; its tagged actions stop at once.
  void stop();
  // Ends every live processor at once (when the scene switches projects).
  static void destroyAll();
  // Ends the processor once: it leaves the live set and its reference goes to
  // the autorelease pool.
  void finish();

  // ---- The pass ---------------------------------------------------------------
  // Gives every runnable processor one step; answers how many live processors
  // do not wait.
  static int updateAll();
  // Up to `maxRounds` rounds of `updateAll`, stopping after one that leaves no
  // processor able to go on; `made` tells how many were made. Answers what the
  // last round answered.
  static int updateRounds(int maxRounds, int& made);
  // ---- The group's edge ----
  // What updateRounds does, for a caller that reads its clock between groups
  // of rounds and takes fewer rounds than it asked as a group of its own (the
  // pass): once a round is made, a call or a condition taken at once whose
  // steps do not fit in the rounds left ends the group before it, where
  // updateRounds would take those steps one at a time to make the rounds
  // exact. `made` tells the rounds made, never more than asked.
  static int updateRoundsToEdge(int maxRounds, int& made);
  // The same for the pass, which reads nothing but its clock between its
  // groups: a processor running alone that a group's end stops, still
  // plainly running, brings its marks along at `syncDeferredMarks` rather
  // than at every group's end, where its next group would move most of them
  // again. No more than `maxWalks` of the rounds walk the live list; the
  // rest are steps of one processor running alone.
  static int updateRoundsOfPass(int maxRounds, int maxWalks, int& made);
  // Every mark left where it was by `updateRoundsOfPass` onto the block its
  // frame stands at, for whatever looks next; the pass calls it before its
  // drain.
  static void syncDeferredMarks();
  int step();
  // Whether a processor running alone takes the steps of a call whose
  // argument tree only reads and computes at once (on unless a test compares
  // both ways); what the steps leave is the same either way.
  static void setFusedCalls(bool on) { s_fusedCalls = on; }
  static bool getFusedCalls() { return s_fusedCalls; }
  // Steps taken that way since the process began.
  static uint64_t getFusedStepCount() { return s_fusedSteps; }
  // Whether the steps of loops and conditions take their short ways: the end
  // of a condition frame whose block names no built-in without a call, and,
  // for a processor running alone, a condition whose tree is a call taken at
  // once together with the push of its frame and that frame's end, and a
  // counted loop's body stood up again right after a statement taken at
  // once, pass after pass for a body of that one statement (on unless a test
  // compares both ways); what the steps leave is the same either way.
  static void setShortControlSteps(bool on) { s_shortControlSteps = on; }
  static bool getShortControlSteps() { return s_shortControlSteps; }
  // Steps taken those ways since the process began. Those taken together
  // with a call taken at once (a condition's push and end, a body's
  // restart) count among the steps taken that way too.
  static uint64_t getShortControlStepCount() { return s_shortSteps; }
  // Whether the call of a collected line is made straight when it is the
  // character's function, the project's own return or a built-in that only
  // reads and computes, without the general call's work (on unless a test
  // compares both ways); what the steps leave is the same either way.
  static void setDirectCalls(bool on) { s_directCalls = on; }
  static bool getDirectCalls() { return s_directCalls; }
  // Calls made that way since the process began.
  static uint64_t getDirectCallCount() { return s_directCallCount; }
  // Returns of one read taken with the step that pushes their frame, without
  // it, since the process began (counted among the calls made straight).
  static uint64_t getReturnOfOneReadCount() { return s_returnsOfOneRead; }
  // The program editor's Step while paused at a breakpoint.
  void resetFrameCountdown();
  // Debugging aids: one log line per frame or scope, innermost first.
  void dumpFrames() const;
  void dumpScopes() const;
  void pauseAt(PEBlock* block);

  // ---- Calls --------------------------------------------------------------------
  // Fills the built-in table once; later calls do nothing.
  static void initInternalFunctions();
  // Written at start-up (and by tests adding their own probes), read afterwards.
  static PEBuiltinTable& getBuiltinTable() { return builtinTable(); }
  // The table's size, read without its maker's guard: asked only once a call
  // site was found in the table, which exists from then on.
  static size_t getMadeBuiltinTableSize() { return s_madeBuiltinTable->size(); }
  // The named local of the nearest scope written by the user, created on first
  // use; null when there is no such scope.
  PEValue* getVariable(const std::string& name);
  // What "@return" does: drops every frame above the innermost scope and ends
  // the scope with the value as its result.
  void returnFromScope(PEValue* value);
  // The same with the reference the caller holds, which the scope takes over.
  void returnFromScopeTaking(PEValue* value);

  // ---- Waits and messages -------------------------------------------------------------
  // Waits that long: one frame for nothing, a frame timer for a few frames, a
  // timed wake-up on the instance's sprite (cancelled by `stop`) for longer.
  void sleep(float seconds);
  // Waits that long less the synthesizer's latency, in step with the music: on
  // the sequencer's ticks while its thread runs, else as `sleep`.
  void rest(float seconds);
  // Starts the message's listeners on every listening instance on the stage.
  void broadcastMessage(const std::string& message, const std::vector<PEValue*>& args, int argIndex, bool andWait);
  // A target literal, or a JSON array of them (nested arrays too).
  void sendMessageToTargets(const picojson::value& target, const std::string& message,
                            const std::vector<PEValue*>& args, int argIndex, bool andWait);
  void sendMessageToTarget(const std::string& target, const std::string& message, const std::vector<PEValue*>& args,
                           int argIndex, bool andWait);
  // One processor per listener block on the instance; with `andWait` this
  // processor waits until each of them has ended.
  void startListeners(const std::set<PEBlock*>& listeners, PEInstance* instance, const std::vector<PEValue*>& args,
                      int argIndex, bool andWait);
  // The arguments from `argIndex` on become locals of the program frame, by value.
  static void bindMessageArguments(PEInstance* senderInstance, const std::vector<PEValue*>& args, int argIndex,
                                   PEProcessorStackState* programFrame, PEBlock* listener);
  // "responses" becomes the empty JSON array.
  void resetResponses();
  // Appends the ended program's result to the waiter's "responses".
  void deliverResponse(PEValue* result);

  // ---- Targets of aiming ----------------------------------------------------------------
  // The instance a target form names: a text as `resolveTargetText` reads it;
  // for an array (nested ones too), the candidate nearest to this processor's
  // instance among what its elements name; null for anything else.
  PEInstance* resolveTargetInstance(const picojson::value& target);
  // A character literal: that character's candidate nearest to this processor's
  // instance; an instance literal: that instance while it is alive, this
  // processor's own included; null for any other text.
  PEInstance* resolveTargetText(const std::string& text);

  // ---- Dialogs ------------------------------------------------------------------------
  // Opens a dialog through the program editor's dialog helper and makes the
  // processor wait, held by the dialog, with a stop button that ends the run.
  // The callback gets the tapped button's index and must clear the waiting
  // flag, release the processor and end the dialog itself. False, without
  // waiting, when there is no editor or another dialog is open.
  bool beginDialog(float width, const std::string& title, float titleSize, const std::string& message,
                   float messageSize, float extraHeight, const std::function<void(int)>& callback,
                   const std::vector<std::string>& buttons);
  bool beginDialog(const std::string& title, const std::string& message, const std::function<void(int)>& callback,
                   const std::vector<std::string>& buttons) {
    return beginDialog(300, title, 16, message, 14, 0, callback, buttons);
  }

  // ---- State ----------------------------------------------------------------------
  const char* className() const override { return "PEProcessor"; }
  int getId() const { return _id; }
  PEInstance* getInstance() const { return _instance; }
  PEBlock* getProgramBlock() const { return _programBlock; }
  bool isFinished() const { return _run.finished; }
  bool isEnded() const { return _run.ended; }
  int getStepCount() const { return _stepCount; }
  bool isWaiting() const { return _run.waiting; }
  void setWaiting(bool waiting) { _run.waiting = waiting; }
  bool isPaused() const { return _run.paused; }
  // Continue at a breakpoint: the processor runs on from the next pass.
  void clearPaused() { _run.paused = false; }
  int getPauseDepth() const { return _pauseDepth; }
  int getLastResult() const { return _lastResult; }
  int getFrameCountdown() const { return _frameCountdown; }
  void setResumeHandler(const std::function<void(PEProcessor*)>& handler) { _resumeHandler = handler; }
  const std::string& getEndEventName() const { return _endEventName; }
  void setEndEventName(const std::string& name) { _endEventName = name; }
  PEProcessor* getWaiter() const { return _waiter; }
  const std::set<PEProcessor*>& getAwaited() const { return _awaited; }
  // Links this processor to one that waits for it to end.
  void setWaiter(PEProcessor* waiter);

  // The frames from the program's outwards, innermost last.
  std::span<PEProcessorStackState* const> getFrameStack() const { return {_frames.data(), _depth}; }
  const std::vector<PEProcessorStackState*>& getScopeStack() const { return _scopeStack; }
  PEProcessorStackState* getTopFrame() const { return _top; }

  // The live processors, ordered by address.
  static const std::set<PEProcessor*>& getLiveProcessors();
  // Blocks executed by all processors since the process began; benchmarks
  // report their rate.
  static uint64_t getExecutedBlockCount();
  // How many processors exist for the pair, counting ended ones not yet destroyed.
  static int getRunningCount(PEInstance* instance, PEBlock* program);

 private:
  explicit PEProcessor(PEInstance* instance);
  ~PEProcessor() override;

  static PEBuiltinTable& builtinTable();
  static inline PEBuiltinTable* s_madeBuiltinTable = nullptr;
  // The empty text a frame without a result hands to a reader that only reads
  // it: one value for the process, made with the built-in table before any
  // program runs.
  static PEValue* sharedEmptyText();

  void start(PEBlock* program);
  // ---- The round ----
  // Whether the instance's sprite stands on the stage: what a processor needs
  // to take a step and a listener to start.
  static bool isOnStage(const PEInstance* instance);
  // Not waiting, not finished, not paused, on the stage: the walk would take
  // its step with no more ado.
  bool isPlainRunnable() const;
  // The step of a collected processor and what follows it in the round: the
  // end of a finished one, the result and the pause depth of one that goes on.
  void stepInRound();
  // After a step that set a flag: the end of a finished processor, or the
  // result and the pause depth of one that goes on.
  void settle(int result);
  // What `step` does, written where the round's own loop can take it in.
  int runStep();
  static int countRunnable();
  // Steps of this processor, the only live one, back to back; answers whether
  // it can go on, and `alone` whether it still is the only one. With
  // `toEdge`, `atEdge` tells whether a plan that did not fit ended the lane.
  // With `marksLater`, a lane the rounds or the edge end leaves its marks to
  // `syncDeferredMarks`.
  int runAlone(int maxRounds, int& made, bool& alone, bool toEdge, bool& atEdge, bool marksLater);
  static int updateGroup(int maxRounds, int maxWalks, int& made, bool toEdge, bool marksLater);
  // Leaves this processor's marks to `syncDeferredMarks`, held until then.
  void deferMarks();
  // The processor whose marks wait for `syncDeferredMarks`, held, or null.
  static inline PEProcessor* s_deferredMarks = nullptr;
  // One round over the live list, for any number of processors.
  static int walkRound();
  // ---- Fused calls ----
  // At the call block (the top frame stands on it, or on labels just before
  // it), when its plan holds and its steps fit in the `left` rounds, takes
  // all of them at once and answers how many; else 0 and nothing changed.
  int runFusedCall(PEBlock* call, bool afterLabels, int left);
  // The call's plan when it holds and its steps fit in the `left` rounds,
  // else null (working it out anew when something changed).
  const PECallPlan* heldPlan(PEBlock* call, int left);
  // The plan's reads and calls; the caller counts the steps. The argument
  // frames the steps one by one push and pop only live inside the plan, where
  // nothing can look at them: the plan's calls collect their values in plan
  // records instead, which are never on the stack.
  void runPlan(const PECallPlan& plan);
  // The same for the call of a condition whose frame is left out: answers
  // the value the call delivers, with the reference its frame would hand to
  // the if or loop, and moves no frame.
  PEValue* runConditionPlan(const PECallPlan& plan);
  // Both, written once: with `kValueBack` the outermost call's value comes
  // back instead of going into the top frame.
  template <bool kValueBack>
  PEValue* takePlan(const PECallPlan& plan);
  // A plan of operators computed from its leaves as they lie (the plan's
  // operand steps): answers the outermost result, handed over, or null when
  // a leaf is not where it lies (a local not made yet, a variable no longer
  // local) or an operator gives no value, having changed nothing.
  PEValue* computeOperands(const PECallPlan& plan);
  // The same for a plan of more than one operator.
  PEValue* computeOperandTree(const std::vector<PECallPlan::OperandStep>& steps, PECallPlan::OperandShape shape);
  // The leaf as it lies, or null when it is to be read the usual way.
  const PEValue* operandOf(const PECallPlan::OperandStep& step) const;
  // The same for a leaf that is no local: an instance's variable as read,
  // or null for any other.
  __attribute__((noinline)) const PEValue* instanceOperandOf(PEBlock* leaf) const;
  // The outermost call's end with the value computed, into the top frame, as
  // `endPlannedCall` ends a call that delivers a value.
  void deliverComputed(const PECallPlan::Entry& call, PEValue* value);
  // The call of the record's values; answers what the built-in gave.
  PEValue* makePlannedCall(const PECallPlan::Entry& entry, PEProcessorStackState* record);
  // The outermost call's end, with what its built-in gave: the record lets
  // go of what it holds, its result into the top frame, which moves past the
  // call.
  // With `kValueBack`, the value comes back instead, and the top frame stays.
  template <bool kValueBack>
  PEValue* endPlannedCall(const PECallPlan::Entry& entry, PEProcessorStackState* record, PEValue* result);
  // What a made call gives: held by the frame that made it while the frame
  // is still on the stack.
  void keepCallResult(PEProcessorStackState* frame, PEValue* result) const;
  // What a made call gives, held by the frame or record that made it.
  static void holdCallResult(PEProcessorStackState* frame, PEValue* result);
  // The plan records of the first `count` nesting depths, made on first use.
  // One record per depth is kept for the processor's life: a built-in is
  // handed one in place of the argument frame, and sees in it what it asks of
  // that frame (the collected values, the call block as the owner, the kind,
  // whether reads are lent), while the record answers false to `isOnStack`.
  PEProcessorStackState* const* planRecords(size_t count) {
    if (count > _planRecordCount) [[unlikely]] addPlanRecords(count);
    return _planRecords.data();
  }
  void addPlanRecords(size_t count);
  // The result of a plan's call (the entry's), made into the record: the
  // value it delivers with the reference it holds, as the record's end would
  // hand it over.
  static PEValue* takePlannedResult(const PECallPlan::Entry& entry, PEProcessorStackState* record,
                                    PEValue* result);
  void dropPlanRecords();
  // As many as the deepest plan taken needed, the deepest a plan may be at
  // the most: in place, so that a plan finds them without a load.
  std::array<PEProcessorStackState*, PECallPlan::kMaxDepth + 1> _planRecords{};
  size_t _planRecordCount = 0;
  static inline bool s_fusedCalls = true;
  static inline uint64_t s_fusedSteps = 0;
  // ---- Short loop and condition steps ----
  // Whether ending the condition frame of that block (an if, or a loop that
  // asks a condition) would make a call that runs nothing: its site was
  // found for what runs now, names a built-in that the table does not hold
  // or, without "@", no function of the character with a body, and no call
  // is counted. The end then needs no call, nor what a call may change.
  bool conditionCallsNothing(PEBlock* owner) const;
  // At an if or a loop asking a condition whose line is one call that only
  // reads and computes (labels around it aside), all of whose steps fit in
  // the `left` rounds: the push of the condition frame, the call's steps and
  // the frame's end into the if or loop, at once; answers how many steps
  // were taken (only the push's when the call is taken one by one, 0 when
  // nothing was). With `toEdge`, a condition whose call is taken at once but
  // does not fit answers -1 instead, with nothing taken.
  int runFusedCondition(PEBlock* block, bool afterLabels, int left, bool toEdge);
  // Whether the block's condition line holds one call, labels around it
  // aside, and its own call runs nothing: then kept on its call site for the
  // count of now and the character.
  bool findConditionCall(PEBlock* block, const PECharacter* character);
  // At the end of a loop's body, in the lane: the steps that stand the body
  // up again, with `left` rounds to take them in. A counted loop with passes
  // left takes one, the end of the body's frame; a plain loop two, the end
  // and the loop's step that pushes its body again. Answers the steps
  // taken, 0 with nothing taken for any other frame.
  int restartBody(int left);
  // Right after that restart, for a body of one statement taken at once:
  // the passes after it, each its plan and its restart, while they fit in
  // the rounds; answers the rounds made from `count` on.
  int repeatCountedBody(PEBlock* statement, int count, int maxRounds);
  static inline bool s_shortControlSteps = true;
  static inline uint64_t s_shortSteps = 0;
  // Counts a call of the block on the instance when the character counts calls
  // and the innermost scope is the user's own.
  void countCall(PEBlock* block, int hideLevel);
  // The same for a caller that found the character counting calls.
  void addCallCount(PEBlock* block, int hideLevel);
  void detachWaiterLinks();

  // ---- Frames ----
  // Frames are made in chunks that stay where they are: the first two hold 8,
  // each further one twice as many as the one before, up to 1024.
  static constexpr size_t frameChunkSize(size_t index) {
    return index == 0 ? 8 : std::min<size_t>(size_t{8} << std::min<size_t>(index - 1, 7), 1024);
  }
  // The chunks an ended processor gives back to the next ones, with the
  // storage their frames' lists grew: the first this many of a processor's
  // chunks, and no more than `kSpareFrames` frames in all.
  static constexpr size_t kPooledChunks = 6;
  static constexpr size_t kSpareFrames = 1024;
  struct SpareChunks;
  static SpareChunks& spareChunks();
  PEProcessorStackState* pushFrame(PEFrameKind kind, PEBlock* frameBlock);
  PEProcessorStackState* pushTopFrame(PEFrameKind kind, PEBlock* frameBlock);
  void popFrame();
  void popTopFrame();
  // Makes the next chunk of frames, for a push that found every frame in use.
  void addFrameChunk();
  // Whether the frame is still on the stack: a call asks after it ran, as
  // "@return" takes the frame of its own call off the stack. Nothing pushes a
  // frame inside a built-in's call, so a frame off the stack stays off until
  // the call returns.
  bool isOnStack(const PEProcessorStackState* frame) const;
  // Brings every frame's executing mark to the block it stands at, for
  // whatever looks at the marks next: a test, the tint, the editor.
  void syncMarks();
  // Brings the marks of the scope frames along, before a call: a call may let
  // go of whole programs, and the block a scope stands at keeps every block
  // the frames above it stand at (their lines and bodies are its parts).
  void syncScopeMarks();
  // The same, for a call made by `completeCall`.
  void syncScopeMarksForCall();
  PEProcessorStackState* innermostScope() const { return _scopeStack.back(); }
  // The frame moves to the block after `block`; loop counts start again there.
  static void movePast(PEProcessorStackState* frame, PEBlock* block);

  // ---- Block execution ----
  void executeBlock(PEProcessorStackState* frame, PEBlock* block);
  void executeValue(PEProcessorStackState* frame, PEBlock* block);
  void executeVariable(PEProcessorStackState* frame, PEBlock* block);
  // What a variable block reads into the frame: all of its step but the move.
  // A scalar lent to a built-in's call is noted, so that the call sees what
  // was read should the variable change before it, unless nothing can change
  // it in between (`kNotesBorrowed` false). Taken into the step and the
  // plans: for a template the compiler heeds the attribute on the declaration.
  template <bool kNotesBorrowed>
  // A text is noted only while `notes` holds too: false when nothing can
  // change the variable before the call either.
  __attribute__((always_inline)) void readVariable(PEProcessorStackState* frame, PEBlock* block,
                                                   bool notes = true);
  // Lends the read of an instance's text to a frame that lends reads; false
  // for a value that must be copied.
  bool lendText(PEProcessorStackState* frame, PEVariable* read, bool notes);
  // The value a literal block hands to a frame.
  static PEValue* literalOf(PEBlock* block);
  void executeLoop(PEProcessorStackState* frame, PEBlock* block);
  void executeCondition(PEProcessorStackState* frame, PEBlock* block);
  // The end of the top frame, which ran out of blocks: it hands its value or
  // its pass on to the frame below, or ends the processor. Answers the step's
  // result.
  int endFrame(PEProcessorStackState* top, int result);
  // The frame below an ended call: past the call, or off its chain for a
  // "@return" whose call was made by no built-in.
  static void movePastCall(PEProcessorStackState* frame, PEBlock* call);
  static PEValue* takeReporterValue(PEProcessorStackState* top);
  // The end of a condition frame into the if or loop below, which goes on.
  void endCondition(PEProcessorStackState* top, PEProcessorStackState* below);
  // What the condition's value decides for the if or loop the frame stands
  // at (none: nothing).
  void continueAfterCondition(PEProcessorStackState* frame, PEBlock* block, PEValue* value);
  static void deliverValue(PEProcessorStackState* frame, PEValue* value);
  void continueWhile(PEProcessorStackState* frame, PEBlock* loop, bool truth);
  void continueFor(PEProcessorStackState* frame, PEBlock* loop, PEValue* condition);
  void continueIf(PEProcessorStackState* frame, PEBlock* block, bool truth);
  // What a condition's truth decides for an if, a while or an until loop the
  // frame stands at; false, with nothing done, for any other block (a for
  // loop counts its passes by the value).
  bool continueAfterTruth(PEProcessorStackState* frame, PEBlock* block, bool truth);
  // The truth the outermost operator of a computed plan answers for its
  // operands, with no value made for it: 0 or 1, or -1 when it is not
  // computed so (a plan of another shape, a leaf not where it lies, an inner
  // operator that gives no value).
  int computeTruth(const PECallPlan& plan);
  void exitSynchronized(PEProcessorStackState* frame, PEBlock* block);

  // ---- Calls ----
  void pushCallFrame(PEBlock* block);
  int completeCall(int pausedNow);
  // ---- Calls taken at once ----
  // What completeCall does at a due argument frame whose call is the
  // character's function, the project's own return or a built-in that only
  // reads and computes, without what it asks of other calls. Answers the
  // step's result so far, or -1 with nothing done for any other call (and
  // for calls counted, or nested too deep).
  int completeDirectCall(PEProcessorStackState* frame);
  // What the call block's site stands for, for the character running now,
  // and NONE while calls are counted.
  PECallSite::Direct directCallOf(PEBlock* call) const;
  // Finds what the call block's site stands for, for directCallOf.
  static void findDirectCall(PEBlock* call, PECharacter* character);
  // What completeCall does for the project's own return at its due frame:
  // what was lent to it is copied, and the scope ends with what it is given.
  void returnAtOnce(PEProcessorStackState* frame);
  // What the return does with one value read straight for it, which no frame
  // collected: given back as it is where the frame's would have been, else
  // copied, and the scope ended with it.
  void returnRead(PEValue* given);
  // A return whose line is one read of a local or a literal, taken in the
  // lane with the step that pushes its frame, where nothing could see the
  // frame: answers the steps taken (2), or 0 with nothing done.
  int runReturnOfOneRead(PEBlock* call, bool afterLabels, int left);
  int takeReturnOfOneRead(PEBlock* call, bool afterLabels);
  // What completeCall does for a built-in that only reads and computes, once
  // the scopes' marks are in place: answers whether the call is a statement.
  bool callReaderAtOnce(PEProcessorStackState* frame, PEBlock* call, const PECallSite& site);
  static inline bool s_directCalls = true;
  static inline uint64_t s_directCallCount = 0;
  static inline uint64_t s_returnsOfOneRead = 0;
  // The call block is the one whose argument frame it is.
  bool callInternalFunction(PEProcessorStackState* frame, PEBlock* call, const PECallSite& site);
  // Whether the frame's call is made by a built-in's name, so that a scalar
  // read for it may be the variable itself until the call settles it: found
  // at the frame's first read, then kept on the frame.
  static bool findLendsReads(PEProcessorStackState* frame);
  // Pushes the body of the site's function and binds its parameters, laid
  // out on the site; the definition, when the character has one, tells which
  // inputs take a variable itself.
  void callUserFunction(PEProcessorStackState* frame, PECallSite& site);

  // ---- The instance's lock ----
  // Gives the free lock to the oldest waiter that still runs, which goes on.
  void passLockOn();
  // Lets go of every entry of the lock this processor holds and leaves the
  // lock's queue, passing the lock on; for a processor that ends.
  void giveUpLock();
  // One entry less; passes the lock on when it became free.
  void leaveLock();

  int _id;
  PEInstance* _instance;
  PEBlock* _programBlock = nullptr;
  // Every frame made, in stack order; the first `_depth` are on the stack.
  std::vector<PEProcessorStackState*> _frames;
  std::vector<PEProcessorStackState*> _frameChunks;
  size_t _depth = 0;
  // How many frames `_frames` holds.
  size_t _frameCount = 0;
  // The frames below this place hold their marks on the blocks they stand
  // at; the top frame, and any frame from here on, may have moved on with a
  // plain store, leaving its mark behind. Frames move that way only while
  // they are the top frame: the place comes down to the top frame's at each
  // pop.
  size_t _syncedBelow = 0;
  // The scopes below this index in `_scopeStack` hold their marks where they
  // stand: a scope that is not the innermost is not the top frame, so it
  // cannot move; a scope's pop brings the index down to the new innermost.
  size_t _syncedScopes = 0;
  PEProcessorStackState* _top = nullptr;
  std::vector<PEProcessorStackState*> _scopeStack;
  // What keeps a processor from simply taking its next step, side by side so
  // that the lane of a processor running alone asks all of them in one load
  // after each step: finished, ended, waiting, paused, and `called`, set by
  // every call and by the breakpoint handler, after which the processor's
  // sprite may have left the stage or processors may have started or ended
  // (nothing else a step does touches either).
  struct RunFlags {
    bool finished = false;
    bool ended = false;
    bool waiting = false;
    bool paused = false;
    bool called = false;
    bool unused[3] = {false, false, false};
  };
  static_assert(sizeof(RunFlags) == sizeof(uint64_t));
  // Whether any of the flags is set.
  bool needsLook() const {
    uint64_t word = 0;
    std::memcpy(&word, &_run, sizeof word);
    return word != 0;
  }
  // Whether `called` is the only flag set.
  bool onlyCalled() const {
    uint64_t word = 0;
    std::memcpy(&word, &_run, sizeof word);
    RunFlags called;
    called.called = true;
    uint64_t calledWord = 0;
    std::memcpy(&calledWord, &called, sizeof calledWord);
    return word == calledWord;
  }
  alignas(uint64_t) RunFlags _run;
  int _stepCount = 0;
  int _pauseDepth = 0;
  int _lastResult = STEP_VALUE;
  int _frameCountdown = 0;
  std::function<void(PEProcessor*)> _resumeHandler;
  std::string _endEventName;
  PEProcessor* _waiter = nullptr;
  std::set<PEProcessor*> _awaited;
  // In the queue of the instance's lock, with a SYNCHRONIZED frame that does
  // not hold the lock yet.
  bool _lockQueued = false;
};
