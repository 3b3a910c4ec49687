// Sharing a project as a work on the server, the presigned upload of large
// packages, the withdrawal of a work, and the completions that withdraw again
// what the server accepted when the upload behind it failed.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "online/PEHttpAddress.h"
#include "online/PEHttpMultipart.h"
#include "online/PEHttpRequest.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "projects/PEWorkingFolder.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "utils/PELog.h"
#include "utils/PEUrl.h"
#include "utils/PEZipUtils.h"

namespace {

// The servers take the package under this file name.
constexpr const char* kPackageFileName = "userdata.zip";

// The archive may hold the user's limit exactly.
bool isWithinUploadLimit(const std::string& archivePath, const PEUser* user) {
  const int64_t limit = static_cast<int64_t>(user->getMaxUploadMbytes()) * 1048576;
  return engine::FileUtils::getInstance()->getFileSize(archivePath) <= limit;
}

PEHttpMultipart::Part textPart(const std::string& name, const std::string& value) {
  return {PEHttpMultipart::DATA_PART, name, value};
}

// The server's form is only used when its address may be sent to and every
// field name can stand in a part header as it is; the values are the part
// bodies and may hold anything.
bool readPresignedForm(const picojson::object& form, std::string& url, std::map<std::string, std::string>& fields) {
  const auto address = form.find("url");
  const auto members = form.find("fields");
  if (address == form.end() || !address->second.is<std::string>()) return false;
  if (members == form.end() || !members->second.is<picojson::object>()) return false;
  url = address->second.get<std::string>();
  if (!isPermittedHttpAddress(url)) return false;
  for (const auto& [name, value] : members->second.get<picojson::object>()) {
    if (!value.is<std::string>() || name.find_first_of("\"\r\n") != std::string::npos) return false;
    fields[name] = value.get<std::string>();
  }
  return true;
}

}  // namespace

bool PEProjectManager::writeShareArchive(PEProjectRef* project, const std::string& archivePath,
                                         bool projectFilesOnly) {
  const std::string folder = AppDelegate::getInstance()->getProjectFolder(project->id, project->getSelectorName());
  // Without its project file there is no project to send, only an archive.
  if (!engine::FileUtils::getInstance()->isFileExist(folder + "/project.json")) return false;
  std::vector<std::string> entries;
  collectPackageFiles(folder, {}, {}, {}, entries, projectFilesOnly);
  // A project without a file of the language has none to send.
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&folder](const std::string& entry) {
                                 return !engine::FileUtils::getInstance()->isFileExist(folder + "/" + entry);
                               }),
                entries.end());
  return zip(archivePath, folder, entries) && engine::FileUtils::getInstance()->isFileExist(archivePath);
}

bool PEProjectManager::shareProject(PEProjectRef* project, bool keepReviewStatus, ProjectCallback callback) {
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app->getCurrentUser();
  if (user == nullptr || !user->canShare()) {
    callback(NOT_SIGNED_IN, "", nullptr);
    return false;
  }
  if (project == nullptr) {
    callback(NOT_FOUND, "", nullptr);
    return false;
  }
  bool sent = false;
  const Result packed = withSharePackage(project, user, [&](const std::string& archive, bool presign) {
    const std::string& appToken = user->getAppToken();
    std::string url = Settings::getInstance()->apiBaseUrl + "/api/v1";
    if (!appToken.empty()) {
      url += "/apps/" + PEUrl::escapePathSegment(appToken) + "/works/share";
    } else {
      url += "/works/share/" + std::to_string(project->id);
    }
    PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::POST, url);
    if (request == nullptr) {
      callback(NOT_CREATED, "", nullptr);
      return;
    }
    request->tag = SHARE;
    pend(pendingShare_, std::move(callback), true);

    if (!appToken.empty()) request->addPart(textPart("project_id", std::to_string(project->id)));
    request->addPart({PEHttpMultipart::FILE_PART, "project", archive});
    if (presign) request->addPart(textPart("presign", "1"));
    if (!project->projectToken.empty()) request->addPart(textPart("project_token", project->projectToken));
    request->addPart(textPart("project_name", project->getName(app->getLanguageCode())));
    request->addPart(textPart("allow_remix", project->allowRemix ? "1" : "0"));
    if (keepReviewStatus) request->addPart(textPart("keep_review_status", "1"));
    const int origin = project->originalProjectId;
    if (isSharedProjectId(origin)) {
      request->addPart(textPart("parent_project_id", std::to_string(origin)));
    } else if (isTemplateProjectId(origin)) {
      request->addPart(textPart("template_project_id", std::to_string(origin)));
    }
    request->setUserData(project);
    sendRequest(request);
    sent = true;
  });
  if (packed != OK) callback(packed, "", nullptr);
  return sent;
}

