// Calls: the "@" fallback, user functions with their parameters and returns,
// argument orders, the named result variables and call counting.
#include "app/interpreter/InterpreterFixture.h"

#include <functional>

namespace interpretertest {
namespace {

using PEProcessorCallsTest = InterpreterTest;

// A user function entry: kind "defineFunction" or "defineAction", its name, its
// inputs (JSON objects) and its body.
std::string function(const char* kind, const char* name, const std::string& inputs, const std::string& body,
                     const char* hideLevel = "0") {
  return std::string(R"({"attributes":{"blockType":")") + kind + R"(","definitionId":")" + name +
         R"(","hideLevel":")" + hideLevel + R"(","x":"0","y":"0"},"input":[{"type":"inLabel","value":")" + name +
         "\"}" + (inputs.empty() ? "" : ",") + inputs + R"(],"program":[)" + body + "]}";
}

TEST_F(PEProcessorCallsTest, ACallWithoutAtRunsTheBuiltInUnlessAUserFunctionHasThatName) {
  // Two built-ins without definitions of their own, so the call blocks keep the
  // names without "@"; a user function is named like the second.
  PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  table["@shout"] = table["@note"];
  table["@whisper"] = table["@note"];
  load(function("defineAction", "whisper", "", R"({"call":"@note","callArgs":["user whisper"]})") + "," +
       listener("~onStart", R"({"call":"shout","callArgs":["built-in shout"]},{"call":"whisper","callArgs":["built-in whisper"]})"));
  start();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"built-in shout", "user whisper"}));
}

TEST_F(PEProcessorCallsTest, ACallRunsWhatItsBlocksNameStandsForInTheTableAtTheTimeOfTheCall) {
  PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  auto noteAs = [this](const std::string& who) {
    return [this, who](PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
      notes.push_back(who + " " + args[0]->getText());
      return static_cast<PEValue*>(nullptr);
    };
  };
  table["@first"] = noteAs("first");
  load(listener("~onStart", R"({"call":"@first","callArgs":["a"]},{"call":"@later","callArgs":["b"]})"));
  PEBlock* call = program("~onStart")->getNext();
  const auto runOnce = [this] {
    start();
    runPasses();
  };
  runOnce();
  // The name given another function, the block renamed to a name added since,
  // and a name that was missing added.
  table["@first"] = noteAs("replaced");
  runOnce();
  table["@second"] = noteAs("second");
  call->setName("@second");
  runOnce();
  call->setName("@first");
  table["@later"] = noteAs("later");
  runOnce();
  EXPECT_EQ(notes, (std::vector<std::string>{"first a", "replaced a", "second a", "replaced a", "later b"}));
}

TEST_F(PEProcessorCallsTest, UnknownNamesCallNothingAndAFunctionBlockDeliversTheEmptyText) {
  load(listener("~onStart", R"({"call":"@nothingHere"},{"call":"nothingEither"},
    {"call":"@note","callArgs":[{"call":"@unknownReporter"}]},{"call":"@note","callArgs":["end"]})"));
  start();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"", "end"}));
}

TEST_F(PEProcessorCallsTest, ReturnEndsTheFunctionFromInsideLoopsAndAFunctionWithoutItGivesTheEmptyText) {
  load(function("defineFunction", "firstOver", R"({"type":"inValue","value":"$_limit","picker":"number"})",
                R"({"call":"@forever","children":[
                     {"call":"@addToVariable","callArgs":["$_i","1"]},
                     {"call":"@for","callArgs":["3"],"children":[
                        {"call":"@if","callArgs":["$_i"],"children":[{"call":"@return","callArgs":["$_i"]}]}]}]},
                   {"call":"@note","callArgs":["never"]})") +
       "," + function("defineFunction", "silent", "", R"({"call":"@note","callArgs":["silent ran"]})") + "," +
       listener("~onStart", R"({"call":"@note","callArgs":[{"call":"firstOver","callArgs":["5"]}]},
         {"call":"@note","callArgs":[{"call":"silent"}]})"));
  PEProcessor* processor = start();
  processor->retain();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"1", "silent ran", ""}));
  EXPECT_TRUE(processor->isEnded());
  processor->release();
}

