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

// The waveform cache of the side file, strictly: false (with a log) when the
// text is no object, has no "samples" array or holds a sample that is not a
// number, the samples taken before a bad one staying in `samples`. `decoded`
// is set from "decoded" read as a decimal integer text. `listFound` tells
// whether a "samples" array was there, so the other values were replaced.
bool readSoundSampleCache(const std::string& text, std::vector<float>* samples, bool* decoded,
                          bool* listFound = nullptr);
