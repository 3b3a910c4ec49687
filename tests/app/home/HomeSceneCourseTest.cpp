/*
 * Drives the course grid, its cards and their menu, and the project list of one course, from
 * seeded stars. The fixture loads a fixed set of courses and gives two of them stars; the screen
 * tests then find a card by its title and tap, hold or right-click it. Complete and Restore both
 * end in a new HomeSceneCourse, so those tests wait for another scene to run and look its cards up
 * again. The card and header tests build their nodes directly, without a scene. The user's role,
 * the worker starter and the list of requested sounds are not tied to a scene, so tests set them
 * back or empty them.
 */
#include <system_error>

#include "app/home/HomeGridFixture.h"
#include "engine/base/EventKeyboard.h"
#include "home/HomeScene.h"
#include "home/HomeSceneCourse.h"
#include "home/HomeSceneCourseProject.h"
#include "home/HomeSelectorCourse.h"
#include "home/HomeTab.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "sound/PEAudio.h"

namespace uitest {
namespace {

using engine::EventKeyboard;

// Green needs 10 and has 9, gray has its 3, a colour out of the table, and a
// course that asks for no stars.
const std::vector<ListRecord> kCourses = {
    {"course-green", "COURSE", "Green course", "green", 10, {}, "Learn to move"},
    {"course-gray", "COURSE", "Gray course", "gray", 3, {}, "Learn to draw"},
    {"course-teal", "COURSE", "Teal course", "teal", 5, {}, "Not in the table"},
    {"course-free", "COURSE", "Free course", "orange", 0, {}, "No stars"},
    {"sample-a", "SAMPLE", "Sample", "blue", 3, {}, ""},
};

// The seed puts one course on each side of the medal rule: green has 3 + 3 + 3 = 9 of 10, gray has
// 1 + 2 = 3 of 3. Teal and free get no stars here.
class HomeSceneCourseTest : public HomeGridFixture {
 protected:
  void SetUp() override {
    HomeGridFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that method; without this check the
    // seeding would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    useLists(kCourses);
    // The projects take consecutive ids from the last argument on, so green owns 1001 to 1003,
    // which the Complete test reads back.
    seedStars("course-green", {3, 3, 3}, 1001);
    seedStars("course-gray", {1, 2}, 1101);
  }
  void TearDown() override {
    // Some tests force the teacher or developer role; this undoes it even after a failed ASSERT.
    user()->forceRole(PEUser::RoleStudent);
    HomeGridFixture::TearDown();
  }
  HomeSceneCourse* openCourses() { return open<HomeSceneCourse>(); }
  // Returns the first card carrying that title, or null, which callers check before use. The card
  // belongs to the grid on screen, so after a rebuild it has to be looked up again.
  static PEButton* cardTitled(HomeSelector* grid, const std::string& title) {
    for (PEButton* card : cardsOf(grid)) {
      if (labelOf(card, title) != nullptr) return card;
    }
    return nullptr;
  }
  // Hands back a copy, so a test can change the stars or the colour without touching the course
  // held by the settings.
  static SelectorInfo course(const std::string& name) {
    SelectorInfo info;
    Settings::getInstance()->findSelector(name, info);
    return info;
  }
};

TEST_F(HomeSceneCourseTest, TheCountReadsCollectedOverStarsAndTheMedalNeedsThemAll) {
  struct Case {
    int stars;
    int collected;
    const char* count;
    bool medal;
  };
  // The medal needs a course that asks for stars and at least that many collected: 12 of 10 earns
  // it, while 0/0 and 4/0 do not, although collected is not below stars there.
  const Case cases[] = {{10, 9, "9/10", false}, {10, 10, "10/10", true}, {10, 12, "12/10", true},
                        {0, 0, "0/0", false},   {0, 4, "4/0", false},    {3, 0, "0/3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    SelectorInfo info = course("course-green");
    info.stars = c.stars;
    engine::Node* card = HomeSelectorCourse::createCard(info, c.collected);
    engine::Label* count = labelOf(card, c.count);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getColor(), engine::Color3B(30, 40, 34));
    // The right edge of the count stays at 160 whatever its length, so a longer text such as
    // "12/10" grows to the left, and the caption moves with it, ending 5 before the count.
    EXPECT_EQ(count->getBoundingBox().getMaxX(), 160);
    engine::Label* caption = labelOf(card, "Collected");
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(caption->getBoundingBox().getMaxX(), count->getBoundingBox().getMinX() - 5, 0.01f);
    engine::Sprite* medal = spriteOf(card, "quest_icon_medal.png");
    EXPECT_EQ(medal != nullptr, c.medal);
    if (medal != nullptr) {
      EXPECT_NEAR(medal->getBoundingBox().size.width, 24, 0.01f);
      EXPECT_EQ(medal->getPosition(), Vec2(17, 92));
    }
  }
}

TEST_F(HomeSceneCourseTest, TheGridShowsEveryCourseInOrderWithTheStarsOfTheStore) {
  HomeSceneCourse* courses = openCourses();
  ASSERT_NE(courses, nullptr);
  auto* grid = dynamic_cast<HomeSelectorCourse*>(courses->getContent());
  ASSERT_NE(grid, nullptr);
  const std::vector<PEButton*> cards = cardsOf(grid);
  // Five records are loaded, but sample-a is of type SAMPLE and gets no card.
  ASSERT_EQ(cards.size(), 4u);
  const char* titles[] = {"Green course", "Gray course", "Teal course", "Free course"};
  // Teal was never seeded and reads 0/5. The free course reads 0/0 and still has no medal, as it
  // asks for no stars.
  const char* counts[] = {"9/10", "3/3", "0/5", "0/0"};
  const bool medals[] = {false, true, false, false};
  for (size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(titles[i]);
    EXPECT_NE(labelOf(cards[i], titles[i]), nullptr);
    EXPECT_NE(labelOf(cards[i], counts[i]), nullptr);
    EXPECT_EQ(spriteOf(cards[i], "quest_icon_medal.png") != nullptr, medals[i]);
    EXPECT_EQ(cards[i]->getContentSize(), Size(170, 150));
    EXPECT_EQ(cards[i]->longPressMillis, 1500);
  }
  // The grid begins where the tab on the left ends.
  EXPECT_EQ(grid->getPositionX(), courses->getTab()->getContentSize().width);
  EXPECT_TRUE(showsText(courses->getTab()->getTitleBlock(), "Rewards"));
  EXPECT_TRUE(showsText(courses->getTab()->getTitleBlock(), "Collect rewards by learning skills!"));
}

TEST_F(HomeSceneCourseTest, TheBandAndTheTitleTakeTheirColoursFromTheColourName) {
  struct Case {
    const char* color;
    engine::Color3B band;
    engine::Color3B title;
  };
  const engine::Color3B white(255, 255, 255);
  const engine::Color3B grey(82, 91, 91);
  // Gray has a band of its own but shares the grey title with names out of the table, such as
  // "teal" and the empty one, whose band is plain white.
  const Case cases[] = {
      {"green", {117, 225, 116}, white}, {"orange", {255, 190, 90}, white},  {"blue", {80, 205, 238}, white},
      {"pink", {255, 150, 180}, white},  {"purple", {180, 165, 255}, white}, {"black", {83, 95, 96}, white},
      {"gray", {234, 234, 234}, grey},   {"teal", {255, 255, 255}, grey},    {"", {255, 255, 255}, grey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    SelectorInfo info = course("course-green");
    info.color = c.color;
    engine::Node* card = HomeSelectorCourse::createCard(info, 0);
    // The band is taken as the first child, so a node added to the card before it would make these
    // checks read the wrong one.
    engine::Node* band = card->getChildren().at(0);
    EXPECT_EQ(band->getColor(), c.band);
    EXPECT_EQ(band->getPosition(), Vec2(85, 150));
    engine::Label* title = labelOf(card, "Green course");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getColor(), c.title);
    // A colour out of the table has no icon nor mascot face; the rest stays.
    const bool known = std::string(c.color) != "teal" && std::string(c.color) != "";
    EXPECT_EQ(spriteOf(card, std::string("course_icon_") + c.color + ".png") != nullptr, known);
    EXPECT_EQ(spriteOf(card, std::string("mascot_face_") + c.color + ".png") != nullptr, known);
    EXPECT_NE(spriteOf(card, "course_icon_shadow.png"), nullptr);
  }
}

TEST_F(HomeSceneCourseTest, TheMenuOffersCompleteToTeachersAndDevelopersOfCoursesWithStars) {
  struct Case {
    int role;
    const char* title;
    std::vector<std::string> entries;
  };
  const std::vector<std::string> both = {"Complete", "Restore"};
  const std::vector<std::string> restore = {"Restore"};
  // Complete needs both a teacher or developer role and a course with stars; missing either one,
  // the menu is left with Restore alone.
  const Case cases[] = {{PEUser::RoleStudent, "Green course", restore},
                        {PEUser::RoleTeacher, "Green course", both},
                        {PEUser::RoleDeveloper, "Green course", both},
                        {PEUser::RoleTeacher, "Free course", restore},
                        {PEUser::RoleDeveloper, "Free course", restore}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.role) + " " + c.title);
    // The role is set before the screen is opened, so the cards and the menu are both made under
    // it.
    user()->forceRole(c.role);
    HomeSceneCourse* courses = openCourses();
    ASSERT_NE(courses, nullptr);
    PEButton* card = cardTitled(courses->getContent(), c.title);
    ASSERT_NE(card, nullptr);
    // The number of boxes open before the click lets menuEntries tell the new menu from anything
    // already there.
    const size_t before = PEDialogBox::openDialogBoxes.size();
    rightClick(card);
    EXPECT_EQ(menuEntries(before), c.entries);
    // The menu is closed so that the next row does not start with a box left open.
    PEDialogBox::dismissLatest(0);
    frames(2);
  }
}

