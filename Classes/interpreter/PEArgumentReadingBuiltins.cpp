#include "interpreter/PEArgumentReadingBuiltins.h"

#include <unordered_set>

bool PEArgumentReadingBuiltins::contains(const std::string& name) {
  static const auto* names = new std::unordered_set<std::string>{
      "@setVariable", "@addToVariable", "@cat",        "@add",       "@sub",        "@mult",      "@div",
      "@mod",         "@and",           "@or",         "@not",       "@eq",         "@ne",        "@gt",
      "@lt",          "@gte",           "@lte",        "@min",       "@max",        "@floor",     "@ceil",
      "@bitwiseAnd",  "@bitwiseNot",    "@bitwiseOr",  "@bitwiseXor", "@sqrt",      "@abs",       "@log",
      "@log10",       "@pow",           "@sin",        "@cos",       "@tan",        "@atan2",
  };
  return names->contains(name);
}
