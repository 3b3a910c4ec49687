// The replies to the project service's requests: what the server answered to
// a share, a withdrawal, a count or a classroom step goes onto the handle, its
// row and its list entry before the operation's caller hears the result.
#include <cstdlib>
#include <memory>
#include <string>

#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"

namespace {

// A status of 0 or below counts as a failure, just as 300 and above do.
bool isSuccessStatus(int status) { return status >= 1 && status <= 299; }

// Reply scalars arrive as texts; a member of another type counts as absent.
const std::string* textMember(const picojson::object& reply, const char* name) {
  // A missing member and one of another type both give nullptr, so a caller needs one check. The
  // pointer leads into the reply and is valid only as long as the parsed JSON lives.
  const auto found = reply.find(name);
  if (found == reply.end() || !found->second.is<std::string>()) return nullptr;
  return &found->second.get<std::string>();
}

const picojson::object* objectMember(const picojson::object& reply, const char* name) {
  const auto found = reply.find(name);
  if (found == reply.end() || !found->second.is<picojson::object>()) return nullptr;
  return &found->second.get<picojson::object>();
}

// Base 10; a text that is no number, or one beyond an int, gives 0.
int decimalOf(const std::string& text) {
  // strtoll stops at the first character that is no digit, so "12abc" gives 12, while "abc" leaves
  // end at the start and gives 0. "3000000000" parses but exceeds an int, so it gives 0 instead of
  // a wrapped number.
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || value > INT32_MAX || value < INT32_MIN) return 0;
  return static_cast<int>(value);
}

// The user's course work of the submission follows the handle.
void setUsersSubmissionState(const PEProjectRef* project) {
  // With no current user there is nothing to update; the handle alone carries the state then.
  if (PEUser* user = AppDelegate::getInstance()->getCurrentUser()) {
    user->setSubmissionState(project->submissionId, project->submissionState);
  }
}

PEProjectRef* projectOf(PEHttpRequest* request) {
  // Gives nullptr for a missing request, for one without user data, and for user data that is no
  // project handle. onResponsePost has to cope with each of these.
  return request != nullptr ? dynamic_cast<PEProjectRef*>(request->userData) : nullptr;
}

}  // namespace

void PEProjectManager::sendRequest(PEHttpRequest* request) {
  // The lambda holds its own share of the cell, not a bare pointer to the manager. The cell
  // therefore outlives the manager, and a null in it tells a late reply that nobody is left to
  // take it.
  std::shared_ptr<PEProjectManager*> alive = alive_;
  // Delivered like PEHttpClient::request delivers to a delegate, but never to
  // a service that is gone.
  request->request(
      [alive](PEHttpResponse* response) {
        PEProjectManager* self = *alive;
        if (self != nullptr && response != nullptr) self->onHttpResponse(response);
      },
      Settings::getInstance()->connectTimeout);
}

void PEProjectManager::onHttpResponse(PEHttpResponse* response) {
  PEHttpRequest* request = response->request;
  PELog("HttpResponse: statusCode=%d waitingCount=%d", response->status, static_cast<int>(waitingRequests_.size()));
  // The reference is given back only if the request was still in the waiting set, so a request
  // that was never in it, or was already taken out, is not released here.
  if (request != nullptr && waitingRequests_.erase(request) > 0) request->release();
  if (request == nullptr) return;
  if (request->method == PEHttpRequest::POST) {
    onResponsePost(response);
    return;
  }
  onResponseGet(response);
}

