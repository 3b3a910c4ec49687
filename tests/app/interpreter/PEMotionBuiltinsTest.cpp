// Motion, fades and size changes run from block programs on a real stage of
// 800 x 431 points: forward moves with and without the pen, the waits of the
// timed changes stepped with injected frame times, changes that end at once,
// one change of each kind per instance, and stopping in the middle.
#include <cmath>
#include <string>
#include <vector>

#include "app/interpreter/StageInterpreterFixture.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Sprite.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "stage/PEPoseImage.h"

namespace interpretertest {
namespace {

// One frame of the stepped clock.
constexpr float kStep = 0.05f;

// Builds one statement as JSON, with the arguments as quoted text: call("@scaleByN", {"1", "0.5"})
// gives {"call":"@scaleByN","callArgs":["1","0.5"]}. Numbers thus reach the block as text, and an
// argument must not contain quotes or backslashes, as nothing is escaped. Without arguments the
// list is [].
std::string call(const std::string& name, std::initializer_list<const char*> args) {
  std::string list;
  for (const char* arg : args) list += std::string(list.empty() ? "" : ",") + "\"" + arg + "\"";
  return R"({"call":")" + name + R"(","callArgs":[)" + list + "]}";
}

std::string note(const std::string& text) { return call("@note", {text.c_str()}); }

// Fixture that steps time by hand. setUpCat() places the cat, run() starts one of its scripts,
// frame() advances actions and interpreter together, and tearDownCat() clears up so that a loop
// over cases can set up again.
class PEMotionBuiltinsTest : public StageInterpreterTest {
 protected:
  // The cat with the listeners on the stage at (100, 50), heading 0, with one
  // pose of 40 x 20 at the pose scale when it is given.
  void setUpCat(const std::string& entries, float poseScale = 0) {
    load(entries);
    // With 0 the character keeps no pose of this test's making, which is a case of its own for the
    // size bounds.
    if (poseScale > 0) {
      PEPoseImage* pose = PEPoseImage::create("", character->getId() * 10 + 1, "pose1", true);
      pose->size = engine::Size(40, 20);
      pose->quality = poseScale;
      character->setPoseImage(pose);
    }
    editor->addCharacter(character);
    maker = character->createInstance(stage);
    maker->setPosition(100, 50);
    maker->setAngle(0);
  }

  // Scripts go before the instances they run on, and both before the character is unloaded.
  // Afterwards maker must not be used until setUpCat() sets it again.
  void tearDownCat() {
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    PEObject::drainAutoreleasePool();
    editor = std::make_unique<PEProgramEditor>();
    unload();
  }

  // The passes run before this returns, so a script that never waits has already ended by then.
  // Use the returned processor only when its script is expected to be still waiting.
  PEProcessor* run(const std::string& event = "~onStart") {
    PEProcessor* processor = PEProcessor::create(maker, program(event), {});
    runPasses();
    return processor;
  }

