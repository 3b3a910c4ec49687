// The argument frame a call block's push stands up: its kind and the first
// block of the line it collects. One rule for the push of the steps taken one
// by one and for a fused plan's, which notes both when it is worked out.
#pragma once

#include "blocks/PEBlock.h"
#include "interpreter/PEFrameKind.h"

class PECallArguments {
 public:
  static PEFrameKind kind(const PEBlock* call) {
    return call->is(PEBlockKind::ACTION) ? PEFrameKind::ACTION_ARGS : PEFrameKind::FUNCTION_ARGS;
  }
  static PEBlock* line(const PEBlock* call) {
    return call->is(PEBlockKind::ACTION) ? call->getArgumentLine() : call->getChildren();
  }
};
