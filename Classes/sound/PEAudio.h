// The application's sound-effect facade.
//
// Stand-in: records every effect asked for instead of playing it, so the
// screens that make sounds can be built and checked before the sound code
// replaces it behind the same calls. Main thread only.
#pragma once

#include <string>
#include <vector>

class PEAudio {
 public:
  struct EffectRequest {
    std::string path;
    bool loop = false;
    // -1 stands for the effect volume of the settings.
    float volume = -1.0f;
  };

  // Plays the effect once (or looped); returns an id for the playing effect.
  static int playEffect(const std::string& path, bool loop = false, float volume = -1.0f);

  // What playEffect was asked since the last call, oldest first; the record is
  // emptied.
  static std::vector<EffectRequest> takeRequests();
};
