/*
 * Checks the grid of sample lists, the grid of school subjects behind its School card and the list
 * scene that both lead to. SetUp puts the same six lists into the catalogue for each test and
 * allows special content; a test may then change the role, the permission or the stars, and has to
 * do so before it opens the scene whose grid it looks at. Cards are found by their first text, the
 * title, and then tapped or right clicked to follow the menus, the medals and the way back.
 */
#include "app/home/HomeGridFixture.h"
#include "engine/base/EventKeyboard.h"
#include "home/HomeScene.h"
#include "home/HomeSceneSample.h"
#include "home/HomeSceneSampleProject.h"
#include "home/HomeSceneSchool.h"
#include "home/HomeSelectorSample.h"
#include "home/HomeSelectorSchool.h"
#include "home/HomeTab.h"

namespace uitest {
namespace {

using engine::EventKeyboard;

// Samples and special content around two school subjects, and a course that
// belongs to none of these grids.
const std::vector<ListRecord> kSamples = {
    {"animals", "SAMPLE", "Animals", "orange", 3, {}, "Animals that move"},
    {"math", "SCHOOL", "Math", "pink", 2, {}, "Numbers and shapes"},
    {"course1", "COURSE", "Course", "green", 1, {}, ""},
    {"games", "SAMPLE", "Games", "blue", 0, {}, "Games to play"},
    {"science", "SCHOOL", "Science", "purple", 0, {}, "Things to try"},
    {"together", "COLLABORATION", "Together", "green", 1, {}, "Made with friends", true},
};

class HomeSceneSampleTest : public HomeGridFixture {
 protected:
  // A fatal failure in the base SetUp returns only from that function, so it is asked for here
  // before the user and the catalogue are used.
  void SetUp() override {
    HomeGridFixture::SetUp();
    if (HasFatalFailure()) return;
    useLists(kSamples);
    // Special content shows by default; the test of the permission itself switches it off again.
    user()->setAllowTieUp(1);
  }
  void TearDown() override {
    user()->forceRole(PEUser::RoleStudent);
    HomeGridFixture::TearDown();
  }
  // The first text of a card here is its title, as these cards carry no number. A card without any
  // text would break front().
  static std::vector<std::string> titles(HomeSelector* grid) {
    std::vector<std::string> found;
    for (PEButton* card : cardsOf(grid)) found.push_back(textsOf(card).front());
    return found;
  }
  // The badge has no name to look for, so it is taken as the parent of its label. The label is
  // matched in English, and null means that the card has no badge.
  static engine::Node* badgeOf(PEButton* card) {
    return labelOf(card, "Special content") != nullptr ? labelOf(card, "Special content")->getParent()
                                                       : nullptr;
  }
};

TEST_F(HomeSceneSampleTest, OneSchoolCardStandsAtTheFirstSubjectAndSpecialContentNeedsPermission) {
  struct Case {
    int allow;
    std::vector<std::string> titles;
  };
  // The catalogue runs Animals, Math, Course, Games, Science, Together. Math turns into the School
  // card in its place, Science adds no second one and the course is left out; Together is there
  // only while the permission is 1.
  const Case cases[] = {{1, {"Animals", "School", "Games", "Together"}}, {0, {"Animals", "School", "Games"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allow);
    // Set before the scene is opened, because the grid picks its lists when it is built.
    user()->setAllowTieUp(c.allow);
    HomeSceneSample* scene = open<HomeSceneSample>(false);
    ASSERT_NE(scene, nullptr);
    HomeSelector* grid = scene->getContent();
    EXPECT_EQ(titles(grid), c.titles);
    const std::vector<PEButton*> cards = cardsOf(grid);
    for (size_t i = 0; i < cards.size(); ++i) {
      SCOPED_TRACE(c.titles[i]);
      EXPECT_EQ(badgeOf(cards[i]) != nullptr, c.titles[i] == "Together");
      EXPECT_EQ(cards[i]->getContentSize(), Size(170, 150));
    }
    // The School card has no menu.
    PEButton* school = cards.at(1);
    EXPECT_NE(spriteOf(school, "sample_icon_school.png"), nullptr);
    // A long press and a right click are the two ways to a card's menu, and both are off here: no
    // press time and an empty handler. On the cards of real lists the press time is 1500.
    EXPECT_EQ(school->longPressMillis, 0);
    EXPECT_FALSE(static_cast<bool>(school->onSecondary));
    const size_t before = PEDialogBox::openDialogBoxes.size();
    rightClick(school);
    EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), before);
  }
  // The badge straddles the top edge and overhangs the left one by 10.
  user()->setAllowTieUp(1);
  PEButton* together = cardsOf(open<HomeSceneSample>(false)->getContent()).back();
  engine::Node* badge = badgeOf(together);
  ASSERT_NE(badge, nullptr);
  // Positions are relative to the card. At 150, the card's own height, the badge sits on the top
  // edge, and a left side at -10 puts it outside the card.
  EXPECT_EQ(badge->getPositionY(), 150);
  EXPECT_NEAR(badge->getBoundingBox().getMinX(), -10, 0.01f);
}

// The samples grid gets no School card either when the catalogue has no school subject, so it is
// truly empty. It still has its background.
TEST_F(HomeSceneSampleTest, AContentsFileWithoutTheseListsGivesEmptyGrids) {
  useLists({{"course1", "COURSE", "Course", "green", 1, {}, ""}});
  HomeSceneSample* samples = open<HomeSceneSample>(false);
  ASSERT_NE(samples, nullptr);
  EXPECT_TRUE(samples->getContent()->getItems().empty());
  EXPECT_NE(samples->getContent()->getBackground(), nullptr);
  HomeSceneSchool* school = open<HomeSceneSchool>(false);
  ASSERT_NE(school, nullptr);
  EXPECT_TRUE(school->getContent()->getItems().empty());
}

TEST_F(HomeSceneSampleTest, AMedalShowsOnceTheStarsAskedForAreCollected) {
  struct Case {
    const char* list;
    std::vector<int> stars;
    bool medal;
  };
  // The stars of a list's projects are added up: {1, 1} is 2 of the 3 that Animals asks for, {1,
  // 1, 1} is enough, and one project with 2 stars is enough for Math. Games and Science ask for 0,
  // so 5 and 3 collected stars earn nothing.
  const Case cases[] = {{"animals", {1, 1}, false},
                        {"animals", {1, 1, 1}, true},
                        {"games", {3, 2}, false},
                        {"math", {2}, true},
                        {"science", {3}, false}};
  int nextId = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // Animals comes twice, so its row is removed before it is seeded again; otherwise stars of the
    // first case could count in the second.
    AppDelegate::getInstance()->getProjectDatabase()->deleteSelector(c.list);
    seedStars(c.list, c.stars, nextId);
    nextId += 10;
    // School subjects have their cards in the school scene only, so the list decides which scene
    // is opened. The casts give both branches the one type the conditional needs.
    const bool school = std::string(c.list) == "math" || std::string(c.list) == "science";
    HomeTabScene* scene = school ? static_cast<HomeTabScene*>(open<HomeSceneSchool>(false))
                                 : static_cast<HomeTabScene*>(open<HomeSceneSample>(false));
    ASSERT_NE(scene, nullptr);
    PEButton* card = nullptr;
    for (PEButton* candidate : cardsOf(scene->getContent())) {
      if (textsOf(candidate).front() == kSamples[0].title && std::string(c.list) == "animals")
        card = candidate;
      if (textsOf(candidate).front() == "Games" && std::string(c.list) == "games") card = candidate;
      if (textsOf(candidate).front() == "Math" && std::string(c.list) == "math") card = candidate;
      if (textsOf(candidate).front() == "Science" && std::string(c.list) == "science") card = candidate;
    }
    ASSERT_NE(card, nullptr);
    engine::Sprite* medal = spriteOf(card, "quest_icon_medal.png");
    EXPECT_EQ(medal != nullptr, c.medal);
    if (medal != nullptr) {
      // 92 is 58 below the top of a card 150 high, the same distance as 112 on a quest card 170
      // high.
      EXPECT_EQ(medal->getPosition(), Vec2(153, 92));
    }
  }
}

