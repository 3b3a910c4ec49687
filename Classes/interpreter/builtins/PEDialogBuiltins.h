// "@dialog", "@pressKey", "@enterLabel" and "@selectLabel": a program asks the
// child through a dialog of its own, presses a key as if typed, and lets the
// child type or choose the label an instance shows.
#pragma once

#include <string>
#include <vector>

#include "interpreter/PEBuiltinFunction.h"

namespace picojson {
class value;
}

class PEDialogBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
  // The labels of a dialog's buttons from the program's buttons argument.
  static std::vector<std::string> buttonLabels(const picojson::value& buttons);
};
