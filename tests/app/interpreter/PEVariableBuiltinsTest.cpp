// "@setVariable", "@addToVariable" and "@evalVariable" on locals and on
// instance variables, run through real call blocks.
#include "app/interpreter/InterpreterFixture.h"

namespace interpretertest {
namespace {

using PEVariableBuiltinsTest = InterpreterTest;

// The first variable block in the call block's argument line.
PEBlock* variableSlot(PEBlock* call) {
  for (PEBlock* block = call->getArgumentLine(); block; block = block->getNext()) {
    if (block->is(PEBlockKind::VARIABLE)) return block;
  }
  return nullptr;
}

struct VariableCase {
  const char* name;
  // Statements that leave their result in $_v (locals) or $v (instance).
  const char* statements;
  const char* expected;
};

// The statements are written for a local "$_v"; each case also runs with "$v".
const VariableCase kCases[] = {
    {"set to a text", R"({"call":"@setVariable","callArgs":["$_v","hello"]})", "hello"},
    {"set from a value block changes nothing", R"({"call":"@setVariable","callArgs":["$_v","a"]},
      {"call":"@setVariable","callArgs":["literal","b"]})", "a"},
    {"set to a sum over a text", R"({"call":"@setVariable","callArgs":["$_v","ab"]},
      {"call":"@setVariable","callArgs":["$_v",{"call":"@add","callArgs":["0.5","2"]}]})", "2.5"},
    {"set to a text over a sum", R"({"call":"@setVariable","callArgs":["$_v",{"call":"@add","callArgs":["1","2"]}]},
      {"call":"@setVariable","callArgs":["$_v","x"]})", "x"},
    {"set to a sum over a sum", R"({"call":"@setVariable","callArgs":["$_v",{"call":"@add","callArgs":["1","2"]}]},
      {"call":"@setVariable","callArgs":["$_v",{"call":"@add","callArgs":["$_v","0.25"]}]})", "3.25"},
    {"set to a list over a sum", R"({"call":"@setVariable","callArgs":["$_v",{"call":"@add","callArgs":["1","2"]}]},
      {"call":"@setVariable","callArgs":["$_v",{"call":"@array","callArgs":["7"]}]})", R"(["7"])"},
    {"add a number to a digit text", R"({"call":"@setVariable","callArgs":["$_v","5"]},
      {"call":"@addToVariable","callArgs":["$_v","3"]})", "8"},
    {"add two texts", R"({"call":"@setVariable","callArgs":["$_v","ab"]},
      {"call":"@addToVariable","callArgs":["$_v","cd"]})", "abcd"},
    {"add two arrays", R"({"call":"@evalVariable","callArgs":["$_v","[1]"]},
      {"call":"@addToVariable","callArgs":["$_v",{"call":"@echo","callArgs":["$_v"]}]})", R"(["1","1"])"},
    {"add an object to an array changes nothing", R"({"call":"@evalVariable","callArgs":["$_v","[1]"]},
      {"call":"@setVariable","callArgs":["$_o","x"]},{"call":"@evalVariable","callArgs":["$_o","{\"a\":1}"]},
      {"call":"@addToVariable","callArgs":["$_v","$_o"]})", R"(["1"])"},
    {"a sum past the largest number changes nothing", R"({"call":"@setVariable","callArgs":["$_v","1e308"]},
      {"call":"@addToVariable","callArgs":["$_v","1e308"]})", "1e308"},
    // A number variable changed by a number is changed in place; every other
    // pairing goes the general way and must agree with it.
    {"add numbers to a number again and again", R"({"call":"@setVariable","callArgs":["$_v","5"]},
      {"call":"@addToVariable","callArgs":["$_v","3"]},{"call":"@addToVariable","callArgs":["$_v","-0.5"]},
      {"call":"@addToVariable","callArgs":["$_v",{"call":"@add","callArgs":["1","1"]}]})", "9.5"},
    {"add a text that reads as a number to a number", R"({"call":"@setVariable","callArgs":["$_v",{"call":"@add","callArgs":["1","2"]}]},
      {"call":"@addToVariable","callArgs":["$_v","0x10"]})", "19"},
    {"add a text that reads as no number to a number", R"({"call":"@setVariable","callArgs":["$_v",{"call":"@add","callArgs":["1","2"]}]},
      {"call":"@addToVariable","callArgs":["$_v","ab"]})", "3ab"},
    {"add to a number with the amount left out adds its default", R"({"call":"@setVariable","callArgs":["$_v",{"call":"@add","callArgs":["1","2"]}]},
      {"call":"@addToVariable","callArgs":["$_v"]})", "4"},
    {"add to a value block changes nothing", R"({"call":"@setVariable","callArgs":["$_v",{"call":"@add","callArgs":["1","2"]}]},
      {"call":"@addToVariable","callArgs":["literal","1"]})", "3"},
    {"a sum past the largest number over a number changes nothing", R"({"call":"@setVariable","callArgs":["$_v",{"call":"@add","callArgs":["1e308","0"]}]},
      {"call":"@addToVariable","callArgs":["$_v","1e308"]},{"call":"@addToVariable","callArgs":["$_v","-1e308"]})", "0"},
    // A number pushed into a list, or read out of one, is a copy: changing the
    // variable afterwards leaves the list as it was.
    {"a number pushed into a list then changed", R"({"call":"@setVariable","callArgs":["$_n",{"call":"@add","callArgs":["1","2"]}]},
      {"call":"@evalVariable","callArgs":["$_v","[]"]},{"call":"@pushBackArray","callArgs":["$_n","$_v"]},
      {"call":"@addToVariable","callArgs":["$_n","1"]},{"call":"@pushBackArray","callArgs":["$_n","$_v"]},
      {"call":"@addToVariable","callArgs":["$_n","1"]})", "[3,4]"},
    {"a list element read out then changed", R"({"call":"@evalVariable","callArgs":["$_v","[1,2]"]},
      {"call":"@setVariable","callArgs":["$_e",{"call":"@getValueForKey","callArgs":["$_v","0"]}]},
      {"call":"@addToVariable","callArgs":["$_e","5"]},{"call":"@addToVariable","callArgs":["$_e","5"]},
      {"call":"@pushBackArray","callArgs":["$_e","$_v"]})", R"(["1","2",11])"},
    // A long text joined onto and stored back takes the longer length of the
    // storage it shares; one whose payload a push made goes the general way.
    // Every text pushed keeps what it was.
    {"a long text joined onto, stored back and pushed", R"({"call":"@setVariable","callArgs":["$_v","abcdefghijklmnopqrst"]},
      {"call":"@evalVariable","callArgs":["$_l","[]"]},
      {"call":"@for","callArgs":["3"],"children":[
        {"call":"@setVariable","callArgs":["$_v",{"call":"@cat","callArgs":["$_v","u"]}]},
        {"call":"@setVariable","callArgs":["$_v",{"call":"@cat","callArgs":["$_v","v"]}]},
        {"call":"@pushBackArray","callArgs":["$_v","$_l"]}]},
      {"call":"@setVariable","callArgs":["$_v","$_l"]})",
     R"(["abcdefghijklmnopqrstuv","abcdefghijklmnopqrstuvuv","abcdefghijklmnopqrstuvuvuv"])"},
    {"eval an object keeps its number as a text", R"({"call":"@evalVariable","callArgs":["$_v","{\"a\":2}"]})",
     R"({"a":"2"})"},
    {"eval a bare number", R"({"call":"@evalVariable","callArgs":["$_v","12"]})", "12"},
    {"eval an empty text leaves the empty text", R"({"call":"@setVariable","callArgs":["$_v","old"]},
      {"call":"@evalVariable","callArgs":["$_v",""]})", ""},
};

