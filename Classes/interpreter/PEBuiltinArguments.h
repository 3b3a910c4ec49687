// Reading the arguments of a built-in call. Calls come from project files, so a
// call may supply fewer values than the built-in reads: a missing argument
// reads as no value, never past the end of the list.
#pragma once

#include <cstddef>
#include <vector>

class PEValue;

// Argument n (counted from 1), or null when the call supplied fewer.
inline PEValue* argumentAt(const std::vector<PEValue*>& args, size_t n) {
  return n >= 1 && n <= args.size() ? args[n - 1] : nullptr;
}
