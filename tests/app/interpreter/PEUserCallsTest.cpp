// The call and return of a user function: the marks of the scopes at the
// moment a built-in runs, the value a return hands to its caller, calls made
// again after their function was redefined, renamed or given another
// parameter, and the parameters' places a call site keeps.
#include "app/interpreter/InterpreterFixture.h"

#include <functional>
#include <map>

namespace interpretertest {
namespace {

using PEUserCallsTest = InterpreterTest;

std::string function(const char* kind, const char* name, const std::string& inputs, const std::string& body) {
  return std::string(R"({"attributes":{"blockType":")") + kind + R"(","definitionId":")" + name +
         R"(","x":"0","y":"0"},"input":[{"type":"inLabel","value":")" + name + "\"}" + (inputs.empty() ? "" : ",") +
         inputs + R"(],"program":[)" + body + "]}";
}

const char* const kNumber = R"({"type":"inValue","value":"$_n","picker":"number"})";

// A built-in sees every scope's block marked executing, however deep the
// calls and wherever the scopes moved since the last one: a call may let go
// of whole programs, and the block a scope stands at is what keeps the blocks
// of the frames above it.
TEST_F(PEUserCallsTest, EveryScopeStandsOnAMarkedBlockWhenABuiltInRunsAtAnyDepth) {
  int looks = 0;
  std::vector<std::string> unmarked;
  PEProcessor::getBuiltinTable()["@look"] = [&](PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                                               PEProcessorStackState*) {
    ++looks;
    const auto& scopes = processor->getScopeStack();
    for (size_t depth = 0; depth < scopes.size(); ++depth) {
      const PEBlock* at = scopes[depth]->getCurrentBlock();
      if (at != nullptr && at->getExecutingCount() < 1) {
        unmarked.push_back("look " + std::to_string(looks) + ", scope " + std::to_string(depth) + " at " +
                           at->getName());
      }
    }
    return static_cast<PEValue*>(nullptr);
  };
  // "walk" looks before, between and after its deeper calls, as a statement
  // and inside a reporter's line; "sum" looks inside the line of its return.
  const struct {
    const char* name;
    std::string entries;
    int depth;
    std::vector<std::string> notes;
  } cases[] = {
      {"statements around a recursive action",
       function("defineAction", "walk", kNumber,
                R"({"call":"@look"},
                   {"call":"@if","callArgs":[{"call":"@lt","callArgs":["0","$_n"]}],"children":[
                     {"call":"@look"},{"call":"walk","callArgs":[{"call":"@sub","callArgs":["$_n","1"]}]},
                     {"call":"@look"},{"call":"walk","callArgs":[{"call":"@sub","callArgs":["$_n","2"]}]}]},
                   {"call":"@look"})") +
           "," + listener("~onStart", R"({"call":"walk","callArgs":["6"]},{"call":"@note","callArgs":["walked"]})"),
       6, {"walked"}},
      {"a recursive reporter looking inside its return",
       function("defineFunction", "sum", kNumber,
                R"({"call":"@if","callArgs":[{"call":"@lt","callArgs":["$_n","1"]}],"children":[
                     {"call":"@return","callArgs":["0"]}]},
                   {"call":"@look"},
                   {"call":"@return","callArgs":[{"call":"@add","callArgs":[
                     {"call":"sum","callArgs":[{"call":"@sub","callArgs":["$_n","1"]}]},
                     {"call":"@add","callArgs":["$_n",{"call":"@look"}]}]}]})") +
           "," + listener("~onStart", R"({"call":"@note","callArgs":[{"call":"sum","callArgs":["300"]}]})"),
       300, {"45150"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    looks = 0;
    unmarked.clear();
    notes.clear();
    load(c.entries);
    PEProcessor* processor = start();
    processor->retain();
    // In one long run of rounds: the marks all catch up when a run of
    // rounds ends, and only the scopes' marks before each call.
    int made = 0;
    PEProcessor::updateRounds(1000000, made);
    EXPECT_TRUE(processor->isEnded());
    processor->release();
    PEObject::drainAutoreleasePool();
    EXPECT_EQ(notes, c.notes);
    EXPECT_GT(looks, c.depth);
    EXPECT_EQ(unmarked, std::vector<std::string>{});
    unload();
  }
  PEProcessor::getBuiltinTable().erase("@look");
}

// What a return hands to the frame of its call is that frame's alone, whether
// it is the returned value itself (a fresh result, a local of the ending
// scope) or a copy of what something else still holds; after the run nothing
// holds anything more.
TEST_F(PEUserCallsTest, AReturnedValueIsHeldOnceByTheFrameItReaches) {
  struct Seen {
    std::string text;
    int32_t references;
    int32_t autoreleases;
  };
  std::vector<Seen> seen;
  PEProcessor::getBuiltinTable()["@see"] = [&](PEProcessor*, const std::string&, std::vector<PEValue*>& args,
                                              PEProcessorStackState*) {
    seen.push_back(Seen{args[0]->getText(), args[0]->getRefCount(), args[0]->getAutoreleaseCount()});
    return static_cast<PEValue*>(nullptr);
  };
  const struct {
    const char* name;
    const char* body;
    const char* argument;
    const char* text;
  } cases[] = {
      {"a fresh result", R"({"call":"@return","callArgs":[{"call":"@add","callArgs":["$_n","1"]}]})", "4", "5"},
      {"the parameter", R"({"call":"@return","callArgs":["$_n"]})", "4", "4"},
      {"a local set in the body",
       R"({"call":"@setVariable","callArgs":["$_x",{"call":"@mult","callArgs":["$_n","3"]}]},
          {"call":"@return","callArgs":["$_x"]})",
       "4", "12"},
      {"a literal", R"({"call":"@return","callArgs":["lit"]})", "4", "lit"},
      {"the instance's variable", R"({"call":"@return","callArgs":["$g"]})", "4", "global"},
      {"the parameter by reference", R"({"call":"@return","callArgs":["$_n"]})", "$g", "global"},
      {"the parameter from inside a loop and a condition",
       R"({"call":"@forever","children":[{"call":"@if","callArgs":["1"],"children":[
           {"call":"@return","callArgs":["$_n"]}]}]})",
       "7", "7"},
      {"nothing", R"({"call":"@return"})", "4", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    const bool byReference = c.argument[0] == '$';
    const std::string input = byReference ? R"({"type":"inValue","value":"$_n","picker":"variable"})" : kNumber;
    // Twice, so that the second call binds at the places the first one left.
    load(function("defineFunction", "give", input, c.body) + "," +
         listener("~onStart", std::string(R"({"call":"@setVariable","callArgs":["$g","global"]},
           {"call":"@see","callArgs":[{"call":"give","callArgs":[")") + c.argument + R"("]}]},
           {"call":"@see","callArgs":[{"call":"give","callArgs":[")" + c.argument + R"("]}]})"));
    PEProcessor* processor = start();
    processor->retain();
    runPasses();
    EXPECT_TRUE(processor->isEnded());
    processor->release();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& one : seen) {
      EXPECT_EQ(one.text, c.text);
      EXPECT_EQ(one.references, 1);
      EXPECT_EQ(one.autoreleases, 0);
    }
    EXPECT_EQ(text("g"), "global");
    unload();
  }
  PEProcessor::getBuiltinTable().erase("@see");
}

