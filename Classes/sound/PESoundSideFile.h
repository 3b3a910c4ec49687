// The side file "voice.json" of a sound folder: a JSON object with the
// waveform envelope ("samples"), whether it was read from the decoded file
// ("decoded") and the bundle sound the sound came from ("resource"). Other
// members are kept as read.
#pragma once

#include <picojson.h>

#include <string>
#include <vector>

struct PESoundSideFile {
  // Everything as read; an empty object when the text is not a JSON object.
  picojson::object object;
  // Each element read as text and converted to a float.
  std::vector<float> samples;
  // Present as a non-zero integer text.
  bool decoded = false;
  // The recorded name when it is a text that stays inside the bundle's
  // folders (relative, without ".." parts); "" otherwise.
  std::string resource;
};

PESoundSideFile readSoundSideFile(const std::string& text);
