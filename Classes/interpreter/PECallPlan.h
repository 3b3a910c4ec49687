// What the steps of a call block come to when its whole argument tree only
// reads and computes: every slot of its line is a literal, a variable read or
// again such a call, and every call names a built-in that only reads its
// arguments (the operators, the assignments) or a plain one (list, text and
// maths built-ins, which may also change variables and lists; nested calls
// are reporters, the outermost may also be a statement). Such built-ins start
// and end no processors, wait on nothing and take no sprite off the stage,
// so a processor running alone can take all the steps from standing on the
// call until its value is delivered at once: nothing can look at it in
// between.
//
// The plan lists, in the order the steps meet them, the pushes of the call
// frames, the leaves read into them and the calls made, and counts the steps
// the one-by-one way takes. It is worked out once for the call block and
// holds while the key it was worked out for stays: the blocks' links, which
// blocks are shown, the characters' definitions, the character running it,
// the built-in table's size and the call sites' renames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PEBlock;
class PECharacter;

class PECallPlan {
 public:
  enum class Op : uint8_t {
    // A call block stands up its argument frame (one step).
    PUSH,
    // A literal or a variable read into the top frame (one step each).
    VALUE,
    VARIABLE,
    // The top frame's call is made and the frame ends into the one below.
    CALL,
  };
  struct Entry {
    PEBlock* block;
    Op op;
    // For CALL: whether the call is the outermost one, whose frame ends into
    // a frame outside the plan.
    bool outermost;
    // For PUSH: whether reads into the frame may lend the variable itself
    // (the call names a built-in that only reads by its own name).
    bool lends;
  };
  struct Key {
    uint64_t links = 0;
    uint64_t shown = 0;
    uint64_t definitions = 0;
    uint64_t renames = 0;
    const PECharacter* character = nullptr;
    size_t tableSize = 0;

    // The generations together: each only ever grows, so their sum grows
    // whenever any of them changes, and one number stands for all four.
    // Never 0, as each starts at 1 at least.
    static uint64_t sumOf(uint64_t links, uint64_t shown, uint64_t definitions, uint64_t renames) {
      return links + shown + definitions + renames;
    }
    uint64_t generations() const { return sumOf(links, shown, definitions, renames); }
  };

  // Deeper trees or longer plans take their steps one by one: a plan stays
  // small, and working one out never recurses far.
  static constexpr int kMaxDepth = 32;
  static constexpr size_t kMaxEntries = 256;

  // Whether the plan was worked out (fusable or not) for a key of these
  // generations' sum, character and table size: what a call asks every time,
  // in three comparisons.
  bool holdsFor(uint64_t generations, const PECharacter* character, size_t tableSize) const {
    return _generations == generations && _key.character == character && _key.tableSize == tableSize;
  }
  // Works the plan out anew for the call block under the key. A tree that is
  // not pure, or whose call sites were not all found under the key yet (a
  // call not made since the definitions changed), gives no plan; only the
  // first is kept as an answer for the key, the second is asked again.
  void make(PEBlock* call, const Key& key);
  void forget() { _generations = 0; }

  // The steps the plan stands for; 0 when the call's steps are taken one by one.
  int32_t getSteps() const { return _steps; }
  // How many blocks those steps execute: the pushes and the leaves.
  uint32_t getExecutedBlocks() const { return _executedBlocks; }
  const std::vector<Entry>& getEntries() const { return _entries; }
  // Whether the plan makes one call only, right after its reads.
  bool isFlat() const { return _calls.size() == 1; }
  // The call blocks, innermost first, as the calls are made.
  const std::vector<PEBlock*>& getCalls() const { return _calls; }

 private:
  // Adds the entries of the call and answers its steps, or 0 when the tree
  // is not pure (`settled` false when it might be once its calls are made).
  int32_t addCall(PEBlock* call, const Key& key, int depth, bool& settled);

  Key _key;
  // The sum of the key's generations once the plan is made for it, else 0.
  uint64_t _generations = 0;
  int32_t _steps = 0;
  uint32_t _executedBlocks = 0;
  std::vector<Entry> _entries;
  std::vector<PEBlock*> _calls;
};
