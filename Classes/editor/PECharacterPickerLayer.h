// The character list beside the stage.
//
// Stand-in: only the drop area the list lays over the stage while something is
// dragged, kept as a flag with a count of the times it changed, until the
// programming scene code replaces it behind the same call. Main thread only.
#pragma once

class PECharacterPickerLayer {
 public:
  // Shows or hides the drop area; nothing happens when the state is unchanged.
  static void setDropAreaVisible(bool visible);
  static bool isDropAreaVisible();
  // How many times the area was shown or hidden.
  static int getDropAreaChangeCount();
  static void resetDropArea();
};
