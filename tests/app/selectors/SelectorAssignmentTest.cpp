// The assignments list: the strip of each classroom state, its own per-page
// setting with the shared search, sort and pages, the extra room under a
// list of more than one row, and a full load that asks the classroom once
// however often the sync button is pressed.
#include "app/selectors/SelectorFixture.h"
#include "online/PEUser.h"
#include "selectors/HomeProjectSelectorAssignment.h"
#include "selectors/ProjectTile.h"
#include "support/ApiTestServer.h"
#include "support/LoopbackApi.h"
#include "ui/PEInputBox.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

// Compared with the paths in the server's journal, to count how often the classroom was really
// asked.
constexpr const char* kCourseWorksPath = "/api/v1/google_classroom_course_works";

// Adds a local API server and ready-made assignments to the selector fixture. Tests of the list
// alone write the assignments and load them quietly; tests of the full load call joinClassroom
// first and set the course works the server will answer with.
class SelectorAssignmentTest : public SelectorTest {
 protected:
  void TearDown() override {
    // The server stops while frames can still run. Two of them pass before the loopback API is
    // left and the base fixture is torn down.
    server.stop();
    frames(2);
    halcytest::leaveLoopbackApi();
    SelectorTest::TearDown();
  }

  HomeProjectSelectorAssignment* makeAssignments() {
    HomeProjectSelectorAssignment* made =
        HomeProjectSelectorAssignment::create(screen->getRootLayer(), screen->getContentLayer(), Size(760, 480));
    EXPECT_NE(made, nullptr);
    if (made != nullptr) made->setPosition(20, 10);
    return made;
  }
  HomeProjectSelectorAssignment* loadedAssignments() {
    HomeProjectSelectorAssignment* made = makeAssignments();
    // true asks for the quiet load, which reads the list written on the device and leaves the
    // classroom alone. false, used further down, is the full load.
    EXPECT_TRUE(load(made, true));
    frames(2);
    return made;
  }
  // Assignment works in the given submission states, listed as the
  // classroom import leaves them.
  static void writeAssignments(const std::vector<std::pair<std::string, std::string>>& namesAndStates) {
    std::vector<Work> works;
    // Raised before use, so the first work gets 20000101 and with it the assignment "cw20000101"
    // and the submission "s20000101".
    int id = 20000100;
    for (const auto& [name, state] : namesAndStates) {
      works.push_back({++id, name, {},
                       R"(,"assignmentId":"cw)" + std::to_string(id) + R"(","submissionId":"s)" + std::to_string(id) +
                           R"(","submissionState":")" + state + "\""});
    }
    writeWorks("assignments", works);
  }
  // Finds the strip by size, as the first button on the tile taller than 30 points, so another
  // button of that height could be mistaken for it. The result is null when the work is not listed
  // or has no such button.
  static PEButton* stripOf(HomeProjectSelector* list, const std::string& name) {
    PEProjectRef* found = projectNamed(list, name);
    if (found == nullptr) return nullptr;
    std::vector<PEButton*> buttons;
    collect(list->findProjectButton(found)->getNode(), buttons);
    for (PEButton* button : buttons) {
      if (button->getContentSize().height > 30) return button;
    }
    return nullptr;
  }

  // Signed in against the API test server, in a classroom.
  void joinClassroom() {
    // The API address is switched before signing in, so that what follows talks to the test
    // server. The classroom is not undone in TearDown; a test that joins one clears it at its end.
    halcytest::useLoopbackApi(server.baseUrl());
    user()->setSignedIn(true);
    picojson::object classroom;
    classroom["classroom_id"] = picojson::value(std::string("room"));
    user()->setClassroom(classroom);
  }

  halcytest::ApiTestServer server;
};

TEST_F(SelectorAssignmentTest, EachClassroomStateHasItsStrip) {
  writeAssignments({{"Essay", "CREATED"},
                    {"Poem", "RECLAIMED_BY_STUDENT"},
                    {"Map", "TURNED_IN"},
                    {"Song", "RETURNED"}});
  HomeProjectSelectorAssignment* list = loadedAssignments();
  const struct {
    const char* name;
    const char* text;
    bool enabled;
  } cases[] = {{"Essay", "Turn in", true}, {"Poem", "Turn in", true}, {"Map", "Reclaim", true},
               {"Song", "Completed", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PEButton* strip = stripOf(list, c.name);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(showsText(strip, c.text));
    EXPECT_EQ(strip->isEnabled(), c.enabled);
    // A finished assignment keeps its strip but shows it faded, at 60 of 255, and disabled.
    EXPECT_EQ(strip->getNode()->getOpacity(), c.enabled ? 255 : 60);
    EXPECT_EQ(strip->getContentSize().width, 110);
    PEButton* tile = list->findProjectButton(projectNamed(list, c.name));
    EXPECT_EQ(tile->getContentSize(), Size(170, 188));
  }
  // The settings button asks for the project's menu.
  PEButton* tile = list->findProjectButton(projectNamed(list, "Essay"));
  std::vector<PEButton*> buttons;
  collect(tile->getNode(), buttons);
  PEButton* settings = nullptr;
  for (PEButton* button : buttons) {
    // Known only by its place: 16 points in from the right edge of the 170-point tile, so at x
    // 154.
    if (button->getPosition() == Vec2(170 - 16, 84)) settings = button;
  }
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->getUserObject(), projectNamed(list, "Essay"));
  EXPECT_EQ(settings->touchMargin, 20);
}

