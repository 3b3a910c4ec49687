// The replies to the project service's GET requests: downloaded lists,
// pictures and archives are committed with their cache stamps, the list load
// goes on or ends, and the download that waits for a reply hears of it.
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "platform/Platform.h"
#include "projects/PEProjectFolders.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectManagerWorkers.h"
#include "projects/PEProjectRef.h"
#include "projects/PEWorkingFolder.h"
#include "settings/Settings.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"
#include "utils/PESaveFailure.h"
#include "utils/PEZipUtils.h"

namespace {

bool isSuccessStatus(int status) { return status >= 1 && status <= 299; }

int64_t sizeOf(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<int64_t>(size);
}

PEProjectRef* projectOf(PEHttpRequest* request) { return dynamic_cast<PEProjectRef*>(request->userData); }

}  // namespace

uint64_t PEProjectManager::downloadOf(const PEHttpRequest* request) const {
  const auto found = downloadRequests_.find(request);
  return found != downloadRequests_.end() ? found->second : 0;
}

void PEProjectManager::answerDownload(uint64_t serial, Result result) {
  // Only the download that stored the callback: a removal or restore that
  // shares the slot must not hear that it is done while it still runs.
  if (serial == 0) return;
  if (ResultCallback callback = take(pendingResult_, serial)) callback(result);
}

namespace {

// The errors of a write that the disk or its folder refused, as against an
// archive that was refused for what it holds.
bool isDiskError(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EROFS || error == EACCES ||
         error == EPERM;
}

}  // namespace

bool PEProjectManager::keepsWithinLimits(const std::string& folder) {
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = item.path().filename().string();
    if (name.rfind("project", 0) != 0 || getFileExtension(name) != ".json" || !item.is_regular_file(error)) continue;
    bool readable = false;
    const std::string exceeded = exceededPackageLimit(item.path().string(), readable);
    if (exceeded == "bytes") {
      PELog("the project file %s of a work is too large", name.c_str());
      return false;
    }
    if (!exceeded.empty()) {
      PELog("the project file %s of a work holds more %s than a project may bring", name.c_str(),
            exceeded.c_str());
      return false;
    }
  }
  return true;
}

int64_t PEProjectManager::unpackWorkArchive(const std::string& archive, const std::string& folder, int* error) {
  // Unpacked beside the work first, under a name no list takes for a work
  // (the start-up repair clears one a kill left): an archive refused or
  // broken part-way leaves the work's files as they were.
  *error = 0;
  errno = 0;
  const PEWorkingFolder staging(PEProjectFolders::parentOf(folder), PEProjectFolders::partialPrefixOf(folder));
  if (!staging.isMade()) {
    *error = errno != 0 ? errno : EIO;
    return -1;
  }
  errno = 0;
  const int64_t written = unzip(archive, staging.path(), {}, 0);
  if (written < 0) {
    if (isDiskError(errno)) *error = errno;
    return -1;
  }
  if (!keepsWithinLimits(staging.path())) return -1;
  if (const int failed = copyDirectory(staging.path(), folder)) {
    *error = failed;
    return -1;
  }
  return written;
}

