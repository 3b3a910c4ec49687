// The project menu: which entries a project offers (own, locked, works of
// others, unshareable, assignments, contests online and offline), in which
// colour and in how many columns, and where each chosen entry leads.
#include <set>

#include "app/selectors/SelectorFixture.h"
#include "online/PEUser.h"
#include "settings/Settings.h"
#include "ui/DialogMenuItem.h"

namespace uitest {
namespace {

// The work saved by SetUp and the references built in the tests share this id, so both lead to the
// same project folder and its thumbnail.
constexpr int kId = 20000011;

// Entries that discard or replace data, or report someone.
const std::set<int> kRedTags = {1303, 1308, 1310, 1311, 1312, 1329, 1341};

// Most tests build a bare reference, set the flags under test and compare the menu's labels,
// without opening a box. The others pass a tag to onProjectMenu or open the menu itself and look
// at the box that results.
class SelectorMenuTest : public SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    // The base SetUp makes the manager and screen that showWorks uses, so a fatal failure there
    // must end the setup here too.
    if (HasFatalFailure()) return;
    ::setenv("HALCY_NETWORK", "online", 1);
    showWorks({{kId, "Rocket", {{"name", "Rocket"}}, ""}}, "Rocket");
  }
  // The environment belongs to the whole process, so a value left set would reach the tests that
  // run after this one.
  void TearDown() override {
    ::unsetenv("HALCY_NETWORK");
    SelectorTest::TearDown();
  }

  // A project as its list would hand it over, every flag cleared.
  PEProjectRef* plain(int id) {
    PEProjectRef* made = PEProjectRef::create(id, "Plain");
    // The menu depends on the type of the project's list too, as the shared list case shows, so
    // even a bare reference needs its selector info.
    made->setSelectorInfo(manager->getSelectorInfo("projects"));
    return made;
  }
  // The two flags behind the full menu of an own work: editing entries and "Delete" come with
  // editable, "Remix" with canRemix.
  PEProjectRef* ownEditable() {
    PEProjectRef* made = plain(kId);
    made->editable = true;
    made->canRemix = true;
    return made;
  }
  // Asks the list for the entries directly, so the order and wording can be compared without
  // drawing a menu.
  std::vector<std::string> labels(PEProjectRef* of) {
    std::vector<std::string> texts;
    for (const DialogMenuItem& entry : list->projectMenuEntries(of)) texts.push_back(entry.label);
    return texts;
  }
  // Sets what the contest entries need besides the network: online use on, a permitted address and
  // the user's entrant flag. The address may be plain http because it is the numeric loopback one.
  void useContests(bool allowed) {
    Settings* settings = Settings::getInstance();
    settings->setUseCloud(1);
    settings->contestUrl = "http://127.0.0.1:9/contests";
    user()->setContest(allowed);
  }
};

using Labels = std::vector<std::string>;

