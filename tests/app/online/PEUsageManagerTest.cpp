// The play-time ledger on a real "usage.db", in a fixed time zone (UTC+9, no
// daylight saving) with explicit times, so dates and midnights are known.
#include "online/PEUsageManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/projects/DatabaseFiles.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "support/TestEnvironment.h"
#include "utils/PETimeUtils.h"

namespace {

using projectstest::readColumn;

// Gives each test its own folder and ledger and puts the process-wide time zone back afterwards.
// The tests pass explicit times to the ledger and then read the file through a separate query, so
// they check what was really written.
class PEUsageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    // Copied at once, because the setenv call below may invalidate the pointer that getenv
    // returned.
    if (zone != nullptr) previousZone = zone;
    // Kept apart from the text, since a TZ that is unset and one that is set but empty must be
    // restored differently.
    hadZone = zone != nullptr;
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    folder = halcytest::makeTemporaryFolder("usage");
    ledger.reset(PEUsageManager::create(folder));
    // A fatal failure in SetUp keeps the test body from running with a null ledger.
    ASSERT_NE(ledger, nullptr);
  }

  void TearDown() override {
    // The ledger goes first: destroying one with an open period writes a last update, which must
    // still see the mocked clock and the test's zone.
    ledger.reset();
    setMockTime("");
    if (hadZone) {
      ::setenv("TZ", previousZone.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

  // The Unix time of a local "YYYYMMDD-hhmmss".
  static time_t at(const char* text) { return parseDateTime(text); }

  // The columns go into the statement as they stand. readColumn gives one string per row, so a
  // test that wants several values joins them with ||. Ordering by begin makes the index follow
  // the order of the periods.
  std::vector<std::string> rows(const std::string& columns) const {
    return readColumn(path(), "SELECT " + columns + " FROM usages ORDER BY begin");
  }
  std::string path() const { return folder + "/usage.db"; }

  // One finished period.
  void period(const char* begin, int seconds) {
    // Leaves the ledger closed again, so periods can be laid down one after another before the
    // real check.
    ledger->beginTime(at(begin));
    ledger->endTime(at(begin) + seconds);
  }

  std::string folder;
  std::unique_ptr<PEUsageManager> ledger;
  std::string previousZone;
  bool hadZone = false;
};

TEST_F(PEUsageManagerTest, APeriodIsOneRowAndTheNextPeriodOfTheDayStartsFromItsSeconds) {
  const time_t begin = at("20240131-100000");
  ledger->beginTime(begin);
  EXPECT_EQ(ledger->getBeginDate(), 20240131);
  // beginTime only remembers the start; the row appears with the first update or the end.
  EXPECT_TRUE(rows("date").empty()) << "no row before the first update";
  ledger->endTime(begin + 30);
  // A begin of 0 is how the ledger shows that no period is open.
  EXPECT_EQ(ledger->getBeginAt(), 0);
  EXPECT_EQ(ledger->getBeginDate(), 0);
  // The last field, sent, is 0 until the row has been handed over.
  const std::string expected =
      "20240131|30|" + std::to_string(begin) + "|" + std::to_string(begin + 30) + "|0";
  EXPECT_EQ(rows("date || '|' || elapsed || '|' || begin || '|' || end || '|' || sent"),
            std::vector<std::string>{expected});

  ledger->beginTime(at("20240131-120000"));
  // Loaded from the day's earlier rows when the period begins: the 30 seconds of the morning.
  EXPECT_EQ(ledger->getTodaySeconds(), 30);
  EXPECT_EQ(ledger->loadTodaysUsedSeconds(at("20240131-120000")), 30);
  // The 30 stored seconds plus the 10 since noon, with nothing written for it yet.
  EXPECT_EQ(ledger->getTodaysUsedSeconds(at("20240131-120010")), 40);
  ledger->updateTime(at("20240131-120010"));
  // The seconds count from the begin each time and replace the old value: the row ends at 20, not
  // at 10 + 20.
  ledger->updateTime(at("20240131-120020"));
  EXPECT_EQ(rows("elapsed"), (std::vector<std::string>{"30", "20"})) << "updates change the open row only";
}

TEST_F(PEUsageManagerTest, TheDailyLimitIsReachedOnlyPastIt) {
  period("20240131-080000", 1000);
  period("20240131-090000", 700);
  const time_t begin = at("20240131-100000");
  ledger->beginTime(begin);
  // The cases below rest on this sum of 1000 + 700, so there is no point in going on without it.
  ASSERT_EQ(ledger->getTodaySeconds(), 1700);
  struct Case {
    int limit;
    bool over;
  };
  // At begin + 100 the day stands at 1700 + 100 = 1800 seconds. A limit of 1800 is met but not
  // passed, and 1799 is passed by one second.
  for (const Case& c : {Case{1800, false}, Case{1799, true}, Case{0, true}, Case{5000, false}}) {
    EXPECT_EQ(ledger->isTimeOver(c.limit, begin + 100), c.over) << c.limit;
  }
  EXPECT_EQ(ledger->getTodaysUsedSeconds(begin + 100), 1800);
}

TEST_F(PEUsageManagerTest, APeriodAcrossMidnightKeepsItsBeginDate) {
  const time_t begin = at("20240131-235930");
  ledger->beginTime(begin);
  ledger->updateTime(at("20240201-000100"));
  // From 23:59:30 to 00:01:00 is 90 seconds, and all of them stay with the day the period began.
  EXPECT_EQ(rows("date || ':' || elapsed"), std::vector<std::string>{"20240131:90"});
  // The given time's date is compared with the begin date; the ledger does not start a new period
  // by itself.
  EXPECT_TRUE(ledger->isDayChanged(at("20240201-000100")));
  EXPECT_FALSE(ledger->isDayChanged(at("20240131-235959")));
  ledger->endTime(at("20240201-000200"));
  // The period ends with 150 seconds. They all count for January 31, so the new day starts at 0
  // although two minutes of play fell into it.
  EXPECT_EQ(ledger->loadTodaysUsedSeconds(at("20240201-120000")), 0);
  EXPECT_EQ(ledger->loadTodaysUsedSeconds(at("20240131-120000")), 150);
}

TEST_F(PEUsageManagerTest, FinishedDaysAreHandedOverOnceOldestFirst) {
  period("20240131-100000", 30);
  period("20240131-110000", 45);
  // The date decides and not the age of the row: one second before midnight the day still counts
  // as unfinished.
  EXPECT_TRUE(ledger->getUsageLogs(at("20240131-235959"), 100).empty()) << "today is never handed over";

  const time_t nextDay = at("20240201-090000");
  const std::vector<picojson::value> logs = ledger->getUsageLogs(nextDay, 100);
  ASSERT_EQ(logs.size(), 2u);
  const time_t firstBegin = at("20240131-100000");
  // "d" is the local date, while "t" is in UTC: 10:00 at UTC+9 is 01:00. The keys come out sorted
  // because a picojson object is a std::map.
  EXPECT_EQ(logs[0].serialize(), R"({"action":"usage","d":"2024-01-31","t":"2024-01-31 01:00:00","time_elapsed":30,)"
                                 R"("time_unix":)" + std::to_string(firstBegin) + "}");
  EXPECT_EQ(logs[1].get("time_elapsed").get<double>(), 45);
  // A handed-over row keeps the time of the hand-over in sent. Any value other than 0 shuts it out
  // of later calls.
  EXPECT_EQ(rows("sent"), (std::vector<std::string>(2, std::to_string(nextDay))));
  EXPECT_TRUE(ledger->getUsageLogs(at("20240202-090000"), 100).empty()) << "handed over once";
}

// The rows hold 0, 12 and 0 seconds in that order. Only the middle one gives an entry, and marking
// runs from the oldest row up to that one.
TEST_F(PEUsageManagerTest, AZeroSecondRowGivesNoEntryButIsMarkedWithALaterOne) {
  period("20240131-100000", 0);
  period("20240131-110000", 12);
  period("20240131-120000", 0);
  const time_t nextDay = at("20240201-090000");
  const std::vector<picojson::value> logs = ledger->getUsageLogs(nextDay, 100);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].get("time_elapsed").get<double>(), 12);
  // The zero row before the handed-over one is marked; the one after it waits.
  EXPECT_EQ(rows("sent"), (std::vector<std::string>{std::to_string(nextDay), std::to_string(nextDay), "0"}));
}