  // One frame: the actions advance, then the interpreter makes its passes.
  // The first frame after a change starts only begins it.
  void frame(float seconds = kStep) {
    // Actions come first: a change that ends in this step frees its script in time for the passes
    // below, so the script goes on in the same frame.
    director->getActionManager()->update(seconds);
    runPasses();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  // Frames until a note arrives or the limit is reached; how many it took.
  int framesUntilNoted(int limit) {
    // Compares with the count at the call, so earlier notes do no harm. A result equal to the
    // limit may also mean that no note came, which is why callers check the notes as well.
    const size_t before = notes.size();
    int made = 0;
    while (notes.size() == before && made < limit) {
      frame();
      ++made;
    }
    return made;
  }

  // Two points for each line drawn, start then end, in drawing order; empty when the instance has
  // no pen node.
  std::vector<engine::Vec2> penLines() const {
    std::vector<engine::Vec2> points;
    engine::DrawNode* pen = maker->findPenNode();
    if (!pen) return points;
    const engine::DrawNode::VertexArray& lines = pen->getLines();
    for (int i = 0; i < lines.count; ++i)
      points.emplace_back(lines.vertices[i].vertices.x, lines.vertices[i].vertices.y);
    return points;
  }
};

TEST_F(PEMotionBuiltinsTest, ForwardAfterPlayMovesTheResetSpeedAlongTheHeading) {
  setUpCat(listener("~onStart", call("@forward", {})));
  // A value other than 4, so that a reset which left the speed alone would show as 109 instead of
  // 104.
  maker->speed = 9;
  // What Play does to every instance: heading 0 and speed 4.
  maker->resetForPlay(true);
  run();
  EXPECT_FLOAT_EQ(maker->getX(), 104);
  EXPECT_FLOAT_EQ(maker->getY(), 50);
  // With the heading at 90 the same 4 points go to y, from 50 to 54, and x stays. The speed of 2.5
  // set below then leads to 56.5.
  maker->setAngle(90);
  run();
  EXPECT_FLOAT_EQ(maker->getX(), 104);
  EXPECT_FLOAT_EQ(maker->getY(), 54);
  // A speed the program set is the distance.
  maker->setVariableValue("speed", PEBuiltinArguments::number(2.5));
  run();
  EXPECT_FLOAT_EQ(maker->getY(), 56.5f);
}

// The move is the distance times the cosine and sine of the heading: 5 at 30 degrees adds 4.33 to
// x and 2.5 to y. 1000 ends at x 1100 on a stage 800 wide, so nothing clamps it, and "ten" is no
// number and moves by 0.
TEST_F(PEMotionBuiltinsTest, ForwardNMovesTheDistanceEvenBackwardsAndOffTheStage) {
  const struct {
    const char* distance;
    float heading;
    float x, y;
  } cases[] = {
      {"-10", 0, 90, 50},    {"10", 180, 90, 50},   {"5", 30, 100 + 5 * std::sqrt(3.0f) / 2, 52.5f},
      {"1000", 0, 1100, 50}, {"-60", 90, 100, -10}, {"ten", 0, 100, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.distance) + " at " + std::to_string(c.heading));
    setUpCat(listener("~onStart", call("@forwardN", {c.distance}) + "," + note("moved")));
    // Set after setUpCat(), which turns the cat back to 0.
    maker->setAngle(c.heading);
    run();
    EXPECT_EQ(notes, std::vector<std::string>{"moved"});
    EXPECT_NEAR(maker->getX(), c.x, 1e-4);
    EXPECT_NEAR(maker->getY(), c.y, 1e-4);
    EXPECT_EQ(maker->findPenNode(), nullptr) << "the pen is up";
    tearDownCat();
  }
}

TEST_F(PEMotionBuiltinsTest, ForwardNWithThePenDownDrawsFromTheOldPosition) {
  setUpCat(listener("~onStart", call("@forwardN", {"-10"}) + "," + call("@forwardN", {"-10"})));
  // Size and pen must be set before the run, since the line is drawn by the move itself.
  maker->penSize = 1;
  maker->setPenDown(true);
  run();
  EXPECT_FLOAT_EQ(maker->getX(), 80);
  const std::vector<engine::Vec2> points = penLines();
  // Two moves give two lines of two points. The second line begins at 90, where the first ended,
  // so the moves join up.
  ASSERT_EQ(points.size(), 4u) << "one line a move";
  EXPECT_EQ(points[0], engine::Vec2(100, 50));
  EXPECT_EQ(points[1], engine::Vec2(90, 50));
  EXPECT_EQ(points[2], engine::Vec2(90, 50));
  EXPECT_EQ(points[3], engine::Vec2(80, 50));
}

// What a timed change acts on: the opacity of a fade, the scale of a size change.
enum class Measure { ALPHA, SCALE };

// Puts both kinds of change into one float, so that one loop can check them. Only the x scale is
// read.
float measured(const PEInstance* instance, Measure measure) {
  return measure == Measure::SCALE ? instance->getScaleX() : static_cast<float>(instance->getAlpha());
}

TEST_F(PEMotionBuiltinsTest, TimedChangesMakeTheCallerWaitUntilTheyAreDone) {
  const struct {
    const char* name;
    std::string statement;
    Measure measure;
    uint8_t startAlpha;
    // The opacity or scale halfway and at the end.
    float halfway, after;
  } cases[] = {
      {"hide", call("@hideN", {"1"}), Measure::ALPHA, 255, 127.5f, 0},
      {"show", call("@showN", {"1"}), Measure::ALPHA, 0, 127.5f, 255},
      {"scale up", call("@scaleByN", {"1", "0.5"}), Measure::SCALE, 255, 1.25f, 1.5f},
      {"scale down", call("@scaleByN", {"1", "-0.5"}), Measure::SCALE, 255, 0.75f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setUpCat(listener("~onStart", c.statement + "," + note("done")), 1);
    maker->setAlpha(c.startAlpha);
    // Read before the run as the base of the tolerance below, 2% of the whole change: 5.1 for a
    // fade over 255, 0.01 for a scale step of 0.5.
    const float before = measured(maker, c.measure);
    PEProcessor* processor = run();
    EXPECT_TRUE(processor->isWaiting());
    EXPECT_TRUE(notes.empty());
    // The change carries the processor's id, so stopping the processor finds it.
    engine::Action* action = c.measure == Measure::SCALE ? maker->getScaleAction() : maker->getFadeAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getTag(), processor->getId());
    // The first frame starts the change, ten more are half its time.
    frames(11);
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(processor->isWaiting());
    EXPECT_NEAR(measured(maker, c.measure), c.halfway, std::fabs(c.after - before) * 0.02f);
    // Half a second is left, ten frames of 0.05. An eleventh is allowed because the summed float
    // steps may fall just short of the full second.
    const int rest = framesUntilNoted(20);
    EXPECT_EQ(notes, std::vector<std::string>{"done"});
    EXPECT_GE(rest, 10);
    EXPECT_LE(rest, 11) << "the script goes on in the frame the change ends";
    EXPECT_FLOAT_EQ(measured(maker, c.measure), c.after);
    // Both slots must be empty again, or the next change of that kind on the instance would be
    // taken for a second one.
    EXPECT_EQ(maker->getFadeAction(), nullptr);
    EXPECT_EQ(maker->getScaleAction(), nullptr);
    tearDownCat();
  }
}

TEST_F(PEMotionBuiltinsTest, NoTimeActsAtOnceAndScaleTargetsStayWithinTheirBounds) {
  // The lower bound is 0.1 divided by the pose scale: 0.05 at 2 and 0.2 at 0.5. The upper bound
  // stays 10 at either pose scale tested, so at 2 an amount of 100 aims at 1 + 50 and ends at 10.
  // Without a pose the result is that of pose scale 1.
  const struct {
    const char* name;
    std::string statement;
    float poseScale;
    uint8_t startAlpha, alpha;
    float scale;
  } cases[] = {
      {"hide now", call("@hideN", {"0"}), 1, 255, 0, 1},
      {"hide for negative time", call("@hideN", {"-3"}), 1, 255, 0, 1},
      {"hide for a text", call("@hideN", {"soon"}), 1, 255, 0, 1},
      {"hide for the smallest time", call("@hideN", {"0.00000011920929"}), 1, 255, 0, 1},
      {"show now", call("@showN", {"0"}), 1, 0, 255, 1},
      {"grow now", call("@scaleByN", {"0", "1"}), 1, 255, 255, 2},
      {"shrink past the lower bound", call("@scaleByN", {"0", "-5"}), 1, 255, 255, 0.1f},
      {"grow past the upper bound", call("@scaleByN", {"0", "100"}), 1, 255, 255, 10},
      {"grow by a text", call("@scaleByN", {"0", "big"}), 1, 255, 255, 1},
      // At pose scale 2 the step is half the amount and the lower bound 0.05.
      {"grow at pose scale 2", call("@scaleByN", {"0", "1"}), 2, 255, 255, 1.5f},
      {"shrink at pose scale 2", call("@scaleByN", {"0", "-5"}), 2, 255, 255, 0.05f},
      {"grow at pose scale 2 past 10", call("@scaleByN", {"0", "100"}), 2, 255, 255, 10},
      {"shrink at pose scale 0.5", call("@scaleByN", {"0", "-5"}), 0.5f, 255, 255, 0.2f},
      {"shrink without a pose", call("@scaleByN", {"0", "-5"}), 0, 255, 255, 0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setUpCat(listener("~onStart", c.statement + "," + note("went on")), c.poseScale);
    maker->setScale(1, 1);
    maker->setAlpha(c.startAlpha);
    // No frame() follows, so whatever is checked below must have happened within the interpreter's
    // passes alone.
    run();
    EXPECT_EQ(notes, std::vector<std::string>{"went on"}) << "no frame of actions was needed";
    EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
    EXPECT_EQ(maker->getAlpha(), c.alpha);
    EXPECT_FLOAT_EQ(maker->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(maker->getScaleY(), c.scale);
    EXPECT_EQ(maker->getFadeAction(), nullptr);
    EXPECT_EQ(maker->getScaleAction(), nullptr);
    tearDownCat();
  }
}

// At pose scale 2 the first target would be 1 - 1.5 = -0.5 and becomes 0.05; the second, from
// there, would be 0.05 + 15 and becomes 10.
TEST_F(PEMotionBuiltinsTest, TimedScaleTargetsClampBeforeTheChangeRuns) {
  setUpCat(listener("~onStart", call("@scaleByN", {"0.5", "-3"}) + "," + note("small")) + "," +
               listener("~onTap", call("@scaleByN", {"0.5", "30"}) + "," + note("large")),
           2);
  run();
  // Half a second takes at least ten frames, which shows that a clamped change still runs its full
  // time.
  EXPECT_GE(framesUntilNoted(20), 10);
  EXPECT_FLOAT_EQ(maker->getScaleX(), 0.05f);
  run("~onTap");
  EXPECT_GE(framesUntilNoted(20), 10);
  EXPECT_EQ(notes, (std::vector<std::string>{"small", "large"}));
  EXPECT_FLOAT_EQ(maker->getScaleX(), 10);
  EXPECT_FLOAT_EQ(maker->getScaleY(), 10);
}

TEST_F(PEMotionBuiltinsTest, ASecondFadeOnTheInstanceGoesOnAtOnceAndLeavesTheOpacityToTheFirst) {
  setUpCat(listener("~onStart", call("@hideN", {"1"}) + "," + note("hidden")) + "," +
           listener("~onTap", call("@showN", {"1"}) + "," + note("shown")) + "," +
           listener("~onOther", call("@scaleByN", {"1", "1"}) + "," + note("grown")));
  PEProcessor* hiding = run();
  EXPECT_TRUE(hiding->isWaiting());
  frames(11);
  const uint8_t halfway = maker->getAlpha();
  EXPECT_NEAR(halfway, 127, 3);
  // The show is refused while the hide runs: its script does not wait and notes "shown" at once,
  // and the opacity stays where the hide had brought it.
  run("~onTap");
  EXPECT_EQ(notes, std::vector<std::string>{"shown"});
  EXPECT_EQ(PEProcessor::getLiveProcessors().size(), 1u) << "the second ran to its end";
  EXPECT_EQ(maker->getAlpha(), halfway);
  // A size change is no fade: it runs beside it.
  PEProcessor* growing = run("~onOther");
  EXPECT_TRUE(growing->isWaiting());
  // The hide has about ten frames left, while the size change has just begun and needs about twice
  // as many, so "hidden" has to come before "grown".
  framesUntilNoted(20);
  EXPECT_EQ(notes, (std::vector<std::string>{"shown", "hidden"}));
  EXPECT_EQ(maker->getAlpha(), 0);
  framesUntilNoted(20);
  EXPECT_EQ(notes, (std::vector<std::string>{"shown", "hidden", "grown"}));
  EXPECT_FLOAT_EQ(maker->getScaleX(), 2);
}

// The size case aims from 1 to 3 and is stopped near 2; the new change of -1 then starts from
// there.
TEST_F(PEMotionBuiltinsTest, StoppingMidChangeLeavesItWhereItWasAndAllowsANewOneAtOnce) {
  const struct {
    const char* name;
    std::string first, second;
    Measure measure;
    float halfway, secondEnd;
  } cases[] = {
      {"fade", call("@showN", {"1"}), call("@hideN", {"0.5"}), Measure::ALPHA, 127.5f, 0},
      {"scale", call("@scaleByN", {"1", "2"}), call("@scaleByN", {"0.5", "-1"}), Measure::SCALE, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setUpCat(listener("~onStart", c.first + "," + note("first")) + "," +
             listener("~onTap", c.second + "," + note("second")));
    // Showing has to begin at 0 to be half visible after eleven frames; the size case does not
    // depend on it.
    maker->setAlpha(0);
    run();
    frames(11);
    const float stoppedAt = measured(maker, c.measure);
    EXPECT_NEAR(stoppedAt, c.halfway, c.halfway * 0.05f);
    editor->pressStop();
    // Checked before the passes: the stop itself removes the running action, without waiting for
    // the interpreter to end the script.
    EXPECT_EQ(maker->getFadeAction(), nullptr);
    EXPECT_EQ(maker->getScaleAction(), nullptr);
    runPasses();
    EXPECT_TRUE(PEProcessor::getLiveProcessors().empty()) << "ended without resuming";
    // Thirty frames are 1.5 seconds, longer than the whole change, so an action left running would
    // have moved the value and noted "first".
    frames(30);
    EXPECT_EQ(measured(maker, c.measure), stoppedAt);
    EXPECT_TRUE(notes.empty()) << "the completion never ran";
    // The new change is not refused as a second one: its caller waits for it.
    PEProcessor* second = run("~onTap");
    EXPECT_TRUE(second->isWaiting());
    EXPECT_GE(framesUntilNoted(20), 10);
    EXPECT_EQ(notes, std::vector<std::string>{"second"});
    // A size change adds to the scale it finds, so its end is counted from where the stop left it.
    // A fade ends at a fixed opacity wherever it starts.
    EXPECT_NEAR(measured(maker, c.measure), c.measure == Measure::SCALE ? stoppedAt - 1 : c.secondEnd, 1e-5);
    tearDownCat();
  }
}

// The fade is five frames old when a second script makes the instance leave. The thirty frames
// after that would be enough to finish it, so a missing "hidden" means the waiting script was
// ended and not woken.
TEST_F(PEMotionBuiltinsTest, AnInstanceLeavingMidFadeEndsItsWaitingScriptWithoutResuming) {
  setUpCat(listener("~onStart", call("@hideN", {"1"}) + "," + note("hidden")) + "," +
           listener("~onTap", call("@leave", {})));
  run();
  frames(5);
  run("~onTap");
  frames(30);
  EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
  EXPECT_TRUE(notes.empty());
}

}  // namespace
}  // namespace interpretertest