TEST_F(SelectorMenuTest, EntriesFollowTheProjectAndTheUser) {
  struct Case {
    const char* what;
    // A function rather than a finished project, so that each reference is made only when its case
    // runs, after the role has been set.
    std::function<PEProjectRef*()> make;
    int role;
    Labels expected;
  };
  const Case cases[] = {
      {"own, never shared", [this] { return ownEditable(); }, 0,
       {"Edit title", "Edit description", "Remix", "Project Settings", "Adjust level", "Show size", "Backup", "Send",
        "Delete"}},
      {"own and restorable",
       [this] {
         PEProjectRef* p = ownEditable();
         p->restorable = true;
         return p;
       },
       0,
       {"Edit title", "Edit description", "Remix", "Project Settings", "Adjust level", "Show size", "Backup", "Send",
        "Restore last backup", "Delete"}},
      {"own and locked, for a teacher",
       [this] {
         // Compared with the case before, the lock takes away "Adjust level", "Restore last
         // backup" and "Delete", although the project is still restorable.
         PEProjectRef* p = ownEditable();
         p->lock = true;
         p->restorable = true;
         return p;
       },
       1, {"Edit title", "Edit description", "Remix", "Project Settings", "Show size", "Backup", "Send"}},
      {"a work of another user",
       [this] {
         // For a project that is not editable the restore entry reads "Restore", not "Restore last
         // backup", and the report token brings the last entry.
         PEProjectRef* p = plain(30000005);
         p->canRemix = true;
         p->restorable = true;
         p->reportToken = "author-1";
         return p;
       },
       0, {"Remix", "Find this users's work", "Restore", "Block or Report"}},
      {"unshareable, for a student",
       [this] {
         PEProjectRef* p = ownEditable();
         // With sharing disabled the remix entry stays but warns in its label, and a student loses
         // "Send". The next case has the same project and keeps "Send" for the teacher.
         p->disableShare = true;
         return p;
       },
       0,
       {"Edit title", "Edit description", "Remix (can't share)", "Project Settings", "Adjust level", "Show size",
        "Backup", "Delete"}},
      {"unshareable, for a teacher",
       [this] {
         PEProjectRef* p = ownEditable();
         p->disableShare = true;
         return p;
       },
       1,
       {"Edit title", "Edit description", "Remix (can't share)", "Project Settings", "Adjust level", "Show size",
        "Backup", "Send", "Delete"}},
      {"restorable shipped project, for a teacher",
       [this] {
         // "Complete" appears here for role 1. The next case takes it away through the list's type
         // alone, even with the higher role 2.
         PEProjectRef* p = plain(10000005);
         p->restorable = true;
         return p;
       },
       1, {"Complete", "Restore"}},
      {"restorable shipped project of a shared list, for a developer",
       [this] {
         PEProjectRef* p = plain(10000005);
         p->restorable = true;
         // A copy is changed, so the manager's own entry for "projects" keeps its type for the
         // cases that follow.
         SelectorInfo shared = manager->getSelectorInfo("projects");
         shared.type = SHARED;
         p->setSelectorInfo(shared);
         return p;
       },
       2, {"Restore"}},
      {"shared before, under review 3, with saved data",
       [this] {
         // The project is not editable, so the title, description, backup and delete entries are
         // missing, while sharing and the saved data have entries of their own.
         PEProjectRef* p = plain(kId);
         p->sharedProjectId = 30000009;
         p->reviewStatus = 3;
         p->hasSavedata = true;
         return p;
       },
       0, {"Project Settings", "Adjust level", "Show size", "Share", "Show QR code", "Saved data"}},
      {"a returned assignment",
       [this] {
         // Here editable is left unset, and yet the editing entries are offered: the assignment
         // fields bring them. "Remix" and "Delete" stay away.
         PEProjectRef* p = plain(kId);
         p->assignmentId = "cw1";
         p->submissionId = "s1";
         p->submissionState = "RETURNED";
         p->submissionUrl = "https://classroom.example/s1";
         return p;
       },
       0,
       {"Edit title", "Edit description", "Project Settings", "Adjust level", "Show size", "Backup", "Send",
        "View in Google Classroom", "Resubmit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set for every case, so no role carries over from the one before.
    user()->forceRole(c.role);
    EXPECT_EQ(labels(c.make()), c.expected);
  }
}

TEST_F(SelectorMenuTest, HiddenBlocksNeedTheirFlagAndLessonLevel999) {
  PEProjectRef* p = plain(10000005);
  p->allowPeel = true;
  // One below the needed level: the flag alone gives no entry. At 999 the entry appears, and
  // clearing the flag removes it again, so both conditions are needed.
  user()->setLessonNo(998);
  EXPECT_EQ(labels(p), Labels{});
  user()->setLessonNo(999);
  EXPECT_EQ(labels(p), Labels{"Show hidden blocks"});
  p->allowPeel = false;
  EXPECT_EQ(labels(p), Labels{});
}

TEST_F(SelectorMenuTest, RestoreLastSharedWithoutThumbnailOrWithABackupToken) {
  PEProjectRef* p = ownEditable();
  // Locking the work and forbidding the remix keep the base menu short, so "Restore last shared"
  // is the one entry that comes and goes, at the end.
  p->lock = true;
  p->canRemix = false;
  p->projectToken = "work-token-1";
  const Labels base = {"Edit title", "Edit description", "Project Settings", "Show size", "Backup", "Send"};
  Labels withRestore = base;
  withRestore.push_back("Restore last shared");
  // The project token makes the entry possible. It is then offered if the thumbnail is missing or
  // the user has a backup token.
  EXPECT_EQ(labels(p), withRestore) << "no thumbnail";
  platform::writeFile(AppDelegate::getThumbnailPath(folderOf(kId)), "picture");
  EXPECT_EQ(labels(p), base) << "a thumbnail and no backup token";
  user()->setBackupToken("backup-1");
  EXPECT_EQ(labels(p), withRestore) << "a thumbnail and a backup token";
  // The thumbnail and backup token are still there, so only the missing project token can hide the
  // entry.
  p->projectToken.clear();
  EXPECT_EQ(labels(p), base) << "never shared";
}

TEST_F(SelectorMenuTest, ContestEntriesOnlyOnlineAtAPermittedAddressForAnEntrant) {
  PEProjectRef* p = ownEditable();
  // Taken before contests are switched on, so its length marks where the contest entries will
  // start.
  const Labels own = labels(p);
  const auto tail = [&](PEProjectRef* of) {
    Labels all = labels(of);
    // Starts at the last entry of the plain menu, "Delete". With 9 plain entries the tail begins
    // at index 8 and holds "Delete" and whatever follows it.
    return Labels(all.begin() + static_cast<long>(own.size()) - 1, all.end());
  };
  useContests(true);
  EXPECT_EQ(tail(p), (Labels{"Delete", "Apply for a contest"}));
  // A barcode means the work is already entered, so the single entry to apply gives way to the two
  // for updating and cancelling.
  p->contestBarcode = "4900000000001";
  EXPECT_EQ(tail(p), (Labels{"Delete", "Update the contest", "Cancel the contest"}));

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case without[] = {
      {"offline", [] { ::setenv("HALCY_NETWORK", "offline", 1); }},
      {"not an entrant", [this] { user()->setContest(false); }},
      {"online use off", [] { Settings::getInstance()->setUseCloud(0); }},
      {"no contest server", [] { Settings::getInstance()->contestUrl = ""; }},
      {"plain http off the loopback", [] { Settings::getInstance()->contestUrl = "http://contest.example.test"; }},
      {"a host name for the loopback", [] { Settings::getInstance()->contestUrl = "http://localhost:8080"; }},
  };
  for (const Case& c : without) {
    SCOPED_TRACE(c.what);
    // Every condition is put back before one is taken away, so a failing case points to that one
    // condition and the order of cases does not matter.
    useContests(true);
    ::setenv("HALCY_NETWORK", "online", 1);
    c.change();
    EXPECT_EQ(tail(p), Labels{"Delete"});
  }
  // The last case left a refused address behind, so the settings are restored before the https
  // address is tried.
  useContests(true);
  Settings::getInstance()->contestUrl = "https://contest.example.test";
  // "Delete" and the two contest entries, as the barcode is still set.
  EXPECT_EQ(tail(p).size(), 3u) << "https anywhere";
  p->editable = false;
  EXPECT_EQ(labels(p), (Labels{"Remix", "Project Settings", "Adjust level", "Show size"})) << "not editable";
}

TEST_F(SelectorMenuTest, ColoursAndColumns) {
  useContests(true);
  // This project has 12 entries: the nine of an own work, one for the restorable backup and two
  // for the contest entry.
  PEProjectRef* p = ownEditable();
  p->restorable = true;
  p->contestBarcode = "4900000000001";
  for (const DialogMenuItem& entry : list->projectMenuEntries(p)) {
    SCOPED_TRACE(entry.label);
    const bool red = kRedTags.count(entry.tag) > 0;
    // The tag decides the colour, not the label, so the check does not depend on the language.
    EXPECT_EQ(entry.color, red ? engine::Color3B(255, 0, 0) : engine::Color3B(30, 40, 34));
  }

  struct Case {
    const char* what;
    std::function<PEProjectRef*()> make;
    int rows;
    float itemWidth;
  };
  const Case cases[] = {
      {"twelve entries", [p] { return p; }, 6, 320},
      {"four entries",
       [this] {
         PEProjectRef* other = plain(30000005);
         other->canRemix = true;
         other->restorable = true;
         other->reportToken = "author-1";
         return other;
       },
       4, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counting from here shows that exactly one box was added, whatever was open before.
    const size_t before = PEDialogBox::openDialogBoxes.size();
    list->onButtonTappedSettings(c.make());
    ASSERT_EQ(PEDialogBox::openDialogBoxes.size(), before + 1);
    PEDialogBox* menu = latestBox();
    auto* grid = dynamic_cast<PEMenu*>(menu->menu);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getRows(), c.rows);
    std::vector<engine::MenuItem*> items = menuItems(menu);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0]->getContentSize().width, c.itemWidth);
    // Closed before the next case, so that latestBox gives that case's own menu.
    menu->dismiss(0);
    frames(2);
  }
  // Nothing applies: no menu at all.
  const size_t before = PEDialogBox::openDialogBoxes.size();
  // A shipped project with no flags has an empty entry list.
  list->onButtonTappedSettings(plain(10000005));
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), before);
}

