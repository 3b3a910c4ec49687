// Texts counted in characters (UTF-8 sequences) rather than bytes: length,
// splitting, cutting and ASCII re-casing; and the encoders that turn a text or
// three numbers into QR code, barcode, tag and colour literals.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PETextBuiltins {
 public:
  // Adds every text built-in to the table, in the order the language lists them.
  static void registerAll(PEBuiltinTable& table);
};
