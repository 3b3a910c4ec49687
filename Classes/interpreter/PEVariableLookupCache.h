// The instance variables that recent blocks found by name, so that a block
// reading or changing a variable in a loop looks the name up in the instance's
// map once rather than at every step. An entry answers only for the block and
// the instance it was found for, while no instance has gained, replaced or lost
// a variable since (the instances' variable generation) and while the variable
// still has the name asked for.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class PEBlock;
class PEInstance;
class PEVariable;

class PEVariableLookupCache {
 public:
  // The instance's own variable of the name, as `PEInstance::findOrCreateVariable`
  // answers it; the block is the one that asks.
  static PEVariable* find(const PEBlock* block, PEInstance* instance, const std::string& name);

 private:
  struct Entry {
    const PEBlock* block = nullptr;
    const PEInstance* instance = nullptr;
    uint64_t generation = 0;
    PEVariable* variable = nullptr;
  };
  static constexpr size_t kSlots = 256;
  static std::array<Entry, kSlots>& entries();
};
