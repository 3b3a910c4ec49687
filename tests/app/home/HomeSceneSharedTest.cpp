// The shared-works tab and the liked and featured lists it opens: their
// headers, tool buttons and status, the back button's walk through the list
// states, and the home menu in their place whenever sharing is not allowed.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/home/HomeFixture.h"
#include "engine/base/EventKeyboard.h"
#include "home/HomeScene.h"
#include "home/HomeSceneShared.h"
#include "home/HomeSceneSharedProject.h"
#include "home/HomeTab.h"
#include "home/HomeTabProjectScene.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelectorShared.h"
#include "settings/Settings.h"
#include "support/SettingsFixtures.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEInputBox.h"

namespace uitest {
namespace {

using engine::EventKeyboard;

// Runs the shared scenes without a server, on list files written by writeLists. show replaces the
// running scene and hands over to settled, which waits for the new scene and its first load and
// closes the message about the missing network. The list states, the search and the id restriction
// live in the project manager and outlast a scene, so a test that counts states clears the
// manager's cache before it starts again.
class HomeSceneSharedTest : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    if (HasFatalFailure()) return;
    // The three lists have to be in the catalogue before the manager refreshes its records of
    // them.
    startCatalogue(halcytest::catalogueList("works", "SHARED") + "," +
                   halcytest::catalogueList("featured", "SHARED") + "," +
                   halcytest::catalogueList("favorites", "SHARED"));
    manager = AppDelegate::getInstance()->getProjectManager();
    ASSERT_NE(manager, nullptr);
    manager->refreshSelectorInfos();
    // Drops what the manager still holds, so that list states are counted from nothing.
    manager->clearCache();
    user()->setSignedIn(true);
    // Signed in and allowed to share: without the permission the shared scenes give way to the
    // home menu.
    user()->setAllowSharing(true);
    // Not a first visit, which would start the tutorial instead of the menu.
    user()->addHomeAccessCount(1);
    writeLists();
  }
  // Without a server the list files stand for its answers (each load says
  // there is no network, and the test taps its OK as a child would); a
  // search writes its keywords into them, so each walk starts from fresh
  // files.
  static void writeLists() {
    // The names and authors are used further down: the search for the author of "Rocket" and the
    // expected order "Garden", "Rocket" rest on them.
    writeList("works", {work(30000001, "Rocket", "Ann"), work(30000002, "Garden", "Ben")});
    writeList("featured", {work(30000003, "Castle", "Cy")});
    writeList("favorites", {work(30000004, "Boat", "Di")});
  }
  void TearDown() override {
    // With -1 the parental control decides nothing and the user's own setting counts, so the
    // values 0 and 1 forced by tests do not stay behind.
    Settings::getInstance()->parentalControl.allowSharing = -1;
    // The path is asked for while the fixture still stands and used after its teardown has run.
    const std::string works = AppDelegate::getInstance()->getProjectsFolder("works");
    HomeFixture::TearDown();
    platform::removeFile(works);
  }

