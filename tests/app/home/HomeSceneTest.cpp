/*
 * Opens the home menu in a full test window and checks its layout, texts, badges, taps and ways
 * out. The fixture's SetUp stops the clock at a fixed noon, starts offline settings with a plain
 * catalogue and gives the child a name. A test then changes the user, the settings or the project
 * database and calls openHome, which puts a new menu on screen and hands it back. That order
 * matters where a test expects the change in what the menu is built from, so the tables open a new
 * menu for each row. Touches and keys go through the fixture's helpers, and frames lets their
 * effects happen before the next check.
 */
#include "home/HomeScene.h"

#include "app/ui/FullWindowSceneFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/TransitionScene.h"
#include "online/PEUsageManager.h"
#include "online/PEUser.h"
#include "projects/PENoticeManager.h"
#include "projects/PEProjectDatabase.h"
#include "support/HomeVisits.h"
#include "support/SettingsFixtures.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "utils/PETimeUtils.h"

namespace uitest {
namespace {

using engine::EventKeyboard;

// Noon of a fixed day, and its Unix time, for the lesson windows and notices.
constexpr const char* kNow = "20250301-120000";

// The own works list with special-content lessons in the given windows, and,
// when asked, a list of special content.
std::string contentsWith(const std::string& lessons, bool collaborationList) {
  // The lessons are spliced in as the inside of a JSON array, so several must already be joined by
  // commas, and an empty text gives a list without lessons.
  std::string lists = halcytest::catalogueList("projects", "MINE", 0, "[" + lessons + "]");
  if (collaborationList) lists += "," + halcytest::catalogueList("together", "COLLABORATION", 0);
  return "[" + lists + "]";
}
// Both times are Unix seconds. A zero end leaves the window without an end and a zero start means
// it has begun, which is how the badge test gets a lesson that is current at any time.
std::string lesson(int id, int64_t startAt, int64_t endAt) {
  return R"({"id":)" + std::to_string(id) + R"(,"zip":"lesson.zip","collaboration":"1","start_at":)" +
         std::to_string(startAt) + R"(,"end_at":)" + std::to_string(endAt) + "}";
}

class HomeSceneTest : public FullWindowSceneTest {
 protected:
  void SetUp() override {
    FullWindowSceneTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // lines below would go on with a window that is not ready.
    if (HasFatalFailure()) return;
    setMockTime(kNow);
    // Read after the clock is mocked, so now_ is noon of the fixed day and windows and ages built
    // from it are exact to the second.
    now_ = getCurrentTime();
    halcytest::startSettingsWith(R"({"useCloud":0})", contentsWith("", false));
    // user() reads the current user from the delegate, so the child has to be chosen before the
    // nickname and the visits are set.
    AppDelegate::getInstance()->setCurrentUser("kid");
    user()->setNickname("Kiddo");
    halcytest::markHomeVisited(user());
  }

  static PEUser* user() { return AppDelegate::getInstance()->getCurrentUser(); }

  // Returns null when another scene is running after the three frames, so callers assert on the
  // result before they use it.
  HomeScene* openHome() {
    director->replaceScene(HomeScene::createScene());
    frames(3);
    return running();
  }
  static HomeScene* running() { return dynamic_cast<HomeScene*>(PEBaseScene::getRunningBaseScene()); }

  // Looks at direct children only and takes the first label. A badge is a child node with its own
  // label inside, so its text is not mistaken for the caption.
  static engine::Label* captionOf(PEButton* button) {
    for (engine::Node* child : button->getNode()->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    }
    return nullptr;
  }
  static engine::Node* badgeOf(PEButton* button) { return button->getNode()->getChildByName(HomeScene::kBadgeName); }
  // An empty text means either no badge or a badge without a label. Tests that need the badge
  // itself to be absent compare badgeOf with null instead.
  static std::string badgeText(PEButton* button) {
    engine::Node* badge = badgeOf(button);
    if (badge == nullptr) return "";
    for (engine::Node* child : badge->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    }
    return "";
  }
  // Every node of the type below the node, depth first.
  template <class T>
  static void collect(engine::Node* node, std::vector<T*>& found) {
    for (engine::Node* child : node->getChildren()) {
      if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
      collect(child, found);
    }
  }
  time_t now_ = 0;
};

TEST_F(HomeSceneTest, SixTilesTheTitleAndTheMascotsSitOnTheCentredMenu) {
  HomeScene* home = openHome();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->getClassName(), "HomeScene");
  EXPECT_EQ(home->getRootColor(), engine::Color4B(237, 232, 219, 255));
  EXPECT_FALSE(home->areButtonsAtTop());
  const Size content = home->getContentLayer()->getContentSize();
  EXPECT_EQ(content, Size(800, 500));
  engine::Layer* menu = home->getMenuLayer();
  EXPECT_EQ(menu->getContentSize(), Size(800, 431));
  // Centred in the content: (800 - 800) / 2 = 0 across and (500 - 431) / 2 = 34.5 up.
  EXPECT_EQ(menu->getPosition(), Vec2(0, 34.5f));
  EXPECT_EQ(menu->getLocalZOrder(), 100);

