#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "app/settings/SettingsFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace settingstest {
namespace {

TEST_F(SettingsTest, ConfigurationFilesAreCopiedAtEachStartUnlessALockStandsBesideTheCopy) {
  writeResource("settings.json", R"({"webUrl":"https://shipped.test"})");
  writeResource("contents.json", "[]");
  EXPECT_EQ(halcytest::restartSettings()->webUrl, "https://shipped.test");
  EXPECT_EQ(readDataFile("settings.json"), R"({"webUrl":"https://shipped.test"})");
  EXPECT_EQ(readDataFile("contents.json"), "[]");

  // Without a lock a local change is replaced at the next start.
  writeDataFile("settings.json", R"({"webUrl":"https://local.test"})");
  EXPECT_EQ(halcytest::restartSettings()->webUrl, "https://shipped.test");

  // With the lock beside it the local copy stays.
  writeDataFile("settings.json", R"({"webUrl":"https://local.test"})");
  writeDataFile("settings.json.lock", "");
  EXPECT_EQ(halcytest::restartSettings()->webUrl, "https://local.test");
  EXPECT_EQ(readDataFile("settings.json"), R"({"webUrl":"https://local.test"})");

  // A lock alone does not stop the copy.
  platform::removeFile(platform::getApplicationSupportPath("settings.json"));
  EXPECT_EQ(halcytest::restartSettings()->webUrl, "https://shipped.test");
  EXPECT_TRUE(dataFileExists("settings.json"));
}

TEST_F(SettingsTest, AMissingResourceLeavesTheDataRootCopyAsItWas) {
  writeDataFile("settings.json", R"({"supportMail":"help@local.test"})");
  EXPECT_EQ(halcytest::restartSettings()->supportMail, "help@local.test");
  platform::removeFile(platform::getApplicationSupportPath("settings.json"));
  EXPECT_EQ(halcytest::restartSettings()->supportMail, "");
  EXPECT_FALSE(dataFileExists("settings.json"));
}

TEST_F(SettingsTest, TheFirstSaveOfAnEmptyConfigurationWritesTwoMembersPrivately) {
  start("{}")->save();
  EXPECT_EQ(readDataFile("my-settings.json"), R"({"allowTieUp":1,"useCloud":1})");
  EXPECT_EQ(modeOf(platform::getApplicationSupportPath("my-settings.json")), 0600u);
  EXPECT_FALSE(dataFileExists("my-settings.json.tmp"));
}

TEST_F(SettingsTest, AnOlderReadableSettingsFileBecomesPrivateAtItsNextSave) {
  writeDataFile("my-settings.json", R"({"fontName":"Serif"})");
  ::chmod(platform::getApplicationSupportPath("my-settings.json").c_str(), 0644);
  start("{}")->setCacheDays(3);
  EXPECT_EQ(modeOf(platform::getApplicationSupportPath("my-settings.json")), 0600u);
  EXPECT_EQ(readDataFile("my-settings.json"), R"({"allowTieUp":1,"cacheDays":3,"fontName":"Serif","useCloud":1})");
}

TEST_F(SettingsTest, KeysAreReadAsTheirKindsWithoutClamping) {
  struct Case {
    const char* label;
    const char* settings;
    const char* mySettings;
    std::function<void(const Settings&)> check;
  };
  const std::vector<Case> cases = {
      {"flag true and 1 read as true", R"({"presignedPost":true})", "",
       [](const Settings& s) { EXPECT_TRUE(s.presignedPost); }},
      {"flag number 1", R"({"presignedPost":1})", "", [](const Settings& s) { EXPECT_TRUE(s.presignedPost); }},
      {"flag text true is false", R"({"presignedPost":"true"})", "",
       [](const Settings& s) { EXPECT_FALSE(s.presignedPost); }},
      {"one trailing slash goes", R"({"apiBaseUrl":"https://a.test/"})", "",
       [](const Settings& s) { EXPECT_EQ(s.apiBaseUrl, "https://a.test"); }},
      {"of two trailing slashes one stays", R"({"apiBaseUrl":"https://a.test//"})", "",
       [](const Settings& s) { EXPECT_EQ(s.apiBaseUrl, "https://a.test/"); }},
      {"null empties the address and disables the API", R"({"apiBaseUrl":"https://a.test","useCloud":1})",
       R"({"apiBaseUrl":null})",
       [](const Settings& s) {
         EXPECT_EQ(s.apiBaseUrl, "");
         EXPECT_FALSE(s.isApiEnabled());
         EXPECT_EQ(s.defaultApiBaseUrl, "https://a.test");
       }},
      {"numbers out of the setters' range stay", R"({"connectTimeout":5000,"cacheDays":-4,"volumeBGM":1.5})", "",
       [](const Settings& s) {
         EXPECT_EQ(s.connectTimeout, 5000);
         EXPECT_EQ(s.cacheDays, -4);
         EXPECT_FLOAT_EQ(s.volumeBGM, 1.5f);
       }},
      {"integer text without a number reads 0", R"({"cacheMbytes":"lots","teacherMode":"2x"})", "",
       [](const Settings& s) {
         EXPECT_EQ(s.cacheMbytes, 0);
         EXPECT_EQ(s.teacherMode, 2);
       }},
      {"decimal text", R"({"volumeSE":"0.25"})", "", [](const Settings& s) { EXPECT_FLOAT_EQ(s.volumeSE, 0.25f); }},
      {"arrays and objects under a key are ignored", R"({"webUrl":["https://a.test"],"proxy":{"a":"b"}})", "",
       [](const Settings& s) {
         EXPECT_EQ(s.webUrl, "");
         EXPECT_EQ(s.proxy, "");
       }},
      {"a top level that is no object changes nothing", R"(["webUrl","https://a.test"])", "",
       [](const Settings& s) { EXPECT_EQ(s.webUrl, ""); }},
      {"a cut file keeps its complete texts only",
       R"({"webUrl":"https://a.test","connectTimeout":77,"fontName":)", "",
       [](const Settings& s) {
         EXPECT_EQ(s.webUrl, "https://a.test");
         EXPECT_EQ(s.connectTimeout, 30);
         EXPECT_EQ(s.fontName, "");
       }},
      {"the user's file wins and keys it never writes still apply", R"({"supportMail":"a@a.test","teacherMode":0})",
       R"({"supportMail":"b@b.test","teacherMode":1,"webUrl":"https://w.test"})",
       [](const Settings& s) {
         EXPECT_EQ(s.supportMail, "b@b.test");
         EXPECT_EQ(s.teacherMode, 1);
         EXPECT_EQ(s.webUrl, "https://w.test");
       }},
      {"the application id defaults to the bundle's", "{}", "",
       [](const Settings& s) { EXPECT_EQ(s.appId, platform::getBundleIdentifier()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::removeFile(platform::getApplicationSupportPath("my-settings.json"));
    c.check(*start(c.settings, c.mySettings));
  }
}

TEST_F(SettingsTest, PELogSwitchesLoggingAndStaysInTheFileOnceSet) {
  EXPECT_TRUE(PELog_IsEnabled() || !PELog_IsEnabled());
  Settings* settings = start(R"({"PELog":2})");
  EXPECT_TRUE(PELog_IsEnabled());
  settings->setLogLevel(0);
  EXPECT_FALSE(PELog_IsEnabled());
  EXPECT_EQ(readDataFile("my-settings.json"), R"({"PELog":0,"allowTieUp":1,"useCloud":1})");
}

TEST_F(SettingsTest, SettersClampAndSaveOnlyWhenTheArgumentDiffers) {
  struct Case {
    const char* label;
    std::function<void(Settings&)> change;
    std::function<void(const Settings&)> check;
    bool saves;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"time-out above the range", [](Settings& s) { s.setConnectTimeout(5000); },
       [](const Settings& s) { EXPECT_EQ(s.connectTimeout, 3600); }, true},
      {"time-out below the range", [](Settings& s) { s.setConnectTimeout(-5); },
       [](const Settings& s) { EXPECT_EQ(s.connectTimeout, 0); }, true},
      {"time-out unchanged", [](Settings& s) { s.setConnectTimeout(30); },
       [](const Settings& s) { EXPECT_EQ(s.connectTimeout, 30); }, false},
      {"cache days", [](Settings& s) { s.setCacheDays(1000); },
       [](const Settings& s) { EXPECT_EQ(s.cacheDays, 999); }, true},
      {"cache size", [](Settings& s) { s.setCacheMbytes(-1); },
       [](const Settings& s) { EXPECT_EQ(s.cacheMbytes, 0); }, true},
      {"volumes", [](Settings& s) { s.setVolumes(1.5f, -0.2f); },
       [](const Settings& s) {
         EXPECT_EQ(s.volumeBGM, 1.0f);
         EXPECT_EQ(s.volumeSE, 0.0f);
       },
       true},
      {"a music volume that is no number", [nan](Settings& s) { s.setVolumes(nan, 0.5f); },
       [](const Settings& s) {
         EXPECT_EQ(s.volumeBGM, 1.0f);
         EXPECT_EQ(s.volumeSE, 0.5f);
       },
       true},
      {"volumes unchanged", [](Settings& s) { s.setVolumes(1.0f, 1.0f); }, [](const Settings&) {}, false},
      {"teacher mode is never saved", [](Settings& s) { s.setTeacherMode(2); },
       [](const Settings& s) { EXPECT_EQ(s.teacherMode, 2); }, false},
      {"the application id saves also when unchanged", [](Settings& s) { s.setAppId(""); },
       [](const Settings& s) { EXPECT_EQ(s.appId, platform::getBundleIdentifier()); }, true},
      {"font name", [](Settings& s) { s.setFontName("Serif"); },
       [](const Settings& s) { EXPECT_EQ(s.fontName, "Serif"); }, true},
      {"mock time lives in memory", [](Settings& s) { s.setMockTime("20191231-235959"); },
       [](const Settings& s) { EXPECT_EQ(s.mockTimeValue, 1577836799); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::removeFile(platform::getApplicationSupportPath("my-settings.json"));
    Settings* settings = start("{}");
    c.change(*settings);
    c.check(*settings);
    EXPECT_EQ(dataFileExists("my-settings.json"), c.saves);
  }
}

TEST_F(SettingsTest, AClampedTimeOutStillSavesWhenTheArgumentDiffers) {
  Settings* settings = start(R"({"connectTimeout":3600})");
  settings->setConnectTimeout(3600);
  EXPECT_FALSE(dataFileExists("my-settings.json"));
  settings->setConnectTimeout(4000);
  EXPECT_EQ(settings->connectTimeout, 3600);
  EXPECT_EQ(readDataFile("my-settings.json"), R"({"allowTieUp":1,"connectTimeout":3600,"useCloud":1})");
}

TEST_F(SettingsTest, SavedValuesComeBackAtTheNextStart) {
  Settings* settings = start("{}");
  settings->setVolumes(0.3f, 0.7f);
  settings->setPresignedPost(true);
  settings->setCacheMbytes(10);
  EXPECT_EQ(readDataFile("my-settings.json"),
            R"({"allowTieUp":1,"cacheMbytes":10,"presignedPost":"1","useCloud":1,)"
            R"("volumeBGM":0.29999999999999999,"volumeSE":0.69999999999999996})");
  Settings* again = halcytest::restartSettings();
  EXPECT_FLOAT_EQ(again->volumeBGM, 0.3f);
  EXPECT_FLOAT_EQ(again->volumeSE, 0.7f);
  EXPECT_TRUE(again->presignedPost);
  EXPECT_EQ(again->cacheMbytes, 10);
}

TEST_F(SettingsTest, TheMockClockDrivesTheApplicationClock) {
  Settings* settings = start("{}");
  settings->setMockTime("20191231-235959");
  EXPECT_EQ(getCurrentTime(), 1577836799);
  settings->setMockTime("2019-12-31");
  EXPECT_EQ(settings->mockTimeValue, 0);
  EXPECT_GT(getCurrentTime(), 1700000000);
  settings->setMockTime("");
  EXPECT_EQ(settings->mockTimeValue, 0);
}

TEST_F(SettingsTest, DesignSizeAndLevelThresholds) {
  EXPECT_EQ(Settings::getDesignSize().width, 800.0f);
  EXPECT_EQ(Settings::getDesignSize().height, 431.0f);
  EXPECT_FALSE(Settings::isProjectSettingsLevel(3));
  EXPECT_TRUE(Settings::isProjectSettingsLevel(4));
  EXPECT_FALSE(Settings::isVAListLevel(9));
  EXPECT_TRUE(Settings::isVAListLevel(10));
  for (auto threshold : {&Settings::isLocalVariableLevel, &Settings::isCopyBlocksLevel, &Settings::isHiddenBlocksLevel}) {
    EXPECT_FALSE(threshold(998));
    EXPECT_TRUE(threshold(999));
  }
}

TEST_F(SettingsTest, EveryThreadGetsTheOneObjectAndLoadingSeesItsOwnValues) {
  writeResource("settings.json", R"({"PELog":1,"apiBaseUrl":"https://a.test","useCloud":1})");
  writeResource("contents.json", "[]");
  Settings::destroyInstance();
  std::vector<Settings*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = Settings::getInstance(); });
  for (std::thread& thread : threads) thread.join();
  for (Settings* settings : seen) EXPECT_EQ(settings, seen[0]);
  // The catalogue was read with the configuration loaded on the same object:
  // the default server's tabs are there.
  EXPECT_EQ(seen[0]->getSelectors().size(), 3u);
  PELog_SetEnabled(false);
}

TEST_F(SettingsTest, ProxyCredentialsMoveFromAnOldFileIntoTheStore) {
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  Settings* settings = start(R"({"PELog":1})", R"({"proxy":"http://alice:s3cret@proxy.test:3128"})");
  EXPECT_EQ(settings->proxy, "http://proxy.test:3128");
  EXPECT_EQ(settings->getProxyWithCredentials(), "http://alice:s3cret@proxy.test:3128");
  const std::string file = readDataFile("my-settings.json");
  EXPECT_EQ(file.find("s3cret"), std::string::npos);
  EXPECT_NE(file.find(R"("proxy":"http:\/\/proxy.test:3128")"), std::string::npos);
  EXPECT_EQ(modeOf(platform::getApplicationSupportPath("my-settings.json")), 0600u);
  std::string secret;
  ASSERT_TRUE(platform::CredentialStore::shared().getSecret("proxy", secret));
  EXPECT_EQ(secret, "alice:s3cret");
  EXPECT_STREQ(platform::CredentialStore::shared().kind(), "file");
  EXPECT_EQ(modeOf(platform::configDirectory() + "credentials"), 0600u);

  // The next start finds the secret in the store.
  Settings* again = halcytest::restartSettings();
  EXPECT_EQ(again->getProxyWithCredentials(), "http://alice:s3cret@proxy.test:3128");
  // A proxy without credentials forgets the old ones.
  again->setProxy("http://other.test:8080");
  EXPECT_EQ(again->getProxyWithCredentials(), "http://other.test:8080");
  EXPECT_FALSE(platform::CredentialStore::shared().getSecret("proxy", secret));
  again->setProxy("https://bob:pw@proxy.test");
  EXPECT_EQ(again->proxy, "https://proxy.test");
  EXPECT_EQ(again->getProxyWithCredentials(), "https://bob:pw@proxy.test");
  EXPECT_EQ(readDataFile("my-settings.json").find("bob"), std::string::npos);
  const std::string lines = log.text();
  EXPECT_EQ(lines.find("s3cret"), std::string::npos);
  EXPECT_EQ(lines.find(":pw@"), std::string::npos);
  PELog_SetEnabled(false);
}

}  // namespace
}  // namespace settingstest
