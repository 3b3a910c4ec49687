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
