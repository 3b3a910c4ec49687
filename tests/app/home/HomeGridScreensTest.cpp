// The four grids and a course's list as a child sees them, in both
// languages: drags and glides that must not open a card, opened lists named
// from outside, and screenshots with pixel checks of the medal, the padlock
// and a dimmed card.
#include "app/home/HomeGridFixture.h"
#include "home/HomeSceneCourse.h"
#include "home/HomeSceneCourseProject.h"
#include "home/HomeSceneQuest.h"
#include "home/HomeSceneQuestProject.h"
#include "home/HomeSceneSample.h"
#include "home/HomeSceneSampleProject.h"
#include "home/HomeSceneSchool.h"
#include "home/HomeSelectorQuest.h"
#include "home/HomeTab.h"

namespace uitest {
namespace {

// Every kind of list: courses in several colours, quests of which the
// second waits for the first, samples, school subjects and special content.
std::vector<ListRecord> allLists() {
  std::vector<ListRecord> lists = {
      {"course-green", "COURSE", "Moving", "green", 6, {}, "Make characters move around the stage"},
      {"course-orange", "COURSE", "Drawing", "orange", 3, {}, "Draw with a pen"},
      {"course-gray", "COURSE", "Sounds", "gray", 10, {}, "Play notes and songs"},
      {"course-pink", "COURSE", "Free", "pink", 0, {}, ""},
      {"course-teal", "COURSE", "Unknown", "teal", 5, {}, ""},
      {"quest1", "QUEST", "Quest 1", "", 3, {}, "The first puzzle"},
      {"quest2", "QUEST", "Quest 2", "", 3, {{"quest1", 6}}, "Needs the first"},
  };
  for (int i = 3; i <= 12; ++i) {
    lists.push_back({"quest" + std::to_string(i), "QUEST", "Quest " + std::to_string(i), "", 1, {}, ""});
  }
  const std::vector<ListRecord> more = {
      {"animals", "SAMPLE", "Animals", "orange", 3, {}, "Animals that move"},
      {"math", "SCHOOL", "Math", "pink", 1, {}, "Numbers and shapes"},
      {"games", "SAMPLE", "Games", "blue", 0, {}, "Games to play"},
      {"science", "SCHOOL", "Science", "purple", 0, {}, "Things to try"},
      {"together", "COLLABORATION", "Together", "green", 1, {}, "Made with friends", true},
  };
  lists.insert(lists.end(), more.begin(), more.end());
  return lists;
}

class HomeGridScreensTest : public HomeGridFixture {
 protected:
  void SetUp() override {
    HomeGridFixture::SetUp();
    if (HasFatalFailure()) return;
    useLists(allLists());
    user()->setAllowTieUp(1);
    seedStars("course-green", {3, 2}, 1001);
    seedStars("course-orange", {3, 1}, 1101);
    seedStars("quest1", {3}, 1201);
    seedStars("animals", {3, 3}, 1301);
    seedStars("math", {2}, 1401);
  }
  void TearDown() override {
    user()->forceRole(PEUser::RoleStudent);
    HomeGridFixture::TearDown();
  }
  static HomeSelectorQuest* questGrid() {
    auto* scene = dynamic_cast<HomeSceneQuest*>(running());
    return scene != nullptr ? dynamic_cast<HomeSelectorQuest*>(scene->getContent()) : nullptr;
  }
  // A point of a card's own coordinates in design points.
  static Vec2 onCard(PEButton* card, const Vec2& point) {
    return card->getNode()->convertToWorldSpace(point);
  }
};

TEST_F(HomeGridScreensTest, ADragOfMoreThan32PointsOpensNothingAndAShorterOneStillTaps) {
  struct Case {
    float dy;
    bool opens;
  };
  // The window's pixels make 32 points a hair more or less than 32 on the
  // way back, so the edge itself is left to the rule's own test.
  for (const Case& c : {Case{30, true}, Case{-30, true}, Case{34, false}, Case{-40, false}}) {
    SCOPED_TRACE(c.dy);
    open<HomeSceneQuest>(QUEST, std::string());
    HomeSelectorQuest* grid = questGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->getScrollingLayer()->verticalScrollEnabled);
    PEButton* card = cardsOf(grid).at(3);
    // Slowly, so that nothing glides after the finger is lifted.
    dragAndLift(worldCentre(card), c.dy, static_cast<int>(std::fabs(c.dy)) * 2);
    frames(3);
    EXPECT_EQ(runningClass(), c.opens ? "HomeSceneQuestProject" : "HomeSceneQuest");
  }
}

TEST_F(HomeGridScreensTest, ATapWhileTheGridGlidesOpensNothing) {
  open<HomeSceneQuest>(QUEST, std::string());
  HomeSelectorQuest* grid = questGrid();
  ASSERT_NE(grid, nullptr);
  PEButton* card = cardsOf(grid).at(4);
  // A quick flick upward leaves the grid gliding.
  dragAndLift(worldCentre(cardsOf(grid).at(7)), 120, 3);
  frame();
  ASSERT_TRUE(grid->isScrolling());
  tapNode(card);
  frames(2);
  EXPECT_EQ(runningClass(), "HomeSceneQuest");
  // At rest again, the same card opens.
  ASSERT_TRUE(frameUntil([grid] { return !grid->isScrolling(); }));
  frames(30);
  tapNode(card);
  frames(3);
  EXPECT_EQ(runningClass(), "HomeSceneQuestProject");
}

TEST_F(HomeGridScreensTest, ListsNamedFromOutsideOpenWithTheirNameAndTheirFlag) {
  struct Case {
    const char* name;
    const char* scene;
  };
  const Case cases[] = {{"course-green", "HomeSceneCourseProject"},
                        {"quest2", "HomeSceneQuestProject"},
                        {"animals", "HomeSceneSampleProject"},
                        {"math", "HomeSceneSampleProject"},
                        {"together", "HomeSceneSampleProject"}};
  for (const Case& c : cases) {
    for (bool quiet : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (quiet ? " quiet" : ""));
      director->replaceScene(HomeSceneSample::createScene(false));
      frames(2);
      user()->setScrollOffset(c.name, 40);
      ASSERT_TRUE(AppDelegate::getInstance()->openSelector(c.name, quiet));
      frames(2);
      EXPECT_EQ(runningClass(), c.scene);
      auto* list = dynamic_cast<HomeTabProjectScene*>(running());
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->getSelector()->getSelectorName(), c.name);
      // Only a loud opening forgets the list's position.
      EXPECT_EQ(user()->hasScrollOffset(c.name), quiet);
      ASSERT_TRUE(frameUntil([list] { return !list->getSelector()->isLoading(); }));
    }
  }
}

