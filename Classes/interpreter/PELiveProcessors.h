// The processors that have started and not ended, in ascending address order,
// both as a set (what `PEProcessor::getLiveProcessors` shows) and as a flat
// list that the pass walks at every round without following tree nodes. A
// count of changes tells a walk that the list moved under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

class PEProcessor;

class PELiveProcessors {
 public:
  static const std::set<PEProcessor*>& set() { return storage().set; }
  static const std::vector<PEProcessor*>& list() { return storage().list; }
  // Moves on at every insertion and removal. A plain static, so that the
  // processor asking after every call reads it without first asking whether
  // the storage was made.
  static uint64_t changes() { return s_changes; }

  static void insert(PEProcessor* processor);
  static void erase(PEProcessor* processor);
  static void clear();

  // The place in `list` of the first processor after `processor` by address.
  static size_t placeAfter(const PEProcessor* processor);

 private:
  struct Storage {
    std::set<PEProcessor*> set;
    std::vector<PEProcessor*> list;
  };
  static inline uint64_t s_changes = 0;
  static Storage& storage() {
    static Storage* made = new Storage();
    return *made;
  }
};
