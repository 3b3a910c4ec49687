// The kinds, loop subtypes and hide levels of blocks. Blocks store them as plain
// 32-bit numbers, which project files write, so the numbers never change.
#pragma once

#include <cstdint>

enum class PEBlockKind : int32_t {
  // A command: a call of a built-in ("@" name) or of a user function.
  ACTION = 1,
  // A reporter call; its call line lives in the children chain.
  FUNCTION = 2,
  // A literal value or argument slot.
  VALUE = 3,
  VARIABLE = 4,
  // A C-shaped loop; the subtype says which loop.
  LOOP = 5,
  IF = 6,
  IFELSE = 7,
  // The hat of a function definition.
  DEFINE = 8,
  // The hat of an event script.
  LISTENER = 9,
  LABEL = 10,
  LABEL_ELSE = 11,
  LABEL_IMG = 12,
  // The part of a definition header that adds an argument.
  ADD_VALUE = 13,
  // A palette entry that starts a new definition.
  NEW = 14,
};

// The subtype of LOOP blocks, and RETURN for ACTION blocks.
enum class PELoopType : int32_t {
  ENDLESS = 1,
  WHILE = 2,
  UNTIL = 3,
  FOR = 4,
  RETURN = 5,
  SYNCHRONIZED = 6,
};

// Who may see a block: users whose role is at least the level; HIDE hides it
// from everyone.
enum class PEHideLevel : int32_t {
  STUDENT = 0,
  TEACHER = 1,
  DEVELOPER = 2,
  HIDE = 3,
};
