/*
 * Drives the queue of log entries through a fake uploader and a hand-stepped scheduler, so no
 * network or real waiting is involved. Entries go into a database file in the user's folder, and a
 * send hands a batch of them to the uploader. The callback that comes with the batch stays in the
 * fake server until the test answers it. Success deletes the rows of that batch, while failure
 * leaves them for the next send. The queue is reached through the current user, so that user must
 * be set up before the queue is fetched.
 */
#include "projects/PEKpiManager.h"

#include <gtest/gtest.h>

#include "app/projects/DatabaseFiles.h"
#include "app/utils/SystemLogCapture.h"
#include "engine/base/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Scheduler.h"
#include "online/PEUser.h"
#include "settings/Settings.h"
#include "support/SettingsFixtures.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace {

// One pending upload at a time, answered by the test.
struct FakeServer {
  std::vector<std::vector<picojson::value>> batches;
  PEUser::LogCallback pending;

  // The slot is emptied before the call, so a callback that starts another upload can store its
  // own callback there without losing it. Answering when nothing is pending fails the test instead
  // of calling an empty function.
  void answer(bool success) {
    PEUser::LogCallback callback = std::move(pending);
    pending = nullptr;
    ASSERT_TRUE(callback);
    callback(success, "");
  }
};

class PEKpiManagerTest : public ::testing::Test {
 protected:
  // Settings come first, then the user, its signed-in state and its uploader, and the queue last.
  // The uploader only records the batch and keeps the callback, so an upload stays open until
  // answer() runs.
  void SetUp() override {
    // The configuration switches the log by its "PELog" key.
    halcytest::startSettingsWith(R"({"apiBaseUrl":"https://api.example.test","useCloud":1,"PELog":1})");
    AppDelegate* delegate = AppDelegate::getInstance();
    delegate->setCurrentUser("alice");
    user = delegate->getUser("alice");
    user->setSignedIn(true);
    user->setLogUploader([this](const std::vector<picojson::value>& entries, PEUser::LogCallback callback) {
      server.batches.push_back(entries);
      server.pending = std::move(callback);
    });
    queue = delegate->getKpiManager();
    ASSERT_NE(queue, nullptr);
  }

  void TearDown() override {
    AppDelegate::getInstance()->clearUsers();
    // Released objects can still wait in the autorelease pool, so clearing the users alone may not
    // destroy the queue.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    PELog_SetEnabled(false);
  }

  // Numbers the entries from "0", so a test can tell from "n" which rows a batch holds.
  void enqueue(int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(queue->enqueueLog(std::map<std::string, std::string>{{"n", std::to_string(i)}}));
    }
  }

  static std::string field(const picojson::value& entry, const std::string& key) {
    return entry.get(key).is<std::string>() ? entry.get(key).get<std::string>() : "<missing>";
  }

  std::string path() const { return PEUser("alice").getUserDataFolder() + "/kpi.db"; }

  halcytest::SystemLogCapture log;
  FakeServer server;
  PEUser* user = nullptr;
  PEKpiManager* queue = nullptr;
};

TEST_F(PEKpiManagerTest, TheQueueLivesInTheUsersFolderAndReopensWithoutMigrating) {
  EXPECT_NE(path().find("/com.tolvaworks.halcy/users/alice/userdata/kpi.db"), std::string::npos);
  enqueue(2);
  AppDelegate::getInstance()->clearUsers();
  // The first queue has to be gone before the second getKpiManager call, or the count of 2 would
  // not show that the rows came from the file.
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  EXPECT_EQ(projectstest::storedVersions(path()), std::vector<std::string>{"20170519000000"});

  PEKpiManager* reopened = AppDelegate::getInstance()->getKpiManager();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->countLog(), 2);
}

TEST_F(PEKpiManagerTest, BatchesOfAHundredGoOutOnSuccessiveTicks) {
  enqueue(250);
  queue->startWithInterval(60);
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  EXPECT_TRUE(scheduler->isScheduled("KPIManager", queue));
  scheduler->update(0.0f);  // the frame that armed the timer does not count

  const size_t expectedSizes[] = {100, 100, 50};
  for (size_t round = 0; round < 3; ++round) {
    // Round 0 needs no tick because startWithInterval sends the first batch itself. Later rounds
    // step 61 seconds, just past the period of 60.
    if (round > 0) scheduler->update(61.0f);
    ASSERT_EQ(server.batches.size(), round + 1);
    const std::vector<picojson::value>& batch = server.batches.back();
    ASSERT_EQ(batch.size(), expectedSizes[round]);
    // Each success removes the rows sent, so the batches begin at "0", "100" and "200".
    EXPECT_EQ(field(batch.front(), "n"), std::to_string(round * 100));
    server.answer(true);
  }
  EXPECT_EQ(queue->countLog(), 0);
  scheduler->update(61.0f);
  EXPECT_EQ(server.batches.size(), 3u);  // an empty queue makes no upload
}

