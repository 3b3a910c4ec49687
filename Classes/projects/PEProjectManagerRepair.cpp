// The own-projects repair: a project folder, its row in the store and its
// entry in the own works list can drift apart (a copy cut short by a crash, a
// list replaced by a restore). Every own folder that holds a project file gets
// back what it lacks.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "projects/PEProjectFolders.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PETemporaryFiles.h"

namespace {

using List = PEProjectListFile;

constexpr const char* kOwnWorks = "projects";
constexpr int kFirstOwnId = 20000000;
// What a repaired project came from when nothing says: the first template.
constexpr int kDefaultOriginalId = 10000300;
// How deep below the data root a copy's or a removal's folder can lie: the
// server's works at "userdata/works/NN/NN/NN/", a player's at
// "users/<name>/userdata/projects/".
constexpr int kLeftoverDepth = 5;
// Own ids are eight digits beginning with 2.
constexpr const char* kOwnFolderPrefix = "project2";

// The members of the list's entries by id, own ids only; a later entry of an
// id replaces an earlier one. A list that cannot be read to its end gives
// none, and every folder is then taken as having no entry.
std::map<int, picojson::object> readOwnEntries(const std::string& path) {
  std::map<int, picojson::object> entries;
  picojson::value document;
  if (!engine::FileUtils::getInstance()->isFileExist(path) || !List::read(path, document)) return entries;
  for (const picojson::value& entry : PEProjectDatabase::getProjectsArray(document)) {
    if (!List::hasTextId(entry)) continue;
    const int id = List::entryId(entry);
    if (id >= kFirstOwnId) entries[id] = entry.get<picojson::object>();
  }
  return entries;
}

// The member's text when it is one.
const std::string* textOf(const picojson::object& entry, const char* key) {
  auto found = entry.find(key);
  if (found == entry.end() || !found->second.is<std::string>()) return nullptr;
  return &found->second.get<std::string>();
}

std::string attributeOf(const std::map<std::string, std::string>& attributes, const char* key) {
  auto found = attributes.find(key);
  return found == attributes.end() ? std::string() : found->second;
}

}  // namespace

void PEProjectManager::ensureMine() {
  // Temporary files of writes a kill cut short are of no use to anyone.
  PETemporaryFiles::removeLeftovers(platform::getApplicationSupportPath(""), PETemporaryFiles::processStart());
  // So are the folders of copies, downloads and removals a kill cut short,
  // wherever they lie: every player's works, the server's works (three
  // levels of fan-out below "works"), and the players removed through the
  // cache root.
  PEProjectFolders::removeLeftoversBelow(platform::getApplicationSupportPath(""), kLeftoverDepth,
                                         PETemporaryFiles::processStart());
  PEProjectFolders::removeLeftoversBelow(platform::getCachesPath(""), 0, PETemporaryFiles::processStart());
  clearCache();
  setSelector(kOwnWorks);
  const SelectorInfo selector = getSelectorInfo(kOwnWorks);
  if (selector.name != kOwnWorks || selector.type != MINE || !database_) return;

  AppDelegate* app = AppDelegate::getInstance();
  const std::string listPath = app->getSelectorJsonPath(kOwnWorks);
  const std::map<int, picojson::object> entries = readOwnEntries(listPath);

  // The list's own row comes before any project row that names it.
  int selectorId = database_->findSelectorIdByName(kOwnWorks);
  if (selectorId < 1) {
    database_->insertSelector(kOwnWorks);
    selectorId = database_->findSelectorIdByName(kOwnWorks);
  }
  // A store that cannot hold the list's own row, or answers no statement,
  // would make every work look unknown, and its entry would be rewritten
  // from defaults.
  if (selectorId < 1 || !database_->answers()) {
    PELog("ensureMine: the store does not answer; nothing is repaired");
    return;
  }

  const std::string projectsFolder = app->getProjectsFolder(kOwnWorks);
  // A copy or a removal cut short leaves its folder under a name of its own.
  PEProjectFolders::removeLeftovers(projectsFolder);
  std::vector<std::string> names = platform::listDirectory(projectsFolder);
  // Every repaired entry goes first in the list: walked upwards, the
  // repaired projects end up newest first.
  std::sort(names.begin(), names.end());
  engine::FileUtils* files = engine::FileUtils::getInstance();
  for (const std::string& name : names) {
    if (!name.starts_with(kOwnFolderPrefix)) continue;
    const int id = toInt(name.substr(7), 10);
    const std::string folder = app->getProjectFolder(id, kOwnWorks);
    if (!files->isFileExist(app->getProjectJsonPath(folder))) continue;
    // A classroom assignment's copy belongs to the assignments.
    if (files->isFileExist(folder + "/assignment.json")) continue;

    const PEProjectDatabase::Project row = database_->findProjectById(id);
    auto entry = entries.find(id);
    if (row.id == id) {
      if (entry != entries.end()) continue;
      insertListEntry(listPath, id, [&row](picojson::object& fresh) {
        fresh["name"] = picojson::value(row.name);
        if (row.original_id > 0)
          fresh["originalProjectId"] = picojson::value(std::to_string(row.original_id));
        if (row.shared_id > 0) fresh["sharedProjectId"] = picojson::value(std::to_string(row.shared_id));
      });
      continue;
    }

    if (entry != entries.end()) {
      PEProjectDatabase::Project rebuilt;
      rebuilt.id = id;
      rebuilt.selector_id = selectorId;
      rebuilt.original_id = kDefaultOriginalId;
      if (const std::string* listed = textOf(entry->second, "name")) {
        rebuilt.name = *listed;
      } else {
        // Names per language, or none: the project's own name, as plain text.
        rebuilt.name = getProjectAttribute(id, "name", kOwnWorks);
        updateListEntries(listPath, id, [&rebuilt](picojson::object& listed) {
          listed["name"] = picojson::value(rebuilt.name);
          return true;
        });
      }
      if (const std::string* original = textOf(entry->second, "originalProjectId")) {
        rebuilt.original_id = toInt(*original, 10);
      } else {
        updateListEntries(listPath, id, [](picojson::object& listed) {
          listed["originalProjectId"] = picojson::value(std::to_string(kDefaultOriginalId));
          return true;
        });
      }
      if (const std::string* shared = textOf(entry->second, "sharedProjectId"))
        rebuilt.shared_id = toInt(*shared, 10);
      database_->insertProject(rebuilt);
      continue;
    }

    const std::map<std::string, std::string> attributes = getProjectAttributes(id, kOwnWorks);
    std::string projectName = attributeOf(attributes, "name");
    if (projectName.empty()) projectName = getNewProjectName(id);
    // Owned by this thread, never put into the main thread's pool.
    PEProjectRef* project = PEProjectRef::createOwned(id, projectName, app->getLanguageCode());
    const int original = toInt(attributeOf(attributes, "originalProjectId"), 10);
    project->originalProjectId = original != 0 ? original : kDefaultOriginalId;
    project->disableAllowRemix = attributeOf(attributes, "disableAllowRemix") == "1";
    project->disableShare = attributeOf(attributes, "disableShare") == "1";
    project->hasTeacherEdited = attributeOf(attributes, "hasTeacherEdited") == "1";
    project->startAt = toInt64(attributeOf(attributes, "start_at"), 10);
    project->endAt = toInt64(attributeOf(attributes, "end_at"), 10);
    project->setSelectorInfo(selector);
    insertProject(project, [project](Result) { project->release(); });
  }
}
