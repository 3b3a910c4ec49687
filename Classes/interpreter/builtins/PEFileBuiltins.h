// "@playMovie", "@downloadAndPlayMovie", "@uploadFile", "@downloadFile",
// "@saveData", "@savedData", "@removeData" and "@runMiniBoard": a program
// plays movies, shares and fetches attachments, keeps files beside its
// project under a key and has itself built for the mini robot board.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEFileBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
