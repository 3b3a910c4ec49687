// The benchmark's project folders, opened and played as the application does,
// run headless to their end by the programming scene's pass: their results and
// exact step counts. A step count that changes is a change of what one step
// executes, which programs, tests and users can see.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "shell/AppDelegate.h"
#include "support/BuildPaths.h"
#include "support/BundleOverride.h"
#include "support/ProgramProjectRun.h"

namespace editortest {
namespace {

// The built bundle stands in while the object stands, when on, so that a
// project reads the shipped include library.
class ShippedLibrary : public halcytest::BundleOverride {
 public:
  explicit ShippedLibrary(bool on) : BundleOverride(HALCY_BUILD_RESOURCES_DIR, on) {}
};

class BenchProgramStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppDelegate* app = AppDelegate::getInstance();
    app->clearUsers();
    app->setLanguage(engine::LanguageType::ENGLISH);
    app->setCurrentUser("BenchProgramStepsTest");
    auto* view = new engine::GLView();
    engine::Director::getInstance()->setOpenGLView(view);
    view->release();
  }

  void TearDown() override {
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    AppDelegate::getInstance()->clearUsers();
    engine::FileUtils::destroyInstance();
  }
};

TEST_F(BenchProgramStepsTest, ProgramsEndWithTheirResultsAfterExactlyTheirSteps) {
  const struct {
    const char* folder;
    const char* character;
    uint64_t steps;
    std::vector<std::pair<const char*, const char*>> variables;
  } cases[] = {
      {"counter", "Counter", 4000007, {{"result", "1000000"}}},
      {"fibonacci", "Fibonacci", 284584, {{"result", "6765"}}},
      {"join", "Join", 70012, {{"result", "10000"}}},
      {"fib-stack", "Fibonacci stack", 689583, {{"result", "6765"}}},
      // Built from the shipped library's blocks as the palette offers them.
      {"palette-counter", "Counter", 4000008, {{"result", "1000000"}}},
      {"palette-fibonacci", "Fibonacci", 284584, {{"result", "6765"}}},
      {"palette-fizzbuzz", "FizzBuzz", 3280043, {{"result", "100000"}, {"fifteenth", "FizzBuzz"}, {"last", "Buzz"}}},
      {"palette-join", "Join", 80013, {{"result", "10000"}}},
      {"palette-fib-stack", "Fibonacci stack", 667697, {{"result", "6765"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const ShippedLibrary library(std::string(c.folder).starts_with("palette-"));
    halcytest::ProgramProjectRun run(halcytest::benchProgramFolder(c.folder));
    ASSERT_TRUE(run.loaded);
    // A clock that never moves: each pass makes its rounds until the program ends.
    const halcytest::ProgramProjectRun::Outcome outcome = run.play([] { return int64_t{0}; });
    EXPECT_EQ(outcome.steps, c.steps);
    EXPECT_EQ(outcome.passes, 1u);
    for (const auto& [name, expected] : c.variables) EXPECT_EQ(run.variable(c.character, name), expected) << name;
  }
}

// The stage's own program: random numbers into the stage's list, summed back
// by a forever loop that stops its script. The numbers are random; the
// loops' passes, and so the steps, are not.
TEST_F(BenchProgramStepsTest, TheStagesProgramSumsItsListBackAndStopsItself) {
  const ShippedLibrary library(true);
  halcytest::ProgramProjectRun run(halcytest::benchProgramFolder("palette-random-sum"));
  ASSERT_TRUE(run.loaded);
  const halcytest::ProgramProjectRun::Outcome outcome = run.play([] { return int64_t{0}; });
  EXPECT_EQ(outcome.steps, 300025u);
  EXPECT_EQ(outcome.passes, 1u);
  EXPECT_EQ(run.stageVariable("result"), run.stageVariable("check"));
  EXPECT_GE(std::stoi(run.stageVariable("result")), 10000);
  EXPECT_LE(std::stoi(run.stageVariable("result")), 1000000);
}

}  // namespace
}  // namespace editortest
