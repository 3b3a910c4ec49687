// Numbers read from and written as text. Every JSON scalar arrives as a text,
// so readers convert with these.
#pragma once

#include <cstdint>
#include <string>

// strtol of the text in `base`, narrowed to 32 bits; no digits give 0.
int toInt(const std::string& text, int base = 10);

// strtoll of the text in `base`; no digits give 0.
int64_t toInt64(const std::string& text, int base = 10);

// True when strtol (base 10) reads the whole text; "" counts as an integer.
bool isInteger(const std::string& text);

// A count shortened for display: 999, 1.0K, 999.9K, 1.0M; digits beyond the
// first decimal are cut, not rounded.
std::string formatCount(int64_t n);

// A decimal text without trailing zeros after its '.', nor a '.' left at the end.
std::string trimTrailingZeros(const std::string& text);

// Rounding to `places` decimal places (0: plain ceil, round, floor).
double ceilTo(double value, int places);
double roundTo(double value, int places);
double floorTo(double value, int places);
