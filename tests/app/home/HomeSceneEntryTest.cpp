// What the home menu does on entry when no URL waits: it counts the visit;
// a first visit without a star opens the tutorial, later ones the
// recommendations by themselves, and the question about special content
// comes until it is answered.
#include <string>

#include "app/home/HomeEntryFixture.h"
#include "projects/PEProjectDatabase.h"
#include "settings/SettingSceneLimit.h"
#include "support/SettingsFixtures.h"

namespace uitest {
namespace {

// Every test starts with a visit count of zero, as for a child who has never been here. Tests
// about later visits call markHomeVisited() before they enter.
class HomeSceneEntryTest : public HomeEntryTest {
 protected:
  void SetUp() override {
    HomeEntryTest::SetUp();
    // The user is touched only if the base fixture came up, since its fatal failure does not end
    // this function.
    if (HasFatalFailure()) return;
    // A new child: never here before.
    user()->addHomeAccessCount(-user()->getHomeAccessCount());
  }

  // Puts a project with one star straight into the app's database, as if the child had solved it.
  // No scene has to be played for it.
  static void giveStar(int id) {
    PEProjectDatabase::Project project;
    project.id = id;
    project.star = 1;
    ASSERT_TRUE(AppDelegate::getInstance()->getProjectDatabase()->insertProject(project));
  }

  // The catalogue with a list of special content as well.
  static void offerSpecialContent() {
    startCatalogue(halcytest::catalogueList("together", "COLLABORATION"));
    // Comes after startCatalogue(), so that the project manager reads its list infos from the new
    // catalogue.
    AppDelegate::getInstance()->getProjectManager()->refreshSelectorInfos();
  }
};

TEST_F(HomeSceneEntryTest, AFirstVisitWithoutAStarOpensTheFirstProjectOfTheFirstList) {
  writeOwnWorks(2);
  // Only the first work gets a project file, because it is the one the tutorial must open.
  writeProjectFile(20000001, "Work 1");
  // The empty vector means that no URL waits, so the entry goes on to its own checks.
  enterWith(std::vector<std::string>{});
  EXPECT_EQ(user()->getHomeAccessCount(), 1);
  ProgrammingScene* scene = programmingScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->project, nullptr);
  EXPECT_EQ(scene->project->id, 20000001);
  // Leaving the tutorial leads to the home menu, not back to where the child came from.
  EXPECT_EQ(nextSceneClass(scene), "HomeScene");
  // The next visit is not a first one.
  director->replaceScene(HomeScene::createScene());
  // Long enough for a second tutorial to show itself if the entry started one. The count of 2 then
  // proves that this visit was counted too.
  frames(30);
  EXPECT_EQ(runningClass(), "HomeScene");
  EXPECT_EQ(user()->getHomeAccessCount(), 2);
}

TEST_F(HomeSceneEntryTest, AStarInTheShippedContentSkipsTheTutorial) {
  // There are works to open, so it can only be the star that keeps the tutorial away. The star's
  // project is not one of these works.
  writeOwnWorks(2);
  giveStar(10000011);
  HomeScene* home = enterWith(std::vector<std::string>{});
  ASSERT_NE(home, nullptr);
  frames(30);
  EXPECT_EQ(running(), home);
  EXPECT_EQ(home->loadingDialogBox, nullptr);
  EXPECT_EQ(user()->getHomeAccessCount(), 1);
}

// A tutorial that finds nothing, or whose list fails to load, must take its Loading box away and
// leave the child on a usable menu. The visit counts all the same.
TEST_F(HomeSceneEntryTest, ATutorialWithNothingToOpenClosesLoadingAndStaysOnTheMenu) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"empty first list", [] { writeOwnWorks(0); }},
      {"no list file", [] {}},
      // A shared first list whose server refuses it.
      {"failed load",
       [this] {
         // The shared list stands before "projects", so it is the first list, and the tutorial has
         // to ask the server, which answers 500. As this case is the last, its settings and server
         // address reach no other case.
         halcytest::startSettingsWith(R"({"useCloud":1})", "[" + halcytest::catalogueList("works", "SHARED") + "," +
                                                              halcytest::catalogueList("projects", "MINE") + "]");
         halcytest::useLoopbackApi(server.baseUrl());
         AppDelegate::getInstance()->getProjectManager()->refreshSelectorInfos();
         signInToShare();
         server.script("GET", "/api/v1/works", halcytest::ApiReply::json("{}", 500));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // The previous pass has counted a visit. Adding the negative count brings it back to zero, so
    // each case is a first visit again.
    user()->addHomeAccessCount(-user()->getHomeAccessCount());
    HomeScene* home = enterWith(std::vector<std::string>{});
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(answered([home] { return home->loadingDialogBox == nullptr; }));
    // After Loading has gone, 70 more frames would reveal a scene change that comes late.
    frames(70);
    EXPECT_EQ(running(), home);
    EXPECT_EQ(user()->getHomeAccessCount(), 1);
  }
}

