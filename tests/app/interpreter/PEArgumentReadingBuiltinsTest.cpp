// A scalar instance variable read into the arguments of a built-in that only
// reads them (operators, assignments) is handed over without a copy; the
// program still sees the value the variable had at the read, whatever changes
// it before the call, and any other built-in still gets a copy of its own.
#include "app/interpreter/InterpreterFixture.h"

namespace interpretertest {
namespace {

using PEArgumentReadingBuiltinsTest = InterpreterTest;

// Operator definitions, so that their calls in argument slots are reporters.
const char* kOperators = R"(
{"attributes":{"blockType":"defineFunction","definitionId":"@add","group":"Operator"},
 "input":[{"type":"inValue","value":"a","default":"0"},{"type":"inLabel","value":"+"},{"type":"inValue","value":"b","default":"0"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@cat","group":"Operator"},
 "input":[{"type":"inLabel","value":"join"},{"type":"inValue","value":"a","default":""},{"type":"inValue","value":"b","default":""}]})";

// A user reporter that runs the statement and gives back `gives`.
std::string reporter(const char* name, const std::string& statement, const char* gives) {
  return std::string(R"({"attributes":{"blockType":"defineFunction","definitionId":")") + name +
         R"(","hideLevel":"0","x":"0","y":"0"},"input":[{"type":"inLabel","value":")" + name + R"("}],"program":[)" +
         statement + R"(,{"call":"@return","callArgs":[")" + gives + R"("]}]})";
}

// $p becomes the number 5 (a sum), not the text "5".
const char* kFiveAsNumber =
    R"({"call":"@setVariable","callArgs":["$p","5"]},{"call":"@addToVariable","callArgs":["$p","0"]})";

// A probe that keeps its first argument, held, in `given`.
PEBuiltinFunction keepingFirstArgument(PEValue*& given) {
  return [&given](PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
    given = args[0];
    given->retain();
    return static_cast<PEValue*>(nullptr);
  };
}

// The probe was given a copy of $p holding 5, not the variable itself; lets go
// of it.
void expectACopyOfFive(PEValue* given, PEInstance* instance) {
  ASSERT_NE(given, nullptr);
  EXPECT_NE(given, instance->findOrCreateVariable("p")) << "the probe may keep or change what it is given";
  EXPECT_EQ(given->getText(), "5");
  given->release();
}

TEST_F(PEArgumentReadingBuiltinsTest, ACallSeesTheValueReadBeforeALaterArgumentChangedTheVariable) {
  const struct {
    const char* name;
    const char* first;
    const char* statement;
    const char* p;
    const char* q;
  } cases[] = {
      {"an operator", kFiveAsNumber,
       R"({"call":"@setVariable","callArgs":["$q",{"call":"@add","callArgs":["$p",{"call":"change"}]}]})", "100", "5"},
      {"change by", kFiveAsNumber, R"({"call":"@addToVariable","callArgs":["$p",{"call":"bump"}]})", "6", ""},
      {"change by a number", kFiveAsNumber, R"({"call":"@addToVariable","callArgs":["$p",{"call":"bumpByNumber"}]})",
       "6", ""},
      {"a change to the same number", kFiveAsNumber,
       R"({"call":"@setVariable","callArgs":["$q",{"call":"@add","callArgs":["$p",{"call":"same"}]}]})", "5", "6"},
      {"a text", R"({"call":"@setVariable","callArgs":["$p","a"]})",
       R"({"call":"@setVariable","callArgs":["$q",{"call":"@cat","callArgs":["$p",{"call":"toText"}]}]})", "b", "ac"},
      {"set to", kFiveAsNumber, R"({"call":"@setVariable","callArgs":["$p",{"call":"change"}]},
         {"call":"@setVariable","callArgs":["$q","$p"]})", "0", "0"},
  };
  const std::string reporters =
      reporter("change", R"({"call":"@setVariable","callArgs":["$p","100"]})", "0") + "," +
      reporter("bump", R"({"call":"@setVariable","callArgs":["$p","100"]})", "1") + "," +
      reporter("bumpByNumber", R"({"call":"@addToVariable","callArgs":["$p","95"]})", "1") + "," +
      reporter("same", R"({"call":"@addToVariable","callArgs":["$p","0"]})", "1") + "," +
      reporter("toText", R"({"call":"@setVariable","callArgs":["$p","b"]})", "c");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(std::string(kOperators) + "," + reporters + "," +
         listener("~onStart", std::string(c.first) + "," + c.statement));
    ASSERT_NE(start(), nullptr);
    runPasses();
    EXPECT_EQ(text("p"), c.p);
    EXPECT_EQ(text("q"), c.q);
    unload();
  }
}

TEST_F(PEArgumentReadingBuiltinsTest, AChangeFromOutsideWhileTheProcessorWaitsBetweenReadAndCallIsNotSeen) {
  // "@wait" in the second slot stops the processor after the read of $p.
  load(std::string(kOperators) + "," +
       listener("~onStart", std::string(kFiveAsNumber) + R"(,
         {"call":"@setVariable","callArgs":["$q",{"call":"@add","callArgs":["$p",{"call":"@wait"}]}]},
         {"call":"@note","callArgs":["$q"]})"));
  PEProcessor* processor = start();
  ASSERT_NE(processor, nullptr);
  processor->retain();
  runPasses();
  ASSERT_TRUE(processor->isWaiting());
  PEValue* changed = PEValue::create();
  changed->setNumber(100);
  instance->setVariableValue("p", changed);
  processor->setWaiting(false);
  runPasses();
  EXPECT_EQ(notes, std::vector<std::string>{"5"});
  EXPECT_EQ(text("p"), "100");
  processor->release();
}

TEST_F(PEArgumentReadingBuiltinsTest, ABuiltInThatChangesOrKeepsItsArgumentGetsACopy) {
  PEValue* kept = nullptr;
  PEProcessor::getBuiltinTable()["@scribble"] = [&kept](PEProcessor*, const std::string&, std::vector<PEValue*>& args,
                                                        PEProcessorStackState*) {
    kept = args[0];
    kept->retain();
    args[0]->setNumber(999);
    return static_cast<PEValue*>(nullptr);
  };
  load(R"({"attributes":{"blockType":"defineAction","definitionId":"@scribble","group":"Pen"},
           "input":[{"type":"inLabel","value":"scribble"},{"type":"inValue","value":"x","default":""}]},)" +
       listener("~onStart", std::string(kFiveAsNumber) + R"(,{"call":"@scribble","callArgs":["$p"]})"));
  ASSERT_NE(start(), nullptr);
  runPasses();
  EXPECT_EQ(text("p"), "5");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->getText(), "999");
  EXPECT_EQ(kept->getRefCount(), 1) << "the copy is the built-in's alone";
  kept->release();
  PEProcessor::getBuiltinTable().erase("@scribble");
}