TEST_F(PEProcessorCallsTest, ReturnGivesBackACopyOfWhatAnythingElseStillHolds) {
  // "@keep" holds its argument; "@see" holds and notes what a call gave back.
  std::vector<PEValue*> kept;
  std::vector<PEValue*> seen;
  PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  table["@keep"] = [&kept](PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
    args[0]->retain();
    kept.push_back(args[0]);
    return static_cast<PEValue*>(nullptr);
  };
  table["@see"] = [&](PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
    args[0]->retain();
    seen.push_back(args[0]);
    notes.push_back(args[0]->getText());
    return static_cast<PEValue*>(nullptr);
  };
  const char* parameter = R"({"type":"inValue","value":"$_p","picker":"number"})";
  load(function("defineFunction", "local", parameter,
                R"({"call":"@setVariable","callArgs":["$_x",{"call":"@add","callArgs":["$_p","1"]}]},
                   {"call":"@return","callArgs":["$_x"]})") +
       "," + function("defineFunction", "parameter", parameter, R"({"call":"@return","callArgs":["$_p"]})") + "," +
       function("defineFunction", "keptLocal", "",
                R"({"call":"@setVariable","callArgs":["$_x","5"]},{"call":"@keep","callArgs":["$_x"]},
                   {"call":"@return","callArgs":["$_x"]})") +
       "," + function("defineFunction", "global", "", R"({"call":"@return","callArgs":["$g"]})") + "," +
       function("defineFunction", "literal", "", R"({"call":"@return","callArgs":["7"]})") + "," +
       function("defineFunction", "sum", "", R"({"call":"@return","callArgs":[{"call":"@add","callArgs":["1","2"]}]})") +
       "," +
       listener("~onStart", R"({"call":"@setVariable","callArgs":["$g","1"]},
         {"call":"@see","callArgs":[{"call":"local","callArgs":["1"]}]},
         {"call":"@see","callArgs":[{"call":"local","callArgs":["10"]}]},
         {"call":"@see","callArgs":[{"call":"parameter","callArgs":[{"call":"local","callArgs":["20"]}]}]},
         {"call":"@see","callArgs":[{"call":"keptLocal"}]},
         {"call":"@see","callArgs":[{"call":"global"}]},
         {"call":"@setVariable","callArgs":["$g","2"]},
         {"call":"@see","callArgs":[{"call":"literal"}]},
         {"call":"@see","callArgs":[{"call":"literal"}]},
         {"call":"@see","callArgs":[{"call":"sum"}]})"));
  start();
  runPasses();
  ASSERT_EQ(notes, (std::vector<std::string>{"2", "11", "21", "5", "1", "7", "7", "3"}));
  ASSERT_EQ(kept.size(), 1u);
  // Calls of one function give back values of their own.
  EXPECT_NE(seen[0], seen[1]);
  // A local something else holds, an instance's variable and a literal are
  // copied: changing the original changes nothing given back.
  EXPECT_NE(seen[3], kept[0]);
  kept[0]->setNumber(9);
  EXPECT_EQ(seen[3]->getText(), "5");
  EXPECT_EQ(text("g"), "2");
  EXPECT_EQ(seen[4]->getText(), "1");
  EXPECT_NE(seen[5], seen[6]);
  seen[5]->setNumber(8);
  EXPECT_EQ(seen[6]->getText(), "7");
  // What "@see" and "@keep" hold is theirs alone now: the program ended.
  for (PEValue* value : kept) EXPECT_EQ(value->getRefCount(), 1);
  for (PEValue* value : seen) EXPECT_EQ(value->getRefCount(), 1);
  for (PEValue* value : kept) value->release();
  for (PEValue* value : seen) value->release();
}

TEST_F(PEProcessorCallsTest, ReturnInAListenerEndsTheWholeProgram) {
  load(listener("~onStart", R"({"call":"@forever","children":[{"call":"@note","callArgs":["once"]},
    {"call":"@return","callArgs":["done"]}]},{"call":"@note","callArgs":["never"]})"));
  PEProcessor* processor = start();
  processor->retain();
  runPasses();
  EXPECT_EQ(notes, std::vector<std::string>{"once"});
  EXPECT_TRUE(processor->isEnded());
  processor->release();
}

