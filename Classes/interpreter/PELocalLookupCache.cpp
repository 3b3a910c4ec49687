#include "interpreter/PELocalLookupCache.h"

PEValue* PELocalLookupCache::lookUp(PEBlock* block, const PEProcessorStackState* scope, const PEVariable* named) {
  const int place = scope->findLocalPlace(named->getName());
  if (place < 0) {
    // Found under the label only, the place is not kept: a local later set
    // under the name would be the one to find. Misses are not kept either.
    return scope->findLocal(named->getLabel());
  }
  const PEProcessorStackState::Local& local = scope->getLocal(static_cast<size_t>(place));
  block->getVariableSite().local =
      PEVariableSite::Local{named, named->getNameStamp(), local.key, static_cast<size_t>(place)};
  return local.value;
}
