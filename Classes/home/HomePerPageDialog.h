// The settings dialog of the own-works and assignments tabs: one row that
// sets how many items a page of the tab's list shows (1 to 999, 100 when the
// entry is not a number), kept in the user's settings. OK stores the value
// when it changed and reloads the list quietly on the next frame.
#pragma once

#include <functional>
#include <string>

class HomeProjectSelector;
class PEBaseScene;
class PEDialogBox;
class PEInputBox;

class HomePerPageDialog {
 public:
  static constexpr int kMinimum = 1;
  static constexpr int kMaximum = 999;
  static constexpr int kDefault = 100;

  struct Texts {
    std::string title;
    std::string label;
    std::string okImage;
  };

  // What the entry shows once editing ends: a whole number (an empty entry
  // counts as 0) clamped to 1..999, anything else the default.
  static std::string normalise(const std::string& text);
  // The entry as a number within 1..999, or false when it is not a number.
  static bool parse(const std::string& text, int* value);

  // Opens the dialog on the scene's root layer; `read` and `write` reach the
  // user's setting.
  static PEDialogBox* show(PEBaseScene* scene, HomeProjectSelector* list, const Texts& texts,
                           const std::function<int()>& read, const std::function<void(int)>& write);
};