TEST_F(PEProcessorCallsTest, ACallFollowsTheCharactersFunctionsAsTheyComeAndGo) {
  PEProcessor::getBuiltinTable()["@greet"] = [this](PEProcessor*, const std::string&, std::vector<PEValue*>&,
                                                    PEProcessorStackState*) {
    notes.push_back("built-in");
    return static_cast<PEValue*>(nullptr);
  };
  load(function("defineAction", "greet", "", R"({"call":"@note","callArgs":["user"]})") + "," +
       listener("~onStart", R"({"call":"greet"})"));
  const auto runOnce = [this] {
    start();
    runPasses();
  };
  runOnce();
  PEBlock* defined = character->findFunction("greet");
  ASSERT_NE(defined, nullptr);
  defined->retain();
  character->removeProgram(defined);
  runOnce();
  character->addProgram(defined);
  defined->release();
  runOnce();
  EXPECT_EQ(notes, (std::vector<std::string>{"user", "built-in", "user"}));
  PEProcessor::getBuiltinTable().erase("@greet");
}

// A call counts the values its line collects once and keeps the count while no
// link changes: every kind of edit of the line after a call counted it is seen
// by the next call, growing lines above all (a stale smaller count would make
// the call before its last values are collected).
TEST_F(PEProcessorCallsTest, ACallCollectsItsLineAsItIsNowAfterAnEditOfTheLine) {
  PEProcessor::getBuiltinTable()["@tally"] = [this](PEProcessor*, const std::string&, std::vector<PEValue*>& args,
                                                    PEProcessorStackState*) {
    std::string seen;
    for (PEValue* arg : args) seen += (seen.empty() ? "" : " ") + arg->getText();
    notes.push_back(seen);
    return static_cast<PEValue*>(nullptr);
  };
  load(listener("~onStart", R"({"call":"@tally","callArgs":["a"]})"));
  PEBlock* call = program("~onStart")->getNext();
  ASSERT_NE(call, nullptr);
  const auto value = [](const char* text) {
    PEValue* held = PEValue::create();
    held->setText(text);
    PEBlock* block = PEBlock::create(PEBlockKind::VALUE, 0);
    block->setValue(held);
    return block;
  };
  const auto lastOfLine = [call] { return call->getArgumentLine()->getLastInChain(); };
  const struct {
    const char* edit;
    std::function<void()> apply;
    const char* seen;
  } cases[] = {
      // The line of a call without a definition: its name's label, then "a".
      {"none", [] {}, "a"},
      {"appended", [&] { call->appendArgument(value("b")); }, "a b"},
      {"inserted after the label", [&] { call->getArgumentLine()->insertNext(value("c")); }, "c a b"},
      {"a label appended", [&] { call->appendArgument(PEBlock::create(PEBlockKind::LABEL, 0)); }, "c a b"},
      {"cut after the first value", [&] { call->getArgumentLine()->getNext()->cutNext(); }, "c"},
      {"a chain of two prepended",
       [&] {
         PEBlock* chain = value("x");
         chain->insertNext(value("y"));
         call->prependArgument(chain);
       },
       "x y c"},
      {"the second taken out", [&] { call->getArgumentLine()->getNext()->removeSingle(); }, "x c"},
      {"linked after the last", [&] { value("w")->linkAfter(lastOfLine()); }, "x c w"},
      {"the first replaced", [&] { call->getArgumentLine()->replaceWith(value("z")); }, "z c w"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.edit);
    notes.clear();
    entry.apply();
    PEObject::drainAutoreleasePool();
    start();
    runPasses();
    EXPECT_EQ(notes, std::vector<std::string>{entry.seen});
  }
  PEProcessor::getBuiltinTable().erase("@tally");
}

TEST_F(PEProcessorCallsTest, ArgumentOrderReordersTheValuesTheBuiltInReceives) {
  // "@putVariable" shows (value, variable) and runs "@setVariable" with (variable, value).
  PEProcessor::getBuiltinTable()["@putVariable"] = PEProcessor::getBuiltinTable()["@setVariable"];
  load(listener("~onStart", R"({"call":"@putVariable","callArgs":["$n","42"]})"));
  // Written order is (variable, value); the reader displays it as (value, variable).
  start();
  runPasses();
  EXPECT_EQ(text("n"), "42");
}

