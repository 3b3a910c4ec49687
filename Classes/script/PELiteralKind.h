// Which "@kind:" literal text a value's text is. The codes are also the order in
// which the prefixes are tested.
#pragma once

#include <cstdint>

enum class PELiteralKind : int32_t {
  NONE = 0,
  INSTANCE = 1,
  CHARACTER = 2,
  POSE = 3,
  SOUND = 4,
  PROJECT = 5,
  COLOR = 6,
  QRCODE = 7,
  BARCODE = 8,
  KEYCODE = 9,
  TAG = 10,
};