TEST_F(HomeSceneSampleTest, OnlyDevelopersMayCompleteAndOnlyListsWithStars) {
  struct Case {
    int role;
    bool school;
    const char* title;
    std::vector<std::string> entries;
  };
  const std::vector<std::string> both = {"Complete", "Restore"};
  const std::vector<std::string> restore = {"Restore"};
  // Both conditions show in the table: a teacher gets no Complete even on Animals with its 3
  // stars, and a developer gets none on Games and Science, which ask for 0.
  const Case cases[] = {
      {PEUser::RoleStudent, false, "Animals", restore}, {PEUser::RoleTeacher, false, "Animals", restore},
      {PEUser::RoleDeveloper, false, "Animals", both},  {PEUser::RoleDeveloper, false, "Games", restore},
      {PEUser::RoleDeveloper, false, "Together", both}, {PEUser::RoleTeacher, true, "Math", restore},
      {PEUser::RoleDeveloper, true, "Math", both},      {PEUser::RoleDeveloper, true, "Science", restore}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.role) + " " + c.title);
    user()->forceRole(c.role);
    HomeTabScene* scene = c.school ? static_cast<HomeTabScene*>(open<HomeSceneSchool>(false))
                                   : static_cast<HomeTabScene*>(open<HomeSceneSample>(false));
    ASSERT_NE(scene, nullptr);
    PEButton* card = nullptr;
    for (PEButton* candidate : cardsOf(scene->getContent())) {
      if (textsOf(candidate).front() == c.title) card = candidate;
    }
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->longPressMillis, 1500);
    // Counted anew for each case, as menuEntries uses it to tell the new menu from boxes already
    // open. The menu is dismissed at the end of the round so that it does not cover the next
    // scene.
    const size_t before = PEDialogBox::openDialogBoxes.size();
    rightClick(card);
    EXPECT_EQ(menuEntries(before), c.entries);
    PEDialogBox::dismissLatest(0);
    frames(2);
  }
}

