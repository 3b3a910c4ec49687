// A character's object in the project file and its "attributes". The writer
// and the readers are not mirror images, and the file format depends on the
// differences: flags are written as the number 1 but read as any integer not 0
// ("enableCallCounts" only as "1"), "manualScale" 0 is left out and so reads
// back as 1, and time stamps are written only by students but read always.
#include <algorithm>
#include <utility>
#include <vector>

#include "blocks/PEBlock.h"
#include "sound/PESound.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEProjectJsonFields.h"
#include "stage/PECharacterEntries.h"
#include "utils/PENumberUtils.h"

namespace {

// A false flag leaves no member at all, and readIntegerFlag leaves its field alone when the member
// is missing. A false flag therefore reads back as whatever value the new character started with.
void putFlag(picojson::object& object, const char* key, bool flag) {
  if (flag) object[key] = picojson::value(1.0);
}

// The flag by integer of a member given as a text; anything else leaves it.
void readIntegerFlag(const picojson::value& object, const char* key, bool* flag) {
  // With this test "2" sets the flag and "0" clears it, while a missing member changes nothing.
  if (const std::string* text = projectJsonText(object, key)) *flag = toInt(*text) != 0;
}

}  // namespace

// Collects attributes, poses, sounds, palette names, limits, programs and instances into one
// object. Member order does not matter, because picojson keeps object members sorted by key, but
// the order inside each array is part of the result. The parameter thins out only the written
// lists; _poses and _sounds keep their entries.
picojson::value PECharacter::writeJson(bool dropEntriesWithoutFiles) {
  // Asked once, so that the attributes, the pose entries and the sound entries of one write agree
  // on whether they carry time stamps.
  const bool stamps = isStudentWriting();

  picojson::object attributes;
  const std::string defaultName = _isBackdrop ? defaultBackdropName() : defaultSpriteName(_id);
  // A name equal to the default is written as an empty text, the same value readCharacter uses
  // when the name is missing. A name typed by hand that matches the default is stored the same
  // way.
  attributes["name"] = picojson::value(_name == defaultName ? std::string() : _name);
  attributes["id"] = projectJsonNumber(_id);
  if (!tag.empty()) attributes["tag"] = picojson::value(tag);
  // Without an editor state all nine view members are left out, and reading such attributes
  // creates no state either. The key spelling "Palet" is part of the format and must match
  // readAttributesJson.
  if (const PECharacterEditorState* state = _editorState.get()) {
    attributes["editorPaletX"] = projectJsonNumber(state->paletteScroll.x);
    attributes["editorPaletY"] = projectJsonNumber(state->paletteScroll.y);
    attributes["editorScrollX"] = projectJsonNumber(state->scroll.x);
    attributes["editorScrollY"] = projectJsonNumber(state->scroll.y);
    attributes["editorScale"] = projectJsonNumber(state->scale);
    attributes["editorOriginX"] = projectJsonNumber(state->canvas.origin.x);
    attributes["editorOriginY"] = projectJsonNumber(state->canvas.origin.y);
    attributes["editorWidth"] = projectJsonNumber(state->canvas.size.width);
    attributes["editorHeight"] = projectJsonNumber(state->canvas.size.height);
  }
  putFlag(attributes, "noManualMove", noManualMove);
  putFlag(attributes, "noSpriteFrame", noSpriteFrame);
  putFlag(attributes, "invisibleOnPalet", invisibleOnPalet);
  putFlag(attributes, "manualPose", manualPose);
  if (manualScale != 0) attributes["manualScale"] = projectJsonIntegerText(manualScale);
  putFlag(attributes, "enableCallCounts", enableCallCounts);
  // An empty list writes no member, so reading leaves the list as it is. Ids of 0 and below are
  // dropped: {5, 0, -1} is written with 5 alone, and a list of only such ids becomes an empty
  // array, which clears the list when read.
  if (!pickableCharacters.empty()) {
    picojson::array ids;
    for (int32_t id : pickableCharacters) {
      if (id > 0) ids.push_back(projectJsonIntegerText(id));
    }
    attributes["pickableCharacters"] = picojson::value(ids);
  }
  if (stamps) attributes["updatedAt"] = projectJsonIntegerText(stampOnWrite(updatedAt));

  picojson::object object;
  object["attributes"] = picojson::value(std::move(attributes));

  picojson::array images;
  for (PEPoseImage* pose : _poses) {
    if (dropEntriesWithoutFiles && !pose->getImageExists()) continue;
    images.push_back(poseEntryJson(*this, pose, stamps));
  }
  object["images"] = picojson::value(std::move(images));

  picojson::array sounds;
  for (PESound* sound : _sounds) {
    if (dropEntriesWithoutFiles && !sound->hasPlayableFile()) continue;
    sounds.push_back(soundEntryJson(sound, stamps));
  }
  object["sounds"] = picojson::value(std::move(sounds));

  picojson::array showBlocks;
  for (const PEBlock* definition : _showBlocks) showBlocks.push_back(picojson::value(definition->getName()));
  object["showblocks"] = picojson::value(showBlocks);

  if (!_maxBlocks.empty()) object["maxblocks"] = maxBlocksToJson();

  // Definitions by their order, then the programs by their first block's id,
  // so that the same character always gives the same text.
  picojson::array programs;
  // The sorting works on a copy, so the character's own container keeps its order. Definitions
  // with equal order numbers stay in the sequence the container gave them.
  std::vector<PEBlock*> definitions(_definitions.begin(), _definitions.end());
  std::stable_sort(definitions.begin(), definitions.end(), [](const PEBlock* a, const PEBlock* b) {
    return a->getDefinitionOrder() < b->getDefinitionOrder();
  });
  for (const PEBlock* definition : definitions) {
    if (definition->isBuiltIn()) continue;
    picojson::value entry = definition->toEntryJson(this, true);
    // A definition whose entry is not an object is left out, so the array never gets a null in its
    // place.
    if (entry.is<picojson::object>()) programs.push_back(std::move(entry));
  }
  std::vector<PEBlock*> userPrograms(_programs.begin(), _programs.end());
  std::stable_sort(userPrograms.begin(), userPrograms.end(),
                   [](const PEBlock* a, const PEBlock* b) { return a->getId() < b->getId(); });
  for (const PEBlock* program : userPrograms) {
    // Definitions were written by the loop above; without this test one that is also in _programs
    // would appear twice.
    if (program->is(PEBlockKind::DEFINE) || program->isBuiltIn()) continue;
    programs.push_back(program->toEntryJson(this, false));
  }
  object["programs"] = picojson::value(std::move(programs));

  // Instances in the order they were made, which is the order they were read.
  std::vector<PEInstance*> instances(_instances.begin(), _instances.end());
  // The set orders instances by address, which differs from run to run. Serial numbers are unique,
  // so a plain sort is enough here, with no ties to keep stable.
  std::sort(instances.begin(), instances.end(), [](const PEInstance* a, const PEInstance* b) {
    return a->getSerialNumber() < b->getSerialNumber();
  });
  picojson::array entries;
  for (const PEInstance* instance : instances) entries.push_back(instance->writeJson());
  object["instances"] = picojson::value(std::move(entries));
  return picojson::value(std::move(object));
}

