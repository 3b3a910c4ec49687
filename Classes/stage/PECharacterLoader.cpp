/*
 * Turns the parsed objects of a project file into live characters with their blocks, poses, sounds
 * and instances. Sprites and the backdrop take separate paths that share the steps for lending
 * included blocks, reading limits and programs, and joining the editor. A sprite joins the editor
 * before its instances are read, the backdrop only after its instance exists. Instances enter the
 * stage as they are made, and the sprite path then raises the editor's z order counter past them.
 */
#include "stage/PECharacterLoader.h"

#include <algorithm>
#include <utility>

#include "editor/PEProgramEditor.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEProjectJsonFields.h"
#include "stage/PEStage.h"
#include "utils/PENumberUtils.h"

namespace {

constexpr int32_t kDefaultBackdropPoseId = PEPoseImage::kFirstProjectId + 1;
// Leaves room to add 1 within 32 bits: following 2000000000 sets the counter to 2000000001,
// whereas 2147483647 + 1 would overflow.
constexpr int32_t kHighestFollowedZOrder = 2000000000;

}  // namespace

PECharacterLoader::PECharacterLoader(PECharacter* includeCharacter, PECharacterFolders folders, PEStage* stage,
                                     PEProgramEditor* editor)
    : _includeCharacter(includeCharacter), _folders(std::move(folders)), _stage(stage), _editor(editor) {}

void PECharacterLoader::lendIncludedBlocks(PECharacter* character) {
  // Both read paths call this before readBlocks, so the lent blocks are already present when the
  // character's own programs load.
  if (_includeCharacter) character->addIncludedBlocks(_includeCharacter);
}

void PECharacterLoader::readBlocks(PECharacter* character, const picojson::value& object) {
  const picojson::value& maxBlocks = projectJsonMember(object, "maxblocks");
  // Limits go in before the programs because changeBlockCounts does nothing while _maxBlocks is
  // empty; a count taken during loading would otherwise be lost.
  if (maxBlocks.is<picojson::object>()) character->setMaxBlocks(maxBlocks);
  const picojson::value& programs = projectJsonMember(object, "programs");
  if (programs.is<picojson::array>()) character->loadProgramsFromJson(programs, false);
}

void PECharacterLoader::join(PECharacter* character) {
  // Without an editor this class keeps no hold on the character, so the caller must retain it if
  // it is to outlive the autorelease pool.
  if (_editor) _editor->addCharacter(character);
}

PECharacter* PECharacterLoader::readCharacter(const picojson::value& entry) {
  const picojson::value& attributes = projectJsonMember(entry, "attributes");
  const std::string* id = projectJsonText(attributes, "id");
  if (id == nullptr) return nullptr;
  const std::string* name = projectJsonText(attributes, "name");
  PECharacter* character = PECharacter::create(toInt(*id), name ? *name : std::string());
  character->readAttributesJson(attributes);
  lendIncludedBlocks(character);
  readBlocks(character, entry);
  character->readPoseImagesJson(_folders.poses, projectJsonMember(entry, "images"), false);
  character->readSoundsJson(_folders.sounds, projectJsonMember(entry, "sounds"));
  // Palette names resolve against the definitions, so they come after the programs.
  character->setShowBlocks(projectJsonMember(entry, "showblocks"));
  join(character);

  const picojson::value& instances = projectJsonMember(entry, "instances");
  if (!instances.is<picojson::array>()) return character;
  const picojson::array elements = instances.get<picojson::array>();
  for (const picojson::value& element : elements) {
    // The result can be null, for one thing because PEInstance::create refuses instances beyond
    // the limit. The loop then goes on with the next element.
    PEInstance* instance = PEInstance::readJson(character, _stage, element);
    // The counter goes one above every loaded instance, so the next one brought
    // to the front lies above them all. A z order near the top of the range is
    // not followed: the next instance brought to the front would overflow it.
    if (instance && _editor && instance->getZ() <= kHighestFollowedZOrder &&
        instance->getZ() >= _editor->getTopZOrder()) {
      // With the counter at 5, an instance at z 7 moves it to 8; a following one at z 6 leaves it
      // at 8.
      _editor->setTopZOrder(instance->getZ() + 1);
    }
  }
  return character;
}

PECharacter* PECharacterLoader::readBackdrop(const picojson::value& object) {
  // The file's own id and name of the backdrop are never read.
  PECharacter* backdrop = PECharacter::create(PECharacter::kBackdropId, PECharacter::defaultBackdropName());
  // Must come before any instance is made: enterStage asks the character whether it is the
  // backdrop and registers the instance with the stage accordingly.
  backdrop->setBackdrop(true);
  lendIncludedBlocks(backdrop);
  backdrop->readAttributesJson(projectJsonMember(object, "attributes"));
  readBlocks(backdrop, object);
  backdrop->readPoseImagesJson(_folders.backdrop, projectJsonMember(object, "images"), true);
  // With no pose read from "images", the object's own "id" names the single backdrop image, or the
  // default id if that is missing too.
  if (backdrop->getPoseImages().empty()) {
    const std::string* id = projectJsonText(object, "id");
    std::string folder = _folders.backdrop;
    // The stored folder ends with '/', which is cut off for createBackdrop: "a/b/" becomes "a/b".
    // A lone "/" is kept, since cutting it would leave an empty path.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    backdrop->setPoseImage(
        PEPoseImage::createBackdrop(folder, id ? toInt(*id) : kDefaultBackdropPoseId, "", true));
  }
  backdrop->readSoundsJson(_folders.sounds, projectJsonMember(object, "sounds"));
  backdrop->setShowBlocks(projectJsonMember(object, "showblocks"));

  // Only the first entry that yields an instance counts: the backdrop has one.
  PEInstance* instance = nullptr;
  const picojson::value& instances = projectJsonMember(object, "instances");
  if (instances.is<picojson::array>()) {
    const picojson::array elements = instances.get<picojson::array>();
    for (const picojson::value& element : elements) {
      instance = PEInstance::readJson(backdrop, _stage, element);
      if (instance) break;
    }
  }
  // An instance registers itself with its stage on entering, so the stage is the one to ask.
  // Without a stage only the result of the loop can tell.
  const bool missing = _stage ? _stage->getBackdropInstance() == nullptr : instance == nullptr;
  if (missing) PEInstance::create(backdrop, _stage);
  join(backdrop);
  return backdrop;
}
