// How much a property-list reader may produce from one file. The binary encoding
// lets an object be referred to many times, and each reference is expanded into
// a copy of its own, so a small file of nested shared arrays would otherwise ask
// for an exponential number of values. The budget grows with the file size: a
// list without such sharing never comes near it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class PropertyListBudget {
 public:
  explicit PropertyListBudget(size_t fileSize) : _left(kBase + kPerByte * static_cast<uint64_t>(fileSize)) {}

  // Charges one value holding `textBytes` bytes of text; false once the budget
  // is spent, and the reader then refuses the file.
  bool spend(size_t textBytes = 0) {
    const uint64_t cost = 1 + static_cast<uint64_t>(textBytes) / kTextBytesPerUnit;
    if (cost > _left) {
      _left = 0;
      return false;
    }
    _left -= cost;
    return true;
  }

 private:
  static constexpr uint64_t kBase = 4096;
  static constexpr uint64_t kPerByte = 16;
  static constexpr uint64_t kTextBytesPerUnit = 16;

  uint64_t _left;
};

}  // namespace engine