TEST_F(SelectorMenuTest, ScreenshotsOfTheLongestMenus) {
  useContests(true);
  // A teacher keeps "Send" on an unshareable work, so this role shows that entry together with the
  // longer remix label.
  user()->forceRole(1);
  user()->setLessonNo(999);
  PEProjectRef* own = ownEditable();
  own->restorable = true;
  own->disableShare = true;
  own->allowPeel = true;
  own->hasSavedata = true;
  own->sharedProjectId = 30000009;
  own->reviewStatus = 3;
  own->contestBarcode = "4900000000001";
  // The frames between the two languages drain the pool the project was made in.
  own->retain();
  screenshotsInBothLanguages(
      "selector_project_menu",
      [this, own] {
        // Closes the menu of the language before, as its labels were made in that language, and
        // then builds a new one.
        PEDialogBox::dismissLatest(0);
        frames(2);
        list->onButtonTappedSettings(own);
      },
      [](engine::LanguageType) { ASSERT_NE(latestBox(), nullptr); });
  PEDialogBox::dismissLatest(0);
  frames(2);
  // Balances the retain above, once the last menu that refers to the project is closed.
  own->release();
}

TEST_F(SelectorMenuTest, AChosenEntryReachesItsOperation) {
  platform::writeFile(AppDelegate::getThumbnailPath(folderOf(kId)), "picture");
  project->editable = true;
  // The title of the box each entry opens.
  struct Case {
    int tag;
    const char* title;
  };
  const Case cases[] = {
      {1301, "Edit title"},
      {1302, "Edit description"},
      {1305, "Remix"},
      {1308, "Delete this work?"},
      {1310, "Restore this work?"},
      {1311, "Restore this work?"},
      {1312, "Restore this work?"},
      {1316, "Show hidden blocks?"},
      {1336, "Adjust level"},
      {1339, "Find a contest"},
      {1349, "Project Settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // True tells the caller that the tag was handled here.
    EXPECT_TRUE(list->onProjectMenu(project, c.tag));
    frames(2);
    // Some entries open a box that the list keeps in dialogBox, others open one found only among
    // the open boxes, so both places are looked at, the list's own first.
    PEDialogBox* box = list->dialogBox != nullptr ? list->dialogBox : latestBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->titleLabel, nullptr);
    EXPECT_EQ(box->titleLabel->getString(), c.title);
    // A box the list keeps is closed through the list, so that dialogBox is free again. If it
    // stayed set, the next pass would compare the old box with the new title.
    if (list->dialogBox != nullptr) {
      list->endDialog();
    } else {
      box->dismiss(0);
    }
    frames(2);
  }

  // The block-or-report menu and the contest cancellation are menus.
  EXPECT_TRUE(list->onProjectMenu(project, 1329));
  EXPECT_EQ(menuItems(latestBox()).size(), 3u);
  latestBox()->dismiss(0);
  frames(2);
  EXPECT_TRUE(list->onProjectMenu(project, 1341));
  EXPECT_TRUE(showsText(latestBox(), "Are you sure to cancel the contest?"));
  latestBox()->dismiss(0);
  frames(2);

  // "Complete" gives three stars and saves.
  EXPECT_TRUE(list->onProjectMenu(project, 1303));
  // The stars are set within the call, while the save ends later, which is why the result is
  // awaited only after this line.
  EXPECT_EQ(project->star, 3);
  ASSERT_TRUE(finished(list));
  EXPECT_EQ(takeDone(list).message, "Update: done\nRocket");
}

