// What the server counts for a work of others (views, likes, remixes), and
// the user's own works as the server knows them.
#include <string>
#include <utility>

#include "online/PEHttpRequest.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PEUrl.h"

bool PEProjectManager::postCount(PEProjectRef* project, int tag, Pending<ProjectCallback> PEProjectManager::*slot,
                                 ProjectCallback callback) {
  if (!AppDelegate::getInstance()->mayCurrentUserShare()) {
    callback(NOT_SIGNED_IN, "", project);
    return false;
  }
  if (project == nullptr || (tag == VIEW && project->id == 0)) {
    callback(NOT_FOUND, "", project);
    return false;
  }
  std::string path;
  int id = project->id;
  switch (tag) {
    case VIEW:
      path = "/api/v1/works/view/";
      break;
    case LIKE:
      path = "/api/v1/works/like/";
      // A local copy of a work counts on the work it shared.
      if (isSharedProjectId(project->sharedProjectId)) id = project->sharedProjectId;
      break;
    default:
      path = "/api/v1/works/remix/";
      break;
  }
  PEHttpRequest* request =
      PEHttpRequest::create(PEHttpRequest::POST, Settings::getInstance()->apiBaseUrl + path + std::to_string(id));
  if (request == nullptr) {
    callback(NOT_CREATED, "", project);
    return false;
  }
  request->tag = tag;
  pend(this->*slot, std::move(callback), true);
  if (tag == LIKE) {
    request->headers["content-type"] = "application/json; charset=utf-8";
    request->body = project->liked ? R"({"count":"0"})" : R"({"count":"1"})";
  }
  request->setUserData(project);
  sendRequest(request);
  return true;
}

bool PEProjectManager::viewProject(PEProjectRef* project, ProjectCallback callback) {
  return postCount(project, VIEW, &PEProjectManager::pendingView_, std::move(callback));
}

bool PEProjectManager::likeProject(PEProjectRef* project, ProjectCallback callback) {
  return postCount(project, LIKE, &PEProjectManager::pendingLike_, std::move(callback));
}

bool PEProjectManager::remixProject(PEProjectRef* project, ProjectCallback callback) {
  return postCount(project, REMIX, &PEProjectManager::pendingRemix_, std::move(callback));
}

bool PEProjectManager::fetchMine(TextCallback callback) {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user == nullptr || !user->canShare()) {
    callback(NOT_SIGNED_IN, "");
    return false;
  }
  PEHttpRequest* request =
      PEHttpRequest::create(PEHttpRequest::GET, Settings::getInstance()->apiBaseUrl +
                                                    "/api/v1/works/mine?last_updated=" +
                                                    PEUrl::escape(user->getAnalysisLastUpdated()));
  if (request == nullptr) return false;
  request->tag = kOwnWorksTag;
  pend(pendingOwnWorks_, std::move(callback), false);
  sendRequest(request);
  return true;
}
