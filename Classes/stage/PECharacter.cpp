/*
 * Keeps one character's parts in step: its definitions with their name index and palette list, its
 * poses and sounds, and its entry in the registry of live characters. Adding a part takes a
 * reference and removing it gives that reference back, so every path that drops something has to
 * go through the remove and clear methods here. Lookups by name for labels, variables and the
 * palette go through findDefinition, which may change the call name of the block it finds.
 * Destruction and copying reuse the same add and remove methods, so the indexes and counts follow
 * without separate code.
 */
#include "stage/PECharacter.h"

#include <algorithm>

#include "blocks/PEBlock.h"
#include "engine/2d/Sprite.h"
#include "script/PEListenerManager.h"
#include "script/PEVariable.h"
#include "sound/PENoteRequest.h"
#include "sound/PESound.h"
#include "sound/PESynthesizer.h"
#include "stage/PEPoseImage.h"
#include "translation/Tr.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PEStringUtils.h"

namespace {

// Poses and sounds are kept by id: a new one replaces the one of the same id in
// place, else goes to the end. The list holds one reference on each.
template <class Item>
void replaceOrAppend(std::vector<Item*>& list, Item* item) {
  // Retained before the old entry is released: when the same object is set again, its count goes
  // up and then down and never reaches zero in between.
  item->retain();
  for (Item*& present : list) {
    if (present->getId() == item->getId()) {
      present->release();
      // `present` is a reference into the vector, so this writes the list slot itself. Keeping the
      // position matters because getSoundAt goes by index and the icon comes from the first pose.
      present = item;
      return;
    }
  }
  list.push_back(item);
}

// A linear search that answers null for an unknown id. The pointer is borrowed from the list; a
// caller that keeps it needs its own reference.
template <class Item>
Item* findById(const std::vector<Item*>& list, int32_t id) {
  for (Item* item : list) {
    if (item->getId() == id) return item;
  }
  return nullptr;
}

std::set<PECharacter*>& registry() {
  // Never destroyed: characters released during static destruction still leave it.
  static auto* characters = new std::set<PECharacter*>();
  return *characters;
}

}  // namespace

PECharacter* PECharacter::create(int32_t id, const std::string& name) {
  auto* character = new PECharacter(id, name);
  character->autorelease();
  return character;
}

PECharacter::PECharacter(int32_t id, const std::string& name) : _id(id) {
  // Must follow the initialisation of `_id`, since an empty name is turned into a default built
  // from the id.
  setName(name);
  registry().insert(this);
}

PECharacter::~PECharacter() {
  _editorState.reset();
  clearDefinitionsAndPrograms(true);
  // Its programs' removal leaves emptied sets under its name, which a look at
  // an event's listeners (Play, a broadcast) would follow into freed memory.
  PEListenerManager::forgetCharacter(this);
  removeAllPoseImages();
  removeAllSounds();
  leaveAllInstances();
  // Left until last, so the character can still be found by its id while its blocks, poses, sounds
  // and instances are being let go.
  registry().erase(this);
}

std::string PECharacter::defaultSpriteName(int32_t id) {
  std::string name = tr("Sprite");
  // Id 10000000 gives the bare word, 10000003 gives the word followed by 3; smaller ids, such as
  // the backdrop's, also get no number.
  if (id > kFirstSpriteId) name += std::to_string(id - kFirstSpriteId);
  return name;
}

std::string PECharacter::defaultBackdropName() { return tr("Backdrop"); }

PECharacter* PECharacter::getCharacterById(int32_t id) {
  for (PECharacter* character : registry()) {
    if (character->_id == id) return character;
  }
  return nullptr;
}

const std::set<PECharacter*>& PECharacter::getAllCharacters() { return registry(); }

void PECharacter::setName(const std::string& name) { _name = name.empty() ? defaultSpriteName(_id) : name; }

void PECharacter::setBackdrop(bool backdrop) {
  _isBackdrop = backdrop;
  // Goes one way only: calling this with false leaves manualPose as it was.
  if (backdrop) manualPose = true;
}

