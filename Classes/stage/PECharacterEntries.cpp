// Pose and sound entries. Flags are written as the text "1"; on reading, the
// pose flags and "protected" can only be switched on, while a sound's "bgm"
// and "loop" take the value read either way. A name equal to its default is
// written empty and formed again, in the language then chosen, on reading.
#include "stage/PECharacterEntries.h"

#include <string>

#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "sound/PESound.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "stage/PEProjectJsonFields.h"
#include "utils/PENumberUtils.h"
#include "utils/PETimeUtils.h"

namespace {

// The highest hitShape that applyPoseEntry accepts from a file.
constexpr int32_t kMaxHitShape = 5;

// A false flag leaves no member at all, so reading the entry keeps whatever the new object started
// with.
void putFlagText(picojson::object& object, const char* key, bool flag) {
  if (flag) object[key] = picojson::value("1");
}

// Sets the flag when the member is the text "1"; anything else leaves it.
void readFlagOn(const picojson::value& object, const char* key, bool* flag) {
  // A null pointer stands for a missing member, so it is tested before the text is compared.
  const std::string* text = projectJsonText(object, key);
  if (text != nullptr && *text == "1") *flag = true;
}

// A missing member leaves the field as it was, so the value set when the object was created acts
// as the default.
void readReal(const picojson::value& object, const char* key, float* field) {
  if (const std::string* text = projectJsonText(object, key)) *field = projectJsonReal(*text);
}

// An entry without a stamp keeps the object's own; if that is 0, stampOnWrite fills it in on the
// next stamped write.
void readStamp(const picojson::value& object, int64_t* stamp) {
  if (const std::string* text = projectJsonText(object, "updatedAt")) *stamp = toInt64(*text);
}

// The id of an entry, false when the entry is no object or has no "id" text.
bool readEntryId(const picojson::value& entry, int32_t* id) {
  const std::string* text = projectJsonText(entry, "id");
  // The id is left untouched here, so callers must check the result before using it.
  if (text == nullptr) return false;
  *id = toInt(*text);
  return true;
}

// Lays the entry's members over a newly created pose. Nothing is reset first: each member that is
// missing keeps the value from creation, which is what lets poseEntryJson leave out defaults.
void applyPoseEntry(PEPoseImage* pose, const picojson::value& entry) {
  projectJsonRealPair(entry, "anchorX", "anchorY", &pose->anchor.x, &pose->anchor.y);
  projectJsonRealPair(entry, "sizeX", "sizeY", &pose->size.width, &pose->size.height);
  projectJsonRealPair(entry, "scrollX", "scrollY", &pose->scroll.x, &pose->scroll.y);
  readReal(entry, "scale", &pose->scale);
  readFlagOn(entry, "canFlipX", &pose->canFlipX);
  readFlagOn(entry, "autoRotate", &pose->autoRotate);
  readFlagOn(entry, "isFlippedX", &pose->isFlippedX);
  readFlagOn(entry, "isFlippedY", &pose->isFlippedY);
  readReal(entry, "rotation", &pose->rotation);
  readReal(entry, "editorRotation", &pose->editorRotation);
  readReal(entry, "brightness", &pose->brightness);
  if (const std::string* resource = projectJsonText(entry, "resource")) pose->installResource(*resource, false);
  readFlagOn(entry, "protected", &pose->isProtected);
  if (const std::string* text = projectJsonText(entry, "hitShape")) {
    const int32_t shape = toInt(*text);
    // A shape out of range is ignored, not clamped: "5" is taken, while "6" or "-1" leaves the
    // pose's shape alone.
    if (shape >= 0 && shape <= kMaxHitShape) pose->hitShape = shape;
  }
  readReal(entry, "hitShapeScaleX", &pose->hitShapeScaleX);
  readReal(entry, "hitShapeScaleY", &pose->hitShapeScaleY);
  readReal(entry, "quality", &pose->quality);
  readReal(entry, "duration", &pose->duration);
  readStamp(entry, &pose->updatedAt);
}

// Lays the entry's members over a newly created sound, with missing members keeping their values
// as for poses.
void applySoundEntry(PESound* sound, const picojson::value& entry) {
  readReal(entry, "startTime", &sound->trimStart);
  readReal(entry, "endTime", &sound->trimEnd);
  // Any text other than "1" switches the flag off here, and only a missing member leaves it alone.
  if (const std::string* text = projectJsonText(entry, "bgm")) sound->bgm = *text == "1";
  if (const std::string* text = projectJsonText(entry, "loop")) sound->loop = *text == "1";
  if (const std::string* resource = projectJsonText(entry, "resource")) sound->setResource(*resource, false);
  readFlagOn(entry, "protected", &sound->isProtected);
  readStamp(entry, &sound->updatedAt);
}

}  // namespace