TEST_F(HomeSceneEntryTest, LaterVisitsOpenTheRecommendationsWhenTheChildWantsThem) {
  struct Case {
    const char* name;
    bool popup;
    const char* classroom;
    bool opens;
  };
  const Case cases[] = {
      {"wanted", true, "", true},
      {"not wanted", false, "", false},
      // A classroom's child has the Assignments button instead.
      {"classroom", true, "class-1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Marked in each pass, because a first visit would go to the tutorial instead of the
    // recommendations.
    markHomeVisited();
    user()->setAutoPopupRecommend(c.popup);
    user()->setClassroomId(c.classroom);
    HomeScene* home = enterWith(std::vector<std::string>{});
    ASSERT_NE(home, nullptr);
    // A dialog alone is not enough, since the entry can also ask about special content. The text
    // tells the two apart, and the null test comes first so that a missing box is not read.
    EXPECT_EQ(home->dialogBox != nullptr && showsText(home->dialogBox, "Recommended"), c.opens);
    EXPECT_EQ(home->getDialogList() != nullptr, c.opens);
  }
}

TEST_F(HomeSceneEntryTest, TheSpecialContentQuestionComesBackUntilOkThenShowsTheLimitsPage) {
  offerSpecialContent();
  markHomeVisited();
  // hasAllowTieUp() says whether the question was ever answered, isAllowTieUp() what the answer
  // was. The entry asks as long as the first is false.
  ASSERT_FALSE(user()->hasAllowTieUp());
  HomeScene* home = enterWith(std::vector<std::string>{});
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->dialogBox, nullptr);
  EXPECT_TRUE(showsText(home->dialogBox, "New settings"));
  EXPECT_TRUE(showsText(home->dialogBox, "A special content was added. Do you want to set it?"));
  ASSERT_NE(home->dialogBox->closeButton, nullptr);
  // Closed: nothing is decided, and the next visit asks again.
  tapNode(home->dialogBox->closeButton);
  frames(3);
  EXPECT_EQ(home->dialogBox, nullptr);
  EXPECT_FALSE(user()->hasAllowTieUp());
  EXPECT_EQ(running(), home);

  home = enterWith(std::vector<std::string>{});
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->dialogBox, nullptr);
  EXPECT_TRUE(showsText(home->dialogBox, "New settings"));
  // Closing decided nothing, so the same question is back. OK stores the answer and goes on to the
  // limits page.
  tapNode(buttonShowing(home->dialogBox, "OK"));
  frames(3);
  EXPECT_TRUE(user()->hasAllowTieUp());
  EXPECT_TRUE(user()->isAllowTieUp());
  PEBaseScene* limits = running();
  ASSERT_NE(dynamic_cast<SettingSceneLimit*>(limits), nullptr) << runningClass();
  EXPECT_EQ(nextSceneClass(limits), "HomeScene");
  // The page leads on to the home menu, which asks no more.
  ASSERT_TRUE(limits->replaceWithNextScene());
  frames(3);
  auto* after = dynamic_cast<HomeScene*>(running());
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->dialogBox, nullptr);
}

TEST_F(HomeSceneEntryTest, AConfigurationThatForbidsSpecialContentIsStoredAsNo) {
  offerSpecialContent();
  markHomeVisited();
  // With 0 in the configuration, OK still counts as an answer, but the stored value is no. The
  // question is then settled and does not come back.
  Settings::getInstance()->setAllowTieUp(0);
  HomeScene* home = enterWith(std::vector<std::string>{});
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->dialogBox, nullptr);
  tapNode(buttonShowing(home->dialogBox, "OK"));
  frames(3);
  EXPECT_TRUE(user()->hasAllowTieUp());
  EXPECT_FALSE(user()->isAllowTieUp());
  // Settings is a shared instance that outlives this scene, so the value is put back for whatever
  // runs next.
  Settings::getInstance()->setAllowTieUp(1);
}

TEST_F(HomeSceneEntryTest, TheSpecialContentQuestionInBothLanguages) {
  offerSpecialContent();
  markHomeVisited();
  // The question is left unanswered in the first language, so the entry asks it again in the
  // second.
  screenshotsInBothLanguages("home_special_content_question", [this] {
    HomeScene* home = enterWith(std::vector<std::string>{});
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->dialogBox, nullptr);
  });
}

}  // namespace
}  // namespace uitest