void PEProjectManager::onResponseGet(PEHttpResponse* response) {
  PEHttpRequest* request = response->request;
  const int status = response->status;
  const uint64_t download = downloadOf(request);
  // Kept while the reply is handled: the requests it queues belong to the
  // same download.
  struct Forget {
    std::map<const PEHttpRequest*, uint64_t>& requests;
    const PEHttpRequest* request;
    ~Forget() { requests.erase(request); }
  } forget{downloadRequests_, request};

  if (request->downloadPath.empty()) {
    const Result result = isSuccessStatus(status) ? OK : SERVER_ERROR;
    if (request->tag == CONTEST) {
      if (TextCallback callback = take(pendingContestLookup_, 0)) callback(result, response->getBodyString());
    } else if (request->tag == WORKS_MINE) {
      // Not modified is an answer too: the caller keeps what it has.
      const Result mine = result == OK || status == 304 ? OK : SERVER_ERROR;
      if (TextCallback callback = take(pendingOwnWorks_, 0)) callback(mine, response->getBodyString());
    }
    return;
  }

  const std::string path = request->downloadPath;
  const std::string extension = getFileExtension(path);
  bool ok = isSuccessStatus(status);
  const bool notModified = status == 304;
  engine::FileUtils* files = engine::FileUtils::getInstance();

  // An archive is unpacked before its stamp counts: one that is refused is a
  // failed reply, and the next attempt asks for it again.
  int64_t unpacked = 0;
  bool refused = false;
  int unpackError = 0;
  if (ok && request->tag == WORKS_DELIVER) {
    unpacked = unpackWorkArchive(path, getDirectoryName(path), &unpackError);
    if (unpacked < 0) {
      PELog("the archive of work %d was refused or could not be written (%d)", request->userInt, unpackError);
      ok = false;
      refused = true;
      // Some of the work's files may be new and some old: the next fetch
      // takes the whole archive again instead of hearing "not modified".
      if (unpackError != 0) platform::removeFile(path + ".time");
    }
  }

  // An archive at the list's own address that failed gets one more try
  // through the API, which knows the work by its token.
  PEProjectRef* project = projectOf(request);
  const bool retry = !ok && !notModified && !refused && request->tag == WORKS_DELIVER &&
                     request->url.rfind(Settings::getInstance()->apiBaseUrl, 0) != 0 && project != nullptr &&
                     !project->projectToken.empty();

  // The retry brings the same listed time: its pending stamp stays for it.
  const std::string pendingStamp = path + ".time.tmp";
  if (isPathTaken(pendingStamp) && !retry) {
    if (ok || notModified) {
      platform::moveFile(pendingStamp, path + ".time");
    } else {
      platform::removeFile(pendingStamp);
    }
  }

  if (!ok) {
    if (notModified) {
      PELog("Not Modified: path=%s", path.c_str());
    } else {
      // The list shown is then the one last fetched, and the load says so.
      if (request->tag == WORKS) listResult_ = SERVER_ERROR;
      platform::removeFile(path);
      PEHttpRequest* again = retry ? PEHttpRequest::create(PEHttpRequest::GET, deliverAddress(project->projectToken))
                                   : nullptr;
      if (again != nullptr) {
        again->userInt = request->userInt;
        again->downloadPath = request->downloadPath;
        again->setUserData(project);
        again->tag = request->tag;
        queueRequest(again);
        if (download != 0) downloadRequests_[again] = download;
        sendRequest(again);
        return;
      }
      if (retry) platform::removeFile(pendingStamp);
    }
    if (unpackError != 0) downloadFailure_ = saveFailureReason(unpackError);
    answerDownload(download, notModified ? OK : unpackError != 0 ? NOT_CREATED : SERVER_ERROR);
    if (waitingRequests_.empty()) finishLoad();
    return;
  }

  PELog("HttpResponse: path=%s ext=%s", path.c_str(), extension.c_str());
  std::string finalPath = path;
  if (extension == ".tmp") {
    finalPath = path.substr(0, path.size() - extension.size());
    std::lock_guard<std::recursive_mutex> guard(PEProjectListFile::lock());
    picojson::value document;
    if (getFileExtension(finalPath) == ".json" && !PEProjectListFile::read(path, document)) {
      // The list on disk stays the last one that was whole.
      PELog("the reply for %s is no list; the list is left as it was", getFileName(finalPath).c_str());
      // A download waiting for this list would wait for nothing else.
      if (request->tag == DOWNLOAD || request->tag == WORKS_REFRESH) answerDownload(download, SERVER_ERROR);
      if (request->tag == WORKS) listResult_ = SERVER_ERROR;
      if (waitingRequests_.empty()) finishLoad();
      return;
    }
    platform::moveFile(path, finalPath);
  }

  switch (request->tag) {
    case DOWNLOAD:
      onDownloadListReply(response);
      return;
    case WORKS_REFRESH:
      onRefreshListReply(response);
      return;
    case WORKS:
      if (!waitLoading()) postListLoader();
      syncDatabase(currentSelectorName());
      return;
    default:
      break;
  }

  // A picture that was just replaced must be read again from disk.
  if (engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache()) cache->removeAllTextures();
  const auto lastModified = response->headers.find("LAST-MODIFIED");
  if (lastModified != response->headers.end()) {
    const std::string& value = lastModified->second;
    platform::writeFileAtomically(finalPath + ".lastModified", value.data(), value.size());
  }
  const int id = request->userInt;
  if (request->tag == WORKS_DELIVER) {
    if (id > 0) {
      const std::string thumbnail = getDirectoryName(path) + "/thumbnail.png";
      const int64_t size = unpacked + (files->isFileExist(thumbnail) ? sizeOf(thumbnail) : 0);
      for (PEProjectDatabase* store : getDatabases("")) store->updateProjectSize(id, static_cast<uint64_t>(size));
    }
    platform::removeFile(path);
  } else if (request->tag == WORKS_PAGE && id > 0) {
    const int64_t size = sizeOf(finalPath);
    for (PEProjectDatabase* store : getDatabases("")) store->updateProjectSize(id, static_cast<uint64_t>(size));
  }
  answerDownload(download, OK);
  if (waitingRequests_.empty()) finishLoad();
}