TEST_F(HomeSceneCourseTest, AHeldPressOpensTheMenuAndNoTapFollows) {
  HomeSceneCourse* courses = openCourses();
  ASSERT_NE(courses, nullptr);
  PEButton* card = cardTitled(courses->getContent(), "Gray course");
  ASSERT_NE(card, nullptr);
  const size_t before = PEDialogBox::openDialogBoxes.size();
  // Well short of 1.5 s nothing opens; past it the menu does, and lifting the
  // finger then opens no course.
  const Vec2 at = toWindow(worldCentre(card));
  // The finger stays down across both waits. With frames of a sixtieth of a second, 60 of them
  // make 1 s and 95 about 1.58 s, on either side of the card's 1500 ms.
  began(at, 1);
  frames(60);
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), before);
  frames(35);
  EXPECT_EQ(menuEntries(before), std::vector<std::string>{"Restore"});
  ended(at, 1);
  // A tap changes the scene only on a later pass, so a course opened by mistake would not show
  // without these frames.
  frames(5);
  EXPECT_EQ(runningClass(), "HomeSceneCourse");
  // The class name alone would also match a rebuilt screen; the pointer shows that it is still the
  // same one.
  EXPECT_EQ(running(), courses);
}

TEST_F(HomeSceneCourseTest, ATapOpensTheCoursesProjectsOnALaterPass) {
  HomeSceneCourse* courses = openCourses();
  ASSERT_NE(courses, nullptr);
  PEButton* card = cardTitled(courses->getContent(), "Green course");
  ASSERT_NE(card, nullptr);
  const Vec2 at = toWindow(worldCentre(card));
  began(at, 1);
  frame();
  ended(at, 1);
  // The change is only queued by the tap.
  EXPECT_EQ(running(), courses);
  frames(3);
  auto* list = dynamic_cast<HomeSceneCourseProject*>(running());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getSelectorNames(), std::vector<std::string>{"course-green"});
  // The list loads over several frames, and its items are counted only when that has ended.
  ASSERT_TRUE(frameUntil([list] { return !list->getSelector()->isLoading(); }));
  // One item for each of the three projects seeded for the green course.
  EXPECT_EQ(list->getSelector()->getItems().size(), 3u);
  // The header: the course's title, description, count and no medal yet.
  engine::Node* block = list->getTab()->getTitleBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(showsText(block, "Green course"));
  EXPECT_TRUE(showsText(block, "Learn to move"));
  EXPECT_TRUE(showsText(block, "9/10"));
  EXPECT_EQ(spriteOf(block, "quest_icon_medal.png"), nullptr);
  // The header's band is its first child too and has the same green as the card's.
  EXPECT_EQ(block->getChildren().at(0)->getColor(), engine::Color3B(117, 225, 116));
  ASSERT_NE(list->getTab()->getMascot(), nullptr);

  // Back keeps the list's position and returns to the courses, then home.
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  EXPECT_EQ(runningClass(), "HomeSceneCourse");
  // The offset is kept under the course's own name.
  EXPECT_TRUE(user()->hasScrollOffset("course-green"));
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  EXPECT_EQ(runningClass(), "HomeScene");
}

