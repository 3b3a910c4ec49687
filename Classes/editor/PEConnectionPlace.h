// Where a dragged chain joins a target block.
#pragma once

enum PEConnectionPlace {
  PLACE_NONE = 0,
  // The chain's last block joins the top of the program the target heads.
  PLACE_ABOVE = 1,
  // Into the body of a LOOP, IF or IFELSE target.
  PLACE_BODY = 2,
  // Into the else branch of an IFELSE target.
  PLACE_ELSE = 3,
  // After the target.
  PLACE_AFTER = 4,
  // Into an argument slot: the target is the slot block (reporters only).
  PLACE_SLOT = 5,
};
