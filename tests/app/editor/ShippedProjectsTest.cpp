// The projects the application ships, installed from its content archives
// into a fresh user's data folder by the project service as a list's load
// installs them, then opened in the programming scene in English and in
// Japanese: each opens with its language's file, writes back exactly the
// bytes it came with, calls only blocks its characters have, and plays for a
// few seconds without stopping a program; the lessons that reward playing
// give their stars. The tutorial course's first lesson is kept as a
// screenshot with its palette, which offers the blocks the lesson names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "utils/PEJsonUtils.h"

namespace editortest {
namespace {

struct Language {
  bool japanese;
};

void PrintTo(const Language& language, std::ostream* out) { *out << (language.japanese ? "Japanese" : "English"); }

// A shipped project as its list names it.
struct Shipped {
  int id;
  SelectorInfo selector;
};

// The names a program calls: listeners, blocks, and blocks given as arguments
// or nested inside other blocks.
void collectCalls(const picojson::value& block, std::set<std::string>& names) {
  if (block.is<picojson::array>()) {
    for (const picojson::value& each : block.get<picojson::array>()) collectCalls(each, names);
    return;
  }
  if (!block.is<picojson::object>()) return;
  const picojson::object& object = block.get<picojson::object>();
  auto member = object.find("call");
  if (member != object.end() && member->second.is<std::string>()) names.insert(member->second.get<std::string>());
  for (const char* nested : {"callArgs", "children", "else", "program", "programs"}) {
    auto inner = object.find(nested);
    if (inner != object.end()) collectCalls(inner->second, names);
  }
}

class ShippedProjectsTest : public ShippedLibrarySceneTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    ShippedLibrarySceneTest::SetUp();
    AppDelegate* app = AppDelegate::getInstance();
    app->setLanguage(GetParam().japanese ? engine::LanguageType::JAPANESE : engine::LanguageType::ENGLISH);
    // A profile nobody has used: no data folder yet.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    app->setCurrentUser(std::string("shipped-") + (GetParam().japanese ? "ja-" : "en-") + test->name());
    platform::removeFile(app->getUserDataFolder(""));
    // The catalogue as a start copies it from the bundle.
    Settings::destroyInstance();
    Settings::getInstance()->setFontName("");
    Settings::getInstance()->setAllowChangeFont(true);
  }

  void TearDown() override {
    ShippedLibrarySceneTest::TearDown();
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    Settings::destroyInstance();
  }

  // Every list's archives installed through the project service, as the load
  // of each list installs them; answers the projects of the lists' files.
  std::vector<Shipped> installEverything() {
    std::vector<Shipped> shipped;
    for (const SelectorInfo& selector : Settings::getInstance()->getSelectors()) {
      for (const SelectorInfo::UnzipEntry& entry : selector.unzip) {
        EXPECT_TRUE(PEProjectManager::unzipContentArchive(entry.zip)) << entry.zip;
        EXPECT_FALSE(entry.json.empty()) << entry.zip << " brings no list";
        EXPECT_TRUE(PEProjectManager::addProjectsJson(entry, selector.name)) << entry.zip;
      }
      if (selector.unzip.empty()) continue;
      const std::string list =
          EditorProject::readText(AppDelegate::getInstance()->getSelectorJsonPath(selector.name));
      picojson::value document;
      EXPECT_TRUE(picojson::parse(document, list).empty()) << selector.name;
      for (const picojson::value& entry : PEProjectDatabase::getProjectsArray(document)) {
        shipped.push_back({std::stoi(entry.get("id").to_str()), selector});
      }
    }
    return shipped;
  }

  // Opens a shipped project in a new programming scene.
  void openShipped(const Shipped& shipped) {
    project->release();
    project = PEProjectRef::create(shipped.id, "");
    project->retain();
    project->setSelectorInfo(shipped.selector);
    openScene();
  }

  static std::vector<int> ids(const std::vector<Shipped>& shipped, const std::string& list) {
    std::vector<int> found;
    for (const Shipped& each : shipped) {
      if (each.selector.name == list) found.push_back(each.id);
    }
    return found;
  }
};

