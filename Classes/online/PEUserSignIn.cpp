// The local user's sign-up and sign-in: one request that hands the user the
// state of its account on the server of the current API address.
#include <utility>

#include "online/PEHttpClient.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "online/PEUsageManager.h"
#include "online/PEUser.h"
#include "online/PEUserRequestFrame.h"
#include "platform/Platform.h"
#include "projects/PENoticeManager.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "utils/PEJsonUtils.h"
#include "utils/PETimeUtils.h"

using userrequest::complete;
using userrequest::interrupt;
using userrequest::isSuccess;

// Signs the local user up or in and spreads the reply over the user, the settings and the notice
// and project stores. signIn fails a pending attempt, clears what the last server said and posts
// the body; onSignInReply judges the status, applies the JSON and calls the callback last. The
// callback waits in signInCallback_ and is also answered when no request goes out. The address and
// the account id are fixed before the request and travel with it, so that a late reply is filed
// under the server that was asked.
void PEUser::resetSignInValues() {
  maxUploadMbytes_ = 20;
  remixShareThreshold_ = 0.5;
  presignedPost_ = false;
  serverAppId_.clear();
  appName_.clear();
  appToken_.clear();
  backupToken_.clear();
  inquiryToken_.clear();
  clearClassroom();
}

// Numbers and flags go out as text, and a flag that is off is left out rather than sent as "0".
picojson::object PEUser::signInBody(const std::string& id, bool googleClassroom) {
  picojson::object body;
  body["nickname"] = picojson::value(nickname_);
  if (!id.empty()) {
    body["username"] = picojson::value(id);
    platform::setUserProperty("username", id);
  }
  // Without the notice store every notice is asked for again.
  PENoticeManager* notices = getNoticeManager();
  body["last_noticed"] = picojson::value(std::to_string(notices != nullptr ? notices->getLastNoticed() : 0));
  if (platform::getStoreFlag()) body["store"] = picojson::value("1");
  if (googleClassroom) body["google_classroom"] = picojson::value("1");
  // A platform that ships devices registered in advance names them here.
  const std::pair<const char*, const char*> registration[] = {
      {"deviceRegistrationCode", "device_registration_code"}, {"deviceRegistrationName", "device_registration_name"}};
  for (const auto& [key, name] : registration) {
    const std::string value = platform::getPlatformConfigValue(key);
    if (!value.empty()) body[name] = picojson::value(value);
  }
  return body;
}

void PEUser::signIn(SignInCallback callback, bool googleClassroom) {
  // Must come before the new callback is stored below, which would otherwise replace the pending
  // one without an answer.
  interrupt(signInCallback_, "login interrupted", false, std::string(), std::string());
  resetSignInValues();
  if (PEUsageManager* ledger = getUsageManager()) ledger->beginTime(0);
  role_ = getMaxRole();
  Settings::getInstance()->setParentalControl({});
  startedMovies_.clear();
  AppDelegate::getInstance()->addMovieDelegate(this);
  signedIn_ = false;
  // Stored before the checks, because the failing paths below answer through the same slot.
  signInCallback_ = std::move(callback);
  if (name_.empty() || !PEHttpClient::isNetworkAvailable()) {
    PELog("skip signIn: username=%s", name_.c_str());
    complete(signInCallback_, false, std::string(), std::string());
    return;
  }
  // The reply's values go to the server and the id of this moment, whatever
  // the settings say by the time it arrives.
  const std::string server = Settings::getInstance()->apiBaseUrl;
  PEHttpClient::getInstance()->setServer(getAppId(), server);
  // An empty id means no account is known on this server yet, so the path ends in /sign_up instead
  // of /sign_in.
  const std::string id = getId(server);
  const std::string path = std::string("/api/v1/users") + (id.empty() ? "/sign_up" : "/sign_in");
  PEHttpRequest* request = userrequest::jsonRequest(path, signInBody(id, googleClassroom));
  if (request == nullptr) {
    complete(signInCallback_, false, std::string(), std::string());
    return;
  }
  // The reply may arrive after the user is gone, so the lambda holds a weak reference and tests it
  // before touching any member.
  std::weak_ptr<bool> alive = alive_;
  request->request(
      [this, alive, server, id](PEHttpResponse* response) {
        if (alive.expired()) return;
        onSignInReply(response, server, id);
      },
      7);
}