PEProjectManager::Result PEProjectManager::withSharePackage(
    PEProjectRef* project, PEUser* user, const std::function<void(const std::string& archive, bool presign)>& send) {
  const bool presign =
      user->shouldUsePresignedPost(static_cast<uint64_t>(std::max<int64_t>(0, estimatePackageSize(project))));
  // The archive lives in a folder of this request's own until the request has
  // read it, so a second send never overwrites a package being sent.
  const PEWorkingFolder work(platform::getCachesPath(""), "share");
  const std::string archive = work.isMade() ? work.file(kPackageFileName) : "";
  if (archive.empty() || !writeShareArchive(project, archive, presign)) return NOT_FOUND;
  if (!isWithinUploadLimit(archive, user)) return TOO_LARGE;
  // The body, archive included, is read while the request is sent, before
  // the working folder goes.
  send(archive, presign);
  return OK;
}

bool PEProjectManager::completeUpload(PEHttpRequest* firstRequest, Result result, const std::string& message,
                                      PEProjectRef* project) {
  switch (firstRequest != nullptr ? firstRequest->tag : 0) {
    case SHARE:
      emitOnResultShare(result, message, project);
      break;
    case APPLY_CONTEST:
      emitOnResultApplyContest(result, message, project);
      break;
    case TURN_IN:
      emitOnResultTurnIn(result, message, project);
      break;
    default:
      if (firstRequest == nullptr) emitOnResult(result);
      break;
  }
  return false;
}

bool PEProjectManager::uploadPresigned(PEProjectRef* project, const picojson::object& presignedPost,
                                       PEHttpRequest* firstRequest) {
  if (project == nullptr) return completeUpload(firstRequest, INVALID_PARAMETERS, tr("Invalid parameters"), nullptr);
  // From here on every failure withdraws what the first step created.
  project->uploadPending = true;
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user == nullptr || !user->canShare())
    return completeUpload(firstRequest, NOT_SIGNED_IN, tr("Not signed in"), project);

  const PEWorkingFolder work(platform::getCachesPath(""), "presigned_post");
  const std::string archive = work.isMade() ? work.file(kPackageFileName) : "";
  if (archive.empty() || !writeShareArchive(project, archive, false)) {
    return completeUpload(firstRequest, NOT_FOUND, tr("Not found"), project);
  }
  if (!isWithinUploadLimit(archive, user)) {
    return completeUpload(firstRequest, TOO_LARGE, tr("Size too large."), project);
  }
  std::string url;
  std::map<std::string, std::string> fields;  // in ascending key order
  if (!readPresignedForm(presignedPost, url, fields)) {
    PELog("uploadPresigned: the presigned form is refused");
    return completeUpload(firstRequest, INVALID_PARAMETERS, tr("Invalid parameters"), project);
  }
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::POST, url);
  if (request == nullptr) return completeUpload(firstRequest, NOT_CREATED, tr("Error"), project);
  request->tag = UPLOAD;
  for (const auto& [name, value] : fields) request->addPart(textPart(name, value));
  request->addPart({PEHttpMultipart::FILE_PART, "file", archive});
  request->setUserData(project);
  request->setUserObject(firstRequest);
  sendRequest(request);
  return true;
}