TEST_F(PEProcessorCallsTest, VariableInputsAndArraysArePassedByReferenceOtherValuesByCopy) {
  load(function("defineAction", "byVariable", R"({"type":"inValue","value":"$_p","picker":"variable"})",
                R"({"call":"@setVariable","callArgs":["$_p","changed"]})") +
       "," + function("defineAction", "byValue", R"({"type":"inValue","value":"$_p","picker":"number"})",
                      R"({"call":"@setVariable","callArgs":["$_p","changed"]})") +
       "," + function("defineAction", "push", R"({"type":"inValue","value":"$_p","picker":"number"})",
                      R"({"call":"@evalVariable","callArgs":["$_p","[1,2,3]"]})") +
       "," + function("defineAction", "pushInto", R"({"type":"inValue","value":"$_p","picker":"number"})",
                      R"({"call":"@addToVariable","callArgs":["$_p",{"call":"@echo","callArgs":["$_p"]}]})") +
       "," + listener("~onStart", R"({"call":"@setVariable","callArgs":["$_a","a"]},{"call":"byVariable","callArgs":["$_a"]},
         {"call":"@setVariable","callArgs":["$_b","b"]},{"call":"byValue","callArgs":["$_b"]},
         {"call":"@evalVariable","callArgs":["$_list","[1]"]},{"call":"pushInto","callArgs":["$_list"]},
         {"call":"@note","callArgs":["$_a"]},{"call":"@note","callArgs":["$_b"]},{"call":"@note","callArgs":["$_list"]})"));
  start();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"changed", "b", R"(["1","1"])"}));
}

TEST_F(PEProcessorCallsTest, EachParameterIsBoundByWhatItsOwnInputTakes) {
  // Every argument is a variable: the inputs that take a variable, and the list
  // whatever its input, are bound by reference; the others get copies. The
  // list comes first, so the inputs after it are told apart without asking
  // about its own.
  load(function("defineAction", "mixed",
                R"({"type":"inValue","value":"$_list","picker":"number"},{"type":"inLabel","value":"and"},
                   {"type":"inValue","value":"$_a","picker":"variable"},{"type":"inValue","value":"$_b","picker":"number"},
                   {"type":"inValue","value":"$_c","picker":"variable"})",
                R"({"call":"@addToVariable","callArgs":["$_list",{"call":"@echo","callArgs":["$_list"]}]},
                   {"call":"@setVariable","callArgs":["$_a","A"]},
                   {"call":"@setVariable","callArgs":["$_b","B"]},{"call":"@setVariable","callArgs":["$_c","C"]})") +
       "," + listener("~onStart", R"({"call":"@evalVariable","callArgs":["$list","[1]"]},
         {"call":"@setVariable","callArgs":["$a","a"]},{"call":"@setVariable","callArgs":["$b","b"]},
         {"call":"@setVariable","callArgs":["$c","c"]},{"call":"mixed","callArgs":["$list","$a","$b","$c"]})"));
  start();
  runPasses();
  EXPECT_EQ(text("list"), R"(["1","1"])");
  EXPECT_EQ(text("a"), "A");
  EXPECT_EQ(text("b"), "b");
  EXPECT_EQ(text("c"), "C");
}

// The first variable block of the name under the block, along its chains,
// bodies and lines.
PEBlock* findVariableBlock(PEBlock* block, const std::string& name) {
  for (; block != nullptr; block = block->getNext()) {
    if (block->is(PEBlockKind::VARIABLE) && block->getVariable() && block->getVariable()->getName() == name) {
      return block;
    }
    for (PEBlock* part : {block->getArgumentLine(), block->getChildren()}) {
      if (PEBlock* found = findVariableBlock(part, name)) return found;
    }
  }
  return nullptr;
}

