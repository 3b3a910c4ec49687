// The program editor's test fixtures. `EditorProjectTest`: a headless program
// editor over a stage of 800 × 431 points in a running scene, for a user of
// its own whose project folders lie under the test's XDG folders; the project
// file is read and written on disk, and the application log is kept.
// `EditorProject`: the fixture project the programming scene tests open, a
// backdrop and two characters, Cat and Dog, with generated PNG poses, each
// with one instance on the stage, and programs given per test ("~onStart"
// moving each of them in a loop, "~onStop" marking them, unless a test asks
// for others), written as a project folder the editor's loader reads, with a
// small include library of just the definitions the programs use.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/editor/FixtureLibraryBundle.h"
#include "app/utils/SystemLogCapture.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectRef.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "script/PETimerManager.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "support/HeadlessStage.h"
#include "support/SampleProject.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"

namespace editortest {

inline constexpr int kProjectId = 20000001;
inline constexpr int32_t kCatId = 10000002;
inline constexpr int32_t kDogId = 10000003;
inline const engine::Vec2 kCatStart(200, 150);
inline const engine::Vec2 kDogStart(500, 250);

// The definitions the fixture's programs are built from.
inline const char* kFixtureInclude = R"([
{"attributes":{"blockType":"defineListener","definitionId":"~onStart","group":"Message"},"input":[{"type":"inLabel","value":"when started"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onStop","group":"Message"},"input":[{"type":"inLabel","value":"when stopped"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onLoad","group":"Message"},"input":[{"type":"inLabel","value":"when loaded"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onTap","group":"Message"},"input":[{"type":"inLabel","value":"when tapped"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onTapBlock","group":"Message"},"input":[{"type":"inLabel","value":"when a block is tapped"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onTapProcessorEnded","group":"Message"},"input":[{"type":"inLabel","value":"when a tap ended"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onDrop","group":"Message"},"input":[{"type":"inLabel","value":"when dropped"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onBell","group":"Message"},"input":[{"type":"inLabel","value":"when the bell rings"}]},
{"attributes":{"blockType":"defineLoop","definitionId":"~loop","group":"Flow"},"input":[{"type":"inLabel","value":"forever"}]},
{"attributes":{"blockType":"defineFor","definitionId":"~for","group":"Flow"},"input":[{"type":"inLabel","value":"repeat"},{"type":"inValue","value":"n","default":"3"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@setVariable","group":"Variable"},
 "input":[{"type":"inLabel","value":"set"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inLabel","value":"to"},{"type":"inValue","value":"x","default":"0"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@addToVariable","group":"Variable"},
 "input":[{"type":"inLabel","value":"change"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inLabel","value":"by"},{"type":"inValue","value":"x","default":"1"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@setBreakPoint","group":"Flow"},"input":[{"type":"inLabel","value":"break"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@playDrum","group":"Sound"},"input":[{"type":"inLabel","value":"drum"},{"type":"inValue","value":"d","default":"01-snare"}]}
])";

// A program: the listener's event and the blocks after it.
inline std::string program(const std::string& event, const std::string& blocks = "") {
  return R"({"attributes":{"type":"program","x":10,"y":10},"program":[{"call":")" + event +
         R"(","callArgs":[]})" + (blocks.empty() ? "" : "," + blocks) + "]}";
}

// Adds `amount` to the instance variable for ever.
inline std::string foreverAdding(const std::string& variable, int amount) {
  return R"({"call":"~loop","callArgs":[],"children":[{"call":"@addToVariable","callArgs":["$)" +
         variable + R"(",")" + std::to_string(amount) + R"("]}]})";
}

inline std::string setting(const std::string& variable, int value) {
  return R"({"call":"@setVariable","callArgs":["$)" + variable + R"(",")" + std::to_string(value) + R"("]})";
}

inline std::string addingOnce(const std::string& variable, int amount) {
  return R"({"call":"@addToVariable","callArgs":["$)" + variable + R"(",")" + std::to_string(amount) +
         R"("]})";
}

