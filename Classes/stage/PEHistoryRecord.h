// One undoable change of a character's scripts: a chain moved by a drag, or a
// value edited in place. Blocks are named by their ids, so a record outlives
// the chains it moved (a chain dropped on the palette comes back by its id).
#pragma once

#include <picojson.h>

#include <cstdint>

#include "engine/math/Vec2.h"

struct PEHistoryRecord {
  // Where the moved chain lay before the change, in the drag layer's space.
  engine::Vec2 from;
  // How the chain was attached before the change (a PEConnectionPlace); 0 free.
  int place = 0;
  // The block the chain was attached to before the change (0: none); for a
  // value record the edited block.
  int64_t source = 0;
  // Where the chain was dropped; follows the finger while the drag lasts.
  engine::Vec2 to;
  // The first and last block of the moved chain.
  int64_t top = 0;
  int64_t end = 0;
  // The argument slot a dropped reporter displaced (0: none).
  int64_t out = 0;
  // A value record's value before and after the edit; null for a move.
  picojson::value fromValue;
  picojson::value toValue;

  bool isValueRecord() const { return !fromValue.is<picojson::null>(); }
};
