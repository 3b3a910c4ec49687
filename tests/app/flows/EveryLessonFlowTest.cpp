// Every lesson the application ships, reached from the home menu through
// "Rewards" and played as its hint says: the first lesson's greeting, then
// "move 10 steps" put under "say" and the cat walking; "turn left" put into
// the second lesson's loop and the cat walking a square back to where it
// started; the bouncing ball of the third tapped; the sharing rules said one
// after another and the owl tapped. Each balloon is read on the stage inside
// the window, each praise before the stars come, and the stars come. Then
// "Recommended", before "New work" was ever opened, offers its two starters.
#include <algorithm>

#include "app/flows/FlowFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Sprite.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelectorRecommend.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"

namespace flowtest {
namespace {

// What a lesson's characters say, in the language the application speaks.
struct Said {
  std::string en, ja;
};

class EveryLessonFlowTest : public FlowTest {
 protected:
  const std::string& text(const Said& said) const { return japanese() ? said.ja : said.en; }

  ProgrammingScene* scene() const { return dynamic_cast<ProgrammingScene*>(screen()); }
  PEProgramEditor* editor() const { return scene() != nullptr ? scene()->editor : nullptr; }

  // The lesson's one character, and its one instance on the stage.
  PECharacter* character() const {
    for (PECharacter* each : editor()->getCharacters()) {
      if (!each->isBackdrop()) return each;
    }
    return nullptr;
  }
  PEInstance* instance() const {
    PECharacter* each = character();
    return each != nullptr && !each->getInstances().empty() ? *each->getInstances().begin() : nullptr;
  }
  Vec2 instancePixels() const { return input->centreOf(instance()->getSprite()); }

  // The program a student sees under the hat of that name.
  PEBlock* program(const std::string& hat) const {
    for (PEBlock* each : character()->getPrograms()) {
      if (each->getName() == hat && each->getHideLevel() == 0) return each;
    }
    return nullptr;
  }

  // The lesson of the course, opened from the course's list.
  void openLesson(const std::string& lesson, const std::string& shot) {
    ASSERT_TRUE(arrive("HomeSceneCourseProject")) << screenName();
    ASSERT_TRUE(until([&] { return static_cast<bool>(find("button", lesson)); }, 10)) << lesson << "\n"
                                                                                      << report();
    click("button", lesson);
    ASSERT_TRUE(arrive("ProgrammingScene")) << lesson << ": " << screenName();
    ASSERT_NE(character(), nullptr);
    ASSERT_NE(instance(), nullptr);
    frames(20);
    screenshot(shot);
  }

  void play() {
    clickButton(scene()->getPlayButton(), "Play");
    ASSERT_TRUE(loaded()) << report();
    ASSERT_EQ(editor()->runMode, PEProgramEditor::RUN_PLAY);
  }
  void stop() {
    clickButton(scene()->getStopButton(), "Stop");
    frames(10);
    EXPECT_EQ(editor()->runMode, PEProgramEditor::RUN_STOPPED);
  }

  // The balloon showing the text comes while no stars cover it, whole inside
  // the window; photographed as `shot`.
  void expectSaid(const std::string& said, const std::string& shot, double seconds = 8) {
    ASSERT_TRUE(until([&] { return showsText(said); }, seconds)) << "\"" << said << "\" never shows\n"
                                                                 << report();
    const Shown balloon = find("label", said);
    EXPECT_EQ(editor()->getStarDialog(), nullptr) << "the stars came before \"" << said << "\" was read";
    EXPECT_TRUE(inWindow(Vec2(balloon.left, balloon.top)) &&
                inWindow(Vec2(balloon.left + balloon.width - 1, balloon.top + balloon.height - 1)))
        << "\"" << said << "\" runs out of the window";
    if (!shot.empty()) screenshot(shot);
  }

  // Three stars, shown; the stars' box closed again.
  void expectStars(const std::string& shot, double seconds = 8) {
    ASSERT_TRUE(until([&] { return editor()->getStarDialog() != nullptr; }, seconds)) << "no stars\n"
                                                                                      << report();
    EXPECT_EQ(editor()->getStar(), 3);
    // The third star comes a second after the first.
    frames(100);
    screenshot(shot);
    PEDialogBox* stars = editor()->getStarDialog();
    ASSERT_NE(stars, nullptr);
    clickButton(stars->closeButton, "the stars' close");
    frames(10);
  }

  // Stopped, and back to the course's list.
  void leave() {
    if (editor()->runMode != PEProgramEditor::RUN_STOPPED) stop();
    for (int i = 0; i < 3 && screenName() == "ProgrammingScene"; ++i) {
      clickButton(scene()->getBackButton(), "Back");
      frames(20);
    }
    ASSERT_TRUE(arrive("HomeSceneCourseProject")) << screenName();
  }

  // The code view of the lesson's character, from its entry in the list.
  void openCode() {
    PEProgramEditor* shown = editor();
    clickAt(input->toPixels(shown->getCharacterPicker()->getCharacterWorldPosition(character())));
    ASSERT_TRUE(until([&] { return shown->getEditingState() == 1; }, 5)) << "the code view does not open";
    frames(20);
  }

