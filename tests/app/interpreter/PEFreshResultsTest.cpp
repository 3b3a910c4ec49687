// A built-in's fresh result that only the autorelease set holds (an
// operator's) belongs to the frames it goes through: it goes back to its free
// list when the last of them lets go instead of waiting for the drain, while
// a result anybody else holds, or that was not made for the call, is left as
// it was.
#include "app/interpreter/InterpreterFixture.h"

namespace interpretertest {
namespace {

// The variable is no special one: once a stage has given its instances
// accessors, "y" is the position, whose setter makes values of its own.
using PEFreshResultsTest = InterpreterTest;

const char* kProbe = R"(
{"attributes":{"blockType":"defineFunction","definitionId":"@probe","group":"Operator"},
 "input":[{"type":"inLabel","value":"probe"},{"type":"inValue","value":"a","default":"0"}]})";

// The statements of `repeat 50 { set $total to (probe 7) }`.
const char* kLoopOverProbe = R"(
    {"call":"@for","callArgs":["50"],"children":[
      {"call":"@setVariable","callArgs":["$total",{"call":"@probe","callArgs":["7"]}]}]})";

// Single rounds until every processor ended, without a drain in between.
void roundsToTheEnd() {
  for (int i = 0; i < 10000 && !PEProcessor::getLiveProcessors().empty(); ++i) PEProcessor::updateAll();
}

TEST_F(PEFreshResultsTest, AnOperatorsResultsInALoopDoNotWaitForTheDrain) {
  load(listener("~onStart", R"(
    {"call":"@for","callArgs":["50"],"children":[
      {"call":"@setVariable","callArgs":["$total",{"call":"@add","callArgs":["1","2"]}]}]})"));
  PEObject::drainAutoreleasePool();
  ASSERT_NE(start(), nullptr);
  roundsToTheEnd();
  EXPECT_EQ(text("total"), "3");
  // Fifty sums made, none of them left for the drain (the ended processor is).
  EXPECT_LT(PEObject::autoreleasedObjectCount(), 5);
}

// Operators nested in a call taken at once hand their results straight to
// it: nothing waits for the drain, and what a variable, a list or a condition
// was handed is still whole once the drain has run.
TEST_F(PEFreshResultsTest, ResultsHandedOverInsideACallTakenAtOnceAreFreshAndLetGoOfOnce) {
  const struct {
    const char* name;
    const char* statements;
    const char* variable;
    const char* expected;
  } cases[] = {
      {"a tree into a variable",
       R"({"call":"@setVariable","callArgs":["$total",{"call":"@mult","callArgs":[
            {"call":"@add","callArgs":["1","$i"]},{"call":"@sub","callArgs":["$i","0.5"]}]}]})",
       "total", "2524.5"},
      {"results kept by a list",
       R"({"call":"@pushBackArray","callArgs":[{"call":"@mod","callArgs":["$i","3"]},"$list"]},
          {"call":"@pushBackArray","callArgs":[{"call":"@gt","callArgs":["$i","48"]},"$list"]})",
       "list", nullptr},
      {"a condition",
       R"({"call":"@if","callArgs":[{"call":"@eq","callArgs":[{"call":"@mod","callArgs":["$i","7"]},"0"]}],
           "children":[{"call":"@addToVariable","callArgs":["$total","1"]}]})",
       "total", "7"},
  };
  std::string list;
  for (int i = 1; i <= 50; ++i) list += std::string(list.empty() ? "" : ",") + std::to_string(i % 3) + "," + (i > 48 ? "1" : "0");
  list = "[" + list + "]";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(listener("~onStart", std::string(R"({"call":"@setVariable","callArgs":["$total","0"]},
      {"call":"@setVariable","callArgs":["$i","0"]},
      {"call":"@evalVariable","callArgs":["$list","[]"]},
      {"call":"@for","callArgs":["50"],"children":[
        {"call":"@addToVariable","callArgs":["$i","1"]},)") + c.statements + "]}"));
    PEObject::drainAutoreleasePool();
    ASSERT_NE(start(), nullptr);
    roundsToTheEnd();
    // Fifty passes of two or three results each, none of them left for the
    // drain (the ended processor and what the first statements made are).
    EXPECT_LT(PEObject::autoreleasedObjectCount(), 10);
    PEObject::drainAutoreleasePool();
    EXPECT_EQ(text(c.variable), c.expected != nullptr ? std::string(c.expected) : list);
    unload();
  }
}

TEST_F(PEFreshResultsTest, AResultSomeoneElseHoldsOrThatWasNotMadeForTheCallIsLeftAlone) {
  // What the probe gives: a fresh value, a value it keeps, its own argument
  // (the literal of the call's slot), or a fresh value it autoreleased twice.
  enum class Gives { FRESH, KEPT, ARGUMENT, TWICE };
  const struct {
    const char* name;
    Gives gives;
    int pendingAtMost;
  } cases[] = {
      {"fresh", Gives::FRESH, 5},
      {"kept by the built-in", Gives::KEPT, 5},
      {"its argument", Gives::ARGUMENT, 5},
      {"autoreleased twice", Gives::TWICE, 55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PEValue* kept = PEValue::create();
    kept->setNumber(7);
    kept->retain();
    PEObject::drainAutoreleasePool();
    std::vector<PEValue*> arguments;
    PEProcessor::getBuiltinTable()["@probe"] = [&](PEProcessor*, const std::string&, std::vector<PEValue*>& args,
                                                    PEProcessorStackState*) -> PEValue* {
      switch (c.gives) {
        case Gives::KEPT:
          return kept;
        case Gives::ARGUMENT:
          arguments.push_back(args[0]);
          return args[0];
        case Gives::TWICE: {
          PEValue* value = PEValue::createNumber(7);
          value->autorelease();
          return value;
        }
        case Gives::FRESH:
          break;
      }
      return PEValue::createNumber(7);
    };
    load(std::string(kProbe) + "," + listener("~onStart", kLoopOverProbe));
    PEObject::drainAutoreleasePool();
    ASSERT_NE(start(), nullptr);
    roundsToTheEnd();
    EXPECT_EQ(text("total"), "7");
    EXPECT_LE(PEObject::autoreleasedObjectCount(), c.pendingAtMost);
    PEObject::drainAutoreleasePool();
    // The kept value and the literal keep every reference their holders own.
    EXPECT_EQ(kept->getRefCount(), 1);
    EXPECT_EQ(kept->getText(), "7");
    for (PEValue* argument : arguments) {
      EXPECT_EQ(argument, arguments.front()) << "one literal block";
      EXPECT_EQ(argument->getText(), "7");
    }
    kept->release();
    unload();
  }
}

}  // namespace
}  // namespace interpretertest
