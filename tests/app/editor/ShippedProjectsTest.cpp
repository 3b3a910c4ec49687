// The projects the application ships, installed from its content archives
// into a fresh user's data folder by the project service as a list's load
// installs them, then opened in the programming scene in English and in
// Japanese: each opens with its language's file, writes back exactly the
// bytes it came with, calls only blocks its characters have, and plays for a
// few seconds without stopping a program and without giving a star. Every
// lesson gives its stars only when the child does what its description asks:
// played as shipped it gives none, done as asked it gives three, and a change
// beside the point gives none either. The tutorial course's first lesson is
// kept as a screenshot with its palette, which offers the blocks the lesson
// names.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    frames(3 * 60);
    EXPECT_EQ(log.count(" stopped: "), stopsBefore);
    EXPECT_EQ(log.count("unhandled type"), unhandledBefore);
    EXPECT_EQ(editor->getStar(), 0);
    editor->onButtonTappedStopProgram();
    frames(2);
    closeScene();
  }
}

// What a child does to a lesson, as the lesson's description asks or beside
// the point: a change to the first program a student sees (its blocks as the
// project file holds them), or a tap on the lesson's character while it plays.
struct LessonTry {
  int id;
  const char* what;
  std::function<void(picojson::array& program)> change;
  bool tapCharacter;
  int stars;
};

picojson::value callBlock(const std::string& name, const std::vector<std::string>& args) {
  picojson::object call;
  call["call"] = picojson::value(name);
  picojson::array values;
  for (const std::string& arg : args) values.emplace_back(arg);
  call["callArgs"] = picojson::value(values);
  return picojson::value(call);
}

// The children of the program's first block of that name.
picojson::array& childrenOf(picojson::array& program, const std::string& name) {
  for (picojson::value& each : program) {
    if (each.get("call").to_str() == name) return each.get<picojson::object>()["children"].get<picojson::array>();
  }
  ADD_FAILURE() << "no " << name;
  static picojson::array none;
  return none;
}

