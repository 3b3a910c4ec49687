// The local user on real files: its settings file, limits, roles, server
// values with the report token in the credential storage, the teacher grant,
// and the stores it opens and closes.
#include "online/PEUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/projects/DatabaseFiles.h"
#include "engine/platform/FileUtils.h"
#include "online/PEUsageManager.h"
#include "online/PEUserBlockReportManager.h"
#include "platform/CredentialStore.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "support/ApiRecordSigner.h"
#include "support/SettingsFixtures.h"
#include "utils/PETimeUtils.h"

namespace {

constexpr unsigned char kGrantMask = 0x5a;
constexpr const char* kServer = "https://api.example.test";

class PEUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("HALCY_CREDENTIAL_STORE", "file", 1);
    platform::CredentialStore::resetShared();
    settings = halcytest::startSettingsWith(R"({"apiBaseUrl":"https://api.example.test","useCloud":1})");
    settings->setParentalControl({});
  }
  void TearDown() override {
    settings->parentalControl = ParentalControl();
    setMockTime("");
    platform::CredentialStore::resetShared();
    ::unsetenv("HALCY_CREDENTIAL_STORE");
  }

  static std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static void writeText(const std::string& path, const std::string& text) {
    platform::createDirectories(path.substr(0, path.find_last_of('/')));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  // A user whose settings file holds the text before it is read.
  static std::unique_ptr<PEUser> userWithFile(const std::string& name, const std::string& text) {
    writeText(PEUser(name).getSettingsJsonPath(), text);
    return PEUser::create(name);
  }

  Settings* settings = nullptr;
};

TEST_F(PEUserTest, ANewUserWritesItsWholeFileOnTheFirstChange) {
  std::unique_ptr<PEUser> user = PEUser::create("kai");
  EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(user->getSettingsJsonPath())) << "nothing before";
  user->setLessonNo(3);
  EXPECT_EQ(readText(user->getSettingsJsonPath()),
            R"({"allowSharing":"1","allowTieUp":-1,"autoPopupRecommend":"1","homeAccessCount":0,"lessonNo":3,)"
            R"("makeLocalVariable":"0","nickname":"kai","serverValues":{},"showVAList":"0","timeOverInSec":0})");
  EXPECT_NE(user->getSettingsJsonPath().find("/users/kai/userdata/settings.json"), std::string::npos);

  // The conditional keys appear once they differ from their defaults.
  user->setUseCustomizedCamera(true);
  user->setPerPageQuest(20);
  user->setAppId("jp.space");
  const std::string text = readText(user->getSettingsJsonPath());
  for (const char* key : {R"("useCustomizedCamera":"1")", R"("perPageQuest":20)", R"("appId":"jp.space")"}) {
    EXPECT_NE(text.find(key), std::string::npos) << key;
  }
  EXPECT_EQ(text.find("perPageMyWorks"), std::string::npos);
}

TEST_F(PEUserTest, TheFileReadsBackAsWritten) {
  {
    std::unique_ptr<PEUser> user = PEUser::create("mio");
    user->setTimeOverInSec(1800);
    user->setAllowSharing(false);
    user->setAllowTieUp(0);
    user->setAutoPopupRecommend(false);
    user->addHomeAccessCount(3);
    user->setShowVAList(true);
    user->setMakeLocalVariable(true);
    user->setPerPageMyWorks(50);
    user->setNickname("Mio-chan");
    user->setAnalysisLastUpdated("1700000000");
  }
  std::unique_ptr<PEUser> again = PEUser::create("mio");
  EXPECT_EQ(again->getTimeOverInSec(), 1800);
  EXPECT_FALSE(again->isAllowSharing());
  EXPECT_TRUE(again->hasAllowTieUp());
  EXPECT_FALSE(again->isAllowTieUp());
  EXPECT_FALSE(again->isAutoPopupRecommend());
  EXPECT_EQ(again->getHomeAccessCount(), 3);
  EXPECT_TRUE(again->isShowVAList());
  EXPECT_TRUE(again->isMakeLocalVariable());
  EXPECT_EQ(again->getPerPageMyWorks(), 50);
  EXPECT_EQ(again->getNickname(), "Mio-chan");
  EXPECT_EQ(again->getAnalysisLastUpdated(), "1700000000");
}