  // The id has to stay the first key, as writeList reads it by its position. The author's name
  // also makes the report token: "Ann" gives "rt-Ann".
  static std::string work(int id, const std::string& name, const std::string& author) {
    return R"({"id":")" + std::to_string(id) + R"(","name":{"en":")" + name + R"("},"author":{"en":")" + author +
           R"("},"report_token":"rt-)" + author + R"("})";
  }
  // The list file of a shared list, each work with its folder.
  static void writeList(const std::string& selector, const std::vector<std::string>& entries) {
    AppDelegate* app = AppDelegate::getInstance();
    std::string all;
    for (const std::string& entry : entries) {
      all += (all.empty() ? "" : ",") + entry;
      // The text {"id":" is 7 characters long, so substr(7) starts at the digits and stoi stops at
      // the quote after them: "30000001" for Rocket.
      platform::createDirectories(app->getProjectFolder(std::stoi(entry.substr(7)), selector));
    }
    const std::string path = app->getSelectorJsonPath(selector);
    // Creates the folders up to the last slash, since writing the file needs them to exist.
    platform::createDirectories(path.substr(0, path.rfind('/')));
    // One page of one, so the list has nothing further to load.
    platform::writeFile(path, R"({"projects":[)" + all + R"(],"current_page":"1","total_pages":"1"})");
  }

  // The scene made the running one, once its list has loaded.
  template <class Scene>
  Scene* show(engine::Scene* made) {
    // Remembered before the replacement, so that settled cannot take the old scene for the new one
    // when both are of the same class.
    PEBaseScene* before = running();
    director->replaceScene(made);
    return settled<Scene>(before);
  }
  // The running scene, once it is of the class and not `before`, and its
  // list has loaded once; else null.
  template <class Scene>
  Scene* settled(PEBaseScene* before = nullptr) {
    // With the default null any running scene of the class will do, which suits a step that stays
    // in its scene.
    if (!frameUntil([before] { return running() != before && dynamic_cast<Scene*>(running()) != nullptr; })) {
      return nullptr;
    }
    auto* scene = dynamic_cast<Scene*>(running());
    HomeProjectSelector* list = scene->getSelector();
    // Not loading is also true before the first load has begun, so the load count is asked as
    // well. The wait gets a limit of 600, as a load takes longer than a change of scene.
    if (!frameUntil([list] { return list->getLoadCount() > 0 && !list->isLoading(); }, 600)) return nullptr;
    frames(2);
    closeWhy(list);
    return scene;
  }
  // The message of a load that found no server, closed with its OK.
  void closeWhy(HomeProjectSelector* list) {
    // No box means that there is nothing to close, so this may be called more than once after the
    // same load.
    if (list->errorDialogBox == nullptr) return;
    EXPECT_EQ(list->errorDialogBox->messageLabel->getString(), tr("No network"));
    // Calls the handler of the box with 0, which stands in for the tap on OK.
    list->errorDialogCallback(0);
    frames(2);
  }
  HomeSceneShared* showWorks() { return show<HomeSceneShared>(HomeSceneShared::createScene()); }

  // Sorted, so that a test compares which works are shown and does not depend on the order in
  // which the buttons are kept.
  static std::vector<std::string> names(HomeProjectSelector* list) {
    std::vector<std::string> found;
    for (const auto& [project, button] : list->getProjectButtons()) found.push_back(project->getName(""));
    std::sort(found.begin(), found.end());
    return found;
  }
  // Null when the list shows no work of that name.
  static PEProjectRef* projectNamed(HomeProjectSelector* list, const std::string& name) {
    for (const auto& [project, button] : list->getProjectButtons()) {
      if (project->getName("") == name) return project;
    }
    return nullptr;
  }
  // Each text is followed by a bar, so an empty label still leaves a trace: a title without a
  // description reads "featured||".
  static std::string titleTexts(HomeTabScene* scene) {
    std::vector<engine::Label*> labels;
    collect(scene->getTab()->getTitleBlock(), labels);
    std::string texts;
    for (engine::Label* label : labels) texts += label->getString() + "|";
    return texts;
  }
  void back(PEBaseScene* scene) {
    // An open message would lie over the back button, so it is closed first. A scene without a
    // project list has none, and the cast skips it.
    if (auto* tab = dynamic_cast<HomeTabProjectScene*>(scene)) closeWhy(tab->getSelector());
    tapNode(scene->getBackButton());
    frames(2);
  }

  // Belongs to the application and is only borrowed here; set in SetUp.
  PEProjectManager* manager = nullptr;
};

