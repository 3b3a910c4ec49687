#include "projects/PEKpiManager.h"

#include <algorithm>
#include <memory>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "online/PEUser.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace {

const char* const kSchedulerKey = "KPIManager";
const int kBatchSize = 100;

}  // namespace

PEKpiManager* PEKpiManager::create(const std::string& folder) {
  PEKpiManager* manager = new PEKpiManager();
  if (!manager->open(folder)) {
    manager->release();
    return nullptr;
  }
  manager->autorelease();
  return manager;
}

PEKpiManager::~PEKpiManager() {
  if (engine::Director* director = engine::Director::existingInstance()) {
    director->getScheduler()->unschedule(kSchedulerKey, this);
  }
  close();
}

std::vector<PEDatabase::Migration> PEKpiManager::getSchemaMigrations() {
  return {{"20170519000000",
           {"CREATE TABLE IF NOT EXISTS logs (id INTEGER PRIMARY KEY, json CHAR(255) NOT NULL)"},
           {"DROP TABLE IF EXISTS logs"}}};
}

int PEKpiManager::enqueueLog(const std::string& json) {
  PELog("enqueueLog: %s", json.c_str());
  if (!Settings::getInstance()->isApiEnabled()) return 0;
  return query(
      "enqueueLog", "INSERT INTO logs (json) VALUES(?)",
      [&](sqlite3_stmt* statement) { bindString(statement, 1, json); }, nullptr);
}

int PEKpiManager::enqueueLog(const std::map<std::string, picojson::value>& object) {
  return enqueueLog(picojson::value(picojson::object(object.begin(), object.end())).serialize());
}

int PEKpiManager::enqueueLog(const std::map<std::string, std::string>& fields) {
  std::map<std::string, picojson::value> object;
  for (const auto& [key, text] : fields) object[key] = picojson::value(text);
  if (object.find("time_unix") == object.end()) {
    object["time_unix"] = picojson::value(std::to_string(static_cast<long long>(getCurrentTime())));
  }
  return enqueueLog(object);
}

int PEKpiManager::peekLog(std::vector<picojson::value>& entries, int limit) {
  int maxId = 0;
  query(
      "peekLog", "SELECT id,json FROM logs ORDER BY id LIMIT ?",
      [&](sqlite3_stmt* statement) { bindInteger(statement, 1, limit); },
      [&](sqlite3_stmt* statement) {
        maxId = std::max(maxId, columnInteger(statement, 0));
        entries.push_back(parseJson(columnString(statement, 1)));
        return false;
      });
  return maxId;
}

void PEKpiManager::removeLogLessThanEqual(int id) {
  query(
      "removeLogLessThanEqual", "DELETE FROM logs WHERE id <= ?",
      [&](sqlite3_stmt* statement) { bindInteger(statement, 1, id); }, nullptr);
}

int PEKpiManager::countLog() {
  int count = 0;
  query("countLog", "SELECT count(id) FROM logs", nullptr, [&](sqlite3_stmt* statement) {
    count = columnInteger(statement, 0);
    return true;
  });
  return count;
}

void PEKpiManager::sendLog(int limit) {
  AppDelegate* delegate = AppDelegate::getInstance();
  PEUser* user = delegate->getUser(delegate->getCurrentUserName());
  if (!user->isSignedIn()) return;
  std::vector<picojson::value> entries;
  int maxId = peekLog(entries, limit);
  if (entries.empty()) return;
  // The upload answers later; the queue stays alive until it has, or until the
  // uploader lets the answer go without sending it.
  retain();
  std::shared_ptr<PEKpiManager> hold(this, [](PEKpiManager* queue) { queue->release(); });
  user->sendLog(entries, [hold, maxId](bool success, const std::string&) {
    if (success) hold->removeLogLessThanEqual(maxId);
  });
}

void PEKpiManager::startWithInterval(float seconds) {
  sendLog(kBatchSize);
  engine::Director::getInstance()->getScheduler()->schedule([this](float) { sendLog(kBatchSize); }, this, seconds,
                                                            false, kSchedulerKey);
}