// A scope's first place keeps the name and the variable of the parameter it
// held last: the next call binds there at once when its first parameter is
// the same one, and anew when it is another, or when a later parameter of the
// same name takes the place.
TEST_F(PEUserCallsTest, AFirstParameterIsBoundAsItsOwnWhateverThePlaceHeldInTheLastCall) {
  load(function("defineAction", "first", R"({"type":"inValue","value":"$_a","picker":"number"})",
                R"({"call":"@note","callArgs":["$_a"]})") +
       "," +
       function("defineAction", "other", R"({"type":"inValue","value":"$_b","picker":"number"})",
                R"({"call":"@note","callArgs":["$_b"]},{"call":"@note","callArgs":["$_a"]})") +
       "," +
       function("defineAction", "twin",
                R"({"type":"inValue","value":"$_a","picker":"number"},{"type":"inValue","value":"$_a","picker":"number"})",
                R"({"call":"@note","callArgs":["$_a"]})") +
       "," +
       function("defineAction", "change", R"({"type":"inValue","value":"$_a","picker":"variable"})",
                R"({"call":"@setVariable","callArgs":["$_a","changed"]})") +
       "," + listener("~onStart", R"({"call":"first","callArgs":["1"]},{"call":"other","callArgs":["2"]},
         {"call":"first","callArgs":["3"]},{"call":"twin","callArgs":["4","5"]},{"call":"first","callArgs":["6"]},
         {"call":"@setVariable","callArgs":["$v","v"]},{"call":"change","callArgs":["$v"]},
         {"call":"first","callArgs":["7"]},{"call":"change","callArgs":["$v"]},{"call":"@note","callArgs":["$v"]})"));
  start();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"1", "2", "", "3", "5", "6", "7", "changed"}));
}

