// A processor running alone takes the steps of a call whose argument tree only
// reads and computes at once. Whatever the rounds leave must be what the steps
// one by one leave: each program runs both ways in rounds of changing sizes,
// and everything a test can see is compared after every batch of rounds.
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "app/interpreter/InterpreterFixture.h"
#include "app/interpreter/ProcessorLook.h"
#include "interpreter/PEArgumentReadingBuiltins.h"
#include "interpreter/PEFastPaths.h"

namespace interpretertest {
namespace {

// Operators laid out with labels before, between and after their inputs, and
// one with none, so that every place a label can stand is met.
const std::string kOperators = R"json(
{"attributes":{"blockType":"defineFunction","definitionId":"@add","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"+"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@sub","group":"Operator"},"input":[{"type":"inLabel","value":"("},{"type":"inValue","value":"a"},{"type":"inLabel","value":"-"},{"type":"inValue","value":"b"},{"type":"inLabel","value":")"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@lt","group":"Operator"},"input":[{"type":"inLabel","value":"is"},{"type":"inValue","value":"a"},{"type":"inLabel","value":"<"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@cat","group":"Operator"},"input":[{"type":"inLabel","value":"join"},{"type":"inValue","value":"a"},{"type":"inValue","value":"b"},{"type":"inLabel","value":"!"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@not","group":"Operator"},"input":[{"type":"inLabel","value":"not"},{"type":"inValue","value":"a"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@pi","group":"Operator"},"input":[{"type":"inLabel","value":"pi"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@bump","group":"Variable"},"input":[{"type":"inLabel","value":"bump"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inValue","value":"x","default":"1"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@put","group":"Variable"},"input":[{"type":"inLabel","value":"put"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inValue","value":"x","default":"1"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@peek","group":"Operator"},"input":[{"type":"inLabel","value":"peek"},{"type":"inValue","value":"a"},{"type":"inValue","value":"b"},{"type":"inValue","value":"c"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@pass","group":"Operator"},"input":[{"type":"inLabel","value":"pass"},{"type":"inValue","value":"a"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@hold","group":"Operator"},"input":[{"type":"inLabel","value":"hold"},{"type":"inValue","value":"a"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@swap","group":"Operator"},"input":[{"type":"inLabel","value":"swap"},{"type":"inValue","value":"a"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@array","group":"Operator"},"input":[{"type":"inLabel","value":"list"},{"scale":"2.0","type":"addValue","value":""}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@min","group":"Operator"},"input":[{"type":"inLabel","value":"least of"},{"type":"inValue","value":"a"},{"type":"inValue","value":"b"},{"scale":"2.0","type":"addValue","value":""}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@max","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"scale":"2.0","type":"addValue","value":""},{"type":"inValue","value":"b"},{"type":"inLabel","value":"most"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@getValueForKey","group":"Operator","argumentOrder":["1","0"]},"input":[{"type":"inValue","value":"k"},{"type":"inLabel","value":"of"},{"type":"inValue","value":"c","picker":"variable"}]},
{"attributes":{"blockType":"defineIf","definitionId":"~if","group":"Flow"},"input":[{"type":"inLabel","value":"if"},{"type":"inValue","value":"c"}]},
{"attributes":{"blockType":"defineIfElse","definitionId":"~ifElse","group":"Flow"},"input":[{"type":"inLabel","value":"if"},{"type":"inValue","value":"c"},{"type":"inLabelElse","value":"else"}]},
{"attributes":{"blockType":"defineWhile","definitionId":"~while","group":"Flow"},"input":[{"type":"inLabel","value":"repeat while"},{"type":"inValue","value":"c"}]},
{"attributes":{"blockType":"defineFor","definitionId":"~for","group":"Flow"},"input":[{"type":"inLabel","value":"repeat"},{"type":"inValue","value":"n"},{"type":"inLabel","value":"times"}]}
)json";

// The notes of the running test, for the probes below, which are plain
// functions: only a plain function is noted as one that only reads.
std::vector<std::string>* probeNotes = nullptr;

std::string describeHanded(const PEValue* value) {
  if (value == nullptr) return "null";
  return (value->isVariable() ? "v:" : "") + value->getText() + "/" + std::to_string(value->getRefCount()) + "/" +
         std::to_string(value->getAutoreleaseCount());
}

// "@peek" notes everything a built-in that only reads is handed (each
// argument with its references and autoreleases, and the frame: its kind, the
// call it collects for, its processor, whether its call counts as made and
// what result it holds) and gives a fresh number.
PEValue* peek(PEProcessor* processor, const std::string& name, std::vector<PEValue*>& args,
              PEProcessorStackState* frame) {
  std::string seen = name;
  for (const PEValue* value : args) seen += " " + describeHanded(value);
  const PEBlock* owner = frame->getOwnerBlock();
  seen += " kind " + std::to_string(static_cast<int>(frame->getKind())) + " for " +
          (owner ? owner->getName() : std::string("-")) + " own " +
          std::to_string(frame->getProcessor() == processor) + " done " + std::to_string(frame->isCallDone()) +
          " result " + describeHanded(frame->getResult());
  probeNotes->push_back(seen);
  return PEValue::createNumber(static_cast<double>(args.size()));
}

// "@hold" leaves its first argument as its frame's result and gives nothing;
// "@swap" does the same and gives a fresh number besides, which takes the
// result's place.
PEValue* hold(PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState* frame) {
  if (!args.empty()) frame->setResult(args[0]);
  return nullptr;
}

PEValue* swap(PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState* frame) {
  if (!args.empty()) frame->setResult(args[0]);
  return PEValue::createNumber(7);
}

// "@pass" gives its first argument itself back.
PEValue* pass(PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
  return args.empty() ? nullptr : args[0];
}

std::string call(const std::string& name, const std::string& args) {
  return R"({"call":")" + name + R"(","callArgs":[)" + args + "]}";
}

// A function of the character under the name, of two numbers, giving their
// difference.
std::string subtracting(const std::string& name) {
  return R"({"attributes":{"blockType":"defineFunction","definitionId":")" + name + R"(","x":0,"y":300},)" +
         R"("input":[{"type":"inLabel","value":")" + name +
         R"("},{"type":"inValue","value":"$_a","picker":"number"},)"
         R"({"type":"inValue","value":"$_b","picker":"number"}],)"
         R"("program":[{"call":"@return","callArgs":[)" +
         call("@sub", R"("$_a","$_b")") + "]}]}";
}

// The statements inside a counted loop of that many passes, after the
// variables they use are set.
std::string looped(int passes, const std::string& body) {
  return call("@setVariable", R"("$n","0")") + "," + call("@setVariable", R"("$s","")") + "," +
         call("@setVariable", R"("$_l","1")") + "," + R"({"call":"@for","callArgs":[")" + std::to_string(passes) +
         R"("],"children":[)" + body + "]}";
}

std::string ifThen(const std::string& condition, const std::string& children) {
  return R"({"call":"@if","callArgs":[)" + condition + R"(],"children":[)" + children + "]}";
}

std::string whileDo(const std::string& condition, const std::string& children) {
  return R"({"call":"@while","callArgs":[)" + condition + R"(],"children":[)" + children + "]}";
}

// The function "fib" of the character: its condition and the arguments of its
// calls are operators over its parameter and literals.
std::string fibonacci() {
  return R"({"attributes":{"blockType":"defineFunction","definitionId":"fib","x":0,"y":400},)"
         R"("input":[{"type":"inLabel","value":"fib"},{"type":"inValue","value":"$_n","picker":"number"}],)"
         R"("program":[)" +
         ifThen(call("@lt", R"("$_n","2")"), call("@return", R"("$_n")")) + "," +
         call("@return", call("@add", call("fib", call("@sub", R"("$_n","1")")) + "," +
                                          call("fib", call("@sub", R"("$_n","2")")))) +
         "]}";
}

// Whether a call of the program or of the functions has a plan computed from
// its leaves.
bool anyPlanComputed(const std::vector<PEBlock*>& programs) {
  bool computed = false;
  for (PEBlock* program : programs) {
    program->visit([&computed](PEBlock* block) {
      computed = computed || (block->is(PEBlockKind::FUNCTION) && block->getCallSite().plan.isComputed());
      return false;
    });
  }
  return computed;
}

struct Shape {
  const char* what;
  std::string statements;
  // Whether some call of it is taken at once when nothing stands in the way.
  bool fuses;
};

std::vector<Shape> shapes() {
  const std::string count = call("@addToVariable", R"("$n","1")");
  return {
      {"a flat assignment", looped(12, count), true},
      {"a local assigned a sum as its last value",
       looped(9, count + "," + call("@setVariable", R"("$_l",)" + call("@add", R"("$_l","2")"))), true},
      {"a text joined to itself",
       looped(7, call("@setVariable", R"("$s",)" + call("@cat", R"("$s","a")"))), true},
      {"a tree nested three deep with trailing labels",
       looped(6, count + "," +
                     call("@setVariable",
                          R"("$m",)" + call("@add", call("@sub", R"("$n",)" + call("@sub", R"("$n","1")")) + "," +
                                                        call("@add", R"("$_l",)" + call("@cat", R"("$n","$s")"))))),
       true},
      {"a condition of an if and of a while",
       looped(5, count + "," + R"({"call":"@if","callArgs":[)" + call("@lt", R"("$n","3")") + R"(],"children":[)" +
                     call("@addToVariable", R"("$k","1")") + "]}," + R"({"call":"@while","callArgs":[)" +
                     call("@lt", R"("$_l",)" + call("@add", R"("$n","2")")) + R"(],"children":[)" +
                     call("@addToVariable", R"("$_l","1")") + "]}"),
       true},
      {"a reporter standing as a statement", looped(6, count + "," + call("@add", R"("$n","1")")), true},
      {"a call of no inputs and one of a literal only",
       looped(5, call("@setVariable", R"("$p",)" + call("@pi", "")) + "," +
                     call("@addToVariable", R"("$n",)" + call("@not", R"("0")"))),
       true},
      {"a built-in named without its mark",
       looped(5, call("@setVariable", R"("$m",)" + call("add", R"("$n","4")")) + "," + count), true},
      {"a pure reporter inside a call that is not",
       looped(5, count + "," + call("@note", call("@add", R"("$n","1")"))), true},
      {"a variable lent to a sum, changed by the assignment nested in it before the sum is made",
       looped(6, count + "," +
                     call("@setVariable",
                          R"("$m",)" + call("@add", R"("$n",)" + call("@bump", R"("$n","10")"))) +
                     "," + call("@setVariable", R"("$r",)" + call("@cat", call("@bump", R"("$n","1")") +
                                                                         R"(,"$n")"))),
       true},
      {"a long text lent to joins, changed by an assignment nested in one before it is made",
       call("@setVariable", R"("$s",)" + call("@cat", R"("abcdefghijklmnopqrst","u")")) + "," +
           looped(4, call("@setVariable", R"("$m",)" + call("@cat", R"("$s",)" + call("@put", R"("$s","xyz")"))) +
                         "," + call("@setVariable", R"("$s",)" + call("@cat", R"("$m","$s")")) + "," +
                         call("@setVariable", R"("$r",)" + call("@cat", R"("$s","!")"))),
       true},
      {"texts made by nested joins, kept by an instance variable and by a local",
       looped(7, call("@setVariable", R"("$s",)" + call("@cat", R"("$s","a")")) + "," +
                     call("@setVariable", R"("$t",)" + call("@cat", call("@cat", R"("$s","b")") + R"(,"$s")")) +
                     "," + call("@setVariable", R"("$_m",)" + call("@cat", R"("$t",)" + call("@cat", R"("$_m","c")"))) +
                     "," + call("@note", R"("$_m")")),
       true},
      {"what a built-in that only reads is handed, and a result that is its own argument",
       looped(6, count + "," +
                     call("@setVariable", R"("$m",)" + call("@peek", R"("$n","x",)" + call("@add", R"("$_l",)" + call("@pass", R"("$n")")))) +
                     "," + call("@peek", R"("$s","$_l",)" + call("@pass", R"("z")")) + "," +
                     call("@setVariable", R"("$w",)" + call("@pass", call("@cat", R"("$s","$n")"))) + "," +
                     call("@peek", R"("$w",)" + call("@peek", R"("$m")") + "," + call("@bump", R"("$m","2")"))),
       true},
      {"results a built-in leaves in its frame, with or without giving another, nested and outermost",
       looped(6, count + "," +
                     call("@setVariable", R"("$m",)" + call("@add", call("@hold", R"("$n")") + "," +
                                                                        call("@swap", R"("$s")"))) +
                     "," + call("@peek", call("@hold", call("@cat", R"("$s","x")")) + "," + call("@swap", R"("$n")")) +
                     "," + call("@setVariable", R"("$w",)" + call("@hold", R"("$_l")")) + "," +
                     call("@setVariable", R"("$v",)" + call("@swap", call("@add", R"("$n","1")")))),
       true},
      {"operators handing their results over, nested, over numbers, texts, a missing result and truth values",
       looped(6, count + "," +
                     call("@setVariable", R"("$m",)" + call("@mult", call("@mod", R"("$n","4")") + "," +
                                                                         call("@add", R"("$s","x")"))) +
                     "," + call("@setVariable", R"("$r",)" + call("@div", R"("$n","0")")) + "," +
                     call("@setVariable", R"("$s",)" + call("@add", R"("$s",)" + call("@sub", R"("$n","0.5")"))) +
                     "," + R"({"call":"@if","callArgs":[)" +
                     call("@and", call("@eq", call("@sub", R"("$n","1")") + R"(,"$_l")") + "," +
                                      call("@ne", R"("$s","x")")) +
                     R"(],"children":[)" + call("@addToVariable", R"("$k","1")") + "]}," +
                     R"({"call":"@while","callArgs":[)" +
                     call("@or", call("@not", call("@gte", R"("$_l",)" + call("@add", R"("$n","2")"))) + "," +
                                     call("@gt", R"("abc","$_l")")) +
                     R"(],"children":[)" + call("@addToVariable", R"("$_l","1")") + "]}," +
                     call("@setVariable", R"("$w",)" + call("@gt", R"("$m","$r")"))),
       true},
      {"operators' results kept by a list and by a local",
       call("@evalVariable", R"("$list","[]")") + "," +
           looped(6, count + "," + call("@pushBackArray", call("@mult", R"("$n","3")") + R"(,"$list")") + "," +
                         call("@pushBackArray", call("@lt", R"("$n","3")") + R"(,"$list")") + "," +
                         call("@setVariable", R"("$_m",)" + call("@sub", R"("$n",)" + call("@add", R"("$_l","1")"))) +
                         "," + call("@pushBackArray", R"("$_m","$list")")),
       true},
      {"a probe inside an assignment", looped(5, call("@setVariable", R"("$m",)" + call("@echo", R"("$n")"))), false},
      {"an assignment whose arguments are reordered, alone in its loop and nested in a list's",
       looped(5, call("@putVariable", R"("3","$n")")) + "," + call("@evalVariable", R"("$list","[]")") + "," +
           looped(4, count + "," + call("@pushBackArray", call("@add", R"("$n","1")") + R"(,"$list")") + "," +
                         call("@putVariable", call("@countItems", R"("$list")") + R"(,"$_l")") + "," +
                         call("@setVariable", R"("$m",)" + call("@getValueForKey", R"("$list",)" +
                                                                                call("@sub", R"("$n","1")")))),
       true},
      {"lines with the part that adds an argument: at the end after values, after a nested call, before a value "
       "and a label, and alone",
       looped(5, count + "," + call("@setVariable", R"("$m",)" + call("@min", R"("$n","3")")) + "," +
                     call("@setVariable", R"("$r",)" + call("@min", R"("4",)" + call("@add", R"("$n","1")"))) + "," +
                     call("@setVariable", R"("$w",)" + call("@max", R"("$_l","$n")")) + "," +
                     call("@setVariable", R"("$v",)" + call("@array", "")) + "," +
                     call("@setVariable", R"("$u",)" + call("@cat", R"("$s",)" + call("@max", R"("1","2")")))),
       true},
      {"loop bodies ending in a condition: a counted one's, and a plain one's left by a return",
       looped(3, count + "," + ifThen(call("@lt", R"("$n","2")"), call("@addToVariable", R"("$k","1")"))) + "," +
           R"({"call":"@forever","children":[)" + count + "," +
           ifThen(call("@gt", R"("$n","25")"), call("@return", R"("$n")")) + "]}",
       true},
      {"the palette's if, if/else, while and counted loop, named without the mark, over instance variables",
       looped(4, count + "," + R"({"call":"~if","callArgs":[)" + call("@lt", R"("$n","3")") + R"(],"children":[)" +
                     call("@addToVariable", R"("$k","1")") + "]}," + R"({"call":"~ifElse","callArgs":[)" +
                     call("@eq", call("@mod", R"("$n","2")") + R"(,"0")") + R"(],"children":[)" +
                     call("@addToVariable", R"("$k","10")") + R"(],"else":[)" +
                     call("@addToVariable", R"("$k","100")") + "]}," + R"({"call":"~while","callArgs":[)" +
                     call("@lt", R"("$_l",)" + call("@add", R"("$n","2")")) + R"(],"children":[)" +
                     call("@addToVariable", R"("$_l","1")") + "]}," + R"({"call":"~for","callArgs":["3"],"children":[)" +
                     call("@addToVariable", R"("$k","1000")") + "]}"),
       true},
  };
}

class PEFusedCallsTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    // The table goes back as it was when the test ends. "@bump" and "@put"
    // are the assignments' own functions under reporters' names, so that a
    // call inside a tree can change a variable read before it.
    PEBuiltinTable& table = PEProcessor::getBuiltinTable();
    table["@bump"] = table["@addToVariable"];
    table["@put"] = table["@setVariable"];
    table["@peek"] = PEArgumentReadingBuiltins::reader(peek);
    table["@pass"] = PEArgumentReadingBuiltins::reader(pass);
    table["@hold"] = PEArgumentReadingBuiltins::reader(hold);
    table["@swap"] = PEArgumentReadingBuiltins::reader(swap);
    probeNotes = &notes;
  }

  void TearDown() override {
    PEProcessor::setFusedCalls(true);
    InterpreterTest::TearDown();
  }

  // Starts a loop that adds 1 to $n for ever and runs it for some rounds;
  // answers the processor, retained, with the assignment and its sum.
  PEProcessor* startCounting(PEBlock*& assignment, PEBlock*& sum) {
    PEProcessor::setFusedCalls(true);
    load(kOperators + "," +
         listener("~onStart", call("@setVariable", R"("$n","0")") + "," +
                                  R"({"call":"@forever","children":[)" +
                                  call("@setVariable", R"("$n",)" + call("@add", R"("$n","1")")) + "]}"));
    PEProcessor* processor = start();
    processor->retain();
    int made = 0;
    PEProcessor::updateRounds(40, made);
    assignment = program("~onStart")->getNext()->getNext()->getChildren();
    sum = firstOfKind(assignment->getArgumentLine(), PEBlockKind::FUNCTION);
    return processor;
  }

  // A second character, loaded from the entries, with an instance on the
  // stage: let go of when the run ends.
  PEInstance* addOtherCharacter(const std::string& entries) {
    other = PECharacter::create(10000002, "Dog");
    other->retain();
    other->loadProgramsFromJson(parseJson(std::string("[") + kDefinitions + "," + kOperators + "," + entries + "]"),
                                false);
    otherInstance = stage->addInstance(other);
    return otherInstance;
  }

  PECharacter* other = nullptr;
  PEInstance* otherInstance = nullptr;
  // What a change leaves for later in the run, and what puts back what it
  // changed outside the program once the run ended.
  std::function<void()> later;
  std::function<void()> undo;
  // What looks at the program after every batch of rounds, in both runs.
  std::function<void()> afterEachBatch;

  static PEBlock* firstOfKind(PEBlock* chain, PEBlockKind kind) {
    for (PEBlock* block = chain; block; block = block->getNext()) {
      if (block->is(kind)) return block;
    }
    return nullptr;
  }

  // What a test can see of the processor, its frames, the blocks and the
  // instance after a batch of rounds.
  // Blocks outside the program (a function's, one linked in later) are
  // numbered as they are first met.
  std::string look(PEProcessor* processor, std::map<const PEBlock*, int>& numbers, uint64_t executedFrom,
                   int made, int answer) {
    std::ostringstream out;
    out << "made " << made << " answer " << answer << " steps " << processor->getStepCount() << " last "
        << processor->getLastResult() << " ended " << processor->isEnded() << " executed "
        << PEProcessor::getExecutedBlockCount() - executedFrom << "\n";
    for (const PEProcessorStackState* frame : processor->getFrameStack()) {
      const PEBlock* at = frame->getCurrentBlock();
      out << " frame " << static_cast<int>(frame->getKind()) << " at "
          << (at ? numbers.emplace(at, static_cast<int>(numbers.size())).first->second : -1) << " loop " << frame->getLoopCounter() << " result "
          << describeValue(frame->getResult()) << " values";
      for (const PEValue* value : const_cast<PEProcessorStackState*>(frame)->getValues()) {
        out << " " << describeValue(value);
      }
      for (size_t place = 0; place < frame->getLocalCount(); ++place) {
        const PEValue* local = frame->getLocal(place).value;
        out << " local " << frame->getLocalName(place) << "=" << local->getText() << "/" << local->getRefCount();
      }
      out << "\n";
    }
    for (const PEInstance* seen : {instance, otherInstance}) {
      if (seen == nullptr) continue;
      for (const auto& [name, variable] : seen->getVariables()) {
        out << " " << name << "=" << variable->getText() << "/" << variable->getRefCount();
      }
      for (const auto& [name, count] : std::map<std::string, int64_t>(seen->callCounts.begin(), seen->callCounts.end())) {
        out << " called " << name << "x" << count;
      }
    }
    out << "\n marked";
    describeMarks(out, numbers);
    out << "\n notes";
    for (const std::string& note : notes) out << " " << note;
    return out.str();
  }

  // The looks after every batch of rounds, the batches taking 1 to 13 rounds
  // in an order that repeats only after many batches. `change`, if given,
  // runs between batch `kChangeAt` and the next; `fusedAfter` then tells the
  // steps taken at once after it.
  static constexpr int kChangeAt = 12;
  std::vector<std::string> runBatches(const std::string& programs, bool fused, uint64_t& fusedSteps,
                                      const std::function<void()>& prepare = nullptr,
                                      const std::function<void()>& change = nullptr,
                                      uint64_t* fusedAfter = nullptr) {
    PEProcessor::setFusedCalls(fused);
    load(kOperators + "," + programs);
    if (prepare) prepare();
    std::map<const PEBlock*, int> numbers;
    numberBlocks(program("~onStart"), numbers);
    const uint64_t executedFrom = PEProcessor::getExecutedBlockCount();
    const uint64_t fusedFrom = PEProcessor::getFusedStepCount();
    std::vector<std::string> looks;
    PEProcessor* processor = start();
    if (processor == nullptr) {
      ADD_FAILURE() << "the program did not start";
      unload();
      return looks;
    }
    processor->retain();
    uint32_t seed = 7;
    uint64_t fusedAtChange = 0;
    for (int batch = 0; batch < 400 && !processor->isEnded(); ++batch) {
      if (change && batch == kChangeAt) {
        change();
        fusedAtChange = PEProcessor::getFusedStepCount();
      }
      if (later && batch == kChangeAt + 6) later();
      seed = seed * 1103515245u + 12345u;
      int made = 0;
      const int answer = PEProcessor::updateRounds(1 + static_cast<int>((seed >> 16) % 13), made);
      looks.push_back(look(processor, numbers, executedFrom, made, answer));
      if (afterEachBatch) afterEachBatch();
      PEObject::drainAutoreleasePool();
    }
    EXPECT_TRUE(processor->isEnded());
    fusedSteps = PEProcessor::getFusedStepCount() - fusedFrom;
    if (fusedAfter != nullptr) *fusedAfter = PEProcessor::getFusedStepCount() - fusedAtChange;
    processor->release();
    unload();
    later = nullptr;
    if (undo) {
      undo();
      undo = nullptr;
    }
    if (other != nullptr) {
      other->release();
      other = nullptr;
      otherInstance = nullptr;
    }
    return looks;
  }

  // Runs the program both ways and compares every look; answers the steps
  // taken at once.
  uint64_t compareBothWays(const std::string& programs, const std::function<void()>& prepare = nullptr,
                           const std::function<void()>& change = nullptr, uint64_t* fusedAfter = nullptr) {
    uint64_t none = 0;
    uint64_t fusedSteps = 0;
    const std::vector<std::string> single = runBatches(programs, false, none, prepare, change);
    undo = nullptr;
    const std::vector<std::string> fused = runBatches(programs, true, fusedSteps, prepare, change, fusedAfter);
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(fused.size(), single.size());
    for (size_t i = 0; i < std::min(fused.size(), single.size()); ++i) {
      if (fused[i] != single[i]) {
        ADD_FAILURE() << "after batch " << i << "\none by one:\n" << single[i] << "\nat once:\n" << fused[i];
        break;
      }
    }
    return fusedSteps;
  }
};

