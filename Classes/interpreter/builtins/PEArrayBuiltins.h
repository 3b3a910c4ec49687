// Arrays and dictionaries (JSON objects) of the block language: making them,
// reading and writing along key paths, testing and counting, and changing an
// array in place (shuffling, appending, removing, sorting). A built-in that
// changes a container changes the value passed in, so a variable keeps the
// change.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEArrayBuiltins {
 public:
  // Adds every array and dictionary built-in to the table, in the order the
  // language lists them.
  static void registerAll(PEBuiltinTable& table);
};
