// The local user's Google Classroom course as the sign-in reply names it,
// whether the cached list of its course works is still current, the link of
// the account with Google Classroom, the course works and the inquiry token.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "online/PEHttpAddress.h"
#include "online/PEHttpClient.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "online/PEUser.h"
#include "online/PEUserRequestFrame.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELinkUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PEUrl.h"

using userrequest::complete;
using userrequest::interrupt;
using userrequest::isSuccess;

// The course id is part of the file name, so each course has its own cached list: for id 42 the
// path ends in /assignments-42.json. The result changes with classroomId_, so a caller that wants
// the file of the present course must ask before clearClassroom.
std::string PEUser::getAssignmentsListPath() const {
  return getUserDataFolder() + "/assignments-" + classroomId_ + ".json";
}

// The comparison is exact, so a state other than these two counts as not open. States CREATED,
// TURNED_IN and RECLAIMED_BY_STUDENT give 2.
int PEUser::countOpenAssignments() const {
  int open = 0;
  for (const CourseWork& work : assignments_) {
    if (work.submissionState == "CREATED" || work.submissionState == "RECLAIMED_BY_STUDENT") ++open;
  }
  return open;
}

// Forgets the course in memory only: its database row and cached list file stay, which lets
// setClassroom find the name again when the same course returns.
void PEUser::clearClassroom() {
  classroomId_.clear();
  classroomName_.clear();
  classroomDescription_.clear();
  classroomUpdatedAt_ = 0;
  assignments_.clear();
}

// Takes over the course from a reply, then brings the project database into line with it. With a
// name or description at hand the row is written and the cached list dropped; with neither, the
// row is read instead to fill the two in.
void PEUser::setClassroom(const picojson::object& reply) {
  // Absent members keep what an earlier reply gave.
  if (const std::string* id = findJsonMember<std::string>(reply, "classroom_id")) classroomId_ = *id;
  if (const std::string* name = findJsonMember<std::string>(reply, "classroom_name")) classroomName_ = *name;
  if (const std::string* description = findJsonMember<std::string>(reply, "classroom_description")) {
    classroomDescription_ = *description;
  }
  if (const std::string* updatedAt = findJsonMember<std::string>(reply, "classroom_updated_at")) {
    // The time arrives as decimal text. It isn't part of the row written below;
    // isAssignmentsOutdated compares it with the time the database holds.
    classroomUpdatedAt_ = toInt64(*updatedAt, 10);
  }
  if (classroomId_.empty()) return;
  PEProjectManager* manager = getProjectManager();
  PEProjectDatabase* store = manager != nullptr ? manager->getDatabase() : nullptr;
  if (store == nullptr) return;
  // The reply gave only an id, so storing now would overwrite a known name with nothing. The early
  // return also leaves the cached list in place.
  if (classroomName_.empty() && classroomDescription_.empty()) {
    const PEProjectDatabase::Classroom stored = store->findClassroomById(classroomId_);
    classroomName_ = stored.name;
    classroomDescription_ = stored.description;
    return;
  }
  const PEProjectDatabase::Classroom row{classroomId_, classroomName_, classroomDescription_};
  // The lookup returns a record by value, not a pointer, so comparing its id tells whether the
  // course was found.
  if (store->findClassroomById(classroomId_).id == classroomId_) {
    store->updateClassroom(row);
  } else {
    store->insertClassroom(row);
  }
  // The course may have changed with its name: its course works are fetched again.
  platform::removeFile(getAssignmentsListPath());
}

// The list is current only if its file exists and the stored time is not behind the reply's.
// Stored 100 against 200 means outdated; 200 against 200 means current. Without a database there
// is nothing to compare, so the answer is outdated.
bool PEUser::isAssignmentsOutdated() {
  if (!engine::FileUtils::getInstance()->isFileExist(getAssignmentsListPath())) return true;
  PEProjectManager* manager = getProjectManager();
  PEProjectDatabase* store = manager != nullptr ? manager->getDatabase() : nullptr;
  if (store == nullptr) return true;
  return store->getClassroomUpdatedAt(classroomId_) < classroomUpdatedAt_;
}

