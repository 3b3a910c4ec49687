// The locals that recent variable blocks found in their scope frames, so that
// a block reading a local in a loop looks its name up in the frame's map once
// rather than at every step. An entry answers only for the block and the frame
// it was found in, while the frame's locals stamp stays (no local was set and
// the frame was not emptied or reused since) and while the block's variable
// has not been given a name since (its name stamp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class PEBlock;
class PEProcessorStackState;
class PEValue;
class PEVariable;

class PELocalLookupCache {
 public:
  // The local of the scope under the name of `named`, else under its label, as
  // `findLocal` answers it; null when the scope has neither.
  static PEValue* find(const PEBlock* block, const PEProcessorStackState* scope, const PEVariable* named);

 private:
  struct Entry {
    const PEBlock* block = nullptr;
    const PEProcessorStackState* scope = nullptr;
    uint64_t stamp = 0;
    const PEVariable* named = nullptr;
    uint64_t namedStamp = 0;
    PEValue* value = nullptr;
  };
  static constexpr size_t kSlots = 256;
  static std::array<Entry, kSlots> entries;
};