  struct TileCase {
    HomeScene::Tile tile;
    const char* caption;
    Vec2 centre;
    float width;
  };
  // Centres are in the menu's own coordinates. The upper row spans 271.5 ± 76, from 195.5 to
  // 347.5, and the lower one 99.5 ± 76, from 23.5 to 175.5, which leaves 20 between the rows.
  const TileCase tiles[] = {
      {HomeScene::NEW_WORK, "New work", {240, 271.5f}, 300},   {HomeScene::MY_STUFF, "My stuff", {560, 271.5f}, 300},
      {HomeScene::REWARDS, "Rewards", {160, 99.5f}, 140},      {HomeScene::PUT_TOGETHER, "Put together", {320, 99.5f}, 140},
      {HomeScene::SHARED_WORKS, "Shared works", {480, 99.5f}, 140}, {HomeScene::PUZZLE, "Puzzle", {640, 99.5f}, 140},
  };
  for (const TileCase& expected : tiles) {
    SCOPED_TRACE(expected.caption);
    PEButton* tile = home->getTile(expected.tile);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getParent(), menu);
    EXPECT_EQ(tile->getPosition(), expected.centre);
    EXPECT_EQ(tile->getNode()->getContentSize(), Size(expected.width, 152));
    engine::Label* caption = captionOf(tile);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), expected.caption);
    // The caption is placed in the tile's coordinates, on the middle line and 7 below the top
    // edge.
    EXPECT_EQ(caption->getPosition(), Vec2(expected.width / 2, 152 - 7));
    EXPECT_EQ(badgeOf(tile), nullptr);
  }
  // The rows' edges: the wide tiles 20 apart, the narrow ones on their edges.
  EXPECT_EQ(home->getTile(HomeScene::NEW_WORK)->getPositionX() - 150, 90);
  EXPECT_EQ(home->getTile(HomeScene::MY_STUFF)->getPositionX() + 150, 710);
  EXPECT_EQ(home->getTile(HomeScene::REWARDS)->getPositionX() - 70, 90);
  EXPECT_EQ(home->getTile(HomeScene::PUZZLE)->getPositionX() + 70, 710);

  engine::Label* title = home->getTitleLabel();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "Menu");
  // With its anchor at the bottom middle, the title stands 30 above the upper row's top edge at
  // 347.5.
  EXPECT_EQ(title->getPosition(), Vec2(400, 377.5f));
  EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0));

  const Vec2 mascots[HomeScene::kMascotCount] = {{14, 105.5f},  {40, 175.5f},  {15, 225.5f}, {29, 285.5f},
                                                 {746, 105.5f}, {726, 195.5f}, {746, 255.5f}};
  for (int i = 0; i < HomeScene::kMascotCount; ++i) {
    SCOPED_TRACE(i);
    PEButton* mascot = home->getMascot(i);
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(mascot->getPosition(), mascots[i]);
    EXPECT_EQ(mascot->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(mascot->pressScale, 1.0f);
    // Only the first mascot has a tap handler. The others are buttons too, but their handler is
    // empty.
    EXPECT_EQ(static_cast<bool>(mascot->onTap), i == 0);
  }
  EXPECT_EQ(home->getMascot(0)->getLocalZOrder(), 1000);

  // The status area names the child.
  ASSERT_NE(home->getStatusTitleLabel(), nullptr);
  EXPECT_EQ(home->getStatusTitleLabel()->getString(), "Kiddo");
  EXPECT_EQ(home->getStatusNumberLabel()->getString(), "0");
  EXPECT_TRUE(home->unlockGestureEnabled);

  // Drawn: the tiles' bands green, the menu on the beige root colour.
  frames(2);
  // The sample lies 30 below the tile's top edge, inside the band. Menu points are converted
  // because the menu is shifted up by 34.5 within the content.
  const Vec2 band = menu->convertToWorldSpace(Vec2(240, 271.5f + 76 - 30));
  EXPECT_TRUE(near(designPixel(band), Rgb{2, 182, 135})) << designPixel(band);
  // 20 in from the tile's left edge and 16 above its bottom, away from the centred caption and the
  // green band.
  const Vec2 body = menu->convertToWorldSpace(Vec2(240 - 130, 271.5f - 60));
  EXPECT_TRUE(near(designPixel(body), Rgb{255, 255, 255})) << designPixel(body);
  // Already a window point: at a height of 20 it is below the menu's lower edge at 34.5, so the
  // root colour shows.
  EXPECT_TRUE(near(designPixel(Vec2(400, 20)), Rgb{237, 232, 219})) << designPixel(Vec2(400, 20));
}