void PECharacter::addDefinition(PEBlock* definition, bool renumber) {
  if (renumber) {
    // Starting at -1 gives the first definition order 0; with orders 0 and 4 present the next one
    // gets 5. The maximum is taken before the insertion, so the new block's own old order does not
    // count.
    int order = -1;
    for (PEBlock* existing : _definitions) order = std::max(order, existing->getDefinitionOrder());
    definition->setDefinitionOrder(order + 1);
  }
  _definitions.insert(definition);
  _definitionsByName[definition->getName()] = definition;
  // Call blocks may keep what they found by name until the generation moves on, so each change of
  // the definitions has to announce itself here.
  definitionsChanged();
  definition->retain();
}

void PECharacter::removeDefinition(PEBlock* definition) {
  _definitionsByName.erase(definition->getName());
  definitionsChanged();
  _definitions.erase(definition);
  // The palette list holds no references, so it lets go of the block here.
  _showBlocks.erase(std::remove(_showBlocks.begin(), _showBlocks.end(), definition), _showBlocks.end());
  // Comes last because it may free the block, whose name and address are still needed for the
  // lookups above.
  definition->release();
}

// An exact match wins and leaves the call name alone. Otherwise "jump" is tried as "@jump", and
// the block found there is told it was called "jump". A name that already starts with "@" stops
// after the first try.
PEBlock* PECharacter::findByName(const std::unordered_map<std::string, PEBlock*>& index,
                                 const std::string& name) {
  auto found = index.find(name);
  if (found != index.end()) return found->second;
  if (startsWith(name, "@")) return nullptr;
  // A call written without the "@" of a built-in resolves to the built-in and
  // keeps its own form of the name as call name.
  found = index.find("@" + name);
  if (found == index.end()) return nullptr;
  found->second->setCallName(name);
  return found->second;
}

PEBlock* PECharacter::findDefinition(const std::string& name) { return findByName(_definitionsByName, name); }

std::string PECharacter::getDefinitionLabel(const std::string& name) {
  PEBlock* definition = findDefinition(name);
  return definition != nullptr ? definition->getLabelText() : "";
}

PEVariable* PECharacter::findVariable(const std::string& name) {
  PEBlock* definition = findDefinition(name);
  return definition != nullptr && definition->is(PEBlockKind::VARIABLE) ? definition->getVariable() : nullptr;
}

// Searches by the variable's label rather than by the index's name. The index is unordered, so if
// several variables share label and hide level, which one is returned is not defined.
PEVariable* PECharacter::findVariableDefinition(const std::string& label, int hideLevel) const {
  for (const auto& [name, definition] : _definitionsByName) {
    if (!definition->is(PEBlockKind::VARIABLE) || definition->getVariable() == nullptr) continue;
    if (definition->getVariable()->getLabel() == label && definition->getHideLevel() == hideLevel) {
      return definition->getVariable();
    }
  }
  return nullptr;
}

std::vector<std::string> PECharacter::getVariableNames(int hideLevel) const {
  std::vector<std::string> names;
  for (const auto& [name, definition] : _definitionsByName) {
    if (definition->is(PEBlockKind::VARIABLE) && definition->getVariable() != nullptr &&
        definition->getHideLevel() == hideLevel) {
      names.push_back(definition->getVariable()->getName());
    }
  }
  return names;
}

// Built-in definitions are left out, as are entries that do not come back as an object. The set is
// ordered by address, so the array's order says nothing about definition order.
picojson::value PECharacter::definitionsToJson() {
  picojson::array entries;
  for (PEBlock* definition : _definitions) {
    if (definition->isBuiltIn()) continue;
    picojson::value entry = definition->toEntryJson(this, true);
    if (entry.is<picojson::object>()) entries.push_back(entry);
  }
  return picojson::value(entries);
}