// Works in stages: read the reply, bring the handle and its row up to date, then the list entry,
// and last tell the caller. A caller thus finds the new state already stored when its callback
// runs. With a presigned upload the last stage is left to the UPLOAD reply, which enters here
// again with its own tag.
void PEProjectManager::onResponsePost(PEHttpResponse* response) {
  PEHttpRequest* request = response->request;
  const int tag = request != nullptr ? request->tag : 0;
  PEProjectRef* project = projectOf(request);
  const int status = response->status;
  const picojson::value json = response->getJson();
  // Points into json, which has to stay in scope for as long as reply, or anything found through
  // it, is used. A body that is no JSON object leaves reply null, which turns even a successful
  // status into SERVER_ERROR below, except for an upload.
  const picojson::object* reply = json.is<picojson::object>() ? &json.get<picojson::object>() : nullptr;
  std::string message;
  if (reply != nullptr) {
    if (const std::string* error = textMember(*reply, "error")) message = *error;
  }
  // The handle may be released by a callback below; the completions still
  // hand it on.
  if (project != nullptr) project->retain();
  // Gives the reference back on each way out of the method, the early returns included, and only
  // after the callbacks have run. A null project is skipped, matching the retain above.
  struct Release {
    PEProjectRef* project;
    ~Release() {
      if (project != nullptr) project->release();
    }
  } keep{project};

  if (tag == UPLOAD) {
    // Only the upload's success matters: the first step already stored what
    // the server created.
    const Result result = isSuccessStatus(status) ? OK : SERVER_ERROR;
    // The upload request carries the request of the first step as its user object; completeUpload
    // needs it to tell which operation has ended.
    auto* first = request != nullptr ? dynamic_cast<PEHttpRequest*>(request->userObject) : nullptr;
    completeUpload(first, result, message, project);
    return;
  }

  Result result = OK;
  if (!isSuccessStatus(status)) {
    // HTTP 413 means the body was too large, which the caller can tell apart from other failures.
    // A 500 or a 404 gives SERVER_ERROR.
    result = status == 413 ? TOO_LARGE : SERVER_ERROR;
  } else if (project == nullptr || reply == nullptr) {
    result = SERVER_ERROR;
  } else {
    bool uploading = false;
    // Null when the server asks for no upload; the operation then completes with this very reply.
    const picojson::object* presignedPost = objectMember(*reply, "presigned_post");
    const std::string* count = nullptr;
    switch (tag) {
      case SHARE: {
        // The id has to be a text: "123" is stored as 123, but a JSON number 123 counts as absent
        // and fails the share.
        const std::string* id = textMember(*reply, "id");
        if (id == nullptr) {
          // The server created no work: nothing to store, nothing to upload.
          result = SERVER_ERROR;
          // Leaves only the switch. The result is no longer OK, so the list entry stays as it is
          // and the caller still hears of the failure.
          break;
        }
        if (const std::string* token = textMember(*reply, "project_token")) project->projectToken = *token;
        project->reviewStatus = 0;
        project->sharedProjectId = decimalOf(*id);
        insertOrUpdateProjectDB(project);
        if (presignedPost != nullptr) uploading = true;
        break;
      }
      case UNSHARE:
        project->reviewStatus = 5;
        project->sharedProjectId = 0;
        insertOrUpdateProjectDB(project);
        break;
      // Views and remixes go onto the handle and into the list entry, but the row is not written
      // for them. A reply without the count keeps the handle's old number.
      case VIEW:
        if ((count = textMember(*reply, "view")) != nullptr) project->viewCount = decimalOf(*count);
        PELog("viewCount=%d", project->viewCount);
        break;
      case LIKE:
        if ((count = textMember(*reply, "like")) != nullptr) {
          project->likeCount = decimalOf(*count);
          PELog("likeCount=%d", project->likeCount);
        }
        if (const std::string* liked = textMember(*reply, "liked")) {
          // Any text but "0" counts as liked; a reply without the member leaves the flag as it
          // was.
          project->liked = *liked != "0";
          PELog("liked=%d", project->liked ? 1 : 0);
        }
        insertOrUpdateProjectDB(project);
        break;
      case REMIX:
        if ((count = textMember(*reply, "remix")) != nullptr) project->remixCount = decimalOf(*count);
        PELog("remixCount=%d", project->remixCount);
        break;
      case APPLY_CONTEST:
        project->reviewStatus = 6;
        insertOrUpdateProjectDB(project);
        if (presignedPost != nullptr) uploading = true;
        break;
      case CANCEL_CONTEST:
        project->reviewStatus = 5;
        insertOrUpdateProjectDB(project);
        break;
      case TURN_IN:
        // Set as soon as the server accepts the first step, before any upload has run.
        project->submissionState = "TURNED_IN";
        setUsersSubmissionState(project);
        if (presignedPost != nullptr) uploading = true;
        break;
      case RECLAIM:
        project->submissionState = "RECLAIMED_BY_STUDENT";
        setUsersSubmissionState(project);
        break;
      default:
        break;
    }
    // Runs for a tag without a case too, and then only drops the "dirty" mark. A failed operation
    // never gets here, so its entry keeps the mark.
    if (result == OK) updateProjectsJson(project->id, getCurrentListState().selectorName, [project, tag](picojson::object& entry) {
      entry.erase("dirty");
      // Counts and flags are written as texts: a likeCount of 7 becomes "7", a set flag "1".
      const auto setText = [&entry](const char* key, const std::string& value) { entry[key] = picojson::value(value); };
      switch (tag) {
        case SHARE:
          setText("sharedProjectId", std::to_string(project->sharedProjectId));
          setText("project_token", project->projectToken);
          setText("allowRemix", project->allowRemix ? "1" : "0");
          break;
        case UNSHARE:
          setText("review_status", std::to_string(project->reviewStatus));
          // The key is removed, not set to "0", so the entry no longer names a shared project at
          // all.
          entry.erase("sharedProjectId");
          break;
        case VIEW:
          setText("view", std::to_string(project->viewCount));
          break;
        case LIKE:
          setText("like", std::to_string(project->likeCount));
          setText("liked", project->liked ? "1" : "0");
          break;
        case REMIX:
          setText("remix", std::to_string(project->remixCount));
          break;
        case APPLY_CONTEST:
          setText("review_status", std::to_string(project->reviewStatus));
          setText("contestBarcode", project->contestBarcode);
          break;
        case CANCEL_CONTEST:
          setText("review_status", std::to_string(project->reviewStatus));
          entry.erase("contestBarcode");
          break;
        case TURN_IN:
        case RECLAIM:
          setText("submissionState", project->submissionState);
          break;
        default:
          break;
      }
      return true;
    });
    // The upload step's reply, or its early end, completes the operation.
    if (uploading) {
      // uploading is set only where presignedPost was found, so the pointer is not null here.
      // Returning without a callback leaves the pending one in place for the end of the upload.
      uploadPresigned(project, *presignedPost, request);
      return;
    }
  }

  // Reached by failures and by successes that need no upload. An operation whose callback is empty
  // ends silently.
  switch (tag) {
    case SHARE:
      emitOnResultShare(result, message, project);
      break;
    case UNSHARE:
      if (ResultCallback callback = take(pendingUnshare_, 0)) callback(result);
      break;
    case VIEW:
      if (ProjectCallback callback = take(pendingView_, 0)) callback(result, message, project);
      break;
    case LIKE:
      if (ProjectCallback callback = take(pendingLike_, 0)) callback(result, message, project);
      break;
    case REMIX:
      if (ProjectCallback callback = take(pendingRemix_, 0)) callback(result, message, project);
      break;
    case APPLY_CONTEST:
      if (TextCallback callback = take(pendingContestEntry_, 0)) callback(result, "");
      break;
    case CANCEL_CONTEST:
      if (TextCallback callback = take(pendingContestCancel_, 0)) callback(result, "");
      break;
    case TURN_IN:
      if (TextCallback callback = take(pendingTurnIn_, 0)) callback(result, message);
      break;
    case RECLAIM:
      if (TextCallback callback = take(pendingReclaim_, 0)) callback(result, message);
      break;
    default:
      // A tag without a case of its own reports its result through the general path, without
      // message or project.
      emitOnResult(result);
      break;
  }
}
