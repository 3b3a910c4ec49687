// What the variable lookups found for one block, kept on the block so that a
// block reading or changing a variable in a loop asks its own entry rather than
// a shared table: the instance variable its name stands for (for a variable
// block, and for a call block whose built-in writes the instance's variable)
// and the local of a scope frame (for a variable block of a local). Each entry
// answers while the stamps and generations it was found at stay; the lookup
// caches decide what they mean.
#pragma once

#include <cstddef>
#include <cstdint>

class PEInstance;
class PEValue;
class PEVariable;

struct PEVariableSite {
  struct Instance {
    const PEInstance* instance = nullptr;
    const PEVariable* named = nullptr;
    uint64_t generation = 0;
    uint64_t namedStamp = 0;
    uint64_t variableStamp = 0;
    PEVariable* variable = nullptr;
  };
  struct Local {
    const PEVariable* named = nullptr;
    uint64_t namedStamp = 0;
    uint64_t key = 0;
    size_t place = 0;
  };
  Instance instance;
  Local local;
};