TEST_F(PEFusedCallsTest, EveryTreeShapeLeavesWhatItsStepsOneByOneLeave) {
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.what);
    const uint64_t fusedSteps = compareBothWays(listener("~onStart", shape.statements));
    if (shape.fuses) {
      EXPECT_GT(fusedSteps, 0u);
    } else {
      EXPECT_EQ(fusedSteps, 0u);
    }
  }
}

// An instance's long text is lent to the join that reads it rather than
// copied: the join still sees the text as it was read when an assignment
// nested in it changes the variable first, and a text joined onto and stored
// back keeps growing in its storage while earlier texts keep theirs.
TEST_F(PEFusedCallsTest, ALongTextLentToAJoinIsJoinedAsItWasRead) {
  const std::string statements =
      call("@setVariable", R"("$long",)" + call("@cat", R"("abcdefghijklmnopqrst","u")")) + "," +
      call("@setVariable", R"("$joined",)" + call("@cat", R"("$long",)" + call("@put", R"("$long","xyz")"))) + "," +
      call("@setVariable", R"("$after",)" + call("@cat", R"("$long","!")")) + "," +
      call("@setVariable", R"("$more",)" + call("@cat", R"("$joined","v")")) + "," +
      call("@setVariable", R"("$joined",)" + call("@cat", R"("$joined","w")"));
  for (const bool fused : {false, true}) {
    SCOPED_TRACE(fused ? "at once" : "one by one");
    PEProcessor::setFusedCalls(fused);
    load(kOperators + "," + listener("~onStart", statements));
    PEProcessor* processor = start();
    ASSERT_NE(processor, nullptr);
    processor->retain();
    int made = 0;
    PEProcessor::updateRounds(100, made);
    EXPECT_TRUE(processor->isEnded());
    processor->release();
    EXPECT_EQ(instance->getVariableValue("joined")->getText(), "abcdefghijklmnopqrstuw");
    EXPECT_EQ(instance->getVariableValue("long")->getText(), "xyz");
    EXPECT_EQ(instance->getVariableValue("after")->getText(), "xyz!");
    EXPECT_EQ(instance->getVariableValue("more")->getText(), "abcdefghijklmnopqrstuv");
    unload();
  }
}