TEST_F(HomeGridScreensTest, CourseGridScreenshotsWithAMedal) {
  HomeSceneCourse* courses = nullptr;
  screenshotsInBothLanguages(
      "home_courses", [this, &courses] { courses = open<HomeSceneCourse>(); },
      [this, &courses](engine::LanguageType) {
        ASSERT_NE(courses, nullptr);
        const std::vector<PEButton*> cards = cardsOf(courses->getContent());
        ASSERT_EQ(cards.size(), 5u);
        // The drawing course has its 3 stars: its medal covers the body's
        // white where the moving course (5 of 6) shows white.
        const Rgb medal = designPixel(onCard(cards[1], Vec2(17, 92)));
        const Rgb plain = designPixel(onCard(cards[0], Vec2(17, 92)));
        EXPECT_TRUE(near(plain, {255, 255, 255}, 6)) << plain.r << "," << plain.g << "," << plain.b;
        EXPECT_FALSE(near(medal, {255, 255, 255}, 40)) << medal.r << "," << medal.g << "," << medal.b;
        // The band carries the course's colour.
        EXPECT_TRUE(near(designPixel(onCard(cards[1], Vec2(150, 140))), {255, 190, 90}, 8));
      });
}

TEST_F(HomeGridScreensTest, QuestGridScreenshotsWithAPadlockOnADimmedCard) {
  HomeSceneQuest* quests = nullptr;
  screenshotsInBothLanguages(
      "home_quests", [this, &quests] { quests = open<HomeSceneQuest>(QUEST, std::string()); },
      [this, &quests](engine::LanguageType) {
        ASSERT_NE(quests, nullptr);
        const std::vector<PEButton*> cards = cardsOf(quests->getContent());
        ASSERT_EQ(cards.size(), 12u);
        PEButton* open = cards[0];
        PEButton* locked = cards[1];
        ASSERT_FALSE(locked->isEnabled());
        // The body and band of the locked card are dimmed and faded over the
        // grid's grey; the open card's are white and green.
        const Rgb openBody = designPixel(onCard(open, Vec2(20, 20)));
        const Rgb lockedBody = designPixel(onCard(locked, Vec2(20, 20)));
        EXPECT_TRUE(near(openBody, {255, 255, 255}, 6));
        EXPECT_TRUE(near(lockedBody, {218, 218, 218}, 12))
            << lockedBody.r << "," << lockedBody.g << "," << lockedBody.b;
        const Rgb openBand = designPixel(onCard(open, Vec2(150, 160)));
        const Rgb lockedBand = designPixel(onCard(locked, Vec2(150, 160)));
        EXPECT_TRUE(near(openBand, {2, 182, 135}, 8));
        EXPECT_TRUE(near(lockedBand, {188, 210, 204}, 14))
            << lockedBand.r << "," << lockedBand.g << "," << lockedBand.b;
        // The padlock stands where the star of an open card is.
        const Rgb padlock = designPixel(onCard(locked, Vec2(85, 85)));
        EXPECT_FALSE(near(padlock, lockedBody, 30)) << padlock.r << "," << padlock.g << "," << padlock.b;
        // The first quest has its 3 stars: its medal sits on the body.
        EXPECT_FALSE(near(designPixel(onCard(open, Vec2(153, 112))), {255, 255, 255}, 40));
        EXPECT_TRUE(near(designPixel(onCard(cards[2], Vec2(153, 112))), {255, 255, 255}, 6));
      });
}