TEST_F(HomeSceneSharedTest, TheWorksTabShowsItsHeaderToolButtonsAndNicknameInformation) {
  struct Case {
    const char* space;
    const char* subtitle;
  };
  const Case cases[] = {
      {"", "Find your favorite works!"},
      {"Blue Hill", "Find your favorite works in the space 'Blue Hill'!"},
  };
  user()->setNicknameInfo("Grade 3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.space);
    // Set before the scene is made, since the subtitle is chosen while the header is built. An
    // empty name gives the general sentence, any other is put into the second one.
    user()->setAppName(c.space);
    HomeSceneShared* scene = showWorks();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(titleTexts(scene), std::string("Shared works|") + c.subtitle + "|");
    EXPECT_EQ(scene->getTab()->getMascot(), nullptr);
    EXPECT_EQ(scene->getTab()->getSettingsButton(), nullptr);
    // The two buttons are placed from the right edge, so their expected positions follow from the
    // width of the content and not from fixed numbers.
    const float width = scene->getContentLayer()->getContentSize().width;
    EXPECT_EQ(scene->getLikesButton()->getPosition(), Vec2(width - HomeSceneShared::kLikesInset, 45));
    EXPECT_EQ(scene->getFeaturedButton()->getPosition(), Vec2(width - HomeSceneShared::kFeaturedInset, 45));
    EXPECT_TRUE(showsText(scene->getLikesButton(), "My Likes"));
    EXPECT_TRUE(showsText(scene->getFeaturedButton(), "Featured"));
    EXPECT_EQ(scene->getStatusTitleLabel()->getString(), "kid");
    EXPECT_EQ(scene->getStatusNumberLabel()->getString(), "Grade 3");
    auto* list = dynamic_cast<HomeProjectSelectorShared*>(scene->getSelector());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getSelectorNames(), std::vector<std::string>{"works"});
    // The list starts where the header tab ends, so the two do not overlap.
    EXPECT_EQ(list->getPositionX(), scene->getTab()->getContentSize().width);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Garden", "Rocket"}));
  }
  // Leaves the user without a space again.
  user()->setAppName("");
}

// The counter row holds the server's words on the nickname beside its
// icon; without words the row stays empty, the icon too.
TEST_F(HomeSceneSharedTest, WithoutNicknameInformationTheStatusRowStaysEmpty) {
  // The words come first and the empty text second, so the second scene also shows that nothing of
  // the first is kept.
  for (const char* info : {"Grade 3", ""}) {
    SCOPED_TRACE(info);
    user()->setNicknameInfo(info);
    HomeSceneShared* scene = showWorks();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getStatusNumberLabel()->getString(), info);
    // The icon exists in both cases and is merely hidden without words, so it is checked for null
    // before its visibility is asked.
    ASSERT_NE(scene->getStatusIcon(), nullptr);
    EXPECT_EQ(scene->getStatusIcon()->isVisible(), std::string(info) != "");
  }
}

TEST_F(HomeSceneSharedTest, TheLikedAndFeaturedScenesTakeTheirHeaderFromTheCatalogue) {
  for (const char* name : {"featured", "favorites"}) {
    SCOPED_TRACE(name);
    auto* scene =
        show<HomeSceneSharedProject>(HomeSceneSharedProject::createScene({name}, false));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getSelectorNames(), std::vector<std::string>{name});
    // The test catalogue titles each list with its name and no description.
    EXPECT_EQ(titleTexts(scene), std::string(name) + "||");
    EXPECT_NE(scene->getTab()->getTitleBlock()->getChildByTag(HomeTab::kIconTag), nullptr);
    EXPECT_EQ(scene->getSelector()->getSelectorNames(), std::vector<std::string>{name});
    EXPECT_EQ(scene->getStatusTitleLabel()->getString(), "kid");
  }
}