TEST_F(PEFusedCallsTest, NothingIsTakenAtOnceWhereAStepCouldBeSeen) {
  const std::string statements = shapes()[0].statements;
  struct Case {
    const char* what;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"a break point that never stops, on a block the loop never reaches",
       [this] { program("~onStart")->getNext()->setBreakPointHandler([](PEProcessor*, PEBlock*) { return false; }); }},
      {"calls counted", [this] { character->enableCallCounts = true; }},
      {"a call shown by the editor",
       [this] {
         PEBlock* loop = program("~onStart")->getNext()->getNext()->getNext()->getNext();
         loop->getChildren()->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(compareBothWays(listener("~onStart", statements), c.prepare), 0u);
  }
}

TEST_F(PEFusedCallsTest, APlanFollowsTheTableTheNamesAndTheLiteralsAsTheyChange) {
  PEBlock* assignment = nullptr;
  PEBlock* sum = nullptr;
  PEProcessor* processor = startCounting(assignment, sum);
  ASSERT_NE(sum, nullptr);
  int made = 0;
  const uint64_t fusedBefore = PEProcessor::getFusedStepCount();
  PEProcessor::updateRounds(60, made);
  EXPECT_GT(PEProcessor::getFusedStepCount(), fusedBefore);
  const double counted = instance->getVariableValue("n")->getNumber();

  // A probe put in the place of the operator's entry keeps the table's size:
  // it is called, and the call is made one step at a time.
  int probed = 0;
  PEBuiltinFunction former = PEProcessor::getBuiltinTable()["@add"];
  PEProcessor::getBuiltinTable()["@add"] = [&probed](PEProcessor*, const std::string&, std::vector<PEValue*>& args,
                                                     PEProcessorStackState*) {
    ++probed;
    PEValue* value = PEValue::create();
    value->setNumber(args[0]->getNumber() + 10);
    return value;
  };
  const uint64_t fusedProbed = PEProcessor::getFusedStepCount();
  PEProcessor::updateRounds(60, made);
  EXPECT_GT(probed, 0);
  EXPECT_EQ(PEProcessor::getFusedStepCount(), fusedProbed);
  EXPECT_GE(instance->getVariableValue("n")->getNumber(), counted + 10 * probed - 10);
  PEProcessor::getBuiltinTable()["@add"] = former;

  // A renamed operator is found again under its new name.
  sum->setName("@sub");
  const double before = instance->getVariableValue("n")->getNumber();
  const uint64_t fusedRenamed = PEProcessor::getFusedStepCount();
  PEProcessor::updateRounds(80, made);
  EXPECT_LT(instance->getVariableValue("n")->getNumber(), before);
  EXPECT_GT(PEProcessor::getFusedStepCount(), fusedRenamed);

  // A literal changed in place is read as it is now.
  PEBlock* literal = firstOfKind(sum->getChildren(), PEBlockKind::VALUE);
  ASSERT_NE(literal, nullptr);
  PEValue* zero = PEValue::create();
  zero->setNumber(0);
  literal->setValue(zero);
  const double still = instance->getVariableValue("n")->getNumber();
  PEProcessor::updateRounds(80, made);
  EXPECT_EQ(instance->getVariableValue("n")->getNumber(), still);
  processor->stop();
  PEProcessor::updateRounds(2, made);
  processor->release();
}

TEST_F(PEFusedCallsTest, APlanIsMadeAgainOnceItsTreeIsShownOrRelinked) {
  PEBlock* assignment = nullptr;
  PEBlock* sum = nullptr;
  PEProcessor* processor = startCounting(assignment, sum);
  ASSERT_NE(sum, nullptr);
  PEBlock* literal = firstOfKind(sum->getChildren(), PEBlockKind::VALUE);
  ASSERT_NE(literal, nullptr);
  int made = 0;

  // A shown block is tinted as the frames move: its steps are taken one by
  // one while it is shown, and at once again after.
  sum->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create());
  uint64_t fused = PEProcessor::getFusedStepCount();
  double before = instance->getVariableValue("n")->getNumber();
  PEProcessor::updateRounds(60, made);
  EXPECT_EQ(PEProcessor::getFusedStepCount(), fused);
  EXPECT_GT(instance->getVariableValue("n")->getNumber(), before);
  sum->setSprite(PEBlock::FRAME_SPRITE, nullptr);
  fused = PEProcessor::getFusedStepCount();
  PEProcessor::updateRounds(60, made);
  EXPECT_GT(PEProcessor::getFusedStepCount(), fused);

  // Another literal linked in place of the first, while the loop stands at
  // the assignment: the plan reads the new one.
  for (int round = 0; round < 20 && processor->getTopFrame()->getCurrentBlock() != assignment; ++round) {
    PEProcessor::updateRounds(1, made);
  }
  ASSERT_EQ(processor->getTopFrame()->getCurrentBlock(), assignment);
  PEBlock* five = PEBlock::create(PEBlockKind::VALUE, 0);
  PEValue* value = PEValue::create();
  value->setNumber(5);
  five->setValue(value);
  literal->replaceWith(five);
  fused = PEProcessor::getFusedStepCount();
  before = instance->getVariableValue("n")->getNumber();
  PEProcessor::updateRounds(60, made);
  EXPECT_GT(PEProcessor::getFusedStepCount(), fused);
  const double added = instance->getVariableValue("n")->getNumber() - before;
  EXPECT_GT(added, 0);
  EXPECT_EQ(std::fmod(added, 5.0), 0.0);
  processor->stop();
  PEProcessor::updateRounds(2, made);
  processor->release();
}