TEST_F(SelectorMenuTest, UnknownTagsAndFindingAUsersWorksAreLeftToTheList) {
  for (int tag : {1314, 1300, 1332, 1345, 0}) {
    SCOPED_TRACE(tag);
    const size_t before = PEDialogBox::openDialogBoxes.size();
    // False leaves the tag to the caller. Nothing may have been opened by then, neither a box nor
    // the loading dialog.
    EXPECT_FALSE(list->onProjectMenu(project, tag));
    EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), before);
    EXPECT_EQ(list->loadingDialogBox, nullptr);
  }
}

TEST_F(SelectorMenuTest, ChoosingFromTheMenuSavesTheScrollPlaceFirst) {
  const std::string key = list->getSelectorName();
  // Cleared first, so that an offset found afterwards can only come from the menu call.
  user()->clearScrollOffset(key);
  ASSERT_FALSE(user()->hasScrollOffset(key));
  // The place is saved even for a tag that is not handled here, so saving comes before the tag is
  // looked at.
  EXPECT_FALSE(list->onProjectMenu(project, 1314));
  EXPECT_TRUE(user()->hasScrollOffset(key));

  // Through the tile's menu: the chosen item's tag is the entry's.
  user()->forceRole(0);
  project->editable = true;
  list->onButtonTappedSettings(project);
  std::vector<engine::MenuItem*> items = menuItems(latestBox());
  ASSERT_FALSE(items.empty());
  // The first item of an editable work's menu is "Edit title". Activating it goes through the
  // item's own tag, a path the direct calls above leave out.
  items[0]->activate();
  frames(2);
  ASSERT_NE(list->dialogBox, nullptr);
  EXPECT_EQ(list->dialogBox->titleLabel->getString(), "Edit title");
}

}  // namespace
}  // namespace uitest