// Changes the list in memory only; an unknown submission id changes nothing.
void PEUser::setSubmissionState(const std::string& submissionId, const std::string& state) {
  for (CourseWork& work : assignments_) {
    if (work.submissionId == submissionId) work.submissionState = state;
  }
}

namespace {

// A GET of the API address; null when no request could be made.
PEHttpRequest* apiGet(const std::string& path) {
  return PEHttpRequest::create(PEHttpRequest::GET, Settings::getInstance()->apiBaseUrl + path);
}

void postToNextUpdate(std::function<void()> step) {
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(step));
}

// The page that completes the link, for the server's short-lived token; the
// guide leads an account without Google authorisation there.
std::string classroomLinkAddress(const std::string& token, bool guide) {
  const std::string& classroom = Settings::getInstance()->classroomUrl;
  // Escaping the token as one path segment keeps a slash or question mark in it from altering the
  // path.
  const std::string authorisation =
      classroom + "/user_google_classroom_courses/" + PEUrl::escapePathSegment(token) + "/auth";
  if (!guide) return authorisation;
  // The whole address is one query value here, so it is encoded once more: a %2F already in it
  // becomes %252F, and decoding redirect_to once gives the address back intact.
  return classroom + "/home/how_to_link_with_google_classroom?step=5&redirect_to=" + urlEncode(authorisation);
}

}  // namespace

// Fetches a token, builds the page address from it and opens that in the platform's browser. There
// is no callback: when a step fails, the method ends silently.
void PEUser::linkWithGoogleClassroom() {
  Settings* settings = Settings::getInstance();
  if (!settings->isClassroomEnabled()) return;
  // A classroom page that could not be opened needs no token.
  if (!isPermittedHttpAddress(settings->classroomUrl)) return;
  PEHttpRequest* request = apiGet("/api/v1/users/perishable_token?google_classroom=1");
  if (request == nullptr) return;
  // The reply may come after this user is destroyed. The weak pointer expires with alive_, which
  // the lambda can test without touching the object.
  std::weak_ptr<bool> alive = alive_;
  request->request(
      [alive](PEHttpResponse* response) {
        if (alive.expired() || response == nullptr) return;
        const picojson::value reply = response->getJson();
        const picojson::object* members = reply.is<picojson::object>() ? &reply.get<picojson::object>() : nullptr;
        const std::string* token = members != nullptr ? findJsonMember<std::string>(*members, "perishable_token") : nullptr;
        if (token == nullptr) return;
        // Both pointers lead into reply and die with it, so the address is built as a string of
        // its own before the step is posted. Only the exact text "0" leads to the guide; an absent
        // member gives the direct link.
        const std::string* authorised = findJsonMember<std::string>(*members, "has_google_auth_token");
        // The token stays in this address: it is neither logged nor kept.
        const std::string address = classroomLinkAddress(*token, authorised != nullptr && *authorised == "0");
        // Only a classroom server the application may talk to gets the token.
        if (!isPermittedHttpAddress(address)) return;
        postToNextUpdate([address] { platform::openUrl(address); });
      },
      30);
}

// Appends to assignments_ without emptying it, so the caller must clear the list first, as
// fetchAssignments does. An item lacking a required text member is skipped and the rest are still
// read.
void PEUser::readAssignments(const picojson::value& reply, std::vector<int>& workIds) {
  if (!reply.is<picojson::array>()) return;
  for (const picojson::value& element : reply.get<picojson::array>()) {
    if (!element.is<picojson::object>()) continue;
    const picojson::object& item = element.get<picojson::object>();
    const std::string* required[5] = {};
    const char* names[5] = {"id", "submission_id", "submission_state", "selector", "project_id"};
    bool complete = true;
    for (size_t i = 0; i < 5; ++i) {
      required[i] = findJsonMember<std::string>(item, names[i]);
      complete = complete && required[i] != nullptr;
    }
    if (!complete) continue;
    const auto optional = [&item](const char* name) {
      const std::string* text = findJsonMember<std::string>(item, name);
      return text != nullptr ? *text : std::string();
    };
    CourseWork work;
    work.id = *required[0];
    work.submissionId = *required[1];
    work.submissionState = *required[2];
    work.selector = *required[3];
    work.projectId = toInt(*required[4], 10);
    work.title = optional("title");
    work.description = optional("description");
    work.submissionUrl = optional("submission_url");
    // Ids are gathered only for shared works, and one used by two course works is added twice. The
    // course work itself is kept either way.
    if (PEProjectManager::isSharedProjectId(work.projectId)) workIds.push_back(work.projectId);
    assignments_.push_back(std::move(work));
  }
}

