// The content archives of a list's load: which archives a content list must
// install, and the worker that installs them, retires what the configuration
// withdrew, keeps the stars the child earned, and at its end sends what a
// shared list's load queued.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"

namespace {

using List = PEProjectListFile;

constexpr const char* kRetired = "remove";

// Whether the entry's installation is on disk in the version it names.
bool isInstalled(const SelectorInfo::UnzipEntry& entry, const std::string& selectorName) {
  if (!platform::isDirectory(AppDelegate::getInstance()->getProjectFolder(entry.id, selectorName))) return false;
  if (entry.version.empty()) return true;
  const std::string path = PEProjectManager::getVersionFilePath(entry);
  engine::FileUtils* files = engine::FileUtils::getInstance();
  return files->isFileExist(path) && files->getStringFromFile(path) == entry.version;
}

}  // namespace

std::string PEProjectManager::getVersionFilePath(const SelectorInfo::UnzipEntry& entry) {
  return AppDelegate::getInstance()->getUserDataFolder("") + "/" + getFileName(entry.zip, ".zip") + ".version";
}

std::vector<SelectorInfo::UnzipEntry> PEProjectManager::chooseContentEntries(const SelectorInfo& selector) {
  std::vector<SelectorInfo::UnzipEntry> chosen;
  // An archive without a list of its own brings the projects that the lists
  // of the archives after it name: those are installed with it.
  bool following = false;
  for (const SelectorInfo::UnzipEntry& entry : selector.unzip) {
    if (following && !entry.json.empty()) {
      chosen.push_back(entry);
      continue;
    }
    if (isInstalled(entry, selector.name)) continue;
    chosen.push_back(entry);
    following = entry.json.empty();
  }
  return chosen;
}

void PEProjectManager::unzipProjects(const SelectorInfo& selector,
                                     const std::vector<SelectorInfo::UnzipEntry>& entries) {
  const std::string selectorName = selector.name;
  const bool contentLoad = !entries.empty() && waitingRequests_.empty();
  std::shared_ptr<PEProjectDatabase> store = database_;
  const std::string listPath = AppDelegate::getInstance()->getSelectorJsonPath(selectorName);

  auto body = [selectorName, entries, contentLoad, store, listPath] {
    const auto started = std::chrono::steady_clock::now();
    PEProjectDatabase* own = store.get();
    // Stars by project name, taken before the archives replace the projects.
    std::map<std::string, int> stars;
    if (!entries.empty() && own != nullptr) {
      for (const PEProjectDatabase::Project& row : own->getProjectsInSelector(selectorName)) {
        if (row.star > 0) stars[row.name] = row.star;
      }
    }
    bool removing = false;
    for (const SelectorInfo::UnzipEntry& entry : entries) {
      if (removing || entry.version == kRetired) {
        removeContentProjectsOf(entry, selectorName, own);
        platform::removeFile(getVersionFilePath(entry));
        // An archive without a list took the lists after it along.
        if (!removing) removing = entry.json.empty();
        continue;
      }
      PELog("unzipProjects(%s)", entry.zip.c_str());
      if (unzipContentArchive(entry.zip)) {
        if (!entry.json.empty()) {
          PELog("addProjectsJson(%s)", entry.json.c_str());
          addProjectsJson(entry, selectorName);
        }
        if (!entry.version.empty()) platform::writeFile(getVersionFilePath(entry), entry.version);
      }
      removing = false;
    }
    if (contentLoad) syncStores(own, selectorName);
    if (!stars.empty()) {
      std::vector<PEProjectDatabase*> stores{own};
      if (AppDelegate::isOnlineSelector(selectorName)) {
        if (PEProjectDatabase* shared = AppDelegate::getInstance()->getSharedProjectDatabase())
          stores.push_back(shared);
      }
      AppDelegate* app = AppDelegate::getInstance();
      for (PEProjectDatabase::Project row : own->getProjectsInSelector(selectorName)) {
        const auto remembered = stars.find(row.name);
        if (remembered == stars.end() || row.star >= remembered->second) continue;
        // Only ever raised: the count the child earned stays.
        row.star = remembered->second;
        const std::string star = std::to_string(row.star);
        for (PEProjectDatabase* target : stores) upsertProject(target, row);
        // Only the star of the entry and the file: the other marks are the
        // child's and stay as they are.
        updateListEntries(listPath, row.id, [&star](picojson::object& entry) {
          entry["star"] = picojson::value(star);
          return true;
        });
        writeAttributesFile(app->getProjectJsonPath(app->getProjectFolder(row.id, selectorName)),
                            {{"star", star}});
      }
    }
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    PELog("unzip all took %lldms", static_cast<long long>(took.count()));
  };
  std::shared_ptr<PEProjectManager*> alive = alive_;
  auto completion = [alive](Result) {
    PEProjectManager* self = *alive;
    if (self == nullptr) return;
    self->sendWaitingRequests(0, nullptr);
    if (self->waitingRequests_.empty()) {
      self->loadStep_ = 3;
      self->onLoaded();
    }
  };
  launch(std::move(body), std::move(completion), true);
}
