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
// the one-by-one way takes. Each entry carries what running it needs (the
// frame a push stands up, the function a call makes and its name, where the
// frame below moves after the outermost call), so that running a plan chases
// no call site and asks no block its kind. It is worked out once for the call
// block and holds, for the character running it, while the process-wide
// count of everything it was worked out from stays (`PEPlanValidity`): the
// blocks' links and which are shown, the characters' definitions, the call
// sites' names, the arguments' order and the built-in table's entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/PEArgumentReadingBuiltins.h"
#include "interpreter/PEBuiltinFunction.h"
#include "interpreter/PEFrameKind.h"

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
    // For PUSH: the first block of the call's line, where its argument frame
    // stands up. For the outermost CALL: the block the frame below moves on
    // to (none after a "@return" action, whose frame leaves its chain).
    PEBlock* next;
    // For CALL: the built-in's function and the name it is called with. For
    // an operator delivering a value, the function that hands its result
    // over (`handsOver`).
    PEBuiltinFunction::Pointer function;
    const std::string* name;
    Op op;
    // For CALL: whether the call is the outermost one, whose frame ends into
    // a frame outside the plan.
    bool outermost;
    // For PUSH: whether reads into the frame may lend the variable itself
    // (the call names a built-in that only reads by its own name).
    bool lends;
    // For CALL: whether the call is a statement, which delivers no value.
    bool statement;
    // For CALL: whether the function hands its result over, held once by the
    // plan and not autoreleased, rather than leaving it to the autorelease
    // set.
    bool handsOver;
    // For PUSH: the kind of the argument frame.
    PEFrameKind kind;
    // For CALL: the call block's argument order when it reorders the values
    // the record collects (two or more), else null.
    const std::vector<int32_t>* order;
    // For CALL: whether that order only swaps the two values collected, the
    // palette's usual order: the record swaps them in place.
    bool swaps;
  };
  // A plan of operators only, each over its operands (two, or one for a
  // list's length) that are literals, variable reads or again such
  // operators, in the order the steps meet them, pushes left out: the leaves
  // can be read where they lie and the operators computed from what was read
  // (`PEArgumentReadingBuiltins::findOperands`), which is what the records
  // would collect and the calls give, without the records.
  struct OperandStep {
    // For VALUE and VARIABLE: the leaf.
    PEBlock* leaf;
    // For CALL: the operator of the operands before it.
    PEArgumentReadingBuiltins::Operands operands;
    Op op;
    // For CALL: how many operands it takes, and whether its block's order
    // swaps its two (the palette's list element: the index, then the list).
    uint8_t arity = 2;
    bool swapped = false;
  };
  // The shapes of operand steps computed without the stack, told apart once
  // when the plan is made: one operator over two leaves, an operator over
  // such an operator and a leaf (each taking its two as they lie), or any
  // other tree.
  enum class OperandShape : uint8_t { OPERATOR_OF_LEAVES, OPERATOR_OF_OPERATOR_AND_LEAF, TREE };
  // What a plan is worked out under: the count it holds while, the
  // definitions and table size the call sites it takes in must have been
  // found at, and the character running it.
  struct Key {
    uint64_t validity = 0;
    uint64_t definitions = 0;
    const PECharacter* character = nullptr;
    size_t tableSize = 0;

    // The key of now, for the character.
    static Key current(const PECharacter* character);
  };

  // Deeper trees or longer plans take their steps one by one: a plan stays
  // small, and working one out never recurses far.
  static constexpr int kMaxDepth = 32;
  static constexpr size_t kMaxEntries = 256;
  // Operands read or computed and not used yet, at the most, for a plan of
  // operators to be computed from its leaves: a small stack in place.
  static constexpr size_t kMaxPendingOperands = 8;

  // Whether the plan was worked out (fusable or not) at the count of now, for
  // the character: what a call asks every time.
  bool holdsFor(uint64_t validity, const PECharacter* character) const {
    return _validity == validity && _character == character;
  }
  // Works the plan out anew for the call block under the key. A tree that is
  // not pure, or whose call sites were not all found under the key yet (a
  // call not made since the definitions changed), gives no plan; only the
  // first is kept as an answer for the key, the second is asked again.
  void make(PEBlock* call, const Key& key);
  void forget() { _validity = 0; }

  // The steps the plan stands for; 0 when the call's steps are taken one by one.
  int32_t getSteps() const { return _steps; }
  // How many blocks those steps execute: the pushes and the leaves.
  uint32_t getExecutedBlocks() const { return _executedBlocks; }
  const std::vector<Entry>& getEntries() const { return _entries; }
  // How many calls the plan has pushed and not made at the most: the records
  // it needs.
  size_t getDepth() const { return _depth; }
  // Whether the plan makes one call only, right after its reads.
  bool isFlat() const { return _flat; }
  // Whether the outermost call is a statement, which delivers no value.
  bool deliversNothing() const { return _statement; }
  // Whether a nested call may change a variable (an assignment, a plain
  // built-in): a variable lent to a call around it is then noted at its read
  // and settled before the call. Without one, a variable read into any call
  // of the plan still holds what was read when that call is made.
  bool mayChangeReads() const { return _readsChange; }
  // Whether the plan is one of operators over their leaves (`getOperandSteps`):
  // a flag beside the others a plan asks, for the plans that are not.
  bool isComputed() const { return _computed; }
  // The plan as operators over their leaves, or none when it is not one.
  const std::vector<OperandStep>& getOperandSteps() const { return _operandSteps; }
  // For such a plan: the shape of its operand steps.
  OperandShape getOperandShape() const { return _operandShape; }
  // For such a plan whose outermost operator answers a truth (a comparison,
  // an equality, a logical operator): that operator's truth of its two
  // operands, else null.
  PEArgumentReadingBuiltins::Truth getTruth() const { return _truth; }

 private:
  // Adds the entries of the call and answers its steps, or 0 when the tree
  // is not pure (`settled` false when it might be once its calls are made).
  int32_t addCall(PEBlock* call, const Key& key, int depth, bool& settled);
  // The operand steps of the entries, when every call is an operator of its
  // operands in the order they lie (or swapped) and every variable read a
  // local or an instance's.
  void findOperandSteps();

  // The count the plan was made at and holds while, else 0, and the
  // character it was made for.
  uint64_t _validity = 0;
  const PECharacter* _character = nullptr;
  int32_t _steps = 0;
  uint32_t _executedBlocks = 0;
  size_t _depth = 0;
  bool _flat = false;
  bool _statement = false;
  bool _computed = false;
  bool _readsChange = false;
  std::vector<Entry> _entries;
  std::vector<OperandStep> _operandSteps;
  OperandShape _operandShape = OperandShape::TREE;
  PEArgumentReadingBuiltins::Truth _truth = nullptr;
};