// The manager keeps the lists opened as a stack of states. Opening a list or searching adds one,
// and back removes it and shows the one below. At the last state back leads to the home menu and
// the count stays at 1. After each step the walk compares the scene, the list, the depth and the
// mode.
TEST_F(HomeSceneSharedTest, TheBackButtonWalksBackThroughTheListsOpened) {
  enum Action { FEATURED, LIKES, SEARCH, BACK, ESCAPE };
  struct Step {
    Action action;
    const char* scene;
    // The list the scene shows afterwards; "" for the home menu.
    const char* list;
    // The depth of the stack after the step. The longest walk goes from 1 to 2 with the search, to
    // 3 with Featured and then back through 2 to 1.
    size_t states;
    // The mode of the current list state: a search's, or of the list below.
    int mode = 0;
  };
  struct Walk {
    const char* what;
    std::vector<Step> steps;
  };
  const Walk walks[] = {
      {"Works, Featured, back, back",
       {{FEATURED, "HomeSceneSharedProject", "featured", 2, HomeSceneShared::kFeaturedMode},
        {BACK, "HomeSceneShared", "works", 1},
        {BACK, "HomeScene", "", 1}}},
      {"Works, My Likes, back, Escape",
       {{LIKES, "HomeSceneSharedProject", "favorites", 2, HomeSceneShared::kLikesMode},
        {BACK, "HomeSceneShared", "works", 1},
        {ESCAPE, "HomeScene", "", 1}}},
      {"Works, a search, back, back",
       {{SEARCH, "HomeSceneShared", "works", 2, HomeProjectSelectorShared::kSearchMode},
        {BACK, "HomeSceneShared", "works", 1},
        {BACK, "HomeScene", "", 1}}},
      // Back from a list opened on a search returns to the search.
      {"Works, a search, Featured, back, back, back",
       {{SEARCH, "HomeSceneShared", "works", 2, HomeProjectSelectorShared::kSearchMode},
        {FEATURED, "HomeSceneSharedProject", "featured", 3, HomeSceneShared::kFeaturedMode},
        {BACK, "HomeSceneShared", "works", 2, HomeProjectSelectorShared::kSearchMode},
        {BACK, "HomeSceneShared", "works", 1},
        {BACK, "HomeScene", "", 1}}},
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.what);
    writeLists();
    // Without this the states of the walk before would still lie below the first list, and every
    // depth would be too high.
    manager->clearCache();
    PEBaseScene* scene = showWorks();
    ASSERT_NE(scene, nullptr);
    for (const Step& step : walk.steps) {
      SCOPED_TRACE(step.scene);
      auto* works = dynamic_cast<HomeSceneShared*>(scene);
      // A search, and back to the works tab from it, stay in the scene;
      // every other step makes a new one.
      const bool stays = works != nullptr && std::string(step.scene) == "HomeSceneShared";
      // When the step stays in its scene there is no new one to wait for, and waiting for a scene
      // other than the current one would run into the limit. Null tells settled to accept the
      // running scene.
      PEBaseScene* before = stays ? nullptr : scene;
      switch (step.action) {
        case FEATURED:
          ASSERT_NE(works, nullptr);
          tapNode(works->getFeaturedButton());
          break;
        case LIKES:
          ASSERT_NE(works, nullptr);
          tapNode(works->getLikesButton());
          break;
        case SEARCH:
          // The author's works of a tile, searched in place.
          ASSERT_NE(works, nullptr);
          // The menu entry is invoked directly rather than through its dialog. It has to report
          // that it handled the tag.
          ASSERT_TRUE(works->getSelector()->onProjectMenu(projectNamed(works->getSelector(), "Rocket"),
                                                          HomeProjectSelectorShared::kAuthorWorksTag));
          break;
        case BACK:
          back(scene);
          break;
        case ESCAPE:
          key(EventKeyboard::KeyCode::KEY_ESCAPE);
          frames(2);
          break;
      }
      if (std::string(step.list).empty()) {
        ASSERT_TRUE(frameUntil([] { return runningClass() == "HomeScene"; }));
        // Leaving for the home menu also drops the restriction to certain ids, which a later visit
        // would otherwise still apply.
        EXPECT_TRUE(manager->getProjectIds().empty());
      } else if (std::string(step.scene) == "HomeSceneShared") {
        scene = settled<HomeSceneShared>(before);
      } else {
        scene = settled<HomeSceneSharedProject>(before);
      }
      ASSERT_EQ(runningClass(), step.scene);
      EXPECT_EQ(manager->getListStateCount(), step.states);
      // The home menu has no list to compare. It ends each walk, so the old scene pointer is not
      // used again.
      if (std::string(step.list).empty()) continue;
      ASSERT_NE(scene, nullptr);
      // The class has just been checked by name, and both possible scenes are tabs with a project
      // list, so a static cast will do.
      HomeProjectSelector* list = static_cast<HomeTabProjectScene*>(scene)->getSelector();
      EXPECT_EQ(list->getSelectorNames(), std::vector<std::string>{step.list});
      EXPECT_EQ(manager->getCurrentListState().selectorName, step.list);
      EXPECT_EQ(manager->getCurrentListState().mode, step.mode);
    }
  }
}

