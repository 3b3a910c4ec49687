// Whether a work may be shared: the share button's conditions, and the
// checks a student's work must pass before the share dialog opens, each
// refusal with its words in their order; the remix-tree menu of a copy of a
// server work.
#include <functional>

#include "app/selectors/SelectorMineFixture.h"
#include "home/HomeSceneShared.h"
#include "selectors/HomeProjectSelectorShared.h"
#include "selectors/ProjectTile.h"
#include "settings/Settings.h"
#include "utils/PETimeUtils.h"

namespace uitest {
namespace {

// The local id of the student's own work. ownWork reuses it and its folder for every row of a
// table, so a row overwrites the list entry and the program of the row before.
constexpr int kOwn = 20000001;
// The id of a course project. addCourseOriginal puts it in the store, where the title check can
// find the name "Race".
constexpr int kCourse = 10000001;
// The id of a server work. It is not inserted in the store, so an original for it can be found
// only where a test writes one.
constexpr int kWork = 30000123;
constexpr const char* kHarder = "Let's do a little harder!";

// A project file of one character whose one event script calls these.
std::string scriptOf(const std::vector<std::string>& calls) {
  // The event comes first without a comma, so the loop can put one before each call. An empty list
  // still gives a script of one block, the event alone.
  std::string blocks = R"({"call": "~onStart"})";
  for (const std::string& call : calls) blocks += R"(, {"call": ")" + call + R"("})";
  return R"({"background": {"attributes": {}, "programs": []}, "characters": [{"attributes": {}, "programs": [)"
         R"({"attributes": {}, "program": [)" +
         blocks + "]}]}]}";
}

// Starts each test as a signed-in student who may share, in the public space, so a test needs to
// change only the condition it is about.
class SelectorMineShareTest : public SelectorMineTest {
 protected:
  void SetUp() override {
    SelectorMineTest::SetUp();
    // A fatal failure in the base SetUp ends only that function. Without this return the lines
    // below would go on with a fixture that is half set up.
    if (HasFatalFailure()) return;
    user()->setSignedIn(true);
    user()->setAllowSharing(true);
    // Role 0 is the one the checks apply to; roles 1 and 2 pass them all.
    user()->forceRole(0);
    publicSpace(true);
  }
  void TearDown() override {
    setMockTime("");
    SelectorMineTest::TearDown();
  }
  // The user's app id is the application's own, or another one.
  static void publicSpace(bool yes) {
    // The space counts as public when both app ids are equal. Adding a suffix to the user's own id
    // gives one that differs whatever that id is.
    Settings::getInstance()->defaultAppId = yes ? user()->getAppId() : user()->getAppId() + "-other";
  }
  // The course project "Race" in the store and its folder.
  void addCourseOriginal() {
    PEProjectDatabase* store = manager->getDatabase();
    ASSERT_TRUE(store->insertSelector("course1"));
    PEProjectDatabase::Project row;
    row.id = kCourse;
    row.name = "Race";
    // The selector has to be inserted before this lookup, because the project row refers to it by
    // the id found under its name.
    row.selector_id = store->findSelectorIdByName("course1");
    ASSERT_TRUE(store->insertProject(row));
  }
  // The own work with its program, listed and loaded.
  PEProjectRef* ownWork(const std::string& name, int original, const std::string& program) {
    // The list entry and the program are both written before loadedMine reads them. An original of
    // 0 is written as "0" and stands for a work that is not a copy.
    writeWorks("projects", {{kOwn, name, {}, R"(,"originalProjectId":")" + std::to_string(original) + "\""}});
    const std::string file = AppDelegate::getInstance()->getProjectJsonPath(folderOf(kOwn));
    if (program.empty()) {
      // An empty program means no project file at all, unlike scriptOf({}), which gives a file
      // holding the event alone. Removing it also clears what an earlier row left in the same
      // folder.
      platform::removeFile(file);
    } else {
      platform::writeFile(file, program);
    }
    // Every call replaces this pointer with a newly loaded list, so a test that loops must take
    // the old list off its parent first.
    mine = loadedMine();
    return projectNamed(mine, name);
  }
  // The rules lesson passed (its stars in its project file) or not.
  static void rulesPassed(bool yes) {
    // The check reads the lesson's result from disk, so this must run before checkShareable. The
    // folder is created first, as the lesson need not have been opened on the device.
    const std::string folder = folderOf(HomeProjectSelectorMine::kRulesLessonId);
    platform::createDirectories(folder);
    platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folder),
                        std::string(R"({"attributes":{"star":")") + (yes ? "2" : "0") + R"("}})");
  }