bool isStudentWriting() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Without a current user this is false, so such writes count as unstamped.
  return user != nullptr && user->getRole() == 0;
}

int64_t stampOnWrite(int64_t& stamp) {
  // The stamp is stored back through the reference, so writing an entry can change the pose or
  // sound, and later writes repeat the same time.
  if (stamp == 0) stamp = static_cast<int64_t>(getCurrentTime());
  return stamp;
}

// Builds the entry that applyPoseEntry reads back. Numbers such as anchor, size and scale are
// written each time, while flags that are off and the later members at their defaults are left
// out.
picojson::value poseEntryJson(const PECharacter& character, PEPoseImage* pose, bool stamps) {
  picojson::object entry;
  entry["id"] = projectJsonNumber(pose->getId());
  const std::string& name = pose->getName();
  // Both kinds of automatic name are written as empty. For a character "Cat", the pose with id
  // kFirstProjectId + 2 counts as unnamed when it is called "Cat-2", so it follows the character
  // if that is renamed before the next read.
  const bool isDefault = name == pose->defaultName() || name == character.getAutoPoseName(pose->getId());
  entry["name"] = picojson::value(isDefault ? std::string() : name);
  entry["anchorX"] = projectJsonNumber(pose->anchor.x);
  entry["anchorY"] = projectJsonNumber(pose->anchor.y);
  entry["sizeX"] = projectJsonNumber(pose->size.width);
  entry["sizeY"] = projectJsonNumber(pose->size.height);
  entry["scrollX"] = projectJsonNumber(pose->scroll.x);
  entry["scrollY"] = projectJsonNumber(pose->scroll.y);
  entry["scale"] = projectJsonNumber(pose->scale);
  putFlagText(entry, "canFlipX", pose->canFlipX);
  putFlagText(entry, "autoRotate", pose->autoRotate);
  entry["rotation"] = projectJsonNumber(pose->rotation);
  entry["brightness"] = projectJsonNumber(pose->brightness);
  entry["editorRotation"] = projectJsonNumber(pose->editorRotation);
  putFlagText(entry, "isFlippedX", pose->isFlippedX);
  putFlagText(entry, "isFlippedY", pose->isFlippedY);
  // An empty resource is left out, so reading does not call installResource for it.
  if (!pose->getResource().empty()) entry["resource"] = picojson::value(pose->getResource());
  putFlagText(entry, "protected", pose->isProtected);
  if (pose->hitShape != 0) entry["hitShape"] = projectJsonIntegerText(pose->hitShape);
  // A value that is not a number differs from every default, so it is written (as 0).
  if (!(pose->hitShapeScaleX == 1.0f)) entry["hitShapeScaleX"] = projectJsonNumber(pose->hitShapeScaleX);
  if (!(pose->hitShapeScaleY == 1.0f)) entry["hitShapeScaleY"] = projectJsonNumber(pose->hitShapeScaleY);
  if (!(pose->quality == 1.0f)) entry["quality"] = projectJsonNumber(pose->quality);
  // The duration is left out for a character with manualPose set, and also when it is the default
  // 0.5.
  if (!character.manualPose && !(pose->duration == 0.5f)) entry["duration"] = projectJsonNumber(pose->duration);
  if (stamps) entry["updatedAt"] = projectJsonIntegerText(stampOnWrite(pose->updatedAt));
  return picojson::value(entry);
}

