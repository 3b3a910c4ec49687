// A character's sound: a recording, its edited form or a copy of a bundle sound,
// with its trim and playing flags.
//
// Stand-in: the fields, files and copies that characters use; preloading is only
// counted. The sound code replaces it with playing, trimming and volumes.
#pragma once

#include <cstdint>
#include <map>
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

  // Background music sets the music volume; any other sound the volume of its
  // plays the instance started. Stand-in: the volumes are recorded.
  void setInstanceVolume(PEInstance* instance, float volume);
  // The volume last set for the instance's plays, or -1.
  float getInstanceVolume(const PEInstance* instance) const;
  static float getBackgroundMusicVolume() { return backgroundMusicVolume; }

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
  static float backgroundMusicVolume;

  std::string _folder;
  int32_t _id;
  std::string _name;
  std::string _recordingPath;
  std::string _editedPath;
  std::string _metadataPath;
  std::string _resource;
  int _preloadCount = 0;
  std::map<const PEInstance*, float> _instanceVolumes;
};
