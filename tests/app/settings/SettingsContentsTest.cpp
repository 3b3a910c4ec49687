#include <gtest/gtest.h>

#include <thread>

#include "app/settings/SettingsFixture.h"
#include "shell/AppDelegate.h"

namespace settingstest {
namespace {

std::vector<std::string> names(const std::vector<SelectorInfo>& selectors) {
  std::vector<std::string> out;
  for (const SelectorInfo& selector : selectors) out.push_back(selector.name);
  return out;
}

constexpr const char* kCatalogue = R"([
  {"name":"mine","type":"MINE","title":{"en":"Mine","ja":"マイ"},"unzip":[]},
  {"name":"english-only","type":"COURSE","title":{"en":"Only English"},"unzip":[]},
  {"name":"a","type":"COURSE","title":{"en":"A","ja":"A"},"description":{"en":"First","ja":"最初"},
   "color":"purple","stars":"12","days":3,"lesson":"7",
   "unzip":[{"id":"5","zip":"a.zip","json":"lists/a.json","lesson":2,"version":"1.2","collaboration":"0",
             "start_at":"5000000000","end_at":6000000000},
            {"id":6,"zip":"a2.zip","collaboration":"1"},
            {"id":7,"zip":"a3.zip","collaboration":"yes"},
            {"zip":"no-id.zip"}]},
  {"name":"b","type":"quest","title":{"en":"B","ja":"B"},"unzip":[],"dependencies":[{"name":"a","stars":3}]},
  {"name":"c","type":"QUEST_BASIC","title":{"en":"C","ja":"C"},"unzip":[],
   "dependencies":[{"name":"a","stars":"5"},{"name":"ghost","stars":1},{"name":"no stars"}]},
  {"name":"untitled","type":"SAMPLE","title":{"en":""},"unzip":[]},
  {"name":"no unzip","type":"SAMPLE","title":{"en":"X"}},
  {"name":7,"type":"SAMPLE","title":{"en":"X"},"unzip":[]},
  {"name":"title text","type":"SAMPLE","title":"X","unzip":[]},
  "not an object",
  {"name":"b","type":"SCHOOL","title":{"en":"B again"},"unzip":[]}
])";