// The fixture project written as a real project folder: the include library
// of the definitions above as the user's "default" library, the backdrop and
// Cat and Dog with their PNG poses, and project.json. Tests change the members
// before the scene opens the project; `write` lays the files out.
class EditorProject {
 public:
  // Programs of each character, as JSON array elements joined by commas.
  std::map<int32_t, std::vector<std::string>> programs = {
      {kCatId, {program("~onStart", foreverAdding("x", 3)), program("~onStop", setting("stopped", 1))}},
      {kDogId, {program("~onStart", foreverAdding("y", 2)), program("~onStop", setting("stopped", 1))}},
  };
  // Block limits ("maxblocks") of each character, as a JSON object.
  std::map<int32_t, std::string> maxBlocks;
  // More members of the file's "attributes", e.g. "gridSize":20.
  std::string attributes;
  // More members of the file itself, e.g. "movies":["a.mp4"].
  std::string members;

  static PEProjectRef* makeProjectRef() {
    PEProjectRef* project = PEProjectRef::create(kProjectId, "Fixture");
    SelectorInfo selector;
    selector.name = "projects";
    project->setSelectorInfo(selector);
    return project;
  }

  static std::string folder() {
    return AppDelegate::getInstance()->getProjectFolder(kProjectId, "projects");
  }

  // Writes the project folder and the include library; answers the file.
  std::string write() const {
    const std::string root = folder() + "/";
    const std::string includes = AppDelegate::getInstance()->getUserDataFolder("") + "/include/";
    writeText(includes + "default.json", kFixtureInclude);
    writeText(includes + "default-ja.json", kFixtureInclude);
    writePng(root + "backgrounds/10000001.png", 80, 43, engine::Color3B(40, 120, 40));
    const struct {
      int32_t id;
      const char* name;
      int32_t poseId;
      engine::Color3B color;
      engine::Vec2 at;
    } sprites[] = {{kCatId, "Cat", 10000004, engine::Color3B(230, 30, 30), kCatStart},
                   {kDogId, "Dog", 10000005, engine::Color3B(30, 30, 230), kDogStart}};
    std::string characters;
    for (const auto& sprite : sprites) {
      writePng(root + "characters/" + std::to_string(sprite.poseId) + "/image.png", 40, 40, sprite.color);
      std::string list;
      for (const std::string& each :
           programs.count(sprite.id) ? programs.at(sprite.id) : std::vector<std::string>{})
        list += (list.empty() ? "" : ",") + each;
      const auto limits = maxBlocks.find(sprite.id);
      characters += std::string(characters.empty() ? "" : ",") + R"({"attributes":{"id":")" +
                    std::to_string(sprite.id) + R"(","name":")" + sprite.name + R"("},)" +
                    (limits == maxBlocks.end() ? "" : R"("maxblocks":)" + limits->second + ",") +
                    R"("images":[{"id":)" + std::to_string(sprite.poseId) +
                    R"(,"name":"","sizeX":40,"sizeY":40,"anchorX":0.5,"anchorY":0.5,"scale":1}],)" +
                    R"("sounds":[],"programs":[)" + list + R"(],"instances":[{"x":)" +
                    std::to_string(static_cast<int>(sprite.at.x)) + R"(,"y":)" +
                    std::to_string(static_cast<int>(sprite.at.y)) + R"(,"z":1}]})";
    }
    const std::string path = root + "project.json";
    writeText(
        path,
        R"({"attributes":{"include":["default"])" + (attributes.empty() ? "" : "," + attributes) +
            R"(},"background":{"attributes":{"id":"1","name":""},)" +
            R"("images":[{"id":10000001,"name":"","sizeX":80,"sizeY":43,"anchorX":0.5,"anchorY":0.5,"scale":1}],)" +
            R"("sounds":[],"programs":[],"instances":[{"x":0,"y":0,"z":0}]},"characters":[)" + characters +
            "]" + (members.empty() ? "" : "," + members) + "}");
    return path;
  }

  static void writeText(const std::string& path, const std::string& text) {
    platform::createDirectories(path.substr(0, path.rfind('/')));
    std::ofstream(path, std::ios::binary) << text;
  }

  static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // A plain opaque picture of the colour.
  static void writePng(const std::string& path, int width, int height, const engine::Color3B& color) {
    const halcytest::sampleproject::Rgba colour{color.r, color.g, color.b, 255};
    ASSERT_TRUE(
        halcytest::sampleproject::writePicture(path, width, height, [&](int, int) { return colour; }));
  }
};