// Members that are missing leave their fields unchanged, so this can run on a freshly created
// character without wiping its defaults. Name and id are not handled here: the loader needs them
// earlier, to create the character.
void PECharacter::readAttributesJson(const picojson::value& attributes) {
  if (!attributes.is<picojson::object>()) return;
  readIntegerFlag(attributes, "noManualMove", &noManualMove);
  readIntegerFlag(attributes, "noSpriteFrame", &noSpriteFrame);
  readIntegerFlag(attributes, "invisibleOnPalet", &invisibleOnPalet);
  readIntegerFlag(attributes, "manualPose", &manualPose);
  if (const std::string* text = projectJsonText(attributes, "manualScale")) manualScale = toInt(*text);
  if (const std::string* text = projectJsonText(attributes, "enableCallCounts")) enableCallCounts = *text == "1";

  const picojson::value& pickable = projectJsonMember(attributes, "pickableCharacters");
  // An array replaces the whole list, and elements that are not texts are skipped. Anything other
  // than an array leaves the list alone.
  if (pickable.is<picojson::array>()) {
    pickableCharacters.clear();
    for (const picojson::value& element : pickable.get<picojson::array>()) {
      if (element.is<std::string>()) pickableCharacters.push_back(toInt(element.get<std::string>()));
    }
  }

  // Each group of the editor view state counts only when complete; the first
  // complete one creates the state.
  auto state = [this]() {
    // Created on demand, so a character without stored view members keeps a null state and writes
    // none of them next time.
    if (!_editorState) _editorState = std::make_unique<PECharacterEditorState>();
    return _editorState.get();
  };
  float x = 0;
  float y = 0;
  if (projectJsonRealPair(attributes, "editorScrollX", "editorScrollY", &x, &y)) state()->scroll = engine::Vec2(x, y);
  if (projectJsonRealPair(attributes, "editorPaletX", "editorPaletY", &x, &y)) {
    state()->paletteScroll = engine::Vec2(x, y);
  }
  float width = 0;
  float height = 0;
  // All four numbers are needed before the canvas changes. The origin may already have overwritten
  // x and y when the size turns out to be missing, which is harmless because nothing reads them
  // afterwards.
  if (projectJsonRealPair(attributes, "editorOriginX", "editorOriginY", &x, &y) &&
      projectJsonRealPair(attributes, "editorWidth", "editorHeight", &width, &height)) {
    state()->canvas = engine::Rect(x, y, width, height);
  }
  // The scale stands alone: it needs no partner member and can be the one that creates the state.
  if (const std::string* text = projectJsonText(attributes, "editorScale")) state()->scale = projectJsonReal(*text);
  if (const std::string* text = projectJsonText(attributes, "updatedAt")) updatedAt = toInt64(*text);
  // The PEInstance constructor copies tag and manualPose from its character, so the attributes
  // have to be read before any instance is made.
  if (const std::string* text = projectJsonText(attributes, "tag")) tag = *text;
}
