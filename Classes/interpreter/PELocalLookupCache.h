// The locals that recent variable blocks found in their scope frames, so that
// a block reading a local in a loop looks its name up in the frame's map once
// rather than at every step. An entry answers only for the block and the frame
// it was found in, while the frame's locals stamp stays (no local was set and
// the frame was not emptied or reused since) and while the block's variable
// still has the name asked for.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class PEBlock;
class PEProcessorStackState;
class PEValue;

class PELocalLookupCache {
 public:
  // The local of the scope under the name, else under the label, as
  // `findLocal` answers it; null when the scope has neither.
  static PEValue* find(const PEBlock* block, const PEProcessorStackState* scope, const std::string& name,
                       const std::string& label);

 private:
  struct Entry {
    const PEBlock* block = nullptr;
    const PEProcessorStackState* scope = nullptr;
    uint64_t stamp = 0;
    std::string name;
    PEValue* value = nullptr;
  };
  static constexpr size_t kSlots = 256;
  static std::array<Entry, kSlots>& entries();
};
