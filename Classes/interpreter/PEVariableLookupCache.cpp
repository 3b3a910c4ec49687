#include "interpreter/PEVariableLookupCache.h"

PEVariable* PEVariableLookupCache::lookUp(PEBlock* block, PEInstance* instance, const PEVariable* named) {
  PEVariableSite::Instance& entry = block->getVariableSite().instance;
  const uint64_t generation = PEInstance::getVariableGeneration();
  PEVariable* variable = nullptr;
  if (entry.instance == instance && entry.generation == generation && entry.variable != nullptr &&
      entry.variable->getName() == named->getName()) {
    // Another variable of the same name asks (a copy read for the call):
    // compared by name, as the stamps cannot tell.
    variable = entry.variable;
  } else {
    variable = instance->findOrCreateVariable(named->getName());
  }
  // Read after the lookup: creating the variable moves the generation on.
  entry = PEVariableSite::Instance{instance,
                                   named,
                                   PEInstance::getVariableGeneration(),
                                   named->getNameStamp(),
                                   variable->getNameStamp(),
                                   variable};
  return variable;
}
