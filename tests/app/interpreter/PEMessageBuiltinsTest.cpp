// Messages between scripts: broadcasts and targeted sends, waiting for the
// started listeners and collecting what they return, arguments passed by
// value, and an instance leaving the stage.
#include <functional>

#include "app/interpreter/InterpreterFixture.h"

namespace interpretertest {
namespace {

// Message listeners take the message name in their first slot and one
// parameter; the senders take up to two message arguments.
const char* kMessageDefinitions = R"(
{"attributes":{"blockType":"defineListener","definitionId":"~onMessage","group":"Message"},
 "input":[{"type":"inLabel","value":"when"},{"type":"inValue","value":"m","default":""},{"type":"inValue","value":"a","picker":"variable"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@sendMessage","group":"Message"},
 "input":[{"type":"inLabel","value":"send"},{"type":"inValue","value":"m","default":""},{"type":"inValue","value":"a","default":""},{"type":"inValue","value":"b","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@sendMessageAndWait","group":"Message"},
 "input":[{"type":"inLabel","value":"send and wait"},{"type":"inValue","value":"m","default":""},{"type":"inValue","value":"a","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@sendMessage2","group":"Message"},
 "input":[{"type":"inLabel","value":"send to"},{"type":"inValue","value":"t","default":""},{"type":"inValue","value":"m","default":""},{"type":"inValue","value":"a","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@sendMessage2AndWait","group":"Message"},
 "input":[{"type":"inLabel","value":"send to and wait"},{"type":"inValue","value":"t","default":""},{"type":"inValue","value":"m","default":""},{"type":"inValue","value":"a","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@leave","group":"Motion"},"input":[{"type":"inLabel","value":"leave"}]}
)";

// Fixture for these tests: loadPrograms() puts the message blocks beside the listeners a test
// writes, start() creates the sending script, runPasses() lets sender and listeners run, and the
// notes and instance variables then tell which listeners ran and with what argument.
class PEMessageBuiltinsTest : public InterpreterTest {
 protected:
  // The character with the message definitions and the programs.
  void loadPrograms(const std::vector<std::string>& programs) {
    // The definitions end without a comma, so each program brings its own in front; an empty list
    // of programs still gives valid entries.
    std::string entries = kMessageDefinitions;
    for (const std::string& program : programs) entries += "," + program;
    load(entries);
  }

  // A listener of the message with the statements.
  static std::string onMessage(const std::string& message, const std::string& statements) {
    // Both texts are pasted in unescaped: the message must hold no quotes, and the statements must
    // be non-empty JSON, since a comma already stands before them. The value sent along arrives in
    // the script variable $_a.
    return R"({"attributes":{"x":"0","y":"0"},"program":[{"call":"~onMessage","callArgs":[")" + message +
           R"(","$_a"]},)" + statements + "]}";
  }

  // Answers "" for a missing variable as well as an empty one, so "" reads as "no listener ran
  // here".
  static std::string hits(PEInstance* on) {
    PEValue* value = on->getVariableValue("hits");
    return value ? value->getText() : "";
  }

  static std::string literal(PEInstance* on) { return PEValue::makeInstanceLiteral(on); }

