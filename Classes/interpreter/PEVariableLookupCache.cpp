#include "interpreter/PEVariableLookupCache.h"

std::array<PEVariableLookupCache::Entry, PEVariableLookupCache::kSlots> PEVariableLookupCache::entries;

PEVariable* PEVariableLookupCache::lookUp(const PEBlock* block, PEInstance* instance, const PEVariable* named) {
  Entry& entry = entries[PEBlockCacheSlot::of(block, kSlots)];
  const uint64_t generation = PEInstance::getVariableGeneration();
  PEVariable* variable = nullptr;
  if (entry.block == block && entry.instance == instance && entry.generation == generation &&
      entry.variable->getName() == named->getName()) {
    // Another variable of the same name asks (a copy read for the call):
    // compared by name, as the stamps cannot tell.
    variable = entry.variable;
  } else {
    variable = instance->findOrCreateVariable(named->getName());
  }
  // Read after the lookup: creating the variable moves the generation on.
  entry = Entry{block,
                instance,
                named,
                PEInstance::getVariableGeneration(),
                named->getNameStamp(),
                variable->getNameStamp(),
                variable};
  return variable;
}