  // Set by ownWork, or by the test itself when it writes its own list; null until then.
  RecordingMine* mine = nullptr;
};

// Each row sets the space, the rules lesson and the work, then runs checkShareable once. The
// refusals come in the order title, sprite blocks, change from the original; the rules question is
// asked of a work that passes these.
TEST_F(SelectorMineShareTest, AStudentsWorkIsRefusedForTheFirstCheckItFails) {
  addCourseOriginal();
  const std::string moving = scriptOf({"@move", "@turn"});
  // A block that moves no sprite. In the public space it does not satisfy the sprite check, though
  // it is a block and is enough elsewhere.
  const std::string soundOnly = scriptOf({"@playSound"});
  const struct {
    const char* name;
    int original;
    std::string program;
    bool publicSpace;
    bool rules;
    const char* message;  // "" passes, "rules" asks the rules question
  } cases[] = {
      // The default name also fails every later check: the title comes first.
      {"project1", 0, "", true, true, "Change the title!"},
      {"Race", kCourse, moving, true, true, "Change the title!"},
      {"Remix of Race", kCourse, moving, true, true, "Change the title!"},
      {"My race", kCourse, "", true, true, "Run a sprite in the program!"},
      {"My race", 0, scriptOf({}), true, true, "Run a sprite in the program!"},
      {"My song", 0, soundOnly, true, true, "Run a sprite in the program!"},
      // A copy of a server work whose original is nowhere: nothing changed.
      {"My copy", kWork, moving, true, true, "Change more from the original program!"},
      {"My game", 0, moving, true, false, "rules"},
      {"My game", 0, moving, true, true, ""},
      // Away from the public space only the title and the blocks count.
      {"My song", 0, soundOnly, false, false, ""},
      {"My copy", kWork, moving, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.message);
    // Space and lesson are global state that outlives a row, so both are set anew for every row
    // and not only where they differ.
    publicSpace(c.publicSpace);
    rulesPassed(c.rules);
    PEProjectRef* project = ownWork(c.name, c.original, c.program);
    ASSERT_NE(project, nullptr);
    const bool passed = mine->checkShareable(project);
    const std::string expected = c.message;
    EXPECT_EQ(passed, expected.empty());
    // The rules refusal is a question and not a plain message box, so it is looked for in
    // rulesQuestions while dialogBox stays null. The other refusals are the reverse.
    if (expected == "rules") {
      EXPECT_EQ(mine->rulesQuestions,
                (std::vector<std::string>{std::string(kHarder) + "|Learn the rules before share!|projects"}));
      EXPECT_EQ(mine->dialogBox, nullptr);
    } else if (!expected.empty()) {
      const Done done = takeDone(mine);
      EXPECT_EQ(done.title, kHarder);
      EXPECT_EQ(done.message, expected);
      EXPECT_TRUE(mine->rulesQuestions.empty());
    } else {
      EXPECT_EQ(mine->dialogBox, nullptr);
    }
    // The list goes before the next row loads another one, and the frames let the removal take
    // effect.
    mine->removeFromParent();
    frames(2);
  }
}

