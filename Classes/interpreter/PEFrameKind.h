// What a frame of a processor's stack is running. Kinds 0, 2 and 4 open a
// variable scope.
#pragma once

#include <cstdint>

enum class PEFrameKind : int32_t {
  PROGRAM = 0,
  ACTION_ARGS = 1,
  ACTION_CALL = 2,
  FUNCTION_ARGS = 3,
  FUNCTION_CALL = 4,
  LOOP_BODY = 5,
  CONDITION = 6,
  BRANCH = 7,
  SYNCHRONIZED = 8,
};

// The frames that collect a call's arguments.
inline bool isArgumentFrame(PEFrameKind kind) {
  return kind == PEFrameKind::ACTION_ARGS || kind == PEFrameKind::FUNCTION_ARGS;
}