TEST_F(HomeSceneSharedTest, ASearchStaysInTheTabAndBackShowsTheListBeforeIt) {
  HomeSceneShared* scene = showWorks();
  ASSERT_NE(scene, nullptr);
  auto* list = dynamic_cast<HomeProjectSelectorShared*>(scene->getSelector());
  // Title, nickname, report token and ids, in that order; the last two are left empty here.
  list->search("Rocket", "Ann", "", {});
  ASSERT_TRUE(frameUntil([list] { return !list->isLoading(); }));
  EXPECT_EQ(list->getTitleSearchBox()->getText(), "Rocket");
  EXPECT_EQ(manager->getListStateCount(), 2u);
  // Taken after the search has loaded, so the back step must add exactly one load: none would mean
  // a stale list, two a needless second request.
  const int loads = list->getLoadCount();
  back(scene);
  // The same scene loads the list of the state below the search.
  ASSERT_EQ(running(), scene);
  EXPECT_EQ(list->getLoadCount(), loads + 1);
  ASSERT_TRUE(frameUntil([list] { return !list->isLoading(); }));
  EXPECT_EQ(manager->getListStateCount(), 1u);
  EXPECT_EQ(manager->getCurrentListState().mode, 0);
  EXPECT_EQ(manager->getCurrentListState().selectorName, "works");
}