TEST_F(PEArgumentReadingBuiltinsTest, AProbeRegisteredUnderAnOperatorsNameGetsACopy) {
  PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  const PEBuiltinFunction operation = table["@add"];
  PEValue* given = nullptr;
  table["@add"] = keepingFirstArgument(given);
  load(std::string(kOperators) + "," +
       listener("~onStart", std::string(kFiveAsNumber) +
                                R"(,{"call":"@setVariable","callArgs":["$q",{"call":"@add","callArgs":["$p","1"]}]})"));
  ASSERT_NE(start(), nullptr);
  runPasses();
  table["@add"] = operation;
  expectACopyOfFive(given, instance);
}

// A plain function, as the table calls directly, that is not one noted as only
// reading its arguments: it keeps its first argument, held, in `probeGiven`.
PEValue* probeGiven = nullptr;
PEValue* plainProbe(PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
  probeGiven = args[0];
  probeGiven->retain();
  return nullptr;
}

TEST_F(PEArgumentReadingBuiltinsTest, AProbeReplacingAnOperatorAfterItsCallWasMadeGetsACopy) {
  // The call block made its call once before the probe took the operator's
  // place; the table keeps its size. The probe is a callable of its own or a
  // plain function, which the table knows by its pointer.
  const struct {
    const char* name;
    PEBuiltinFunction probe;
  } cases[] = {
      {"a callable of its own", keepingFirstArgument(probeGiven)},
      {"a plain function", plainProbe},
  };
  PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  const PEBuiltinFunction operation = table["@add"];
  for (const auto& probe : cases) {
    SCOPED_TRACE(probe.name);
    load(std::string(kOperators) + "," +
         listener("~onStart", std::string(kFiveAsNumber) + R"(,{"call":"@for","callArgs":["2"],"children":[
           {"call":"@setVariable","callArgs":["$q",{"call":"@add","callArgs":["$p","1"]}]},{"call":"@wait"}]})"));
    PEProcessor* processor = start();
    ASSERT_NE(processor, nullptr);
    processor->retain();
    runPasses();
    ASSERT_TRUE(processor->isWaiting());
    EXPECT_EQ(text("q"), "6");
    probeGiven = nullptr;
    table["@add"] = probe.probe;
    processor->setWaiting(false);
    runPasses();
    table["@add"] = operation;
    expectACopyOfFive(probeGiven, instance);
    processor->release();
    unload();
  }
}

}  // namespace
}  // namespace interpretertest
