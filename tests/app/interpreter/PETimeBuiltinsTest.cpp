// "@random" from the seeded shared generator, "@date" and "@time" under a mock
// time, "@timeInMillis" ignoring it, and the frame rate built-ins against the
// director's interval.
#include <cstdlib>
#include <set>
#include <vector>

#include "app/interpreter/InterpreterFixture.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PETimerManager.h"
#include "utils/PERandom.h"
#include "utils/PETimeUtils.h"

namespace interpretertest {
namespace {

// Calls the time, random and frame rate built-ins straight from the processor's table, without a
// processor or stack state, and compares the number each one answers; one test goes through a
// loaded program instead, to show that both ways draw from one generator. The built-ins read
// shared state: the random seed, the mock time, the director's interval and the timer manager.
// Each test therefore sets what it depends on before its first call, and TearDown drops the timer
// manager and the mock time so that neither reaches the next test.
class PETimeBuiltinsTest : public InterpreterTest {
 protected:
  void TearDown() override {
    PETimerManager::destroyInstance();
    setMockTime("");
    InterpreterTest::TearDown();
  }

  // The built-in's answer to the arguments, as a number.
  static double call(const std::string& name, std::vector<PEValue*> args = {}) {
    // An unknown name throws here instead of adding an empty entry to the table, as the index
    // operator would.
    PEValue* answer = PEProcessor::getBuiltinTable().at(name)(nullptr, name, args, nullptr);
    // A built-in without a value reads as -1, which the "@setFps" checks rely on; an answer of -1
    // looks the same.
    return answer ? answer->getNumber() : -1.0;
  }
  static PEValue* num(double x) { return PEBuiltinArguments::number(x); }
  static PEValue* txt(const std::string& t) { return PEBuiltinArguments::text(t); }
};

TEST_F(PETimeBuiltinsTest, ACallBlockDrawsFromTheSameSequence) {
  seedRandom(99u);
  const double first = call("@random", {num(1), num(1000000)});
  // Seeding again restarts the sequence, so the program's draw is the first one too. With a
  // million possible numbers an equal result is hardly chance.
  seedRandom(99u);
  load(listener("~onStart", R"({"call":"@note","callArgs":[{"call":"@random","callArgs":["1","1000000"]}]})"));
  start();
  runPasses();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(std::atof(notes[0].c_str()), first);
}

TEST_F(PETimeBuiltinsTest, RandomCoversTheRangeInEitherOrderAndTruncatesTowardZero) {
  seedRandom(1234u);
  std::set<int> drawn, reversed;
  for (int i = 0; i < 400; ++i) {
    drawn.insert(static_cast<int>(call("@random", {num(1), num(6)})));
    reversed.insert(static_cast<int>(call("@random", {num(6), num(1)})));
    // Both bounds are cut to 0 before the draw. Below zero, -2.9 and -2.1 both become -2, where
    // rounding down would give -3.
    EXPECT_EQ(call("@random", {num(0.5), num(0.9)}), 0.0);
    const double negative = call("@random", {num(-2.9), num(-2.1)});
    EXPECT_EQ(negative, -2.0);
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(reversed, drawn);
  EXPECT_EQ(call("@random", {num(4), num(4)}), 4.0);
}

TEST_F(PETimeBuiltinsTest, RandomBoundsBeyondThirtyTwoBitsSaturateAndOthersReadAsZero) {
  seedRandom(7u);
  // Both bounds of a case come to the same whole number, so the result is certain whatever the
  // seed. A missing bound counts as 0, as the last two cases show.
  const struct {
    std::vector<PEValue*> args;
    double drawn;
  } cases[] = {
      {{num(1e12), num(1e12)}, 2147483647.0},
      {{num(2147483647.9), num(2147483647.5)}, 2147483647.0},
      {{num(-1e12), num(-1e12)}, -2147483648.0},
      {{num(-2147483648.9), num(-2147483648.2)}, -2147483648.0},
      {{txt("abc"), txt("abc")}, 0.0},
      {{txt("3"), num(3.9)}, 3.0},
      {{num(0)}, 0.0},
      {{}, 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(call("@random", c.args), c.drawn);
}

TEST_F(PETimeBuiltinsTest, DateFieldsAndTimeFollowTheMockClockButMillisDoNot) {
  // Sunday 2023-03-05 14:07:09 in the test's UTC zone.
  setMockTime("20230305-140709");
  const time_t mock = getMockTime();
  ASSERT_NE(mock, 0);
  struct Key {
    std::string key;
    double expected;
  };
  // Case matters: "m" is the month, counted from 1, and "M" the minute. Weeks start at Sunday as
  // 0. A key that is not known, or empty, gives the whole time in seconds.
  const Key keys[] = {{"y", 2023}, {"m", 3},  {"d", 5},     {"w", 0},
                      {"H", 14},   {"M", 7},  {"S", 9},     {"year", static_cast<double>(mock)},
                      {"", static_cast<double>(mock)}, {"Y", static_cast<double>(mock)}};
  for (const Key& k : keys) {
    SCOPED_TRACE("key '" + k.key + "'");
    EXPECT_EQ(call("@date", {txt(k.key)}), k.expected);
  }
  EXPECT_EQ(call("@date"), static_cast<double>(mock));
  // A key stored as a JSON string reads as its text.
  PEValue* json = PEValue::create();
  json->setJsonText("\"m\"");
  EXPECT_EQ(call("@date", {json}), 3.0);
  EXPECT_EQ(call("@time"), static_cast<double>(mock));
  const double before = static_cast<double>(getCurrentTimeMillis());
  const double millis = call("@timeInMillis");
  EXPECT_GE(millis, before);
  // 1e9 milliseconds are about eleven and a half days, far more than a clock held at the mock time
  // could show.
  EXPECT_GT(millis, static_cast<double>(mock) * 1000.0 + 1e9);
}

TEST_F(PETimeBuiltinsTest, SetFpsClampsAndSetsTheDirectorsIntervalAndFpsSettlesOnTheFrameTime) {
  engine::Director* director = engine::Director::getInstance();
  director->setAnimationInterval(1.0f / 60.0f);
  const float original = director->getAnimationInterval();
  struct Rate {
    double asked;
    float expected;
  };
  // Rates are held between 4 and 60: 1 and -5 become 4, 120 becomes 60, and 12.5 passes unchanged.
  for (const Rate& r : {Rate{30, 30.0f}, Rate{1, 4.0f}, Rate{-5, 4.0f}, Rate{120, 60.0f}, Rate{12.5, 12.5f}}) {
    SCOPED_TRACE(r.asked);
    EXPECT_EQ(call("@setFps", {num(r.asked)}), -1.0);  // no value
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / r.expected);
    EXPECT_FLOAT_EQ(PETimerManager::getInstance()->getRequestedFps(), r.expected);
  }
  // At 30 frames a second the measured rate moves toward frames of 1/20 s while
  // the window of 30 frames lasts, then stays.
  call("@setFps", {num(30)});
  PETimerManager* timers = PETimerManager::getInstance();
  double last = call("@fps");
  for (int frame = 0; frame < 29; ++frame) {
    timers->measureFrame(0.05f);
    const double now = call("@fps");
    EXPECT_LT(now, last);
    last = now;
  }
  EXPECT_NEAR(last, 20.0, 0.5);
  // Frames of 0.2 s would pull the rate toward 5, but the window is over and the value stays
  // exactly the same.
  for (int frame = 0; frame < 10; ++frame) timers->measureFrame(0.2f);
  EXPECT_EQ(call("@fps"), last);
  timers->resetFps();
  // Back to the 1/60 s from before the first "@setFps", not to an interval set in between.
  EXPECT_FLOAT_EQ(director->getAnimationInterval(), original);
}

}  // namespace
}  // namespace interpretertest
