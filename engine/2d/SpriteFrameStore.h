// The frames of the sprite frame cache and which sheet each came from, so a
// sheet can be tested for "loaded", removed or reloaded as a whole.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteFrame;

class SpriteFrameStore {
 public:
  SpriteFrameStore();
  ~SpriteFrameStore();
  SpriteFrameStore(const SpriteFrameStore&) = delete;
  SpriteFrameStore& operator=(const SpriteFrameStore&) = delete;

  // Retains the frame and replaces any frame stored under the name.
  void insertFrame(const std::string& sheet, const std::string& name, SpriteFrame* frame);
  // True when the name had a sheet; that sheet no longer counts as loaded.
  bool eraseFrame(const std::string& name);
  // Erases each, then forgets every sheet's frame list.
  void eraseFrames(const std::vector<std::string>& names);
  // Forgets the sheet's bookkeeping; its frames stay.
  bool eraseSheetIndex(const std::string& sheet);
  void clear();

  SpriteFrame* findFrame(const std::string& name) const;
  bool hasFrames(const std::string& sheet) const;
  // Whether the sheet's frame names are kept, even with none of them left.
  bool hasSheetIndex(const std::string& sheet) const { return _sheetFrames.count(sheet) != 0; }
  bool isLoaded(const std::string& sheet) const;
  void markLoaded(const std::string& sheet) { _loadedSheets[sheet] = true; }
  void reserveFrames(size_t count) { _frames.reserve(count); }
  const std::unordered_map<std::string, SpriteFrame*>& frames() const { return _frames; }

 private:
  std::unordered_map<std::string, SpriteFrame*> _frames;  // each retained
  std::unordered_map<std::string, std::set<std::string>> _sheetFrames;
  std::unordered_map<std::string, std::string> _frameSheet;
  std::unordered_map<std::string, bool> _loadedSheets;
};

}  // namespace engine