TEST_F(HomeSceneSampleTest, CompleteOnASchoolSubjectRebuildsTheSchoolGridWithItsMedal) {
  user()->forceRole(PEUser::RoleDeveloper);
  // A project with 0 stars gives Math a row in the store but no medal, so the medal found at the
  // end comes from Complete.
  seedStars("math", {0}, 3101);
  HomeSceneSchool* school = open<HomeSceneSchool>(false);
  ASSERT_NE(school, nullptr);
  PEButton* math = cardsOf(school->getContent()).front();
  EXPECT_EQ(spriteOf(math, "quest_icon_medal.png"), nullptr);
  rightClick(math);
  chooseEntry(HomeSelectorCard::kCompleteTag);
  // The old scene is compared by address only and not used again. The cast below checks that a
  // school grid took its place, not the samples.
  ASSERT_TRUE(frameUntil([school] { return running() != school && running() != nullptr; }));
  auto* rebuilt = dynamic_cast<HomeSceneSchool*>(running());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(spriteOf(cardsOf(rebuilt->getContent()).front(), "quest_icon_medal.png"), nullptr);
}

TEST_F(HomeSceneSampleTest, TheWayBackFollowsTheKindOfTheList) {
  struct Case {
    const char* list;
    bool escape;
    const char* back;
    bool mascot;
  };
  const Case cases[] = {
      {"animals", true, "HomeSceneSample", true},   {"animals", false, "HomeSceneSample", true},
      {"math", true, "HomeSceneSchool", true},      {"science", false, "HomeSceneSchool", true},
      {"together", true, "HomeSceneSample", false}, {"together", false, "HomeSceneSample", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + (c.escape ? " escape" : " button"));
    // Opened directly, without a grid before it, so that the way back can only come from the kind
    // of the list. Escape and the back button have to agree on it.
    auto* list = open<HomeSceneSampleProject>(std::vector<std::string>{c.list}, true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTab()->getMascot() != nullptr, c.mascot);
    ASSERT_NE(list->getTab()->getTitleBlock(), nullptr);
    // The list goes with its scene: kept here to see it closed.
    HomeProjectSelector* selector = list->getSelector();
    // Going back frees the scene, and the selector with it unless someone else holds it. The extra
    // reference keeps isClosing readable afterwards, and the release below gives it back.
    selector->retain();
    if (c.escape) {
      key(EventKeyboard::KeyCode::KEY_ESCAPE);
    } else {
      ASSERT_NE(list->getBackButton(), nullptr);
      tapNode(list->getBackButton());
    }
    frames(3);
    EXPECT_EQ(runningClass(), c.back);
    EXPECT_TRUE(selector->isClosing());
    selector->release();
  }
}

