// Where a variable block found its local in its scope frame, kept on the
// block: the place in the frame's list and the key the local had there, which
// stands for its name. A scope binds its function's parameters in order, so a
// block reading a parameter finds it at the same place in every call of the
// function, recursive ones and those of other frames included; a place that
// holds another name now (a different function reached the block, the
// definition changed, the scope ended) has another key, and the block looks
// the name up again. The entry answers while the block's variable has not
// been given a name since (its name stamp).
#pragma once

#include "blocks/PEBlock.h"
#include "interpreter/PEProcessorStackState.h"
#include "interpreter/PEVariableSite.h"
#include "script/PEVariable.h"

class PELocalLookupCache {
 public:
  // The local of the scope under the name of `named`, else under its label, as
  // `findLocal` answers it; null when the scope has neither. Inline, as a
  // function reads its parameters at nearly every step.
  static PEValue* find(PEBlock* block, const PEProcessorStackState* scope, const PEVariable* named) {
    const PEVariableSite::Local& entry = block->getVariableSite().local;
    // Names are unique in a scope's list: the local of the key is the one
    // under the name.
    if (entry.named == named && entry.namedStamp == named->getNameStamp() && entry.place < scope->getLocalCount()) {
      const PEProcessorStackState::Local& local = scope->getLocal(entry.place);
      if (local.key == entry.key) return local.value;
    }
    return lookUp(block, scope, named);
  }

 private:
  static PEValue* lookUp(PEBlock* block, const PEProcessorStackState* scope, const PEVariable* named);
};
