// "@setVariable" and "@addToVariable" on an instance standing on a real stage,
// whose position, opacity and the like are variables with accessors: a
// change made again and again in a loop must go through the accessor every
// time, as a plain variable beside it is changed in place.
#include <memory>
#include <string>

#include "app/interpreter/StageInterpreterFixture.h"

namespace interpretertest {
namespace {

using PEVariableBuiltinsOnStageTest = StageInterpreterTest;

// Operator definitions, so that their calls in argument slots are reporters
// giving numbers rather than texts.
const char* kAdd = R"(
{"attributes":{"blockType":"defineFunction","definitionId":"@add","group":"Operator"},
 "input":[{"type":"inValue","value":"a","default":"0"},{"type":"inLabel","value":"+"},{"type":"inValue","value":"b","default":"0"}]})";

std::string repeat(int times, const std::string& statement) {
  return R"({"call":"@for","callArgs":[")" + std::to_string(times) + R"("],"children":[)" + statement + "]}";
}

TEST_F(PEVariableBuiltinsOnStageTest, AVariableWithAccessorsIsChangedThroughThemAtEveryPass) {
  const struct {
    const char* name;
    std::string statements;
    const char* variable;
    const char* reads;
    float x;
    int alpha;
  } cases[] = {
      {"change the position by a number", repeat(3, R"({"call":"@addToVariable","callArgs":["$x","10"]})"), "x",
       "130", 130, 255},
      {"change the position by a number made", repeat(3, R"({"call":"@addToVariable","callArgs":["$x",
         {"call":"@add","callArgs":["2","3"]}]})"), "x", "115", 115, 255},
      {"change the opacity past its limit", R"({"call":"@setVariable","callArgs":["$alpha","100"]},)" +
         repeat(2, R"({"call":"@addToVariable","callArgs":["$alpha","100"]})"), "alpha", "255", 100, 255},
      {"set the position to a number made", repeat(3, R"({"call":"@setVariable","callArgs":["$x",
         {"call":"@add","callArgs":["$x","1"]}]})"), "x", "103", 103, 255},
      {"change a plain variable beside them", R"({"call":"@setVariable","callArgs":["$plain",
         {"call":"@add","callArgs":["0","0"]}]},)" + repeat(3, R"({"call":"@addToVariable","callArgs":["$plain","10"]},
         {"call":"@addToVariable","callArgs":["$x","1"]})"), "plain", "30", 103, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadOnStage(std::string(kAdd) + "," + listener("~onStart", c.statements), 100, 50);
    ASSERT_NE(PEProcessor::create(maker, program("~onStart"), {}), nullptr);
    runPasses();
    EXPECT_FLOAT_EQ(maker->getX(), c.x);
    EXPECT_EQ(maker->getAlpha(), c.alpha);
    EXPECT_EQ(maker->getVariableValue(c.variable)->getText(), c.reads);
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    PEObject::drainAutoreleasePool();
    editor = std::make_unique<PEProgramEditor>();
    unload();
  }
}

}  // namespace
}  // namespace interpretertest
