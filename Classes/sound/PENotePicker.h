// The note picker of the note value editor.
//
// Stand-in: only the note names that blocks show for note values. The picker
// itself, with its keyboard and the synthesizer's named pitch classes, replaces it.
#pragma once

#include <string>

class PENotePicker {
 public:
  // The name shown for a note number: the number cut to an integer, as decimal text.
  static std::string getNoteName(double note);
};