// Only one fetch is pending at a time: an earlier caller is answered with false before its slot is
// reused. The list is emptied at once, so until the reply countOpenAssignments gives 0.
void PEUser::fetchAssignments(std::function<void(bool, const std::string&)> callback) {
  interrupt(assignmentsCallback_, "fetch interrupted", false, std::string());
  assignmentsCallback_ = std::move(callback);
  assignments_.clear();
  PEHttpRequest* request = apiGet("/api/v1/google_classroom_course_works");
  if (request == nullptr) {
    complete(assignmentsCallback_, false, std::string());
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  request->request(
      [this, alive](PEHttpResponse* response) {
        if (!alive.expired()) onAssignmentsReply(response);
      },
      30);
}

// Second stage of the fetch: reads the course works, then has the project manager fetch the shared
// works they name. The caller is answered only after that, and then by the manager's result
// instead of the HTTP status.
void PEUser::onAssignmentsReply(const PEHttpResponse* response) {
  const int status = response != nullptr ? response->status : -1;
  PELog("response_assignments=%d", status);
  std::vector<int> workIds;
  if (response != nullptr) readAssignments(response->getJson(), workIds);
  // No ids means nothing to fetch, so a null manager covers both that case and a missing project
  // service.
  PEProjectManager* manager = workIds.empty() ? nullptr : getProjectManager();
  if (manager == nullptr) {
    // Without a project service the works cannot be fetched: the course
    // works alone answer, as the reply's status says.
    complete(assignmentsCallback_, isSuccess(status), std::string());
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  manager->fetchWorksByIds(workIds, [this, alive](PEProjectManager::Result result, const std::vector<PEProjectRef*>&) {
    // The callback runs from the scheduler on the engine thread, not inside the manager's call.
    // The user may be destroyed before the step runs, hence the alive check inside it.
    postToNextUpdate([this, alive, result] {
      if (alive.expired()) return;
      complete(assignmentsCallback_, result == PEProjectManager::OK, std::string());
    });
  });
}

// Answers from the token kept in memory if there is one, even offline, and asks the server
// otherwise. An empty string tells the caller that no token could be had.
void PEUser::fetchInquiryToken(std::function<void(const std::string&)> callback) {
  interrupt(inquiryTokenCallback_, "fetch interrupted", std::string());
  inquiryTokenCallback_ = std::move(callback);
  if (!inquiryToken_.empty()) {
    complete(inquiryTokenCallback_, inquiryToken_);
    return;
  }
  if (!PEHttpClient::isNetworkAvailable()) {
    complete(inquiryTokenCallback_, std::string());
    return;
  }
  std::string path = "/api/v1/users/inquiry_token";
  // The id is the user's own, but it is still one query value.
  if (!signedIn_) path += "?username=" + PEUrl::escape(getId());
  PEHttpRequest* request = apiGet(path);
  if (request == nullptr) {
    complete(inquiryTokenCallback_, std::string());
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  request->request(
      [this, alive](PEHttpResponse* response) {
        if (alive.expired()) return;
        const picojson::value reply = response != nullptr ? response->getJson() : picojson::value();
        const std::string* token =
            reply.is<picojson::object>() ? findJsonMember<std::string>(reply.get<picojson::object>(), "inquiry_token")
                                         : nullptr;
        // Only a token that was found is kept, so after a failure the next call asks the server
        // again.
        if (token != nullptr) inquiryToken_ = *token;
        complete(inquiryTokenCallback_, token != nullptr ? *token : std::string());
      },
      30);
}
