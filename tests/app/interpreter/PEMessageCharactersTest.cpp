// Messages to characters on a real stage with the program editor's list: a
// broadcast starts the characters' listeners in the order of their ids, and a
// character literal names a character of the editor's list only.
#include <map>

#include "app/interpreter/StageInterpreterFixture.h"

namespace interpretertest {
namespace {

const char* kGreetDefinitions = R"(
{"attributes":{"blockType":"defineListener","definitionId":"~onMessage","group":"Message"},
 "input":[{"type":"inLabel","value":"when"},{"type":"inValue","value":"m","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@sendMessage","group":"Message"},
 "input":[{"type":"inLabel","value":"send"},{"type":"inValue","value":"m","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@sendMessage2","group":"Message"},
 "input":[{"type":"inLabel","value":"send to"},{"type":"inValue","value":"t","default":""},{"type":"inValue","value":"m","default":""}]}
)";

class PEMessageCharactersTest : public StageInterpreterTest {
 protected:
  // A listener of "greet" that notes the name and stays.
  static std::string greeter(const std::string& name) {
    return R"({"attributes":{"x":"0","y":"0"},"program":[{"call":"~onMessage","callArgs":["greet"]},)"
           R"({"call":"@note","callArgs":[")" +
           name + R"("]},{"call":"@wait"}]})";
  }

  // A character with the id and a greeting listener, with one instance on the
  // stage; in the editor's list unless `stray`.
  PECharacter* greeting(int32_t id, const std::string& name, bool stray = false) {
    PECharacter* made = PECharacter::create(id, name);
    made->retain();
    others.push_back(made);
    made->loadProgramsFromJson(
        parseJson(std::string("[") + kDefinitions + "," + kGreetDefinitions + "," + greeter(name) + "]"),
        false);
    if (!stray) editor->addCharacter(made);
    made->createInstance(stage);
    return made;
  }

  // The cat on the stage, sending with the first statement when started and
  // with the second when tapped.
  void loadSender(const std::string& started, const std::string& tapped) {
    loadOnStage(std::string(kGreetDefinitions) + "," + listener("~onStart", started) + "," +
                listener("~onTap", tapped));
  }

  // Runs the cat's program of the event; answers the characters of the
  // listeners it started, in the order they were started (the pass steps the
  // live set in an order of its own).
  std::vector<std::string> send(const std::string& event) {
    PEProcessor::destroyAll();
    PEProcessor* sender = PEProcessor::create(maker, program(event), {});
    runPasses();
    std::map<int, std::string> started;
    for (PEProcessor* processor : PEProcessor::getLiveProcessors()) {
      if (processor != sender)
        started[processor->getId()] = processor->getInstance()->getCharacter()->getName();
    }
    std::vector<std::string> names;
    for (const auto& [id, name] : started) names.push_back(name);
    return names;
  }

  // Everything the loop made goes, for a fresh start.
  void reset() {
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    editor = std::make_unique<PEProgramEditor>();
    for (PECharacter* made : others) made->release();
    others.clear();
    unload();
  }
};

TEST_F(PEMessageCharactersTest, ABroadcastStartsTheCharactersInTheOrderOfTheirIds) {
  // Made in both orders, so that the order of their addresses cannot stand in
  // for the order of their ids both times.
  for (bool higherFirst : {true, false}) {
    SCOPED_TRACE(higherFirst ? "higher id made first" : "lower id made first");
    if (higherFirst) {
      greeting(10000009, "high");
      greeting(10000003, "low");
    } else {
      greeting(10000003, "low");
      greeting(10000009, "high");
    }
    loadSender(R"({"call":"@sendMessage","callArgs":["greet"]})",
               R"({"call":"@sendMessage2","callArgs":["@tag:","greet"]})");
    EXPECT_EQ(send("~onStart"), (std::vector<std::string>{"low", "high"}));
    EXPECT_EQ(send("~onTap"), (std::vector<std::string>{"low", "high"}))
        << "a tag literal walks the characters in the same order";
    reset();
  }
}

TEST_F(PEMessageCharactersTest, ACharacterLiteralNamesOnlyACharacterOfTheEditorsList) {
  PECharacter* listed = greeting(10000004, "listed");
  PECharacter* stray = greeting(10000005, "stray", true);
  loadSender(R"({"call":"@sendMessage2","callArgs":[")" + literal(listed) + R"(","greet"]})",
             R"({"call":"@sendMessage2","callArgs":[")" + literal(stray) + R"(","greet"]})");
  EXPECT_EQ(send("~onStart"), std::vector<std::string>{"listed"});
  EXPECT_TRUE(send("~onTap").empty()) << "a character outside the open project's list is no target";
}

}  // namespace
}  // namespace interpretertest