// Builds the entry that applySoundEntry reads back; the trim times are written each time, the
// resource only when there is one.
picojson::value soundEntryJson(PESound* sound, bool stamps) {
  picojson::object entry;
  entry["id"] = projectJsonNumber(sound->getId());
  const std::string& name = sound->getName();
  entry["name"] = picojson::value(name == PESound::defaultName(sound->getId()) ? std::string() : name);
  entry["startTime"] = projectJsonNumber(sound->trimStart);
  entry["endTime"] = projectJsonNumber(sound->trimEnd);
  putFlagText(entry, "bgm", sound->bgm);
  putFlagText(entry, "loop", sound->loop);
  if (!sound->getResource().empty()) entry["resource"] = picojson::value(sound->getResource());
  putFlagText(entry, "protected", sound->isProtected);
  if (stamps) entry["updatedAt"] = projectJsonIntegerText(stampOnWrite(sound->updatedAt));
  return picojson::value(entry);
}

std::string PECharacter::getAutoPoseName(int32_t poseId) const {
  // Only ids above kFirstProjectId get a number: one above it gives "Cat-1", while kFirstProjectId
  // itself and lower ids give plain "Cat". Reading and writing both use this form, so a change
  // here must suit both.
  if (poseId > PEPoseImage::kFirstProjectId) return _name + "-" + std::to_string(poseId - PEPoseImage::kFirstProjectId);
  return _name;
}

void PECharacter::readPoseImagesJson(const std::string& folderRoot, const picojson::value& images, bool backdrop) {
  if (!images.is<picojson::array>()) return;
  // The backdrop's poses keep their files in the folder itself.
  std::string backdropFolder = folderRoot;
  // One trailing slash is dropped, but a lone "/" stays, as cutting it would leave an empty path.
  if (backdropFolder.size() > 1 && backdropFolder.back() == '/') backdropFolder.pop_back();
  // Compared below to tell a name the user gave from the default one, which gets no names derived
  // from it.
  const std::string defaultCharacterName = _isBackdrop ? defaultBackdropName() : defaultSpriteName(_id);
  // A copy, so that reading cannot change the project value being walked.
  const picojson::array entries = images.get<picojson::array>();
  for (const picojson::value& entry : entries) {
    // A damaged file may hold anything here: elements that are no pose entry are skipped.
    int32_t id = 0;
    if (!readEntryId(entry, &id)) continue;
    const std::string* text = projectJsonText(entry, "name");
    std::string name = text ? *text : std::string();
    // A character with a name of its own gives its unnamed poses names after it.
    if (name.empty() && !_name.empty() && _name != defaultCharacterName) name = getAutoPoseName(id);
    // The id is joined straight to folderRoot, so the root must bring its own separator: "p/" and
    // 12 give "p/12".
    PEPoseImage* pose = backdrop ? PEPoseImage::createBackdrop(backdropFolder, id, name, true)
                                 : PEPoseImage::create(folderRoot + std::to_string(id), id, name, true);
    // The entry is applied before setPoseImage, so the character receives a pose that is already
    // filled in.
    applyPoseEntry(pose, entry);
    setPoseImage(pose);
  }
}

// Works as for poses, except that a missing name is passed on empty to PESound::create and no name
// is made from the character's.
void PECharacter::readSoundsJson(const std::string& folderRoot, const picojson::value& sounds) {
  if (!sounds.is<picojson::array>()) return;
  // A copy for the same reason as in readPoseImagesJson.
  const picojson::array entries = sounds.get<picojson::array>();
  for (const picojson::value& entry : entries) {
    int32_t id = 0;
    if (!readEntryId(entry, &id)) continue;
    const std::string* name = projectJsonText(entry, "name");
    PESound* sound = PESound::create(folderRoot + std::to_string(id), id, name ? *name : std::string(), true);
    applySoundEntry(sound, entry);
    setSound(sound);
  }
}