  // Adding instead of setting shows a double start as "2", and the wait keeps the listener alive
  // after it has counted.
  static constexpr const char* kCountAndWait =
      R"({"call":"@addToVariable","callArgs":["$hits","1"]},{"call":"@note","callArgs":["$_a"]},{"call":"@wait"})";
};

TEST_F(PEMessageBuiltinsTest, ABroadcastStartsEachListenerOnceOnEveryInstanceOnTheStage) {
  // Two listener programs of one character, each writing its own variable;
  // the message is sent again while they still run, so that send starts no copy.
  const auto keep = [](const char* variable) {
    return std::string(R"({"call":"@setVariable","callArgs":["$)") + variable +
           R"(","$_a"]},{"call":"@note","callArgs":["$_a"]},{"call":"@wait"})";
  };
  // "three" listens for another message and must stay untouched, while "nobody" has no listener at
  // all and must not hold up the sender.
  loadPrograms({onMessage("greet", keep("one")), onMessage("greet", keep("two")), onMessage("other", keep("three")),
                listener("~onStart", R"({"call":"@sendMessage","callArgs":["greet","hi"]},
                                        {"call":"@sendMessage","callArgs":["greet","again"]},
                                        {"call":"@sendMessage","callArgs":["nobody","x"]})")});
  PEInstance* second = stage->addInstance(character);
  PEInstance* away = stage->addInstance(character);
  // Taken off before the start, so the broadcast meets an instance that exists but is not on the
  // stage.
  halcytest::StageStandIn::takeOffStage(away);
  ASSERT_NE(start(), nullptr);
  runPasses();
  // Unlike hits(), this tells a missing variable from an empty one: the "" expected for "three"
  // means the variable is there although its listener never ran.
  const auto read = [](PEInstance* on, const char* name) {
    PEValue* value = on->getVariableValue(name);
    return value ? value->getText() : std::string("<none>");
  };
  for (PEInstance* on : {instance, second}) {
    EXPECT_EQ(read(on, "one"), "hi");
    EXPECT_EQ(read(on, "two"), "hi");
    EXPECT_EQ(read(on, "three"), "");
  }
  EXPECT_EQ(read(away, "one"), "");
  // Two listeners on two instances make four notes. A copy started by the second send would add
  // "again", and as all four are alike, the order of the listeners does not matter.
  EXPECT_EQ(notes, std::vector<std::string>(4, "hi"));
}

TEST_F(PEMessageBuiltinsTest, TargetsNameCharactersInstancesTagsAndNestedArraysOfThem) {
  enum Name { FIRST, SECOND, CHARACTER };
  const auto text = [](const char* t) { return picojson::value(std::string(t)); };
  const struct {
    const char* name;
    // Built once the instances exist; names stand for their literals.
    std::function<picojson::value(const std::function<picojson::value(Name)>&)> target;
    const char* firstHits;
    const char* secondHits;
  } cases[] = {
      {"character", [](auto name) { return name(CHARACTER); }, "1", "1"},
      {"instance", [](auto name) { return name(SECOND); }, "", "1"},
      {"tag", [&](auto) { return text("@tag:red team"); }, "1", ""},
      {"tag with other spaces", [&](auto) { return text("@tag:red  team"); }, "", ""},
      {"nested arrays",
       [](auto name) {
         // The second instance sits one array deeper than the first, as [first, [second]], so both
         // are hit only if inner arrays are walked too.
         picojson::array inner{name(SECOND)};
         return picojson::value(picojson::array{name(FIRST), picojson::value(inner)});
       },
       "1", "1"},
      {"a number", [](auto) { return picojson::value(12.0); }, "", ""},
      {"an unknown character", [&](auto) { return text("@character:42"); }, "", ""},
      {"no literal", [&](auto) { return text("first"); }, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadPrograms({onMessage("greet", kCountAndWait),
                  listener("~onStart", R"({"call":"@sendMessage2","callArgs":["$t","greet","x"]})")});
    PEInstance* second = stage->addInstance(character);
    // Only the first instance gets the tag, so the tag case must count "1" there and "" on the
    // second. The sender runs on this instance too and can be its own target.
    instance->tag = "red team";
    const auto name = [&](Name n) {
      switch (n) {
        case FIRST:
          return picojson::value(literal(instance));
        case SECOND:
          return picojson::value(literal(second));
        default:
          return picojson::value(PEValue::makeCharacterLiteral(character->getId()));
      }
    };
    // The target goes in through a variable as JSON, so that arrays and the number 12 reach the
    // block as such and not as text. It must be set before the start, as the sender reads $t when
    // it runs.
    PEValue* target = PEValue::create();
    target->setJson(c.target(name));
    instance->setVariableValue("t", target);
    ASSERT_NE(start(), nullptr);
    runPasses();
    EXPECT_EQ(hits(instance), c.firstHits);
    EXPECT_EQ(hits(second), c.secondHits);
    // Clears the case's character and counts, so the next one begins at "" again.
    unload();
  }
}

// The results are collected as a JSON array in the sender's $_responses.
TEST_F(PEMessageBuiltinsTest, AWaitingSenderCollectsTheResultsInTheOrderTheListenersEnd) {
  // The first listener sleeps a frame longer, so the second ends first; the
  // third returns nothing and adds nothing.
  loadPrograms({onMessage("ask", R"({"call":"@wait"},{"call":"@return","callArgs":["1"]})"),
                onMessage("ask", R"({"call":"@return","callArgs":["2"]})"),
                onMessage("ask", R"({"call":"@note","callArgs":["plain"]})"),
                listener("~onStart", R"({"call":"@sendMessageAndWait","callArgs":["ask"]},
                                        {"call":"@note","callArgs":["$_responses"]},
                                        {"call":"@sendMessageAndWait","callArgs":["nobody"]},
                                        {"call":"@note","callArgs":["$_responses"]})")});
  PEProcessor* sender = start();
  ASSERT_NE(sender, nullptr);
  runPasses();
  EXPECT_TRUE(sender->isWaiting());
  // The two listeners that ended are no longer awaited; the one left is the sleeper.
  EXPECT_EQ(sender->getAwaited().size(), 1u);
  ASSERT_EQ(waitingFrames.size(), 1u);
  // Wakes the first listener by hand. Its "1" therefore comes after the "2" that was already
  // returned, and the sender can go on.
  waitingFrames[0]->getProcessor()->setWaiting(false);
  runPasses();
  // The final "[]" shows that a send without listeners does not wait and replaces the earlier
  // results instead of keeping them.
  EXPECT_EQ(notes, (std::vector<std::string>{"plain", R"(["2","1"])", "[]"}));
}

// The message block declares one parameter, so the second value sent, 7, is found under
// $_Argument2.
TEST_F(PEMessageBuiltinsTest, ArgumentsArriveByValueWithExtraOnesUnderTheirPosition) {
  loadPrograms({onMessage("greet", R"({"call":"@note","callArgs":["$_a"]},{"call":"@note","callArgs":["$_Argument2"]},
                                      {"call":"@setVariable","callArgs":["$_a","changed"]})"),
                listener("~onStart", R"({"call":"@setVariable","callArgs":["$_mine","kept"]},
                                        {"call":"@setVariable","callArgs":["$score","7"]},
                                        {"call":"@sendMessage","callArgs":["greet","$_mine","$score"]},
                                        {"call":"@wait"},{"call":"@note","callArgs":["$_mine"]})")});
  PEProcessor* sender = start();
  ASSERT_NE(sender, nullptr);
  runPasses();
  // The sender slept while the listener overwrote its $_a. Its last note, made after that, would
  // read "changed" if the two shared one value.
  sender->setWaiting(false);
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"kept", "7", "kept"}));
}

TEST_F(PEMessageBuiltinsTest, LeaveEndsEveryScriptOfTheInstanceButNotOfTheBackdrop) {
  for (bool backdrop : {false, true}) {
    SCOPED_TRACE(backdrop ? "backdrop" : "sprite");
    loadPrograms({listener("~onTap", R"({"call":"@wait"},{"call":"@note","callArgs":["other"]})"),
                  listener("~onStart", R"({"call":"@leave"},{"call":"@note","callArgs":["after"]})")});
    // Must come before the scripts run, because @leave behaves differently for a backdrop.
    character->setBackdrop(backdrop);
    PEProcessor* other = start("~onTap");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(start(), nullptr);
    runPasses();
    // A script stopped after its turn in the last pass is ended by the next one.
    rounds(1);
    EXPECT_EQ(PEInstance::isAlive(instance), backdrop);
    // For a sprite even the script that called @leave stops there, so "after" is missing. On a
    // backdrop that script runs to its end, and the one still live is the waiting ~onTap script.
    EXPECT_EQ(notes, backdrop ? std::vector<std::string>{"after"} : std::vector<std::string>{});
    EXPECT_EQ(PEProcessor::getLiveProcessors().size(), backdrop ? 1u : 0u);
    unload();
  }
}

}  // namespace
}  // namespace interpretertest
