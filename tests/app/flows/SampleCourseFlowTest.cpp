// A sample and a course from the home menu: "Put together" and "Rewards"
// open their grids; the first sample and the first lesson of the first
// course open in the programming scene, play, stop and are left.
#include "app/flows/FlowFixture.h"

#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "settings/Settings.h"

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
  // Once the grid or list `screen` shows its titles, its first is opened.
  // `look` checks the screenshot before the tap.
  void openFirstOf(const std::string& screen, const std::string& shot, const std::function<void()>& look = {}) {
    if (HasFatalFailure()) return;
    ASSERT_TRUE(arrive(screen)) << screenName();
    ASSERT_TRUE(until([&] { return static_cast<bool>(firstTitled()); }, 10)) << report();
    frames(5);
    screenshot(shot);
    if (look) look();
    if (HasFatalFailure()) return;
    click(firstTitled());
  }
  // Every card of the lists of `type` shows its picture under its title band.
  void expectListCardsPictured(int type) {
    for (const SelectorInfo& list : Settings::getInstance()->getSelectors()) {
      if (list.type != type) continue;
      const Shown card = find("button", list.title);
      ASSERT_TRUE(card) << list.name << "\n" << report();
      Shown body = card;
      body.top = card.top + card.height * 0.3f;
      body.height = card.height * 0.65f;
      EXPECT_GT(colouredPixels(body), 200) << "the card of " << list.name << " shows no picture";
    }
  }
  // The open work plays: its run starts, it stops; back leaves it for the
  // list it came from.
  void playStopAndLeave(const std::string& what, const std::string& list) {
    if (HasFatalFailure()) return;
    ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
    auto* scene = dynamic_cast<ProgrammingScene*>(screen());
    ASSERT_NE(scene, nullptr);
    screenshot(what);
    clickButton(scene->getPlayButton(), "Play");
    ASSERT_TRUE(loaded()) << what << "\n" << report();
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
  // A sample: its group in the grid, the group's first work.
  click("button", tr("Put together"));
  openFirstOf("HomeSceneSample", "samples", [&] { expectListCardsPictured(SAMPLE); });
  openFirstOf("HomeSceneSampleProject", "sample-list");
  playStopAndLeave("sample", "HomeSceneSampleProject");
  if (HasFatalFailure()) return;

  // Home, then a course: its first lesson.
  backToHome();
  if (HasFatalFailure()) return;
  click("button", tr("Rewards"));
  openFirstOf("HomeSceneCourse", "courses", [&] { expectListCardsPictured(COURSE); });
  openFirstOf("HomeSceneCourseProject", "lessons");
  playStopAndLeave("lesson", "HomeSceneCourseProject");
}

INSTANTIATE_TEST_SUITE_P(Languages, SampleCourseFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
