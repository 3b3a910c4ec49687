// A character's sound: a recording, its edited form or a copy of a bundle sound,
// with its trim and playing flags.
//
// A sound folder holds the voice file ("voice.m4a", or "voice" with another
// extension), the trimmed copy "voice_edited.m4a" and the side file
// "voice.json". Durations are read from the files once and cached. Effects may
// overlap themselves up to 100 plays; music keeps only its latest play.
//
// Threads: main thread only, except that the project packer builds temporary
// sounds on its own thread, so the id counter is raised atomically.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "script/PEObject.h"

class PEInstance;
namespace engine {
class Node;
class Size;
}  // namespace engine

class PESound : public PEObject {
 public:
  // A sound whose files lie in `folder`; an empty name becomes the default name.
  static PESound* create(const std::string& folder, int32_t id, const std::string& name, bool autorelease);
  // "Sound" in the current language, followed by id - 10,000,000 for a project's sounds.
  static std::string defaultName(int32_t id);
  // A new sound in the folder prefix followed by the next id; autoreleased.
  static PESound* createNew(const std::string& folderPrefix);
  static int32_t getLastId() { return lastId.load(); }
  static void setLastId(int32_t id) { lastId.store(id); }
  // "mm:ss.hh" of the seconds (negative counts as 0).
  static std::string formatDuration(float seconds);

  const char* className() const override { return "PESound"; }

  // A copy with the next id in a folder beside this one, files, name and resource
  // copied; autoreleased.
  PESound* duplicate() const;
  // Binds the sound to the bundle sound "custom/<name>" (none for ""): it
  // plays from a copy in the caches folder while no trimmed copy exists. The
  // side file gets the name unless it already records one, and starts from
  // the bundle's "custom/<name>.json" when the sound has none. Only relative
  // names without ".." parts are taken; any other counts as "".
  void applyResourceName(const std::string& name);
  // applyResourceName, then, unless the sound already plays something (and
  // force is off), copies the bundle sound to the caches folder and its side
  // file beside the voice.
  void setResource(const std::string& name, bool force);
  // The edited recording, else the resource copy, else the recording exists.
  bool hasPlayableFile() const;
  // The file that would play: the first of those that exists, else the recording.
  std::string getPlayablePath() const;
  // Decodes the playable file ahead of its first play, once until unload.
  void preload();
  // Drops the decoded file; the plays are forgotten, not stopped.
  void unload();
  int getPreloadCount() const { return _preloadCount; }

  // The kind icon fitted into the size (music, with a loop badge when it
  // loops, or effect), or a white square for a sound without a file.
  // Autoreleased.
  engine::Node* getIcon(const engine::Size& size) const;

  // ---- Files ----
  // Takes a picked sound file as the new voice. The old voice stays until the
  // copy is complete; only the file's suffix changes with the new extension.
  // False when the copy failed and the old voice stays.
  bool importFile(const std::string& path);
  // Removes the trimmed copy.
  void discardEdits();
  // The files changed under the sound: both durations are measured again.
  void markDurationsStale() {
    _durationKnown = false;
    _playableDurationKnown = false;
  }
  // When only a trimmed copy exists, it becomes the voice.
  void adoptEditedFile();
  // Removes the sound's files, and its folder when that is left empty.
  void deleteFiles();
  // The resource name the side file records, "" when none or refused.
  std::string getSideFileResource() const;
  // When the voice file is missing, copies the bundle sound that the side
  // file names ("custom/" and the name) to the voice path; names that leave
  // the bundle's folder are refused.
  void materializeResource();

  // ---- Playing ----
  // The time in seconds that effect plays are timed by; null goes back to the
  // system's steady clock.
  using Clock = std::function<double()>;
  static void setClock(Clock clock);
  // Seconds of the voice file (else the resource copy), and of what plays (the
  // trimmed copy, else that); 0 without a file. Measured once, then cached.
  float getDuration();
  float getPlayableDuration();
  // Music replaces the play it keeps with a new one, repeating while the loop
  // flag is set. Any other sound adds one more effect play, unless 100 of its
  // plays are still sounding. A negative volume means the settings' volume of
  // the family. A sound without a file plays nothing and keeps the id -1.
  // Effect plays are timed by the unedited sound's duration.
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
  // The bundle sound's copy in the caches folder; "" without a resource.
  const std::string& getResourcePath() const { return _resourcePath; }

  float trimStart = 0;
  float trimEnd = -1.0f;
  bool bgm = false;
  bool loop = false;
  bool isProtected = false;
  int64_t updatedAt = 0;

 private:
  PESound(const std::string& folder, int32_t id, const std::string& name);
  ~PESound() override;
  // Raises the counter to the id when that is larger, from any thread.
  static void raiseLastId(int32_t id);

  static std::atomic<int32_t> lastId;

  std::string _folder;
  int32_t _id;
  std::string _name;
  std::string _recordingPath;
  std::string _editedPath;
  std::string _metadataPath;
  std::string _resource;
  std::string _resourcePath;
  int _preloadCount = 0;
  bool _preloaded = false;
  float _duration = 0;
  float _playableDuration = 0;
  bool _durationKnown = false;
  bool _playableDurationKnown = false;
  int _musicId = -1;
  std::deque<EffectPlay> _effectPlays;
};