TEST_F(HomeSceneSharedTest, OpenedOnASearchTheListStartsWithIt) {
  struct Case {
    const char* what;
    std::string title;
    std::string nickname;
    std::string reportToken;
    std::vector<int> ids;
  };
  // One case for each kind of search: by title, by author with the token, and by ids with all
  // texts empty. The last shows that empty texts alone do not mean that there is no search.
  const Case cases[] = {
      {"a title", "Rocket", "", "", {}},
      {"an author", "", "Ann", "rt-Ann", {}},
      // Only ids still make a search.
      {"an original", "", "", "", {30000002}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLists();
    manager->clearCache();
    auto* scene = show<HomeSceneShared>(HomeSceneShared::createScene(false, c.title, c.nickname, c.reportToken, c.ids));
    ASSERT_NE(scene, nullptr);
    // Two states although the scene was only just opened: the plain list lies below the search, so
    // that back has somewhere to go within the tab.
    EXPECT_EQ(manager->getListStateCount(), 2u);
    EXPECT_EQ(manager->getCurrentListState().mode, HomeProjectSelectorShared::kSearchMode);
    EXPECT_EQ(manager->getSearchTitle(), c.title);
    EXPECT_EQ(manager->getSearchNickname(), c.nickname);
    EXPECT_EQ(manager->getReportToken(), c.reportToken);
    EXPECT_EQ(manager->getProjectIds(), c.ids);
    auto* list = dynamic_cast<HomeProjectSelectorShared*>(scene->getSelector());
    EXPECT_EQ(list->getTitleSearchBox()->getText(), c.title);
  }
  // Without a search the list only loads.
  manager->clearCache();
  ASSERT_NE(showWorks(), nullptr);
  EXPECT_EQ(manager->getListStateCount(), 1u);
}

TEST_F(HomeSceneSharedTest, LeavingForTheHomeMenuClearsTheIdRestriction) {
  HomeSceneShared* scene = showWorks();
  ASSERT_NE(scene, nullptr);
  // Set by hand, without a search, so the tab is still at its first state and back leaves for the
  // home menu at once.
  manager->setProjectIds({30000001});
  back(scene);
  ASSERT_TRUE(frameUntil([] { return runningClass() == "HomeScene"; }));
  EXPECT_TRUE(manager->getProjectIds().empty());

  // The liked list's back with nothing below it leads to the works tab.
  manager->clearCache();
  auto* likes = show<HomeSceneSharedProject>(HomeSceneSharedProject::createScene({"favorites"}, false));
  ASSERT_NE(likes, nullptr);
  back(likes);
  EXPECT_NE(settled<HomeSceneShared>(likes), nullptr);
}

TEST_F(HomeSceneSharedTest, WithoutSharingEveryWayInGivesTheHomeMenu) {
  struct Case {
    const char* what;
    bool parental;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"the tab", [this] { director->replaceScene(HomeSceneShared::createScene()); }},
      {"a search", [this] { director->replaceScene(HomeSceneShared::createScene(false, "", "Ann", "", {})); }},
      {"the liked list", [this] { director->replaceScene(HomeSceneSharedProject::createScene({"favorites"}, true)); }},
      {"the selector works", [] { AppDelegate::getInstance()->openSelector("works", false); }},
      {"the selector featured", [] { AppDelegate::getInstance()->openSelector("featured", false); }},
      {"the home menu's action",
       [this] {
         // This way has to begin at a real home menu. As one menu replaces another, the class name
         // alone would not show the change, and so the wait compares the scene itself.
         director->replaceScene(HomeScene::createScene());
         frames(3);
         auto* home = dynamic_cast<HomeScene*>(running());
         ASSERT_NE(home, nullptr);
         home->openSharedWorks();
         // The menu stays while the cache is cleared; a new one replaces it.
         ASSERT_TRUE(frameUntil([home] { return running() != home; }, 600));
       }},
  };
  for (const Case& c : {Case{"parental control", true}, Case{"the user's own setting", false}}) {
    SCOPED_TRACE(c.what);
    // Only one side forbids at a time: 0 in the parental control while the user allows it, or -1,
    // which leaves the decision to the user's own refusal. Either has to be enough.
    Settings::getInstance()->parentalControl.allowSharing = c.parental ? 0 : -1;
    user()->setAllowSharing(c.parental);
    for (const auto& [way, enter] : ways) {
      SCOPED_TRACE(way);
      // Puts another screen in place first, so that a home menu left from the way before does not
      // pass for the result of this one.
      runScreen();
      enter();
      ASSERT_TRUE(frameUntil([] { return runningClass() == "HomeScene"; }, 600));
    }
  }
}

TEST_F(HomeSceneSharedTest, AParentalControlChangeRebuildsTheSceneOrReturnsToTheHomeMenu) {
  const std::vector<std::pair<const char*, std::function<engine::Scene*()>>> scenes = {
      {"works", [] { return HomeSceneShared::createScene(); }},
      {"featured", [] { return HomeSceneSharedProject::createScene({"featured"}, false); }},
  };
  for (const auto& [name, make] : scenes) {
    SCOPED_TRACE(name);
    Settings::getInstance()->parentalControl.allowSharing = 1;
    director->replaceScene(make());
    // rfind with position 0 asks whether the name begins with the text, so the wait accepts both
    // HomeSceneShared and HomeSceneSharedProject.
    ASSERT_TRUE(frameUntil([] { return runningClass().rfind("HomeSceneShared", 0) == 0; }));
    const std::string kind = runningClass();
    // Kept to show that the change made a new scene although its class is the same.
    PEBaseScene* before = running();
    AppDelegate::getInstance()->onParentalControlChanged();
    frames(3);
    // Still allowed: the same scene built again.
    EXPECT_EQ(runningClass(), kind);
    EXPECT_NE(running(), before);
    // Now the same notice comes with sharing forbidden, and the rebuilt scene must be the home
    // menu instead.
    Settings::getInstance()->parentalControl.allowSharing = 0;
    AppDelegate::getInstance()->onParentalControlChanged();
    ASSERT_TRUE(frameUntil([] { return runningClass() == "HomeScene"; }));
  }
}