TEST_F(PEUsageManagerTest, TheLimitOfAHandOverLeavesTheRestForTheNextOne) {
  period("20240130-100000", 10);
  period("20240130-110000", 11);
  period("20240131-100000", 12);
  // The limit counts entries, and the oldest go first: this call takes both rows of January 30 and
  // must leave the third unmarked for the next call.
  EXPECT_EQ(ledger->getUsageLogs(at("20240201-090000"), 2).size(), 2u);
  const std::vector<picojson::value> rest = ledger->getUsageLogs(at("20240201-090000"), 2);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].get("d").get<std::string>(), "2024-01-31");
}

TEST_F(PEUsageManagerTest, UsedDaysCountFromTheFirstRecordedDate) {
  EXPECT_EQ(ledger->getUsedDay(at("20240131-120000")), 0) << "no rows";
  period("20240131-100000", 30);
  struct Case {
    const char* now;
    int days;
  };
  // Calendar dates are counted and not spans of 24 hours: midnight on February 1 is already day 1,
  // only 14 hours after the period. March 1 gives 30, as 2024 has a February 29. A clock set
  // before the first date gives the distance without a sign, so January 30 is 1.
  for (const Case& c : {Case{"20240131-235959", 0}, Case{"20240201-000000", 1}, Case{"20240301-120000", 30},
                        Case{"20240130-120000", 1}}) {
    EXPECT_EQ(ledger->getUsedDay(at(c.now)), c.days) << c.now;
  }
  EXPECT_EQ(PEUsageManager::daysBetween(20231231, 20240101), 1);
  // The later date comes first here, and the result is still positive: February 28 to March 1
  // crosses the leap day, hence 2.
  EXPECT_EQ(PEUsageManager::daysBetween(20240301, 20240228), 2);
}

