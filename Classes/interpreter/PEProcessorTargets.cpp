// The instances that target forms name for the aiming built-ins.
#include <set>

#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PECloneBuiltins.h"
#include "script/PEValue.h"
#include "stage/PEInstance.h"

// An array is reduced in two stages: each element, nested arrays included, yields at most one
// instance, then the nearest of those is chosen. A character literal beside an instance literal
// therefore gives at most two candidates.
PEInstance* PEProcessor::resolveTargetInstance(const picojson::value& target) {
  if (target.is<std::string>()) return resolveTargetText(target.get<std::string>());
  if (!target.is<picojson::array>()) return nullptr;
  std::set<PEInstance*> found;
  for (const picojson::value& element : target.get<picojson::array>()) {
    // Nulls are dropped and repeats merge in the set.
    if (PEInstance* instance = resolveTargetInstance(element)) found.insert(instance);
  }
  return _instance->findNearestInstanceIn(found);
}

PEInstance* PEProcessor::resolveTargetText(const std::string& text) {
  if (PEValue::isCharacterLiteral(text)) {
    PECharacter* character = PECloneBuiltins::targetCharacter(text);
    // A missing character must end here, since findNearestInstance(nullptr) is how @angleToNearest
    // searches without naming a character.
    return character ? _instance->findNearestInstance(character) : nullptr;
  }
  // parseInstance answers only for a live instance.
  if (PEValue::isInstanceLiteral(text)) return PEValue::parseInstance(text);
  return nullptr;
}