TEST_F(HomeGridScreensTest, SampleAndSchoolGridScreenshots) {
  HomeSceneSample* samples = nullptr;
  screenshotsInBothLanguages(
      "home_samples", [this, &samples] { samples = open<HomeSceneSample>(false); },
      [this, &samples](engine::LanguageType) {
        ASSERT_NE(samples, nullptr);
        const std::vector<PEButton*> cards = cardsOf(samples->getContent());
        ASSERT_EQ(cards.size(), 4u);
        EXPECT_FALSE(near(designPixel(onCard(cards[0], Vec2(153, 92))), {255, 255, 255}, 40));
        EXPECT_TRUE(near(designPixel(onCard(cards[2], Vec2(153, 92))), {255, 255, 255}, 6));
      });
  screenshotsInBothLanguages("home_school", [this] { open<HomeSceneSchool>(false); });
}

TEST_F(HomeGridScreensTest, ProjectListScreenshots) {
  screenshotsInBothLanguages("home_course_projects", [this] {
    auto* list = open<HomeSceneCourseProject>(std::vector<std::string>{"course-orange"}, true);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(frameUntil([list] { return !list->getSelector()->isLoading(); }));
    EXPECT_EQ(list->getSelector()->getItems().size(), 2u);
  });
  screenshotsInBothLanguages("home_quest_projects", [this] {
    auto* list = open<HomeSceneQuestProject>(std::vector<std::string>{"quest1"}, true);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(frameUntil([list] { return !list->getSelector()->isLoading(); }));
  });
  screenshotsInBothLanguages("home_special_projects", [this] {
    auto* list = open<HomeSceneSampleProject>(std::vector<std::string>{"together"}, true);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(frameUntil([list] { return !list->getSelector()->isLoading(); }));
  });
}

}  // namespace
}  // namespace uitest