// A call site keeps what its name stood for; every change of the function
// between two calls is seen by the next one, recursive calls included.
TEST_F(PEUserCallsTest, ACallSeesItsFunctionAsItIsNowAfterEachEdit) {
  PEProcessor::getBuiltinTable()["@twice"] = [](PEProcessor*, const std::string&, std::vector<PEValue*>& args,
                                               PEProcessorStackState*) {
    PEValue* result = PEValue::create();
    result->setText("built-in " + (args.empty() ? std::string() : args[0]->getText()));
    return result;
  };
  // "twice" doubles its parameter by a call of itself with a smaller count,
  // so each run calls the function at several depths.
  load(function("defineFunction", "twice", R"({"type":"inValue","value":"$_n","picker":"number"},
                                               {"type":"inValue","value":"$_d","picker":"number"})",
                R"({"call":"@if","callArgs":[{"call":"@lt","callArgs":["$_d","1"]}],"children":[
                     {"call":"@return","callArgs":[{"call":"@add","callArgs":["$_n","$_n"]}]}]},
                   {"call":"@return","callArgs":[{"call":"twice","callArgs":["$_n",{"call":"@sub","callArgs":["$_d","1"]}]}]})") +
       "," + listener("~onStart", R"({"call":"@note","callArgs":[{"call":"twice","callArgs":["3","2"]}]},
         {"call":"@setVariable","callArgs":["$v","5"]},{"call":"@note","callArgs":[{"call":"twice","callArgs":["$v","1"]}]})"));
  PEBlock* defined = character->findFunction("twice");
  ASSERT_NE(defined, nullptr);
  const auto parameter = [defined](int index) {
    int found = 0;
    for (PEBlock* block = defined->getArgumentLine(); block != nullptr; block = block->getNext()) {
      if (block->is(PEBlockKind::VARIABLE) && found++ == index) return block;
    }
    return static_cast<PEBlock*>(nullptr);
  };
  // The "@add" of the body: the one that doubles.
  PEBlock* doubling = nullptr;
  defined->visit([&doubling](PEBlock* block) {
    if (doubling == nullptr && block->getName() == "@add") doubling = block;
    return false;
  });
  ASSERT_NE(doubling, nullptr);
  const struct {
    const char* edit;
    std::function<void()> apply;
    std::vector<std::string> notes;
  } cases[] = {
      {"none", [] {}, {"6", "10"}},
      {"the parameters swapped",
       [&] {
         PEBlock* second = parameter(1);
         second->retain();
         second->removeSingle();
         defined->getArgumentLine()->insertNext(second);
         second->release();
       },
       // The first value binds "$_d" now, and each call hands its "$_n" and
       // "$_d" - 1 on in that order: (3, 2) ends at (0, 0), (5, 1) at (0, 3).
       {"0", "6"}},
      {"the doubled parameter renamed",
       [&] {
         parameter(1)->getVariable()->set("m", static_cast<int>(PEVariableScope::LOCAL));
       },
       // "$_n" is no parameter now: every read of it finds an empty local.
       {"", ""}},
      {"the body's doubling made a multiplication",
       [&] {
         parameter(1)->getVariable()->set("n", static_cast<int>(PEVariableScope::LOCAL));
         doubling->setName("@mult");
       },
       {"0", "9"}},
      {"the function taken out",
       [&] {
         defined->retain();
         character->removeProgram(defined);
       },
       {"built-in 3", "built-in 5"}},
      {"the function put back",
       [&] {
         character->addProgram(defined);
         defined->release();
       },
       {"0", "9"}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.edit);
    notes.clear();
    entry.apply();
    PEObject::drainAutoreleasePool();
    start();
    runPasses(1000);
    EXPECT_EQ(notes, entry.notes);
  }
  PEProcessor::getBuiltinTable().erase("@twice");
}