TEST_F(HomeSceneTest, TheStatusCountsTheStarsOfTheShippedContentOnly) {
  PEProjectDatabase* projects = AppDelegate::getInstance()->getProjectDatabase();
  ASSERT_NE(projects, nullptr);
  struct Starred {
    int id;
    int stars;
  };
  // The ids lie on both sides of the end of the shipped range. The first two count, 3 + 2 = 5,
  // while the stars of the two from 20000001 up are left out.
  for (const Starred& starred : {Starred{10, 3}, Starred{19999999, 2}, Starred{20000001, 3}, Starred{30000005, 1}}) {
    PEProjectDatabase::Project project;
    project.id = starred.id;
    project.star = starred.stars;
    ASSERT_TRUE(projects->insertProject(project));
  }
  HomeScene* home = openHome();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->getStatusNumberLabel()->getString(), "5");
}

// A lesson opened from the menu is given a new menu as its next scene when it
// opens, before it gives its stars; the menu shows the stars once it is on
// screen, and again after a page pushed over it gave more.
TEST_F(HomeSceneTest, TheStatusShowsTheStarsHeldWhenTheMenuComesOnScreen) {
  PEProjectDatabase* projects = AppDelegate::getInstance()->getProjectDatabase();
  ASSERT_NE(projects, nullptr);
  PEProjectDatabase::Project lesson;
  lesson.id = 10000011;
  ASSERT_TRUE(projects->insertProject(lesson));
  // The stars held at the start are the baseline, so the expected numbers are differences: 3 more
  // after the lesson, then 2 more after the pushed page, 5 in all.
  const int before = projects->countStarsInRange(0, HomeScene::kLastShippedProjectId);
  engine::Scene* ahead = HomeScene::createScene();
  // The scene is built before the stars are given and is not yet on screen. The extra reference
  // keeps it alive until replaceScene has taken it, and the release afterwards balances it.
  ahead->retain();
  ASSERT_TRUE(projects->updateProjectStar(lesson.id, 3));
  director->replaceScene(ahead);
  ahead->release();
  frames(3);
  HomeScene* home = running();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->getStatusNumberLabel()->getString(), std::to_string(before + 3));

  // Pushing an empty scene takes the menu off screen without destroying it. The pop brings the
  // same object back, so a number set only when the menu is built would stay at the old value.
  director->pushScene(engine::Scene::create());
  frames(2);
  PEProjectDatabase::Project next;
  next.id = 10000021;
  next.star = 2;
  ASSERT_TRUE(projects->insertProject(next));
  director->popScene();
  frames(3);
  EXPECT_EQ(running(), home);
  EXPECT_EQ(home->getStatusNumberLabel()->getString(), std::to_string(before + 5));
}

