// The argument frame a call block's push stands up: its kind and the first
// block of the line it collects. One rule for the push of the steps taken one
// by one and for a fused plan's, which notes both when it is worked out.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "blocks/PEBlock.h"
#include "interpreter/PEFrameKind.h"
#include "script/PEValue.h"

class PECallArguments {
 public:
  static PEFrameKind kind(const PEBlock* call) {
    return call->is(PEBlockKind::ACTION) ? PEFrameKind::ACTION_ARGS : PEFrameKind::FUNCTION_ARGS;
  }
  static PEBlock* line(const PEBlock* call) {
    return call->is(PEBlockKind::ACTION) ? call->getArgumentLine() : call->getChildren();
  }

  // The collected values in the order the call block names (its argument
  // order), as a built-in receives them: place i takes the value at order[i]
  // for the places the order covers, the rest stay. The order comes from
  // project files: an entry that is no index into the values leaves that
  // place as it was, and every entry is counted afresh, so a repeated index
  // cannot unbalance the references. Nothing is reordered for fewer than two
  // values. Made in place for the usual short lines, without an allocation.
  // Inline for the calls that reorder nothing, most of them, and for the
  // usual order, of two values shown the other way round: a swap, which
  // changes no reference.
  __attribute__((always_inline)) static void reorder(std::vector<PEValue*>& values,
                                                     const std::vector<int32_t>& order) {
    const size_t count = values.size();
    if (order.empty() || count < 2) return;
    if (count == 2 && order.size() >= 2 && order[0] == 1 && order[1] == 0) {
      swapFirstTwo(values);
      return;
    }
    reorderAny(values, order);
  }

  // The first two of the values (there are two at least), swapped as two
  // loads and two stores of one value each. The compiler would otherwise
  // load both with one wide load, which cannot take the two values from the
  // separate stores that collected them a moment before and waits until they
  // reach the cache: a stall that cost a swapping call (the palette's "add x
  // to v") as much as all the rest of its steps.
  __attribute__((always_inline)) static void swapFirstTwo(std::vector<PEValue*>& values) {
    PEValue** slots = values.data();
    PEValue* first = slots[0];
    PEValue* second = slots[1];
    // Each stays a value of its own, in a register: no wide load is made of them.
    asm("" : "+r"(first), "+r"(second));
    slots[0] = second;
    slots[1] = first;
  }

 private:
  static void reorderAny(std::vector<PEValue*>& values, const std::vector<int32_t>& order) {
    const size_t count = values.size();
    const size_t limit = std::min(order.size(), count);
    constexpr size_t kShort = 16;
    if (count > kShort) {
      std::vector<PEValue*> reordered(values);
      place(values.data(), reordered.data(), count, order, limit);
      values.swap(reordered);
      return;
    }
    std::array<PEValue*, kShort> reordered;
    std::copy(values.begin(), values.end(), reordered.begin());
    place(values.data(), reordered.data(), count, order, limit);
    std::copy(reordered.begin(), reordered.begin() + static_cast<std::ptrdiff_t>(count), values.begin());
  }
  static void place(PEValue* const* values, PEValue** reordered, size_t count, const std::vector<int32_t>& order,
                    size_t limit) {
    bool moved = false;
    for (size_t i = 0; i < limit; ++i) {
      const int32_t from = order[i];
      if (from >= 0 && static_cast<size_t>(from) < count && reordered[i] != values[from]) {
        reordered[i] = values[from];
        moved = true;
      }
    }
    if (!moved) return;
    for (size_t i = 0; i < count; ++i) reordered[i]->retain();
    for (size_t i = 0; i < count; ++i) values[i]->release();
  }
};
