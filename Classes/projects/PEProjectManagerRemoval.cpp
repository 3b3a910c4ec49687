// Whole project folders: a project removed from everywhere it is recorded,
// and one folder's files copied over another's.
#include <cerrno>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "projects/PEProjectFolders.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectManagerWorkers.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"

namespace {

namespace fs = std::filesystem;
using List = PEProjectListFile;

// Removes what is at the path; false only when something is still there.
bool removeAll(const std::string& path) {
  platform::removeFile(path);
  return !isPathTaken(path);
}

// What a removal takes from the handle, the lists and the user at its launch.
struct RemovalOrder {
  int id = 0;
  std::string listPath;
  std::string folder;
  std::string snapshot;
  bool currentIsOnline = false;
};

// Download stamps belong to the copy they were downloaded to.
bool isDownloadStamp(const std::string& name) {
  return name.ends_with(".lastModified") || name.ends_with(".time");
}

// Copies the source folder's files over the destination's, breadth first,
// creating nested folders. Links are not followed: a project folder holds
// none, and one would lead the copy outside it.
void copyFolderOver(const std::string& source, const std::string& destination) {
  platform::createDirectories(destination);
  std::deque<std::string> pending{"."};
  while (!pending.empty()) {
    const std::string relative = pending.front();
    pending.pop_front();
    const std::string from = source + "/" + relative;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(from, error);
    if (fs::is_symlink(status)) continue;
    if (!fs::is_directory(status)) {
      if (fs::is_regular_file(status)) platform::copyFile(from, destination + "/" + relative);
      continue;
    }
    for (const std::string& name : platform::listDirectory(from)) {
      if (isDownloadStamp(name)) continue;
      const std::string child = relative + "/" + name;
      const fs::file_status childStatus = fs::symlink_status(source + "/" + child, error);
      if (fs::is_directory(childStatus)) {
        if (!platform::isDirectory(destination + "/" + child))
          platform::createDirectories(destination + "/" + child);
        pending.push_back(child);
      } else if (fs::is_regular_file(childStatus)) {
        platform::copyFile(source + "/" + child, destination + "/" + child);
      }
    }
  }
}

}  // namespace

bool PEProjectManager::removeListEntries(const std::string& path, int id) {
  if (!engine::FileUtils::getInstance()->isFileExist(path)) return true;
  picojson::value document;
  if (!List::read(path, document)) {
    PELog("removeProject: the list %s cannot be read to its end; it is left as it is", path.c_str());
    return false;
  }
  picojson::array kept;
  bool dropped = false;
  for (const picojson::value& entry : PEProjectDatabase::getProjectsArray(document)) {
    if (List::hasTextId(entry) && List::entryId(entry) == id) {
      dropped = true;
    } else {
      kept.push_back(entry);
    }
  }
  return !dropped || List::write(path, PEProjectDatabase::newProjectsJson(document, kept));
}

void PEProjectManager::forgetNewProject(PEProjectDatabase* store, int id, const std::string& listPath,
                                        const std::string& folder) {
  std::string removed;
  const int moved = PEProjectFolders::moveOutOfReach(folder, &removed);
  {
    std::lock_guard<std::recursive_mutex> guard(List::lock());
    removeListEntries(listPath, id);
    if (store != nullptr) store->deleteProject(id);
  }
  if (moved == 0) removeAll(removed);
}

bool PEProjectManager::removeProject(PEProjectRef* project, ResultCallback callback) {
  AppDelegate* app = AppDelegate::getInstance();
  RemovalOrder order;
  order.id = project->id;
  order.listPath = app->getSelectorJsonPath(project->getSelectorName());
  order.folder = app->getProjectFolder(project->id, project->getSelectorName());
  order.snapshot = app->getSnapshotPath(project->id);
  order.currentIsOnline = AppDelegate::isOnlineSelector(currentSelectorName());
  std::shared_ptr<PEProjectDatabase> store = database_;

  auto body = [order, store]() -> Result {
    // Out of the lists' reach first: a removal cut short leaves a folder
    // the repair finishes removing, never half a project it would list.
    std::string removed;
    const int moved = PEProjectFolders::moveOutOfReach(order.folder, &removed);
    if (moved != 0 && moved != ENOENT) {
      PELog("removeProject: the folder of project%d cannot be moved (%s); nothing is removed", order.id,
            std::generic_category().message(moved).c_str());
      return NOT_CREATED;
    }
    bool gone = true;
    {
      // Rows and entries as one step, so a sync in between never brings a
      // row back from the entry.
      std::lock_guard<std::recursive_mutex> guard(List::lock());
      if (!removeListEntries(order.listPath, order.id)) {
        // Still listed: the folder goes back, and the project stays whole.
        if (!removed.empty()) PEProjectFolders::moveIntoPlace(removed, order.folder);
        PELog("removeProject: project%d is still listed; it is kept", order.id);
        return NOT_CREATED;
      }
      if (store && !store->deleteProject(order.id)) gone = false;
      if (order.currentIsOnline) {
        PEProjectDatabase* shared = AppDelegate::getInstance()->getSharedProjectDatabase();
        if (shared != nullptr && !shared->deleteProject(order.id)) gone = false;
      }
    }
    if (!removed.empty() && !removeAll(removed)) {
      PELog("removeProject: the folder of project%d cannot be removed", order.id);
      gone = false;
    }
    if (!removeAll(order.snapshot)) {
      PELog("removeProject: the snapshot of project%d cannot be removed", order.id);
      gone = false;
    }
    // What is gone stays gone; the caller must not take the rest as removed.
    return gone ? OK : NOT_CREATED;
  };
  startWorker(&PEProjectManager::pendingResult_, std::move(callback), project, std::move(body),
              WorkerEnd{.dropsTextures = true, .endHook = true});
  return true;
}

bool PEProjectManager::syncProject(int sourceId, const std::string& sourceSelector, int destinationId,
                                   const std::string& destinationSelector, ResultCallback callback) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string source = app->getProjectFolder(sourceId, sourceSelector);
  const std::string destination = app->getProjectFolder(destinationId, destinationSelector);
  auto body = [source, destination] { copyFolderOver(source, destination); };
  startWorker(&PEProjectManager::pendingResult_, std::move(callback), nullptr, std::move(body),
              WorkerEnd{.dropsTextures = true, .endHook = true});
  return true;
}