  // The palette's block of that name shown inside the window, found on its tab.
  PEBlock* paletteBlock(const std::string& name) {
    PEBlockPickerLayer* palette = editor()->getBlockPicker();
    const auto shownNow = [&]() -> PEBlock* {
      for (PEBlock* block : palette->getShownList()) {
        if (block->getName() != name || block->getSprite(PEBlock::FRAME_SPRITE) == nullptr) continue;
        const Shown frame = describe(block->getSprite(PEBlock::FRAME_SPRITE), "block");
        if (inWindow(frame.centre()) && frame.top + frame.height < kHeight - 40) return block;
      }
      return nullptr;
    };
    if (PEBlock* found = shownNow()) return found;
    for (int category = PEBlock::MESSAGE; category <= PEBlock::MUSIC; ++category) {
      PEButton* tab = palette->getTabButton(category);
      if (tab == nullptr || !shownInHierarchy(tab)) continue;
      click(describe(tab, "tab"));
      frames(10);
      if (PEBlock* found = shownNow()) return found;
    }
    return nullptr;
  }

  // The palette's block dragged by its left end to just under `last`, which
  // it snaps below; the block now following `last`, or null.
  PEBlock* dropUnder(const std::string& name, PEBlock* last) {
    PEBlock* from = paletteBlock(name);
    EXPECT_NE(from, nullptr) << "the palette offers no " << name << "\n" << report();
    if (from == nullptr) return nullptr;
    const Shown source = describe(from->getSprite(PEBlock::FRAME_SPRITE), "block");
    const Shown target = describe(last->getSprite(PEBlock::FRAME_SPRITE), "block");
    const Vec2 start(source.left + 9, source.top + source.height / 2);
    const Vec2 end(target.left + 9, target.top + target.height * 1.5f);
    dragPixels(start, end, 16);
    frames(10);
    return last->getNext();
  }
};

TEST_P(EveryLessonFlowTest, EachLessonPlayedAsItsHintSaysShowsItsBalloonsMovesAndGivesItsStars) {
  setFlowName("every-lesson");
  launchToHome(japanese() ? "あおい" : "aoi");
  if (HasFatalFailure()) return;
  click("button", tr("Rewards"));
  ASSERT_TRUE(arrive("HomeSceneCourse")) << screenName();
  const std::string firstSteps = japanese() ? "はじめの いっぽ" : "First steps";
  ASSERT_TRUE(until([&] { return static_cast<bool>(find("button", firstSteps)); }, 10)) << report();
  screenshot("courses");
  click("button", firstSteps);

  // "Press play. Then put "move 10 steps" under "say" and play again!"
  const std::string hello = text({"Hello!", "こんにちは!"});
  openLesson(japanese() ? "こんにちは ねこさん" : "Hello, cat", "hello-cat");
  if (HasFatalFailure()) return;
  play();
  if (HasFatalFailure()) return;
  expectSaid(hello, "hello-cat-greets");
  frames(3 * 60);
  EXPECT_EQ(editor()->getStarDialog(), nullptr) << "stars for pressing play alone";
  stop();
  openCode();
  if (HasFatalFailure()) return;
  PEBlock* start = program("~onStart");
  ASSERT_TRUE(start != nullptr && start->getNext() != nullptr && start->getNext()->getName() == "@say");
  PEBlock* moved = dropUnder("@forwardN", start->getNext());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(moved != nullptr && moved->getName() == "@forwardN")
      << "\"move 10 steps\" is not under \"say\"";
  screenshot("hello-cat-move-under-say");
  const float x = instance()->getX();
  play();
  if (HasFatalFailure()) return;
  expectSaid(hello, "");
  EXPECT_TRUE(until([&] { return std::abs(instance()->getX() - x) >= 9; }, 5)) << "the cat does not move";
  expectStars("hello-cat-stars");
  if (HasFatalFailure()) return;
  leave();
  if (HasFatalFailure()) return;

  // "Put "turn left" into the loop to walk a square."
  openLesson(japanese() ? "あるいて まがろう" : "Walk and turn", "walk-and-turn");
  if (HasFatalFailure()) return;
  openCode();
  if (HasFatalFailure()) return;
  start = program("~onStart");
  ASSERT_TRUE(start != nullptr && start->getNext() != nullptr && start->getNext()->getName() == "~for");
  PEBlock* loop = start->getNext();
  ASSERT_NE(loop->getChildren(), nullptr);
  PEBlock* turned = dropUnder("turnLeftN", loop->getChildren()->getLastInChain());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(turned != nullptr && turned->getName() == "turnLeftN") << "\"turn left\" is not in the loop";
  EXPECT_EQ(turned->getParent(), loop) << "\"turn left\" is not in the loop";
  screenshot("walk-and-turn-turn-in-loop");
  const Vec2 home(instance()->getX(), instance()->getY());
  float farthest = 0;
  play();
  if (HasFatalFailure()) return;
  const std::string wellDone = text({"Well done!", "よくできました!"});
  ASSERT_TRUE(until(
      [&] {
        farthest = std::max(farthest, Vec2(instance()->getX(), instance()->getY()).distance(home));
        return showsText(wellDone);
      },
      10))
      << "no praise\n"
      << report();
  EXPECT_GT(farthest, 100) << "the cat did not walk";
  EXPECT_LT(Vec2(instance()->getX(), instance()->getY()).distance(home), 2) << "the square does not close";
  EXPECT_NEAR(std::fmod(instance()->getAngle() + 360.0f, 360.0f), 0.0f, 0.5f);
  expectSaid(wellDone, "walk-and-turn-praise");
  expectStars("walk-and-turn-stars");
  if (HasFatalFailure()) return;
  leave();
  if (HasFatalFailure()) return;

  // "Press play and tap the bouncing ball."
  openLesson(japanese() ? "ボールを つかまえよう" : "Catch the ball", "catch-the-ball");
  if (HasFatalFailure()) return;
  play();
  if (HasFatalFailure()) return;
  const Vec2 before(instance()->getX(), instance()->getY());
  frames(20);
  EXPECT_GT(Vec2(instance()->getX(), instance()->getY()).distance(before), 20) << "the ball does not bounce";
  EXPECT_EQ(editor()->getStarDialog(), nullptr);
  // Tapped in the middle of the stage: caught by the top or the right edge,
  // the ball's balloon, which stands above it and reaches to its right,
  // would run out of the window.
  ASSERT_TRUE(until(
      [&] {
        const Vec2 ball = instancePixels();
        return ball.y > 300 && ball.y < 600 && ball.x > 250 && ball.x < 750;
      },
      20))
      << "the ball never comes by the middle";
  clickAt(instancePixels());
  expectSaid(text({"You got me!", "つかまった!"}), "catch-the-ball-caught");
  expectStars("catch-the-ball-stars");
  if (HasFatalFailure()) return;
  leave();
  if (HasFatalFailure()) return;

  // The rules of sharing, said one after another; "Tap me to promise!".
  clickButton(screen()->getBackButton(), "Back");
  ASSERT_TRUE(arrive("HomeSceneCourse")) << screenName();
  const std::string rules = japanese() ? "シェアの やくそく" : "Sharing rules";
  ASSERT_TRUE(until([&] { return static_cast<bool>(find("button", rules)); }, 10)) << report();
  click("button", rules);
  openLesson(japanese() ? "シェアの やくそく" : "Rules of sharing", "rules");
  if (HasFatalFailure()) return;
  const std::vector<Said> lines = {
      {"Before you share, three rules:", "シェアする まえに 3つの やくそく:"},
      {"1. Never show your name, school or address.", "1. なまえ、がっこう、じゅうしょは みせない。"},
      {"2. Be kind to everyone.", "2. みんなに やさしく しよう。"},
      {"3. Share only what you made.", "3. じぶんで つくった ものだけ シェアしよう。"},
      {"Tap me to promise!", "やくそく できたら ぼくを タップ!"},
  };
  play();
  if (HasFatalFailure()) return;
  for (size_t i = 0; i < lines.size(); ++i) {
    expectSaid(text(lines[i]), "rules-line-" + std::to_string(i + 1), 6);
    if (HasFatalFailure()) return;
    for (size_t other = 0; other < lines.size(); ++other) {
      if (other == i) continue;
      EXPECT_FALSE(showsText(text(lines[other]))) << "two rules at once";
    }
  }
  clickAt(instancePixels());
  expectSaid(text({"Thank you! Now you can share.", "ありがとう! これで シェアできるよ。"}),
             "rules-promised");
  expectStars("rules-stars");
  if (HasFatalFailure()) return;
  leave();
  if (HasFatalFailure()) return;

  // Every lesson done and "New work" never opened: "Recommended" offers the
  // two starters.
  backToHome();
  if (HasFatalFailure()) return;
  click("button", tr("Recommended"));
  const std::vector<std::string> starters = japanese()
                                                ? std::vector<std::string>{"ゲーム", "あたらしい さくひん"}
                                                : std::vector<std::string>{"Game", "New work"};
  // The tiles of the list, each a starter drawn with its name.
  const auto offered = [&] {
    std::vector<std::string> names;
    auto* list = findNode<HomeProjectSelectorRecommend>();
    if (list == nullptr || list->isLoading()) return names;
    for (PEButton* item : list->getItems()) {
      auto* project = dynamic_cast<PEProjectRef*>(item->getUserObject());
      if (project == nullptr || !shownInHierarchy(item)) continue;
      const std::string name = project->getName("");
      bool drawn = false;
      for (const Shown& s : shownIn(item)) drawn = drawn || (s.kind == "label" && s.text == name);
      if (drawn) names.push_back(name);
    }
    return names;
  };
  EXPECT_TRUE(until([&] { return offered() == starters; }, 20)) << "Recommended does not offer the starters\n"
                                                                << report();
  frames(30);
  screenshot("recommended");
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLessonFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
