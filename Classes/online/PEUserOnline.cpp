// The local user's online operations besides the sign-in: sign-out,
// withdrawal, device registration, the parental-control fetch and the log
// upload, on one frame of pending callbacks.
#include <algorithm>
#include <utility>

#include "online/PEHttpClient.h"
#include "online/PEHttpRequest.h"
#include "online/PEHttpResponse.h"
#include "online/PEUsageManager.h"
#include "online/PEUser.h"
#include "online/PEUserRequestFrame.h"
#include "projects/PEKpiManager.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PEJsonUtils.h"

using userrequest::complete;
using userrequest::interrupt;
using userrequest::isSuccess;
using userrequest::jsonRequest;
using userrequest::logBody;

// The result speaks for the parental_control record alone: a valid "app" member is applied even
// when false is returned. An unreadable body or a missing record gives false and leaves the
// parental settings as they were.
bool PEUser::applyParentalReply(const PEHttpResponse* response) {
  const picojson::value document = parseJson(response->getBodyString());
  if (!document.is<picojson::object>()) return false;
  const picojson::object& reply = document.get<picojson::object>();
  auto app = reply.find("app");
  if (app != reply.end() && app->second.is<picojson::object>()) setServerConfig(app->second.get<picojson::object>());
  auto record = reply.find("parental_control");
  if (record == reply.end() || !record->second.is<picojson::object>()) return false;
  return Settings::getInstance()->setParentalControl(record->second.get<picojson::object>());
}

// A reply without this header keeps the token from an earlier one.
void PEUser::readAppToken(const PEHttpResponse* response) {
  auto token = response->headers.find("X-APP-TOKEN");
  if (token != response->headers.end()) appToken_ = token->second;
}

// Shared by registerDevice and fetchParentalControl. The slot is captured by reference, so it must
// be a member of this user, which the alive check covers. The text is kept as a bare pointer until
// the reply, so it must be a literal, and it must hold one %d for the status.
void PEUser::sendParentalRequest(PEHttpRequest* request, LogCallback& slot, const char* responseText) {
  std::weak_ptr<bool> alive = alive_;
  request->request(
      [this, alive, &slot, responseText](PEHttpResponse* response) {
        if (alive.expired()) return;
        PELog(responseText, response->status);
        if (response->bodyLength > 0) {
          logBody(response->getBodyString());
          applyParentalReply(response);
          readAppToken(response);
        }
        // Completed last, so the callback already sees the new settings and app token. The HTTP
        // status alone decides success, not whether a parental record was applied.
        complete(slot, isSuccess(response->status), std::string());
      },
      30);
}

