/*
 * Keeps sprite frames by name, holding one reference to each, with an index in both directions
 * between frame names and sheets. Inserting fills the frame map and both index maps, and erasing
 * by name undoes this; the index can also be dropped alone while the frames stay findable. A sheet
 * counts as loaded only if it was marked so and still has a name in its index, so losing the index
 * is enough to make it not loaded.
 */
#include "engine/2d/SpriteFrameStore.h"

#include "engine/2d/SpriteFrame.h"

namespace engine {

SpriteFrameStore::SpriteFrameStore() {
  _frames.max_load_factor(1.0f);
  _sheetFrames.max_load_factor(1.0f);
  _frameSheet.max_load_factor(1.0f);
  _loadedSheets.max_load_factor(1.0f);
}

SpriteFrameStore::~SpriteFrameStore() { clear(); }

void SpriteFrameStore::insertFrame(const std::string& sheet, const std::string& name, SpriteFrame* frame) {
  // Retained before the old entry is released, so storing the same frame again under its name
  // cannot drop its last reference in between.
  frame->retain();
  auto existing = _frames.find(name);
  if (existing != _frames.end()) {
    existing->second->release();
    _frames.erase(existing);
  }
  _frames.emplace(name, frame);
  _sheetFrames[sheet].insert(name);
  _frameSheet[name] = sheet;
}

bool SpriteFrameStore::eraseFrame(const std::string& name) {
  auto frame = _frames.find(name);
  if (frame != _frames.end()) {
    frame->second->release();
    _frames.erase(frame);
  }
  auto sheetOfFrame = _frameSheet.find(name);
  // The result tells of the sheet, not the frame: after eraseSheetIndex the frame is still
  // released above, yet this returns false.
  if (sheetOfFrame == _frameSheet.end()) return false;
  const std::string sheet = sheetOfFrame->second;
  _loadedSheets[sheet] = false;
  auto names = _sheetFrames.find(sheet);
  if (names != _sheetFrames.end()) {
    names->second.erase(name);
    if (names->second.empty()) _sheetFrames.erase(names);
  }
  _frameSheet.erase(sheetOfFrame);
  return true;
}

void SpriteFrameStore::eraseFrames(const std::vector<std::string>& names) {
  for (const std::string& name : names) eraseFrame(name);
  _sheetFrames.clear();
  _frameSheet.clear();
}

bool SpriteFrameStore::eraseSheetIndex(const std::string& sheet) {
  auto names = _sheetFrames.find(sheet);
  if (names == _sheetFrames.end()) return false;
  for (const std::string& name : names->second) _frameSheet.erase(name);
  _sheetFrames.erase(names);
  _loadedSheets.erase(sheet);
  return true;
}

void SpriteFrameStore::clear() {
  _sheetFrames.clear();
  _frameSheet.clear();
  for (auto& entry : _frames) entry.second->release();
  _frames.clear();
  _loadedSheets.clear();
}

SpriteFrame* SpriteFrameStore::findFrame(const std::string& name) const {
  auto found = _frames.find(name);
  return found == _frames.end() ? nullptr : found->second;
}

bool SpriteFrameStore::hasFrames(const std::string& sheet) const {
  auto names = _sheetFrames.find(sheet);
  return names != _sheetFrames.end() && !names->second.empty();
}

bool SpriteFrameStore::isLoaded(const std::string& sheet) const {
  auto loaded = _loadedSheets.find(sheet);
  return hasFrames(sheet) && loaded != _loadedSheets.end() && loaded->second;
}

}  // namespace engine
