// The content level of a project: the block lists ("showblocks") of the
// project, its backdrop and its characters are brought to the names a level
// offers, and the level is recorded as the project's "lesson". A project file
// that is missing or damaged is rebuilt from the project's folders; a damaged
// one is kept beside it first, since the programs it held cannot be rebuilt.
#include <set>

#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PEPathUtils.h"
#include "utils/PEStringUtils.h"

namespace {

// The names of a level for a student; a negative level is the user's own.
std::vector<std::string> levelNames(int level) {
  if (level < 0) {
    PEUser* user = AppDelegate::getInstance()->getCurrentUser();
    level = user != nullptr ? user->getLessonNo() : 1;
  }
  return Settings::getAllowedNames(level, 0);
}

picojson::value idObject(const std::string& id) {
  return picojson::value(picojson::object{{"id", picojson::value(id)}});
}

// One {"id": name} per entry of the folder whose name, less `suffix`, is a
// whole number.
picojson::array idsOfFolder(const std::string& folder, const std::string& suffix) {
  picojson::array ids;
  for (const std::string& name : platform::listDirectory(folder)) {
    const std::string id =
        !suffix.empty() && endsWith(name, suffix) ? name.substr(0, name.size() - suffix.size()) : name;
    if (isInteger(id)) ids.push_back(idObject(id));
  }
  return ids;
}

}  // namespace

bool PEProjectManager::adjustProjectLevel(PEProjectRef* project, int level) {
  if (level < 0 && !project->isTemplateCopy()) return true;
  AppDelegate* app = AppDelegate::getInstance();
  return adjustProjectFileLevel(
      app->getProjectJsonPath(app->getProjectFolder(project->id, currentSelectorName())), level);
}

bool PEProjectManager::adjustProjectFileLevel(const std::string& path, int level) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(path)) return rebuildProjectJson(path, level);
  bool complete = false;
  picojson::value document = parseJson(files->getStringFromFile(path), &complete);
  // A file read only in part is damaged too: rewriting it would cut it short.
  if (!complete || !document.is<picojson::object>()) {
    PELog("project is null");
    platform::copyFileAtomically(path, path + ".corrupt");
    return rebuildProjectJson(path, level);
  }
  if (adjustProjectJsonLevel(document.get<picojson::object>(), level)) {
    platform::writeFile(path, document.serialize());
  }
  return true;
}

bool PEProjectManager::adjustProjectJsonLevel(picojson::object& root, int level) {
  bool changed = false;
  auto attributes = root.find("attributes");
  if (attributes != root.end() && attributes->second.is<picojson::object>()) {
    picojson::object& members = attributes->second.get<picojson::object>();
    auto lesson = members.find("lesson");
    const bool hasLesson = lesson != members.end() && lesson->second.is<std::string>();
    // A project with a recorded level keeps it when the user's level is applied.
    if (level < 0 && hasLesson) return false;
    if (level == 0 && hasLesson) {
      members.erase(lesson);
      changed = true;
    }
    if (adjustShowBlocks(members, level)) {
      changed = true;
      if (level > 0) members["lesson"] = picojson::value(static_cast<double>(level));
    }
  }
  auto background = root.find("background");
  if (background != root.end() && background->second.is<picojson::object>()) {
    changed = adjustShowBlocks(background->second.get<picojson::object>(), level) || changed;
  }
  auto characters = root.find("characters");
  if (characters != root.end() && characters->second.is<picojson::array>()) {
    for (picojson::value& character : characters->second.get<picojson::array>()) {
      if (character.is<picojson::object>())
        changed = adjustShowBlocks(character.get<picojson::object>(), level) || changed;
    }
  }
  return changed;
}

bool PEProjectManager::adjustShowBlocks(picojson::object& object, int level) {
  auto found = object.find("showblocks");
  if (found == object.end() || !found->second.is<picojson::array>()) return false;
  picojson::array& blocks = found->second.get<picojson::array>();
  const std::vector<std::string> names = levelNames(level);
  // An empty list means the object is not restricted, and it stays so.
  if (blocks.empty() || names.empty()) return false;
  if (blocks.size() == names.size()) {
    std::set<std::string> present;
    for (const picojson::value& block : blocks) {
      // A list that is not all texts cannot be compared and is left alone.
      if (!block.is<std::string>()) return false;
      present.insert(block.get<std::string>());
    }
    bool same = true;
    for (const std::string& name : names) same = same && present.count(name) != 0;
    if (same) return false;
  }
  blocks.clear();
  for (const std::string& name : names) blocks.emplace_back(name);
  return true;
}

bool PEProjectManager::rebuildProjectJson(const std::string& path, int level) {
  const std::string folder = getDirectoryName(path);
  const std::string backgrounds = folder + "/backgrounds/";
  const std::string sounds = folder + "/sounds/";
  const std::string charactersFolder = folder + "/characters/";

  picojson::object background;
  if (platform::isDirectory(backgrounds))
    background["images"] = picojson::value(idsOfFolder(backgrounds, ".png"));
  if (platform::isDirectory(sounds)) background["sounds"] = picojson::value(idsOfFolder(sounds, ""));

  picojson::array characters;
  if (platform::isDirectory(charactersFolder)) {
    for (const picojson::value& id : idsOfFolder(charactersFolder, "")) {
      picojson::object character;
      character["attributes"] = id;
      character["images"] = picojson::value(picojson::array{id});
      characters.emplace_back(character);
    }
  }

  picojson::object attributes;
  attributes["showblocks"] = picojson::value(picojson::array{picojson::value(std::string())});
  attributes["cameraEnabled"] = picojson::value("1");
  attributes["recorderEnabled"] = picojson::value("1");
  adjustShowBlocks(attributes, level);

  picojson::object root;
  root["attributes"] = picojson::value(attributes);
  root["background"] = picojson::value(background);
  root["characters"] = picojson::value(characters);
  return platform::writeFile(path, picojson::value(root).serialize());
}
