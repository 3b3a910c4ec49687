#include "interpreter/PEVariableLookupCache.h"

#include "script/PEVariable.h"
#include "stage/PEInstance.h"

std::array<PEVariableLookupCache::Entry, PEVariableLookupCache::kSlots>& PEVariableLookupCache::entries() {
  static auto* made = new std::array<Entry, kSlots>();
  return *made;
}

PEVariable* PEVariableLookupCache::find(const PEBlock* block, PEInstance* instance, const std::string& name) {
  const uint64_t generation = PEInstance::getVariableGeneration();
  const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block)) * 0x9E3779B97F4A7C15ull;
  Entry& entry = entries()[static_cast<size_t>(mixed >> 56) % kSlots];
  // The variable is still held by the instance while the generation stays, so
  // reading its name is safe; a block renamed in the editor misses here.
  if (entry.block == block && entry.instance == instance && entry.generation == generation &&
      entry.variable->getName() == name) {
    return entry.variable;
  }
  PEVariable* variable = instance->findOrCreateVariable(name);
  // Read after the lookup: creating the variable moves the generation on.
  entry = Entry{block, instance, PEInstance::getVariableGeneration(), variable};
  return variable;
}
