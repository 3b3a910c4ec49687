// The instance variable a block found by name, kept on the block, so that a
// block reading or changing a variable in a loop looks the name up in the
// instance's map once rather than at every step. The entry answers only for the
// instance and the naming variable it was found for, while no instance has
// gained, replaced or lost a variable since (the instances' variable
// generation) and while neither the variable that names it nor the one found
// has been given a name since (their name stamps): number comparisons rather
// than a comparison of texts.
#pragma once

#include "blocks/PEBlock.h"
#include "interpreter/PEVariableSite.h"
#include "script/PEVariable.h"
#include "stage/PEInstance.h"

class PEVariableLookupCache {
 public:
  // The instance's own variable of the name `named` has, as
  // `PEInstance::findOrCreateVariable` answers it; the block is the one that
  // asks.
  static PEVariable* find(PEBlock* block, PEInstance* instance, const PEVariable* named) {
    const PEVariableSite::Instance& entry = block->getVariableSite().instance;
    // The variable found is still held by the instance while the generation
    // stays, so reading its stamp is safe.
    if (entry.instance == instance && entry.named == named &&
        entry.generation == PEInstance::getVariableGeneration() && entry.namedStamp == named->getNameStamp() &&
        entry.variableStamp == entry.variable->getNameStamp()) {
      return entry.variable;
    }
    return lookUp(block, instance, named);
  }

 private:
  static PEVariable* lookUp(PEBlock* block, PEInstance* instance, const PEVariable* named);
};