// Operator definitions, so that their calls in argument slots are reporters
// giving numbers and lists rather than texts.
const char* kOperators = R"(
{"attributes":{"blockType":"defineFunction","definitionId":"@add","group":"Operator"},
 "input":[{"type":"inValue","value":"a","default":"0"},{"type":"inLabel","value":"+"},{"type":"inValue","value":"b","default":"0"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@array","group":"List"},
 "input":[{"type":"inLabel","value":"list"},{"type":"inValue","value":"a","default":""}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@getValueForKey","group":"List"},
 "input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"at"},{"type":"inValue","value":"k"}]})";

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST_F(PEVariableBuiltinsTest, LocalsAndInstanceVariablesTakeTheirValues) {
  std::string entries;
  for (const VariableCase& c : kCases) {
    for (bool local : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (local ? " (local)" : " (instance)"));
      const std::string statements = local ? std::string(c.statements) : replaceAll(c.statements, "$_v", "$v");
      load(std::string(kOperators) + "," +
           listener("~onStart", statements + R"(,{"call":"@note","callArgs":[")" + (local ? "$_v" : "$v") + "\"]}"));
      ASSERT_NE(start(), nullptr);
      runPasses();
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0], c.expected);
      if (!local) {
        EXPECT_EQ(text("v"), c.expected);
      }
      unload();
    }
  }
}