TEST_P(ShippedProjectsTest, TheCatalogueListsTheTutorialFirstAndTheListsTheScreensName) {
  const std::vector<SelectorInfo> selectors = Settings::getInstance()->getSelectors();
  ASSERT_FALSE(selectors.empty());
  EXPECT_EQ(selectors.front().name, "tutorial");
  EXPECT_EQ(selectors.front().type, COURSE);
  EXPECT_EQ(selectors.front().title, GetParam().japanese ? "はじめの いっぽ" : "First steps");
  const std::vector<Shipped> shipped = installEverything();
  // The course a child can finish: a few short lessons in order.
  EXPECT_EQ(ids(shipped, "tutorial"), (std::vector<int>{10000011, 10000021, 10000031}));
  EXPECT_EQ(ids(shipped, "projects"), (std::vector<int>{10000300, 10000301, 10000302}));
  EXPECT_EQ(ids(shipped, "projects1"), (std::vector<int>{10000002}));
  bool hasSamples = false;
  for (const SelectorInfo& selector : selectors) hasSamples = hasSamples || selector.type == SAMPLE;
  EXPECT_TRUE(hasSamples);
  // Every project brings its thumbnail.
  for (const Shipped& each : shipped) {
    const std::string folder = AppDelegate::getInstance()->getProjectFolder(each.id, each.selector.name);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(folder + "/thumbnail.png")) << each.id;
  }
}

TEST_P(ShippedProjectsTest, EveryProjectOpensWritesBackUnchangedAndPlays) {
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  const std::vector<Shipped> shipped = installEverything();
  ASSERT_GE(shipped.size(), 7u);
  // Lessons that give their stars to a child who presses play and watches.
  const std::map<int, int> starsForWatching = {{10000011, 3}, {10000021, 3}};
  for (const Shipped& each : shipped) {
    SCOPED_TRACE("project " + std::to_string(each.id));
    openShipped(each);
    ASSERT_NE(editor, nullptr);
    const std::string fileName = GetParam().japanese ? "/project-ja.json" : "/project.json";
    ASSERT_GE(editor->projectJsonPath.size(), fileName.size());
    EXPECT_EQ(editor->projectJsonPath.substr(editor->projectJsonPath.size() - fileName.size()), fileName);
    const std::string file = EditorProject::readText(editor->projectJsonPath);
    EXPECT_EQ(editor->serializeProject(), file);

    // Every block a program calls is one its character has.
    picojson::value document;
    ASSERT_TRUE(picojson::parse(document, file).empty());
    const picojson::array& characters = document.get("characters").get<picojson::array>();
    ASSERT_FALSE(characters.empty());
    for (const picojson::value& entry : characters) {
      PECharacter* character = editor->findCharacter(std::stoi(entry.get("attributes").get("id").to_str()));
      ASSERT_NE(character, nullptr);
      std::set<std::string> calls;
      collectCalls(entry.get("programs"), calls);
      for (const std::string& name : calls)
        EXPECT_NE(character->findDefinition(name), nullptr) << character->getName() << " calls " << name;
    }

    const size_t stopsBefore = log.count(" stopped: ");
    const size_t unhandledBefore = log.count("unhandled type");
    ASSERT_TRUE(editor->onButtonTappedStartProgram());
    // Long enough for the lessons that reward watching to end.
    auto stars = starsForWatching.find(each.id);
    frames((stars == starsForWatching.end() ? 3 : 6) * 60);
    EXPECT_EQ(log.count(" stopped: "), stopsBefore);
    EXPECT_EQ(log.count("unhandled type"), unhandledBefore);
    EXPECT_EQ(editor->getStar(), stars == starsForWatching.end() ? 0 : stars->second);
    editor->onButtonTappedStopProgram();
    frames(2);
    closeScene();
  }
}

TEST_P(ShippedProjectsTest, TheFirstLessonOffersItsBlocksFromTheShippedLibrary) {
  const std::vector<Shipped> shipped = installEverything();
  ASSERT_FALSE(shipped.empty());
  const Shipped& first = shipped.front();
  ASSERT_EQ(first.selector.name, Settings::getInstance()->getSelectors().front().name);
  openShipped(first);
  ASSERT_NE(editor, nullptr);
  picojson::value document;
  ASSERT_TRUE(picojson::parse(document, EditorProject::readText(editor->projectJsonPath)).empty());
  const picojson::value& lessonCharacter = document.get("characters").get(0);
  PECharacter* character = editor->findCharacter(std::stoi(lessonCharacter.get("attributes").get("id").to_str()));
  ASSERT_NE(character, nullptr);
  openCodeView(character);
  frames(2);
  PEBlockPickerLayer* palette = editor->getBlockPicker();
  ASSERT_NE(palette, nullptr);
  // The project's list of blocks, in its order, from the library the
  // application ships (whose headers are in the interface's language).
  std::vector<std::string> offered;
  for (PEBlock* block : palette->getShownList()) offered.push_back(block->getName());
  EXPECT_EQ(offered, (std::vector<std::string>{"~onStart", "@say", "@forwardN"}));
  screenshot(GetParam().japanese ? "tutorial-first-lesson-ja" : "tutorial-first-lesson-en");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedProjectsTest,
                         ::testing::Values(Language{false}, Language{true}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(info.param.japanese ? "Japanese" : "English");
                         });

}  // namespace
}  // namespace editortest
