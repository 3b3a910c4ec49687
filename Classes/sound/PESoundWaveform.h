// The sound editor's waveform: the envelope of a sound (one value per column
// of the 500-point area), the live recording levels it is gathered from when
// files cannot be read, its cache in the sound's "voice.json", the bars it is
// drawn with, the level meter and the mapping of times to the area's x.
//
// A plain value: the editor's workers fill one of their own and hand it to the
// main thread whole, so no field is written from two threads.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Rect.h"

class PESoundWaveform {
 public:
  static constexpr float kWidth = 500;
  static constexpr float kHeight = 250;
  static constexpr int kMeterSegments = 10;
  static constexpr float kHandleWidth = 20;

  std::vector<float> samples;
  std::vector<float> levels;
  float maximum;
  float minimum;
  // The envelope was read from the sound file, not gathered from live levels.
  bool decoded = false;

  PESoundWaveform() { clear(); }

  // No samples or levels, the extremes reset, not decoded.
  void clear();
  // The cache as "voice.json" holds it: false (with a log) when the text is
  // no object, has no "samples" array or holds a sample that is not a number;
  // the values taken before a bad one stay.
  bool readCache(const std::string& text);
  bool loadJson(const std::string& path);
  // The compact cache text; "resource" only when the name is not empty. Values
  // that are not finite are written as 0, which JSON can hold.
  std::string cacheText(const std::string& resource) const;
  bool saveJson(const std::string& path, const std::string& resource) const;
  // The sample reader's envelope, taken as it is.
  void setEnvelope(const float* values, unsigned count, float minimumValue, float maximumValue);
  // A live level while recording, kept with the extremes.
  void addLevel(float level);
  // The live levels become the samples, averaged down to the columns when
  // there are more of them.
  void resampleLevels(int columns);

  // The bars of the values between the extremes, in the area's own space
  // (y 0 at the bottom): symmetric about the centre line, none for a value
  // less than a point high, and none at all when the extremes are equal.
  static std::vector<engine::Rect> bars(const std::vector<float>& values, float minimumValue,
                                        float maximumValue);
  // How many meter segments a level in dB lights, from the bottom.
  static int litSegments(float levelDB);

  // Where the marks stand for a start and end time on a sound of the
  // duration: the start handle's x (0 for a time outside (0, D]) and the end
  // x (W for a time outside (0, D)).
  static float startMarkX(float seconds, float duration);
  static float endMarkX(float seconds, float duration);
  // A dragged handle's x for a touch at x, limited to the area and to the
  // other handle, so the selection stays at least a point wide.
  static float dragStartHandle(float x, float endHandleX);
  static float dragEndHandle(float x, float startHandleX);
};
