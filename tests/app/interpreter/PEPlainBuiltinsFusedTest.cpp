// The list, text and maths built-ins that may keep copies of their arguments
// and change variables and lists, but do nothing a step could see, are taken
// into the calls made at once. Each program here runs with calls taken at
// once and with every step one by one, the same random draws both times, and
// after every batch of rounds the two runs must agree on everything a test
// can see: steps, the last step's result, the frames and their values, every
// variable and list, and how many values wait for the drain.
#include <sstream>

#include "app/interpreter/InterpreterFixture.h"
#include "interpreter/PECallPlan.h"
#include "interpreter/PECallSite.h"
#include "utils/PERandom.h"

namespace interpretertest {
namespace {

// Reporters and statements of the built-ins the programs call, labels
// between their inputs.
const std::string kBuiltins = R"json(
{"attributes":{"blockType":"defineFunction","definitionId":"@add","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"+"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@random","group":"Operator"},"input":[{"type":"inLabel","value":"pick"},{"type":"inValue","value":"a"},{"type":"inLabel","value":"to"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@round","group":"Operator"},"input":[{"type":"inValue","value":"m"},{"type":"inValue","value":"x"},{"type":"inValue","value":"p"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@pushBackArray","group":"Variable"},"input":[{"type":"inLabel","value":"add"},{"type":"inValue","value":"x"},{"type":"inLabel","value":"to"},{"type":"inValue","value":"l","picker":"variable"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@popBackArray","group":"Variable"},"input":[{"type":"inLabel","value":"drop the last of"},{"type":"inValue","value":"l","picker":"variable"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@shuffleArray","group":"Variable"},"input":[{"type":"inLabel","value":"shuffle"},{"type":"inValue","value":"l","picker":"variable"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@sortArray","group":"Variable"},"input":[{"type":"inLabel","value":"sort"},{"type":"inValue","value":"l","picker":"variable"},{"type":"inValue","value":"o"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@setValueForKey","group":"Variable"},"input":[{"type":"inLabel","value":"in"},{"type":"inValue","value":"l","picker":"variable"},{"type":"inLabel","value":"set"},{"type":"inValue","value":"k"},{"type":"inLabel","value":"to"},{"type":"inValue","value":"x"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@getValueForKey","group":"Variable"},"input":[{"type":"inValue","value":"l"},{"type":"inLabel","value":"at"},{"type":"inValue","value":"k"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@countItems","group":"Variable"},"input":[{"type":"inLabel","value":"length of"},{"type":"inValue","value":"l"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@array","group":"Variable"},"input":[{"type":"inLabel","value":"list"},{"type":"inValue","value":"a"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@dictionary","group":"Variable"},"input":[{"type":"inLabel","value":"map"},{"type":"inValue","value":"k"},{"type":"inValue","value":"x"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@joinArray","group":"Variable"},"input":[{"type":"inLabel","value":"join"},{"type":"inValue","value":"l"},{"type":"inLabel","value":"with"},{"type":"inValue","value":"s"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@keyArrayOfDictionary","group":"Variable"},"input":[{"type":"inLabel","value":"keys of"},{"type":"inValue","value":"d"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@strlen","group":"Text"},"input":[{"type":"inLabel","value":"length of"},{"type":"inValue","value":"s"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@substr","group":"Text"},"input":[{"type":"inValue","value":"s"},{"type":"inLabel","value":"from"},{"type":"inValue","value":"a"},{"type":"inLabel","value":"count"},{"type":"inValue","value":"n"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@toUpperCase","group":"Text"},"input":[{"type":"inLabel","value":"upper"},{"type":"inValue","value":"s"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@toCharArray","group":"Text"},"input":[{"type":"inLabel","value":"letters of"},{"type":"inValue","value":"s"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@lt","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"<"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@cat","group":"Operator"},"input":[{"type":"inLabel","value":"join"},{"type":"inValue","value":"a"},{"type":"inValue","value":"b"}]}
)json";

std::string call(const std::string& name, const std::string& args) {
  return R"({"call":")" + name + R"(","callArgs":[)" + args + "]}";
}

// `body` repeated `passes` times after the lists and variables it uses are
// set: an instance list $list, a local list $_l, a scalar $n and a text $s.
std::string repeated(int passes, const std::string& body) {
  return call("@evalVariable", R"("$list","[]")") + "," + call("@evalVariable", R"("$_l","[3,1,2]")") + "," +
         call("@setVariable", R"("$n","0")") + "," + call("@setVariable", R"("$s","ab")") + "," +
         R"({"call":"@for","callArgs":[")" + std::to_string(passes) + R"("],"children":[)" +
         call("@addToVariable", R"("$n","1")") + "," + body + "]}";
}

struct Program {
  const char* what;
  std::string statements;
};

std::vector<Program> programs() {
  return {
      {"list appends of a literal, a scalar, a local and a draw",
       repeated(9, call("@pushBackArray", R"("x","$list")") + "," + call("@pushBackArray", R"("$n","$list")") + "," +
                       call("@pushBackArray", R"("$n","$_l")") + "," +
                       call("@pushBackArray", call("@random", R"("1","1000")") + R"(,"$list")"))},
      {"a draw kept in a variable, then appended and added up",
       repeated(11, call("@setVariable", R"("$r",)" + call("@random", R"("1","100")")) + "," +
                        call("@pushBackArray", R"("$r","$_l")") + "," + call("@addToVariable", R"("$sum","$r")"))},
      {"list reads nested in assignments",
       repeated(8, call("@pushBackArray", R"("$n","$list")") + "," +
                       call("@setVariable", R"("$c",)" + call("@countItems", R"("$list")")) + "," +
                       call("@addToVariable", R"("$sum",)" + call("@getValueForKey", R"("$list",)" +
                                                                  call("@add", R"("$c","-1")"))) +
                       "," + call("@setVariable", R"("$j",)" + call("@joinArray", R"("$_l","-")")))},
      {"lists changed in place: set at a key, popped, sorted, shuffled",
       repeated(7, call("@pushBackArray", call("@random", R"("1","50")") + R"(,"$_l")") + "," +
                       call("@setValueForKey", R"("$_l","0","$n")") + "," + call("@shuffleArray", R"("$_l")") + "," +
                       call("@sortArray", R"("$_l","asc")") + "," + call("@popBackArray", R"("$_l")") + "," +
                       call("@setVariable", R"("$first",)" + call("@getValueForKey", R"("$_l","0")")))},
      {"new lists and maps made of reads",
       repeated(6, call("@setVariable", R"("$pair",)" + call("@array", R"("$n",)" + call("@array", R"("$s","$n")"))) +
                       "," + call("@setVariable", R"("$map",)" + call("@dictionary", R"("$s","$pair")")) + "," +
                       call("@setVariable", R"("$keys",)" + call("@keyArrayOfDictionary", R"("$map")")) + "," +
                       call("@pushBackArray", R"("$pair","$pair")"))},
      {"text built-ins nested in one another",
       repeated(8, call("@setVariable", R"("$s",)" + call("@cat", R"("$s",)" + call("@substr", R"("xyz","1","$n")"))) +
                       "," + call("@setVariable", R"("$u",)" + call("@toUpperCase", R"("$s")")) + "," +
                       call("@setVariable", R"("$len",)" + call("@strlen", R"("$u")")) + "," +
                       call("@setVariable", R"("$letters",)" + call("@toCharArray", R"("$u")")))},
      {"a rounding, a text read as a list, a built-in named without its mark",
       repeated(7, call("@setVariable", R"("$half",)" + call("@round", R"("floor",)" + call("@add", R"("$n","0.55")") +
                                                                R"(,"1")")) +
                       "," + call("@evalVariable", R"("$_m","[1,[2]]")") + "," +
                       call("@evalVariable", R"("$copy","$_m")") + "," + call("pushBackArray", R"("$half","$list")"))},
      {"a list's length and element read in the conditions of a loop and a branch",
       call("@evalVariable", R"("$_l","[]")") + "," + R"({"call":"@while","callArgs":[)" +
           call("@lt", call("@countItems", R"("$_l")") + R"(,"12")") + R"(],"children":[)" +
           call("@pushBackArray", call("@random", R"("1","9")") + R"(,"$_l")") + "," + R"({"call":"@if","callArgs":[)" +
           call("@lt", call("@getValueForKey", R"("$_l","0")") + R"(,"5")") + R"(],"children":[)" +
           call("@addToVariable", R"("$low","1")") + "]}]}"},
  };
}

class PEPlainBuiltinsFusedTest : public InterpreterTest {
 protected:
  void TearDown() override {
    PEProcessor::setFusedCalls(true);
    InterpreterTest::TearDown();
  }

  static std::string shown(const PEValue* value) {
    if (value == nullptr) return "-";
    return (value->isVariable() ? "v:" : "") + value->getText() + "/" + std::to_string(value->getRefCount());
  }

  // What can be seen of the run after a batch of rounds, before the drain.
  std::string seen(PEProcessor* processor, int made) const {
    std::ostringstream out;
    out << "rounds " << made << " steps " << processor->getStepCount() << " last " << processor->getLastResult()
        << " ended " << processor->isEnded() << " waiting for the drain " << PEObject::autoreleasedObjectCount();
    for (const PEProcessorStackState* frame : processor->getFrameStack()) {
      out << "\n kind " << static_cast<int>(frame->getKind()) << " loop " << frame->getLoopCounter() << " result "
          << shown(frame->getResult()) << " values";
      for (const PEValue* value : const_cast<PEProcessorStackState*>(frame)->getValues()) out << " " << shown(value);
      for (size_t place = 0; place < frame->getLocalCount(); ++place) {
        out << " " << frame->getLocalName(place) << "=" << shown(frame->getLocal(place).value);
      }
    }
    out << "\n";
    for (const auto& [name, variable] : instance->getVariables()) out << " " << name << "=" << shown(variable);
    return out.str();
  }

  struct Run {
    std::vector<std::string> batches;
    uint64_t fusedSteps = 0;
  };

  // Runs the program in batches of 1 to 11 rounds, in an order that does not
  // repeat soon, from the same random seed every time.
  Run run(const std::string& statements, bool fused) {
    PEProcessor::setFusedCalls(fused);
    load(kBuiltins + "," + listener("~onStart", statements));
    seedRandom(4242u);
    Run result;
    const uint64_t fusedFrom = PEProcessor::getFusedStepCount();
    PEProcessor* processor = start();
    if (processor == nullptr) {
      ADD_FAILURE() << "the program did not start";
      unload();
      return result;
    }
    processor->retain();
    uint32_t seed = 11;
    for (int batch = 0; batch < 600 && !processor->isEnded(); ++batch) {
      seed = seed * 1664525u + 1013904223u;
      int made = 0;
      PEProcessor::updateRounds(1 + static_cast<int>((seed >> 20) % 11), made);
      result.batches.push_back(seen(processor, made));
      PEObject::drainAutoreleasePool();
    }
    EXPECT_TRUE(processor->isEnded());
    result.fusedSteps = PEProcessor::getFusedStepCount() - fusedFrom;
    processor->release();
    unload();
    return result;
  }

  // The fused steps of the run with calls taken at once, after comparing it
  // batch by batch with the run one step at a time.
  uint64_t compare(const std::string& statements) {
    const Run single = run(statements, false);
    const Run fused = run(statements, true);
    EXPECT_EQ(single.fusedSteps, 0u);
    EXPECT_EQ(fused.batches.size(), single.batches.size());
    for (size_t i = 0; i < std::min(fused.batches.size(), single.batches.size()); ++i) {
      if (fused.batches[i] != single.batches[i]) {
        ADD_FAILURE() << "batch " << i << "\none step at a time:\n" << single.batches[i] << "\ntaken at once:\n"
                      << fused.batches[i];
        break;
      }
    }
    return fused.fusedSteps;
  }
};

TEST_F(PEPlainBuiltinsFusedTest, TakenAtOnceTheyLeaveWhatTheirStepsOneByOneLeave) {
  for (const Program& program : programs()) {
    SCOPED_TRACE(program.what);
    EXPECT_GT(compare(program.statements), 0u);
  }
}

// The whole loop body but the counting is made of plain calls: none of them
// may be taken at once once its entry holds another function, be it a
// capturing probe or a plain function that was never noted.
TEST_F(PEPlainBuiltinsFusedTest, AReplacementUnderAPlainNameIsCalledOneStepAtATime) {
  const std::string body = repeated(6, call("@pushBackArray", R"("$n","$list")"));
  struct Case {
    const char* what;
    PEBuiltinFunction replacement;
  };
  int probed = 0;
  const Case cases[] = {
      {"a probe", [&probed](PEProcessor*, const std::string&, std::vector<PEValue*>& args,
                            PEProcessorStackState*) -> PEValue* {
         ++probed;
         if (args.size() == 2 && args[1] != nullptr) args[1]->resolve()->setJsonText("[\"probed\"]");
         return nullptr;
       }},
      {"a function never noted",
       +[](PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) -> PEValue* {
         if (args.size() == 2 && args[1] != nullptr) args[1]->resolve()->setJsonText("[\"replaced\"]");
         return nullptr;
       }},
  };
  const uint64_t withTheBuiltin = compare(body);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PEProcessor::getBuiltinTable()["@pushBackArray"] = c.replacement;
    // The assignments and the counting still go at once; every append is a
    // call of the replacement, made one step at a time.
    EXPECT_LT(compare(body), withTheBuiltin);
    PEProcessor::getBuiltinTable()["@pushBackArray"] = savedBuiltins["@pushBackArray"];
  }
  EXPECT_GT(probed, 0);
}

// Only a call of a built-in that reads and keeps nothing is lent the
// variables read into it; a plain call, which may keep or change what it is
// given, gets copies even when named by its own name.
TEST_F(PEPlainBuiltinsFusedTest, APlanLendsReadsOnlyToACallThatOnlyReads) {
  load(kBuiltins + "," +
       listener("~onStart", call("@setVariable", R"("$n","4")") + "," +
                                call("@setVariable", R"("$m",)" + call("@add", R"("$n",)" +
                                                                       call("@strlen", R"("$n")"))) +
                                "," + call("@pushBackArray", R"("$n","$list")") + "," +
                                call("@setValueForKey", R"("$list","0",)" + call("@getValueForKey", R"("$list","$n")")) +
                                "," + call("@setValueForKey", R"("$list","1","$n")")));
  PEProcessor* processor = start();
  ASSERT_NE(processor, nullptr);
  runPasses();
  EXPECT_EQ(text("m"), "5");
  PEBlock* assignment = program("~onStart")->getNext()->getNext();
  PEBlock* append = assignment->getNext();
  const PECallPlan::Key key = PECallPlan::Key::current(character);
  PECallPlan plan;
  plan.make(assignment, key);
  ASSERT_GT(plan.getSteps(), 0);
  std::string lends;
  for (const PECallPlan::Entry& entry : plan.getEntries()) {
    if (entry.op == PECallPlan::Op::PUSH) lends += entry.block->getName() + (entry.lends ? "+ " : "- ");
  }
  EXPECT_EQ(lends, "@setVariable+ @add+ @strlen- ");
  // An append keeps a copy of what it appends, and a list's read keeps
  // nothing: both are lent; a list's write into its element is not.
  const auto lendsOf = [&](PEBlock* statement) {
    plan.make(statement, key);
    EXPECT_GT(plan.getSteps(), 0);
    std::string found;
    for (const PECallPlan::Entry& entry : plan.getEntries()) {
      if (entry.op == PECallPlan::Op::PUSH) found += entry.block->getName() + (entry.lends ? "+ " : "- ");
    }
    return found;
  };
  EXPECT_EQ(lendsOf(append), "@pushBackArray+ ");
  EXPECT_EQ(lendsOf(append->getNext()), "@setValueForKey- @getValueForKey+ ");
  EXPECT_EQ(lendsOf(append->getNext()->getNext()), "@setValueForKey- ");
}

}  // namespace
}  // namespace interpretertest
