// Downloads of works: a project's files are made present and current before
// the editor opens it. A work of the server is looked up in a works list and
// its archive fetched when the listed copy is newer than the one on disk; a
// content project whose media are missing gets them back from its content,
// keeping the child's project file and picture.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "online/PEHttpAddress.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectManagerWorkers.h"
#include "projects/PEProjectRef.h"
#include "projects/PEWorkingFolder.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PEPathUtils.h"
#include "utils/PEUrl.h"

namespace {

using List = PEProjectListFile;

constexpr const char* kWorks = "works";
constexpr int kWorksPerPage = 15;
constexpr int kNotReviewed = 0;

// An own project that was shared is downloaded as its work.
bool isSharedOwnProject(const PEProjectRef* project) {
  return PEProjectManager::isNewProjectId(project->id) &&
         (project->sharedProjectId != 0 || !project->projectToken.empty());
}

// How the server knows the project's work: by its token when there is one,
// else by its id.
void serverKeysOf(const PEProjectRef* project, std::vector<int>& ids, std::vector<std::string>& tokens) {
  if (!project->projectToken.empty()) {
    tokens.push_back(project->projectToken);
  } else {
    ids.push_back(project->getServerId());
  }
}

PEProjectRef* projectOf(PEHttpRequest* request) {
  return request != nullptr ? dynamic_cast<PEProjectRef*>(request->userData) : nullptr;
}

// A listed work's archive address: its own, or the API's by its token; ""
// when it has neither that may be fetched.
std::string archiveAddressOf(const picojson::value& work) {
  const std::string& base = Settings::getInstance()->apiBaseUrl;
  if (work.get("url").is<std::string>()) {
    std::string url = work.get("url").get<std::string>();
    if (!url.empty() && url.front() == '/') url = base + url;
    if (isPermittedHttpAddress(url)) return url;
    PELog("deliverWork: the archive of work %s is at an address not fetched", List::text(work, "id").c_str());
  }
  if (work.get("project_token").is<std::string>())
    return PEProjectManager::deliverAddress(work.get("project_token").get<std::string>());
  return "";
}

}  // namespace

bool PEProjectManager::isOutdated(const std::string& path, const std::string& time) {
  const std::string stamp = path + ".time";
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (files->isFileExist(stamp)) {
    const std::string recorded = files->getStringFromFile(stamp);
    if (!recorded.empty() && !time.empty() && toInt(time, 10) <= toInt(recorded, 10)) return false;
  }
  // Pending until the download succeeded.
  const std::string pending = stamp + ".tmp";
  platform::createDirectories(getDirectoryName(pending));
  platform::writeFile(pending, time);
  return true;
}

bool PEProjectManager::deliverWork(int id, const std::string& selectorName, bool force) {
  if (!AppDelegate::getInstance()->isCurrentUserSignedIn()) return false;
  const size_t before = waitingRequests_.size();
  AppDelegate* app = AppDelegate::getInstance();
  const std::string listPath = app->getSelectorJsonPath(selectorName);
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(listPath)) return false;
  picojson::value document;
  {
    std::lock_guard<std::recursive_mutex> guard(List::lock());
    if (!List::read(listPath, document)) return false;
  }
  const picojson::array works = PEProjectDatabase::getProjectsArray(document);
  if (works.empty()) return false;
  for (const picojson::value& work : works) {
    if (!List::hasTextId(work)) continue;
    const int workId = List::entryId(work);
    if (id >= 0 && workId != id) continue;
    const std::string address = archiveAddressOf(work);
    if (address.empty()) break;
    const std::string archive = app->getProjectFolder(workId, selectorName) + "/userdata.zip";
    // Always asked, so that a newer time is recorded as pending.
    const bool outdated = isOutdated(archive, List::text(work, "time"));
    if (!outdated && !force) return true;
    queueCachedDownload(address, workId, WORKS_DELIVER, archive);
  }
  return waitingRequests_.size() > before;
}

bool PEProjectManager::downloadProject(PEProjectRef* project, const ResultCallback& callback, bool force) {
  if (ResultCallback old = take(pendingResult_, 0)) old(SUPERSEDED);
  int id = project->id;
  int original = project->originalProjectId;
  std::string selectorName = project->getSelectorName();
  PEProjectSelectorType type = project->getSelectorInfo().type;
  if (isSharedOwnProject(project)) {
    original = id;
    type = SHARED;
    selectorName = kWorks;
    id = project->sharedProjectId;
  }
  AppDelegate* app = AppDelegate::getInstance();
  const std::string folder = app->getProjectFolder(id, selectorName);
  const std::string projectFile = app->getProjectJsonPath(folder);

  if (type == SHARED) {
    if (!force) {
      const size_t before = waitingRequests_.size();
      if (deliverWork(id, selectorName, false)) {
        // Nothing queued: the copy on disk is the listed one.
        if (waitingRequests_.size() == before) {
          callback(OK);
          return true;
        }
        const uint64_t serial = pend(pendingResult_, callback, false);
        sendWaitingRequestsOf(0, project, serial);
        return true;
      }
    }
    std::vector<int> ids;
    std::vector<std::string> tokens;
    serverKeysOf(project, ids, tokens);
    if (requestWorks(0, kWorksPerPage, "", "", "", ids, original, tokens, project->reviewStatus)) {
      app->getCurrentUser()->clearScrollOffset(kWorks);
      getCurrentListState().resetPagingAndSearch();
      if (!ids.empty()) {
        setProjectIds(ids);
      } else {
        setProjectTokens(tokens);
      }
      const uint64_t serial = pend(pendingResult_, callback, false);
      sendWaitingRequestsOf(DOWNLOAD, project, serial);
      return true;
    }
  }

  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(projectFile)) {
    callback(NOT_FOUND);
    return false;
  }
  if (platform::isDirectory(folder + "/backgrounds")) {
    callback(OK);
    return true;
  }
  const std::string restoringList = project->getSelectorName();
  std::function<Result()> restore = restoreWork(project);
  auto body = [restore, projectFile, picture = folder + "/thumbnail.png",
               cacheRoot = platform::getCachesPath("")]() -> Result {
    return reinstallContent(restore, projectFile, picture, cacheRoot);
  };
  if (!startWorker(&PEProjectManager::pendingResult_, callback, project, std::move(body),
                   WorkerEnd{.dropsTextures = false, .endHook = true})) {
    List::endRestore(restoringList);
  }
  return true;
}

