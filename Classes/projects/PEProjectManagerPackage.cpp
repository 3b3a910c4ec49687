// The project package: which files of a project folder travel in its archive
// and under which names, which media stay behind because every installation
// has them, and the rules that make an unpacked or copied folder a project
// folder again.
//
// Entry names keep the leading "./" of the fixed entries and the doubled "/"
// of backdrop images, as packages have always named them. Everything here
// touches only the file system and pose and sound objects it makes and
// releases itself, so it runs on the main thread and on workers alike.
#include <set>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "sound/PESound.h"
#include "stage/PEPoseImage.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PEPathUtils.h"
#include "utils/PEStringUtils.h"
#include "utils/PEZipUtils.h"

namespace {

// The most characters of each part of a package file name.
constexpr int kPackageNamePartLength = 20;

// Photos and movies the running programs saved; other saved files stay behind.
bool isSavedMedia(const std::string& name) {
  static const std::set<std::string> kExtensions = {".png", ".jpg", ".jpeg", ".mp4", ".mov"};
  std::string extension = getFileExtension(name);
  return kExtensions.count(toLowerCase(extension)) != 0;
}

bool isScalar(const picojson::value& value) {
  return !value.is<picojson::object>() && !value.is<picojson::array>();
}

// Adds the ids of the elements of `member` that name a resource.
void collectResourceIds(const picojson::object& holder, const char* member, std::set<int>& ids) {
  auto found = holder.find(member);
  if (found == holder.end() || !found->second.is<picojson::array>()) return;
  for (const picojson::value& element : found->second.get<picojson::array>()) {
    if (!element.is<picojson::object>()) continue;
    const picojson::object& media = element.get<picojson::object>();
    auto id = media.find("id");
    auto resource = media.find("resource");
    if (id == media.end() || resource == media.end() || !isScalar(id->second) ||
        !isScalar(resource->second)) {
      continue;
    }
    ids.insert(id->second.is<std::string>() ? toInt(id->second.get<std::string>(), 10) : 0);
  }
}

// The file's path relative to the project folder, by the prefix length the
// folder path gives.
std::string relativeEntry(const std::string& path, size_t prefixLength) {
  return path.size() > prefixLength ? path.substr(prefixLength) : std::string();
}

// The id of a backdrop file name: "<id>.png" or "<id>.json"; 0 for other names.
int backdropIdOf(const std::string& name) {
  for (const char* suffix : {".png", ".json"}) {
    const std::string stem =
        endsWith(name, suffix) ? name.substr(0, name.size() - std::string(suffix).size()) : name;
    if (isInteger(stem)) return toInt(stem, 10);
  }
  return 0;
}

std::string toPackageNamePart(const std::string& text) {
  std::string part = replaceAll(text, ".", "");
  part = replaceAll(part, " ", "_");
  part = sanitizeFileName(part);
  part = removeFourByteCharacters(part);
  return utf8Substring(part, 0, kPackageNamePartLength);
}

std::string joinStrings(const std::vector<std::string>& parts, const std::string& separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

}  // namespace

void PEProjectManager::collectResourceMediaIds(const std::string& projectFilePath, std::set<int>& backdropIds,
                                               std::set<int>& poseIds, std::set<int>& soundIds) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(projectFilePath)) {
    PELog("project not found");
    return;
  }
  const std::string text = files->getStringFromFile(projectFilePath);
  if (text.empty()) {
    PELog("project is empty");
    return;
  }
  const picojson::value document = parseJson(text);
  if (!document.is<picojson::object>()) {
    PELog("project is null");
    return;
  }
  const picojson::object& root = document.get<picojson::object>();
  auto characters = root.find("characters");
  if (characters == root.end() || !characters->second.is<picojson::array>()) {
    PELog("project has no character");
    return;
  }
  auto background = root.find("background");
  if (background != root.end() && background->second.is<picojson::object>()) {
    collectResourceIds(background->second.get<picojson::object>(), "images", backdropIds);
    collectResourceIds(background->second.get<picojson::object>(), "sounds", soundIds);
  }
  for (const picojson::value& character : characters->second.get<picojson::array>()) {
    if (!character.is<picojson::object>()) continue;
    collectResourceIds(character.get<picojson::object>(), "images", poseIds);
    collectResourceIds(character.get<picojson::object>(), "sounds", soundIds);
  }
}