// A block reading a local keeps where its scope held it; every call, in
// whatever frame and after whatever edit, reads the local its name stands for
// now, never what stands at the kept place.
TEST_F(PEProcessorCallsTest, AReadOfALocalFindsItWhereverTheScopeHoldsItNow) {
  const char* two = R"({"type":"inValue","value":"$_a","picker":"number"},{"type":"inValue","value":"$_b","picker":"number"})";
  // "sum" notes its parameter after the deeper calls, at every depth.
  load(function("defineFunction", "sum", R"({"type":"inValue","value":"$_n","picker":"number"})",
                R"({"call":"@if","callArgs":[{"call":"@lt","callArgs":["$_n","1"]}],"children":[
                     {"call":"@return","callArgs":["0"]}]},
                   {"call":"@setVariable","callArgs":["$_r",{"call":"sum","callArgs":[{"call":"@sub","callArgs":["$_n","1"]}]}]},
                   {"call":"@note","callArgs":["$_n"]},
                   {"call":"@return","callArgs":[{"call":"@add","callArgs":["$_r","$_n"]}]})") +
       "," + function("defineAction", "first", two, R"({"call":"@note","callArgs":["$_a"]})") + "," +
       function("defineAction", "labelled", R"({"type":"inValue","value":"$_p","picker":"number"})",
                R"({"call":"@for","callArgs":["2"],"children":[{"call":"@note","callArgs":["$_n"]},
                     {"call":"@setVariable","callArgs":["$_n","7"]}]})") +
       "," + listener("~onStart", R"({"call":"@note","callArgs":[{"call":"sum","callArgs":["4"]}]},
         {"call":"first","callArgs":["1","2"]},{"call":"labelled","callArgs":["5"]})"));
  PEBlock* firstDefined = character->findFunction("first");
  ASSERT_NE(firstDefined, nullptr);
  // The note of "labelled" reads "$_n", labelled "p": found under the label
  // until a local under the name is set.
  PEBlock* labelledRead = findVariableBlock(character->findFunction("labelled")->getNext(), "n");
  ASSERT_NE(labelledRead, nullptr);
  labelledRead->getVariable()->setLabel("p");
  const struct {
    const char* edit;
    std::function<void()> apply;
    std::vector<std::string> notes;
  } cases[] = {
      {"none", [] {}, {"1", "2", "3", "4", "10", "1", "5", "7"}},
      {"the parameters swapped",
       [&] {
         PEBlock* second = firstDefined->getArgumentLine()->getNext()->getNext();
         second->retain();
         second->removeSingle();
         firstDefined->getArgumentLine()->insertNext(second);
         second->release();
       },
       {"1", "2", "3", "4", "10", "2", "5", "7"}},
      {"the parameter read renamed",
       [&] { findVariableBlock(firstDefined->getArgumentLine(), "a")->getVariable()->set("c", static_cast<int>(PEVariableScope::LOCAL)); },
       {"1", "2", "3", "4", "10", "", "5", "7"}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.edit);
    notes.clear();
    entry.apply();
    start();
    runPasses();
    EXPECT_EQ(notes, entry.notes);
  }
}