TEST_F(HomeSceneSharedTest, LeavingOrEndingWhileTheListStillLoadsIsSafe) {
  struct Way {
    const char* what;
    std::function<void()> end;
  };
  const Way ways[] = {
      {"the home menu replaces the tab", [this] { director->replaceScene(HomeScene::createScene()); }},
      // The application's end: the users and their services go while the
      // tab may still be shown.
      {"the users are closed", [] { AppDelegate::getInstance()->clearUsers(); }},
      {"the user signs out", [] { user()->signOut(nullptr); }},
  };
  for (const Way& way : ways) {
    // Ended before the posted start of the list ran, and at each frame of
    // its load after.
    for (int shown = 0; shown <= 4; ++shown) {
      // Three ways at five moments make 15 runs. With shown 0 no frame passes between the
      // replacement and the end, and with 4 the load has had some frames to get on.
      SCOPED_TRACE(std::string(way.what) + " after frames: " + std::to_string(shown));
      // The round before may have signed the user out or closed the users, so the state is set up
      // again each time.
      user()->setSignedIn(true);
      user()->setAllowSharing(true);
      writeLists();
      director->replaceScene(HomeSceneShared::createScene());
      frames(shown);
      way.end();
      // Frames after the end give late answers of the load the time to arrive, when the scene or
      // the user they were meant for may be gone. Getting through them is the real test; the
      // assertion only asks that some scene runs.
      frames(10);
      runScreen();
      frames(3);
      ASSERT_NE(running(), nullptr);
    }
  }
}

TEST_F(HomeSceneSharedTest, TheSelectorsOfTheSharedListsOpenTheirScenes) {
  runScreen();
  ASSERT_TRUE(AppDelegate::getInstance()->openSelector("works", false));
  // No scene to exclude is needed here: runScreen has put another kind of screen in place, so a
  // shared tab can only come from the selector.
  EXPECT_NE(settled<HomeSceneShared>(), nullptr);
  for (const char* name : {"featured", "favorites"}) {
    SCOPED_TRACE(name);
    // From the second name on, the running scene is already of the class waited for, so it has to
    // be excluded by its address.
    PEBaseScene* before = running();
    ASSERT_TRUE(AppDelegate::getInstance()->openSelector(name, true));
    auto* scene = settled<HomeSceneSharedProject>(before);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getSelectorNames(), std::vector<std::string>{name});
  }
}

TEST_F(HomeSceneSharedTest, ScreenshotsInBothLanguages) {
  user()->setNicknameInfo("Grade 3");
  user()->setAppName("Blue Hill");
  // The scene is built inside the callback, so that each language gets a fresh one.
  screenshotsInBothLanguages("home_shared_works", [this] { ASSERT_NE(showWorks(), nullptr); });
  for (const char* name : {"featured", "favorites"}) {
    SCOPED_TRACE(name);
    screenshotsInBothLanguages(
        std::string("home_shared_") + name,
        [this, name] {
          ASSERT_NE(show<HomeSceneSharedProject>(HomeSceneSharedProject::createScene({name}, false)), nullptr);
        },
        [this](engine::LanguageType) {
          // The list's glyph shows on the header's white body.
          auto* scene = dynamic_cast<HomeSceneSharedProject*>(running());
          ASSERT_NE(scene, nullptr);
          engine::Node* icon = scene->getTab()->getTitleBlock()->getChildByTag(HomeTab::kIconTag);
          ASSERT_NE(icon, nullptr);
          const engine::Size area = icon->getContentSize();
          // Takes the pixel in the middle of the icon, turned from the icon's own coordinates into
          // those of the world. Each colour channel may differ by up to 12, which leaves room for
          // smoothing; a failure prints the colour found.
          const Rgb centre = designPixel(icon->convertToWorldSpace(Vec2(area.width / 2, area.height / 2)));
          EXPECT_TRUE(near(centre, {2, 182, 135}, 12)) << centre.r << "," << centre.g << "," << centre.b;
        });
  }
  user()->setAppName("");
}

}  // namespace
}  // namespace uitest