inline PEInstance* onlyInstance(PECharacter* character) {
  return character->getInstances().empty() ? nullptr : *character->getInstances().begin();
}

class EditorProjectTest : public ::testing::Test, protected testsupport::HeadlessStage {
 protected:
  void SetUp() override {
    ::setenv("HALCY_RESOURCES", bundleWithFixtureLibrary().c_str(), 1);
    engine::FileUtils::destroyInstance();
    PELog_SetEnabled(true);
    AppDelegate* app = AppDelegate::getInstance();
    app->clearUsers();
    app->setLanguage(engine::LanguageType::ENGLISH);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    app->setCurrentUser(std::string(test->test_suite_name()) + "." + test->name());
    user = app->getCurrentUser();
    director = engine::Director::getInstance();
    PETimerManager::destroyInstance();
    PEInstance::initVariableAccessors();
    openStage();
    newEditor();
  }

  void TearDown() override {
    PEInstance::leaveAll();
    endFrame();
    editor.reset();
    closeStage();
    PEObject::drainAutoreleasePool();
    for (PEProjectRef* made : projects) made->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    // No director purge ends this fixture: the atlases its labels (the
    // watermark's among them) left in the cache go here, not with the process.
    engine::FontAtlasCache::purgeCachedData();
    EXPECT_TRUE(PEInstance::getLiveInstances().empty());
    PETimerManager::destroyInstance();
    // The editors made here are not the scene's, which clears the listeners
    // when it goes: the next test starts with none, as the next visit would.
    PEListenerManager::destroyInstance();
    AppDelegate::getInstance()->clearUsers();
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    PELog_SetEnabled(false);
    engine::FileUtils::destroyInstance();
  }

  // A fresh editor on the same stage, as a new visit makes one.
  void newEditor() {
    PEInstance::leaveAll();
    endFrame();
    editor.reset();
    PEObject::drainAutoreleasePool();
    editor = std::make_unique<PEProgramEditor>();
    editor->stage = stage;
  }

  // A project handle of the list, kept for the whole test.
  PEProjectRef* project(int id, PEProjectSelectorType type = MINE, const std::string& name = "") {
    PEProjectRef* made = PEProjectRef::create(id, name);
    made->retain();
    SelectorInfo selector;
    selector.name = type == MINE ? "projects" : "list" + std::to_string(type);
    selector.type = type;
    selector.lesson = 0;
    made->setSelectorInfo(selector);
    projects.push_back(made);
    return made;
  }

  std::string folderOf(PEProjectRef* of) const {
    return AppDelegate::getInstance()->getProjectFolder(of->id, of->getSelectorName());
  }

  // Opens the project as the editor's init does: folders, the file, and for an
  // unlocked project the hashes that tell later saves what is unchanged.
  bool open(PEProjectRef* of) {
    editor->setProjectFolders(of);
    if (!editor->loadProject(editor->projectJsonPath)) return false;
    if (!editor->lock)
      editor->savedHash = editor->openedHash = PEProgramEditor::hashProjectText(editor->serializeProject());
    return true;
  }

  // Writes the project file of the handle and opens it in a fresh editor.
  bool openText(PEProjectRef* of, const std::string& json, const std::string& fileName = "project.json") {
    writeFile(folderOf(of) + "/" + fileName, json);
    newEditor();
    return open(of);
  }

  // The text the editor writes now, parsed with its numbers kept as numbers.
  picojson::value written() {
    picojson::value document;
    const std::string error = picojson::parse(document, editor->serializeProject());
    EXPECT_EQ(error, "");
    return document;
  }
  std::string writtenAttributes() { return written().get("attributes").serialize(); }
  // A JSON text in the form the writer gives it.
  static std::string canonical(const std::string& json) {
    picojson::value document;
    picojson::parse(document, json);
    return document.serialize();
  }

  static void writeFile(const std::string& path, const std::string& content) {
    EditorProject::writeText(path, content);
  }
  static std::string readFile(const std::string& path) { return EditorProject::readText(path); }

  static bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
  }

  void endFrame() { director->getScheduler()->update(0.0f); }

  halcytest::SystemLogCapture log;
  engine::Director* director = nullptr;
  std::unique_ptr<PEProgramEditor> editor;
  PEUser* user = nullptr;
  std::vector<PEProjectRef*> projects;
};

}  // namespace editortest
