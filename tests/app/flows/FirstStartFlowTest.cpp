// The first start on a fresh machine: the consent page scrolled to its end,
// ticked and agreed to; the title screen; a nickname typed on the on-screen
// keyboard; the confirmation, whose Yes shows the limits page; the home menu,
// which opens the first lesson of the tutorial on this first visit; the lesson
// played and stopped.
#include "app/flows/FlowFixture.h"

#include <set>

#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "projects/PEProjectRef.h"
#include "ui/PEKeyboard.h"

namespace flowtest {
namespace {

using FirstStartFlowTest = FlowTest;

// The first project of the tutorial course that ships with the application.
constexpr int kFirstTutorialLesson = 10000011;

TEST_P(FirstStartFlowTest, ConsentTitleNicknameConfirmationLimitsHomeAndTheFirstLesson) {
  setFlowName("first-start");
  ASSERT_TRUE(launch());
  ASSERT_TRUE(arrive("AgreementScene"));
  screenshot("consent");

  // Scrolled with the wheel until Agree is in view: dimmed until the box is
  // ticked.
  const Vec2 middle(kWidth / 2.0f, kHeight / 2.0f);
  // The wheel turns until the page stops moving.
  float last = -1;
  for (int i = 0; i < 80; ++i) {
    const Shown agree = find("item", tr("Agree"));
    ASSERT_TRUE(agree) << report();
    if (agree.top == last) break;
    last = agree.top;
    input->wheel(middle, -3);
    frames(8);
  }
  const Shown agree = find("item", tr("Agree"));
  const PEDialogBox* box = dialogs().empty() ? nullptr : dialogs().back();
  ASSERT_NE(box, nullptr);
  const Shown content = describe(box->contentLayer, "box");
  EXPECT_LE(agree.top + agree.height, content.top + content.height) << "Agree is cut off at the bottom\n" << report();
  EXPECT_FALSE(agree.enabled) << "Agree before the box is ticked";
  screenshot("consent-end");
  click("button", tr("I am an adult in my country of residence."));
  EXPECT_TRUE(find("item", tr("Agree")).enabled) << "Agree once the box is ticked";
  screenshot("consent-ticked");
  click("item", tr("Agree"));
  EXPECT_EQ(app->isAgreed(), true);

  // The title screen: a tap anywhere starts.
  ASSERT_TRUE(arrive("WelcomeStartScene")) << screenName();
  screenshot("title");
  const Shown start = find("label", tr("Touch the screen to start!"));
  ASSERT_TRUE(start) << report();
  click(start);

  // The nickname, typed on the on-screen keyboard: OK waits for it.
  ASSERT_TRUE(arrive("WelcomeNewPlayerScene")) << screenName();
  EXPECT_FALSE(find("button", tr("OK")).enabled) << "OK before a nickname is typed";
  screenshot("nickname");
  click("input", tr("Nickname"));
  ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << "no keyboard\n" << report();
  frames(30);
  screenshot("keyboard");
  // With the keyboard up the screen rises just enough: the box rests on the
  // keyboard and the heading stays inside the window.
  {
    const PEKeyboard* keyboard = PEKeyboard::getCurrent();
    ASSERT_TRUE(keyboard != nullptr && keyboard->getPanel() != nullptr);
    const Shown panel = describe(keyboard->getPanel(), "panel");
    const Shown heading = find("label", tr("Choose a nickname"));
    const Shown field = find("input", tr("Nickname"));
    ASSERT_TRUE(heading && field) << report();
    EXPECT_GE(heading.top, 0) << "the heading is pushed out of the window";
    EXPECT_LE(heading.top + heading.height, field.top) << "the heading runs into the box";
    EXPECT_GE(field.top, 0) << "the box is pushed out of the window";
    EXPECT_LE(field.top + field.height, panel.top + 1) << "the box is under the keyboard";
    EXPECT_GE(field.top + field.height, panel.top - 8) << "the screen rose further than the box needs";
  }
  // The keyboard of the language: letters in English, kana in Japanese.
  const std::vector<std::string> letters =
      japanese() ? std::vector<std::string>{"き", "た"} : std::vector<std::string>{"k", "i", "t", "a"};
  std::string nickname;
  for (const std::string& letter : letters) {
    click("key", letter);
    if (HasFatalFailure()) return;
    nickname += letter;
  }
  EXPECT_TRUE(find("input", nickname)) << "the box does not show what was typed\n" << report();
  screenshot("nickname-typed");
  click("key", tr("OK"));
  ASSERT_TRUE(until([&] { return keys().empty() && find("button", tr("OK")).enabled; }, 5)) << report();
  click("button", tr("OK"));

  // The confirmation shows the nickname; Yes goes to the limits page.
  ASSERT_TRUE(arrive("WelcomeConfirmPlayerScene")) << screenName();
  EXPECT_TRUE(showsText(nickname)) << report();
  screenshot("confirmation");
  EXPECT_EQ(app->getCurrentUserName(), nickname);
  EXPECT_TRUE(std::filesystem::is_directory(app->getUserFolder(nickname) + "/userdata"));
  click("button", tr("Yes"));
  ASSERT_TRUE(arrive("SettingSceneLimit")) << screenName();
  screenshot("limits");
  click("button", tr("OK"));

  // The home menu; on this first visit it opens the first lesson of the
  // tutorial by itself.
  ASSERT_TRUE(until([&] { return screenName() == "HomeScene"; })) << screenName();
  screenshot("home");
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  auto* lesson = dynamic_cast<ProgrammingScene*>(screen());
  ASSERT_NE(lesson, nullptr);
  ASSERT_NE(lesson->project, nullptr);
  EXPECT_EQ(lesson->project->id, kFirstTutorialLesson);
  // The lesson's hint opens by itself and stays readable beside Play.
  ASSERT_FALSE(lesson->editor->description.empty());
  const Shown hint = find("label", oneLine(lesson->editor->description));
  ASSERT_TRUE(hint) << report();
  frames(40);
  screenshot("first-lesson");
  const Shown hintNow = describe(hint.node, "label");
  const Shown play = describe(lesson->getPlayButton(), "button");
  EXPECT_TRUE(inWindow(Vec2(hintNow.left, hintNow.top)) &&
              inWindow(Vec2(hintNow.left + hintNow.width - 1, hintNow.top + hintNow.height - 1)))
      << "the hint runs out of the window";
  const bool apart = hintNow.left + hintNow.width <= play.left || hintNow.top + hintNow.height <= play.top;
  EXPECT_TRUE(apart) << "Play covers the hint: hint right " << hintNow.left + hintNow.width << ", Play left "
                     << play.left;

  // Play: the cat speaks on the stage, and the lesson gives no stars before
  // the child has done what its hint asks.
  const std::set<std::string> before = labelTexts();
  clickButton(lesson->getPlayButton(), "Play");
  ASSERT_TRUE(loaded()) << report();
  frames(20);
  screenshot("first-lesson-playing");
  EXPECT_EQ(lesson->editor->runMode, PEProgramEditor::RUN_PLAY);
  std::vector<std::string> said;
  for (const std::string& text : labelTexts()) {
    if (before.count(text) == 0) said.push_back(text);
  }
  EXPECT_FALSE(said.empty()) << "nothing new shows on the stage while the lesson plays";
  const bool starsAtOnce = lesson->editor->getStarDialog() != nullptr;
  clickButton(lesson->getStopButton(), "Stop");
  frames(10);
  EXPECT_EQ(lesson->editor->runMode, PEProgramEditor::RUN_STOPPED);
  screenshot("first-lesson-stopped");
  EXPECT_FALSE(starsAtOnce) << "stars before the child changed anything";
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstStartFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
