// A sample and a course from the home menu: "Put together" and "Rewards"
// open their grids; the first sample and the first lesson of the first
// course open in the programming scene, play, stop and are left.
#include "app/flows/FlowFixture.h"

#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"

namespace flowtest {
namespace {

class SampleCourseFlowTest : public FlowTest {
 protected:
  // The first button of the screen that has a title, inside the window.
  Shown firstTitled() const {
    for (const Shown& s : shown()) {
      if (s.kind == "button" && !s.text.empty() && inWindow(s.centre())) return s;
    }
    return {};
  }
  // The open work plays: its run starts, it stops; back leaves it for the
  // list it came from.
  void playStopAndLeave(const std::string& what, const std::string& list) {
    ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
    auto* scene = dynamic_cast<ProgrammingScene*>(screen());
    ASSERT_NE(scene, nullptr);
    screenshot(what);
    clickButton(scene->getPlayButton(), "Play");
    frames(40);
    EXPECT_EQ(scene->editor->runMode, PEProgramEditor::RUN_PLAY) << what;
    screenshot(what + "-playing");
    clickButton(scene->getStopButton(), "Stop");
    frames(10);
    EXPECT_EQ(scene->editor->runMode, PEProgramEditor::RUN_STOPPED) << what;
    for (int i = 0; i < 3 && screenName() == "ProgrammingScene"; ++i) {
      clickButton(scene->getBackButton(), "Back");
      frames(20);
    }
    ASSERT_TRUE(arrive(list)) << what << " left for " << screenName();
  }
};

TEST_P(SampleCourseFlowTest, ASampleAndACourseOpenPlayAndAreLeft) {
  setFlowName("sample-course");
  launchToHome("ren");
  if (HasFatalFailure()) return;
  click("button", tr("Put together"));
  ASSERT_TRUE(arrive("HomeSceneSample")) << screenName();
  frames(30);
  screenshot("samples");
  ASSERT_TRUE(until([&] { return static_cast<bool>(firstTitled()); }, 10)) << report();
  click(firstTitled());
  ASSERT_TRUE(arrive("HomeSceneSampleProject")) << screenName();
  screenshot("sample-list");
  ASSERT_TRUE(until([&] { return static_cast<bool>(firstTitled()); }, 10)) << report();
  const Shown sample = firstTitled();
  ASSERT_TRUE(sample) << report();
  click(sample);
  playStopAndLeave("sample", "HomeSceneSampleProject");
  if (HasFatalFailure()) return;

  // Home, then a course: its first lesson.
  for (int i = 0; i < 3 && screenName() != "HomeScene"; ++i) {
    const std::string leaving = screenName();
    clickButton(screen()->getBackButton(), "Back");
    until([&] { return screenName() != leaving && !inTransition(); }, 5);
  }
  ASSERT_TRUE(arrive("HomeScene")) << screenName();
  click("button", tr("Rewards"));
  ASSERT_TRUE(arrive("HomeSceneCourse")) << screenName();
  screenshot("courses");
  ASSERT_TRUE(until([&] { return static_cast<bool>(firstTitled()); }, 10)) << report();
  const Shown course = firstTitled();
  ASSERT_TRUE(course) << report();
  click(course);
  ASSERT_TRUE(arrive("HomeSceneCourseProject")) << screenName();
  screenshot("lessons");
  ASSERT_TRUE(until([&] { return static_cast<bool>(firstTitled()); }, 10)) << report();
  const Shown lesson = firstTitled();
  ASSERT_TRUE(lesson) << report();
  click(lesson);
  playStopAndLeave("lesson", "HomeSceneCourseProject");
}

INSTANTIATE_TEST_SUITE_P(Languages, SampleCourseFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