bool PEProjectManager::rollBack(Result result, const std::string& message, PEProjectRef* project,
                                void (PEProjectManager::*completion)(Result, const std::string&, PEProjectRef*),
                                const std::function<bool(std::function<void()> done)>& withdraw) {
  if (project == nullptr || !project->uploadPending) return false;
  // Cleared by every completion: left set after a successful upload, a later
  // failed first step of the handle would withdraw what that upload sent.
  project->uploadPending = false;
  if (result == OK) return false;
  project->retain();
  // The caller hears the upload's result whatever the withdrawal's is.
  auto answered = std::make_shared<bool>(false);
  const auto again = [this, result, message, project, completion, answered] {
    if (*answered) return;
    *answered = true;
    (this->*completion)(result, message, project);
    project->release();
  };
  if (!withdraw(again)) again();
  return true;
}

void PEProjectManager::emitOnResultShare(Result result, const std::string& message, PEProjectRef* project) {
  const bool withdrawing = rollBack(result, message, project, &PEProjectManager::emitOnResultShare,
                                    [this, project](std::function<void()> done) {
                                      return unshareProject(project, [done](Result) { done(); });
                                    });
  if (withdrawing) return;
  if (ProjectCallback callback = take(pendingShare_, 0)) callback(result, message, project);
}

void PEProjectManager::emitOnResultApplyContest(Result result, const std::string& message, PEProjectRef* project) {
  const bool withdrawing =
      rollBack(result, message, project, &PEProjectManager::emitOnResultApplyContest,
               [this, project](std::function<void()> done) {
                 return cancelContest(project, project->contestBarcode,
                                      [done](Result, const std::string&) { done(); });
               });
  if (withdrawing) return;
  if (TextCallback callback = take(pendingContestEntry_, 0)) callback(result, message);
}

void PEProjectManager::emitOnResultTurnIn(Result result, const std::string& message, PEProjectRef* project) {
  const bool withdrawing = rollBack(result, message, project, &PEProjectManager::emitOnResultTurnIn,
                                    [this, project](std::function<void()> done) {
                                      return reclaimProject(project, [done](Result, const std::string&) { done(); });
                                    });
  if (withdrawing) return;
  if (TextCallback callback = take(pendingTurnIn_, 0)) callback(result, message);
}

bool PEProjectManager::unshareProject(PEProjectRef* project, ResultCallback callback) {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user == nullptr || !user->isSignedIn()) {
    callback(NOT_SIGNED_IN);
    return false;
  }
  if (project == nullptr) return false;
  PEHttpRequest* request = PEHttpRequest::create(
      PEHttpRequest::POST, Settings::getInstance()->apiBaseUrl + "/api/v1/works/unshare/" + std::to_string(project->id));
  if (request == nullptr) return false;
  if (!project->projectToken.empty()) request->addPart(textPart("project_token", project->projectToken));
  request->tag = UNSHARE;
  request->setUserData(project);
  pend(pendingUnshare_, std::move(callback), false);
  sendRequest(request);
  return true;
}

bool PEProjectManager::unshareAndRemoveProject(PEProjectRef* project, const ResultCallback& callback) {
  if (ResultCallback older = take(pendingResult_, 0)) older(SUPERSEDED);
  if (project == nullptr) {
    if (callback) callback(NOT_FOUND);
    return true;
  }
  // The project holds the only token with which the child can withdraw the
  // work or the entry: it is removed only once the server has withdrawn it.
  std::function<bool(ResultCallback)> withdraw;
  if (isSharedProjectId(project->sharedProjectId)) {
    withdraw = [this, project](ResultCallback done) { return unshareProject(project, std::move(done)); };
  } else if (project->hasContestBarcode()) {
    withdraw = [this, project](ResultCallback done) {
      return cancelContest(project, project->contestBarcode,
                           [done](Result result, const std::string&) { done(result); });
    };
  }
  if (withdraw) {
    const uint64_t serial = pend(pendingResult_, callback, false);
    project->retain();
    auto answered = std::make_shared<bool>(false);
    const auto removeWhenWithdrawn = [this, project, serial, answered](Result result) {
      *answered = true;
      if (ResultCallback stored = take(pendingResult_, serial)) {
        if (result == OK) {
          removeProject(project, std::move(stored));
        } else {
          stored(result);
        }
      }
      project->release();
    };
    if (!withdraw(removeWhenWithdrawn) && !*answered) removeWhenWithdrawn(NOT_CREATED);
    return true;
  }
  removeProject(project, callback);
  return true;
}