TEST_F(PEFusedCallsTest, ACallOfTheCharactersOwnFunctionIsNotTakenAtOnce) {
  // The function gives the difference of its two numbers, so that a sum made
  // in its place would show in "m". A name that a definition of the
  // operators already answers, as "add" does "@add", reads as that built-in
  // and never reaches the function.
  struct Case {
    const char* what;
    const char* name;
    // A built-in the table holds under the marked name, with no definition
    // of its own, or null.
    const char* builtin;
  };
  const Case cases[] = {
      {"named as the editor names a new function", "def1700000000001", nullptr},
      {"named as a built-in without its mark, whose function is called instead", "minus", "@add"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PEBuiltinTable& table = PEProcessor::getBuiltinTable();
    if (c.builtin != nullptr) table[std::string("@") + c.name] = table[c.builtin];
    const std::string programs =
        subtracting(c.name) + "," +
        listener("~onStart", looped(4, call("@setVariable", R"("$m",)" + call(c.name, R"("$n","2")")) + "," +
                                           call("@addToVariable", R"("$n","1")")));
    uint64_t none = 0;
    uint64_t fusedSteps = 0;
    const std::vector<std::string> single = runBatches(programs, false, none);
    const std::vector<std::string> fused = runBatches(programs, true, fusedSteps);
    EXPECT_EQ(fused, single);
    // The last pass set "m" to 3 - 2.
    ASSERT_FALSE(single.empty());
    EXPECT_NE(single.back().find(" m=1/"), std::string::npos) << single.back();
    // Only the counting assignment and the subtraction inside the function
    // are taken at once, never the call of the function.
    EXPECT_GT(fusedSteps, 0u);
    if (c.builtin != nullptr) table.erase(std::string("@") + c.name);
  }
}

// Operators over locals and literals are computed from their leaves as they
// lie, without the records: what the rounds leave stays what the steps one by
// one leave, for every kind of operand, for what gives no value, and for trees
// that can only be taken the usual way.
TEST_F(PEFusedCallsTest, OperatorsOverLocalsAndLiteralsLeaveWhatTheirStepsOneByOneLeave) {
  const std::string count = call("@addToVariable", R"("$n","1")");
  const std::string texts = call("@setVariable", R"("$_t","12")") + "," + call("@setVariable", R"("$_u","abc")");
  const auto note = [](const std::string& operand) { return call("@note", operand); };
  // $_l + ($_l + (... + 1)): more operands wait at once than a plan computes
  // from its leaves.
  const auto nestedSums = [](int depth) {
    std::string sum = R"("1")";
    for (int level = 0; level < depth; ++level) sum = call("@add", R"("$_l",)" + sum);
    return sum;
  };
  struct Case {
    const char* what;
    std::string programs;
  };
  const Case cases[] = {
      {"a condition of an if and of a while, one operator over a local and a literal",
       listener("~onStart",
                looped(6, count + "," + ifThen(call("@lt", R"("$_l","4")"), call("@addToVariable", R"("$k","1")")) +
                              "," + whileDo(call("@lte", R"("$_l","3")"), call("@addToVariable", R"("$_l","1")"))))},
      {"a recursive function whose condition and arguments are operators over its parameter",
       fibonacci() + "," +
           listener("~onStart", looped(3, call("@setVariable", R"("$m",)" + call("fib", call("@add", R"("$_l","4")"))) +
                                              "," + call("@addToVariable", R"("$_l","1")")))},
      {"operators over texts, texts that read as numbers, numbers and truth values",
       listener("~onStart",
                texts + "," +
                    looped(5, count + "," + ifThen(call("@lt", R"("$_t","3")"), call("@addToVariable", R"("$k","1")")) +
                                  "," + ifThen(call("@eq", R"("$_u","abc")"), call("@addToVariable", R"("$k","2")")) +
                                  "," + ifThen(call("@and", R"("$_t","$_u")"), call("@addToVariable", R"("$k","4")")) +
                                  "," + call("@add", R"("$_u","$_l")") + "," + call("@sub", R"("$_t","0.5")") + "," +
                                  note(call("@add", R"("$_t","$_l")")) + "," + note(call("@ne", R"("$_u","$_t")")) +
                                  "," + note(call("@or", R"("$_l","0")")) + "," + note(call("@gt", R"("$_u","$_l")")) +
                                  "," + note(call("@mult", R"("$_u","2")")) + "," +
                                  call("@addToVariable", R"("$_l","1")")))},
      {"a division by zero and a remainder of zero, alone and inside trees",
       listener("~onStart",
                looped(5, count + "," + note(call("@div", R"("$_l","0")")) + "," + note(call("@mod", R"("$_l","0")")) +
                              "," + ifThen(call("@eq", call("@div", R"("$_l","0")") + R"(,"")"),
                                           call("@addToVariable", R"("$k","1")")) +
                              "," + note(call("@add", call("@mod", R"("$_l","0")") + R"(,"1")")) + "," +
                              note(call("@sub", R"("$_l",)" + call("@div", R"("1","$_l")"))) + "," +
                              note(call("@div", call("@sub", R"("$_l","1")") + R"(,"0")"))))},
      {"trees of operators over locals, and trees that are taken the usual way",
       listener("~onStart",
                looped(7, count + "," +
                              ifThen(call("@eq", call("@mod", R"("$_l","3")") + R"(,"0")"),
                                     call("@addToVariable", R"("$k","1")")) +
                              "," +
                              ifThen(call("@and", call("@lt", R"("$_l","9")") + "," +
                                                      call("@gt", call("@sub", R"("$_l","1")") + R"(,"0")")),
                                     call("@addToVariable", R"("$k","2")")) +
                              "," + note(call("@mult", call("@add", R"("$_l","1")") + "," + call("@sub", R"("$_l","2")"))) +
                              "," + note(call("@add", call("@sub", R"("$_l","1")") + R"(,"$n")")) + "," +
                              note(call("@add", call("@echo", R"("$_l")") + R"(,"1")")) + "," +
                              note(call("@add", call("@not", R"("$_l")") + R"(,"1")")) + "," +
                              note(nestedSums(9)) +
                              "," + call("@addToVariable", R"("$_l","1")")))},
      {"a list's length and element, the element's index before its list as the palette lays them out: in and out "
       "of range, by a text, of texts, and the length of a table and of a number",
       listener("~onStart",
                call("@evalVariable", R"("$_a","[]")") + "," + call("@evalVariable", R"("$_t","[\"b\"]")") + "," +
                    call("@evalVariable", R"("$_d","{\"x\":1}")") + "," +
                    looped(6, count + "," + call("@pushBackArray", call("@mult", R"("$n","2")") + R"(,"$_a")") + "," +
                                  ifThen(call("@gt", call("@countItems", R"("$_a")") + R"(,"3")"),
                                         call("@addToVariable", R"("$k","1")")) +
                                  "," +
                                  ifThen(call("@lt", call("@getValueForKey",
                                                          R"("$_a",)" + call("@sub", call("@countItems", R"("$_a")") +
                                                                                              R"(,"1")")) +
                                                         R"(,"7")"),
                                         call("@addToVariable", R"("$k","2")")) +
                                  "," + note(call("@getValueForKey", R"("$_a","99")")) + "," +
                                  note(call("@getValueForKey", R"("$_a","x")")) + "," +
                                  note(call("@getValueForKey", R"("$_t","0")")) + "," +
                                  note(call("@countItems", R"("$_d")")) + "," + note(call("@countItems", R"("$n")")) +
                                  "," +
                                  note(call("@add", call("@countItems", R"("$_a")") + "," +
                                                        call("@getValueForKey", R"("$_a","0")")))))},
      {"a local read before it is first set, which the read makes",
       listener("~onStart", looped(4, count + "," + ifThen(call("@lt", R"("$_new","1")"),
                                                           call("@addToVariable", R"("$k","1")")) +
                                          "," + note(call("@add", R"("$_other","1")")) + "," +
                                          note(call("@add", call("@sub", R"("$_l","1")") + R"(,"$_third")")) + "," +
                                          note(call("@sub", R"("1",)" + call("@add", R"("$_fourth","1")")))))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool computed = false;
    const auto look = [this, &computed] {
      std::vector<PEBlock*> programs = {program("~onStart")};
      if (PEBlock* function = character->findFunction("fib")) programs.push_back(function);
      computed = computed || anyPlanComputed(programs);
    };
    afterEachBatch = look;
    EXPECT_GT(compareBothWays(c.programs), 0u);
    afterEachBatch = nullptr;
    EXPECT_TRUE(computed);
  }
}

// A plan computed from its leaves is checked again as the table, a local's
// name or its scope change under it, and what the rounds leave stays what the
// steps one by one leave.
TEST_F(PEFusedCallsTest, AComputedPlanFollowsTheTableAndItsLocalsAsTheyChange) {
  const std::string statements =
      looped(30, call("@addToVariable", R"("$n","1")") + "," +
                     ifThen(call("@lt", R"("$_l","20")"), call("@addToVariable", R"("$_l","1")")) + "," +
                     call("@note", call("@sub", R"("$_l","1")")));
  const auto body = [this] { return program("~onStart")->getNext()->getNext()->getNext()->getNext()->getChildren(); };
  const auto comparison = [body] { return firstOfKind(body()->getNext()->getArgumentLine(), PEBlockKind::FUNCTION); };
  const auto difference = [body] {
    return firstOfKind(body()->getNext()->getNext()->getArgumentLine(), PEBlockKind::FUNCTION);
  };
  const auto local = [comparison] { return firstOfKind(comparison()->getChildren(), PEBlockKind::VARIABLE); };
  struct Case {
    const char* what;
    std::function<void()> change;
    // Whether the comparison's plan is computed once the change was made.
    bool computedAfter;
  };
  const Case cases[] = {
      {"the comparison's entry replaced in place by a reader that hands nothing over",
       [this] {
         PEBuiltinTable& table = PEProcessor::getBuiltinTable();
         undo = [former = table["@lt"]] { PEProcessor::getBuiltinTable()["@lt"] = former; };
         table["@lt"] = PEArgumentReadingBuiltins::reader(peek);
       },
       false},
      {"the comparison's entry replaced in place by a function noted as nothing",
       [this] {
         PEBuiltinTable& table = PEProcessor::getBuiltinTable();
         undo = [former = table["@lt"]] { PEProcessor::getBuiltinTable()["@lt"] = former; };
         table["@lt"] = [](PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
           return PEValue::createNumber(1);
         };
       },
       false},
      {"the comparison's entry replaced in place by another operator's",
       [this] {
         PEBuiltinTable& table = PEProcessor::getBuiltinTable();
         undo = [former = table["@lt"]] { PEProcessor::getBuiltinTable()["@lt"] = former; };
         table["@lt"] = table["@gt"];
       },
       // The call site keeps the function it found, which the entry no
       // longer holds: the call is made one step at a time.
       false},
      {"the comparison renamed", [comparison] { comparison()->setName("@gte"); }, true},
      {"the local read by the comparison renamed",
       [local] { local()->getVariable()->set("other", static_cast<int>(PEVariableScope::LOCAL)); }, true},
      {"the local read by the comparison made an instance's variable",
       [local] { local()->getVariable()->setScope(static_cast<int>(PEVariableScope::INSTANCE)); }, true},
      {"the difference's literal made a text",
       [difference] {
         PEValue* text = PEValue::create();
         text->setText("x");
         firstOfKind(difference()->getChildren(), PEBlockKind::VALUE)->setValue(text);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Looked at some batches after the change; the run that takes plans
    // comes last.
    std::vector<bool> computed;
    const auto change = [this, &c, &computed, comparison] {
      c.change();
      later = [&computed, comparison] { computed.push_back(comparison()->getCallSite().plan.isComputed()); };
    };
    uint64_t fusedAfter = 0;
    const uint64_t fusedSteps = compareBothWays(listener("~onStart", statements), nullptr, change, &fusedAfter);
    EXPECT_GT(fusedSteps, fusedAfter);
    EXPECT_GT(fusedAfter, 0u);
    ASSERT_FALSE(computed.empty());
    EXPECT_EQ(computed.back(), c.computedAfter);
  }
}

// Whatever a plan was worked out from can change between two runs of the
// same plan, while the loop goes on: the plan must then be checked again, and
// what the rounds leave stay what the steps one by one leave. Each case
// changes one thing after some batches, with the plans of all three
// statements made and taken many times before.
TEST_F(PEFusedCallsTest, APlanRunAgainAfterAChangeLeavesWhatTheStepsOneByOneLeave) {
  // A name without its mark, of a built-in with no definition of its own, so
  // that the block keeps the name (a character's function of the name is
  // called instead when there is one), a sum and a difference.
  PEProcessor::getBuiltinTable()["@plus"] = PEProcessor::getBuiltinTable()["@add"];
  const std::string statements =
      looped(30, call("@addToVariable", R"("$n","1")") + "," +
                     call("@setVariable", R"("$m",)" + call("plus", R"("$n","2")")) + "," +
                     call("@setVariable", R"("$r",)" + call("@sub", R"("$n",)" + call("@add", R"("$m","1")"))));
  const std::string function = subtracting("plus");
  // The loop's statements, and the calls of the second and third.
  const auto body = [this] { return program("~onStart")->getNext()->getNext()->getNext()->getNext()->getChildren(); };
  const auto sum = [body] { return firstOfKind(body()->getNext()->getArgumentLine(), PEBlockKind::FUNCTION); };
  const auto difference = [body] {
    return firstOfKind(body()->getNext()->getNext()->getArgumentLine(), PEBlockKind::FUNCTION);
  };
  enum class After { SOME, NONE };
  struct Case {
    const char* what;
    std::function<void()> change;
    // Whether any step may be taken at once after the change.
    After after;
    std::function<void()> prepare = nullptr;
  };
  const Case cases[] = {
      {"a literal linked in place of another",
       [sum] {
         PEBlock* five = PEBlock::create(PEBlockKind::VALUE, 0);
         PEValue* value = PEValue::create();
         value->setNumber(5);
         five->setValue(value);
         firstOfKind(sum()->getChildren(), PEBlockKind::VALUE)->replaceWith(five);
       },
       After::SOME},
      {"every block of the loop's body shown by the editor",
       [body] {
         body()->visit([](PEBlock* block) {
           block->setSprite(PEBlock::FRAME_SPRITE, engine::Node::create());
           return false;
         });
       },
       After::NONE},
      {"the character's function under the name without its mark taken away",
       [this] { character->removeProgram(character->findFunction("plus")); }, After::SOME,
       [this, &function] { character->loadProgramsFromJson(parseJson("[" + function + "]"), false); }},
      {"a call renamed", [difference] { difference()->setName("@add"); }, After::SOME},
      {"an operator's entry replaced in place by a reader that hands nothing over",
       [this] {
         PEBuiltinTable& table = PEProcessor::getBuiltinTable();
         undo = [former = table["@add"]] { PEProcessor::getBuiltinTable()["@add"] = former; };
         table["@add"] = PEArgumentReadingBuiltins::reader(peek);
       },
       After::SOME},
      {"a table entry replaced in place by another reader",
       [this] {
         PEBuiltinTable& table = PEProcessor::getBuiltinTable();
         undo = [former = table["@sub"]] { PEProcessor::getBuiltinTable()["@sub"] = former; };
         table["@sub"] = table["@add"];
       },
       After::SOME},
      {"another character's instance running the same program beside it for a while, its own function "
       "under the name",
       [this] {
         PEProcessor* beside = PEProcessor::create(otherInstance, program("~onStart"), {});
         later = [beside] { beside->stop(); };
       },
       After::SOME,
       [this, &function] { addOtherCharacter(function); }},
      {"an order given to a call's arguments", [difference] { difference()->setArgumentOrder({1, 0}); },
       After::SOME},
      {"a break point that never stops, noting each time it is asked",
       [this, difference] {
         difference()->setBreakPointHandler([this](PEProcessor*, PEBlock*) {
           notes.push_back("asked");
           return false;
         });
       },
       After::NONE},
      {"calls counted", [this] { character->enableCallCounts = true; }, After::NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t fusedAfter = 0;
    const uint64_t fusedSteps = compareBothWays(listener("~onStart", statements), c.prepare, c.change, &fusedAfter);
    EXPECT_GT(fusedSteps, fusedAfter);
    if (c.after == After::NONE) {
      EXPECT_EQ(fusedAfter, 0u);
    } else {
      EXPECT_GT(fusedAfter, 0u);
    }
  }
}

}  // namespace
}  // namespace interpretertest

namespace interpretertest {
namespace {

// Each fast path counts what it took, what it passed over and what it gave
// back to the general step: a program that takes a path raises its hits,
// and one that keeps it off raises its misses or fallbacks instead, with no
// hit. Counted over one whole run of the program, alone or beside another
// processor.
TEST_F(PEFusedCallsTest, EachFastPathCountsItsHitsMissesAndFallbacks) {
  using Path = PEFastPaths::Path;
  // What a count must be; the program's other statements may raise the
  // counts left at ANY.
  enum class Count { ANY, NONE, SOME };
  constexpr Count kAny = Count::ANY;
  constexpr Count kNone = Count::NONE;
  constexpr Count kSome = Count::SOME;
  struct Expect {
    Path path;
    Count hits;
    Count misses;
    Count fallbacks;
  };
  struct Case {
    const char* what;
    std::string statements;
    // Run before the program starts.
    std::function<void()> prepare;
    std::vector<Expect> expected;
  };
  const std::string count = call("@addToVariable", R"("$n","1")");
  const std::string condition = R"({"call":"@if","callArgs":[)" + call("@lt", R"("$n","3")") +
                                R"(],"children":[)" + call("@addToVariable", R"("$k","1")") + "]}";
  const Case cases[] = {
      {"a counted body of one statement, alone", looped(20, count), nullptr,
       {{Path::LANE, kSome, kNone, kNone}, {Path::PLAN, kSome, kAny, kAny}, {Path::COUNTED_BODY, kSome, kAny, kAny}}},
      {"an if over an operator of an instance variable, alone", looped(5, count + "," + condition), nullptr,
       {{Path::CONDITION, kSome, kAny, kAny}, {Path::COMPUTED, kSome, kAny, kNone}}},
      {"a call of a built-in that does more than read, alone", looped(3, call("@note", R"("$n")")), nullptr,
       {{Path::PLAN, kAny, kSome, kAny}, {Path::DIRECT_CALL, kAny, kSome, kAny}}},
      {"a break point that never stops", looped(4, count + "," + condition),
       [this] { program("~onStart")->setBreakPointHandler([](PEProcessor*, PEBlock*) { return false; }); },
       {{Path::PLAN, kNone, kSome, kAny},
        {Path::CONDITION, kNone, kSome, kNone},
        {Path::CONDITION_END, kSome, kAny, kAny},
        {Path::COUNTED_BODY, kNone, kNone, kSome}}},
      {"beside another processor", looped(6, count + "," + condition),
       [this] { PEProcessor::create(instance, program("~onTap"), {}); },
       {{Path::LANE, kNone, kSome, kNone},
        {Path::PLAN, kNone, kNone, kNone},
        {Path::CONDITION, kNone, kNone, kNone},
        {Path::DIRECT_CALL, kSome, kAny, kAny},
        {Path::CONDITION_END, kSome, kAny, kAny}}},
  };
  const auto check = [](const char* what, uint64_t counted, Count expected) {
    if (expected == kAny) return;
    EXPECT_EQ(counted > 0, expected == kSome) << what << " " << counted;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(kOperators + "," + listener("~onStart", c.statements) + "," +
         listener("~onTap", R"({"call":"@forever","children":[)" + call("@wait", "") + "]}"));
    if (c.prepare) c.prepare();
    PEFastPaths::reset();
    PEProcessor* processor = start();
    ASSERT_NE(processor, nullptr);
    processor->retain();
    for (int pass = 0; pass < 200 && !processor->isEnded(); ++pass) {
      int made = 0;
      PEProcessor::updateRounds(64, made);
      PEObject::drainAutoreleasePool();
    }
    EXPECT_TRUE(processor->isEnded());
    processor->release();
    for (const Expect& e : c.expected) {
      SCOPED_TRACE(PEFastPaths::name(e.path));
      const PEFastPaths::Counts counts = PEFastPaths::counts(e.path);
      check("hits", counts.hits, e.hits);
      check("misses", counts.misses, e.misses);
      check("fallbacks", counts.fallbacks, e.fallbacks);
    }
    unload();
  }
}

}  // namespace
}  // namespace interpretertest