TEST_P(ShippedProjectsTest, EveryLessonGivesItsStarsForWhatItsDescriptionAsks) {
  const auto asShipped = [](picojson::array&) {};
  const LessonTry tries[] = {
      // "Press play. Then put "move 10 steps" under "say" and play again!"
      {10000011, "as shipped", asShipped, false, 0},
      {10000011, "a move put under the greeting",
       [](picojson::array& program) { program.push_back(callBlock("@forwardN", {"10"})); }, false, 3},
      {10000011, "another greeting instead",
       [](picojson::array& program) { program.push_back(callBlock("@say", {"Hi!", "2"})); }, false, 0},
      // "Put "turn left" into the loop to walk a square."
      {10000021, "as shipped", asShipped, false, 0},
      {10000021, "a left turn in the loop",
       [](picojson::array& program) { childrenOf(program, "~for").push_back(callBlock("turnLeftN", {"90"})); }, false, 3},
      {10000021, "a right turn in the loop",
       [](picojson::array& program) { childrenOf(program, "~for").push_back(callBlock("turnRightN", {"90"})); }, false,
       3},
      {10000021, "half turns: no square",
       [](picojson::array& program) { childrenOf(program, "~for").push_back(callBlock("turnLeftN", {"45"})); }, false, 0},
      {10000021, "one turn after the loop",
       [](picojson::array& program) { program.push_back(callBlock("turnLeftN", {"90"})); }, false, 0},
      // "Press play and tap the bouncing ball."
      {10000031, "as shipped", asShipped, false, 0},
      {10000031, "the ball tapped", asShipped, true, 3},
      // The rules: "Tap me to promise!"
      {10000002, "as shipped", asShipped, false, 0},
      {10000002, "the owl tapped", asShipped, true, 3},
  };
  const std::vector<Shipped> shipped = installEverything();
  std::set<int> tried;
  for (const LessonTry& each : tries) tried.insert(each.id);
  // Every shipped lesson is tried; nothing else gives stars.
  std::set<int> lessons;
  for (const Shipped& each : shipped) {
    const std::string folder = AppDelegate::getInstance()->getProjectFolder(each.id, each.selector.name);
    if (EditorProject::readText(folder + "/project.json").find("\"@setStar\"") != std::string::npos)
      lessons.insert(each.id);
  }
  EXPECT_EQ(lessons, tried);

  const std::string fileName = GetParam().japanese ? "/project-ja.json" : "/project.json";
  for (const LessonTry& each : tries) {
    SCOPED_TRACE(std::to_string(each.id) + ": " + each.what);
    auto found = std::find_if(shipped.begin(), shipped.end(), [&](const Shipped& s) { return s.id == each.id; });
    ASSERT_NE(found, shipped.end());
    // The project as the child leaves it: the shipped file, changed.
    const std::string path = AppDelegate::getInstance()->getProjectFolder(each.id, found->selector.name) + fileName;
    const std::string original = EditorProject::readText(path);
    picojson::value document;
    ASSERT_TRUE(picojson::parse(document, original).empty());
    picojson::object& character = document.get<picojson::object>()["characters"].get<picojson::array>()[0]
                                      .get<picojson::object>();
    picojson::array& programs = character["programs"].get<picojson::array>();
    ASSERT_FALSE(programs.empty());
    // Checks a lesson keeps out of a student's sight come after the programs the child changes.
    ASSERT_FALSE(programs[0].get("attributes").contains("hideLevel"));
    each.change(programs[0].get<picojson::object>()["program"].get<picojson::array>());
    EditorProject::writeText(path, document.serialize());

    openShipped(*found);
    ASSERT_NE(editor, nullptr);
    PECharacter* lessonCharacter = editor->findCharacter(std::stoi(character["attributes"].get("id").to_str()));
    ASSERT_NE(lessonCharacter, nullptr);
    // A student sees only the programs meant for changing.
    const auto forStudents = [](const picojson::value& p) { return !p.get("attributes").contains("hideLevel"); };
    const auto shown = [](PEBlock* program) { return program->getHideLevel() == 0; };
    EXPECT_EQ(std::count_if(lessonCharacter->getPrograms().begin(), lessonCharacter->getPrograms().end(), shown),
              std::count_if(programs.begin(), programs.end(), forStudents));
    ASSERT_TRUE(editor->onButtonTappedStartProgram());
    frames(30);
    if (each.tapCharacter) {
      PEInstance* instance = onlyInstance(lessonCharacter);
      ASSERT_NE(instance, nullptr);
      ASSERT_NE(instance->getSprite(), nullptr);
      engine::Sprite* sprite = instance->getSprite();
      tap(sprite->getParent()->convertToWorldSpace(sprite->getPosition()));
    }
    // Past the lessons' own waits (three seconds at most: the praise is read
    // before the stars come) before they praise.
    frames(4 * 60);
    EXPECT_EQ(editor->getStar(), each.stars);
    editor->onButtonTappedStopProgram();
    frames(2);
    closeScene();
    EditorProject::writeText(path, original);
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
  // The program the lesson asks to change is in sight when the canvas opens.
  const engine::Rect canvas = worldBox(editor->getScriptsCanvas());
  size_t shown = 0;
  for (PEBlock* program : character->getPrograms()) {
    if (program->getHideLevel() != 0) continue;
    ++shown;
    for (PEBlock* block = program; block != nullptr; block = block->getNext()) {
      engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
      ASSERT_NE(frame, nullptr);
      const engine::Rect box = worldBox(frame);
      EXPECT_TRUE(canvas.containsPoint(engine::Vec2(box.getMinX(), box.getMaxY())) &&
                  canvas.containsPoint(engine::Vec2(box.getMaxX(), box.getMinY())))
          << block->getName() << " lies outside the canvas";
    }
  }
  EXPECT_EQ(shown, 1u);
  screenshot(GetParam().japanese ? "tutorial-first-lesson-ja" : "tutorial-first-lesson-en");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedProjectsTest,
                         ::testing::Values(Language{false}, Language{true}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(info.param.japanese ? "Japanese" : "English");
                         });

}  // namespace
}  // namespace editortest
