// Writing the project file: the options that differ from their defaults, the
// hint movies, the backdrop and the other characters, serialised compactly.
// The file is written only when the text's hash differs from the last one
// written, by atomic replacement, so frequent save requests cost no disk writes.
#include <cerrno>
#include <utility>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "editor/PEProgramEditor.h"
#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "script/PEValue.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEProjectJsonFields.h"
#include "utils/PECityHash.h"
#include "utils/PELog.h"
#include "utils/PEStringUtils.h"

namespace {

constexpr int32_t kDefaultMaxInstances = 100;
constexpr int32_t kTeacherRole = 1;
constexpr int32_t kDeveloperRole = 2;

const picojson::value kSet("1");

picojson::value texts(const std::vector<std::string>& list) {
  picojson::array array;
  for (const std::string& text : list) array.emplace_back(text);
  return picojson::value(std::move(array));
}

}  // namespace

uint64_t PEProgramEditor::hashProjectText(const std::string& text) { return cityHash64(text); }

std::string PEProgramEditor::serializeProject() {
  const int projectId = currentProject ? currentProject->id : 0;
  const int32_t role = AppDelegate::getInstance()->getCurrentUser()->getRole();

  picojson::object attributes;
  if (currentProject && !currentProject->getName("").empty()) attributes["name"] = currentProject->getNames();
  if (!description.empty()) attributes["description"] = picojson::value(description);
  if (!watermark.empty()) attributes["watermark"] = picojson::value(watermark);
  if (!includeList.empty()) attributes["include"] = texts(includeList);
  if (noThumbnailUpdate) attributes["noThumbnailUpdate"] = kSet;
  if (resetInstancesOnStop) attributes["resetInstancesOnStop"] = kSet;
  if (tapBlockToPlay != 0) attributes["tapBlockToPlay"] = projectJsonNumber(tapBlockToPlay);
  if (cameraEnabled >= 0) attributes["cameraEnabled"] = projectJsonNumber(cameraEnabled);
  if (recorderEnabled >= 0) attributes["recorderEnabled"] = projectJsonNumber(recorderEnabled);
  if (gridSize != 0) attributes["gridSize"] = projectJsonNumber(gridSize);
  if (_star != 0) attributes["star"] = projectJsonIntegerText(_star);
  if (maxInstances != kDefaultMaxInstances) attributes["maxInstances"] = projectJsonIntegerText(maxInstances);
  if (hiddenMessagePrefix != ".") attributes["hiddenMessagePrefix"] = picojson::value(hiddenMessagePrefix);
  if (showblocks.is<picojson::array>()) attributes["showblocks"] = showblocks;
  if (canScrap) {
    attributes["canScrap"] = kSet;
  } else if (currentProject) {
    // Where scrapping is allowed unless the file says otherwise, a refusal is written.
    const PEProjectSelectorType type = currentProject->getSelectorInfo().type;
    if (type == SAMPLE || type == SCHOOL || type == COLLABORATION)
      attributes["canScrap"] = picojson::value("0");
  }
  if (scrapped) attributes["scrapped"] = kSet;
  if (disableAllowRemix) attributes["disableAllowRemix"] = kSet;
  if (disableShare) attributes["disableShare"] = kSet;
  const bool teacherOwnWork =
      (role == kTeacherRole || role == kDeveloperRole) && PEProjectManager::isNewProjectId(projectId);
  if (hasTeacherEdited || teacherOwnWork) {
    attributes["hasTeacherEdited"] = kSet;
    hasTeacherEdited = true;
    if (currentProject) currentProject->hasTeacherEdited = true;
  }
  if (hasLesson && currentProject) attributes["lesson"] = projectJsonIntegerText(currentProject->lesson);
  if (compatMode != 0) attributes["compatMode"] = projectJsonIntegerText(compatMode);

  picojson::object project;
  project["attributes"] = picojson::value(std::move(attributes));
  if (!movies.empty()) {
    picojson::array list;
    for (const std::string& movie : movies) {
      list.emplace_back(startsWith(movie, "custom/") ? movie.substr(7) : movie);
    }
    project["movies"] = picojson::value(std::move(list));
  }

  // Links to other own projects carry the linked project's shared work id,
  // which may have been given since the link was made.
  if (PEProjectManager::isNewProjectId(projectId)) {
    std::map<int, PEProjectRef*>& known = getProjects();
    for (PECharacter* character : getCharacters()) {
      for (const auto& [id, block] : character->getBlocksById()) {
        PEValue* value = block->getValue();
        if (!block->is(PEBlockKind::VALUE) || value == nullptr ||
            value->getLiteralKind() != PELiteralKind::PROJECT) {
          continue;
        }
        auto linked = known.find(PEValue::parseProjectId(value->getText()));
        if (linked != known.end() && linked->second)
          value->setText(PEValue::makeProjectLiteral(linked->second));
      }
    }
  }

  const bool dropEntriesWithoutFiles =
      engine::FileUtils::getInstance()->isDirectoryExist(projectFolder + "/backgrounds/");
  if (background) project["background"] = background->writeJson(dropEntriesWithoutFiles);
  picojson::array characters;
  for (PECharacter* character : getCharacters()) {
    if (character != background.get()) characters.push_back(character->writeJson(dropEntriesWithoutFiles));
  }
  project["characters"] = picojson::value(std::move(characters));
  return picojson::value(project).serialize();
}

bool PEProgramEditor::saveProject() {
  if (!background) {
    PELog("ignore saveProject for empty project");
    return false;
  }
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  if (lock) {
    if (currentProject == nullptr || currentProject->lock) {
      PELog("project.json is not changed");
      return false;
    }
    currentProject->lock = true;
    if (manager) manager->updateProject(currentProject, nullptr);
    return true;
  }

  const std::string text = serializeProject();
  const uint64_t hash = hashProjectText(text);
  if (hash == savedHash) {
    // The file holds this text, whatever a save in between met.
    saveError = 0;
    saveFailureTold = false;
    PELog("project.json is not changed");
    return false;
  }
  PELog("saveProject=%s", projectJsonPath.c_str());
  // The hash follows only a text that reached the disk, so a failed write is
  // tried again at the next save, and the handle never counts an unsaved change.
  errno = 0;
  if (!platform::writeFile(projectJsonPath, text)) {
    saveError = errno != 0 ? errno : EIO;
    PELog("saveProject failed=%s", projectJsonPath.c_str());
    // Leaving says it each time; a save on the way (the idle timer, a run)
    // says it once, not every few seconds, until a save writes the file.
    if (!closing && !saveFailureTold) {
      saveFailureTold = true;
      showSaveFailedDialog();
    }
    return false;
  }
  saveError = 0;
  saveFailureTold = false;
  savedHash = hash;
  if (currentProject) {
    currentProject->star = _star;
    currentProject->lock = lock;
    if (manager) manager->updateProject(currentProject, nullptr);
    currentProject->isNew = false;
    currentProject->discardIfUnsaved = false;
  }
  savedOnce = true;
  return true;
}
