// Installed content: one project brought back from the content archives of
// its list, the list entry an archive holds for it, and the removal of what a
// withdrawn archive installed. These run on the workers of the operations
// that call them; every archive is worked on in a folder of its own.
#include <filesystem>
#include <set>

#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectManagerWorkers.h"
#include "projects/PEProjectRef.h"
#include "projects/PEWorkingFolder.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"
#include "utils/PEZipUtils.h"

namespace {

using List = PEProjectListFile;

// Installs, restores and withdraws projects that come in archives. A restore copies the archive
// into a working folder, takes the project's entry from a list inside it, and then unpacks that
// one project's folder while the old folder waits aside. A withdrawal collects project ids from
// the shipped list or the selector's own list, then removes their list entries, database rows,
// folders and snapshots. The restore on a worker takes its ids and paths from a ContentTarget made
// beforehand, while the overload for a project handle makes one on the spot.
constexpr const char* kArchiveRoot = "userdata/";
constexpr const char* kWorkingArchive = "userdata.zip";

// A list name of the configuration, used as a path below the working folder:
// it must stay there.
bool isPlainRelativePath(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  // Compared part by part, so a name such as "a..b.json" passes, while "../a.json" and
  // "a/../b.json" are both refused, even though the second would end up inside.
  for (const auto& part : std::filesystem::path(name)) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

// Unpacks the whole archive over the user's data folder, without the leading "userdata/" of its
// entries. An archive that yields no files counts as a failure, just like one that cannot be
// unpacked.
bool PEProjectManager::unzipContentArchive(const std::string& archiveResource) {
  if (!engine::FileUtils::getInstance()->isFileExist(archiveResource)) return false;
  // Its own working copy: two installs or restores at once never unpack each
  // other's archive.
  const PEWorkingFolder work(platform::getCachesPath(""), "content");
  if (!work.isMade()) {
    PELog("unzipContentArchive: no working folder for %s", archiveResource.c_str());
    return false;
  }
  const std::string copy = work.file(kWorkingArchive);
  platform::copyResourceFile(archiveResource, copy, false);
  return unzip(copy, AppDelegate::getInstance()->getUserDataFolder(""), {}, 1) > 0;
}

// Looks up the paths through AppDelegate, so a caller that starts a worker does this first and
// gives the worker the finished target. An empty data folder stands for the user's own.
PEProjectManager::ContentTarget PEProjectManager::contentTarget(int id, const SelectorInfo& selector,
                                                                const std::string& dataFolder) {
  AppDelegate* app = AppDelegate::getInstance();
  ContentTarget target;
  target.id = id;
  target.selectorName = selector.name;
  target.entries = selector.unzip;
  target.listPath = app->getSelectorJsonPath(selector.name);
  target.dataFolder = dataFolder.empty() ? app->getUserDataFolder("") : dataFolder;
  target.cacheRoot = platform::getCachesPath("");
  return target;
}

bool PEProjectManager::restoreFromContentArchive(const std::string& archiveResource, PEProjectRef* project,
                                                 const std::string& dataFolder) {
  if (project == nullptr) return false;
  return restoreFromContentArchive(archiveResource,
                                   contentTarget(project->id, project->getSelectorInfo(), dataFolder));
}

// True means that files of the project were written. The list entry is copied before that, and
// whether one was found does not change the result.
bool PEProjectManager::restoreFromContentArchive(const std::string& archiveResource,
                                                 const ContentTarget& target) {
  if (!engine::FileUtils::getInstance()->isFileExist(archiveResource)) return false;
  const PEWorkingFolder work(target.cacheRoot, "content");
  if (!work.isMade()) {
    PELog("restoreFromContentArchive: no working folder for %s", archiveResource.c_str());
    return false;
  }
  const std::string copy = work.file(kWorkingArchive);
  platform::copyResourceFile(archiveResource, copy, false);

  const std::string archiveRoot = kArchiveRoot;
  // The list named after the selector is tried first, for example "userdata/assignments.json".
  // Only when it has no entry for the project are the lists named by the unzip entries tried, up
  // to the first that has one.
  if (!copyListEntryFromArchive(copy, archiveRoot + target.selectorName + ".json", work.path(),
                                target.listPath, target.id)) {
    for (const SelectorInfo::UnzipEntry& entry : target.entries) {
      if (entry.json.empty()) continue;
      if (copyListEntryFromArchive(copy, archiveRoot + entry.json, work.path(), target.listPath, target.id))
        break;
    }
  }

  // The folder the archive unpacks to; the one there waits aside until the
  // archive is known to hold the project.
  const std::string idText = std::to_string(target.id);
  // Has to name the place where unzip writes: it drops the first part of the path, so
  // "userdata/projects/project12/project.json" arrives in "projects/project12" below the data
  // folder.
  const std::string folder = target.dataFolder + "/projects/project" + idText;
  const std::string aside = folder + ".org";
  const bool movedAside = isPathTaken(folder);
  if (movedAside) {
    platform::moveFile(folder, aside);
    // If the folder is still there, the archive would unpack into the old files, and a failure
    // would then delete them. So the restore ends before it touches anything in it.
    if (isPathTaken(folder)) {
      PELog("restoreFromContentArchive: project%s cannot be moved aside; it is left as it is",
            idText.c_str());
      return false;
    }
  }
  // Ended by the separator: project 1000 must not unpack project 10001 too.
  const int64_t written =
      unzip(copy, target.dataFolder, {archiveRoot + "projects/project" + idText + "/"}, 1);
  // Zero files means that the archive does not hold this project, and is handled like a failed
  // unpacking.
  if (written > 0) {
    platform::removeFile(aside);
    return true;
  }
  // A partly unpacked folder has to go first, because the old one returns to the same path.
  platform::removeFile(folder);
  if (movedAside) platform::moveFile(aside, folder);
  return false;
}

bool PEProjectManager::unzipProjectsJson(const std::string& archivePath, const std::string& listName,
                                         const std::string& selectorName, int id) {
  const PEWorkingFolder work(platform::getCachesPath(""), "list");
  if (!work.isMade()) return false;
  return copyListEntryFromArchive(archivePath, listName, work.path(),
                                  AppDelegate::getInstance()->getSelectorJsonPath(selectorName), id);
}

// Copies the first entry with this id and reports whether there was one. False covers a refused
// name, a list that is absent from the archive or unreadable, and a list without the project.
bool PEProjectManager::copyListEntryFromArchive(const std::string& archivePath, const std::string& listName,
                                                const std::string& workFolder, const std::string& listPath,
                                                int id) {
  if (!isPlainRelativePath(listName)) {
    PELog("unzipProjectsJson: the list name %s leaves its folder", listName.c_str());
    return false;
  }
  // With 0 the entry keeps its whole path, so "userdata/assignments.json" is looked for under that
  // same path in the working folder. The file being there tells whether the archive had it.
  unzip(archivePath, workFolder, {listName}, 0);
  const std::string extracted = workFolder + "/" + listName;
  if (!engine::FileUtils::getInstance()->isFileExist(extracted)) return false;
  picojson::value document;
  if (!List::read(extracted, document)) {
    PELog("unzipProjectsJson: %s cannot be read to its end", listName.c_str());
    return false;
  }
  for (const picojson::value& entry : PEProjectDatabase::getProjectsArray(document)) {
    if (!List::hasTextId(entry) || List::entryId(entry) != id) continue;
    const picojson::object shipped = entry.get<picojson::object>();
    // The archive's entry whole: members it lacks go too.
    const auto replace = [&shipped](picojson::object& target) {
      target = shipped;
      return true;
    };
    // False here means that no entry was updated, so the project gets a new one.
    if (!updateListEntries(listPath, id, replace)) {
      insertListEntry(listPath, id, [&replace](picojson::object& fresh) { replace(fresh); });
    }
    return true;
  }
  return false;
}

// The editor may be given a fresh entry instead of an existing one, so it must not count on
// members being there already.
bool PEProjectManager::updateOrInsertProjectsJson(int id, const std::string& selectorName,
                                                  const EntryEditor& editor) {
  if (!updateProjectsJson(id, selectorName, editor)) {
    insertProjectsJson(id, selectorName, [&editor](picojson::object& fresh) { editor(fresh); });
  }
  return true;
}

bool PEProjectManager::removeContentProjects(const SelectorInfo::UnzipEntry& entry) {
  return removeContentProjectsOf(entry, currentSelectorName(), database_.get());
}

bool PEProjectManager::removeContentProjectsOf(const SelectorInfo::UnzipEntry& entry,
                                               const std::string& selectorName, PEProjectDatabase* own) {
  AppDelegate* app = AppDelegate::getInstance();
  // The folder of the entry's own project shows whether this content is installed. Without it
  // nothing is touched.
  if (!platform::isDirectory(app->getProjectFolder(entry.id, selectorName))) return false;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string dataFolder = app->getUserDataFolder("");

  // A set, so a project that is listed twice is deleted once.
  std::set<int> ids;
  const auto collect = [&ids](const picojson::value& listed) {
    // Never the child's own projects: withdrawn content takes only content.
    const int id = List::entryId(listed);
    if (List::hasTextId(listed) && id > 0 && !isNewProjectId(id)) ids.insert(id);
  };
  // An entry with a list of its own withdraws the projects named there. One without it withdraws
  // the content projects found in the selector's list further down.
  if (!entry.json.empty() && isPlainRelativePath(entry.json)) {
    const std::string shipped = dataFolder + "/" + entry.json;
    if (files->isFileExist(shipped)) {
      picojson::value document;
      // A list cut short still names what it names.
      List::read(shipped, document);
      for (const picojson::value& listed : PEProjectDatabase::getProjectsArray(document)) collect(listed);
      platform::removeFile(shipped);
    }
  }

  // Held from the reading to the writing, so that a change made by another holder of the lock in
  // between is not overwritten. It lasts until the function returns.
  std::lock_guard<std::recursive_mutex> guard(List::lock());
  const std::string listPath = app->getSelectorJsonPath(selectorName);
  if (files->isFileExist(listPath)) {
    picojson::value document;
    // Writing back a list that was only partly read would lose the entries after the break. The
    // shipped list above may be read partly because it is deleted anyway.
    if (!List::read(listPath, document)) {
      PELog("removeContentProjects: the list of %s cannot be read to its end; it is left as it is",
            selectorName.c_str());
    } else {
      if (entry.json.empty()) {
        for (const picojson::value& listed : PEProjectDatabase::getProjectsArray(document)) collect(listed);
      }
      // Entries without an id of text name no project and stay.
      picojson::array kept;
      for (const picojson::value& listed : PEProjectDatabase::getProjectsArray(document)) {
        // With ids 3 and 5 collected, a list of 3, 4 and 5 keeps only 4.
        if (!List::hasTextId(listed) || ids.count(List::entryId(listed)) == 0) kept.push_back(listed);
      }
      // An emptied list file is deleted only when the entry has no list of its own; otherwise it
      // is written back without projects.
      if (entry.json.empty() && kept.empty()) {
        platform::removeFile(listPath);
      } else {
        List::write(listPath, PEProjectDatabase::newProjectsJson(document, kept));
      }
    }
  }
  // Projects of an online selector may also have rows in the shared database, so both are cleared.
  std::vector<PEProjectDatabase*> stores;
  if (own != nullptr) stores.push_back(own);
  if (AppDelegate::isOnlineSelector(selectorName)) {
    if (PEProjectDatabase* shared = app->getSharedProjectDatabase()) stores.push_back(shared);
  }
  // The snapshot goes along with the folder: a restore tries it first, and would bring the
  // withdrawn project back from it.
  for (int id : ids) {
    for (PEProjectDatabase* store : stores) store->deleteProject(id);
    platform::removeFile(app->getProjectFolder(id, selectorName));
    platform::removeFile(app->getSnapshotPath(id));
  }
  return true;
}
