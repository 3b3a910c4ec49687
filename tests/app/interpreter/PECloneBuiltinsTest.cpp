// The clone built-ins on a real stage of 800 x 431 points: where each form puts
// the clone and how it turns it, the clone listeners started on it, refusal at
// the project's instance limit, random placement and the instance counts.
#include <cmath>
#include <memory>
#include <tuple>

#include "app/interpreter/StageInterpreterFixture.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "utils/PERandom.h"

namespace interpretertest {
namespace {

using PECloneBuiltinsTest = StageInterpreterTest;

// Declares the "~onClone" message that the listeners below refer to by the same id. It is put in
// front of the program in the tests that give the character a clone listener.
const char* kCloneListener = R"({"attributes":{"blockType":"defineListener","definitionId":"~onClone","group":"Message"},"input":[{"type":"inLabel","value":"when cloned"}]})";

// The forms without a position put the clone where the maker stands, at 100, 50, and turn it by
// the maker's 30 degrees. The form with a position uses the given point and leaves the angle at 0
// instead of copying it.
TEST_F(PECloneBuiltinsTest, EachFormPlacesAndTurnsTheCloneAndStartsItsCloneListeners) {
  struct Form {
    const char* name;
    const char* call;
    float x, y, angle;
  };
  const Form forms[] = {
      {"clone", R"({"call":"@clone","callArgs":["x"]})", 100, 50, 30},
      {"clone2 of itself", R"({"call":"@clone2","callArgs":["@character:10000001"]})", 100, 50, 30},
      {"clone2 by instance", R"({"call":"@clone2","callArgs":["$self"]})", 100, 50, 30},
      {"clone2position", R"({"call":"@clone2position","callArgs":["@character:10000001","12.5","300"]})", 12.5f,
       300, 0},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    loadOnStage(std::string(kCloneListener) + "," +
                listener("~onClone", R"({"call":"@note","callArgs":["clone started"]})") + "," +
                listener("~onStart", std::string(form.call) + R"(,{"call":"@note","callArgs":["$_clonedInstance"]})"));
    // "$self" holds the maker's own literal for the instance form.
    maker->setVariableValue("self", PEBuiltinArguments::text(PEValue::makeInstanceLiteral(maker)));
    PEProcessor::create(maker, program("~onStart"), {});
    runPasses();
    const std::vector<PEInstance*> clones = clonesOf(character);
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_FLOAT_EQ(clones[0]->getX(), form.x);
    EXPECT_FLOAT_EQ(clones[0]->getY(), form.y);
    EXPECT_FLOAT_EQ(clones[0]->getAngle(), form.angle);
    // The order of the notes matters: the maker's script goes on to its next statement and names
    // the clone before the clone's own listener gets to run.
    EXPECT_EQ(notes, (std::vector<std::string>{PEValue::makeInstanceLiteral(clones[0]), "clone started"}));
    // Scripts are destroyed before the instances they run on leave the stage, and the pool is
    // drained after both. The new editor and the unloading then give the next form a fresh start,
    // so its clone is again the only one counted.
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    PEObject::drainAutoreleasePool();
    editor = std::make_unique<PEProgramEditor>();
    unload();
  }
}

// Each form skips its own leading arguments before numbering the rest from 1. The plain form drops
// its single "x", the target forms drop the target, and the positioned form drops three: target, x
// and y. In all of them "hello" must arrive as the first argument and the score as the second.
TEST_F(PECloneBuiltinsTest, CloneListenersGetTheArgumentsAfterTheTargetAndPosition) {
  struct Form {
    const char* name;
    const char* call;
  };
  const Form forms[] = {
      {"clone", R"({"call":"@clone","callArgs":["x","hello","$score"]})"},
      {"clone2", R"({"call":"@clone2","callArgs":["@character:10000001","hello","$score"]})"},
      {"clone2position", R"({"call":"@clone2position","callArgs":["@character:10000001","1","2","hello","$score"]})"},
      {"clone2random", R"({"call":"@clone2random","callArgs":["@character:10000001","hello","$score"]})"},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    loadOnStage(std::string(kCloneListener) + "," +
                listener("~onClone", R"({"call":"@note","callArgs":["$_Argument1"]},
                                        {"call":"@note","callArgs":["$_Argument2"]})") +
                "," + listener("~onStart", form.call));
    // An instance variable given as argument is read from the maker.
    maker->setVariableValue("score", PEBuiltinArguments::text("7"));
    PEProcessor::create(maker, program("~onStart"), {});
    runPasses();
    ASSERT_EQ(clonesOf(character).size(), 1u);
    EXPECT_EQ(notes, (std::vector<std::string>{"hello", "7"}));
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    PEObject::drainAutoreleasePool();
    editor = std::make_unique<PEProgramEditor>();
    unload();
  }
}

// The maker is itself a backdrop here. Of the four clone calls, the one for the other backdrop,
// the one for an unknown instance and the one for the maker itself are refused, and only the dog
// is cloned. The clone does not take the maker's place or its 30 degrees: it lands at 800 / 2 =
// 400 and 431 / 2 = 215.5 with angle 0.
TEST_F(PECloneBuiltinsTest, TheBackdropIsNeverClonedAndClonesWhatItClonesAtTheStageCentre) {
  loadOnStage(listener("~onStart", R"({"call":"@clone2","callArgs":["@character:20000002"]},
    {"call":"@clone2","callArgs":["@instance:987654"]},{"call":"@clone2","callArgs":["@character:20000001"]},
    {"call":"@clone","callArgs":["x"]},{"call":"@note","callArgs":["$_clonedInstance"]})"),
              100, 50, 30, true);
  PECharacter* dog = other(20000001);
  // Registers a second backdrop as a target, so that refusal is tested for a named character as
  // well as for the maker.
  other(20000002, true);
  PEProcessor::create(maker, program("~onStart"), {});
  runPasses();
  EXPECT_TRUE(clonesOf(character).empty());
  ASSERT_EQ(dog->getInstances().size(), 1u);
  PEInstance* clone = *dog->getInstances().begin();
  EXPECT_FLOAT_EQ(clone->getX(), 400.0f);
  EXPECT_FLOAT_EQ(clone->getY(), 215.5f);
  EXPECT_FLOAT_EQ(clone->getAngle(), 0.0f);
  // Only the one clone made is named; the refused calls kept the variable.
  EXPECT_EQ(notes, (std::vector<std::string>{PEValue::makeInstanceLiteral(clone)}));
}

// The variable is set to "before" first, so a refused call that cleared it would show up in the
// notes. The missing "started" shows that no clone listener ran either.
TEST_F(PECloneBuiltinsTest, AtTheInstanceLimitNoCloneIsMadeAndTheVariableKeepsItsValue) {
  loadOnStage(std::string(kCloneListener) + "," + listener("~onClone", R"({"call":"@note","callArgs":["started"]})") +
              "," + listener("~onStart", R"({"call":"@setVariable","callArgs":["$_clonedInstance","before"]},
                {"call":"@clone","callArgs":["x"]},{"call":"@note","callArgs":["$_clonedInstance"]})"));
  // Set after loading, because the limit counts the live instances and loading has already created
  // some. With the limit equal to the current count, the very next clone is one too many.
  editor->maxInstances = static_cast<int32_t>(PEInstance::getLiveInstances().size());
  PEProcessor::create(maker, program("~onStart"), {});
  runPasses();
  EXPECT_TRUE(clonesOf(character).empty());
  EXPECT_EQ(notes, (std::vector<std::string>{"before"}));
}

// Each coordinate is handled on its own. On the 0.5 x 300 stage x stays at the maker's 100 while y
// is still drawn, and on the 300 x 0.25 stage y stays at 40 while x, starting from 7.9, must come
// out whole.
TEST_F(PECloneBuiltinsTest, RandomClonesStayOnTheStageAndANarrowStageKeepsTheDrawnValue) {
  struct StageCase {
    float width, height;
    float makerX, makerY;
  };
  for (const StageCase& c : {StageCase{800, 431, 100, 50}, StageCase{0.5f, 300, 100, 20}, StageCase{300, 0.25f, 7.9f, 40}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // A fixed seed makes the 40 draws of each case repeatable, so a failure can be reproduced.
    seedRandom(4321u);
    stage->setContentSize(engine::Size(c.width, c.height));
    loadOnStage(listener("~onStart", R"({"call":"@for","callArgs":["40"],"children":[
      {"call":"@clone2random","callArgs":["@character:10000001"]}]})"), c.makerX, c.makerY);
    PEProcessor::create(maker, program("~onStart"), {});
    runPasses();
    const std::vector<PEInstance*> clones = clonesOf(character);
    ASSERT_EQ(clones.size(), 40u);
    for (PEInstance* clone : clones) {
      EXPECT_EQ(clone->getAngle(), 0.0f);
      // Checks both axes with the same rules by pairing each clone coordinate with the stage
      // extent and the maker's coordinate on that axis.
      for (auto [value, extent, start] : {std::tuple{clone->getX(), c.width, c.makerX},
                                          std::tuple{clone->getY(), c.height, c.makerY}}) {
        EXPECT_EQ(value, std::trunc(value));
        if (extent < 1.0f) {
          // Nothing to wrap by: the maker's whole coordinate plus the only draw, 0.
          EXPECT_EQ(value, std::trunc(start));
        } else {
          EXPECT_GE(value, 0.0f);
          // The far edge itself is allowed: on a stage 800 wide, x may be 800.
          EXPECT_LE(value, extent);
        }
      }
    }
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    PEObject::drainAutoreleasePool();
    editor = std::make_unique<PEProgramEditor>();
    unload();
  }
}

// A character and any of its instances give the same count, so the maker's literal answers 2 for
// the cat. A tag counts across characters: "red" is on the maker and on the dog's instance, which
// also makes 2. Unknown targets, and a tag without its "@tag:" prefix, count 0.
TEST_F(PECloneBuiltinsTest, InstanceNumberCountsByCharacterInstanceAndTag) {
  loadOnStage(listener("~onStart", ""));
  PECharacter* dog = other(20000001);
  PEInstance* dogInstance = dog->createInstance(stage);
  dogInstance->tag = "red";
  maker->tag = "red";
  PEInstance* gone = dog->createInstance(stage);
  // The literal is taken while the instance is still on the stage. After leave() it names nothing
  // countable, and the dog's own count falls back to 1.
  const std::string goneLiteral = PEValue::makeInstanceLiteral(gone);
  gone->leave();
  struct Count {
    std::string target;
    double expected;
  };
  // The cat has the fixture's instance and the maker.
  const Count counts[] = {{literal(character), 2},
                          {literal(dog), 1},
                          {PEValue::makeInstanceLiteral(maker), 2},
                          {PEValue::makeInstanceLiteral(dogInstance), 1},
                          {goneLiteral, 0},
                          {"@tag:red", 2},
                          {"@tag:blue", 0},
                          {"@character:5", 0},
                          {"red", 0},
                          {"", 0}};
  for (const Count& c : counts) {
    SCOPED_TRACE(c.target);
    std::vector<PEValue*> args{PEBuiltinArguments::text(c.target)};
    // Calls the built-in straight from the table with null in place of a processor, so counting
    // must not depend on a running script.
    PEValue* answer = PEProcessor::getBuiltinTable().at("@instanceNumber")(nullptr, "@instanceNumber", args, nullptr);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->getNumber(), c.expected);
  }
}

}  // namespace
}  // namespace interpretertest
