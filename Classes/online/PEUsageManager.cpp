/*
 * Records sessions of use in an SQLite table and tells how many seconds of the day are used up.
 * beginTime opens a session, a repeating timer writes its growing length through updateTime, and
 * endTime writes it a last time and clears it. One row stands for one session and is found again
 * by its begin time. todaySeconds holds what the day's earlier sessions add up to; the running one
 * is added from the clock when asked for. getUsageLogs hands out the rows of past days as JSON
 * values and marks them as sent.
 */
#include "online/PEUsageManager.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace {

constexpr const char* kTimerKey = "UsageManager";

// A time of 0 stands for the present moment in these methods, so 0 itself cannot be passed as a
// time.
time_t orNow(time_t now) { return now != 0 ? now : getCurrentTime(); }

// The system clock on purpose: the day count and the day change follow the real
// calendar even while a mock time is set.
time_t orSystemNow(time_t now) { return now != 0 ? now : std::time(nullptr); }

// Takes a date number apart by its decimal digits: 20170722 / 10000 is 2017, 201707 % 100 is 7 and
// 20170722 % 100 is 22, giving "2017-07-22".
std::string dayText(int32_t date) {
  char text[48];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d", date / 10000, (date / 100) % 100, date % 100);
  return text;
}

std::string utcText(int64_t unixTime) {
  const time_t t = static_cast<time_t>(unixTime);
  struct tm parts {};
  gmtime_r(&t, &parts);
  char text[80];
  // tm_year counts from 1900 and tm_mon from 0, so 86400 gives "1970-01-02 00:00:00".
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

}  // namespace

PEUsageManager* PEUsageManager::create(const std::string& folder) { return openNew(new PEUsageManager(), folder); }

// endTime comes first because it still writes to the database, and because the timer's function
// holds a bare pointer to this object. Without a running session it writes nothing.
PEUsageManager::~PEUsageManager() {
  endTime(0);
  close();
}

// Each entry has a version, the statements that apply it and those that undo it. Dropping a table
// also drops its indexes, hence the IF EXISTS on the index drops. Rows from before the "sent"
// column get 0 and so count as not yet sent.
std::vector<PEDatabase::Migration> PEUsageManager::getSchemaMigrations() {
  return {
      {"20170722000000",
       {"CREATE TABLE IF NOT EXISTS usages (date INTEGER NOT NULL, elapsed INTEGER NOT NULL, begin INTEGER NOT NULL, "
        "end INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS usages_date_index on usages(date)"},
       {"DROP TABLE IF EXISTS usages", "DROP INDEX IF EXISTS usages_date_index"}},
      {"20191222000000",
       {"CREATE TABLE IF NOT EXISTS teacher_tokens (token CHAR(255) NOT NULL DEFAULT '')",
        "CREATE INDEX IF NOT EXISTS teacher_tokens_index on teacher_tokens(token)"},
       {"DROP TABLE IF EXISTS teacher_tokens", "DROP INDEX IF EXISTS teacher_tokens_index"}},
      {"20230509000000",
       {"CREATE INDEX IF NOT EXISTS usages_begin_index on usages(begin)"},
       {"DROP INDEX IF EXISTS usages_begin_index"}},
      // SQLite cannot drop a column here; the undo leaves it in place.
      {"20250902000000", {"ALTER TABLE usages ADD COLUMN sent INTEGER NOT NULL DEFAULT 0"}, {""}},
  };
}

void PEUsageManager::beginTime(time_t now) {
  now = orNow(now);
  beginAt = now;
  beginDate = getDateNumber(now);
  // Read before this session has a row of its own; otherwise its seconds would be counted both
  // here and from the clock.
  loadTodaysUsedSeconds(now);
  updateTimeWithInterval(60.0f);
  PELog("%s: dir=%s date=%d today=%d", "beginTime", folder.c_str(), beginDate, todaySeconds);
}

// Writes the whole length since beginAt, not an increment, so repeated calls do not add up. The
// session stays under the date it began on, even when it runs past midnight.
void PEUsageManager::updateTime(time_t now) {
  if (beginAt == 0) return;
  now = orNow(now);
  const int32_t elapsed = static_cast<int32_t>(now - beginAt);
  // The first write of a session finds no row and inserts one; later writes find it by its begin
  // time and change only its length and end.
  bool exists = false;
  query(
      "updateTime", "SELECT elapsed FROM usages WHERE begin=? LIMIT 1",
      [this](sqlite3_stmt* statement) { bindInteger64(statement, 1, beginAt); },
      [&exists](sqlite3_stmt*) {
        exists = true;
        return true;
      });
  if (exists) {
    query("updateTime", "UPDATE usages SET elapsed=?,end=? WHERE begin = ?",
          [&](sqlite3_stmt* statement) {
            bindInteger(statement, 1, elapsed);
            bindInteger64(statement, 2, now);
            bindInteger64(statement, 3, beginAt);
          },
          nullptr);
  } else {
    query("updateTime", "INSERT INTO usages (date,elapsed,begin,end) VALUES(?,?,?,?)",
          [&](sqlite3_stmt* statement) {
            bindInteger(statement, 1, beginDate);
            bindInteger(statement, 2, elapsed);
            bindInteger64(statement, 3, beginAt);
            bindInteger64(statement, 4, now);
          },
          nullptr);
  }
  PELog("%s: dir=%s date=%d elapsed=%d today=%d", "updateTime", folder.c_str(), beginDate, elapsed,
        elapsed + todaySeconds);
}

void PEUsageManager::updateTimeWithInterval(float seconds) {
  scheduler()->schedule([this](float) { updateTime(0); }, this, seconds, false, kTimerKey);
}

