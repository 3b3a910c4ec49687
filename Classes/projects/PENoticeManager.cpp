#include "projects/PENoticeManager.h"

#include <algorithm>

#include "shell/AppDelegate.h"
#include "utils/PENumberUtils.h"

namespace {

// The column suffix of a language. Only the two known codes are ever spliced
// into SQL; anything else falls back to the application's language.
std::string languageColumn(const std::string& language) {
  if (language == "en" || language == "ja") return language;
  return AppDelegate::getInstance()->getLanguageCode() == "ja" ? "ja" : "en";
}

std::string memberText(const picojson::object& notice, const std::string& key, const std::string& absent = "") {
  auto it = notice.find(key);
  if (it == notice.end() || !it->second.is<std::string>()) return absent;
  return it->second.get<std::string>();
}

int memberNumber(const picojson::object& notice, const std::string& key, const std::string& absent = "") {
  return toInt(memberText(notice, key, absent), 10);
}

// The insert and the update take the same members at parameters 2 to 8.
void bindNoticeFields(sqlite3_stmt* statement, const picojson::object& notice) {
  PEDatabase::bindInteger(statement, 2, memberNumber(notice, "target", "0"));
  PEDatabase::bindInteger(statement, 3, memberNumber(notice, "released_at"));
  PEDatabase::bindInteger(statement, 4, memberNumber(notice, "updated_at"));
  PEDatabase::bindString(statement, 5, memberText(notice, "title_en"));
  PEDatabase::bindString(statement, 6, memberText(notice, "title_ja"));
  PEDatabase::bindString(statement, 7, memberText(notice, "body_en"));
  PEDatabase::bindString(statement, 8, memberText(notice, "body_ja"));
}

int countWith(PENoticeManager& store, const char* logName, const std::string& sql,
              const PEDatabase::Binder& binder) {
  int count = 0;
  store.query(logName, sql, binder, [&](sqlite3_stmt* statement) {
    count = PEDatabase::columnInteger(statement, 0);
    return true;
  });
  return count;
}

}  // namespace

PENoticeManager* PENoticeManager::create(const std::string& folder) {
  return openNew(new PENoticeManager(), folder);
}

std::vector<PEDatabase::Migration> PENoticeManager::getSchemaMigrations() {
  const std::string column = "\n" + std::string(52, ' ');
  std::string create = "\n" + std::string(16, ' ') + "CREATE TABLE IF NOT EXISTS notices (id INTEGER PRIMARY KEY," +
                       column + "released_at INTEGER NOT NULL," + column + "updated_at INTEGER NOT NULL," + column +
                       "title_en CHAR(255) NOT NULL," + column + "title_ja CHAR(255) NOT NULL," + column +
                       "body_en  CHAR(255) NOT NULL," + column + "body_ja  CHAR(255) NOT NULL," + column +
                       "read INTEGER NOT NULL DEFAULT 0)\n" + std::string(16, ' ');
  return {
      {"20180423000000", {create}, {"DROP TABLE IF EXISTS notices"}},
      {"20180424000000",
       {"CREATE INDEX IF NOT EXISTS notices_released_at_index on notices(released_at)",
        "CREATE INDEX IF NOT EXISTS notices_updated_at_index on notices(updated_at)",
        "CREATE INDEX IF NOT EXISTS notices_read_index on notices(read)"},
       {"DROP INDEX IF EXISTS notices_released_at_index", "DROP INDEX IF EXISTS notices_updated_at_index",
        "DROP INDEX IF EXISTS notices_read_index"}},
      {"2018042500000", {"ALTER TABLE notices ADD COLUMN target INTEGER NOT NULL DEFAULT 0"}, {""}},
  };
}

int PENoticeManager::getLastNoticed() {
  int last = countWith(*this, "getLastNoticed", "SELECT max(updated_at) FROM notices", nullptr);
  return std::max(1, last);
}

std::vector<PENoticeManager::Notice> PENoticeManager::getNotices(PENoticeTarget target, const std::string& language) {
  const std::string column = languageColumn(language);
  std::vector<Notice> notices;
  query(
      "getNotices",
      "SELECT title_" + column + ",body_" + column + ",read FROM notices WHERE target = ? ORDER BY released_at DESC",
      [&](sqlite3_stmt* statement) { bindInteger(statement, 1, target); },
      [&](sqlite3_stmt* statement) {
        notices.push_back({columnString(statement, 0), columnString(statement, 1), columnInteger(statement, 2)});
        return false;
      });
  return notices;
}

int PENoticeManager::countNoticeById(int id) {
  return countWith(*this, "countNoticeById", "SELECT count(id) FROM notices WHERE id = ?",
                   [&](sqlite3_stmt* statement) { bindInteger(statement, 1, id); });
}

int PENoticeManager::countNotices(PENoticeTarget target, const std::string& language) {
  return countWith(*this, "countNotices",
                   "SELECT count(id) FROM notices WHERE target = ? AND body_" + languageColumn(language) + " <> \"\"",
                   [&](sqlite3_stmt* statement) { bindInteger(statement, 1, target); });
}

int PENoticeManager::countUnread(PENoticeTarget target, const std::string& language) {
  return countWith(*this, "countUnread",
                   "SELECT count(id) FROM notices WHERE read = ? AND target = ? AND body_" +
                       languageColumn(language) + " <> \"\"",
                   [&](sqlite3_stmt* statement) {
                     bindInteger(statement, 1, 0);
                     bindInteger(statement, 2, target);
                   });
}

bool PENoticeManager::readAll(PENoticeTarget target) {
  return query(
      "readAll", "UPDATE notices SET read = ? WHERE target = ?",
      [&](sqlite3_stmt* statement) {
        bindInteger(statement, 1, 1);
        bindInteger(statement, 2, target);
      },
      nullptr);
}

bool PENoticeManager::insertNotice(const picojson::object& notice) {
  return query(
      "insertNotice",
      "INSERT INTO notices (id,target,released_at,updated_at,title_en,title_ja,body_en,body_ja) "
      "VALUES (?,?,?,?,?,?,?,?)",
      [&](sqlite3_stmt* statement) {
        bindInteger(statement, 1, memberNumber(notice, "id"));
        bindNoticeFields(statement, notice);
      },
      nullptr);
}

bool PENoticeManager::updateNotice(const picojson::object& notice) {
  return query(
      "updateNotice",
      "UPDATE notices SET read=?,target=?,released_at=?,updated_at=?,title_en=?,title_ja=?,body_en=?,body_ja=? "
      "WHERE id=?",
      [&](sqlite3_stmt* statement) {
        bindInteger(statement, 1, 0);
        bindNoticeFields(statement, notice);
        bindInteger(statement, 9, memberNumber(notice, "id"));
      },
      nullptr);
}

bool PENoticeManager::insertOrUpdateNotice(const picojson::object& notice) {
  std::string id = memberText(notice, "id");
  if (id.empty()) return false;
  if (countNoticeById(toInt(id, 10)) != 0) return updateNotice(notice);
  return insertNotice(notice);
}

void PENoticeManager::setNotices(const picojson::array& notices) {
  for (const picojson::value& notice : notices) {
    if (notice.is<picojson::object>()) insertOrUpdateNotice(notice.get<picojson::object>());
  }
}