TEST_F(HomeSceneCourseTest, TheListHeaderShowsTheMedalOfACompleteCourse) {
  struct Case {
    const char* name;
    const char* count;
    bool medal;
  };
  // The header follows the card's rule: 3 of 3 has the medal, 9 of 10 lacks one star, and 0 of 0
  // gets none.
  const Case cases[] = {
      {"course-gray", "3/3", true}, {"course-green", "9/10", false}, {"course-free", "0/0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Like createCard, this takes the collected total as an argument, so the header can be checked
    // without opening the list.
    engine::Node* icon = HomeSceneCourseProject::createHeaderIcon(course(c.name), collected(c.name));
    EXPECT_EQ(icon->getContentSize(), Size(170, 90));
    EXPECT_TRUE(showsText(icon, c.count));
    EXPECT_TRUE(showsText(icon, "Collected"));
    engine::Sprite* medal = spriteOf(icon, "quest_icon_medal.png");
    EXPECT_EQ(medal != nullptr, c.medal);
    if (medal != nullptr) {
      EXPECT_EQ(medal->getPosition(), Vec2(17, 77));
    }
  }
}

TEST_F(HomeSceneCourseTest, CompleteSetsThreeStarsOnEveryProjectAndTheRebuiltCardShowsTheMedal) {
  user()->forceRole(PEUser::RoleTeacher);
  HomeSceneCourse* courses = openCourses();
  ASSERT_NE(courses, nullptr);
  PEButton* card = cardTitled(courses->getContent(), "Green course");
  ASSERT_NE(card, nullptr);
  // Takes away the sounds requested so far, so that the one found below comes from the menu and
  // its choice.
  PEAudio::takeRequests();
  rightClick(card);
  chooseEntry(HomeSelectorCard::kCompleteTag);
  // The old and the new screen have the same class, so only the pointer tells them apart. It is
  // compared and not followed, as the old scene may be freed by now.
  ASSERT_TRUE(frameUntil([courses] { return running() != courses && running() != nullptr; }));
  EXPECT_EQ(runningClass(), "HomeSceneCourse");
  bool putPlayed = false;
  for (const auto& request : PEAudio::takeRequests()) putPlayed = putPlayed || request.path == "se/put.m4a";
  EXPECT_TRUE(putPlayed);

  // Store, list file and project files all hold three stars each.
  EXPECT_EQ(collected("course-green"), 9);
  AppDelegate* app = AppDelegate::getInstance();
  const std::string list = readText(app->getSelectorJsonPath("course-green"));
  for (int id = 1001; id <= 1003; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(AppDelegate::getInstance()->getProjectDatabase()->findProjectById(id).star, 3);
    const std::string project = readText(app->getProjectJsonPath(app->getProjectFolder(id, "course-green")));
    // Stars are stored as JSON strings, so the searched text has quotes around the number and must
    // match the file's spacing exactly.
    EXPECT_NE(project.find(R"("star":"3")"), std::string::npos) << project;
  }
  EXPECT_EQ(list.find(R"("star":"1")"), std::string::npos) << list;
  EXPECT_NE(list.find(R"("star":"3")"), std::string::npos) << list;
  // 9 of 10 before: the medal still waits. The gray course has its medal.
  auto* rebuilt = dynamic_cast<HomeSceneCourse*>(running());
  PEButton* gray = cardTitled(rebuilt->getContent(), "Gray course");
  ASSERT_NE(gray, nullptr);
  EXPECT_NE(spriteOf(gray, "quest_icon_medal.png"), nullptr);
  PEButton* green = cardTitled(rebuilt->getContent(), "Green course");
  EXPECT_NE(labelOf(green, "9/10"), nullptr);
}

TEST_F(HomeSceneCourseTest, CompletingTheLastStarsEarnsTheMedal) {
  user()->forceRole(PEUser::RoleDeveloper);
  // Seeded before the screen opens, so that the cards are built with these stars: 1 + 0 = 1 of 5,
  // and no medal yet.
  seedStars("course-teal", {1, 0}, 1201);
  SelectorInfo info = course("course-teal");
  // The 6/5 expected at the end rests on this number, so a changed record stops the test here.
  ASSERT_EQ(info.stars, 5);
  HomeSceneCourse* courses = openCourses();
  PEButton* card = cardTitled(courses->getContent(), "Teal course");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(spriteOf(card, "quest_icon_medal.png"), nullptr);
  rightClick(card);
  chooseEntry(HomeSelectorCard::kCompleteTag);
  ASSERT_TRUE(frameUntil([courses] { return running() != courses && running() != nullptr; }));
  auto* rebuilt = dynamic_cast<HomeSceneCourse*>(running());
  ASSERT_NE(rebuilt, nullptr);
  // The earlier card went with the old screen, so the variable is pointed at the new one.
  card = cardTitled(rebuilt->getContent(), "Teal course");
  ASSERT_NE(card, nullptr);
  // Two projects raised to three stars make 6, which is not below 5, so the medal appears.
  EXPECT_NE(labelOf(card, "6/5"), nullptr);
  EXPECT_NE(spriteOf(card, "quest_icon_medal.png"), nullptr);
}

TEST_F(HomeSceneCourseTest, RestoreRebuildsTheScreenWhateverTheResult) {
  // The restore's worker is held until the test lets it run, or refused.
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused);
    std::vector<std::function<void()>> held;
    // The starter either keeps the restore's work for the test to run or throws the error
    // std::thread gives when no thread can be had.
    PEProjectManager::setWorkerStarter([&held, refused](std::function<void()> body) {
      if (refused) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      held.push_back(std::move(body));
    });
    HomeSceneCourse* courses = openCourses();
    ASSERT_NE(courses, nullptr);
    PEButton* card = cardTitled(courses->getContent(), "Gray course");
    ASSERT_NE(card, nullptr);
    PEAudio::takeRequests();
    rightClick(card);
    chooseEntry(HomeSelectorCard::kRestoreTag);
    bool brokenPlayed = false;
    for (const auto& request : PEAudio::takeRequests())
      brokenPlayed = brokenPlayed || request.path == "se/broken.m4a";
    EXPECT_TRUE(brokenPlayed);
    EXPECT_EQ(AppDelegate::getInstance()->getProjectManager()->getSelectorInfo("").name, "course-gray");
    if (!refused) {
      // Nothing is rebuilt while the restore runs; its end rebuilds.
      frames(5);
      EXPECT_EQ(running(), courses);
      // The box stays up for as long as the work is held back.
      EXPECT_NE(courses->getContent()->loadingDialogBox, nullptr);
      ASSERT_EQ(held.size(), 1u);
      // Runs the work on the test's own thread, which fixes the moment the restore ends.
      held.front()();
    }
    // Reached in both passes: when the worker is refused no work ever runs, and the screen must be
    // rebuilt all the same.
    ASSERT_TRUE(frameUntil([courses] { return running() != courses && running() != nullptr; }));
    EXPECT_EQ(runningClass(), "HomeSceneCourse");
    // The starter refers to held, which ends with this pass, so it is taken out first.
    PEProjectManager::setWorkerStarter(nullptr);
  }
}

