// The local a variable block found in its scope frame, kept on the block, so
// that a block reading a local in a loop looks its name up in the frame's list
// once rather than at every step. The entry answers only for the frame it was
// found in, while the frame's locals stamp stays (no local was set and the
// frame was not emptied or reused since) and while the block's variable has not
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
    // The frame still holds the value while its stamp stays.
    if (entry.scope == scope && entry.stamp == scope->getLocalsStamp() && entry.named == named &&
        entry.namedStamp == named->getNameStamp()) {
      return entry.value;
    }
    return lookUp(block, scope, named);
  }

 private:
  static PEValue* lookUp(PEBlock* block, const PEProcessorStackState* scope, const PEVariable* named);
};