TEST_F(SelectorAssignmentTest, ItsOwnPerPageSettingWithTheSharedSearchSortAndPages) {
  // The two settings differ so that a mix-up shows: with 50 all five works would fit on one page,
  // with 2 they need three.
  user()->setPerPageAssignments(2);
  user()->setPerPageMyWorks(50);
  writeAssignments({{"Essay", "CREATED"}, {"Poem", "CREATED"}, {"Map", "CREATED"}, {"Song", "RETURNED"},
                    {"Story", "CREATED"}});
  HomeProjectSelectorAssignment* list = loadedAssignments();
  EXPECT_EQ(list->getItemsPerPage(), 2);
  EXPECT_EQ(manager->getTotalPages(), 3);
  EXPECT_EQ(cardNames(list), (std::vector<std::string>{"Essay", "Poem"}));
  EXPECT_FALSE(list->getPrevPageButton()->isEnabled());
  EXPECT_TRUE(list->getNextPageButton()->isEnabled());

  list->getNextPageButton()->tap();
  // The tap only starts the load, so the cards are read after it has ended and two more frames
  // have run.
  ASSERT_TRUE(frameUntil([list] { return !list->isLoading(); }));
  frames(2);
  EXPECT_EQ(cardNames(list), (std::vector<std::string>{"Map", "Song"}));
  EXPECT_TRUE(list->getPrevPageButton()->isEnabled());

  // By name across every assignment, from page 1.
  manager->setSortBy(2);
  // The second page was showing before. By name the works are Essay, Map, Poem, Song, Story, so
  // the first two prove both the new order and the return to page 1.
  ASSERT_TRUE(load(list, true));
  frames(2);
  EXPECT_EQ(cardNames(list), (std::vector<std::string>{"Essay", "Map"}));

  list->getSearchBox()->setText("o");
  // The search is sent by dismissing the keyboard. "o" is found in Poem, Song and Story, which
  // makes two pages of two, still sorted by name.
  list->getSearchBox()->onKeyboardDismissed();
  ASSERT_TRUE(frameUntil([list] { return !list->isLoading(); }));
  frames(2);
  EXPECT_EQ(cardNames(list), (std::vector<std::string>{"Poem", "Song"}));
  EXPECT_EQ(manager->getTotalPages(), 2);
  EXPECT_EQ(list->getSearchBox()->getText(), "o");
}

TEST_F(SelectorAssignmentTest, FourOrMoreTilesLeaveRoomUnderTheLastRow) {
  // The two sides of the limit: three tiles make one row without extra room, a fourth starts a
  // second row and brings it.
  for (size_t count : {3u, 4u}) {
    SCOPED_TRACE(count);
    std::vector<std::pair<std::string, std::string>> works;
    for (size_t i = 0; i < count; ++i) works.push_back({"Work " + std::to_string(i), "CREATED"});
    writeAssignments(works);
    HomeProjectSelectorAssignment* list = loadedAssignments();
    ASSERT_EQ(list->getItems().size(), count);
    const float view = list->getScrollingLayer()->getContentSize().height;
    // Rows of 188-point tiles with 20 points around them.
    const float rows = count > 3 ? 2 : 1;
    // One row needs 208 + 20 = 228 points, two rows 2 * 208 + 20 = 436.
    const float needed = rows * (188 + 20) + 20;
    EXPECT_EQ(list->getItemOffset(), count > 3 ? 100 : 0);
    // The scroll area is at least as high as the view, and the 100 points come on top of that, so
    // there is room to scroll even where both rows would fit.
    EXPECT_NEAR(list->getScrollingLayer()->getScrollRect().size.height,
                std::max(view, needed) + (count > 3 ? 100 : 0), 0.01f);
    // The next round puts its own list on the same layers, so this one has to go first.
    list->removeFromParent();
  }
}

