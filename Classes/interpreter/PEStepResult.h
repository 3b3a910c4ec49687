// What one step of a processor did. The pass keeps the last one to decide how a
// processor paused at a breakpoint moves on.
#pragma once

#include <cstdint>

enum PEStepResult : int32_t {
  // A value was evaluated or delivered; no statement completed.
  STEP_VALUE = 0,
  // A statement completed, or the step stopped at a breakpoint.
  STEP_STATEMENT = 1,
  // A user function was entered.
  STEP_ENTER = 2,
  // A user function called from a FUNCTION block returned.
  STEP_RETURN_VALUE = 3,
  // A user function called from an ACTION block returned.
  STEP_RETURN = 4,
  // The processor finished, or it waits.
  STEP_STOP = 5,
};