TEST_F(SettingsTest, TheCatalogueKeepsReadableListsWithTheirRecords) {
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
  writeResource("contents.json", kCatalogue);
  Settings* settings = start("{}");
  const std::vector<SelectorInfo> lists = settings->getSelectors();
  // A number under "name" reads as its text, as every scalar does.
  EXPECT_EQ(names(lists), (std::vector<std::string>{"mine", "english-only", "a", "b", "c", "7", "b"}));
  SelectorInfo a;
  ASSERT_TRUE(settings->findSelector("a", a));
  EXPECT_EQ(a.type, COURSE);
  EXPECT_EQ(a.title, "A");
  EXPECT_EQ(a.description, "First");
  EXPECT_EQ(a.color, "purple");
  EXPECT_EQ(a.stars, 12);
  EXPECT_EQ(a.days, 3);
  EXPECT_EQ(a.lesson, 7);
  ASSERT_EQ(a.unzip.size(), 3u);  // the entry without an id is left out
  EXPECT_EQ(a.unzip[0].id, 5);
  EXPECT_EQ(a.unzip[0].zip, "custom/a.zip");
  EXPECT_EQ(a.unzip[0].json, "lists/a.json");
  EXPECT_EQ(a.unzip[0].lesson, 2);
  EXPECT_EQ(a.unzip[0].version, "1.2");
  EXPECT_FALSE(a.unzip[0].collaboration);
  EXPECT_EQ(a.unzip[0].startAt, 5000000000);
  EXPECT_EQ(a.unzip[0].endAt, 6000000000);
  EXPECT_EQ(a.unzip[1].lesson, 0);  // an archive's lesson defaults to 0
  EXPECT_TRUE(a.unzip[1].collaboration);
  EXPECT_TRUE(a.unzip[2].collaboration);
  EXPECT_EQ(a.dependents, (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(lists[2].dependents.empty());  // dependents live in the map only

  EXPECT_EQ(lists[0].lesson, 1);  // a list's lesson defaults to 1
  EXPECT_EQ(lists[3].type, MINE);  // "quest" in lower case is no kind
  EXPECT_EQ(lists[4].type, QUEST_BASIC);
  ASSERT_EQ(lists[4].dependencies.size(), 2u);  // the one without stars is left out
  EXPECT_EQ(lists[4].dependencies[0].stars, 5);
  SelectorInfo b;
  ASSERT_TRUE(settings->findSelector("b", b));
  EXPECT_EQ(b.type, SCHOOL);  // of two lists of one name the map keeps the later
  SelectorInfo ghost;
  ASSERT_TRUE(settings->findSelector("ghost", ghost));
  EXPECT_EQ(ghost.name, "");
  EXPECT_EQ(ghost.dependents, std::vector<std::string>{"c"});
  EXPECT_TRUE(settings->hasSelectorType(QUEST_BASIC));
  EXPECT_FALSE(settings->hasSelectorType(SHARED));
  EXPECT_TRUE(settings->hasMineSelector());
}

TEST_F(SettingsTest, AListTitledOnlyInEnglishIsLeftOutInJapanese) {
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  writeResource("contents.json", kCatalogue);
  Settings* settings = start("{}");
  EXPECT_EQ(names(settings->getSelectors()), (std::vector<std::string>{"mine", "a", "b", "c"}));
  SelectorInfo a;
  ASSERT_TRUE(settings->findSelector("a", a));
  EXPECT_EQ(a.description, "最初");
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
}

TEST_F(SettingsTest, OnlineTabsFollowTheServerAndTheClassroom) {
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
  writeResource("contents.json", R"([{"name":"projects","type":"MINE","title":{"en":"Mine"},"unzip":[]}])");
  struct Case {
    const char* label;
    const char* settings;
    std::vector<std::string> expected;
    // The user's own file: a custom server set on the developer page.
    const char* mySettings = "";
  };
  const std::vector<Case> cases = {
      {"no server", R"({"useCloud":1})", {"projects"}},
      {"a default server", R"({"apiBaseUrl":"http://127.0.0.1:1","useCloud":1})",
       {"projects", "works", "featured", "favorites"}},
      {"a default server and a classroom",
       R"({"apiBaseUrl":"http://127.0.0.1:1","classroomUrl":"http://127.0.0.1:1","useCloud":1})",
       {"projects", "works", "featured", "favorites", "assignments"}},
      {"a default server and a classroom, the server off",
       R"({"apiBaseUrl":"http://127.0.0.1:1","classroomUrl":"http://127.0.0.1:1","useCloud":0})",
       {"projects", "works", "featured", "favorites"}},
      {"only a classroom",
       R"({"classroomUrl":"http://127.0.0.1:1","useCloud":1})",
       {"projects", "assignments"}},
      {"a custom server",
       R"({"useCloud":1})",
       {"projects", "works", "featured", "favorites", "assignments"},
       R"({"apiBaseUrl":"http://127.0.0.1:2","classroomUrl":"http://127.0.0.1:2"})"},
      {"a custom server, the server off",
       R"({"useCloud":0})",
       {"projects"},
       R"({"apiBaseUrl":"http://127.0.0.1:2","classroomUrl":"http://127.0.0.1:2"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::removeFile(platform::getApplicationSupportPath("my-settings.json"));
    EXPECT_EQ(names(start(c.settings, c.mySettings)->getSelectors()), c.expected);
  }
  Settings* settings = Settings::getInstance();
  const SelectorInfo works = settings->getRecommendTab(0);
  EXPECT_EQ(works.type, SHARED);
  EXPECT_EQ(works.title, "Recent");
  EXPECT_EQ(works.description, "Check recently shared works!");
  EXPECT_EQ(works.lesson, 0);
  const SelectorInfo assignments = settings->getRecommendTab(3);
  EXPECT_EQ(assignments.name, "assignments");
  EXPECT_EQ(assignments.type, MINE);
  EXPECT_EQ(settings->getRecommendTab(1).title, "Featured");
  EXPECT_EQ(settings->getRecommendTab(2).title, "My Likes");
}

TEST_F(SettingsTest, AMissingOrForeignCatalogueGivesOnlyTheTabs) {
  for (const char* text : {"", R"({"name":"projects"})", R"([{"name":"a","type":"MINE","title":{"en":"A"},"unzip":[]},)"}) {
    SCOPED_TRACE(text);
    writeResource("contents.json", text);
    const std::vector<SelectorInfo> lists = start(R"({"apiBaseUrl":"http://127.0.0.1:1"})")->getSelectors();
    const size_t fileLists = std::string(text).find("unzip") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lists.size(), fileLists + 3);
  }
}

TEST_F(SettingsTest, CatalogueLookupsAreSafeWhileAnotherThreadReloads) {
  writeResource("contents.json", kCatalogue);
  Settings* settings = start("{}");
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop) {
      SelectorInfo a;
      if (settings->findSelector("a", a)) {
        EXPECT_EQ(a.unzip.size(), 3u);
      }
      EXPECT_EQ(settings->getSelectors().size(), 7u);
    }
  });
  for (int i = 0; i < 200; ++i) settings->loadContents();
  stop = true;
  reader.join();
}

TEST_F(SettingsTest, CourseColoursIconsAndIdPolicies) {
  EXPECT_EQ(Settings::getCourseColor("purple"), engine::Color3B(180, 165, 255));
  EXPECT_EQ(Settings::getCourseColor("green"), engine::Color3B(117, 225, 116));
  EXPECT_EQ(Settings::getCourseColor("gray"), engine::Color3B(234, 234, 234));
  EXPECT_EQ(Settings::getCourseColor("Purple"), engine::Color3B(255, 255, 255));
  EXPECT_EQ(Settings::getCourseIconFile(""), "star.png");
  EXPECT_EQ(Settings::getCourseSmallIconFile(""), "star_small.png");
  EXPECT_EQ(Settings::getCourseIconFile("nosuchcolour"), "star.png");
  EXPECT_EQ(Settings::getCourseSmallIconFile("nosuchcolour"), "star_small.png");

  SelectorInfo mine;
  SelectorInfo shared;
  shared.type = SHARED;
  EXPECT_TRUE(Settings::isProtectableSelector(mine));
  EXPECT_FALSE(Settings::isProtectableSelector(shared));
  const struct {
    int64_t id;
    bool outside;
    bool adjust;
  } ranges[] = {{19999999, true, false}, {20000000, false, false}, {20000001, false, true},
                {29999999, false, true}, {30000000, true, false}};
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(Settings::isOutsideMyProjectRange(shared, r.id), r.outside);
    EXPECT_EQ(Settings::canAdjustLevel(r.id), r.adjust);
  }
  const struct {
    int64_t id;
    bool mineCopy;
  } templates[] = {{10000299, false}, {10000300, true}, {10000301, false}, {10000399, true}, {10000400, false}};
  for (const auto& t : templates) {
    SCOPED_TRACE(t.id);
    EXPECT_EQ(Settings::isTemplateCopy(mine, t.id), t.mineCopy);
    EXPECT_FALSE(Settings::isTemplateCopy(shared, t.id));
  }
  EXPECT_EQ(Settings::selectorTypeFromName("QUEST_ADVANCED"), QUEST_ADVANCED);
  EXPECT_EQ(Settings::selectorTypeFromName("collaboration"), MINE);
}

}  // namespace
}  // namespace settingstest