// A copy of a server work whose original is on the device, in the works
// folder or kept beside the copy: refused while its scripts are the
// original's, shared once one of them changed.
TEST_F(SelectorMineShareTest, ACopyOfAServerWorkIsComparedWithItsOriginalOnTheDevice) {
  // With the lesson passed, a changed copy has no later check to stop it, so the comparison alone
  // decides the result.
  rulesPassed(true);
  const std::string original = scriptOf({"@move", "@turn"});
  const struct {
    const char* where;
    const char* program;
    const char* message;
  } cases[] = {
      {"works", "same", "Change more from the original program!"},
      {"works", "changed", ""},
      {"beside", "same", "Change more from the original program!"},
      {"beside", "changed", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " " + c.program);
    // The changed program swaps "@turn" for "@jump" and keeps two calls. The block count is the
    // same in both, so only a comparison of the scripts themselves can tell them apart.
    const std::string program = std::string(c.program) == "same" ? original : scriptOf({"@move", "@jump"});
    PEProjectRef* project = ownWork("My copy", kWork, program);
    ASSERT_NE(project, nullptr);
    const std::string worksFolder = folderOf(kWork, "works");
    const std::string beside = folderOf(kOwn) + "/project_original.json";
    // Both places are emptied first, so the original lies only where the row says. Otherwise a
    // "beside" row could find the file a "works" row left and pass without reading its own.
    platform::removeFile(AppDelegate::getInstance()->getProjectJsonPath(worksFolder));
    platform::removeFile(beside);
    if (std::string(c.where) == "works") {
      // The works folder may not exist yet, while the file beside the copy goes into the own
      // work's folder, where ownWork has already written the program.
      platform::createDirectories(worksFolder);
      platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(worksFolder), original);
    } else {
      platform::writeFile(beside, original);
    }
    const std::string expected = c.message;
    // The originals were placed after the list was loaded, so the comparison has to read them from
    // disk at this call.
    EXPECT_EQ(mine->checkShareable(project), expected.empty());
    if (!expected.empty()) {
      const Done done = takeDone(mine);
      EXPECT_EQ(done.title, kHarder);
      EXPECT_EQ(done.message, expected);
    } else {
      EXPECT_EQ(mine->dialogBox, nullptr);
    }
    mine->removeFromParent();
    frames(2);
  }
}

TEST_F(SelectorMineShareTest, TheBlockCountIsCountedOnceAndKept) {
  PEProjectRef* project = ownWork("My game", 0, scriptOf({"@move", "@turn", "@jump"}));
  ASSERT_NE(project, nullptr);
  rulesPassed(true);
  // Loading the list does not count the blocks; the count stays 0 until the first check needs it.
  EXPECT_EQ(project->blockCount, 0);
  EXPECT_TRUE(mine->checkShareable(project));
  // The event and the three blocks under it.
  EXPECT_EQ(project->blockCount, 4);
  // The kept count stands even once the file changed.
  platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folderOf(kOwn)), scriptOf({}));
  // Outside the public space the sprite check and the comparison with an original do not apply.
  // What remains are the title and the block count, and the count is the kept 4 although the file
  // now holds just the event.
  publicSpace(false);
  EXPECT_TRUE(mine->checkShareable(project));
}

TEST_F(SelectorMineShareTest, TeachersAndDevelopersPassEveryCheck) {
  // The work has a default title and no program, and the rules lesson is not passed, so a student
  // would be refused. A pass can come only from the role.
  PEProjectRef* project = ownWork("project1", 0, "");
  ASSERT_NE(project, nullptr);
  rulesPassed(false);
  for (int role : {1, 2}) {
    user()->forceRole(role);
    EXPECT_TRUE(mine->checkShareable(project)) << role;
    EXPECT_EQ(mine->dialogBox, nullptr);
  }
  // And "Share" opens the share dialog for them at once.
  PEButton* share = stripOf(mine->findProjectButton(project));
  ASSERT_NE(share, nullptr);
  EXPECT_TRUE(showsText(share, "Share"));
  // The role is still 2 from the last turn of the loop, so the tap goes straight to the dialog
  // without a refusal or a question.
  share->tap();
  EXPECT_EQ(mine->shareDialogs, (std::vector<int>{kOwn}));
}

