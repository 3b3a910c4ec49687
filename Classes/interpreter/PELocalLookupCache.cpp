#include "interpreter/PELocalLookupCache.h"

PEValue* PELocalLookupCache::lookUp(PEBlock* block, const PEProcessorStackState* scope, const PEVariable* named) {
  PEValue* found = scope->findLocal(named->getName());
  if (found == nullptr) found = scope->findLocal(named->getLabel());
  // Misses are not kept: the caller creates the local, which moves the stamp on.
  if (found == nullptr) return nullptr;
  block->getVariableSite().local =
      PEVariableSite::Local{scope, scope->getLocalsStamp(), named, named->getNameStamp(), found};
  return found;
}
