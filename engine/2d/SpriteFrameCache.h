// The process-wide registry of named sprite frames. It reads sprite sheets
// (property lists of formats 0 to 3 describing images packed into one
// texture), makes a frame for each entry, hands frames out by name or alias and
// remembers which sheet each frame came from.
#pragma once

#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/2d/SpriteFrameStore.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache : public Ref {
 public:
  // The sheet keys of frames that came from text and one by one.
  static constexpr const char* kContentSheetKey = "by#addSpriteFramesWithFileContent()";
  static constexpr const char* kSingleFrameKey = "by#addSpriteFrame()";

  static SpriteFrameCache* getInstance();
  static void destroyInstance();

  ~SpriteFrameCache() override = default;

  bool init();

  // The texture is the sheet's "textureFileName" beside the sheet, or the
  // sheet's name with ".png".
  void addSpriteFramesWithFile(const std::string& sheet);
  void addSpriteFramesWithFile(const std::string& sheet, const std::string& textureFileName);
  void addSpriteFramesWithFile(const std::string& sheet, Texture2D* texture);
  void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
  // Reads and parses the sheet on a thread of its own: the next
  // addSpriteFramesWithFile of the same name takes the parsed sheet instead of
  // reading the file again, so a start parses it while its window opens.
  void preloadSpriteFramesFile(const std::string& sheet);
  // Replaces a frame of the same name.
  void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
  bool isSpriteFramesWithFileLoaded(const std::string& sheet) const;

  // By name, then by alias; null when neither is known.
  SpriteFrame* getSpriteFrameByName(const std::string& name);

  void removeSpriteFrames();
  // Drops the frames that only the cache still holds.
  void removeUnusedSpriteFrames();
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFramesFromFile(const std::string& sheet);
  void removeSpriteFramesFromFileContent(const std::string& plistContent);
  void removeSpriteFramesFromTexture(Texture2D* texture);
  // Reloads the sheet's texture and rebuilds its frames.
  bool reloadTexture(const std::string& sheet);

 protected:
  SpriteFrameCache() = default;

  void removeSpriteFramesFromDictionary(ValueMap& dictionary);
  void addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture, const std::string& sheet);
  void addSpriteFramesWithDictionary(ValueMap& dictionary, const std::string& texturePath,
                                     const std::string& sheet);
  // Makes the frames of the dictionary's entries. A first load skips names
  // already known and marks the sheet loaded; a reload rebuilds every entry.
  void loadFrames(ValueMap& dictionary, Texture2D* texture, const std::string& sheet, bool reload);
  // The sheet's texture path: "textureFileName" beside the sheet, or the
  // sheet's name with its extension replaced by ".png".
  static std::string texturePathFor(ValueMap& dictionary, const std::string& sheet);
  // The sheet at the full path, parsed: the preloaded result when there is one.
  ValueMap readSheet(const std::string& sheet, const std::string& fullPath);

  ValueMap _aliases;
  SpriteFrameStore _store;
  // Sheets being parsed by preloadSpriteFramesFile, by the name it was given.
  std::unordered_map<std::string, std::future<ValueMap>> _preloaded;
};

}  // namespace engine