TEST_F(PEUserTest, OldIdsAreTakenOverUnlessServerValuesStandBeside) {
  std::unique_ptr<PEUser> old = userWithFile("a", R"({"ids":{"https://one":"u1","https://two":7}})");
  EXPECT_EQ(old->getId("https://one"), "u1");
  EXPECT_EQ(old->getId("https://two"), "7") << "the reader makes every scalar a text";
  std::unique_ptr<PEUser> both =
      userWithFile("b", R"({"ids":{"https://one":"u1"},"serverValues":{"https://one":{"id":"u2"}}})");
  EXPECT_EQ(both->getId("https://one"), "u2");
  std::unique_ptr<PEUser> onlyBoth = userWithFile("c", R"({"ids":{"https://one":"u1"},"serverValues":{}})");
  EXPECT_EQ(onlyBoth->getId("https://one"), "");
}

TEST_F(PEUserTest, AReportTokenInTheFileMovesToTheCredentialStorage) {
  std::unique_ptr<PEUser> user = userWithFile(
      "kai", R"({"lessonNo":4,"serverValues":{"https://one":{"id":"u1","reportToken":"rt-secret-1"}}})");
  const std::string text = readText(user->getSettingsJsonPath());
  EXPECT_EQ(text.find("rt-secret-1"), std::string::npos) << text;
  EXPECT_EQ(text.find("reportToken"), std::string::npos) << text;
  EXPECT_NE(text.find(R"(one":{"id":"u1"})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("lessonNo":4)"), std::string::npos);
  EXPECT_EQ(user->getReportToken("https://one"), "rt-secret-1");
  // Another user's token of the same server is its own.
  EXPECT_EQ(PEUser::create("kai2")->getReportToken("https://one"), "");
  // A file without tokens is not rewritten at load.
  writeText(PEUser("quiet").getSettingsJsonPath(), R"({ "lessonNo" : "2" })");
  PEUser::create("quiet");
  EXPECT_EQ(readText(PEUser("quiet").getSettingsJsonPath()), R"({ "lessonNo" : "2" })");
}

TEST_F(PEUserTest, ServerValuesChangeOnlyWhenDifferent) {
  std::unique_ptr<PEUser> user = PEUser::create("kai");
  EXPECT_TRUE(user->setServerValue("id", "u1"));
  EXPECT_FALSE(user->setServerValue("id", "u1"));
  EXPECT_EQ(user->getId(), "u1");
  EXPECT_EQ(user->getId(kServer), "u1") << "the empty server is the current API address";
  EXPECT_EQ(user->getId("https://other"), "");
  EXPECT_TRUE(user->setReportToken("rt-1"));
  EXPECT_FALSE(user->setReportToken("rt-1"));
  EXPECT_TRUE(user->setReportToken("rt-2"));
  EXPECT_EQ(user->getReportToken(), "rt-2");
  user->save();
  EXPECT_EQ(readText(user->getSettingsJsonPath()).find("rt-2"), std::string::npos);
  EXPECT_EQ(user->getAnalysisLastUpdated("https://other"), "0");
  // A server entry of another kind is replaced by an object.
  std::unique_ptr<PEUser> odd = userWithFile("odd", R"({"serverValues":{"https://x":"text"}})");
  EXPECT_EQ(odd->getId("https://x"), "");
  odd->setId("u9", "https://x");
  EXPECT_EQ(odd->getId("https://x"), "u9");
}

TEST_F(PEUserTest, MalformedFilesLeaveTheDefaults) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"not JSON", "lessonNo=5"},
      {"an array", "[1,2]"},
      {"cut short", R"({"lessonNo":"5","timeOverInSec":)"},
      {"wrong member kinds", R"({"lessonNo":[5],"serverValues":"x","ids":["a"],"nickname":{"a":"b"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<PEUser> user = userWithFile("kai", c.text);
    EXPECT_EQ(user->getLessonNo(), 1);
    EXPECT_EQ(user->getTimeOverInSec(), 0);
    EXPECT_EQ(user->getNickname(), "kai");
    EXPECT_TRUE(user->getServerValues().empty());
    EXPECT_EQ(readText(user->getSettingsJsonPath()), c.text) << "not rewritten";
  }
  std::unique_ptr<PEUser> texts = userWithFile("t", R"({"lessonNo":"12","allowSharing":"0","timeOverInSec":"abc"})");
  EXPECT_EQ(texts->getLessonNo(), 12);
  EXPECT_FALSE(texts->isAllowSharing());
  EXPECT_EQ(texts->getTimeOverInSec(), 0);
}

TEST_F(PEUserTest, LimitsAndTheParentalValuesInForce) {
  std::unique_ptr<PEUser> user = PEUser::create("kai");
  user->setTimeOverInMinutes("abc");
  EXPECT_EQ(user->getTimeOverInSec(), 0);
  user->setTimeOverInMinutes("30");
  EXPECT_EQ(user->getTimeOverInSec(), 1800);
  EXPECT_EQ(user->getTimeOverText(), "30");
  user->setTimeOverInSec(-5);
  EXPECT_EQ(user->getTimeOverInSec(), 0);
  EXPECT_EQ(user->getTimeOverText(), "Unlimited");

  user->setTimeOverInSec(600);
  user->setLessonNo(2);
  settings->parentalControl.timeOverInSec = 3600;
  settings->parentalControl.allowSharing = 0;
  settings->parentalControl.level = 7;
  settings->parentalControl.appId = "jp.parent";
  EXPECT_EQ(user->getTimeOverInSec(), 3600);
  EXPECT_EQ(user->getTimeOverText(), "60");
  EXPECT_FALSE(user->isAllowSharing());
  EXPECT_EQ(user->getLessonNo(), 7);
  EXPECT_EQ(user->getAppId(), "jp.parent");
  settings->parentalControl = ParentalControl();
  EXPECT_EQ(user->getTimeOverInSec(), 600);
  EXPECT_TRUE(user->isAllowSharing());
  EXPECT_EQ(user->getLessonNo(), 2);
  EXPECT_EQ(user->getAppId(), settings->appId);
  user->setServerAppId("jp.server");
  EXPECT_EQ(user->getAppId(), "jp.server");
}

TEST_F(PEUserTest, TieUpFollowsParentThenUserThenInstallation) {
  struct Case {
    int parental, own, installation;
    bool allowed;
  };
  const Case cases[] = {{-1, -1, 1, true}, {-1, 0, 1, false}, {-1, 3, 0, true},
                        {-1, -1, 0, false}, {0, 1, 1, false},  {1, 0, 0, true}};
  std::unique_ptr<PEUser> user = PEUser::create("kai");
  for (const Case& c : cases) {
    settings->parentalControl.allowTieUp = c.parental;
    settings->setAllowTieUp(c.installation);
    user->setAllowTieUp(c.own);
    EXPECT_EQ(user->isAllowTieUp(), c.allowed) << c.parental << " " << c.own << " " << c.installation;
  }
}

TEST_F(PEUserTest, RolesStayWithinTheMaximum) {
  std::unique_ptr<PEUser> user = PEUser::create("kai");
  settings->setTeacherMode(0);
  user->setRole(1);
  EXPECT_EQ(user->getRole(), 0);
  settings->setTeacherMode(2);
  user->setRole(2);
  EXPECT_EQ(user->getRole(), 2) << "teacherMode 2 allows a developer";
  user->forceRole(1);
  EXPECT_EQ(user->getMaxRole(), 1);
  user->setRole(2);
  EXPECT_EQ(user->getRole(), 1);
  user->setRole(0);
  EXPECT_EQ(user->getRole(), 0);
  user->clear();
  EXPECT_EQ(user->getRole(), 0);
  EXPECT_EQ(user->getMaxRole(), 2) << "back to the installation's";
}

TEST_F(PEUserTest, ATeacherGrantWorksInsideItsWindowOnce) {
  std::unique_ptr<PEUser> user = PEUser::create("kai");
  const std::string device = AppDelegate::getInstance()->getDeviceId();
  const int64_t now = 1706659200;
  const auto grant = [&](int64_t t1, int64_t t2, const std::string& serverId = "u1", unsigned char mask = kGrantMask) {
    return halcytest::signTeacherGrant(user->getAppId(), device, serverId, t1, t2, mask);
  };
  struct Case {
    const char* what;
    picojson::object grant;
    bool accepted;
  };
  picojson::object withoutT2 = grant(now - 10, now + 10);
  withoutT2.erase("t2");
  picojson::object numeric = grant(now - 10, now + 10);
  numeric["t1"] = picojson::value(static_cast<double>(now - 10));
  const Case cases[] = {
      {"one second before t1", grant(now + 1, now + 10), false},
      {"one second after t2", grant(now - 10, now - 1), false},
      {"t2 missing", withoutT2, false},
      {"t1 not a text", numeric, false},
      {"another server id", grant(now - 10, now + 10, "u2"), false},
      {"another mask", grant(now - 10, now + 10, "u1", kGrantMask ^ 1), false},
      {"now is t1", grant(now, now + 10), true},
      {"now is t2", grant(now - 10, now), true},
      {"the same grant again", grant(now, now + 10), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(user->grantTeacher("u1", c.grant, now, kGrantMask), c.accepted) << c.what;
  }
  const std::string used = grant(now, now + 10).at("token").get<std::string>();
  EXPECT_TRUE(user->getUsageManager()->hasTeacherToken(used));
}

TEST_F(PEUserTest, ExistsTrimsSpacesOfBothKinds) {
  platform::createDirectories(platform::dataDirectory() + "users/kai");
  struct Case {
    const char* name;
    bool found;
  };
  for (const Case& c : {Case{"kai", true}, Case{" kai ", true}, Case{"\tkai\n", true},
                        Case{"\xE3\x80\x80kai\xE3\x80\x80", true}, Case{"   ", false}, Case{"\xE3\x80\x80", false},
                        Case{"", false}, Case{"ka i", false}, Case{"mio", false}}) {
    EXPECT_EQ(PEUser::exists(c.name), c.found) << "[" << c.name << "]";
  }
  EXPECT_TRUE(PEUser::hasAnyUser());
}

TEST_F(PEUserTest, TheEmptyNameUsesTheSharedFolder) {
  std::unique_ptr<PEUser> user = PEUser::create("");
  EXPECT_EQ(user->getUserDataPath(), PEUser::getSharedUserDataFolder());
  user->setLessonNo(4);
  EXPECT_EQ(user->getSettingsJsonPath(), platform::dataDirectory() + "userdata/settings.json");
  EXPECT_NE(readText(user->getSettingsJsonPath()).find(R"("lessonNo":4)"), std::string::npos);
  ASSERT_NE(user->getUsageManager(), nullptr);
  EXPECT_EQ(user->getUsageManager()->getFolder(), platform::dataDirectory() + "userdata");
  EXPECT_FALSE(PEUser::hasAnyUser());
}

TEST_F(PEUserTest, ClearEndsThePlayPeriodAndReopensStoresOnNextUse) {
  std::unique_ptr<PEUser> user = PEUser::create("kai");
  setMockTime("20240131-100000");
  user->onEnterForeground();
  EXPECT_EQ(user->getUsageManager()->getBeginAt(), 0) << "nothing to begin before the ledger is opened";
  user->getUsageManager()->beginTime(0);
  user->setSignedIn(true);
  user->forceRole(1);
  user->setScrollOffset("projects", 12.5f);
  user->setQuestScrollOffset(3, 4.0f);
  user->getUserBlockReportManager()->blockUser("tok", "Aki");
  setMockTime("20240131-100045");
  user->clear();
  EXPECT_FALSE(user->isSignedIn());
  EXPECT_EQ(user->getRole(), 0);
  EXPECT_FALSE(user->hasScrollOffset("projects"));
  EXPECT_EQ(user->getScrollOffset("projects"), 0.0f);
  EXPECT_EQ(user->getQuestScrollOffset(3), 0.0f);
  EXPECT_EQ(projectstest::readColumn(user->getUserDataFolder() + "/usage.db", "SELECT elapsed FROM usages"),
            std::vector<std::string>{"45"});
  ASSERT_NE(user->getUserBlockReportManager(), nullptr);
  EXPECT_TRUE(user->getUserBlockReportManager()->isBlockedUser("tok"));
  EXPECT_EQ(user->getUsageManager()->getBeginAt(), 0) << "a new ledger, no period open";
  user->onEnterForeground();
  EXPECT_NE(user->getUsageManager()->getBeginAt(), 0);
  user->onEnterBackground();
  EXPECT_EQ(user->getUsageManager()->getBeginAt(), 0);
}

TEST_F(PEUserTest, TheServerConfigurationTakesEachMember) {
  std::unique_ptr<PEUser> user = PEUser::create("kai");
  user->setServerConfig(picojson::object{{"max_upload_mbytes", picojson::value("50")},
                                         {"presigned_post", picojson::value(picojson::object())},
                                         {"remix_share_threshold", picojson::value("0.25")},
                                         {"app_id", picojson::value("jp.server")},
                                         {"app_name", picojson::value("School")}});
  EXPECT_EQ(user->getMaxUploadMbytes(), 50);
  EXPECT_TRUE(user->isPresignedPost());
  EXPECT_DOUBLE_EQ(user->getRemixShareThreshold(), 0.25);
  EXPECT_EQ(user->getServerAppId(), "jp.server");
  EXPECT_EQ(user->getAppName(), "School");
  user->setServerConfig(picojson::object{});
  EXPECT_EQ(user->getMaxUploadMbytes(), 20);
  EXPECT_FALSE(user->isPresignedPost());
  EXPECT_DOUBLE_EQ(user->getRemixShareThreshold(), 0.5);
  EXPECT_EQ(user->getServerAppId(), "jp.server") << "an absent app id leaves it alone";
  EXPECT_EQ(user->getAppName(), "");
}

TEST_F(PEUserTest, OpeningTheProjectServiceGivesTheListsTheStoreLacksTheirRows) {
  settings = halcytest::startSettingsWith(
      R"({"apiBaseUrl":"https://api.example.test","useCloud":1})",
      halcytest::catalogue({halcytest::catalogueList("projects", "MINE"), halcytest::catalogueList("course1", "COURSE", 3)}));
  std::unique_ptr<PEUser> user = PEUser::create("kai");
  writeText(user->getUserDataFolder() + "/course1.json", "[]");
  ASSERT_NE(user->getProjectManager(), nullptr);
  PEProjectDatabase* store = user->getProjectManager()->getDatabase();
  ASSERT_NE(store, nullptr);
  EXPECT_NE(store->findSelectorIdByName("course1"), 0) << "read from its list file";
  EXPECT_EQ(store->findSelectorIdByName("projects"), 0) << "no list file yet";
  // A new opening looks again.
  writeText(user->getUserDataFolder() + "/projects.json", "[]");
  user->resetProjectManager();
  EXPECT_NE(user->getProjectManager()->getDatabase()->findSelectorIdByName("projects"), 0);
}

}  // namespace
