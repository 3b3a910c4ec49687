#include "interpreter/PEVariableLookupCache.h"

#include "interpreter/PEBlockCacheSlot.h"
#include "script/PEVariable.h"
#include "stage/PEInstance.h"

std::array<PEVariableLookupCache::Entry, PEVariableLookupCache::kSlots>& PEVariableLookupCache::entries() {
  static auto* made = new std::array<Entry, kSlots>();
  return *made;
}

PEVariable* PEVariableLookupCache::find(const PEBlock* block, PEInstance* instance, const std::string& name) {
  const uint64_t generation = PEInstance::getVariableGeneration();
  Entry& entry = entries()[PEBlockCacheSlot::of(block, kSlots)];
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
