/*
 * Keeps the set and the address-sorted list equal: insert and erase ask the set first, so a repeat
 * touches neither the list nor the change count.
 */
#include "interpreter/PELiveProcessors.h"

#include <algorithm>
#include <functional>

void PELiveProcessors::insert(PEProcessor* processor) {
  Storage& live = storage();
  if (!live.set.insert(processor).second) return;
  live.list.insert(std::lower_bound(live.list.begin(), live.list.end(), processor, std::less<>()), processor);
  ++s_changes;
}

void PELiveProcessors::erase(PEProcessor* processor) {
  Storage& live = storage();
  if (live.set.erase(processor) == 0) return;
  auto found = std::lower_bound(live.list.begin(), live.list.end(), processor, std::less<>());
  if (found != live.list.end() && *found == processor) live.list.erase(found);
  ++s_changes;
}

void PELiveProcessors::clear() {
  Storage& live = storage();
  live.set.clear();
  live.list.clear();
  ++s_changes;
}

// Compares addresses only: with processors at 10, 20 and 30, both 20 and 25 give 2, so the
// processor asked about need not be in the list.
size_t PELiveProcessors::placeAfter(const PEProcessor* processor) {
  const std::vector<PEProcessor*>& list = storage().list;
  return static_cast<size_t>(
      std::upper_bound(list.begin(), list.end(), processor, std::less<>()) - list.begin());
}
