// The application's sound facade: sound effects and music plays.
//
// Stand-in: records every play, stop and volume change instead of making a
// sound, so the screens and programs that make sounds can be built and checked
// before the sound code replaces it behind the same calls. Main thread only.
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

  // One call made to the facade. Plays carry the path and loop flag; plays
  // and volume changes the volume (negative: the settings' volume of the
  // family); stops and volume changes the id of the play they act on.
  struct Event {
    enum Kind { PLAY, STOP, VOLUME };
    Kind kind = PLAY;
    bool music = false;
    int id = -1;
    std::string path;
    bool loop = false;
    float volume = -1.0f;
  };

  // Plays the effect once (or looped); returns an id for the playing effect.
  static int playEffect(const std::string& path, bool loop = false, float volume = -1.0f);
  static void stopEffect(int id);
  static void setEffectVolume(int id, float volume);

  // Plays the file as music, repeating while loop is set; returns its id.
  static int playMusic(const std::string& path, bool loop, float volume);
  static void stopMusic(int id);
  static void setMusicVolume(int id, float volume);

  // The effects playEffect was asked for since the record was last taken,
  // oldest first; the whole record is emptied.
  static std::vector<EffectRequest> takeRequests();
  // Every call since the record was last taken, oldest first; the record is
  // emptied.
  static std::vector<Event> takeEvents();
};
