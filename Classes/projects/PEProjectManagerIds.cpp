// New ids for the user's own projects: a counter row in the user's store,
// seeded from the projects folder the first time. An id is never one whose
// "project<id>" already exists in the folder the new project goes into, even
// when the counter lags behind the folder (a store made again, a folder with
// gaps), since the new project would overwrite the old one's files.
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "projects/PEProjectManager.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"

namespace {

constexpr int kOwnIdFloor = 20000000;
constexpr int kOwnIdCeiling = 30000000;

bool isOwnId(long long id) { return id > kOwnIdFloor && id < kOwnIdCeiling; }

bool projectExists(const std::string& projectsFolder, long long id) {
  std::error_code error;
  return std::filesystem::exists(projectsFolder + "/project" + std::to_string(id), error);
}

// The id of a "project<digits>" name, or -1 for any other name.
long long idOfFolderName(const std::string& name) {
  static const std::string prefix = "project";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  const std::string digits = name.substr(prefix.size());
  if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::strtoll(digits.c_str(), nullptr, 10);
}

// Two allocations, on any thread and for any service, never overlap: each
// reads and moves the counter, or scans and seeds it, as one step.
std::mutex& allocationLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

int PEProjectManager::nextFreeProjectId(const std::string& projectsFolder, int id) {
  if (id < kOwnIdFloor) return -1;
  const long long next = static_cast<long long>(id) + 1;
  if (next >= kOwnIdCeiling) return -1;
  return projectExists(projectsFolder, next) ? -1 : static_cast<int>(next);
}

int PEProjectManager::newProjectId(const std::string& projectsFolder) {
  return newProjectIdIn(database_.get(), projectsFolder);
}

int PEProjectManager::newProjectIdIn(PEProjectDatabase* store, const std::string& projectsFolder) {
  std::lock_guard<std::mutex> guard(allocationLock());
  if (store != nullptr) {
    int id = store->incrementNewProjectId(1);
    if (id >= 0) {
      // Each turn passes one existing project, so the walk is as long as
      // the folder at most.
      while (isOwnId(id) && projectExists(projectsFolder, id)) id = store->incrementNewProjectId(1);
      if (isOwnId(id)) return id;
      PELog("newProjectId: the counter has left the own project range");
      return -1;
    }
  }

  // No counter yet: the successor of the highest own project in the folder,
  // or, when that is the last id of the range, the first free one.
  long long highest = -1;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(projectsFolder, error), end; !error && entry != end;
       entry.increment(error)) {
    const long long id = idOfFolderName(entry->path().filename().string());
    if (isOwnId(id) && id > highest) highest = id;
  }
  int result = highest > 0 ? nextFreeProjectId(projectsFolder, static_cast<int>(highest)) : -1;
  for (int id = kOwnIdFloor; result < 0 && id + 1 < kOwnIdCeiling; ++id) {
    result = nextFreeProjectId(projectsFolder, id);
  }
  if (result < 0) {
    PELog("newProjectId: no free own project id in %s", projectsFolder.c_str());
    return -1;
  }
  if (store != nullptr) store->insertNewProjectId(result);
  return result;
}

int PEProjectManager::newCopyProjectId(const std::string& targetSelectorName) {
  // Own ids only ever go to lists kept in the user's "projects" folder.
  const std::string folder = std::filesystem::path(AppDelegate::getInstance()->getProjectFolder(
                                                       0, targetSelectorName.empty() ? "projects" : targetSelectorName))
                                 .parent_path()
                                 .string();
  return newProjectId(folder);
}
