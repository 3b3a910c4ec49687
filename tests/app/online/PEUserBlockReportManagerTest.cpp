// Blocked authors on a real "user_block_report.db", and the abuse report as
// the API test server receives it.
#include "online/PEUserBlockReportManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/online/RequestLayerFixture.h"
#include "app/projects/DatabaseFiles.h"
#include "online/PEUser.h"
#include "support/TestEnvironment.h"

namespace {

using projectstest::readColumn;

// Gives each test an empty store in a fresh folder. The tests change it through the manager and,
// where the stored form matters, read the file directly.
class PEUserBlockStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = halcytest::makeTemporaryFolder("blocks");
    store.reset(PEUserBlockReportManager::create(folder));
    ASSERT_NE(store, nullptr);
  }
  std::string path() const { return folder + "/user_block_report.db"; }

  std::string folder;
  std::unique_ptr<PEUserBlockReportManager> store;
};

TEST_F(PEUserBlockStoreTest, BlockingTwiceKeepsTheFirstNicknameInOneRow) {
  store->blockUser("tok-a", "Aki");
  store->blockUser("tok-a", "Someone else");
  // The second call changes nothing: there is neither a second row nor a new nickname.
  EXPECT_EQ(readColumn(path(), "SELECT username || '=' || nickname FROM blocked_users"),
            std::vector<std::string>{"tok-a=Aki"});
  EXPECT_EQ(store->countBlockedUsers(), 1);
}

TEST_F(PEUserBlockStoreTest, CountListAndUnblock) {
  EXPECT_EQ(store->countBlockedUsers(), 0);
  EXPECT_FALSE(store->isBlockedUser("tok-a"));
  store->blockUser("tok-a", "Aki");
  // The apostrophe must come through unchanged, both into the table and back out in the list
  // below.
  store->blockUser("tok-b", "Ben's");
  EXPECT_TRUE(store->isBlockedUser("tok-a"));
  // Only the whole token matches; a prefix of a blocked one does not.
  EXPECT_FALSE(store->isBlockedUser("tok-"));
  EXPECT_FALSE(store->isBlockedUser("tok-a' OR '1'='1"));

  std::vector<std::pair<std::string, std::string>> listed;
  // The function runs for each row during the call, so the local vector can be captured by
  // reference. The return value is the number of rows.
  EXPECT_EQ(store->getBlockedUsers([&](const std::string& username, const std::string& nickname) {
    listed.emplace_back(username, nickname);
  }),
            2);
  // Sorted first, so the test does not depend on the order in which the store lists its rows.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{{"tok-a", "Aki"}, {"tok-b", "Ben's"}}));
  EXPECT_EQ(store->getBlockedUsers(nullptr), 2) << "an empty function still counts";

  store->unblockUser("tok-a");
  // Unblocking a token that was not blocked leaves the other rows alone.
  store->unblockUser("unknown");
  EXPECT_FALSE(store->isBlockedUser("tok-a"));
  EXPECT_TRUE(store->isBlockedUser("tok-b"));
  EXPECT_EQ(store->countBlockedUsers(), 1);
}

TEST_F(PEUserBlockStoreTest, ReopeningKeepsRowsAndRecordsNoSecondMigration) {
  store->blockUser("tok-a", "Aki");
  // The new store is created before reset destroys the old one, so for a moment both have the same
  // file open.
  store.reset(PEUserBlockReportManager::create(folder));
  ASSERT_NE(store, nullptr);
  // One entry after two openings shows that the second one found the migration recorded and did
  // not run it again.
  EXPECT_EQ(projectstest::storedVersions(path()), std::vector<std::string>{"20170722000000"});
  EXPECT_TRUE(store->isBlockedUser("tok-a"));
}

TEST_F(PEUserBlockStoreTest, AFolderThatCannotHoldTheFileGivesNoStore) {
  const std::string blocker = folder + "/file";
  // A regular file stands where the folder should be, so no database can be made beneath it.
  ASSERT_TRUE(projectstest::execute(blocker, "CREATE TABLE t (x)"));
  EXPECT_EQ(PEUserBlockReportManager::create(blocker), nullptr);
}