PEProjectManager::Result PEProjectManager::reinstallContent(const std::function<Result()>& restore,
                                                            const std::string& projectFile,
                                                            const std::string& picture,
                                                            const std::string& cacheRoot) {
  // The restore empties the project's folder: the child's files wait in a
  // folder of their own outside it.
  PEWorkingFolder aside(cacheRoot, "download");
  if (!aside.isMade()) {
    PELog("downloadProject: no folder to keep the project file in; nothing is restored");
    return SERVER_ERROR;
  }
  const std::pair<std::string, std::string> kept[] = {
      {projectFile, aside.file(getFileName(projectFile))},
      {picture, aside.file(getFileName(picture))},
  };
  engine::FileUtils* files = engine::FileUtils::getInstance();
  for (const auto& [original, copy] : kept) {
    if (!isPathTaken(original)) continue;
    platform::moveFile(original, copy);
    if (isPathTaken(original) || !isPathTaken(copy)) {
      PELog("downloadProject: %s cannot be set aside; nothing is restored", getFileName(original).c_str());
      for (const auto& [back, from] : kept) {
        if (isPathTaken(from)) platform::moveFile(from, back);
      }
      return SERVER_ERROR;
    }
  }
  const Result restored = restore();
  bool putBack = true;
  for (const auto& [original, copy] : kept) {
    if (!isPathTaken(copy)) continue;
    platform::createDirectories(getDirectoryName(original));
    platform::moveFile(copy, original);
    if (isPathTaken(copy) || !files->isFileExist(original)) putBack = false;
  }
  if (!putBack) {
    // The copies are the child's work: they stay where they are.
    aside.keep();
    PELog("downloadProject: the project's files cannot be put back; they are kept in %s", aside.path().c_str());
    return SERVER_ERROR;
  }
  return restored;
}

bool PEProjectManager::deliverListedWorks(PEHttpResponse* response) {
  const bool delivering = deliverWork(-1, kWorks, true);
  if (!delivering) return false;
  PEHttpRequest* request = response->request;
  sendWaitingRequestsOf(0, nullptr, downloadOf(request));
  syncDatabase(kWorks);
  PEProjectRef* project = projectOf(request);
  if (project == nullptr) return true;
  picojson::value document;
  {
    std::lock_guard<std::recursive_mutex> guard(List::lock());
    if (!List::read(AppDelegate::getInstance()->getSelectorJsonPath(kWorks), document)) return true;
  }
  const picojson::array works = PEProjectDatabase::getProjectsArray(document);
  if (works.empty()) return true;
  const picojson::value& first = works.front();
  if ((project->originalProjectId != 0 || !project->projectToken.empty()) && List::hasTextId(first) &&
      first.get("url").is<std::string>()) {
    const int id = List::entryId(first);
    if (project->id != id) {
      project->id = id;
      project->sharedProjectId = id;
    }
  }
  if (List::text(first, "disable_share") == "1") project->disableShare = true;
  if (List::text(first, "hidden") == "1") project->hidden = true;
  return true;
}

void PEProjectManager::onDownloadListReply(PEHttpResponse* response) {
  if (deliverListedWorks(response)) return;
  PEHttpRequest* request = response->request;
  const uint64_t download = downloadOf(request);
  PEProjectRef* project = projectOf(request);
  if (project != nullptr) {
    // Perhaps not reviewed yet: asked once more among those.
    const int original = isSharedOwnProject(project) ? project->id : 0;
    std::vector<int> ids;
    std::vector<std::string> tokens;
    serverKeysOf(project, ids, tokens);
    if (requestWorks(0, kWorksPerPage, "", "", "", ids, original, tokens, kNotReviewed)) {
      sendWaitingRequestsOf(WORKS_REFRESH, project, download);
      return;
    }
  }
  // Nothing more is coming for it: the download hears that there is no
  // copy, and a list by ids is read as it stands.
  answerDownload(download, NOT_FOUND);
  if (waitingRequests_.empty()) finishLoad();
}

void PEProjectManager::onRefreshListReply(PEHttpResponse* response) {
  if (deliverListedWorks(response)) return;
  answerDownload(downloadOf(response->request), NOT_FOUND);
  if (waitingRequests_.empty()) finishLoad();
}