TEST_F(PEUsageManagerTest, TeacherTokensMatchExactlyUntilCleared) {
  EXPECT_FALSE(ledger->hasTeacherToken("abc"));
  EXPECT_TRUE(ledger->insertTeacherToken("abc"));
  // A part, a longer text, another case and the empty string all fail to match. The quotes in the
  // last one are compared as text and do not become part of the statement.
  for (const char* other : {"ab", "abcd", "ABC", "", "abc' OR '1'='1"}) EXPECT_FALSE(ledger->hasTeacherToken(other));
  EXPECT_TRUE(ledger->hasTeacherToken("abc"));
  ledger->clearTeacherToken();
  EXPECT_FALSE(ledger->hasTeacherToken("abc"));
}

TEST_F(PEUsageManagerTest, AnOldDatabaseGainsSentZeroOnEveryRow) {
  ledger.reset();
  const std::string old = halcytest::makeTemporaryFolder("old-usage");
  // Builds a database with three recorded migrations and a usages table that has no sent column.
  // Opening it must run just the step that is absent from the list.
  ASSERT_TRUE(projectstest::execute(old + "/usage.db",
                                    "CREATE TABLE schema_migrations (version CHAR(255) UNIQUE NOT NULL);"
                                    "INSERT INTO schema_migrations VALUES('20170722000000'),('20191222000000'),"
                                    "('20230509000000');"
                                    "CREATE TABLE usages (date INTEGER NOT NULL, elapsed INTEGER NOT NULL, "
                                    "begin INTEGER NOT NULL, end INTEGER NOT NULL);"
                                    "CREATE TABLE teacher_tokens (token CHAR(255) NOT NULL DEFAULT '');"
                                    "INSERT INTO usages VALUES(20240130, 5, 1706572800, 1706572805),"
                                    "(20240131, 7, 1706659200, 1706659207);"));
  ledger.reset(PEUsageManager::create(old));
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(readColumn(old + "/usage.db", "SELECT sent FROM usages ORDER BY begin"),
            (std::vector<std::string>{"0", "0"}));
  // The three old versions stay as they are and one is added, so the earlier steps are not run
  // again over the existing tables.
  EXPECT_EQ(projectstest::storedVersions(old + "/usage.db"),
            (std::vector<std::string>{"20170722000000", "20191222000000", "20230509000000", "20250902000000"}));
  // With sent at 0 the old rows count as not yet handed over, so play time from before the change
  // still goes out.
  EXPECT_EQ(ledger->getUsageLogs(at("20240201-090000"), 100).size(), 2u);
}

