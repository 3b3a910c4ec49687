// A character's sound: a recording, its edited form or a copy of a bundle sound,
// with its trim and playing flags.
//
// Stand-in: the fields, files and copies that characters use; preloading is only
// counted, the length of the file is set rather than read, and plays go to the
// recording audio facade. The sound code replaces it with trimming and the
// files' own lengths.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "script/PEObject.h"

class PEInstance;

class PESound : public PEObject {
 public:
  // A sound whose files lie in `folder`; an empty name becomes the default name.
  static PESound* create(const std::string& folder, int32_t id, const std::string& name, bool autorelease);
  // "Sound" in the current language, followed by id - 10,000,000 for a project's sounds.
  static std::string defaultName(int32_t id);
  static int32_t getLastId() { return lastId; }
  static void setLastId(int32_t id) { lastId = id; }

  const char* className() const override { return "PESound"; }

  // A copy with the next id in a folder beside this one, files, name and resource
  // copied; autoreleased.
  PESound* duplicate() const;
  // Records the bundle file of that name as the resource and, unless the
  // sound already plays something (and force is off), copies it beside the
  // recording. Only relative names without ".." parts are taken.
  void installResource(const std::string& resource, bool force);
  // The edited recording, else the resource copy, else the recording exists.
  bool hasPlayableFile() const;
  // The file that would play: the first of those that exists, else the recording.
  std::string getPlayablePath() const;
  void preload() { ++_preloadCount; }
  int getPreloadCount() const { return _preloadCount; }

  // ---- Playing ----
  // The time in seconds that effect plays are timed by; null goes back to the
  // system's steady clock.
  using Clock = std::function<double()>;
  static void setClock(Clock clock);
  // How long the file that plays lasts, in seconds; 0 when the sound has no
  // file. Stand-in: the length is the one last set.
  float getPlayDuration() const;
  void setPlayDuration(float seconds) { _playDuration = seconds; }
  // Music replaces the play it keeps with a new one, repeating while the loop
  // flag is set. Any other sound adds one more effect play, unless 100 of its
  // plays are still sounding. A negative volume means the settings' volume of
  // the family. A sound without a file plays nothing.
  void play(PEInstance* instance, float volume);
  // Music changes the volume of the play it keeps; any other sound that of its
  // plays the instance started (all of them for a null instance).
  void setVolume(PEInstance* instance, float volume);
  // Ends the kept music play or every effect play, whoever started them.
  void stop();
  // The kept music play, -1 when none.
  int getMusicId() const { return _musicId; }
  // The effect plays still counted, oldest first.
  struct EffectPlay {
    int id;
    double endTime;
    const PEInstance* instance;
  };
  const std::deque<EffectPlay>& getEffectPlays() const { return _effectPlays; }

  int32_t getId() const { return _id; }
  const std::string& getFolder() const { return _folder; }
  const std::string& getName() const { return _name; }
  void setName(const std::string& name) { _name = name.empty() ? defaultName(_id) : name; }
  const std::string& getRecordingPath() const { return _recordingPath; }
  const std::string& getEditedPath() const { return _editedPath; }
  const std::string& getMetadataPath() const { return _metadataPath; }
  const std::string& getResource() const { return _resource; }
  std::string getResourcePath() const;

  float trimStart = 0;
  float trimEnd = -1.0f;
  bool bgm = false;
  bool loop = false;
  bool isProtected = false;
  int64_t updatedAt = 0;

 private:
  PESound(const std::string& folder, int32_t id, const std::string& name);

  static int32_t lastId;

  std::string _folder;
  int32_t _id;
  std::string _name;
  std::string _recordingPath;
  std::string _editedPath;
  std::string _metadataPath;
  std::string _resource;
  int _preloadCount = 0;
  float _playDuration = 0;
  int _musicId = -1;
  std::deque<EffectPlay> _effectPlays;
};
