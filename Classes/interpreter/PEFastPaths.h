// The interpreter's fast paths in one place: what each takes at once, what it
// asks before it does (its guard), and how often it was taken, passed over
// and given back to the general step since the process began.
//
// Every fast path leaves what the steps one by one leave: the same step
// counts, the same values, the same frames at every place a test, a break
// point, the highlight or the program editor can look. A guard that says no
// costs a comparison or two; the general step (`PEProcessor::runStep`,
// `completeCall`, `endFrame`) then does the work.
//
// Counts, per path:
// - hit: the path took its steps.
// - miss: the path was asked and its guard said no at once: the shape is not
//   one it takes (no plan for the call, a call that is no reader, more than
//   one processor running...).
// - fallback: the shape is one the path takes, but not this time: it did not
//   fit in the rounds left, a leaf was not where it lies, its frame had to be
//   made after all. The general step takes it.
//
// The paths, in the order a step meets them:
//
// LANE (`PEProcessor::runAlone`): a processor running alone takes its steps
//   back to back, without the walk's collecting and settling.
//   Guard: the live list holds one processor, plainly runnable (not waiting,
//   finished or paused, its sprite on the stage); after a step that made a
//   call, the live list unchanged and the sprite still on the stage.
//   In the scene's pass, a lane that the group's rounds end while its
//   processor goes on leaves the frames' marks to the pass's end, where
//   anything can look at them next (`PEProcessor::syncDeferredMarks`), and
//   its groups grow to more rounds between two readings of the clock than
//   the walks' (`PEInterpreterPass::kMaxLaneRoundsPerReading`).
//   Hit: a lane entered. Miss: a round walked over the live list instead.
//
// PLAN (`PEProcessor::runFusedCall`, `PECallPlan`): at a call block whose
//   whole argument tree only reads and computes (literals, variable reads,
//   calls of readers such as the operators and assignments, or of plain
//   list, text and maths built-ins), every step from the push of its frame to
//   the end of that frame at once, collecting into plan records instead of
//   frames. A call whose block reorders its arguments has them reordered in
//   its record as its frame would; a line ending in the "add an argument"
//   part takes the one step more its frame takes to run out.
//   Guard: in a lane; the plan holds for the count of `PEPlanValidity`
//   (links, shown blocks, definitions, call sites' names, argument orders,
//   the table's entries) and the character; no break point anywhere; calls
//   not counted; the plan's steps fit in the rounds left.
//   Miss: a call whose tree has no plan. Fallback: a plan that does not fit.
//
// COMPUTED (`PEProcessor::computeOperands`): a plan of operators over
//   literals and variables computed from its leaves where they lie, with no
//   records at all. A list's length (one operand) and a list's element (the
//   list and an index, also swapped as the palette lays its index out first)
//   are operators too, so "item (length - 1) of list" or "length of list > 0"
//   is computed as a sum is.
//   Guard: the plan is one of such operators, each taking its operands as
//   they lie or its two swapped, with at most 8 operands waiting; each local
//   is made already and still local; no operator gives no value (a division
//   by zero).
//   A condition's plan whose outermost operator answers a truth (a
//   comparison, an equality, a logical operator) decides its if or while
//   by that truth, with no value made (`PEProcessor::computeTruth`).
//   Miss: a plan that is not of operators. Fallback: a leaf not where it
//   lies or no value; the plan then runs with its records.
//
// CONDITION (`PEProcessor::runFusedCondition`): at an if or a loop asking a
//   condition whose line is one call (labels aside) and whose own call runs
//   nothing: the condition frame's push, the call's plan and the frame's end
//   at once, the value going straight to the if or loop.
//   Guard: in a lane; no break point; calls not counted; at least three
//   rounds left; the call's plan holds and fits (else only the push is taken
//   here).
//   Miss: a condition this path does not take. Fallback: only the push was
//   taken; the call goes one step at a time.
//
// COUNTED_BODY (`PEProcessor::restartBody`, `repeatCountedBody`): a
//   counted loop's body that ran out of blocks with passes left stands up
//   again in place; a body of one statement taken as a plan repeats pass
//   after pass. A forever loop's body stands up again in place too, with the
//   two steps of its end and of the loop's push.
//   Guard: in a lane, right after a statement taken at once; the body frame
//   holds nothing but its mark; the loop is a counted one with passes left,
//   or a forever loop with a body, no break point set and two rounds left.
//   Hit: a pass restarted here. Fallback: a counted pass restarted by the
//   general step's end of the body frame.
//
// DIRECT_CALL (`PEProcessor::completeDirectCall`, `PECallSite::Direct`): a
//   due argument frame whose call is the character's function with a body,
//   the project's own "@return", or a built-in that only reads and computes
//   is made straight, without the general call's lookups.
//   Guard: the call site found for the count of `PEPlanValidity` and the
//   character; calls not counted; a user function not nested past the
//   limit.
//   Miss: any other call, made by `completeCall`.
//
// RETURN_OF_ONE_READ (`PEProcessor::runReturnOfOneRead`): in a lane, the two
//   steps of a "@return" whose line is one literal or local read, without the
//   frame that would hold the one value.
//   Guard: calls made straight and none counted; no break point; no block of
//   the line shown; the innermost scope is a function's, with no
//   synchronized body above it; the local made already; two rounds left.
//   Fallback: any of these said no; the steps go one by one.
//
// CONDITION_END (`PEProcessor::runStep`): the end of a condition frame whose
//   if or loop names nothing to call (a name with "@" that the table does not
//   hold, or one without "@" that names no function with a body of the
//   character) is made without a call.
//   Guard: the block's call site found for the definitions, the character
//   and the table of now; calls not counted.
//   Miss: the condition's end goes through `completeCall`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class PEFastPaths {
 public:
  enum class Path : uint8_t {
    LANE,
    PLAN,
    COMPUTED,
    CONDITION,
    COUNTED_BODY,
    DIRECT_CALL,
    RETURN_OF_ONE_READ,
    CONDITION_END,
  };
  static constexpr size_t kPathCount = 8;

  // Zero when value-initialized, as the counts start.
  struct Counts {
    uint64_t hits;
    uint64_t misses;
    uint64_t fallbacks;
  };

  static void hit(Path path, uint64_t times = 1) { s_counts[index(path)].hits += times; }
  static void miss(Path path) { ++s_counts[index(path)].misses; }
  static void fallback(Path path) { ++s_counts[index(path)].fallbacks; }

  // The path's counts since the last reset. A few hits are not counted
  // where they are taken but worked out from what is counted there anyway:
  // a plan taken once is computed, falls back or is not computed, and the
  // calls made straight and the returns of one read are counted by the
  // processor already.
  static Counts counts(Path path);
  // The path's name as this header writes it.
  static const char* name(Path path) {
    static constexpr std::array<const char*, kPathCount> kNames = {
        "LANE", "PLAN", "COMPUTED", "CONDITION", "COUNTED_BODY", "DIRECT_CALL", "RETURN_OF_ONE_READ",
        "CONDITION_END"};
    return kNames[index(path)];
  }
  static void reset();

 private:
  static constexpr size_t index(Path path) { return static_cast<size_t>(path); }
  static inline std::array<Counts, kPathCount> s_counts{};
  // The processor's own counts at the last reset.
  static inline uint64_t s_directCallsAtReset = 0;
  static inline uint64_t s_returnsOfOneReadAtReset = 0;
};