TEST_F(PEUsageManagerTest, WithoutAnOpenPeriodTheLimitIsReachedAndTheDayHasChanged) {
  ASSERT_EQ(ledger->getBeginAt(), 0);
  // The used seconds count from time 0: decades, beyond any daily limit.
  EXPECT_TRUE(ledger->isTimeOver(366 * 86400, at("20240131-100000")));
  // The begin date is 0 while closed, which matches no real date.
  EXPECT_TRUE(ledger->isDayChanged(at("20240131-100000")));
  ledger->updateTime(at("20240131-100000"));
  EXPECT_TRUE(rows("date").empty()) << "nothing to write while closed";
}

TEST_F(PEUsageManagerTest, ASecondBeginStartsANewRowAndLeavesTheOldAsWritten) {
  ledger->beginTime(at("20240131-100000"));
  ledger->updateTime(at("20240131-100010"));
  // Beginning again without an end does not finish the first period: its row keeps the 10 seconds
  // of its last update and not the 60 that had passed.
  ledger->beginTime(at("20240131-100100"));
  ledger->endTime(at("20240131-100105"));
  EXPECT_EQ(rows("elapsed"), (std::vector<std::string>{"10", "5"}));
  // Drops the day's seconds and sets the begin to the given time, even though the last period was
  // already closed.
  ledger->resetToday(at("20240131-110000"));
  EXPECT_EQ(ledger->getTodaySeconds(), 0);
  EXPECT_EQ(ledger->getBeginAt(), at("20240131-110000"));
}

TEST_F(PEUsageManagerTest, TheMinuteTimerWritesTheOpenRowWithTheApplicationClock) {
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  setMockTime("20240131-100000");
  // A time of 0 makes the ledger take the application clock, which is the mocked one here.
  ledger->beginTime(0);
  // The timer is known to the scheduler by this key together with the ledger's address, so both
  // are needed to find it.
  EXPECT_TRUE(scheduler->isScheduled("UsageManager", ledger.get()));
  scheduler->update(0.0f);  // the frame that arms the timer
  setMockTime("20240131-100100");
  // The scheduler's seconds decide when the timer fires, while the mocked clock decides what is
  // written. The two are moved separately here.
  scheduler->update(30.0f);
  EXPECT_TRUE(rows("elapsed").empty()) << "not before a minute";
  scheduler->update(30.0f);
  // The 60 is 10:00:00 to 10:01:00 on the mocked clock.
  EXPECT_EQ(rows("elapsed"), std::vector<std::string>{"60"});
  setMockTime("20240131-100130");
  ledger->endTime(0);
  EXPECT_FALSE(scheduler->isScheduled("UsageManager", ledger.get()));
  EXPECT_EQ(rows("elapsed"), std::vector<std::string>{"90"});

  // Destroying an open ledger writes its last update first.
  ledger->beginTime(0);
  setMockTime("20240131-100200");
  // Kept only as a key for the lookup after the ledger is gone; it must not be dereferenced then.
  void* target = ledger.get();
  ledger.reset();
  // The timer has to go with the ledger, or the scheduler would later call into freed memory.
  EXPECT_FALSE(scheduler->isScheduled("UsageManager", target));
  // The second period runs from 10:01:30 to 10:02:00, which is 30 seconds written by the
  // destructor alone.
  EXPECT_EQ(readColumn(path(), "SELECT elapsed FROM usages ORDER BY begin"), (std::vector<std::string>{"90", "30"}));
}

TEST_F(PEUsageManagerTest, AFolderThatCannotHoldTheFileGivesNoLedger) {
  const std::string blocker = halcytest::makeTemporaryFolder("blocked") + "/file";
  // Makes the path a regular file, so "usage.db" cannot be created beneath it, and create has to
  // report that with a null pointer.
  ASSERT_TRUE(projectstest::execute(blocker, "CREATE TABLE t (x)"));
  EXPECT_EQ(PEUsageManager::create(blocker), nullptr);
}

}  // namespace
