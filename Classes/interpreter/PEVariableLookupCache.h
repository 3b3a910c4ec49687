// The instance variables that recent blocks found by name, so that a block
// reading or changing a variable in a loop looks the name up in the instance's
// map once rather than at every step. An entry answers only for the block and
// the instance it was found for, while no instance has gained, replaced or lost
// a variable since (the instances' variable generation) and while neither the
// variable that names it nor the one found has been given a name since (their
// name stamps): two number comparisons rather than a comparison of texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "interpreter/PEBlockCacheSlot.h"
#include "script/PEVariable.h"
#include "stage/PEInstance.h"

class PEBlock;

class PEVariableLookupCache {
 public:
  // The instance's own variable of the name `named` has, as
  // `PEInstance::findOrCreateVariable` answers it; the block is the one that
  // asks.
  static PEVariable* find(const PEBlock* block, PEInstance* instance, const PEVariable* named) {
    const Entry& entry = entries[PEBlockCacheSlot::of(block, kSlots)];
    // The variable found is still held by the instance while the generation
    // stays, so reading its stamp is safe.
    if (entry.block == block && entry.instance == instance && entry.named == named &&
        entry.generation == PEInstance::getVariableGeneration() && entry.namedStamp == named->getNameStamp() &&
        entry.variableStamp == entry.variable->getNameStamp()) {
      return entry.variable;
    }
    return lookUp(block, instance, named);
  }

 private:
  struct Entry {
    const PEBlock* block = nullptr;
    const PEInstance* instance = nullptr;
    const PEVariable* named = nullptr;
    uint64_t generation = 0;
    uint64_t namedStamp = 0;
    uint64_t variableStamp = 0;
    PEVariable* variable = nullptr;
  };
  static constexpr size_t kSlots = 256;
  static PEVariable* lookUp(const PEBlock* block, PEInstance* instance, const PEVariable* named);
  static std::array<Entry, kSlots> entries;
};