TEST_F(HomeSceneTest, TheCornerButtonFollowsTheClassroomAndCountsOpenAssignments) {
  struct Case {
    const char* name;
    const char* classroom;
    std::vector<const char*> states;
    const char* badge;
  };
  // Work handed in or returned is not open, while created and reclaimed work is, so the last row
  // counts 2 of 3. A count of zero gives no badge instead of a "0", and without a classroom open
  // work is not shown at all.
  const Case cases[] = {
      {"no classroom", "", {"CREATED"}, ""},
      {"classroom, nothing open", "room", {"TURNED_IN", "RETURNED"}, ""},
      {"classroom, two open", "room", {"CREATED", "TURNED_IN", "RECLAIMED_BY_STUDENT"}, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user()->setClassroomId(c.classroom);
    std::vector<PEUser::CourseWork> works;
    for (const char* state : c.states) {
      PEUser::CourseWork work;
      work.submissionState = state;
      works.push_back(work);
    }
    user()->setAssignments(works);
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    // An empty classroom id means the child is in no classroom.
    const bool classroom = *c.classroom != '\0';
    PEButton* corner = classroom ? home->getAssignmentButton() : home->getRecommendButton();
    ASSERT_NE(corner, nullptr);
    // The two buttons share one corner, so the getter of the one that was not made has to return
    // null.
    EXPECT_EQ(classroom ? home->getRecommendButton() : home->getAssignmentButton(), nullptr);
    EXPECT_EQ(corner->getParent(), home->getContentLayer());
    EXPECT_EQ(corner->getNode()->getContentSize(), Size(86, 86));
    // Half of 86 in from the right and the top, which puts the button flush in the corner.
    EXPECT_EQ(corner->getPosition(), Vec2(800 - 43, 500 - 43));
    EXPECT_EQ(captionOf(corner)->getString(), classroom ? "Assignments" : "Recommended");
    EXPECT_EQ(captionOf(corner)->getColor(),
              classroom ? engine::Color3B(30, 40, 34) : engine::Color3B::WHITE);
    EXPECT_EQ(badgeText(corner), c.badge);
    if (*c.badge != '\0') {
      engine::Node* badge = badgeOf(corner);
      const Size s = badge->getContentSize();
      // Taken as the badge's centre, this puts its left edge 8 outside the button and its top edge
      // 4 below the button's top, however wide the number makes it.
      EXPECT_EQ(badge->getPosition(), Vec2(s.width / 2 - 8, 86 - s.height / 2 - 4));
      EXPECT_EQ(s.height, 20);  // twice the font size
    }
    screenshot(std::string("home_corner_") + (classroom ? (*c.badge ? "assignments_badge" : "assignments") : "recommended"));
  }
}

TEST_F(HomeSceneTest, SharedWorksTakesTouchesOnlyWhenSignedInAndAllowedToShare) {
  struct Case {
    bool signedIn;
    bool allowed;
  };
  // Neither being signed in nor being allowed to share is enough alone; only the last row enables
  // the tile. The other two dim it to an opacity of 60 out of 255.
  for (const Case& c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(c.signedIn) + std::to_string(c.allowed));
    user()->setSignedIn(c.signedIn);
    user()->setAllowSharing(c.allowed);
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    PEButton* shared = home->getTile(HomeScene::SHARED_WORKS);
    EXPECT_EQ(shared->isEnabled(), c.signedIn && c.allowed);
    EXPECT_EQ(shared->getNode()->getOpacity(), c.signedIn && c.allowed ? 255 : 60);
    EXPECT_TRUE(home->getTile(HomeScene::MY_STUFF)->isEnabled());
  }
  user()->setSignedIn(false);
}

