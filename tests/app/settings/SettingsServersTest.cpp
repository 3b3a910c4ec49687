/*
 * Checks which server addresses the settings end up with, and which kinds of service count as
 * enabled, after a start and after a change of the API address. Tests write their configuration
 * through the fixture's start(), change the settings object it returns, then read its fields or
 * the saved "my-settings.json". A further restartSettings() without start() writes no file, so it
 * shows what the saved overrides alone bring back on top of the configuration.
 */
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>

#include "app/settings/SettingsFixture.h"

namespace settingstest {
namespace {

TEST_F(SettingsTest, TheBundlesConfigurationStaysOfflineUntilTheDeveloperPageNamesAServer) {
  writeResource("settings.json", "");
  // The application's own file, as shipped.
  std::ifstream shipped(halcytest::sourceDirectory() + "/Resources/custom/settings.json");
  std::stringstream text;
  text << shipped.rdbuf();
  // The catalogue must be in place before start() restarts the settings. It lists only the
  // player's own projects, so "works" can be found later only if the server's address brings it
  // in.
  writeResource("contents.json", R"([{"name":"projects","type":"MINE","title":{"en":"Mine"},"unzip":[]}])");
  Settings* settings = start(text.str());
  EXPECT_EQ(settings->apiBaseUrl, "");
  EXPECT_FALSE(settings->isApiEnabled());
  EXPECT_FALSE(settings->hasDefaultServer());
  SelectorInfo works;
  EXPECT_FALSE(settings->findSelector("works", works));

  // The developer page's custom server is used at once, and the shared works'
  // lists come with it; so they do after a restart.
  settings->setApiBaseUrl("http://127.0.0.1:8765");
  EXPECT_TRUE(settings->isApiEnabled());
  // The lists are loaded again after the address has changed; the lookup above, made without a
  // server, found no "works".
  EXPECT_TRUE(settings->loadContents()->findSelector("works", works));
  EXPECT_EQ(works.type, SHARED);
  EXPECT_TRUE(halcytest::restartSettings()->isApiEnabled());
}

TEST_F(SettingsTest, TheApiAddressChoosesTheEnvironmentOfEveryKind) {
  struct Case {
    const char* label;
    std::string argument;
    std::string api, contest, classroom, space;
    const char* saved;  // my-settings.json afterwards
  };
  const std::string custom = "http://127.0.0.1:8765";
  const std::vector<Case> cases = {
      {"production with a trailing slash", std::string(HALCY_PRODUCTION_API_URL) + "/", HALCY_PRODUCTION_API_URL,
       HALCY_PRODUCTION_CONTEST_URL, HALCY_PRODUCTION_CLASSROOM_URL, HALCY_PRODUCTION_SPACE_URL, nullptr},
      {"staging followed by a path", std::string(HALCY_STAGING_API_URL) + "/v2", std::string(HALCY_STAGING_API_URL) + "/v2",
       HALCY_STAGING_CONTEST_URL, HALCY_STAGING_CLASSROOM_URL, HALCY_STAGING_SPACE_URL, nullptr},
      {"development", HALCY_DEVELOPMENT_API_URL, HALCY_DEVELOPMENT_API_URL, HALCY_DEVELOPMENT_CONTEST_URL,
       HALCY_DEVELOPMENT_CLASSROOM_URL, HALCY_DEVELOPMENT_SPACE_URL, nullptr},
      {"a custom server serves every kind", custom + "/", custom, custom, custom, custom,
       R"({"allowTieUp":1,"apiBaseUrl":"http:\/\/127.0.0.1:8765","classroomUrl":"http:\/\/127.0.0.1:8765",)"
       R"("contestUrl":"http:\/\/127.0.0.1:8765","spaceUrl":"http:\/\/127.0.0.1:8765","useCloud":1})"},
      {"the empty text returns to the configuration", "", "https://configured.test", "https://contest.configured.test",
       "", "https://configured.test/space", R"({"allowTieUp":1,"useCloud":1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // start() leaves an existing "my-settings.json" alone when given no second text, so the
    // previous case's server would otherwise carry over into this one.
    platform::removeFile(platform::getApplicationSupportPath("my-settings.json"));
    Settings* settings = start(R"({"apiBaseUrl":"https://configured.test","contestUrl":"https://contest.configured.test",)"
                               R"("spaceUrl":"https://configured.test/space","webUrl":"https://web.test"})");
    settings->setApiBaseUrl(c.argument);
    EXPECT_EQ(settings->apiBaseUrl, c.api);
    EXPECT_EQ(settings->contestUrl, c.contest);
    EXPECT_EQ(settings->classroomUrl, c.classroom);
    EXPECT_EQ(settings->spaceUrl, c.space);
    EXPECT_EQ(settings->webUrl, "https://web.test");
    if (c.saved != nullptr) {
      // The whole text is compared, so the order of the keys and the escaped slashes matter too.
      EXPECT_EQ(readDataFile("my-settings.json"), c.saved);
    }
    // Whatever was saved reads back the same at the next start.
    Settings* again = halcytest::restartSettings();
    EXPECT_EQ(again->apiBaseUrl, c.api);
    EXPECT_EQ(again->spaceUrl, c.space);
  }
}

TEST_F(SettingsTest, SwitchingBackToTheConfiguredServerLeavesNoEndpointKeys) {
  Settings* settings = start(R"({"apiBaseUrl":"http://127.0.0.1:1","contestUrl":"http://127.0.0.1:1",)"
                             R"("classroomUrl":"http://127.0.0.1:1","spaceUrl":"http://127.0.0.1:1","useCloud":1})");
  settings->setApiBaseUrl(HALCY_STAGING_API_URL);
  EXPECT_NE(readDataFile("my-settings.json").find("apiBaseUrl"), std::string::npos);
  // The slash is dropped before the comparison with the configuration. All four configured
  // addresses are this same server, so no kind differs from its default and none is saved.
  settings->setApiBaseUrl("http://127.0.0.1:1/");
  EXPECT_EQ(readDataFile("my-settings.json"), R"({"allowTieUp":1,"useCloud":1})");
}

TEST_F(SettingsTest, KindsAreEnabledOnlyWithTheServerInUseAndAnHttpAddress) {
  Settings* settings = start(R"({"apiBaseUrl":"http://127.0.0.1:1","webUrl":"https://web.test",)"
                             R"("spaceUrl":"httpanything","contestUrl":"ftp://c.test","classroomUrl":"","useCloud":1})");
  EXPECT_TRUE(settings->isApiEnabled());
  EXPECT_TRUE(settings->isWebEnabled());
  EXPECT_TRUE(settings->isSpaceEnabled());  // only the four letters count
  EXPECT_FALSE(settings->isContestEnabled());
  EXPECT_FALSE(settings->isClassroomEnabled());
  EXPECT_TRUE(settings->hasDefaultServer());
  // Turning the cloud off disables the kinds but keeps their addresses, so the configured server
  // is still reported.
  settings->setUseCloud(0);
  EXPECT_FALSE(settings->isApiEnabled());
  EXPECT_FALSE(settings->isWebEnabled());
  EXPECT_FALSE(settings->isSpaceEnabled());
  EXPECT_TRUE(settings->hasDefaultServer());
  EXPECT_FALSE(settings->hasSupportMail());
}

TEST_F(SettingsTest, PresignedPostsAreForUnknownOrLargeUploads) {
  Settings* settings = start("{}");
  const struct {
    uint64_t size;
    bool on;
    bool expected;
  } cases[] = {{0, true, true},     {1048576, true, false}, {1048577, true, true},
               {1, true, false},    {0, false, false},      {1048577, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    settings->setPresignedPost(c.on);
    EXPECT_EQ(settings->shouldUsePresignedPost(c.size), c.expected);
  }
}

}  // namespace
}  // namespace settingstest