void PECharacter::setShowBlocks(const picojson::value& names) {
  // Anything but an array leaves the present palette untouched, while an empty array clears it.
  if (!names.is<picojson::array>()) return;
  _showBlocks.clear();
  for (const picojson::value& element : names.get<picojson::array>()) {
    // A damaged file may hold anything here; only names are looked up.
    if (!element.is<std::string>()) continue;
    if (PEBlock* definition = findDefinition(element.get<std::string>())) _showBlocks.push_back(definition);
  }
}

void PECharacter::setShowBlocks(const std::vector<PEBlock*>& blocks) {
  _showBlocks.clear();
  for (PEBlock* block : blocks) {
    // Looked up again by name so that the palette points at this character's own definitions, even
    // when the blocks passed in belong to another one.
    if (PEBlock* definition = findDefinition(block->getName())) _showBlocks.push_back(definition);
  }
}

void PECharacter::setMaxBlocks(const picojson::value& limits) {
  if (!limits.is<picojson::object>()) return;
  _maxBlocks.clear();
  for (const auto& [name, limit] : limits.get<picojson::object>()) {
    if (!limit.is<std::string>()) continue;
    _maxBlocks[name] = toInt(limit.get<std::string>(), 10);
  }
}

picojson::value PECharacter::maxBlocksToJson() const {
  picojson::object limits;
  // Limits are written as texts because setMaxBlocks skips values that are not strings.
  for (const auto& [name, limit] : _maxBlocks) limits[name] = picojson::value(std::to_string(limit));
  return picojson::value(limits);
}

void PECharacter::clearDefinitionsAndPrograms(bool all) {
  // The blocks are gathered first and removed afterwards, here and in the two steps below, because
  // removal changes the container being walked and would invalidate its iterator.
  std::vector<PEBlock*> definitions;
  for (PEBlock* definition : _definitions) {
    if (all || !definition->isBuiltIn()) definitions.push_back(definition);
  }
  PELog("clearDefinitions: %d", static_cast<int>(definitions.size()));
  for (PEBlock* definition : definitions) removeDefinition(definition);

  std::vector<PEBlock*> programs;
  for (PEBlock* program : _programs) {
    if (all || !program->isBuiltIn()) programs.push_back(program);
  }
  PELog("clearPrograms: %d", static_cast<int>(programs.size()));
  for (PEBlock* program : programs) removeProgram(program);

  // Gathered after the programs are gone, so this handles just the ids that are still registered.
  std::vector<PEBlock*> identified;
  for (const auto& [id, block] : _blocksById) {
    if (block != nullptr && (all || !block->isBuiltIn())) identified.push_back(block);
  }
  PELog("clearProgramIds: %d", static_cast<int>(identified.size()));
  for (PEBlock* block : identified) releaseBlockId(block);

  _lastBlockId = 0;
  _functionNamesRead.clear();
}

void PECharacter::setPoseImage(PEPoseImage* pose) { replaceOrAppend(_poses, pose); }

void PECharacter::removeAllPoseImages() {
  for (PEPoseImage* pose : _poses) pose->release();
  _poses.clear();
}

PEPoseImage* PECharacter::getPoseImageById(int32_t id) const { return findById(_poses, id); }

bool PECharacter::hasSeveralPoseImages() const {
  return std::count_if(_poses.begin(), _poses.end(),
                       [](PEPoseImage* pose) { return pose->getImageExists(); }) >= 2;
}

PECharacter* PECharacter::duplicate(int32_t newId) {
  const std::string defaultName = _isBackdrop ? defaultBackdropName() : defaultSpriteName(_id);
  // A name the user chose is kept; a default one is rebuilt from the new id, so copying "Sprite3"
  // to id 10000007 gives "Sprite7".
  PECharacter* copy = create(newId, _name == defaultName ? defaultSpriteName(newId) : _name);
  for (PEPoseImage* pose : _poses) copy->setPoseImage(pose->duplicate());
  for (PESound* sound : _sounds) copy->setSound(sound->duplicate());
  for (PEBlock* definition : _definitions) {
    // Not renumbered, so the copies keep the definition order of the original.
    copy->addDefinition(definition->isBuiltIn() ? definition : definition->cloneChain(), false);
  }
  for (PEBlock* program : _programs) {
    PEBlock* copied = program;
    if (!program->isBuiltIn()) {
      copied = program->cloneChain();
      // The place is set explicitly on the copy; a shared built-in program keeps its own.
      copied->setPosition(engine::Vec2(program->getX(), program->getY()));
    }
    copy->addProgram(copied);
  }
  copy->manualPose = manualPose;
  copy->manualScale = manualScale;
  if (_editorState) {
    auto* state = new PECharacterEditorState();
    state->scroll = _editorState->scroll;
    state->scale = _editorState->scale;
    state->canvas = _editorState->canvas;
    copy->setEditorState(state);
  }
  return copy;
}

