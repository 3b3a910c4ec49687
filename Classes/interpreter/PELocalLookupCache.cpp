#include "interpreter/PELocalLookupCache.h"

#include "interpreter/PEBlockCacheSlot.h"
#include "interpreter/PEProcessorStackState.h"

std::array<PELocalLookupCache::Entry, PELocalLookupCache::kSlots>& PELocalLookupCache::entries() {
  static auto* made = new std::array<Entry, kSlots>();
  return *made;
}

PEValue* PELocalLookupCache::find(const PEBlock* block, const PEProcessorStackState* scope, const std::string& name,
                                  const std::string& label) {
  Entry& entry = entries()[PEBlockCacheSlot::of(block, kSlots)];
  // The frame still holds the value while its stamp stays.
  if (entry.block == block && entry.scope == scope && entry.stamp == scope->getLocalsStamp() && entry.name == name) {
    return entry.value;
  }
  PEValue* found = scope->findLocal(name);
  if (found == nullptr) found = scope->findLocal(label);
  // Misses are not kept: the caller creates the local, which moves the stamp on.
  if (found == nullptr) return nullptr;
  entry.block = block;
  entry.scope = scope;
  entry.stamp = scope->getLocalsStamp();
  entry.name = name;
  entry.value = found;
  return found;
}
