// EAN-13 barcodes as a row of modules, for drawing as bars.
#pragma once

#include <cstdint>
#include <string>

// The modules of one row: quiet zone, guards, twelve encoded digits, quiet zone.
int getEan13ModuleCount();

// Fills `row` (getEan13ModuleCount() bytes, 1 a bar and 0 a space) with the code
// of the first twelve digits of `digits` and its check digit, and returns the
// check digit. A thirteenth character is ignored: the check digit is always
// computed. Returns -1 and leaves the row alone when any of the first twelve
// characters is not a digit.
int encodeEan13(const std::string& digits, uint8_t* row);