TEST_F(HomeSceneSampleTest, TheSchoolCardLeadsToEverySubjectInOrderAndBackToTheSamples) {
  HomeSceneSample* samples = open<HomeSceneSample>(false);
  ASSERT_NE(samples, nullptr);
  tapNode(cardsOf(samples->getContent()).at(1));
  frames(3);
  auto* school = dynamic_cast<HomeSceneSchool*>(running());
  ASSERT_NE(school, nullptr);
  EXPECT_TRUE(showsText(school->getTab()->getTitleBlock(), "School"));
  EXPECT_TRUE(showsText(school->getTab()->getTitleBlock(), "Let's use programming in the shcool subjects!"));
  // The subjects keep the order of the catalogue, although Games stands between them there.
  EXPECT_EQ(titles(school->getContent()), (std::vector<std::string>{"Math", "Science"}));
  EXPECT_NE(spriteOf(cardsOf(school->getContent()).front(), "sample_icon_pink.png"), nullptr);

  tapNode(cardsOf(school->getContent()).back());
  frames(3);
  auto* list = dynamic_cast<HomeSceneSampleProject*>(running());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getSelectorNames(), std::vector<std::string>{"science"});
  EXPECT_TRUE(showsText(list->getTab()->getTitleBlock(), "Science"));
  EXPECT_TRUE(showsText(list->getTab()->getTitleBlock(), "Things to try"));
  // Escape climbs one level at a time: from the list to the school subjects, from there to the
  // samples and then to the home menu. The scene is asserted at each stop, as the next key means
  // something only there.
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  ASSERT_EQ(runningClass(), "HomeSceneSchool");
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  ASSERT_EQ(runningClass(), "HomeSceneSample");
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  EXPECT_EQ(runningClass(), "HomeScene");
}

TEST_F(HomeSceneSampleTest, ThePutTogetherTileOpensTheSamples) {
  // This time the way starts at the home menu, so the tile's own action is tested and not just the
  // scene it leads to.
  director->replaceScene(HomeScene::createScene());
  frames(3);
  auto* home = dynamic_cast<HomeScene*>(running());
  ASSERT_NE(home, nullptr);
  tapNode(home->getTile(HomeScene::PUT_TOGETHER));
  frames(2);
  auto* samples = dynamic_cast<HomeSceneSample*>(running());
  ASSERT_NE(samples, nullptr);
  EXPECT_TRUE(showsText(samples->getTab()->getTitleBlock(), "Put together"));
  EXPECT_TRUE(showsText(samples->getTab()->getTitleBlock(), "See example programs to get ideas!"));
  tapNode(cardsOf(samples->getContent()).front());
  frames(3);
  auto* list = dynamic_cast<HomeSceneSampleProject*>(running());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getSelectorNames(), std::vector<std::string>{"animals"});
}

}  // namespace
}  // namespace uitest
