#include "sound/PENotePicker.h"

#include <cmath>

std::string PENotePicker::getNoteName(double note) {
  // A note that is not a finite number has no integer to show.
  if (!std::isfinite(note)) return "0";
  return std::to_string(static_cast<long long>(std::trunc(note)));
}
