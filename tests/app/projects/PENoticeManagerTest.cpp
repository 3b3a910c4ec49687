/*
 * Checks the store of notices kept in a database file in one user's folder. Notices arrive as JSON
 * objects, are inserted or updated by id, and are read back as counts and lists for a target and a
 * language. Some checks go through the store's own methods, others read the file directly to see
 * what was really written. The application language is shared state that affects the results, so
 * the fixture sets it before each test and puts it back afterwards.
 */
#include "projects/PENoticeManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/projects/DatabaseFiles.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "utils/PEJsonUtils.h"

namespace {

// The text must hold a JSON object, since get<picojson::object>() does not convert other kinds of
// value.
picojson::object notice(const std::string& json) { return parseJson(json).get<picojson::object>(); }

class PENoticeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    store.reset(PENoticeManager::create(folder));
    ASSERT_NE(store, nullptr);
  }
  void TearDown() override { AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH); }

  std::string folder = PEUser("bob").getUserDataFolder();
  std::unique_ptr<PENoticeManager> store;
};

TEST_F(PENoticeManagerTest, AFreshFileGetsThreeVersionsAndReopensWithoutMigrating) {
  std::string path = folder + "/notices.db";
  EXPECT_NE(path.find("/com.tolvaworks.halcy/users/bob/userdata/notices.db"), std::string::npos);
  const std::vector<std::string> versions = {"20180423000000", "20180424000000", "2018042500000"};
  EXPECT_EQ(projectstest::storedVersions(path), versions);
  // With no notices stored the result is 1, not 0.
  EXPECT_EQ(store->getLastNoticed(), 1);
  // create() runs before reset() deletes the old store, so for a moment both have the same file
  // open.
  store.reset(PENoticeManager::create(folder));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(projectstest::storedVersions(path), versions);
}

TEST_F(PENoticeManagerTest, CountsAndListsFollowTheLanguageAndReleaseOrder) {
  store->setNotices(parseJson(R"([
    {"id":"1","released_at":"100","updated_at":"500","title_en":"Old","title_ja":"旧","body_en":"old body","body_ja":"古い"},
    {"id":"2","released_at":"300","updated_at":"400","title_en":"","title_ja":"新","body_en":"","body_ja":"新しい"},
    "not an object",
    {"title_en":"no id","body_en":"x"},
    {"id":"","body_en":"empty id"}
  ])").get<picojson::array>());

  // This is the highest updated_at, 500 from notice 1, even though notice 2 has the later release.
  EXPECT_EQ(store->getLastNoticed(), 500);
  struct Case {
    const char* language;
    bool japanese;
    int count;
    const char* newestTitle;
  };
  // Notice 2 has no English text, so English counts 1 and Japanese 2. An empty or unknown language
  // falls back to the application's: "fr" under Japanese gives 2. The last case passes SQL text as
  // the language, and the row count at the end shows the table is still there.
  const Case cases[] = {
      {"en", false, 1, ""},  {"ja", false, 2, "新"}, {"", false, 1, ""}, {"", true, 2, "新"},
      {"fr", true, 2, "新"}, {"en; DROP TABLE notices", false, 1, ""},
  };
  for (const Case& c : cases) {
    AppDelegate::getInstance()->setLanguage(c.japanese ? engine::LanguageType::JAPANESE
                                                       : engine::LanguageType::ENGLISH);
    EXPECT_EQ(store->countNotices(PENoticeTargetAll, c.language), c.count) << c.language;
    EXPECT_EQ(store->countUnread(PENoticeTargetAll, c.language), c.count) << c.language;
    std::vector<PENoticeManager::Notice> notices = store->getNotices(PENoticeTargetAll, c.language);
    // The list holds both notices in every case, unlike the counts. Release 300 comes before 100,
    // so notice 2 is first, with an empty title in English.
    ASSERT_EQ(notices.size(), 2u) << c.language;
    EXPECT_EQ(notices[0].title, c.newestTitle) << c.language;
  }
  EXPECT_EQ(store->countNoticeById(1) + store->countNoticeById(2), 2);
  EXPECT_EQ(projectstest::readColumn(folder + "/notices.db", "SELECT count(*) FROM notices"),
            std::vector<std::string>{"2"});
}

TEST_F(PENoticeManagerTest, AnUpdatedNoticeIsUnreadAgain) {
  const std::string first = R"({"id":"7","updated_at":"10","title_en":"T","body_en":"B"})";
  ASSERT_TRUE(store->insertOrUpdateNotice(notice(first)));
  ASSERT_TRUE(store->readAll(PENoticeTargetAll));
  EXPECT_EQ(store->countUnread(PENoticeTargetAll, "en"), 0);
  EXPECT_EQ(store->getNotices(PENoticeTargetAll, "en")[0].read, 1);

  // The same id with a newer updated_at, 20 after 10, replaces the texts in the one row and sets
  // read back to 0.
  ASSERT_TRUE(store->insertOrUpdateNotice(notice(R"({"id":"7","updated_at":"20","title_en":"T2","body_en":"B2"})")));
  EXPECT_EQ(store->countNoticeById(7), 1);
  EXPECT_EQ(store->countUnread(PENoticeTargetAll, "en"), 1);
  std::vector<PENoticeManager::Notice> notices = store->getNotices(PENoticeTargetAll, "en");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "T2");
  EXPECT_EQ(notices[0].body, "B2");
  EXPECT_EQ(notices[0].read, 0);
  EXPECT_EQ(store->getLastNoticed(), 20);
}

TEST_F(PENoticeManagerTest, MissingMembersTakeTheirDefaults) {
  ASSERT_TRUE(store->insertOrUpdateNotice(notice(R"({"id":"3","body_en":"x"})")));
  // Joining a null with || gives null in SQL, so "0,0" also shows that neither column was left
  // null.
  EXPECT_EQ(projectstest::readColumn(folder + "/notices.db", "SELECT target || ',' || released_at FROM notices"),
            std::vector<std::string>{"0,0"});
  EXPECT_FALSE(store->insertOrUpdateNotice(notice(R"({"id":["4"],"body_en":"x"})")));  // not a text
  EXPECT_EQ(store->countNotices(PENoticeTargetAll, "en"), 1);
  // Another target is kept apart.
  ASSERT_TRUE(store->insertOrUpdateNotice(notice(R"({"id":"5","target":"1","body_en":"x"})")));
  // PENoticeTargetAll matches only rows whose target is 0. It does not add up the other targets,
  // so the count stays 1.
  EXPECT_EQ(store->countNotices(PENoticeTargetAll, "en"), 1);
  EXPECT_EQ(store->countNotices(static_cast<PENoticeTarget>(1), "en"), 1);
}

}  // namespace
