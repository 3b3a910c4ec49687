// One process-wide count that moves on whenever anything a fused plan was
// worked out from may have changed: the blocks' links, which blocks are shown,
// the characters' functions and definitions, a call block's name or argument
// order, the built-in table's entries, and a break point coming where there
// was none. A plan checked at one count holds, for the character it was made
// for, until the count moves: what a fused call asks every time is one load
// and one comparison. What a change does not pass through here (whether calls
// are counted, a plain field of the character) is asked at each call.
#pragma once

#include <cstdint>

class PEPlanValidity {
 public:
  // Never 0, so that 0 can stand for "checked at no count".
  static uint64_t current() { return s_generation; }
  static void changed() { ++s_generation; }

 private:
  static inline uint64_t s_generation = 1;
};
