// The fixture project the programming scene tests open: a backdrop and two
// characters, Cat and Dog, with generated PNG poses, each with one instance on
// the stage, and programs given per test ("~onStart" moving each of them in a
// loop, "~onStop" marking them, unless a test asks for others). The project is
// built in memory by the editor's project-file loader hook, from a small
// include library of just the definitions the programs use.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/PEProgramEditor.h"
#include "engine/renderer/Image.h"
#include "platform/Platform.h"
#include "projects/PEProjectRef.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "utils/PEJsonUtils.h"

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
{"attributes":{"blockType":"defineLoop","definitionId":"@forever","group":"Flow"},"input":[{"type":"inLabel","value":"forever"}]},
{"attributes":{"blockType":"defineFor","definitionId":"@for","group":"Flow"},"input":[{"type":"inLabel","value":"repeat"},{"type":"inValue","value":"n","default":"3"}]},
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
  return R"({"call":"@forever","callArgs":[],"children":[{"call":"@addToVariable","callArgs":["$)" +
         variable + R"(",")" + std::to_string(amount) + R"("]}]})";
}

inline std::string setting(const std::string& variable, int value) {
  return R"({"call":"@setVariable","callArgs":["$)" + variable + R"(",")" + std::to_string(value) + R"("]})";
}

inline std::string addingOnce(const std::string& variable, int amount) {
  return R"({"call":"@addToVariable","callArgs":["$)" + variable + R"(",")" + std::to_string(amount) +
         R"("]})";
}

class EditorProject {
 public:
  // Programs of each character, as JSON array elements joined by commas.
  std::map<int32_t, std::vector<std::string>> programs = {
      {kCatId, {program("~onStart", foreverAdding("x", 3)), program("~onStop", setting("stopped", 1))}},
      {kDogId, {program("~onStart", foreverAdding("y", 2)), program("~onStop", setting("stopped", 1))}},
  };
  // Block limits ("maxblocks") of each character, as a JSON object.
  std::map<int32_t, std::string> maxBlocks;
  // Runs after the characters are made: project options and the like.
  std::function<void(PEProgramEditor*)> options;
  // False makes the project unreadable.
  bool readable = true;

  // The loader hook reads this project; the hook is removed by the destructor.
  void install() {
    PEProgramEditor::projectFileLoader = [this](PEProgramEditor* editor, const std::string&) {
      return readable && build(editor);
    };
  }
  ~EditorProject() { PEProgramEditor::projectFileLoader = nullptr; }

  static PEProjectRef* makeProjectRef() {
    PEProjectRef* project = PEProjectRef::create(kProjectId, "Fixture");
    SelectorInfo selector;
    selector.name = "projects";
    project->setSelectorInfo(selector);
    return project;
  }

  static void writePng(const std::string& path, int width, int height, const engine::Color3B& color) {
    platform::createDirectories(path.substr(0, path.rfind('/')));
    std::vector<unsigned char> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {color.r, color.g, color.b, 255});
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<int64_t>(pixels.size()), width, height, 8));
    ASSERT_TRUE(image->saveToFile(path, false));
    image->release();
  }

 private:
  bool build(PEProgramEditor* editor) {
    const std::string root = editor->projectFolder + "/";
    PEStage* stage = editor->getStage();
    PECharacter* include = PECharacter::create(PECharacter::kIncludeId, "");
    include->loadProgramsFromJson(parseJson(kFixtureInclude), true);
    editor->setIncludeCharacter(include);

    PECharacter* backdrop = PECharacter::create(PECharacter::kBackdropId, "");
    backdrop->setBackdrop(true);
    backdrop->addIncludedBlocks(include);
    writePng(root + "backgrounds/10000001.png", 80, 43, engine::Color3B(40, 120, 40));
    backdrop->setPoseImage(PEPoseImage::createBackdrop(root + "backgrounds", 10000001, "", true));
    editor->addCharacter(backdrop);
    editor->setBackgroundCharacter(backdrop);
    PEInstance::create(backdrop, stage);

    const struct {
      int32_t id;
      const char* name;
      int32_t poseId;
      engine::Color3B color;
      engine::Vec2 at;
    } sprites[] = {{kCatId, "Cat", 10000004, engine::Color3B(230, 30, 30), kCatStart},
                   {kDogId, "Dog", 10000005, engine::Color3B(30, 30, 230), kDogStart}};
    for (const auto& sprite : sprites) {
      PECharacter* character = PECharacter::create(sprite.id, sprite.name);
      character->addIncludedBlocks(include);
      const std::string folder = root + "characters/" + std::to_string(sprite.poseId);
      writePng(folder + "/image.png", 40, 40, sprite.color);
      PEPoseImage* pose = PEPoseImage::create(folder, sprite.poseId, "", true);
      pose->size = engine::Size(40, 40);
      character->setPoseImage(pose);
      if (maxBlocks.count(sprite.id)) character->setMaxBlocks(parseJson(maxBlocks[sprite.id]));
      std::string list = "[";
      for (const std::string& each : programs[sprite.id]) list += (list.size() > 1 ? "," : "") + each;
      character->loadProgramsFromJson(parseJson(list + "]"), false);
      editor->addCharacter(character);
      PEInstance* instance = character->createInstance(stage);
      instance->setPosition(sprite.at.x, sprite.at.y);
    }
    if (options) options(editor);
    return true;
  }
};

inline PEInstance* onlyInstance(PECharacter* character) {
  return character->getInstances().empty() ? nullptr : *character->getInstances().begin();
}

}  // namespace editortest