// Instruments, tempos and notes are pooled over all programs that are not built in, then combined
// in full, since a note may be played with any of them. The default instrument and tempo 120
// always take part.
void PECharacter::collectNotesToRender(std::vector<PENoteRequest>& out) {
  std::set<float> tempos = {120};
  std::set<std::string> instruments = {PESynthesizer::getDefaultInstrument()};
  std::map<float, float> notes;
  std::set<std::string> drums;
  for (PEBlock* program : _programs) {
    if (!program->isBuiltIn()) program->collectMusic(tempos, notes, drums, instruments);
  }
  if (notes.empty() && drums.empty()) return;
  for (const auto& [note, length] : notes) {
    for (const std::string& instrument : instruments) {
      for (float tempo : tempos) {
        const double beats = std::clamp(static_cast<double>(length), 0.0, 100.0);
        const double bpm = std::clamp(static_cast<double>(tempo), 20.0, 500.0);
        // Four beats at tempo 120 last 2 seconds. The clamps keep the tempo at 20 or more, so a
        // tempo of 0 cannot divide by zero, and bound a note at 100 beats, or 300 seconds at the
        // slowest tempo.
        const auto seconds = static_cast<float>(beats * 60.0 / bpm);
        if (!PESynthesizer::isNoteReady(instrument, note, seconds))
          out.push_back({instrument, note, seconds});
      }
    }
  }
  for (const std::string& drum : drums) {
    // A drum travels in the instrument field, with note -1 and length 0 marking that it has no
    // pitch or duration.
    if (!PESynthesizer::isDrumReady(drum)) out.push_back({drum, -1, 0});
  }
}

void PECharacter::setSound(PESound* sound) { replaceOrAppend(_sounds, sound); }

void PECharacter::removeAllSounds() {
  for (PESound* sound : _sounds) sound->release();
  _sounds.clear();
}

PESound* PECharacter::getSoundById(int32_t id) const { return findById(_sounds, id); }

PESound* PECharacter::getSoundAt(int32_t index) const {
  // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
  if (index < 0 || static_cast<size_t>(index) >= _sounds.size()) return nullptr;
  return _sounds[static_cast<size_t>(index)];
}

bool PECharacter::hasPlayableSound() const {
  return std::any_of(_sounds.begin(), _sounds.end(),
                     [](const PESound* sound) { return sound->hasPlayableFile(); });
}

void PECharacter::preloadSounds() {
  for (PEBlock* program : _programs) {
    std::set<int> ids;
    program->collectSoundIds(ids);
    for (int id : ids) {
      // Programs may still name a sound that has been removed; such ids are skipped.
      if (PESound* sound = getSoundById(id)) sound->preload();
    }
  }
}

engine::Sprite* PECharacter::createIconSprite(float width, float height) const {
  engine::Sprite* sprite = nullptr;
  if (!_poses.empty()) {
    sprite = _poses.front()->createIconSprite(width, height);
  } else {
    sprite = engine::Sprite::create();
    sprite->setColor(engine::Color3B::WHITE);
    sprite->setTextureRect(engine::Rect(0, 0, width, height));
  }
  // The tag lets code that holds just the sprite get back to the character through
  // getCharacterById.
  sprite->setTag(_id);
  sprite->setLocalZOrder(100);
  return sprite;
}