TEST_F(SelectorMineShareTest, TheShareButtonIsUsableOnlyWhenEveryConditionHolds) {
  // The clock is fixed so that the time taken here is the one canShareProject compares with. On a
  // running clock the window that ends at "now" could close before its row is reached.
  setMockTime("20260601-120000");
  const int64_t now = getCurrentTime();
  // No program is written: the button's state does not depend on it. The program is judged later,
  // when a tap leads to checkShareable.
  PEProjectRef* project = ownWork("My game", 0, "");
  ASSERT_NE(project, nullptr);
  const struct {
    const char* name;
    std::function<void(PEProjectRef*)> change;
    bool usable;
  } cases[] = {
      {"all hold", [](PEProjectRef*) {}, true},
      {"signed out", [](PEProjectRef*) { user()->setSignedIn(false); }, false},
      {"may not share", [](PEProjectRef*) { user()->setAllowSharing(false); }, false},
      {"share disabled", [](PEProjectRef* p) { p->disableShare = true; }, false},
      {"in a contest", [](PEProjectRef* p) { p->contestBarcode = "4901234567894"; }, false},
      {"teacher edited, public", [](PEProjectRef* p) { p->hasTeacherEdited = true; }, false},
      {"teacher edited, other space",
       [](PEProjectRef* p) {
         // A teacher's edit blocks sharing in the public space alone, so the same flag that
         // disabled the button in the row above leaves it usable here.
         p->hasTeacherEdited = true;
         publicSpace(false);
       },
       true},
      {"window now", [now](PEProjectRef* p) { p->startAt = now - 10;
         // Both ends belong to the window: one that runs from now - 10 to now is still open at
         // now.
         p->endAt = now; }, true},
      {"window later", [now](PEProjectRef* p) { p->startAt = now + 1;
         // One step before its start the window is closed.
         p->endAt = now + 100; }, false},
      {"window over", [now](PEProjectRef* p) { p->startAt = now - 100;
         // One step after its end the window is closed, although it opened long before.
         p->endAt = now - 1; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one user and one project, so everything a row may change is put back to a
    // usable state first. Without this a row would inherit the block of the one before.
    user()->setSignedIn(true);
    user()->setAllowSharing(true);
    publicSpace(true);
    project->disableShare = false;
    project->contestBarcode.clear();
    project->hasTeacherEdited = false;
    // Zero for both ends means no window, as the row "all hold" is usable with these values.
    project->startAt = project->endAt = 0;
    c.change(project);
    EXPECT_EQ(mine->canShareProject(project), c.usable);
    // The tile does not follow the project by itself. It has to be updated before the strip is
    // fetched and its state read.
    mine->updateProjectButton(project);
    PEButton* button = stripOf(mine->findProjectButton(project));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isEnabled(), c.usable);
    EXPECT_EQ(button->getNode()->getOpacity(), c.usable ? 255 : 60);
  }
}

TEST_F(SelectorMineShareTest, TheStripReadsUnshareContestOrShareAndOpensItsDialog) {
  writeWorks("projects", {{20000001, "Shared", {}, R"(,"sharedProjectId":"30000001","review_status":"3")"},
                          {20000002, "Entered", {}, R"(,"contestBarcode":"4901234567894")"},
                          {20000003, "Fresh", {}, ""}});
  // Only "Fresh" gets a program, because it is the one whose tap has to pass the share checks; the
  // lesson is passed for the same reason.
  platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folderOf(20000003)), scriptOf({"@move"}));
  rulesPassed(true);
  mine = loadedMine();
  const struct {
    const char* name;
    const char* text;
    bool enabled;
  } cases[] = {{"Shared", "Unshare", true}, {"Entered", "Contest", false}, {"Fresh", "Share", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PEButton* strip = stripOf(tileNamed(mine, c.name));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(showsText(strip, c.text));
    EXPECT_EQ(strip->isEnabled(), c.enabled);
    // The disabled strip is tapped too. The lists compared after the loop then show that "Entered"
    // opened neither dialog.
    strip->tap();
  }
  EXPECT_EQ(mine->unshareDialogs, (std::vector<int>{20000001}));
  EXPECT_EQ(mine->shareDialogs, (std::vector<int>{20000003}));
}