TEST_F(SelectorAssignmentTest, AFullLoadAsksTheClassroomOnceHoweverOftenItIsPressed) {
  joinClassroom();
  // The work that the course work below refers to by folder and id has to be on the device before
  // the load.
  writeWorks("projects", {{20000071, "Essay", {{"name", "Essay"}}, ""}});
  server.changeState([](halcytest::ApiState& api) {
    api.courseWorks = {{"cw1", "s1", "CREATED", "projects", "20000071", "Essay", "", ""}};
  });
  HomeProjectSelectorAssignment* list = makeAssignments();
  list->loadSelectors(false);
  // The dialog box is there as long as a full load runs, and its going away is what the tests wait
  // for.
  ASSERT_NE(list->loadingDialogBox, nullptr);
  // The sync button pressed again while the first load runs.
  list->loadSelectors(false);
  list->reload(false);
  // Neither the repeated load nor the reload may start a second fetch while the first is
  // unanswered.
  EXPECT_EQ(list->getFetchCount(), 1);
  ASSERT_TRUE(halcytest::framesUntilAnswered([this] { frame(); },
                                             [list] { return list->loadingDialogBox == nullptr; }));
  frames(3);
  size_t asked = 0;
  // Counted at the server as well, so a request that went past the list's own counter would still
  // be noticed.
  for (const halcytest::ApiRequest& request : server.journal()) asked += request.path == kCourseWorksPath;
  EXPECT_EQ(asked, 1u);
  EXPECT_FALSE(list->isLoading());
  user()->clearClassroom();
}

TEST_F(SelectorAssignmentTest, AFullLoadShowsTheFetchedCourseWorksAsTheirTiles) {
  joinClassroom();
  // Two shared works the teacher handed out; a third course work names a
  // work that is not on this device and cannot become an assignment.
  writeWorks("works", {{30000071, "Rocket", {{"name", "Rocket"}}, ""}, {30000072, "Garden", {{"name", "Garden"}}, ""}});
  server.changeState([](halcytest::ApiState& api) {
    api.courseWorks = {{"cw1", "s1", "CREATED", "works", "30000071", "Rocket task", "", ""},
                       {"cw2", "s2", "TURNED_IN", "works", "30000072", "Garden task", "", ""},
                       {"cw3", "s3", "CREATED", "works", "30000099", "Missing task", "", ""}};
  });
  // A tile of an earlier load, which the full load does not keep.
  writeAssignments({{"Old", "CREATED"}});
  HomeProjectSelectorAssignment* list = loadedAssignments();
  ASSERT_EQ(cardNames(list), (std::vector<std::string>{"Old"}));

  const auto fullLoad = [&] {
    list->loadSelectors(false);
    EXPECT_TRUE(halcytest::framesUntilAnswered([this] { frame(); },
                                               [list] { return list->loadingDialogBox == nullptr; }));
    frames(3);
  };
  fullLoad();
  // Two of three course works: the one whose work is missing is skipped without stopping the
  // others, and the tile "Old" is gone.
  ASSERT_EQ(list->getItems().size(), 2u);
  const struct {
    const char* name;
    const char* assignment;
    const char* strip;
  } cases[] = {{"Rocket task", "cw1", "Turn in"}, {"Garden task", "cw2", "Reclaim"}};
  std::vector<int> ids;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PEProjectRef* project = projectNamed(list, c.name);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->assignmentId, c.assignment);
    EXPECT_EQ(project->getSelectorName(), "assignments");
    // Kept to compare with the ids after the second full load.
    ids.push_back(project->id);
    // The shared work's project was copied into the assignment's own folder.
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(
        AppDelegate::getInstance()->getProjectJsonPath(folderOf(project->id, "assignments"))));
    PEButton* strip = stripOf(list, c.name);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(showsText(strip, c.strip));
    EXPECT_TRUE(strip->isEnabled());
  }
  EXPECT_NE(ids[0], ids[1]);

  // The next full load lists the same projects again, with the states the
  // classroom gives now, and a quiet load reads them back from the list.
  server.changeState([](halcytest::ApiState& api) {
    // Both states change, and with them the strips: cw1 goes from "Turn in" to "Completed", cw2
    // from "Reclaim" to "Turn in".
    api.courseWorks = {{"cw1", "s1", "RETURNED", "works", "30000071", "Rocket task", "", ""},
                       {"cw2", "s2", "RECLAIMED_BY_STUDENT", "works", "30000072", "Garden task", "", ""}};
  });
  fullLoad();
  ASSERT_EQ(list->getItems().size(), 2u);
  // The same ids show that the course works were matched with the assignments made before. New ids
  // would mean that the shared works had been copied a second time.
  EXPECT_EQ(projectNamed(list, "Rocket task")->id, ids[0]);
  EXPECT_EQ(projectNamed(list, "Garden task")->id, ids[1]);
  EXPECT_TRUE(showsText(stripOf(list, "Rocket task"), "Completed"));
  EXPECT_TRUE(showsText(stripOf(list, "Garden task"), "Turn in"));
  ASSERT_TRUE(load(list, true));
  frames(2);
  EXPECT_EQ(list->getItems().size(), 2u);
  EXPECT_TRUE(showsText(stripOf(list, "Rocket task"), "Completed"));
  size_t asked = 0;
  for (const halcytest::ApiRequest& request : server.journal()) asked += request.path == kCourseWorksPath;
  // Two full loads make two requests; the quiet loads before and after them add none.
  EXPECT_EQ(asked, 2u);
  user()->clearClassroom();
}

}  // namespace
}  // namespace uitest