void PEProjectManager::collectPackageFiles(const std::string& projectFolder, const std::set<int>& backdropIds,
                                           const std::set<int>& poseIds, const std::set<int>& soundIds,
                                           std::vector<std::string>& entries, bool projectFilesOnly) {
  collectPackageFilesIn(projectFolder, AppDelegate::getInstance()->getLanguageCode(), backdropIds, poseIds,
                        soundIds, entries, projectFilesOnly);
}

void PEProjectManager::collectPackageFilesIn(const std::string& projectFolder, const std::string& language,
                                             const std::set<int>& backdropIds, const std::set<int>& poseIds,
                                             const std::set<int>& soundIds, std::vector<std::string>& entries,
                                             bool projectFilesOnly) {
  entries.push_back("./project.json");
  entries.push_back("./project-" + language + ".json");
  entries.push_back("./thumbnail.png");
  if (projectFilesOnly) return;
  // Every path below is the folder, '/' and the rest, also when the folder
  // ends with '/' already, so the entry starts one past the folder.
  const size_t prefixLength = projectFolder.size() + 1;

  // The backdrop folder's directory ends with '/', and the pose joins its id
  // with another '/': that doubled '/' is part of the entry name.
  const std::string backdropFolder = projectFolder + "/backgrounds/";
  std::set<int> handled;
  for (const std::string& name : platform::listDirectory(projectFolder + "/backgrounds")) {
    const int id = backdropIdOf(name);
    if (id <= 0 || backdropIds.count(id) != 0 || !handled.insert(id).second) continue;
    PEPoseImage* backdrop = PEPoseImage::createBackdrop(backdropFolder, id, "dummy", false);
    backdrop->materializeResource();
    entries.push_back(relativeEntry(backdrop->getImagePathField(), prefixLength));
    backdrop->release();
  }

  for (const std::string& name : platform::listDirectory(projectFolder + "/characters")) {
    const int id = toInt(name, 10);
    if (id <= 0 || poseIds.count(id) != 0) continue;
    PEPoseImage* pose = PEPoseImage::create(projectFolder + "/characters/" + name, id, "dummy", false);
    pose->materializeResource();
    entries.push_back(relativeEntry(pose->getImagePathField(), prefixLength));
    pose->release();
  }

  for (const std::string& name : platform::listDirectory(projectFolder + "/sounds")) {
    const int id = toInt(name, 10);
    if (id <= 0 || soundIds.count(id) != 0) continue;
    PESound* sound = PESound::create(projectFolder + "/sounds/" + name, id, "dummy", false);
    sound->materializeResource();
    entries.push_back(relativeEntry(sound->getPlayablePath(), prefixLength));
    entries.push_back(relativeEntry(sound->getMetadataPath(), prefixLength));
    sound->release();
  }

  for (const std::string& name : platform::listDirectory(projectFolder + "/savedata")) {
    if (isSavedMedia(name)) entries.push_back("./savedata/" + name);
  }
}

int64_t PEProjectManager::estimatePackageSize(PEProjectRef* project) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string folder = app->getProjectFolder(project->id, project->getSelectorName());
  const std::string language = app->getLanguageCode();
  std::set<int> backdropIds, poseIds, soundIds;
  collectResourceMediaIds(folder + "/project.json", backdropIds, poseIds, soundIds);
  collectResourceMediaIds(folder + "/project-" + language + ".json", backdropIds, poseIds, soundIds);
  std::vector<std::string> entries;
  collectPackageFilesIn(folder, language, backdropIds, poseIds, soundIds, entries, false);
  return getZipSourceSize(folder, entries);
}

std::string PEProjectManager::makePackageBaseName(const std::string& userName,
                                                  const std::string& projectName) {
  return joinStrings({toPackageNamePart(userName), toPackageNamePart(projectName)}, "_");
}

void PEProjectManager::normalizeProjectFiles(const std::string& folder, const std::string& language) {
  const std::string projectFile = folder + "/project.json";
  const std::string languageFile = folder + "/project-" + language + ".json";
  if (engine::FileUtils::getInstance()->isFileExist(languageFile))
    platform::moveFile(languageFile, projectFile);
  for (const std::string& name : platform::listDirectory(folder)) {
    if (name != "project.json" && startsWith(name, "project") && endsWith(name, ".json")) {
      platform::removeFile(folder + "/" + name);
    }
  }
}
