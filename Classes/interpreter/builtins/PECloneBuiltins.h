// "@clone", "@clone2", "@clone2position", "@clone2random" and "@instanceNumber":
// new instances of a character made by a running program beside its maker, at
// a given place or at a random one, and counts of instances.
#pragma once

#include <string>

#include "interpreter/PEBuiltinFunction.h"

class PECharacter;

class PECloneBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);

  // The character a target text names: a character literal's character, or the
  // character of a live instance's literal; null for anything else.
  static PECharacter* targetCharacter(const std::string& text);
};