TEST_F(PEVariableBuiltinsTest, AnArrayInstanceVariableIsChangedInPlaceThroughItsOwnObject) {
  load(listener("~onStart", R"({"call":"@evalVariable","callArgs":["$list","[1,2]"]},
    {"call":"@addToVariable","callArgs":["$list",{"call":"@echo","callArgs":["$list"]}]})"));
  start();
  runPasses();
  EXPECT_EQ(text("list"), R"(["1","2","1","2"])");
}

// The joins share storage: the kept copy holds the first part of what the
// later joins append to.
TEST_F(PEVariableBuiltinsTest, ALongTextJoinedAgainAndAgainLeavesEveryEarlierCopyAsItWas) {
  const std::string head(300, 'a');
  for (const char* prefix : {"$_", "$"}) {
    SCOPED_TRACE(prefix);
    const std::string s = std::string(prefix) + "s";
    const std::string kept = std::string(prefix) + "kept";
    const auto set = [](const std::string& name, const std::string& value) {
      return R"({"call":"@setVariable","callArgs":[")" + name + R"(",)" + value + "]}";
    };
    const auto join = [](const std::string& name, const char* tail) {
      return R"({"call":"@cat","callArgs":[")" + name + R"(",")" + tail + R"("]})";
    };
    load(listener("~onStart",
                  set(s, "\"" + head + "\"") + "," + set(s, join(s, "b")) + "," + set(kept, "\"" + s + "\"") + "," +
                      R"({"call":"@for","callArgs":["3"],"children":[)" + set(s, join(s, "b")) + "]}," +
                      R"({"call":"@note","callArgs":[)" + join(kept, "c") + "]}," +
                      R"({"call":"@note","callArgs":[)" + join(s, "d") + "]}," + R"({"call":"@note","callArgs":[")" +
                      s + R"("]},{"call":"@note","callArgs":[")" + kept + R"("]})"));
    ASSERT_NE(start(), nullptr);
    runPasses();
    EXPECT_EQ(notes, (std::vector<std::string>{head + "bc", head + "bbbbd", head + "bbbb", head + "b"}));
    unload();
  }
}

TEST_F(PEVariableBuiltinsTest, ABlockWhoseVariableIsRenamedReadsAndChangesTheVariableOfItsNewName) {
  // Each program reads $a and changes $a by 1; between runs the variable the
  // blocks name is given another name in place, or a name that was the old one
  // again, so a lookup kept from the run before must not answer.
  const struct {
    const char* name;
    const char* renameTo;
    const char* noted;
    const char* a;
    const char* b;
  } cases[] = {
      {"to a new name", "b", "20", "11", "21"},
      {"to the same name", "a", "11", "12", "20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(listener("~onStart", R"({"call":"@note","callArgs":["$a"]},{"call":"@addToVariable","callArgs":["$a","1"]})"));
    PEValue* ten = PEValue::create();
    ten->setNumber(10);
    instance->setVariableValue("a", ten);
    PEValue* twenty = PEValue::create();
    twenty->setNumber(20);
    instance->setVariableValue("b", twenty);
    ASSERT_NE(start(), nullptr);
    runPasses();
    PEBlock* note = program("~onStart")->getNext();
    PEBlock* change = note->getNext();
    for (PEBlock* block : {variableSlot(note), variableSlot(change)}) {
      ASSERT_NE(block, nullptr);
      ASSERT_NE(block->getVariable(), nullptr);
      block->getVariable()->set(c.renameTo, static_cast<int>(PEVariableScope::INSTANCE));
    }
    notes.clear();
    ASSERT_NE(start(), nullptr);
    runPasses();
    EXPECT_EQ(notes, std::vector<std::string>{c.noted});
    EXPECT_EQ(text("a"), c.a);
    EXPECT_EQ(text("b"), c.b);
    unload();
  }
}

TEST_F(PEVariableBuiltinsTest, ALocalsBlockRenamedWhileItsScopeRunsReadsTheLocalOfItsNewName) {
  // The same block reads a local on both passes of the loop; while the
  // processor waits after the first, its variable is given another name.
  const struct {
    const char* name;
    const char* renameTo;
    std::vector<std::string> noted;
  } cases[] = {
      {"to another local", "b", {"1", "2"}},
      {"to the same name", "a", {"1", "1"}},
      {"to a name no local has", "c", {"1", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(listener("~onStart", R"({"call":"@setVariable","callArgs":["$_a","1"]},
      {"call":"@setVariable","callArgs":["$_b","2"]},
      {"call":"@for","callArgs":["2"],"children":[{"call":"@note","callArgs":["$_a"]},{"call":"@wait"}]})"));
    PEProcessor* processor = start();
    ASSERT_NE(processor, nullptr);
    processor->retain();
    runPasses();
    ASSERT_TRUE(processor->isWaiting());
    PEBlock* loop = program("~onStart")->getNext()->getNext()->getNext();
    PEBlock* read = variableSlot(loop->getChildren());
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->getVariable(), nullptr);
    read->getVariable()->set(c.renameTo, static_cast<int>(PEVariableScope::LOCAL));
    processor->setWaiting(false);
    runPasses();
    EXPECT_EQ(notes, c.noted);
    processor->release();
    unload();
  }
}

}  // namespace
}  // namespace interpretertest