// Two users with different names must not share a list: the manager takes its folder from the user
// that owns it.
TEST_F(PEUserBlockStoreTest, EachUserKeepsItsOwnListInItsDataFolder) {
  PEUser kai("kai");
  PEUser mio("mio");
  ASSERT_NE(kai.getUserBlockReportManager(), nullptr);
  EXPECT_EQ(kai.getUserBlockReportManager()->getFolder(), kai.getUserDataFolder());
  // Two calls give the same object, so the pointer can be fetched anew for each use.
  EXPECT_EQ(kai.getUserBlockReportManager(), kai.getUserBlockReportManager()) << "kept";
  kai.getUserBlockReportManager()->blockUser("tok-a", "Aki");
  EXPECT_FALSE(mio.getUserBlockReportManager()->isBlockedUser("tok-a"));
}

TEST(PEUserBlockReportBodyTest, KeysFollowTheReasonAndTheOriginal) {
  struct Case {
    int reason;
    int original;
    const char* comment;
    const char* body;
  };
  // An empty comment leaves its key out. The original's id is added only when it lies above
  // 30000000: 30000001 is sent, while 30000000 and 25000000 are not. Numbers travel as strings,
  // and the keys stand in alphabetical order, so the bodies can be compared as text.
  const Case cases[] = {
      {1, 0, "", R"({"project_id":"30000123","reason":"1","token":"tok"})"},
      {3, 30000001, "", R"({"original_project_id":"30000001","project_id":"30000123","reason":"3","token":"tok"})"},
      {3, 25000000, "", R"({"project_id":"30000123","reason":"3","token":"tok"})"},
      {3, 30000000, "", R"({"project_id":"30000123","reason":"3","token":"tok"})"},
      {2, 0, "mean \"words\"", R"({"comment":"mean \"words\"","project_id":"30000123","reason":"2","token":"tok"})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PEUserBlockReportManager::reportBody("tok", c.reason, 30000123, c.original, c.comment), c.body);
  }
}

// Joins the store with the request layer and the API test server, so a report travels the whole
// way and its answer comes back through the frames.
class PEUserBlockReportTest : public onlinetest::RequestLayerTest {
 protected:
  void SetUp() override {
    // The base goes first, because it sets up the settings and the server that the reports use.
    RequestLayerTest::SetUp();
    store.reset(PEUserBlockReportManager::create(halcytest::makeTemporaryFolder("report")));
    ASSERT_NE(store, nullptr);
  }
  // Sends a report with a fixed token and project and records the reply in answers. The callback
  // holds this, so it must run while the fixture is alive.
  void report(int reason, int original, const std::string& comment) {
    store->reportUser("tok-a", reason, 30000123, original, comment,
                      [this](PEHttpResponse* response) { record(response, 0); });
  }
  std::unique_ptr<PEUserBlockReportManager> store;
};

TEST_F(PEUserBlockReportTest, TheReportReachesTheServerAsCompactJson) {
  report(3, 30000001, "copied");
  // The reply arrives only while frames run. The assertion also protects the access to answers[0]
  // below.
  ASSERT_TRUE(runFramesUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers[0].status, 200);
  ASSERT_EQ(server.journalSize(), 1u);
  const halcytest::ApiRequest received = server.journal()[0];
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.path, "/api/v1/users/report");
  EXPECT_EQ(received.header("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(received.body,
            R"({"comment":"copied","original_project_id":"30000001","project_id":"30000123","reason":"3","token":"tok-a"})");
  // Runs a few more frames, so that a second callback would have the chance to show itself.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PEUserBlockReportTest, AnyStatusReachesTheCallbackOnce) {
  // An error status with an HTML body is still an answer: it goes to the callback with its own
  // status and is not turned into -1.
  server.script("POST", "/api/v1/users/report", halcytest::ApiReply::html("<html>busy</html>", 503));
  report(1, 0, "");
  ASSERT_TRUE(runFramesUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers[0].status, 503);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PEUserBlockReportTest, WithTheServerSwitchedOffTheCallbackGetsMinusOneAtTheNextUpdate) {
  settings->setUseCloud(0);
  report(1, 0, "");
  // A caller may therefore finish its own set-up after reportUser returns, even when the failure
  // is known at once.
  EXPECT_TRUE(answers.empty()) << "never during the call";
  frame();
  ASSERT_EQ(answers.size(), 1u);
  // The status is -1 because there was no HTTP reply that could supply one.
  EXPECT_EQ(answers[0].status, -1);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(answers.size(), 1u);
  // The request must not have left at all; an ignored answer would still show up in the journal.
  EXPECT_EQ(server.journalSize(), 0u);
}

}  // namespace
