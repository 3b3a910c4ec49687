// The call of a collected line is made straight when it is the character's
// function, the project's own return or a built-in that only reads and
// computes: without the general call's lookup, the round's look after it and
// its count. Whatever the rounds leave must be what the general way leaves:
// each program runs both ways, in rounds of changing sizes, alone and beside
// another processor, with something changed between two batches, and
// everything a test can see is compared after every batch. A return whose
// line is one read is taken, running alone, with the step that pushes its
// frame, without that frame.
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "app/interpreter/ControlPrograms.h"
#include "app/interpreter/InterpreterFixture.h"
#include "app/interpreter/ProcessorLook.h"

namespace interpretertest {
namespace {

std::string function(const char* kind, const char* name, const std::string& inputs, const std::string& body) {
  return std::string(R"({"attributes":{"blockType":")") + kind + R"(","definitionId":")" + name +
         R"(","x":"0","y":"0"},"input":[{"type":"inLabel","value":")" + name + "\"}" + (inputs.empty() ? "" : ",") +
         inputs + R"(],"program":[)" + body + "]}";
}

const char* const kNumber = R"({"type":"inValue","value":"$_n","picker":"number"})";
const char* const kByReference = R"({"type":"inValue","value":"$_v","picker":"variable"})";

// The built-ins the programs call besides the conditions' operators.
const char* const kBuiltins = R"json(
{"attributes":{"blockType":"defineFunction","definitionId":"@mult","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"*"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@pushBackArray","group":"Variable"},"input":[{"type":"inLabel","value":"add"},{"type":"inValue","value":"x"},{"type":"inLabel","value":"to"},{"type":"inValue","value":"l","picker":"variable"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@setValueForKey","group":"Variable"},"input":[{"type":"inLabel","value":"in"},{"type":"inValue","value":"l","picker":"variable"},{"type":"inLabel","value":"set"},{"type":"inValue","value":"k"},{"type":"inLabel","value":"to"},{"type":"inValue","value":"x"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@countItems","group":"Variable"},"input":[{"type":"inLabel","value":"length of"},{"type":"inValue","value":"l"}]}
)json";

// The functions whose returns are of one read: of the parameter as it was
// bound (by value, or by reference for a container or a variable input), of
// the parameter written first, of a literal from an action, and from inside
// a synchronized body.
const char* const kReturnsOfOneRead[] = {"give", "giveRef", "twice", "act", "locked"};

// The functions the programs call: a recursive reporter whose leaves return
// their parameter, an action that writes its parameter, one that writes the
// caller's variable through its parameter, and a reporter returning each
// kind of value from inside a loop and a condition.
std::string functions() {
  return kConditionOperators + "," +
         function("defineFunction", "fib", kNumber,
                  control("@if", call("@lt", R"("$_n","2")"), call("@return", R"("$_n")")) + "," +
                      call("@return", call("@add", call("fib", call("@sub", R"("$_n","1")")) + "," +
                                                       call("fib", call("@sub", R"("$_n","2")"))))) +
         "," +
         function("defineAction", "down", kNumber,
                  call("@addToVariable", R"("$_n","-1")") + "," + call("@note", R"("$_n")") + "," +
                      control("@if", call("@lt", R"("0","$_n")"), call("down", R"("$_n")"))) +
         "," +
         function("defineAction", "bump", kByReference, call("@addToVariable", R"("$_v","1")")) + "," +
         function("defineFunction", "pick", kNumber,
                  control("@for", R"("3")",
                          control("@if", call("@eq", R"("$_n","1")"), call("@return", R"("$g")")) + "," +
                              control("@if", call("@eq", R"("$_n","2")"), call("@return", R"("lit")")) + "," +
                              control("@if", call("@eq", R"("$_n","3")"),
                                      call("@return", call("@add", R"("$_n","10")"))) +
                              "," + control("@if", call("@eq", R"("$_n","4")"), R"({"call":"@return"})")) +
                      "," + call("@return", R"("$_n")")) +
         "," +
         function("defineFunction", "deep", kNumber,
                  control("@if", call("@lt", R"("$_n","1")"), call("@return", R"("0")")) + "," +
                      call("@return", call("@add", call("deep", call("@sub", R"("$_n","1")")) + R"(,"1")"))) +
         "," + kBuiltins + "," + function("defineFunction", "give", kNumber, call("@return", R"("$_n")")) + "," +
         function("defineFunction", "giveRef", kByReference, call("@return", R"("$_v")")) + "," +
         function("defineFunction", "twice", kNumber,
                  call("@setVariable", R"("$_n",)" + call("@mult", R"("$_n","2")")) + "," +
                      call("@return", R"("$_n")")) +
         "," +
         function("defineAction", "act", kNumber,
                  call("@note", R"("$_n")") + "," + call("@return", R"("done")") + "," + call("@note", R"("never")")) +
         "," + function("defineFunction", "locked", kNumber, control("@synchronized", "", call("@return", R"("$_n")")));
}

struct Program {
  const char* what;
  std::string statements;
  // Whether some return of one read is taken with its push, running alone:
  // only one whose call site was found to be a return, which the first
  // return through it finds.
  bool returnsOfOneRead;
};

std::vector<Program> programs() {
  return {
      {"a recursive reporter into a variable and into a condition",
       call("@setVariable", R"("$r",)" + call("fib", R"("9")")) + "," +
           control("@if", call("@lt", call("fib", R"("5")") + R"(,"6")"), call("@note", R"("small")")),
       true},
      {"a parameter written inside the function, by value and by reference",
       call("@setVariable", R"("$k","4")") + "," + call("down", R"("$k")") + "," + call("@note", R"("$k")") + "," +
           control("@for", R"("3")", call("bump", R"("$k")")) + "," + call("@note", R"("$k")"),
       false},
      {"every kind of value returned, from a loop and a condition",
       call("@setVariable", R"("$g","global")") + "," +
           control("@for", R"("2")",
                   call("@note", call("pick", R"("1")")) + "," + call("@note", call("pick", R"("2")")) + "," +
                       call("@note", call("pick", R"("3")")) + "," + call("@note", call("pick", R"("4")")) + "," +
                       call("@note", call("pick", R"("5")"))),
       true},
      {"a deep recursion, and a return of the program's own",
       call("@setVariable", R"("$d",)" + call("deep", R"("120")")) + "," + call("@return", R"("$d")") + "," +
           call("@note", R"("never")"),
       false},
      {"a number a function returned, used twice and changed after",
       call("@setVariable", R"("$a",)" + call("give", R"("5")")) + "," +
           call("@note", call("@add", R"("$a",)" + call("give", R"("5")"))) + "," +
           call("@addToVariable", R"("$a","1")") + "," + call("@note", R"("$a")") + "," +
           call("@note", call("give", R"("$a")")) + "," + call("@note", R"("$a")"),
       true},
      {"a parameter written inside the function, then returned",
       call("@note", call("twice", R"("4")")) + "," +
           call("@setVariable", R"("$b",)" + call("twice", call("twice", R"("1")"))) + "," +
           call("@note", call("twice", R"("$b")")) + "," + call("@note", R"("$b")"),
       true},
      {"a text, a list and a dictionary returned as their parameters were bound",
       call("@setVariable", R"("$t","abc")") + "," + call("@note", call("give", R"("$t")")) + "," +
           call("@evalVariable", R"("$l","[1,2]")") + "," +
           call("@pushBackArray", R"("3",)" + call("give", R"("$l")")) + "," +
           call("@note", call("@countItems", R"("$l")")) + "," + call("@evalVariable", R"("$m","{\"k\":1}")") +
           "," + call("@setValueForKey", call("giveRef", R"("$m")") + R"(,"j","2")") + "," +
           call("@note", call("@countItems", R"("$m")")) + "," + call("@setVariable", R"("$k","4")") + "," +
           call("@setVariable", call("giveRef", R"("$k")") + R"(,"9")") + "," + call("@note", R"("$k")") + "," +
           call("@note", call("@add", call("giveRef", R"("$k")") + R"(,"1")")),
       true},
      {"a return from an action and from inside a synchronized body",
       control("@for", R"("2")", call("act", R"("3")") + "," + call("@note", call("locked", R"("7")"))), true},
  };
}

class PECallsMadeStraightTest : public InterpreterTest {
 protected:
  void TearDown() override {
    PEProcessor::setDirectCalls(true);
    InterpreterTest::TearDown();
  }

  // The looks after every batch of rounds, the batches taking 1 to 13 rounds
  // in an order that repeats only after many batches. With `beside`, a
  // second program runs beside the first; `change`, if given, runs between
  // batch `kChangeAt` and the next.
  static constexpr int kChangeAt = 15;
  std::vector<std::string> runBatches(const std::string& statements, bool direct, bool beside,
                                      const std::function<void()>& change) {
    PEProcessor::setDirectCalls(direct);
    const std::string other = control("@for", R"("9")", call("@addToVariable", R"("$t","1")"));
    load(functions() + "," + listener("~onStart", statements) + (beside ? "," + listener("~onTap", other) : ""));
    std::map<const PEBlock*, int> numbers;
    // In an order that does not hang on where the blocks lie.
    numberBlocks(program("~onStart"), numbers);
    if (beside) numberBlocks(program("~onTap"), numbers);
    for (const char* name : {"fib", "down", "bump", "pick", "deep"}) numberBlocks(character->findFunction(name), numbers);
    for (const char* name : kReturnsOfOneRead) numberBlocks(character->findFunction(name), numbers);
    const uint64_t executedFrom = PEProcessor::getExecutedBlockCount();
    std::vector<std::string> looks;
    std::vector<PEProcessor*> processors{start()};
    if (beside) processors.push_back(start("~onTap"));
    for (PEProcessor* processor : processors) processor->retain();
    looks = lookAtBatches(processors, 7, 2000, change, kChangeAt, [&](int made, int answer) {
      return describeRound(processors, numbers, instance, notes, executedFrom, made, answer, true);
    });
    for (PEProcessor* processor : processors) processor->release();
    unload();
    return looks;
  }

  // Runs the program the general way and straight, compares every look, and
  // answers how many calls were made straight; `returnsOfOneRead` tells how
  // many of them were returns of one read taken with their push.
  uint64_t returnsOfOneRead = 0;
  uint64_t compareBothWays(const std::string& statements, bool beside = false,
                           const std::function<void()>& change = nullptr) {
    const uint64_t returnsFrom = PEProcessor::getReturnOfOneReadCount();
    // A change may put a probe into the table: each run starts from the
    // table as it was.
    PEBuiltinTable& table = PEProcessor::getBuiltinTable();
    const PEBuiltinTable before = table;
    uint64_t from = PEProcessor::getDirectCallCount();
    const std::vector<std::string> general = runBatches(statements, false, beside, change);
    table = before;
    EXPECT_EQ(PEProcessor::getDirectCallCount(), from);
    EXPECT_EQ(PEProcessor::getReturnOfOneReadCount(), returnsFrom);
    from = PEProcessor::getDirectCallCount();
    const std::vector<std::string> straight = runBatches(statements, true, beside, change);
    table = before;
    EXPECT_EQ(straight.size(), general.size());
    for (size_t i = 0; i < std::min(straight.size(), general.size()); ++i) {
      if (straight[i] != general[i]) {
        ADD_FAILURE() << "after batch " << i << "\nthe general way:\n" << general[i] << "\nstraight:\n"
                      << straight[i];
        break;
      }
    }
    returnsOfOneRead = PEProcessor::getReturnOfOneReadCount() - returnsFrom;
    return PEProcessor::getDirectCallCount() - from;
  }
};

TEST_F(PECallsMadeStraightTest, EveryProgramLeavesWhatTheGeneralWayLeavesAloneAndBesideAnother) {
  for (const Program& program : programs()) {
    for (const bool beside : {false, true}) {
      SCOPED_TRACE(std::string(program.what) + (beside ? ", beside another" : ", alone"));
      EXPECT_GT(compareBothWays(program.statements, beside), 0u);
      // Beside another, the other may run until the program ends.
      if (!beside) {
        EXPECT_EQ(returnsOfOneRead > 0, program.returnsOfOneRead);
      }
    }
  }
}

// What a call made straight was found to be is kept on its block while
// nothing it was found from changes; whatever changes between two calls must
// be met at the next one, and what the general way does instead (counting
// calls, a probe in the table, a reordered line, break points met at the
// same steps) must be done.
TEST_F(PECallsMadeStraightTest, AChangeBetweenTwoCallsIsMetAtTheNextCall) {
  const std::string statements = control("@for", R"("30")", call("@note", call("fib", R"("4")")));
  const auto fib = [this] { return character->findFunction("fib"); };
  // The first "@add" of fib's body: the one that sums the two calls.
  const auto sum = [fib] {
    PEBlock* found = nullptr;
    fib()->visit([&found](PEBlock* block) {
      if (found == nullptr && block->getName() == "@add") found = block;
      return false;
    });
    return found;
  };
  // The steps the break points were met at, the general way and then straight.
  std::vector<int> stops;
  std::vector<PEBlock*> kept;
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the function's sum made a product", [sum] { sum()->setName("@mult"); }},
      {"the function taken out, so that its name calls no function",
       [this, fib, &kept] {
         PEBlock* defined = fib();
         defined->retain();
         kept.push_back(defined);
         character->removeProgram(defined);
       }},
      {"calls counted", [this] { character->enableCallCounts = true; }},
      {"the return replaced by a probe",
       [this] {
         // It ends the scope as the return does, so that the recursion ends.
         PEProcessor::getBuiltinTable()["@return"] = [this](PEProcessor* processor, const std::string&,
                                                           std::vector<PEValue*>& args, PEProcessorStackState*) {
           notes.push_back("returned " + (args.empty() ? std::string() : args[0]->getText()));
           processor->returnFromScope(args.empty() ? nullptr : args[0]->clone());
           return static_cast<PEValue*>(nullptr);
         };
       }},
      {"the sum replaced by a probe",
       [this] {
         PEProcessor::getBuiltinTable()["@add"] = [this](PEProcessor*, const std::string&,
                                                        std::vector<PEValue*>& args, PEProcessorStackState*) {
           notes.push_back("added " + std::to_string(args.size()));
           return static_cast<PEValue*>(nullptr);
         };
       }},
      {"the sum's arguments reordered", [sum] { sum()->setArgumentOrder({1, 0}); }},
      {"a break point that never stops, on every block of the function",
       [fib, &stops] {
         fib()->visit([&stops](PEBlock* block) {
           block->setBreakPointHandler([&stops](PEProcessor* processor, PEBlock*) {
             stops.push_back(processor->getStepCount());
             return false;
           });
           return false;
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    compareBothWays(statements, false, c.change);
  }
  ASSERT_FALSE(stops.empty());
  ASSERT_EQ(stops.size() % 2, 0u);
  const auto half = stops.begin() + static_cast<std::ptrdiff_t>(stops.size() / 2);
  EXPECT_EQ(std::vector<int>(stops.begin(), half), std::vector<int>(half, stops.end()));
  for (PEBlock* block : kept) block->release();
}

// A break point on any block of a recursive function is met at the steps
// that stand at that block when the steps are taken one by one, set before
// the run or after plans were made and calls found straight. A block right
// after labels (the sum after the return's label, the comparison after the
// if's) is executed by the step standing at the first of those labels: it is
// met there, at the label's own break point, never at its own.
TEST_F(PECallsMadeStraightTest, ABreakPointOnAnyBlockOfAFunctionIsMetWhereTheStepsOneByOneStandAtIt) {
  const std::string statements = control("@for", R"("2")", call("@note", call("fib", R"("4")")));
  const auto blocksOfFib = [this] {
    std::vector<PEBlock*> blocks;
    character->findFunction("fib")->visit([&blocks](PEBlock* block) {
      blocks.push_back(block);
      return false;
    });
    return blocks;
  };
  // The steps one by one: the blocks of fib, in visit order, each with the
  // steps standing at it.
  PEProcessor::setDirectCalls(false);
  PEProcessor::setShortControlSteps(false);
  load(functions() + "," + listener("~onStart", statements));
  std::vector<std::string> names;
  std::vector<std::vector<int>> standing;
  int totalSteps = 0;
  {
    const std::vector<PEBlock*> blocks = blocksOfFib();
    std::map<const PEBlock*, size_t> place;
    for (PEBlock* block : blocks) {
      place.emplace(block, names.size());
      names.push_back(block->getName() + "#" + std::to_string(block->getKind()));
    }
    standing.resize(blocks.size());
    PEProcessor* processor = start();
    processor->retain();
    while (!processor->isEnded() && processor->getTopFrame() != nullptr) {
      const auto found = place.find(processor->getTopFrame()->getCurrentBlock());
      if (found != place.end()) standing[found->second].push_back(processor->getStepCount() + 1);
      processor->step();
    }
    totalSteps = processor->getStepCount();
    processor->release();
    EXPECT_EQ(notes, (std::vector<std::string>{"3", "3"}));
  }
  unload();
  PEProcessor::setShortControlSteps(true);
  for (const bool direct : {false, true}) {
    for (const bool afterPlans : {false, true}) {
      for (size_t index = 0; index < names.size(); ++index) {
        SCOPED_TRACE(std::string(direct ? "straight" : "the general way") + (afterPlans ? ", set halfway" : "") +
                     ", block " + std::to_string(index) + " " + names[index]);
        PEProcessor::setDirectCalls(direct);
        load(functions() + "," + listener("~onStart", statements));
        PEBlock* block = blocksOfFib()[index];
        std::vector<int> met;
        PEProcessor* processor = start();
        processor->retain();
        int before = 0;
        if (afterPlans) {
          // About half the run in rounds that take plans and make calls
          // straight, which the break point set then must stop.
          int made = 0;
          PEProcessor::updateRounds(totalSteps / 2, made);
          before = processor->getStepCount();
          ASSERT_GT(before, 0);
          ASSERT_LT(before, totalSteps);
        }
        block->setBreakPointHandler([&met](PEProcessor* processor, PEBlock*) {
          met.push_back(processor->getStepCount());
          return false;
        });
        // The rest in rounds enough for all of it, so that every plan fits.
        int rest = 0;
        PEProcessor::updateRounds(totalSteps, rest);
        std::vector<int> expected;
        for (const int step : standing[index]) {
          if (step > before) expected.push_back(step);
        }
        EXPECT_EQ(met, expected);
        EXPECT_EQ(notes, (std::vector<std::string>{"3", "3"}));
        processor->release();
        unload();
      }
    }
  }
  // The sum, the first block after the return's label, is never stood at;
  // the label before it is.
  const auto sum =
      std::find(names.begin(), names.end(), "@add#" + std::to_string(static_cast<int>(PEBlockKind::FUNCTION)));
  ASSERT_NE(sum, names.end());
  const size_t at = static_cast<size_t>(sum - names.begin());
  EXPECT_TRUE(standing[at].empty());
  EXPECT_FALSE(standing[at - 1].empty());
  EXPECT_EQ(names[at - 1], "#" + std::to_string(static_cast<int>(PEBlockKind::LABEL)));
}

// A return of one read is taken with the step that pushes its frame only
// while nothing could see that frame or the steps between: from the change
// on, a break point anywhere, counted calls, a shown block of the return's
// line or a probe in the table's entry send every return one step at a time,
// and what the rounds leave stays what the general way leaves.
TEST_F(PECallsMadeStraightTest, AReturnOfOneReadIsTakenAtOnceOnlyWhereNothingCouldSeeItsFrame) {
  const std::string statements =
      control("@for", R"("30")", call("@note", call("fib", R"("3")")) + "," + call("act", R"("1")"));
  // Every block of each return's line in the functions the program calls.
  const auto showReturnLines = [this](bool labelsOnly) {
    for (const char* name : {"fib", "act"}) {
      character->findFunction(name)->visit([labelsOnly](PEBlock* block) {
        if (block->getName() != "@return") return false;
        for (PEBlock* part = block->getArgumentLine(); part != nullptr; part = part->getNext()) {
          if (!labelsOnly || part->is(PEBlockKind::LABEL)) part->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create());
        }
        return false;
      });
    }
  };
  uint64_t atChange = 0;
  struct Case {
    const char* what;
    std::function<void()> change;
    bool takenAfter;
  };
  const Case cases[] = {
      {"nothing", [] {}, true},
      {"a break point that never stops, on the program's first block",
       [this] { program("~onStart")->setBreakPointHandler([](PEProcessor*, PEBlock*) { return false; }); }, false},
      {"calls counted", [this] { character->enableCallCounts = true; }, false},
      {"every block of the returns' lines shown", [showReturnLines] { showReturnLines(false); }, false},
      {"the labels of the returns' lines shown", [showReturnLines] { showReturnLines(true); }, false},
      {"the return replaced by a probe",
       [] {
         PEProcessor::getBuiltinTable()["@return"] = [](PEProcessor* processor, const std::string&,
                                                       std::vector<PEValue*>& args, PEProcessorStackState*) {
           processor->returnFromScope(args.empty() ? nullptr : args[0]->clone());
           return static_cast<PEValue*>(nullptr);
         };
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    compareBothWays(statements, false, [&] {
      c.change();
      atChange = PEProcessor::getReturnOfOneReadCount();
    });
    EXPECT_GT(returnsOfOneRead, 0u);
    EXPECT_EQ(PEProcessor::getReturnOfOneReadCount() > atChange, c.takenAfter);
  }
}

// Calls nested as deep as they may be, the innermost returning its
// parameter, and one level deeper, which stops the processor: both ways take
// the same steps and leave the same result and notes. A second, shallow
// call's innermost return is taken at once.
TEST_F(PECallsMadeStraightTest, ARecursionToTheDepthLimitEndsAsTheGeneralWayEndsIt) {
  const std::string nest =
      function("defineFunction", "nest", kNumber,
               control("@if", call("@lt", R"("$_n","1")"), call("@return", R"("$_n")")) + "," +
                   call("@return", call("nest", call("@sub", R"("$_n","1")"))));
  for (const int depth : {PEProcessor::kMaxCallDepth - 1, PEProcessor::kMaxCallDepth}) {
    SCOPED_TRACE(depth);
    std::vector<std::string> ends;
    for (const bool direct : {false, true}) {
      PEProcessor::setDirectCalls(direct);
      load(kConditionOperators + "," + nest + "," +
           listener("~onStart", call("@setVariable", R"("$d",)" + call("nest", "\"" + std::to_string(depth) + "\"")) +
                                    "," + call("@note", R"("$d")") + "," + call("@note", call("nest", R"("2")"))));
      const uint64_t returnsFrom = PEProcessor::getReturnOfOneReadCount();
      PEProcessor* processor = start();
      processor->retain();
      for (int batch = 0; batch < 1000 && !processor->isEnded(); ++batch) {
        int made = 0;
        PEProcessor::updateRounds(997, made);
        PEObject::drainAutoreleasePool();
      }
      EXPECT_TRUE(processor->isEnded());
      std::ostringstream end;
      end << "steps " << processor->getStepCount() << " scopes " << processor->getScopeStack().size() << " notes";
      for (const std::string& note : notes) end << " " << note;
      ends.push_back(end.str());
      EXPECT_EQ(PEProcessor::getReturnOfOneReadCount() > returnsFrom, direct && depth < PEProcessor::kMaxCallDepth);
      processor->release();
      unload();
    }
    EXPECT_EQ(ends[0], ends[1]);
  }
}

}  // namespace
}  // namespace interpretertest
