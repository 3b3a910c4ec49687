// Bouncing and aiming on a real stage of 800 x 431 points in a scene with a
// physics world: the headings after bouncing off the edges and corners, off
// flat, tall and corner overlaps, and after turning toward the nearest instance
// of any character or of a target form. New headings stay in (-180, 180].
#include <memory>
#include <string>
#include <vector>

#include "app/interpreter/StageInterpreterFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "stage/PEPoseImage.h"

namespace interpretertest {
namespace {

class PEBounceBuiltinsTest : public StageInterpreterTest {
 protected:
  void SetUp() override {
    StageInterpreterTest::SetUp();
    // The stage moves into a scene with a physics world, as in the programming
    // scene, and runs, so that instances get hit bodies.
    stage->retain();
    stage->removeFromParent();
    scene->onExit();
    scene->release();
    scene = engine::Scene::createWithPhysics();
    scene->retain();
    scene->onEnter();
    scene->getPhysicsWorld()->setGravity(engine::Vec2(0, 0));
    scene->addChild(stage);
    stage->release();
    stage->setRunning(true);
  }

  void TearDown() override {
    stage->setRunning(false);
    StageInterpreterTest::TearDown();
  }

  // The cat with a pose of the size on the stage at (x, y), with an idle
  // processor that the built-ins are called for.
  PEProcessor* setUpCat(float width, float height, float x, float y) {
    load(listener("~onStart", R"({"call":"@wait"})"));
    // The interpreter's own instance stands on no stage: it is no candidate.
    instance->leave();
    givePose(character, width, height);
    editor->addCharacter(character);
    maker = character->createInstance(stage);
    maker->setPosition(x, y);
    return PEProcessor::create(maker, program("~onStart"), {});
  }

  void tearDownCat() {
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    PEObject::drainAutoreleasePool();
    unload();
  }

  static void givePose(PECharacter* of, float width, float height) {
    PEPoseImage* pose = PEPoseImage::create("", of->getId() * 10 + 1, "pose1", true);
    pose->size = engine::Size(width, height);
    pose->quality = 1.0f;
    of->setPoseImage(pose);
  }

  // An instance of the character at (x, y), with its hit body.
  PEInstance* place(PECharacter* of, float x, float y) {
    PEInstance* made = of->createInstance(stage);
    made->setPosition(x, y);
    made->updatePhysicsBody();
    return made;
  }

  static void call(PEProcessor* processor, const std::string& name, PEValue* argument = nullptr) {
    std::vector<PEValue*> args;
    if (argument) args.push_back(argument);
    EXPECT_EQ(PEProcessor::getBuiltinTable().at(name)(processor, name, args, nullptr), nullptr);
  }