// The scope keeps its parameters' variables for the next call, but only those
// nothing else holds when it ends; a variable bound again carries nothing of
// its last call, neither a reference nor a value.
TEST_F(PEProcessorCallsTest, AParametersVariableIsBoundAgainOnlyWhenNothingElseHoldsIt) {
  std::vector<PEValue*> kept;
  PEProcessor::getBuiltinTable()["@keep"] = [&kept](PEProcessor*, const std::string&, std::vector<PEValue*>& args,
                                                    PEProcessorStackState*) {
    args[0]->retain();
    kept.push_back(args[0]);
    return static_cast<PEValue*>(nullptr);
  };
  const char* byValue = R"({"type":"inValue","value":"$_p","picker":"number"})";
  const char* byVariable = R"({"type":"inValue","value":"$_p","picker":"variable"})";
  load(function("defineAction", "hold", byValue, R"({"call":"@keep","callArgs":["$_p"]})") + "," +
       function("defineAction", "change", byValue, R"({"call":"@setVariable","callArgs":["$_p","V"]})") + "," +
       function("defineAction", "bump", byVariable,
                R"({"call":"@setVariable","callArgs":["$_p",{"call":"@add","callArgs":["$_p","1"]}]})") +
       "," + function("defineAction", "show", byValue, R"({"call":"@note","callArgs":["$_p"]})") + "," +
       listener("~onStart", R"({"call":"hold","callArgs":["1"]},{"call":"hold","callArgs":["2"]},
         {"call":"@setVariable","callArgs":["$a","10"]},{"call":"@setVariable","callArgs":["$b","b"]},
         {"call":"change","callArgs":["$b"]},{"call":"bump","callArgs":["$a"]},
         {"call":"change","callArgs":["$b"]},{"call":"bump","callArgs":["$a"]},
         {"call":"show","callArgs":["$b"]},{"call":"show"},{"call":"@note","callArgs":["$a"]})"));
  start();
  runPasses();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_NE(kept[0], kept[1]);
  EXPECT_EQ(kept[0]->getText(), "1");
  EXPECT_EQ(kept[1]->getText(), "2");
  // "show" without a value binds nothing: its read makes an empty local.
  EXPECT_EQ(notes, (std::vector<std::string>{"b", "", "12"}));
  EXPECT_EQ(text("b"), "b");
  for (PEValue* value : kept) {
    EXPECT_EQ(value->getRefCount(), 1);
    value->release();
  }
}

TEST_F(PEProcessorCallsTest, AParameterWithoutAValueStaysUnboundAndStartsEmpty) {
  load(function("defineAction", "two", R"({"type":"inValue","value":"$_x","picker":"number"},{"type":"inValue","value":"$_y","picker":"number"})",
                R"({"call":"@note","callArgs":["$_x"]},{"call":"@note","callArgs":["$_y"]})") +
       "," + listener("~onStart", ""));
  // A call block with its second slot taken out.
  PEBlock* call = character->findDefinition("two")->cloneChain();
  PEBlock* secondSlot = call->getArgumentLine()->getNext()->getNext();
  ASSERT_TRUE(secondSlot->is(PEBlockKind::VALUE));
  secondSlot->removeSingle();
  call->getArgumentLine()->getNext()->getValue()->setText("x given");
  program("~onStart")->insertNext(call);
  start();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"x given", ""}));
}

TEST_F(PEProcessorCallsTest, NamedResultsOfLibraryFunctionsReachTheUsersScope) {
  // A built-in library function (from the include files) calls a built-in that
  // hands its result through "answer": the user's calling scope sees it.
  PEProcessor::getBuiltinTable()["@answer"] = [](PEProcessor* processor, const std::string&,
                                                 std::vector<PEValue*>&, PEProcessorStackState*) {
    processor->getVariable("answer")->setText("42");
    return static_cast<PEValue*>(nullptr);
  };
  character = PECharacter::create(10000001, "Cat");
  character->retain();
  character->loadProgramsFromJson(
      parseJson(std::string("[") + kDefinitions + "," +
                function("defineAction", "library", "", R"({"call":"@answer"},{"call":"@note","callArgs":["$_answer"]})") +
                "]"),
      true);
  character->loadProgramsFromJson(parseJson(std::string("[") + kDefinitions + "," +
                                            listener("~onStart", R"({"call":"library"},{"call":"@note","callArgs":["$_answer"]})") + "]"),
                                  false);
  instance = stage->addInstance(character);
  start();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"", "42"}));
}

TEST_F(PEProcessorCallsTest, CallsAreCountedPerCallKeyOnlyAtTheStudentsLevel) {
  load(function("defineAction", "hidden", "", R"({"call":"@note","callArgs":["x"]})", "1") + "," +
           function("defineAction", "open", "", R"({"call":"@note","callArgs":["x"]})") + "," +
           listener("~onStart", R"({"call":"@for","callArgs":["2"],"children":[{"call":"@note","callArgs":["x"]},{"call":"hidden"},{"call":"open"}]},
             {"call":"@forever","children":[{"call":"@return","callArgs":[""]}]})"),
       true);
  start();
  runPasses();
  auto& counts = instance->callCounts;
  EXPECT_EQ(counts["~onStart"], 1);
  EXPECT_EQ(counts["@for"], 1);
  // The note inside "hidden" runs at hide level 1 and counts nothing; the one
  // inside "open" counts with the two in the loop.
  EXPECT_EQ(counts["@note"], 4);
  EXPECT_EQ(counts["hidden"], 2);
  EXPECT_EQ(counts["open"], 2);
  EXPECT_EQ(counts["@forever"], 1);
  EXPECT_EQ(counts["@return"], 1);
}

}  // namespace
}  // namespace interpretertest
