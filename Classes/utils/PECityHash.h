// The 64-bit CityHash of a byte string in its version 1.0 form, as the
// placeholder colours of stored projects were made with it. Two places differ
// from other CityHash releases and are kept so that colours stay the same: for 4
// to 8 bytes the first 32-bit word is shifted left by 3 within 32 bits before the
// length is added, and for 33 to 64 bytes the second half starts from the sum of
// the words at offsets 24 and length - 8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

uint64_t cityHash64(const char* bytes, size_t length);
inline uint64_t cityHash64(const std::string& text) { return cityHash64(text.data(), text.size()); }