  // The heading as the instance keeps it and as a program reads it.
  void expectHeading(float expected) {
    EXPECT_NEAR(maker->getAngle(), expected, 1e-3);
    EXPECT_NEAR(maker->getVariableValue("angle")->getNumber(), expected, 1e-3);
  }
};

TEST_F(PEBounceBuiltinsTest, BounceAtEdgeReflectsOffTheEdgesItCrosses) {
  const struct {
    const char* name;
    float width, height, x, y;
    float heading, expected;
  } cases[] = {
      {"left, already leaving", 40, 20, 10, 200, 30, 30},
      {"left, arriving", 40, 20, 10, 200, 150, 30},
      {"left, straight up", 40, 20, 10, 200, 90, 90},
      {"left, straight down is rewritten", 40, 20, 10, 200, 270, -90},
      {"right, arriving", 40, 20, 795, 200, 0, 180},
      {"right, already leaving", 40, 20, 795, 200, -170, -170},
      {"bottom, straight down", 40, 20, 400, 5, 270, 90},
      {"bottom, arriving to the left", 40, 20, 400, 5, 200, 160},
      {"top, straight up", 40, 20, 400, 428, 90, -90},
      {"top, arriving to the right", 40, 20, 400, 428, 30, -30},
      {"top right corner", 40, 20, 790, 425, 45, -135},
      {"bottom left corner", 40, 20, 5, 5, -135, 45},
      {"inside keeps even 270", 40, 20, 400, 200, 270, 270},
      {"on the edges is inside", 40, 20, 20, 10, 225, 225},
      // Wider than the stage: only the left edge counts.
      {"wide, moving right", 1000, 20, 400, 200, 0, 0},
      {"wide, moving left", 1000, 20, 400, 200, 180, 0},
      // Taller than the stage: only the bottom edge counts.
      {"tall, moving down", 20, 1000, 400, 200, -90, 90},
      {"tall, moving up", 20, 1000, 400, 200, 90, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PEProcessor* processor = setUpCat(c.width, c.height, c.x, c.y);
    ASSERT_NE(processor, nullptr);
    maker->setAngle(c.heading);
    call(processor, "@bounceAtEdge");
    expectHeading(c.expected);
    tearDownCat();
  }
}

TEST_F(PEBounceBuiltinsTest, BounceAtHitReflectsOffTheSurfaceOfTheOverlap) {
  PEProcessor* processor = setUpCat(40, 20, 100, 100);
  ASSERT_NE(processor, nullptr);
  maker->updatePhysicsBody();
  PECharacter* flat = other(20000001);
  givePose(flat, 200, 20);
  PECharacter* tall = other(20000002);
  givePose(tall, 20, 200);
  PECharacter* box = other(20000003);
  givePose(box, 40, 20);
  const struct {
    const char* name;
    PECharacter* of;
    float x, y;
    float heading, expected;
  } cases[] = {
      // 40 x 5 overlap below the caller: the surface is horizontal.
      {"flat, along the surface", flat, 100, 85, 0, 0},
      {"flat, arriving", flat, 100, 85, -45, 45},
      {"flat, straight down", flat, 100, 85, 270, 90},
      {"flat, already leaving", flat, 100, 85, 45, 45},
      {"flat, arriving to the left", flat, 100, 85, -135, 135},
      // 5 x 20 overlap at the caller's left: the surface is vertical.
      {"tall, arriving", tall, 75, 100, 180, 0},
      {"tall, arriving upwards", tall, 75, 100, 135, 45},
      {"tall, arriving downwards", tall, 75, 100, -135, -45},
      {"tall, already leaving", tall, 75, 100, 0, 0},
      {"tall, along the surface", tall, 75, 100, 90, 90},
      // A square overlap: the normal joins the two centres, (-30, -10).
      {"corner", box, 130, 110, 0, -143.130102f},
      {"corner, already leaving", box, 130, 110, 180, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PEInstance* hit = place(c.of, c.x, c.y);
    PEInstance::stepPhysics();
    maker->contactSet.insert(hit);
    maker->setAngle(c.heading);
    call(processor, "@bounceAtHit");
    expectHeading(c.expected);
    hit->leave();
    maker->contactSet.clear();
  }
  // Touching nothing: the heading is not even rewritten.
  maker->setAngle(270);
  call(processor, "@bounceAtHit");
  expectHeading(270);
  // A contact that no longer touches counts as none.
  PEInstance* far = place(box, 600, 300);
  PEInstance::stepPhysics();
  maker->contactSet.insert(far);
  call(processor, "@bounceAtHit");
  expectHeading(270);
  // Only a write of the variable brings a heading into [0, 360).
  maker->setVariableValue("angle", PEBuiltinArguments::number(-90));
  EXPECT_FLOAT_EQ(maker->getAngle(), 270);
}

TEST_F(PEBounceBuiltinsTest, AngleToNearestTurnsTowardTheClosestOtherInstance) {
  PEProcessor* processor = setUpCat(40, 20, 100, 100);
  ASSERT_NE(processor, nullptr);
  maker->setAngle(30);
  call(processor, "@angleToNearest");
  expectHeading(30);

  PECharacter* dog = other(20000001);
  PEInstance* above = place(dog, 100, 300);
  call(processor, "@angleToNearest");
  expectHeading(90);
  // The backdrop is never aimed at, however near.
  place(other(20000002, true), 101, 99);
  PEInstance* left = place(character, 0, 100);
  call(processor, "@angleToNearest");
  expectHeading(180);
  PEInstance* below = place(dog, 100, 0);
  PEInstance* right = place(dog, 200, 100);
  left->leave();
  above->leave();
  // Two at the same distance: the first in the live set's order wins.
  call(processor, "@angleToNearest");
  expectHeading(below < right ? -90 : 0);
}

TEST_F(PEBounceBuiltinsTest, TheBackdropAimsAtNothing) {
  loadOnStage(listener("~onStart", R"({"call":"@wait"})"), 400, 200, 30, true);
  PEProcessor* processor = PEProcessor::create(maker, program("~onStart"), {});
  ASSERT_NE(processor, nullptr);
  PECharacter* dog = other(20000001);
  PEInstance* dogInstance = place(dog, 400, 300);
  call(processor, "@angleToNearest");
  EXPECT_FLOAT_EQ(maker->getAngle(), 30);
  call(processor, "@angleToNearest2", PEBuiltinArguments::text(literal(dog)));
  EXPECT_FLOAT_EQ(maker->getAngle(), 30);
  // An instance named by its literal is aimed at all the same.
  call(processor, "@angleToNearest2", PEBuiltinArguments::text(PEValue::makeInstanceLiteral(dogInstance)));
  EXPECT_FLOAT_EQ(maker->getAngle(), 90);
}

PEValue* jsonValue(const std::string& text) {
  PEValue* value = PEValue::create();
  value->setJson(parseJson(text));
  return value;
}

TEST_F(PEBounceBuiltinsTest, AngleToNearest2TurnsTowardTheTargetOrTheNearestOfSeveral) {
  PEProcessor* processor = setUpCat(40, 20, 100, 100);
  ASSERT_NE(processor, nullptr);
  PECharacter* dog = other(20000001);
  PECharacter* stageCharacter = other(20000002, true);
  place(dog, 100, 200);                              // 100 away, at 90
  PEInstance* dogRight = place(dog, 300, 100);       // 200 away, at 0
  PEInstance* catBelow = place(character, 100, 40);  // 60 away, at -90
  PEInstance* catLeft = place(character, -50, 100);  // 150 away, at 180
  PEInstance* backdrop = place(stageCharacter, 200, 200);
  PEInstance* gone = place(dog, 0, 0);
  const std::string goneLiteral = PEValue::makeInstanceLiteral(gone);
  gone->leave();
  auto lit = [](PEInstance* of) { return PEValue::makeInstanceLiteral(of); };
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  const std::string self = lit(maker);
  catBelow->tag = "pet";

  const struct {
    const char* name;
    PEValue* target;
    float expected;  // 30: unchanged
  } cases[] = {
      {"a character", PEBuiltinArguments::text(literal(dog)), 90},
      {"the caller's own character", PEBuiltinArguments::text(literal(character)), -90},
      {"an instance farther than others", PEBuiltinArguments::text(lit(catLeft)), 180},
      {"the caller itself", PEBuiltinArguments::text(self), 0},
      {"the backdrop's instance by literal", PEBuiltinArguments::text(lit(backdrop)), 45},
      {"an array: the character's nearest is nearer",
       jsonValue("[" + quoted(literal(dog)) + "," + quoted(lit(catLeft)) + "]"), 90},
      {"an array: the instance is nearer",
       jsonValue("[" + quoted(lit(dogRight)) + "," + quoted(lit(catLeft)) + "]"), 180},
      {"nested arrays", jsonValue("[[" + quoted(lit(catLeft)) + "],[[" + quoted(lit(dogRight)) + "]]]"), 180},
      {"an array skips the caller", jsonValue("[" + quoted(self) + "," + quoted(lit(dogRight)) + "]"), 0},
      {"an array of only the caller", jsonValue("[" + quoted(self) + "]"), 30},
      {"an array skips the backdrop", jsonValue("[" + quoted(lit(backdrop)) + "]"), 30},
      {"an empty array", jsonValue("[]"), 30},
      {"the backdrop character", PEBuiltinArguments::text(literal(stageCharacter)), 30},
      {"an instance that left", PEBuiltinArguments::text(goneLiteral), 30},
      {"an unknown character", PEBuiltinArguments::text("@character:999"), 30},
      {"a tag", PEBuiltinArguments::text("@tag:pet"), 30},
      {"a plain text", PEBuiltinArguments::text("dog"), 30},
      {"a text that reads as an array is one text",
       PEBuiltinArguments::text("[" + quoted(lit(dogRight)) + "]"), 30},
      {"a number", PEBuiltinArguments::number(5), 30},
      {"an object", jsonValue("{\"a\":" + quoted(lit(dogRight)) + "}"), 30},
      {"nothing", nullptr, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    maker->setAngle(30);
    call(processor, "@angleToNearest2", c.target);
    expectHeading(c.expected);
  }
}

TEST_F(PEBounceBuiltinsTest, AngleToNearest2FollowsAVariableHoldingTheTargets) {
  load(listener("~onStart", R"({"call":"@angleToNearest2","callArgs":["$targets"]})"));
  instance->leave();
  editor->addCharacter(character);
  maker = character->createInstance(stage);
  maker->setPosition(100, 100);
  maker->setAngle(30);
  PECharacter* dog = other(20000001);
  place(dog, 100, 50);
  PEInstance* far = place(character, 400, 100);
  PEValue* targets = PEValue::create();
  targets->setJson(parseJson("[\"" + literal(dog) + "\",\"" + PEValue::makeInstanceLiteral(far) + "\"]"));
  maker->setVariableValue("targets", targets);
  PEProcessor::create(maker, program("~onStart"), {});
  runPasses();
  expectHeading(-90);
}

}  // namespace
}  // namespace interpretertest