TEST_F(PEKpiManagerTest, StartingAgainSendsAtOnceAndTakesTheNewPeriod) {
  std::vector<picojson::value> none;
  EXPECT_EQ(queue->peekLog(none, 100), 0);
  queue->startWithInterval(60);
  EXPECT_TRUE(server.batches.empty());  // an empty queue makes no upload

  enqueue(1);
  queue->startWithInterval(10);
  ASSERT_EQ(server.batches.size(), 1u);
  server.answer(false);
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  scheduler->update(0.0f);
  // 11 seconds pass the new period of 10 but not the old one of 60, so a second batch shows that
  // the timer was replaced.
  scheduler->update(11.0f);
  EXPECT_EQ(server.batches.size(), 2u);
  server.answer(true);
  EXPECT_EQ(queue->countLog(), 0);
}

TEST_F(PEKpiManagerTest, AnEntryAddedDuringAnUploadSurvivesTheBatchsDeletion) {
  enqueue(3);
  queue->sendLog(100);
  ASSERT_EQ(server.batches.size(), 1u);
  ASSERT_TRUE(queue->enqueueLog(std::map<std::string, std::string>{{"n", "late"}}));
  server.answer(true);

  std::vector<picojson::value> left;
  // The result is the id of the last row read, not a count: the batch held rows 1 to 3, and the
  // late entry is row 4. Deletion must stop at the batch's own rows, or the late entry would be
  // lost unsent.
  EXPECT_EQ(queue->peekLog(left, 100), 4);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(field(left[0], "n"), "late");
}

TEST_F(PEKpiManagerTest, AFailedUploadKeepsTheRowsForTheNextAttempt) {
  enqueue(5);
  queue->sendLog(100);
  server.answer(false);
  EXPECT_EQ(queue->countLog(), 5);
  // The retry needs no timer tick, and it carries the same five rows again.
  queue->sendLog(100);
  ASSERT_EQ(server.batches.size(), 2u);
  EXPECT_EQ(server.batches[1].size(), 5u);
}

TEST_F(PEKpiManagerTest, NothingIsSentWhileSignedOut) {
  enqueue(2);
  user->setSignedIn(false);
  queue->sendLog(100);
  EXPECT_TRUE(server.batches.empty());
  EXPECT_EQ(queue->countLog(), 2);
}

TEST_F(PEKpiManagerTest, EntriesCarryTheApplicationClockUnlessGivenATime) {
  setMockTime("20200102-030405");
  ASSERT_TRUE(queue->enqueueLog(std::map<std::string, std::string>{{"action", "open_project"}}));
  ASSERT_TRUE(queue->enqueueLog(std::map<std::string, std::string>{{"action", "x"}, {"time_unix", "42"}}));
  // Text that is not JSON is accepted on entry. The limit of 2 below keeps peekLog from reaching
  // this third row.
  ASSERT_TRUE(queue->enqueueLog(std::string("not json")));

  std::vector<picojson::value> entries;
  EXPECT_EQ(queue->peekLog(entries, 2), 2);  // the limit is honoured
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(field(entries[0], "time_unix"), std::to_string(parseDateTime("20200102-030405")));
  EXPECT_EQ(field(entries[0], "action"), "open_project");
  EXPECT_EQ(field(entries[1], "time_unix"), "42");
  setMockTime("");
}

TEST_F(PEKpiManagerTest, NothingIsStoredWhileTheServerIsOff) {
  Settings::getInstance()->setUseCloud(0);
  // The entry is refused with 0, but its text still reaches the system log, which the
  // configuration in SetUp switched on.
  EXPECT_EQ(queue->enqueueLog(std::string(R"({"action":"dropped"})")), 0);
  EXPECT_EQ(queue->countLog(), 0);
  EXPECT_NE(log.text().find(R"(enqueueLog: {"action":"dropped"})"), std::string::npos);
}

TEST_F(PEKpiManagerTest, AQueueDestroyedDuringAnUploadIsKeptUntilItAnswers) {
  enqueue(1);
  queue->sendLog(100);
  AppDelegate::getInstance()->clearUsers();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  server.answer(true);  // runs on the queue the upload kept alive
  // The file is read directly because the fixture's queue pointer must not be used once the users
  // are cleared. Zero rows show that the late answer still deleted the batch.
  EXPECT_EQ(projectstest::readColumn(path(), "SELECT count(*) FROM logs"), std::vector<std::string>{"0"});
}

}  // namespace
