// The application's sound facade: every effect and music track plays through
// here, over the engine's audio engine.
//
// Two families share one id space and differ only in the volume a caller gets
// by passing a negative volume: music takes the user's music volume, effects
// the user's effect volume, read at the moment of the call. Main thread only;
// other threads hand their calls over through the scheduler.
//
// Test hook: every play, stop and volume change is also written to a short
// record (the newest few thousand calls) that tests read back.
#pragma once

#include <functional>
#include <string>
#include <vector>

class PEAudio {
 public:
  using Callback = std::function<void(bool)>;
  using FinishCallback = std::function<void(int, const std::string&)>;

  // Starts the engine's audio player; false when it cannot start.
  static bool lazyInit();
  static void end();
  // Opens the sound device on a thread of its own, which then calls opened
  // with whether the player started (on that thread). Every other call of
  // this facade waits until the opening has ended; a second opening while one
  // runs does nothing.
  static void openInBackground(const Callback& opened = nullptr);

  // Plays the file once or looped; -1 when it cannot play. A negative volume
  // is the user's music (effect) volume.
  static int playMusic(const std::string& path, bool loop, float volume = -1.0f);
  static void stopMusic(int id);
  static void pauseMusic(int id);
  static void resumeMusic(int id);
  static float getMusicVolume(int id);
  static void setMusicVolume(int id, float volume);
  static void preloadMusic(const std::string& path, const Callback& callback = nullptr);
  static void uncacheMusic(const std::string& path);

  static int playEffect(const std::string& path, bool loop = false, float volume = -1.0f);
  static void stopEffect(int id);
  static void pauseEffect(int id);
  static void resumeEffect(int id);
  static float getEffectVolume(int id);
  static void setEffectVolume(int id, float volume);
  static void preloadEffect(const std::string& path, const Callback& callback = nullptr);
  static void uncacheEffect(const std::string& path);

  static void pauseAll();
  static void resumeAll();
  static void stopAll();
  // Runs when that play ends by itself, on the main thread.
  static void setFinishCallback(int id, const FinishCallback& callback);

  // The volume a negative volume stands for in each family: the settings'
  // volumeBGM (volumeSE) as it is at the moment of the call.
  static float defaultMusicVolume();
  static float defaultEffectVolume();

  // ---- Test hook: the record of calls ----
  struct EffectRequest {
    std::string path;
    bool loop = false;
    // As the caller gave it: negative for the user's effect volume.
    float volume = -1.0f;
  };

  // One call made to the facade. Plays carry the path and loop flag; plays
  // and volume changes the volume as given; stops and volume changes the id
  // of the play they act on; plays the id the engine gave.
  struct Event {
    enum Kind { PLAY, STOP, VOLUME };
    Kind kind = PLAY;
    bool music = false;
    int id = -1;
    std::string path;
    bool loop = false;
    float volume = -1.0f;
  };

  // The effects playEffect was asked for since the record was last taken,
  // oldest first; the whole record is emptied.
  static std::vector<EffectRequest> takeRequests();
  // Every call since the record was last taken, oldest first; emptied.
  static std::vector<Event> takeEvents();
  // The effects preloaded since the record was last taken, oldest first; emptied.
  static std::vector<std::string> takePreloadedEffects();
};