void PEUser::onSignInReply(const PEHttpResponse* response, const std::string& server, const std::string& sentId) {
  // No response at all becomes -1, which isSuccess refuses; 200 and 304 pass, 0 and 404 do not.
  const int status = response != nullptr ? response->status : -1;
  PELog("response_login=%d", status);
  const bool success = isSuccess(status);
  // The status alone decides: an empty or unreadable body still leaves the user signed in.
  if (success) {
    signedIn_ = true;
    // Finished play days go to the usage-log queue, which uploads them.
    queueUsageLogs();
  }
  if (response == nullptr || response->bodyLength == 0) {
    complete(signInCallback_, success, std::string(), std::string());
    return;
  }
  const std::string body = response->getBodyString();
  userrequest::logBody(body);
  std::string appUrl;
  std::string error;
  const picojson::value document = parseJson(body);
  // An object is applied whatever the status, which is how the server's own error text reaches the
  // callback. A 503 with an HTML page gets the maintenance text, while a 200 with such a page
  // succeeds with both texts empty.
  if (document.is<picojson::object>()) {
    applySignInReply(document.get<picojson::object>(), server, sentId, appUrl, error);
  } else if (!success) {
    // A proxy's or the server's own error page rather than an answer.
    error = tr("Under maintenance");
  }
  readAppToken(response);
  // Comes last, since the callback may start another sign-in, which resets values just applied.
  complete(signInCallback_, success, appUrl, error);
}

// appUrl and error are written only when the reply has them, so the caller passes both in empty.
void PEUser::applySignInReply(const picojson::object& reply, const std::string& server, const std::string& sentId,
                              std::string& appUrl, std::string& error) {
  // On a sign-up sentId is empty, so the id the server assigns differs and is kept; getting the
  // sent id back costs no save.
  if (const std::string* id = findJsonMember<std::string>(reply, "username"); id != nullptr && *id != sentId) {
    platform::setUserProperty("username", *id);
    setId(*id, server);
    save();
  }
  if (const std::string* token = findJsonMember<std::string>(reply, "report_token");
      token != nullptr && *token != getReportToken(server)) {
    setReportToken(*token, server);
    save();
  }
  if (const std::string* info = findJsonMember<std::string>(reply, "nickname_info")) nicknameInfo_ = *info;
  if (const std::string* url = findJsonMember<std::string>(reply, "app_url")) appUrl = *url;
  if (const picojson::array* notices = findJsonMember<picojson::array>(reply, "notices")) {
    if (PENoticeManager* store = getNoticeManager()) store->setNotices(*notices);
  }
  if (const std::string* token = findJsonMember<std::string>(reply, "backup_token")) backupToken_ = *token;
  if (const picojson::object* grant = findJsonMember<picojson::object>(reply, "teacher")) {
    // Without a mask of its own the installation cannot check a grant.
    const int32_t mask = Settings::getInstance()->recordMask;
    // The grant is checked against the id the request carried, not one the reply has just
    // assigned; on a sign-up that is the empty text.
    if (mask >= 0 && grantTeacher(sentId, *grant, getCurrentTime(), static_cast<unsigned char>(mask))) {
      role_ = RoleTeacher;
      maxRole_ = RoleTeacher;
    }
  }
  // Presence alone sets the flag, whatever the member's value.
  if (reply.count("contest") > 0) contest_ = true;
  if (const std::string* text = findJsonMember<std::string>(reply, "error")) error = *text;
  // signIn passed an empty record before asking, so a reply without one leaves that in force.
  if (const picojson::object* record = findJsonMember<picojson::object>(reply, "parental_control")) {
    Settings::getInstance()->setParentalControl(*record);
  }
  if (const picojson::array* projects = findJsonMember<picojson::array>(reply, "projects")) {
    if (PEProjectManager* manager = getProjectManager()) manager->respawnProjects(*projects);
  }
  // Runs whatever the reply holds: settings it lacks go back to their defaults, such as 20 for
  // max_upload_mbytes.
  setServerConfig(reply);
  setClassroom(reply);
}
