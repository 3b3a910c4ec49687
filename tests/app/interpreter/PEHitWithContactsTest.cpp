// "@hitWith" and "@hitWithSomething" on posed instances whose hit shapes touch
// in the stage's physics world: the contacts come from a step of the world, not
// from the test.
#include <memory>

#include "app/interpreter/StageInterpreterFixture.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "stage/PEPoseImage.h"
#include "support/PhysicsStage.h"

namespace interpretertest {
namespace {

// Each test gives characters a pose, places instances whose 40 by 20 shapes overlap or stay apart,
// and steps the world so that contactSet fills. The builtins are then called straight from the
// processor's table, and both the answer and the hitInstance and hitInstances variables are
// checked.
class PEHitWithContactsTest : public StageInterpreterTest {
 protected:
  void SetUp() override {
    StageInterpreterTest::SetUp();
    physics = std::make_unique<halcytest::PhysicsStage>(stage);
  }

  // Undoes SetUp in reverse: the physics stage was built on the fixture's stage, so it goes before
  // the base class tears down.
  void TearDown() override {
    PEProcessor::destroyAll();
    physics.reset();
    StageInterpreterTest::TearDown();
  }

  // The pose id comes from the character id, so 10000003 gives 100000031 and different characters
  // never share one.
  static void givePose(PECharacter* of) {
    PEPoseImage* pose = PEPoseImage::create("", of->getId() * 10 + 1, "pose1", true);
    pose->size = engine::Size(40, 20);
    pose->quality = 1.0f;
    of->setPoseImage(pose);
  }

  // The body is updated last, once the position is set.
  PEInstance* placed(PECharacter* of, float x, float y, const std::string& tag = "") {
    PEInstance* made = of->createInstance(stage);
    made->setPosition(x, y);
    made->tag = tag;
    made->updatePhysicsBody();
    return made;
  }

  std::string hitWith(PEProcessor* processor, const std::string& target) {
    std::vector<PEValue*> args{PEBuiltinArguments::text(target)};
    PEValue* answer = PEProcessor::getBuiltinTable().at("@hitWith")(processor, "@hitWith", args, nullptr);
    return answer ? answer->getText() : "<none>";
  }

  // A size above 1 means something already follows the bracket, so a comma is due; no instances
  // give "[]".
  static std::string literals(const std::vector<PEInstance*>& instances) {
    std::string list = "[";
    for (PEInstance* each : instances)
      list += (list.size() > 1 ? ",\"" : "\"") + PEValue::makeInstanceLiteral(each) + "\"";
    return list + "]";
  }

  std::unique_ptr<halcytest::PhysicsStage> physics;
};

TEST_F(PEHitWithContactsTest, CharacterAndTagTargetsNameTheTouchedInstancesOfThem) {
  load(listener("~onStart", R"({"call":"@wait"})"));
  givePose(character);
  editor->addCharacter(character);
  maker = placed(character, 100, 100);
  PECharacter* dog = other(10000003);
  PECharacter* bird = other(10000004);
  givePose(dog);
  givePose(bird);
  // Shares the maker's character, so a target of that character must find this instance and not
  // the maker itself.
  PEInstance* cat = placed(character, 110, 100);
  PEInstance* pet = placed(dog, 90, 100, "pet");
  placed(dog, 600, 300, "pet");  // far away: no contact
  placed(bird, 100, 300);
  PEInstance::stepPhysics();
  // The set orders pointers by address, so either cat or pet may come first; expectations below
  // therefore read the order from the set. Stopping here on failure also keeps all.front() from
  // running on an empty list.
  ASSERT_EQ(maker->contactSet, (std::set<PEInstance*>{cat, pet})) << "contacts from the world's step";
  // Every hit instance of any character, in contact-set order.
  const std::vector<PEInstance*> all(maker->contactSet.begin(), maker->contactSet.end());
  PEProcessor* processor = PEProcessor::create(maker, program("~onStart"), {});
  ASSERT_NE(processor, nullptr);

  // "@tag:Pet" differs from the real tag only in case and must miss.
  const struct {
    std::string target;
    PEInstance* match;
  } cases[] = {
      {literal(character), cat}, {literal(dog), pet},   {"@tag:pet", pet},
      {literal(bird), nullptr},  {"@tag:Pet", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const std::string match = c.match ? PEValue::makeInstanceLiteral(c.match) : "";
    EXPECT_EQ(hitWith(processor, c.target), match);
    EXPECT_EQ(processor->getVariable("hitInstances")->getText(), literals(all));
    // Without a match the first hit of any character is still named.
    EXPECT_EQ(processor->getVariable("hitInstance")->getText(),
              c.match ? match : PEValue::makeInstanceLiteral(all.front()));
  }
  std::vector<PEValue*> none;
  PEValue* something =
      PEProcessor::getBuiltinTable().at("@hitWithSomething")(processor, "@hitWithSomething", none, nullptr);
  EXPECT_EQ(something->getText(), PEValue::makeInstanceLiteral(all.front()));

  // Once the dog has moved away, a new step separates them and the tag misses.
  pet->setPosition(400, 50);
  PEInstance::stepPhysics();
  // The same processor is reused, so the variables must be overwritten even when the target
  // misses.
  EXPECT_EQ(hitWith(processor, "@tag:pet"), "");
  EXPECT_EQ(processor->getVariable("hitInstances")->getText(), literals({cat}));
  EXPECT_EQ(processor->getVariable("hitInstance")->getText(), PEValue::makeInstanceLiteral(cat));
}

}  // namespace
}  // namespace interpretertest
