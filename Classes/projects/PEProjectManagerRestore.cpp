// Restoring a list's shipped content, and rebuilding the own works list
// after a sign-in.
#include <algorithm>

#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectManagerWorkers.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"

namespace {

using List = PEProjectListFile;

constexpr int kFirstOwnId = 20000000;

}  // namespace

bool PEProjectManager::restoreProjects(ResultCallback callback) {
  // Selector and store are copied into the worker's body, so it goes on with the list chosen at
  // launch, and the shared pointer keeps the database alive until the body is done.
  const SelectorInfo selector = getSelectorInfo("");
  std::shared_ptr<PEProjectDatabase> store = database_;

  // Marked before the worker starts, so the list already counts as being restored when the first
  // folder changes. Each way out needs its endRestore: the shared list's early return, the end of
  // unpacking, and a worker that did not start.
  List::beginRestore(selector.name);
  auto body = [selector, store] {
    // A shared list has no archives to unpack here: dropping the online cache is its whole
    // restore, and no sync follows.
    if (selector.type == SHARED) {
      AppDelegate::getInstance()->deleteOnlineProjectCache();
      List::endRestore(selector.name);
      return;
    }
    platform::removeFile(platform::getCachesPath("custom/"));
    for (const SelectorInfo::UnzipEntry& lesson : selector.unzip) {
      unzipContentArchive(lesson.zip);
      if (!lesson.json.empty()) addProjectsJson(lesson, selector.name);
    }
    // Every folder is in place now, so the sync may drop what is missing.
    List::endRestore(selector.name);
    syncStores(store.get(), selector.name);
  };
  // Images of the restored projects must be loaded anew.
  const WorkerEnd end{.dropsTextures = true, .endHook = true};
  // The body never ran in this case, so the mark has to be taken back here.
  if (!startWorker(&PEProjectManager::pendingResult_, std::move(callback), nullptr, std::move(body), end))
    List::endRestore(selector.name);
  return true;
}

// Merges a lesson's shipped list into the selector's list by id. New ids are appended, shipped
// ones replaced in place, so the order of the existing entries holds.
bool PEProjectManager::addProjectsJson(const SelectorInfo::UnzipEntry& lesson,
                                       const std::string& selectorName) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string source = app->getUserDataFolder("") + "/" + lesson.json;
  const std::string target = app->getSelectorJsonPath(selectorName);
  engine::FileUtils* files = engine::FileUtils::getInstance();

  // Held from the read to the write, so a change made under the same lock in between cannot be
  // lost.
  std::lock_guard<std::recursive_mutex> guard(List::lock());
  picojson::value document;
  // A missing list is no error; the merge then starts from an empty document.
  if (files->isFileExist(target) && !List::read(target, document)) {
    PELog("addProjectsJson: the list of %s cannot be read to its end; it is left as it is",
          selectorName.c_str());
    return false;
  }
  picojson::array entries = PEProjectDatabase::getProjectsArray(document);
  std::map<std::string, size_t> positions;
  for (size_t i = 0; i < entries.size(); ++i) {
    // If an id occurs twice, the later position wins. Entries without a text id get no position
    // but stay in the list.
    if (List::hasTextId(entries[i])) positions[List::text(entries[i], "id")] = i;
  }

  picojson::value shipped;
  if (files->isFileExist(source) && !List::read(source, shipped)) {
    PELog("addProjectsJson: the shipped list %s cannot be read to its end", lesson.json.c_str());
  }
  for (picojson::value entry : PEProjectDatabase::getProjectsArray(shipped)) {
    if (!List::hasTextId(entry)) continue;
    // Stored as a number, unlike the ids, which are texts. A lesson of 0 leaves the entry as
    // shipped.
    if (lesson.lesson != 0)
      entry.get<picojson::object>()["lesson"] = picojson::value(static_cast<double>(lesson.lesson));
    const std::string id = List::text(entry, "id");
    auto noted = positions.find(id);
    if (noted == positions.end()) {
      // Noting the new position makes a second shipped entry of the same id meet the first one
      // instead of being appended again.
      positions[id] = entries.size();
      entries.push_back(std::move(entry));
    } else if (toInt(id, 10) < kFirstOwnId) {
      // Shipped content is the archive's; the user's own projects stay theirs.
      entries[noted->second] = std::move(entry);
    }
  }
  return List::write(target, PEProjectDatabase::newProjectsJson(document, entries));
}

bool PEProjectManager::respawnProjects(const std::vector<picojson::value>& serverProjects) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string path = app->getSelectorJsonPath("projects");
  engine::FileUtils* files = engine::FileUtils::getInstance();
  // Only a missing list is rebuilt; an existing one is never touched, and false tells the caller
  // that nothing was done.
  if (files->isFileExist(path)) return false;
  const SelectorInfo& selector = getSelectorInfo("projects");
  if (selector.name != "projects" || selector.unzip.empty()) return false;
  const SelectorInfo::UnzipEntry lesson = selector.unzip.front();
  unzipContentArchive(lesson.zip);
  if (!lesson.json.empty()) addProjectsJson(lesson, "projects");
  // The merge has to have written the list, as the server's projects are added to that file next.
  if (!files->isFileExist(path)) return false;

  // The floor of the own ids: without any server project the next new id is 20000001.
  int highest = kFirstOwnId;
  {
    std::lock_guard<std::recursive_mutex> guard(List::lock());
    picojson::value document;
    if (!List::read(path, document)) return false;
    picojson::array entries = PEProjectDatabase::getProjectsArray(document);
    for (const picojson::value& project : serverProjects) {
      if (!List::hasTextId(project)) continue;
      const int id = List::entryId(project);
      // Only the user's own ids: anything else would move the sequence of
      // new ids out of its range.
      if (!isNewProjectId(id)) {
        PELog("respawnProjects: %d is not an own project id; skipped", id);
        continue;
      }
      entries.push_back(project);
      const std::string folder = app->getProjectFolder(id, "");
      platform::createDirectories(folder);
      const std::string projectFile = app->getProjectJsonPath(folder);
      // An existing project file keeps its content. The empty object only gives the folder a
      // project file, without which ensureMine would pass it over.
      if (!files->isFileExist(projectFile)) platform::writeFile(projectFile, "{}");
      highest = std::max(highest, id);
    }
    if (!List::write(path, PEProjectDatabase::newProjectsJson(document, entries))) return false;
  }
  syncDatabase("projects");
  // Moves the sequence past the ids just taken over: with 20000003 and 20000007 from the server it
  // gets 20000008, so a new project does not collide with them.
  if (database_) database_->insertNewProjectId(highest + 1);
  return true;
}