// The local sign-out goes through whatever the server answers, and the callback carries no result.
// On each path clear runs before the callback.
void PEUser::signOut(std::function<void()> callback, const std::string& newDeviceId) {
  // The sign-in state is forgotten before any callback runs: a callback that
  // signs in again must not have its new play period and role undone.
  if (signOutCallback_) {
    PELog("logout interrupted");
    clear();
    complete(signOutCallback_);
  }
  clearClassroom();
  signOutCallback_ = std::move(callback);
  // Not signed in or offline, the server isn't told and only the local state goes.
  if (!signedIn_ || !PEHttpClient::isNetworkAvailable()) {
    PELog("skip signOut: username=%s", name_.c_str());
    clear();
    complete(signOutCallback_);
    return;
  }
  picojson::object body;
  // The member is sent only when a new device id was given, so its absence and an empty text are
  // not mixed up.
  if (!newDeviceId.empty()) body["new_device_id"] = picojson::value(newDeviceId);
  PEHttpRequest* request = jsonRequest("/api/v1/users/sign_out", body);
  if (request == nullptr) {
    clear();
    complete(signOutCallback_);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  request->request(
      [this, alive](PEHttpResponse* response) {
        if (alive.expired()) return;
        PELog("response_logout=%d", response != nullptr ? response->status : -1);
        clear();
        complete(signOutCallback_);
      },
      7);
  // Movies started from here on belong to whoever signs in next.
  AppDelegate::getInstance()->removeMovieDelegate(this);
}

// Tells the server only: unlike signOut, it leaves the sign-in state in memory untouched. The
// callback runs after success, failure or a skipped request alike and can't tell them apart.
void PEUser::withdraw(bool skipServer, std::function<void()> callback) {
  interrupt(withdrawCallback_, "withdraw interrupted");
  withdrawCallback_ = std::move(callback);
  if (skipServer || !PEHttpClient::isNetworkAvailable()) {
    PELog("skip withdraw: username=%s", name_.c_str());
    complete(withdrawCallback_);
    return;
  }
  const picojson::object body = {{"nickname", picojson::value(nickname_)}, {"username", picojson::value(getId())}};
  PEHttpRequest* request = jsonRequest("/api/v1/users/withdraw", body);
  if (request == nullptr) {
    complete(withdrawCallback_);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  request->request(
      [this, alive](PEHttpResponse* response) {
        if (alive.expired()) return;
        PELog("response_withdraw=%d", response != nullptr ? response->status : -1);
        complete(withdrawCallback_);
      },
      30);
}

// Earlier restrictions are dropped only once the network is there and a request exists, so a call
// that fails before that leaves them in force.
void PEUser::registerDevice(const std::string& code, const std::string& deviceName, LogCallback callback) {
  interrupt(registerDeviceCallback_, "registerDevice interrupted", false, std::string());
  registerDeviceCallback_ = std::move(callback);
  if (!PEHttpClient::isNetworkAvailable()) {
    PELog("skip registerDevice");
    complete(registerDeviceCallback_, false, std::string());
    return;
  }
  picojson::object body = {{"device_registration_code", picojson::value(code)},
                           {"default_app_id", picojson::value(appId_)}};
  if (!deviceName.empty()) body["device_registration_name"] = picojson::value(deviceName);
  PEHttpRequest* request = jsonRequest("/api/v1/parental_controls/device", body);
  if (request == nullptr) {
    complete(registerDeviceCallback_, false, std::string());
    return;
  }
  // The device belongs to whoever registers it now: what an earlier parent
  // imposed no longer holds, whatever the reply brings.
  Settings::getInstance()->setFontName("");
  // This must come before the request is sent, since the reply sets the new parent's record and a
  // later reset would wipe it.
  Settings::getInstance()->setParentalControl({});
  sendParentalRequest(request, registerDeviceCallback_, "response_registerDevice=%d");
}

// Unlike registerDevice, this resets nothing beforehand, so the present restrictions hold until a
// reply replaces them.
void PEUser::fetchParentalControl(LogCallback callback) {
  interrupt(parentalControlCallback_, "fetchParentalControl interrupted", false, std::string());
  parentalControlCallback_ = std::move(callback);
  if (!PEHttpClient::isNetworkAvailable()) {
    PELog("skip fetchParentalControl");
    complete(parentalControlCallback_, false, std::string());
    return;
  }
  PEHttpRequest* request =
      jsonRequest("/api/v1/parental_controls/mine", {{"default_app_id", picojson::value(appId_)}});
  if (request == nullptr) {
    complete(parentalControlCallback_, false, std::string());
    return;
  }
  sendParentalRequest(request, parentalControlCallback_, "response_fetchParentalControl=%d");
}

// Uploads a batch of log entries; the same reply may bring parental settings and an app token.
// When logUploader_ is set it takes over the entries and the callback, and nothing below runs.
void PEUser::sendLog(const std::vector<picojson::value>& entries, LogCallback callback) {
  if (logUploader_) {
    logUploader_(entries, std::move(callback));
    return;
  }
  interrupt(sendLogCallback_, "sendLog interrupted", false, std::string());
  sendLogCallback_ = std::move(callback);
  sendLogEntries_.clear();
  // Entries are remembered as text so that the reply can compare them. picojson sorts an object's
  // members by name, so equal entries give equal text.
  for (const picojson::value& entry : entries) sendLogEntries_.push_back(entry.serialize());
  if (!PEHttpClient::isNetworkAvailable()) {
    PELog("skip sendLog");
    complete(sendLogCallback_, false, std::string());
    return;
  }
  picojson::object body = {{"logs", picojson::value(picojson::array(entries.begin(), entries.end()))}};
  const ParentalControl& parental = Settings::getInstance()->parentalControl;
  // Only a device under parental control names itself here.
  if (parental.isSet) {
    body["parental_control"] = picojson::value("1");
    body["default_app_id"] = picojson::value(appId_);
  }
  PEHttpRequest* request = jsonRequest("/api/v1/logs/create", body);
  if (request == nullptr) {
    complete(sendLogCallback_, false, std::string());
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  request->request(
      [this, alive, carried = sendLogEntries_](PEHttpResponse* response) {
        if (alive.expired()) return;
        PELog("response_sendLog=%d", response->status);
        if (response->bodyLength > 0) {
          // The application is told only when a parental record was taken over, not on each reply.
          if (applyParentalReply(response)) AppDelegate::getInstance()->onParentalControlChanged();
          readAppToken(response);
        }
        // A newer call may be pending by now: this reply speaks for it only
        // when this request carried every entry of it, else the queue would
        // delete entries the server never received.
        bool coversPending = true;
        // If this request carried a and b while a newer call waits with a, b and c, then c is
        // missing and the newer caller gets false. Had it waited with b alone, this reply would
        // answer it with success.
        for (const std::string& entry : sendLogEntries_) {
          if (std::find(carried.begin(), carried.end(), entry) == carried.end()) {
            coversPending = false;
            break;
          }
        }
        complete(sendLogCallback_, isSuccess(response->status) && coversPending, std::string());
      },
      30);
}

// Hands usage entries from the ledger to the log queue, doing nothing if either is missing.
// Entries that aren't JSON objects are passed over, since enqueueLog is given an object and get
// would fail on another type.
void PEUser::queueUsageLogs() {
  PEUsageManager* ledger = getUsageManager();
  PEKpiManager* queue = getKpiManager();
  if (ledger == nullptr || queue == nullptr) return;
  for (const picojson::value& entry : ledger->getUsageLogs(0, 100)) {
    if (entry.is<picojson::object>()) queue->enqueueLog(entry.get<picojson::object>());
  }
}
