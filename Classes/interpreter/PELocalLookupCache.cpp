#include "interpreter/PELocalLookupCache.h"

#include "interpreter/PEBlockCacheSlot.h"
#include "interpreter/PEProcessorStackState.h"
#include "script/PEVariable.h"

std::array<PELocalLookupCache::Entry, PELocalLookupCache::kSlots> PELocalLookupCache::entries;

PEValue* PELocalLookupCache::find(const PEBlock* block, const PEProcessorStackState* scope, const PEVariable* named) {
  Entry& entry = entries[PEBlockCacheSlot::of(block, kSlots)];
  // The frame still holds the value while its stamp stays.
  if (entry.block == block && entry.scope == scope && entry.stamp == scope->getLocalsStamp() && entry.named == named &&
      entry.namedStamp == named->getNameStamp()) {
    return entry.value;
  }
  PEValue* found = scope->findLocal(named->getName());
  if (found == nullptr) found = scope->findLocal(named->getLabel());
  // Misses are not kept: the caller creates the local, which moves the stamp on.
  if (found == nullptr) return nullptr;
  entry = Entry{block, scope, scope->getLocalsStamp(), named, named->getNameStamp(), found};
  return found;
}
