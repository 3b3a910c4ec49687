// What the local user keeps of its server accounts: the values per server
// (the report token in the credential storage), the server configuration and
// the teacher grant.
#include <cstdlib>

#include "online/PEHttpClient.h"
#include "online/PEUsageManager.h"
#include "online/PEUser.h"
#include "platform/CredentialStore.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PEDigest.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"

// Keeps the local user's values for one server at a time and judges what a sign-in reply says
// about the account. An empty server name means the current API address, resolved once at the
// start of each access. setServerValue reports whether the value changed, so that a caller can
// save only then. A sign-in hands grantTeacher the reply's grant, then setServerConfig the whole
// reply.
std::string PEUser::serverOrCurrent(const std::string& server) {
  return server.empty() ? Settings::getInstance()->apiBaseUrl : server;
}

// User "a:b" on server "c" gives "report-token:3:a:b:c", user "a" on server "b:c" gives
// "report-token:1:a:b:c"; without the length both would share one entry.
std::string PEUser::reportTokenAccount(const std::string& userName, const std::string& server) {
  // The length keeps a user name holding ":" from naming another user's entry.
  return "report-token:" + std::to_string(userName.size()) + ":" + userName + ":" + server;
}

bool PEUser::setServerValue(const std::string& key, const std::string& value, const std::string& server) {
  const std::string origin = serverOrCurrent(server);
  if (key == kReportTokenKey) {
    platform::CredentialStore& store = platform::CredentialStore::shared();
    const std::string account = reportTokenAccount(name_, origin);
    std::string stored;
    // A token not stored yet counts as changed even when the new value is empty, hence the
    // separate flag.
    const bool had = store.getSecret(account, stored);
    if (had && stored == value) return false;
    if (!store.setSecret(account, value)) PELog("the report token could not be stored");
    return true;
  }
  // Indexing adds a null entry for a server not seen before; like anything else that is no object,
  // it is replaced by an object holding just this key.
  picojson::value& entry = serverValues_[origin];
  if (!entry.is<picojson::object>()) {
    entry = picojson::value(picojson::object{{key, picojson::value(value)}});
    return true;
  }
  picojson::object& members = entry.get<picojson::object>();
  if (const std::string* current = findJsonMember<std::string>(members, key); current != nullptr && *current == value) {
    return false;
  }
  members[key] = picojson::value(value);
  return true;
}

std::string PEUser::getServerValue(const std::string& key, const std::string& server) const {
  const std::string origin = serverOrCurrent(server);
  if (key == kReportTokenKey) {
    std::string token;
    return platform::CredentialStore::shared().getSecret(reportTokenAccount(name_, origin), token) ? token : "";
  }
  auto entry = serverValues_.find(origin);
  // Looked up with find, since a read must not add an entry. A missing server, a missing key and
  // an empty value all read as the empty text.
  if (entry == serverValues_.end() || !entry->second.is<picojson::object>()) return "";
  const std::string* text = findJsonMember<std::string>(entry->second.get<picojson::object>(), key);
  return text != nullptr ? *text : "";
}

void PEUser::setAnalysisLastUpdated(const std::string& value, const std::string& server) {
  if (setServerValue("analysisLastUpdated", value, server)) save();
}

std::string PEUser::getAnalysisLastUpdated(const std::string& server) const {
  const std::string value = getServerValue("analysisLastUpdated", server);
  return value.empty() ? "0" : value;
}

void PEUser::setServerConfig(const picojson::object& config) {
  const std::string* megabytes = findJsonMember<std::string>(config, "max_upload_mbytes");
  maxUploadMbytes_ = megabytes != nullptr ? toInt(*megabytes, 10) : 20;
  presignedPost_ = config.count("presigned_post") > 0;
  const std::string* threshold = findJsonMember<std::string>(config, "remix_share_threshold");
  // An absent threshold means 0.5, but a text without a number reads as 0, as strtod has it.
  remixShareThreshold_ = threshold != nullptr ? std::strtod(threshold->c_str(), nullptr) : 0.5;
  // Without an app_id the present one stays; an empty one sends the HTTP client back to appId_.
  if (const std::string* appId = findJsonMember<std::string>(config, "app_id")) {
    serverAppId_ = *appId;
    PEHttpClient::getInstance()->setApp(serverAppId_.empty() ? appId_ : serverAppId_);
  }
  const std::string* appName = findJsonMember<std::string>(config, "app_name");
  appName_ = appName != nullptr ? *appName : "";
}

bool PEUser::grantTeacher(const std::string& serverId, const picojson::object& grant, int64_t now,
                          unsigned char mask) {
  const std::string* t1 = findJsonMember<std::string>(grant, "t1");
  const std::string* t2 = findJsonMember<std::string>(grant, "t2");
  const std::string* token = findJsonMember<std::string>(grant, "token");
  if (t1 == nullptr || t2 == nullptr || token == nullptr) return false;
  // Both ends are included: with t1 = 100 and t2 = 200, the times 100 and 200 pass, 99 and 201 do
  // not.
  if (now < toInt64(*t1, 10) || now > toInt64(*t2, 10)) return false;
  PEUsageManager* ledger = getUsageManager();
  // Without the ledger a grant could not be recorded as used, so it is refused.
  if (ledger == nullptr || ledger->hasTeacherToken(*token)) return false;
  // The digest covers t1 and t2 as sent, not as parsed: "0100" and "100" would give different
  // digests.
  const std::string check =
      getAppId() + ":" + AppDelegate::getInstance()->getDeviceId() + ":" + serverId + ":" + *t1 + ":" + *t2;
  if (!sameDigest(xorSha256Hex(check, mask), *token)) return false;
  // Recorded only after the digest matches, so a refused grant does not use up its token.
  ledger->insertTeacherToken(*token);
  return true;
}