// The two works differ in their original's id: 30000777 is a server work and gets a tree button,
// 10000001 is a course project and gets none.
TEST_F(SelectorMineShareTest, TheTreeMenuFindsTheOriginalWork) {
  writeWorks("projects", {{20000001, "Copy", {}, R"(,"originalProjectId":"30000777")"},
                          {20000002, "Own", {}, R"(,"originalProjectId":"10000001")"}});
  mine = loadedMine();
  // The button has no name to look for, so it is known by its place on the tile, (16, 106). Null
  // means the tile has no tree button.
  const auto treeOf = [this](const std::string& name) -> PEButton* {
    for (PEButton* button : buttonsIn(tileNamed(mine, name)->getNode())) {
      if (button->getPosition() == Vec2(16, 48 + 58)) return button;
    }
    return nullptr;
  };
  EXPECT_EQ(treeOf("Own"), nullptr);
  PEButton* tree = treeOf("Copy");
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->isEnabled());
  // Signed out, the original cannot be fetched: shown, but not usable.
  user()->setSignedIn(false);
  mine->updateProjectButton(projectNamed(mine, "Copy"));
  EXPECT_FALSE(treeOf("Copy")->isEnabled());
  user()->setSignedIn(true);
  mine->updateProjectButton(projectNamed(mine, "Copy"));
  // Fetched again, as the pointer taken before the two updates is not relied on after them.
  tree = treeOf("Copy");

  // The stored scroll offset is the inner node's height above the layer's content height. Setting
  // it to content height + 30 makes 30 the value expected once the list is left.
  mine->getScrollingLayer()->innerNode->setPositionY(mine->getScrollingLayer()->getContentSize().height + 30);
  // Counted before the tap, so that the menu shows up as one box more and choosing its item as a
  // return to this number.
  const size_t boxes = PEDialogBox::openDialogBoxes.size();
  tree->tap();
  ASSERT_EQ(PEDialogBox::openDialogBoxes.size(), boxes + 1);
  std::vector<engine::MenuItem*> items = menuItems(latestBox());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(showsText(items[0], "Find the original"));
  EXPECT_EQ(items[0]->getTag(), HomeProjectSelectorMine::kFindOriginalTag);
  items[0]->activate();
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes);
  ASSERT_TRUE(user()->hasScrollOffset("projects"));
  EXPECT_NEAR(user()->getScrollOffset("projects"), 30, 0.5f);

  // The shared works open in place of the running scene, searching only the
  // original.
  ASSERT_TRUE(frameUntil([] { return runningClass() == "HomeSceneShared"; }));
  auto* shared = dynamic_cast<HomeSceneShared*>(running());
  ASSERT_NE(shared, nullptr);
  // Waiting for "not loading" alone could succeed before the first load has begun, so a finished
  // load is required as well.
  ASSERT_TRUE(frameUntil([shared] { return shared->getSelector()->getLoadCount() > 0 && !shared->getSelector()->isLoading(); }));
  EXPECT_EQ(manager->getCurrentListState().mode, HomeProjectSelectorShared::kSearchMode);
  EXPECT_EQ(manager->getProjectIds(), (std::vector<int>{30000777}));
}

TEST_F(SelectorMineShareTest, FindingTheOriginalWithoutSharingGivesTheHomeMenu) {
  writeWorks("projects", {{20000001, "Copy", {}, R"(,"originalProjectId":"30000777")"}});
  mine = loadedMine();
  // Not a first visit, which would start the tutorial instead of the menu.
  user()->addHomeAccessCount(1);
  // Sharing is withdrawn after the list is loaded, so it is the handler that has to notice it when
  // the item is chosen.
  user()->setAllowSharing(false);
  // The handler is called directly, so the tree button's own enabled state plays no part.
  mine->onButtonTappedTree(projectNamed(mine, "Copy"));
  std::vector<engine::MenuItem*> items = menuItems(latestBox());
  ASSERT_EQ(items.size(), 1u);
  items[0]->activate();
  ASSERT_TRUE(frameUntil([] { return runningClass() == "HomeScene"; }));
  // No original is handed on for a search when the way leads to the home menu.
  EXPECT_TRUE(manager->getProjectIds().empty());
}

}  // namespace
}  // namespace uitest