// The restore's "Restoring" box closed by someone else (every box being
// closed as the scene changes, say) is forgotten by the grid: the restore's
// end neither reaches the freed box nor misses its rebuild.
TEST_F(HomeSceneCourseTest, ARestoringBoxClosedByAnotherIsForgottenByTheGrid) {
  std::vector<std::function<void()>> held;
  PEProjectManager::setWorkerStarter([&held](std::function<void()> body) { held.push_back(std::move(body)); });
  HomeSceneCourse* courses = openCourses();
  ASSERT_NE(courses, nullptr);
  PEButton* card = cardTitled(courses->getContent(), "Gray course");
  ASSERT_NE(card, nullptr);
  rightClick(card);
  chooseEntry(HomeSelectorCard::kRestoreTag);
  // Makes sure there is a box to close; without it the check for null below would prove nothing.
  ASSERT_NE(courses->getContent()->loadingDialogBox, nullptr);
  while (!PEDialogBox::openDialogBoxes.empty()) PEDialogBox::dismissLatest(0);
  frames(2);
  // The grid must have let go of the box before the work runs, as the restore's end would
  // otherwise use a freed one.
  EXPECT_EQ(courses->getContent()->loadingDialogBox, nullptr);
  ASSERT_EQ(held.size(), 1u);
  // The restore ends with no box left to close and still has to bring the new screen.
  held.front()();
  ASSERT_TRUE(frameUntil([courses] { return running() != courses && running() != nullptr; }));
  EXPECT_EQ(runningClass(), "HomeSceneCourse");
  PEProjectManager::setWorkerStarter(nullptr);
}

TEST_F(HomeSceneCourseTest, TheRewardsTileOpensTheCoursesAndBackLeadsHome) {
  director->replaceScene(HomeScene::createScene());
  frames(3);
  auto* home = dynamic_cast<HomeScene*>(running());
  ASSERT_NE(home, nullptr);
  // Goes through the menu's own tile, while the tests above open the course screen directly.
  tapNode(home->getTile(HomeScene::REWARDS));
  frames(2);
  ASSERT_EQ(runningClass(), "HomeSceneCourse");
  // A single step back is enough here, as no project list was opened in between.
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  EXPECT_EQ(runningClass(), "HomeScene");
}

}  // namespace
}  // namespace uitest