void PEUsageManager::endTime(time_t now) {
  scheduler()->unschedule(kTimerKey, this);
  // Must run before beginAt is cleared, since updateTime does nothing when it is 0.
  updateTime(now);
  beginAt = 0;
  beginDate = 0;
}

int32_t PEUsageManager::loadTodaysUsedSeconds(time_t now) {
  const int32_t today = getDateNumber(orNow(now));
  // Cleared first, so the count is 0 when the query brings no row.
  todaySeconds = 0;
  query(
      "loadTodaysUsedSeconds", "SELECT SUM(elapsed) FROM usages WHERE date = ?",
      [today](sqlite3_stmt* statement) { bindInteger(statement, 1, today); },
      [this](sqlite3_stmt* statement) {
        todaySeconds = columnInteger(statement, 0);
        return true;
      });
  return todaySeconds;
}

// Needs a running session. With 600 seconds from earlier sessions, a begin at 1000 and now at
// 1090, the result is 1090 + 600 - 1000 = 690.
int32_t PEUsageManager::getTodaysUsedSeconds(time_t now) const {
  return static_cast<int32_t>(orNow(now) + todaySeconds - beginAt);
}

bool PEUsageManager::isTimeOver(int32_t limitSeconds, time_t now) const {
  // Use equal to the limit is not yet over: with a limit of 3600, 3600 seconds give false and 3601
  // give true.
  return limitSeconds < orNow(now) + todaySeconds - beginAt;
}

bool PEUsageManager::isDayChanged(time_t now) const { return getDateNumber(orSystemNow(now)) != beginDate; }

int32_t PEUsageManager::getUsedDay(time_t now) {
  int32_t first = 0;
  query("getUsedDay", "SELECT date FROM usages ORDER BY date LIMIT 1", nullptr, [&first](sqlite3_stmt* statement) {
    first = columnInteger(statement, 0);
    return true;
  });
  // Without any recorded row there is no first day, and the answer is 0, the same as on the first
  // day itself.
  if (first < 1) return 0;
  return daysBetween(first, getDateNumber(orSystemNow(now)));
}

// Goes through times because date numbers cannot be subtracted across months: 20240301 - 20240228
// is 73, though the days are 2 apart. The order of the two dates does not matter.
int32_t PEUsageManager::daysBetween(int32_t firstDate, int32_t secondDate) {
  const int64_t seconds = std::llabs(static_cast<int64_t>(getTimeOfDateNumber(secondDate)) -
                                     static_cast<int64_t>(getTimeOfDateNumber(firstDate)));
  return static_cast<int32_t>(seconds / 86400);
}

std::vector<picojson::value> PEUsageManager::getUsageLogs(time_t now, int limit) {
  now = orNow(now);
  const int32_t today = getDateNumber(now);
  std::vector<picojson::value> entries;
  int64_t lastBegin = 0;
  query(
      "getUsageLogs", "SELECT date,elapsed,begin FROM usages WHERE sent=0 AND date < ? ORDER BY begin LIMIT ?",
      [&](sqlite3_stmt* statement) {
        bindInteger(statement, 1, today);
        bindInteger(statement, 2, limit);
      },
      [&](sqlite3_stmt* statement) {
        const int32_t date = columnInteger(statement, 0);
        const int32_t elapsed = columnInteger(statement, 1);
        const int64_t begin = columnInteger64(statement, 2);
        // A row without a positive date, length and begin yields no entry; returning false goes on
        // to the next row.
        if (date <= 0 || elapsed <= 0 || begin <= 0) return false;
        picojson::object entry;
        entry["action"] = picojson::value("usage");
        entry["d"] = picojson::value(dayText(date));
        entry["t"] = picojson::value(utcText(begin));
        entry["time_elapsed"] = picojson::value(static_cast<double>(elapsed));
        entry["time_unix"] = picojson::value(static_cast<double>(begin));
        entries.emplace_back(std::move(entry));
        if (begin > lastBegin) lastBegin = begin;
        return false;
      });
  // Rows are marked as soon as they are handed out, so the next call continues after them. The
  // mark is the current time, which takes them out of sent=0. With begins 100, 200 and 300 and a
  // limit of 2, lastBegin is 200 and the third row stays unsent.
  if (!entries.empty()) {
    query("getUsageLogs", "UPDATE usages SET sent=? WHERE sent=0 AND begin <= ?",
          [&](sqlite3_stmt* statement) {
            bindInteger64(statement, 1, now);
            bindInteger64(statement, 2, lastBegin);
          },
          nullptr);
  }
  return entries;
}

void PEUsageManager::resetToday(time_t now) {
  beginTime(now);
  // Has to follow beginTime, which loads the day's sum again. Only the count in memory is cleared;
  // the stored rows stay.
  todaySeconds = 0;
}

bool PEUsageManager::insertTeacherToken(const std::string& token) {
  return query(
      "insertTeacherToken", "INSERT INTO teacher_tokens (token) VALUES(?)",
      [&token](sqlite3_stmt* statement) { bindString(statement, 1, token); }, nullptr);
}

// The index on the tokens is not unique, so a token inserted twice has two rows; any count above 0
// means it is known.
bool PEUsageManager::hasTeacherToken(const std::string& token) {
  int count = 0;
  query(
      "hasTeacherToken", "SELECT count(token) FROM teacher_tokens where token = ? LIMIT 1",
      [&token](sqlite3_stmt* statement) { bindString(statement, 1, token); },
      [&count](sqlite3_stmt* statement) {
        count = columnInteger(statement, 0);
        return true;
      });
  return count > 0;
}

void PEUsageManager::clearTeacherToken() { query("clearTeacherToken", "DELETE FROM teacher_tokens", nullptr, nullptr); }
