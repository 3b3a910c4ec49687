// Carrying a user here: the passcode's lookup, the archive's download and its
// unpacking as a new local user, and the result shown after them.
#include "online/PEHttpClient.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/PEUserArchive.h"
#include "shell/PEUserBackupReply.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "translation/Tr.h"
#include "utils/PELog.h"

namespace {

bool isSuccess(int status) { return status >= 1 && status <= 299; }

}  // namespace

bool WelcomeExistingPlayerScene::requestDownloadUser(const std::string& passcode) {
  if (passcode.empty() || !beginLoadingDialog(tr("Downloading"))) return false;
  // The passcode stays one path segment whatever it holds ("/", "?", "#").
  const std::string url = Settings::getInstance()->apiBaseUrl + "/api/v1/users/backup/" +
                          PEUserBackupReply::encodePathSegment(passcode);
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::GET, url);
  if (request == nullptr) {
    showDoneDialog(tr("Download"), tr("Download: failed"), false);
    return false;
  }
  request->tag = kLookupRequestTag;
  send(request);
  return true;
}

bool WelcomeExistingPlayerScene::downloadUserArchive(const std::string& nickname, const std::string& url) {
  const std::string address = PEUserBackupReply::resolveAddress(Settings::getInstance()->apiBaseUrl, url);
  if (address.empty()) {
    PELog("downloadUserArchive: refused an address the requests may not go to");
    return false;
  }
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::GET, address);
  if (request == nullptr) return false;
  request->userString = nickname;
  // Named by us, never after the address: a last segment of "" or ".." would
  // name a folder.
  request->downloadPath = PEUserArchive::newArchivePath();
  platform::removeFile(request->downloadPath);
  request->tag = kArchiveRequestTag;
  send(request);
  return true;
}

bool WelcomeExistingPlayerScene::importUserArchive(const std::string& nickname, const std::string& archivePath) {
  return !PEUserArchive::importUser(nickname, archivePath).empty();
}

void WelcomeExistingPlayerScene::onDownloadResponse(PEHttpResponse* response) {
  PEHttpRequest* request = response->request;
  int status = response->status;
  // A successful archive download is the archive's bytes, no JSON.
  const bool archiveBytes = request->tag == kArchiveRequestTag && isSuccess(status);
  const picojson::value body = archiveBytes ? picojson::value() : response->getJson();
  if (request->tag == kArchiveRequestTag) {
    // Only an archive the server answered with success is unpacked: the body
    // of an error is no user.
    if (!isSuccess(status) || !importUserArchive(request->userString, request->downloadPath)) status = 404;
  } else if (request->tag == kLookupRequestTag) {
    std::string url;
    std::string nickname;
    if (PEUserBackupReply::readLookup(body, url, nickname)) {
      if (downloadUserArchive(nickname, url)) return;
      status = 404;
    }
  }
  std::string message;
  if (isSuccess(status)) {
    message = tr("Download: done");
    if (!request->userString.empty()) message += "\n" + request->userString;
  } else {
    message = tr("Download: failed");
    const std::string error = PEUserBackupReply::readError(body);
    if (!error.empty()) message += "\n" + error;
  }
  showDoneDialog(tr("Download"), message, isSuccess(status));
}