// A call site keeps where its function's parameters bind; what the kept
// blocks hold is read at each call, and the layout is made again once the
// header's links change. Each case calls the function once before the edit
// and once after it.
TEST_F(PEUserCallsTest, ACallBindsItsParametersAsTheHeaderAndTheDefinitionStandNow) {
  const std::string entries =
      function("defineAction", "keep", R"({"type":"inValue","value":"$_a","picker":"number"})",
               R"({"call":"@note","callArgs":["$_a"]},{"call":"@setVariable","callArgs":["$_a","kept"]})") +
      "," +
      listener("~onStart", R"({"call":"@setVariable","callArgs":["$v","v"]},{"call":"keep","callArgs":["$v"]},
         {"call":"@note","callArgs":["$v"]})");
  const auto firstOfKind = [](PEBlock* first, PEBlockKind kind) {
    for (PEBlock* block = first; block != nullptr; block = block->getNext()) {
      if (block->is(kind)) return block;
    }
    return static_cast<PEBlock*>(nullptr);
  };
  PEBlock* takenOut = nullptr;
  const struct {
    const char* edit;
    std::function<void()> apply;
    std::vector<std::string> notes;
  } cases[] = {
      {"none", [] {}, {"v", "v"}},
      {"the definition's input takes a variable",
       [&] {
         PEBlock* definition = character->findDefinition("keep");
         ASSERT_NE(definition, nullptr);
         PEBlock* input = firstOfKind(definition->getArgumentLine(), PEBlockKind::VALUE);
         if (input == nullptr) input = firstOfKind(definition->getChildren(), PEBlockKind::VALUE);
         ASSERT_NE(input, nullptr);
         input->getValue()->setInputType(PEInputType::VARIABLE);
       },
       // By reference: the function's assignment is the caller's.
       {"v", "kept"}},
      {"the header's parameter given another variable",
       [&] {
         PEBlock* parameter = firstOfKind(character->findFunction("keep")->getArgumentLine(), PEBlockKind::VARIABLE);
         ASSERT_NE(parameter, nullptr);
         parameter->setVariable(PEVariable::create("m", static_cast<int>(PEVariableScope::LOCAL)));
       },
       // "$_a" is no parameter now: the body reads and sets a local of its own.
       {"", "v"}},
      {"the header's parameter taken out",
       [&] {
         takenOut = firstOfKind(character->findFunction("keep")->getArgumentLine(), PEBlockKind::VARIABLE);
         ASSERT_NE(takenOut, nullptr);
         takenOut->retain();
         takenOut->removeSingle();
       },
       {"", "v"}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.edit);
    load(entries);
    start();
    runPasses();
    EXPECT_EQ(notes, (std::vector<std::string>{"v", "v"}));
    notes.clear();
    entry.apply();
    PEObject::drainAutoreleasePool();
    start();
    runPasses();
    EXPECT_EQ(notes, entry.notes);
    unload();
    if (takenOut != nullptr) takenOut->release();
    takenOut = nullptr;
  }
}

// Calls are counted once per call at any depth, with the returns that end
// them and the conditions they run, the same whether the processor runs alone
// or beside another one.
TEST_F(PEUserCallsTest, EveryCallOfARecursionIsCountedAloneOrBesideAnotherProcessor) {
  const std::string entries =
      function("defineFunction", "fib", kNumber,
               R"({"call":"@if","callArgs":[{"call":"@lt","callArgs":["$_n","2"]}],"children":[
                    {"call":"@return","callArgs":["$_n"]}]},
                  {"call":"@return","callArgs":[{"call":"@add","callArgs":[
                    {"call":"fib","callArgs":[{"call":"@sub","callArgs":["$_n","1"]}]},
                    {"call":"fib","callArgs":[{"call":"@sub","callArgs":["$_n","2"]}]}]}]})") +
      "," +
      listener("~onStart", R"({"call":"@setVariable","callArgs":["$r",{"call":"fib","callArgs":["10"]}]})") + "," +
      listener("~onTap", R"({"call":"@for","callArgs":["40"],"children":[{"call":"@addToVariable","callArgs":["$t","1"]}]})");
  int aloneSteps = 0;
  for (const bool beside : {false, true}) {
    SCOPED_TRACE(beside ? "beside another" : "alone");
    load(entries, true);
    PEProcessor* processor = start();
    processor->retain();
    if (beside) {
      PEProcessor::create(instance, program("~onTap"), {});
    }
    runPasses(100000);
    EXPECT_TRUE(processor->isEnded());
    EXPECT_EQ(text("r"), "55");
    if (beside) {
      EXPECT_EQ(text("t"), "40");
      EXPECT_EQ(processor->getStepCount(), aloneSteps);
    } else {
      aloneSteps = processor->getStepCount();
    }
    processor->release();
    auto& counts = instance->callCounts;
    EXPECT_EQ(counts["fib"], 177);
    EXPECT_EQ(counts["@return"], 177);
    EXPECT_EQ(counts["@if"], 177);
    EXPECT_EQ(counts["@add"], 88);
    unload();
  }
}

}  // namespace
}  // namespace interpretertest
