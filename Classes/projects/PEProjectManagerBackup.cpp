// Backups of a project: the copy of the project file that a school project
// keeps from its first opening, so that the teacher's programs can be offered
// again, and the snapshot archive of the whole folder a child goes back to.
// A restore brings a project back from its snapshot or its content archives,
// and never loses the folder it replaces when neither holds the project.
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectManagerWorkers.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"
#include "utils/PEZipUtils.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kThumbnail = "thumbnail.png";

// What a restore takes from the handle, the lists and the user at its launch.
struct RestoreOrder {
  int id = 0;
  bool sharedWork = false;
  std::string folder;
  std::string snapshot;
  std::string resourceCopies;
  std::string projectSelectorName;
  std::string currentSelectorName;
  bool currentIsOnline = false;
};

// A work of the server keeps only its picture: opening it downloads it again.
void emptyDownloadedWork(const std::string& folder) {
  for (const std::string& name : platform::listDirectory(folder)) {
    if (name != kThumbnail) platform::removeFile(folder + "/" + name);
  }
}

// Puts the folder back from where a restore moved it, when a restore that
// was cut short left it there alone.
void recoverAside(const std::string& folder, const std::string& aside) {
  if (!isPathTaken(folder) && isPathTaken(aside)) platform::moveFile(aside, folder);
}

// Unpacks the snapshot into the folder; false, leaving no folder, when the
// archive cannot be read to its end.
bool unpackSnapshot(const std::string& snapshot, const std::string& folder) {
  if (!isPathTaken(snapshot)) return false;
  platform::createDirectories(folder);
  // Entries begin with "./"; an archive without entries is an empty folder.
  if (unzip(snapshot, folder, {}, 1) >= 0) return true;
  PELog("restoreProject: the snapshot %s cannot be unpacked", snapshot.c_str());
  platform::removeFile(folder);
  return false;
}

// The folder of any project but a server work, from its snapshot or else its
// content archives. The folder there before waits aside and comes back when
// neither held the project.
PEProjectManager::Result restoreFolder(const RestoreOrder& order,
                                       const std::function<bool()>& restoreFromContent) {
  const std::string aside = order.folder + ".restoring";
  recoverAside(order.folder, aside);
  const bool hadFolder = isPathTaken(order.folder);
  if (hadFolder) {
    platform::removeFile(aside);
    std::error_code error;
    fs::rename(order.folder, aside, error);
    if (error) {
      PELog("restoreProject: project%d cannot be moved aside (%s); it is left as it is", order.id,
            error.message().c_str());
      return PEProjectManager::NOT_FOUND;
    }
  }
  // Cached copies of resource files are made again from the restored files.
  platform::removeFile(order.resourceCopies);
  const bool restored = unpackSnapshot(order.snapshot, order.folder) || restoreFromContent();
  if (restored) {
    platform::removeFile(aside);
    return PEProjectManager::OK;
  }
  platform::removeFile(order.folder);
  if (hadFolder) platform::moveFile(aside, order.folder);
  return PEProjectManager::NOT_FOUND;
}

}  // namespace

bool PEProjectManager::ensureProjectBackup(PEProjectRef* project) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string folder = app->getProjectFolder(project->id, project->getSelectorName());
  const std::string projectJson = app->getProjectJsonPath(folder);
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(projectJson)) return false;
  const bool localized = projectJson != folder + "/project.json";
  const std::string backup =
      folder + (localized ? "/project_backup-" + app->getLanguageCode() + ".json" : "/project_backup.json");
  if (!files->isFileExist(backup)) platform::copyFileAtomically(projectJson, backup);
  return true;
}

bool PEProjectManager::hasSnapshot(int id) {
  return engine::FileUtils::getInstance()->isFileExist(AppDelegate::getInstance()->getSnapshotPath(id));
}

bool PEProjectManager::backupProject(PEProjectRef* project, TextCallback callback) {
  // Every path is made here: the worker reads neither the handle nor the
  // user's state, which the main thread may change meanwhile.
  AppDelegate* app = AppDelegate::getInstance();
  const std::string folder = app->getProjectFolder(project->id, project->getSelectorName());
  const std::string archive = app->getSnapshotPath(project->id);
  const std::string languageFile = folder + "/project-" + app->getLanguageCode() + ".json";
  auto body = [folder, archive, languageFile]() -> Outcome<std::string> {
    std::error_code error;
    platform::createDirectories(fs::path(archive).parent_path().string());
    const std::string projectFile = fs::exists(languageFile, error) ? languageFile : folder + "/project.json";
    // The project file of this moment also stays in the folder beside it.
    platform::copyFileAtomically(projectFile, folder + "/project_backup.json");
    // A failed archive leaves the older snapshot where it was, and the child
    // must hear that this one was not kept.
    if (!zip(archive, folder, {"."})) {
      PELog("backupProject: no snapshot of %s", folder.c_str());
      return {NOT_CREATED, std::string()};
    }
    return {OK, archive};
  };
  startWorker(&PEProjectManager::pendingText_, std::move(callback), project, std::move(body),
              WorkerEnd{.dropsTextures = false, .endHook = true});
  return true;
}

std::function<PEProjectManager::Result()> PEProjectManager::restoreWork(PEProjectRef* project) {
  AppDelegate* app = AppDelegate::getInstance();
  RestoreOrder order;
  order.id = project->id;
  order.sharedWork = project->getSelectorInfo().type == SHARED;
  order.projectSelectorName = project->getSelectorName();
  order.folder = app->getProjectFolder(project->id, order.projectSelectorName);
  order.snapshot = app->getSnapshotPath(project->id);
  order.resourceCopies = platform::getCachesPath("custom/");
  order.currentSelectorName = currentSelectorName();
  order.currentIsOnline = AppDelegate::isOnlineSelector(order.currentSelectorName);
  const ContentTarget content = contentTarget(project->id, project->getSelectorInfo(), "");
  std::shared_ptr<PEProjectDatabase> store = database_;

  // The folder is away for a while: the list's entry must not be dropped for
  // it meanwhile.
  PEProjectListFile::beginRestore(order.projectSelectorName);
  return [order, content, store]() -> Result {
    Result result = OK;
    if (order.sharedWork) {
      emptyDownloadedWork(order.folder);
      // Its local copy no longer counts towards the cache of server works.
      if (store) store->updateProjectKbytes(order.id, 0);
      if (order.currentIsOnline) {
        if (PEProjectDatabase* shared = AppDelegate::getInstance()->getSharedProjectDatabase())
          shared->updateProjectKbytes(order.id, 0);
      }
    } else {
      result = restoreFolder(order, [&content] {
        bool any = false;
        // Every archive of the list in order: a later one that holds the
        // project too has the last word.
        for (const SelectorInfo::UnzipEntry& entry : content.entries)
          any = restoreFromContentArchive(entry.zip, content) || any;
        return any;
      });
    }
    PEProjectListFile::endRestore(order.projectSelectorName);
    syncStores(store.get(), order.currentSelectorName);
    return result;
  };
}

bool PEProjectManager::restoreProject(PEProjectRef* project, ResultCallback callback) {
  const std::string restoringList = project->getSelectorName();
  std::function<Result()> body = restoreWork(project);
  const WorkerEnd end{.dropsTextures = true, .endHook = true};
  if (!startWorker(&PEProjectManager::pendingResult_, std::move(callback), project, std::move(body), end))
    PEProjectListFile::endRestore(restoringList);
  return true;
}