// A child who taps the dimmed tile is told why it takes them nowhere.
TEST_F(HomeSceneTest, ADimmedSharedWorksTileSaysWhyWhenTapped) {
  struct Case {
    const char* name;
    bool network;
    bool signedIn;
    bool allowed;
    const char* title;
    const char* message;
  };
  // The first reason that applies is the one given: the offline row is also signed out, yet it
  // says there is no network. The sharing refusal carries the tile's own name as its title, the
  // other two "Error".
  const Case cases[] = {
      {"offline", false, false, true, "Error", "No network"},
      {"online, signed out", true, false, true, "Error", "Not signed in"},
      {"sharing not allowed", true, true, false, "Shared works", "Check with your parents/teacher!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The online row turns on both the cloud in the settings and the network in the environment;
    // the offline row turns off both. Both are set before the menu is opened.
    if (c.network) {
      halcytest::startSettingsWith(R"({"useCloud":1,"apiBaseUrl":"http://127.0.0.1:9"})", contentsWith("", false));
    } else {
      halcytest::startSettingsWith(R"({"useCloud":0})", contentsWith("", false));
    }
    ::setenv("HALCY_NETWORK", c.network ? "online" : "offline", 1);
    user()->setSignedIn(c.signedIn);
    user()->setAllowSharing(c.allowed);
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    PEButton* shared = home->getTile(HomeScene::SHARED_WORKS);
    ASSERT_FALSE(shared->isEnabled());
    // The disabled tile does not take the tap itself. This separate node stands over it and opens
    // the dialog, and it exists only while the tile is disabled.
    ASSERT_NE(home->getSharedWorksRefusal(), nullptr);
    tapNode(shared);
    ASSERT_NE(home->dialogBox, nullptr);
    ASSERT_NE(home->dialogBox->titleLabel, nullptr);
    ASSERT_NE(home->dialogBox->messageLabel, nullptr);
    EXPECT_EQ(home->dialogBox->titleLabel->getString(), c.title);
    EXPECT_EQ(home->dialogBox->messageLabel->getString(), c.message);
    EXPECT_EQ(running(), home) << "the menu stays";
    if (!c.network && !c.signedIn) screenshot("home_shared_works_offline");
    // The dialog is closed and given two frames to go before the next row replaces the menu.
    home->endDialog();
    frames(2);
  }
  // An enabled tile has nothing over it.
  halcytest::startSettingsWith(R"({"useCloud":1,"apiBaseUrl":"http://127.0.0.1:9"})", contentsWith("", false));
  user()->setSignedIn(true);
  user()->setAllowSharing(true);
  HomeScene* home = openHome();
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->getTile(HomeScene::SHARED_WORKS)->isEnabled());
  EXPECT_EQ(home->getSharedWorksRefusal(), nullptr);
  user()->setSignedIn(false);
  ::unsetenv("HALCY_NETWORK");
}

TEST_F(HomeSceneTest, SpecialContentBadgesNeedTheUsersChoiceTheListAndACurrentLesson) {
  // The clock stands still, so edges one second apart, such as t - 1 and t, cannot shift while the
  // menu is being opened.
  const int64_t t = static_cast<int64_t>(now_);
  struct Case {
    const char* name;
    int allowTieUp;  // -1: never chosen
    bool list;
    std::string lessons;
    bool putTogether;
    bool newWork;
  };
  // The badge on "Put together" needs the user's consent and the special list. The one on "New
  // work" needs both of these and a lesson that is current. Having never chosen counts as a no.
  // One current lesson is enough, even after one that has ended: in the row with two, the second
  // began 5 seconds ago and has no end.
  const Case cases[] = {
      {"never chosen", -1, true, lesson(1, 0, 0), false, false},
      {"not allowed", 0, true, lesson(1, 0, 0), false, false},
      {"no special list", 1, false, lesson(1, 0, 0), false, false},
      {"open window", 1, true, lesson(1, 0, 0), true, true},
      {"inside its window", 1, true, lesson(1, t - 60, t + 60), true, true},
      {"window edges are inclusive", 1, true, lesson(1, t, t), true, true},
      {"ended", 1, true, lesson(1, 0, t - 1), true, false},
      {"not begun", 1, true, lesson(1, t + 1, 0), true, false},
      {"a later lesson is current", 1, true, lesson(1, 0, t - 1) + "," + lesson(2, t - 5, 0), true, true},
      {"no lessons", 1, true, "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    halcytest::startSettingsWith(R"({"useCloud":0})", contentsWith(c.lessons, c.list));
    user()->setAllowTieUp(c.allowTieUp);
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(badgeText(home->getTile(HomeScene::PUT_TOGETHER)), c.putTogether ? "Special content" : "");
    EXPECT_EQ(badgeText(home->getTile(HomeScene::NEW_WORK)), c.newWork ? "Special content" : "");
    for (HomeScene::Tile other : {HomeScene::MY_STUFF, HomeScene::REWARDS, HomeScene::SHARED_WORKS, HomeScene::PUZZLE}) {
      EXPECT_EQ(badgeOf(home->getTile(other)), nullptr);
    }
    if (c.newWork) {
      engine::Node* badge = badgeOf(home->getTile(HomeScene::NEW_WORK));
      // The centre is on the tile's top edge at 152, so a badge 14 high reaches from 145 to 159.
      // Its left edge sticks out 10 beyond the tile.
      EXPECT_EQ(badge->getPosition(), Vec2(badge->getContentSize().width / 2 - 10, 152));
      EXPECT_EQ(badge->getContentSize().height, 14);
    }
  }
}

TEST_F(HomeSceneTest, TheSettingsButtonIsTintedByRoleAndCarriesTheUnreadNotices) {
  struct RoleCase {
    int role;
    engine::Color3B frame;
    engine::Color3B label;
  };
  const RoleCase roles[] = {
      {PEUser::RoleStudent, engine::Color3B::WHITE, engine::Color3B(30, 40, 34)},
      {PEUser::RoleTeacher, engine::Color3B(250, 126, 104), engine::Color3B::WHITE},
      {PEUser::RoleDeveloper, engine::Color3B(104, 126, 250), engine::Color3B::WHITE},
  };
  for (const RoleCase& c : roles) {
    SCOPED_TRACE(c.role);
    // The tint is checked on a menu opened after the role is set, so each row gets its own.
    user()->forceRole(c.role);
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    PEButton* settings = home->getSettingsButton();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->consumesTouch);
    EXPECT_EQ(settings->getPosition(), Vec2(800 - 30, 30));
    engine::Node* node = settings->getNode();
    engine::Node* frameNode = node->getChildByName(HomeScene::kSettingsFrameName);
    engine::Node* icon = node->getChildByName(HomeScene::kSettingsIconName);
    auto* label = dynamic_cast<engine::Label*>(node->getChildByName(HomeScene::kSettingsLabelName));
    ASSERT_NE(frameNode, nullptr);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(frameNode->getColor(), c.frame);
    EXPECT_EQ(label->getColor(), c.label);
    EXPECT_EQ(label->getString(), "Parents\nTeachers");
    EXPECT_EQ(frameNode->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(frameNode->getPosition(), Vec2(0, 60));
    // The content size is the size before scaling, so it is multiplied by the scale to get the
    // width on screen.
    EXPECT_NEAR(frameNode->getContentSize().width * frameNode->getScaleX(), 74, 0.01f);
    EXPECT_EQ(icon->getPosition(), Vec2(34, 33));
    EXPECT_EQ(label->getPosition(), Vec2(34, 30));
    // No notice has been inserted yet, and without unread ones there is no badge.
    EXPECT_EQ(badgeOf(settings), nullptr);
  }
  user()->forceRole(PEUser::RoleStudent);

  // Notices: a fresh one makes the badge pulse, one 14 days old leaves it still.
  struct NoticeCase {
    const char* name;
    int64_t updatedAgo;
    bool pulses;
  };
  PENoticeManager* notices = user()->getNoticeManager();
  ASSERT_NE(notices, nullptr);
  int id = 1;
  // The old notice has to come first because notices stay from one row to the next. The limit is
  // strict: an age of 1209600 seconds leaves the badge still, 1209599 makes it pulse. In the
  // second row both are unread, and the fresh one is enough for the pulse.
  for (const NoticeCase& c : {NoticeCase{"old", 14 * 86400, false}, NoticeCase{"fresh", 14 * 86400 - 1, true}}) {
    SCOPED_TRACE(c.name);
    picojson::object notice;
    // Members come as texts, as the server's replies are read.
    notice["id"] = picojson::value(std::to_string(id++));
    notice["target"] = picojson::value("0");
    notice["updated_at"] = picojson::value(std::to_string(now_ - c.updatedAgo));
    notice["body_en"] = picojson::value("Hello");
    notice["body_ja"] = picojson::value("こんにちは");
    ASSERT_TRUE(notices->insertNotice(notice));
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    engine::Node* badge = badgeOf(home->getSettingsButton());
    ASSERT_NE(badge, nullptr);
    // The id has already been moved on, so id - 1 is the number inserted so far: "1" in the first
    // row and "2" in the second.
    EXPECT_EQ(badgeText(home->getSettingsButton()), std::to_string(id - 1));
    // The pulse is an action running on the badge, so a still badge has none.
    EXPECT_EQ(badge->getNumberOfRunningActions() > 0, c.pulses);
    const Size s = badge->getContentSize();
    EXPECT_EQ(badge->getPosition(), Vec2(s.width / 2 + 2, 60 - s.height / 2 - 2));
  }
}

TEST_F(HomeSceneTest, TheGreenMascotTellsTheWholeMinutesLeftOfTheDailyLimit) {
  PEUsageManager* usage = user()->getUsageManager();
  ASSERT_NE(usage, nullptr);
  struct Case {
    const char* name;
    int32_t limit;
    int32_t played;
    const char* said;  // null: nothing
  };
  // What is left is rounded down to whole minutes and does not go below zero: 1800 - 600 = 1200
  // seconds are 20 minutes, 1 second is 0 minutes, and 600 seconds over the limit are also 0. A
  // limit of zero means there is none, and the mascot says nothing.
  const Case cases[] = {
      {"no limit", 0, 600, nullptr},
      {"twenty minutes left", 1800, 600, "20 minutes left"},
      {"one second short of the limit", 1800, 1799, "0 minutes left"},
      {"beyond the limit", 1800, 2400, "0 minutes left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user()->setTimeOverInSec(c.limit);
    // Today's play is made to start this many seconds before the stopped clock, so the time used
    // comes out exactly as in the table.
    usage->resetToday(now_ - c.played);
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    // The other mascots do nothing.
    tapNode(home->getMascot(3));
    EXPECT_EQ(home->getMascot(3)->getChildByName("speech"), nullptr);
    PEButton* green = home->getMascot(0);
    tapNode(green);
    engine::Node* speech = green->getChildByName("speech");
    if (c.said == nullptr) {
      EXPECT_EQ(speech, nullptr);
      continue;
    }
    ASSERT_NE(speech, nullptr);
    std::vector<engine::Label*> labels;
    // The text may sit at any depth inside the speech node, so all labels below it are gathered
    // and one of them has to match.
    collect(speech, labels);
    bool found = false;
    for (engine::Label* label : labels) found = found || label->getString() == c.said;
    EXPECT_TRUE(found) << c.said;
  }
  user()->setTimeOverInSec(0);
}

TEST_F(HomeSceneTest, EscapeSignsTheChildOutAndFadesToThePlayerList) {
  HomeScene* home = openHome();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->getBackButton(), nullptr);
  EXPECT_EQ(home->getBackButton()->getNode()->getContentSize(), Size(60, 60));
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  // After two frames the fade is still running and the transition is the director's scene. The 70
  // frames that follow let it finish, so the player list can be checked.
  frames(2);
  EXPECT_NE(dynamic_cast<engine::TransitionScene*>(director->getRunningScene()), nullptr);
  frames(70);
  ASSERT_NE(PEBaseScene::getRunningBaseScene(), nullptr);
  EXPECT_EQ(PEBaseScene::getRunningBaseScene()->getClassName(), "WelcomeExistingPlayerScene");
  EXPECT_FALSE(user()->isSignedIn());
}

TEST_F(HomeSceneTest, TheBackButtonLeavesTheSameWay) {
  HomeScene* home = openHome();
  ASSERT_NE(home, nullptr);
  tapNode(home->getBackButton());
  // The same 2 + 70 frames as after the escape key, here without a look at the fade in between.
  frames(72);
  ASSERT_NE(PEBaseScene::getRunningBaseScene(), nullptr);
  EXPECT_EQ(PEBaseScene::getRunningBaseScene()->getClassName(), "WelcomeExistingPlayerScene");
}

TEST_F(HomeSceneTest, TheUnlockGestureOpensTheRoleMenuWhoseChoiceRebuildsTheMenu) {
  // Quadrant points clear of the tiles and buttons: 1 top left, 2 top right,
  // 3 bottom left, 4 bottom right.
  const Vec2 quadrants[5] = {{}, {300, 460}, {600, 460}, {300, 25}, {600, 25}};
  // Taps the first upTo steps of the sequence. After the step with index pauseAfter the clock
  // jumps to 9 seconds past now_; with -1 no step matches and all taps fall at the same moment.
  auto gesture = [&](HomeScene* home, int upTo, int pauseAfter) {
    const engine::Node* content = home->getContentLayer();
    for (int i = 0; i < upTo; ++i) {
      tapAt(content->convertToWorldSpace(quadrants[PEBaseScene::kUnlockSequence[i]]), 10 + i);
      if (i == pauseAfter) setMockTime(formatDateTime(now_ + 9));
    }
  };
  struct Case {
    const char* name;
    int tag;
    int role;
  };
  // The roles go from the highest number down, so the later rows also show that choosing a lower
  // role lowers the maximum role with it.
  for (const Case& c : {Case{"Developer", HomeScene::kDeveloperTag, 2}, Case{"Teacher", HomeScene::kTeacherTag, 1},
                        Case{"Student", HomeScene::kStudentTag, 0}}) {
    SCOPED_TRACE(c.name);
    setMockTime(kNow);
    HomeScene* home = openHome();
    ASSERT_NE(home, nullptr);
    // The list of open boxes is shared by all dialogs, so the test compares with the number open
    // before the gesture instead of assuming zero.
    const size_t boxes = PEDialogBox::openDialogBoxes.size();
    gesture(home, 16, -1);
    ASSERT_EQ(PEDialogBox::openDialogBoxes.size(), boxes + 1);
    PEDialogBox* roles = PEDialogBox::openDialogBoxes.back();
    std::vector<std::string> labels;
    engine::MenuItem* chosen = nullptr;
    std::vector<engine::MenuItem*> items;
    collect(roles, items);
    for (engine::MenuItem* item : items) {
      labels.push_back(std::to_string(item->getTag()));
      if (item->getTag() == c.tag) chosen = item;
    }
    // The items are found in child order, so this checks their order in the box as well as which
    // ones there are.
    EXPECT_EQ(labels, (std::vector<std::string>{"1346", "1345", "1347"}));
    ASSERT_NE(chosen, nullptr);
    if (c.role == 2) screenshot("home_role_menu");
    tapNode(chosen);
    frames(2);
    EXPECT_EQ(user()->getRole(), c.role);
    EXPECT_EQ(user()->getMaxRole(), c.role);
    HomeScene* rebuilt = running();
    ASSERT_NE(rebuilt, nullptr);
    // The choice closes the box and puts a new menu in place of the old one, which must not be
    // used from here on.
    EXPECT_NE(rebuilt, home);
    EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes);
  }

  // The same taps spread over more than eight seconds open nothing.
  setMockTime(kNow);
  HomeScene* home = openHome();
  const size_t boxes = PEDialogBox::openDialogBoxes.size();
  // The clock jumps after the eighth tap, so the other eight come 9 seconds later and the sequence
  // as a whole takes too long.
  gesture(home, 16, 7);
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes);
  EXPECT_EQ(running(), home);
}

TEST_F(HomeSceneTest, AResizeKeepsTheMenuCentredAndTheButtonsInTheCorners) {
  // Without a classroom the corner holds the recommend button, which is measured below; with one
  // its getter would return null.
  user()->setClassroomId("");
  HomeScene* home = openHome();
  ASSERT_NE(home, nullptr);
  resizeWindow(1600, 800);
  frames(2);
  const Size content = home->getContentLayer()->getContentSize();
  // The same centring as in the first test, now worked out from the content size after the resize
  // instead of fixed numbers.
  EXPECT_EQ(home->getMenuLayer()->getPosition(), Vec2((content.width - 800) / 2, (content.height - 431) / 2));
  // The buttons go out to the window's edges beyond the root column.
  const Size screen = home->getContentSize();
  // Measured in world coordinates, since the button's own position is relative to the content
  // layer and the edges to compare with are the window's.
  const engine::Rect corner = worldBox(home->getRecommendButton());
  EXPECT_NEAR(corner.getMaxX(), screen.width, 0.5f);
  EXPECT_NEAR(corner.getMaxY(), screen.height, 0.5f);
  const engine::Rect settings = worldBox(home->getSettingsButton());
  EXPECT_NEAR(settings.getMaxX(), screen.width, 0.5f);
  EXPECT_NEAR(settings.getMinY(), 0, 0.5f);
  screenshot("home_resized");
}

TEST_F(HomeSceneTest, ScreenshotsInBothLanguages) {
  // The first pair shows the plain menu as SetUp leaves it. The callback opens a new menu, so the
  // pictures after the changes below show the new state.
  screenshotsInBothLanguages("home_menu", [this] { openHome(); });
  // A teacher in a classroom with open work, unread notices and special content.
  halcytest::startSettingsWith(R"({"useCloud":0})", contentsWith(lesson(1, 0, 0), true));
  user()->setAllowTieUp(1);
  user()->forceRole(PEUser::RoleTeacher);
  user()->setClassroomId("room");
  PEUser::CourseWork open;
  open.submissionState = "CREATED";
  // The same work three times is enough, because the badge counts entries by their state.
  user()->setAssignments({open, open, open});
  picojson::object notice;
  notice["id"] = picojson::value("1");
  // Updated at this very moment, so the notice counts as fresh and its badge pulses.
  notice["updated_at"] = picojson::value(std::to_string(now_));
  notice["body_en"] = picojson::value("Hello");
  notice["body_ja"] = picojson::value("こんにちは");
  user()->getNoticeManager()->insertNotice(notice);
  screenshotsInBothLanguages("home_menu_teacher_classroom", [this] { openHome(); });
  user()->forceRole(PEUser::RoleStudent);
}

}  // namespace
}  // namespace uitest
