// What a call block's name stands for, found once and kept on the block: the
// built-in of the table and the character's user function with its
// definition. A call then looks nothing up by name. The entry holds while the
// characters' functions and definitions stay (their generation), the built-in
// table keeps its size and the block runs for the same character; a renamed
// block forgets it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/PEArgumentReadingBuiltins.h"
#include "interpreter/PEBuiltinFunction.h"
#include "interpreter/PECallPlan.h"
#include "interpreter/PEPlanValidity.h"

class PEBlock;
class PECharacter;

struct PECallSite {
  // 0 until found; then the characters' definition generation it was found at.
  uint64_t generation = 0;
  size_t tableSize = 0;
  const PECharacter* character = nullptr;
  // The built-in the call runs: by the block's own name when it begins with
  // "@", else by that name with "@" before it (what runs when the character
  // has no function of the name with a body).
  const PEBuiltinFunction* builtin = nullptr;
  // The name the built-in is called with.
  std::string builtinName;
  // The built-in's function when it only reads its arguments, else null: a
  // call asks the table's entry whether it still holds that function, since a
  // probe may replace the entry while the table keeps its size.
  PEArgumentReadingBuiltins::Pointer reader = nullptr;
  // The one place that says whether a fused plan may take the call in: the
  // built-in's function when it was noted as a reader or as plain (which
  // kind: `reader` set or not), null for any other. Asked of the table's
  // entry like `reader`; only a reader's frame is lent variables.
  PEBuiltinFunction::Pointer fusable = nullptr;
  // For a name without "@": the character's function and its definition.
  PEBlock* function = nullptr;
  PEBlock* definition = nullptr;
  // The block's name begins with "@": it calls a built-in only.
  bool namesBuiltin = false;
  // How many values the call's line collects (its blocks that are not
  // labels), counted at the blocks' link generation `slotsGeneration` (0:
  // not counted). A name change leaves it: only links change the count.
  int32_t slots = 0;
  uint64_t slotsGeneration = 0;
  // The call's steps taken at once, when its argument tree only reads and
  // computes.
  PECallPlan plan;
  // Where the function's parameters bind, laid out at the count of
  // `PEPlanValidity` in `parametersValidity` (0: not laid out): a call binds
  // without walking the function's header and its definition again. The
  // blocks come from the links and the definitions, which move the count on;
  // what the blocks hold (a parameter's variable and name, an input's type)
  // is read at each call.
  // The variable blocks of the function's header, in their order.
  std::vector<PEBlock*> parameters;
  // The definition's inputs in their order: the one at a value's place tells
  // whether it takes a variable itself.
  std::vector<const PEBlock*> inputs;
  uint64_t parametersValidity = 0;
  // For an if or a loop asking a condition, whose own call runs nothing: the
  // call its condition line holds, labels around it aside, as found while
  // the plans' count stood at `validity` for the character (0: not found,
  // or the line holds no such call), whether a label before the call is
  // shown, and whether only labels, none of them shown, follow it. All of
  // it changes only as links, shown blocks, definitions or the table change,
  // which move the count on.
  struct Condition {
    uint64_t validity = 0;
    const PECharacter* character = nullptr;
    PEBlock* call = nullptr;
    bool labelShown = false;
    bool endsUnshown = false;
  };
  Condition condition;
  // What the call is when it is made straight as its line is collected: the
  // character's function with a body, the project's own return as the table
  // holds it (with the arguments in their order), a built-in that only reads
  // and computes (its arguments reordered as for any built-in), or none of
  // them (the call goes the general
  // way), as found while the plans' count stood at `validity` for the
  // character (0: not found). The definitions, links, table entries and
  // argument orders it comes from all move the count on. A return whose
  // line is one literal or variable block, labels aside, is told apart, as
  // the lane may take it with the step that pushes its frame.
  enum class Direct : uint8_t { NONE, USER_FUNCTION, RETURN, RETURN_OF_ONE_READ, READER };
  struct DirectCall {
    uint64_t validity = 0;
    const PECharacter* character = nullptr;
    Direct kind = Direct::NONE;
  };
  DirectCall direct;

  // Whether what the site holds was found for these definitions, this
  // character and a table of this size: then nothing need be looked up
  // again. A site found once was found in the table, which exists from then
  // on.
  bool isFoundFor(uint64_t definitions, const PECharacter* by, size_t builtins) const {
    return generation == definitions && character == by && tableSize == builtins;
  }

  // A renamed block forgets what its name stood for; the plans of the calls
  // around it, which took it in, are made again.
  void forget() {
    generation = 0;
    PEPlanValidity::changed();
  }
};
