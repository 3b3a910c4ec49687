// Works of other users reported to the API test server and their authors
// blocked in the user's store on disk; and the rules question before a work
// under review opens.
#include "app/selectors/SelectorFixture.h"
#include "online/PEUser.h"
#include "online/PEUserBlockReportManager.h"
#include "projects/PEProjectDatabase.h"
#include "ui/PEInputBox.h"

namespace uitest {
namespace {

// Used both to script the server's answers and to filter its journal, so the two always mean the
// same request.
constexpr const char* kReportPath = "/api/v1/users/report";
constexpr int kLessonId = 10000002;

// Runs the report dialogs against a local API server whose journal shows what was really sent.
// "Maze" and "Robot" share author-1 and "Garden" has author-2, so blocking the author of project,
// which is "Maze", must take away two works and leave one.
class SelectorReportTest : public SelectorServerTest {
 protected:
  void SetUp() override {
    SelectorServerTest::SetUp();
    if (HasFatalFailure()) return;
    // The rules lesson ships in a list of its own; the catalogue's restart
    // turns online use off, so the server is named again.
    useLists({"projects1"});
    halcytest::useLoopbackApi(server.baseUrl());
    showWorks({{20000041, "Maze", {}, R"(,"report_token":"author-1","author":"Mika")"},
               {20000042, "Robot", {}, R"(,"report_token":"author-1","author":"Mika")"},
               {20000043, "Garden", {}, R"(,"report_token":"author-2","author":"Sora")"}},
              "Maze");
  }

  PEUserBlockReportManager* blocks() { return user()->getUserBlockReportManager(); }
  // The newest box's item with that tag chosen.
  void choose(int tag) {
    // Activates the item directly, without a tap, and returns at once, because the box that owns
    // the items may be closed by then. A missing tag is reported as a failure of the test and does
    // not crash it.
    for (engine::MenuItem* item : menuItems(latestBox())) {
      if (item->getTag() == tag) {
        item->activate();
        frames(2);
        return;
      }
    }
    ADD_FAILURE() << "no item " << tag;
  }
  // The report dialog of the kind with the reason typed and "Report" tapped;
  // the done dialog's texts once the answer came.
  Done report(bool spam, const std::string& reason) {
    if (spam) {
      list->showReportSpamDialog(project);
    } else {
      list->showReportAbusiveDialog(project);
    }
    EXPECT_NE(list->dialogBox, nullptr);
    // The function returns a value, so a fatal assertion cannot be used here. The failure is
    // recorded above and an empty result is returned before the null pointer is used.
    if (list->dialogBox == nullptr) return {};
    auto* box = dynamic_cast<PEInputBox*>(list->dialogBox->contentLayer->getChildByName("reason"));
    EXPECT_NE(box, nullptr);
    if (box == nullptr) return {};
    box->setText(reason);
    tapNode(buttonOf(list->dialogBox, "Report"));
    EXPECT_TRUE(answered());
    frames(2);
    return takeDone(list);
  }
  // Returns copies in the journal's order, so the result stays usable after the journal is
  // cleared. Requests to other paths are left out and do not disturb the counts.
  std::vector<halcytest::ApiRequest> reports() const {
    std::vector<halcytest::ApiRequest> found;
    for (const halcytest::ApiRequest& request : server.journal()) {
      if (request.path == kReportPath) found.push_back(request);
    }
    return found;
  }

};

TEST_F(SelectorReportTest, TheBlockOrReportMenuLeadsToItsThreeDialogs) {
  list->showBlockReportDialog(project);
  std::vector<engine::MenuItem*> items = menuItems(latestBox());
  ASSERT_EQ(items.size(), 3u);
  // In this order: block the user, report spam, report abuse.
  const std::vector<int> tags = {1329, 1330, 1331};
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->getTag(), tags[i]);
  struct Case {
    int tag;
    const char* shows;
  };
  for (const Case& c : {Case{1329, "Are you sure to block this user?"}, Case{1330, "Report as spam"},
                        Case{1331, "Report abusive behavior"}}) {
    SCOPED_TRACE(c.tag);
    // The first case uses the menu opened at the top of the test; the later ones need a new one,
    // since choosing an item closes it.
    if (c.tag != 1329) list->showBlockReportDialog(project);
    // Counted while the menu is open. One box closes and another opens, so the number stays the
    // same; one more would mean that the menu stayed behind.
    const size_t open = PEDialogBox::openDialogBoxes.size();
    choose(c.tag);
    EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), open) << "the menu closed, the next box opened";
    EXPECT_TRUE(showsText(latestBox(), c.shows));
    latestBox()->dismiss(0);
    // The box was dismissed directly and not through the list, so the list's pointer is cleared by
    // hand before the next round.
    list->dialogBox = nullptr;
    frames(2);
  }
}

TEST_F(SelectorReportTest, ReportsSendTheirBodyCompactlyAsJson) {
  struct Case {
    bool spam;
    const char* title;
    const char* body;
  };
  // The two dialogs differ in the reason code, "1" for spam and "2" for abuse. Bodies are compared
  // as whole strings, so the order of the keys and the absence of spaces are part of the
  // expectation.
  const Case cases[] = {
      {true, "Report as spam", R"({"comment":"Ads everywhere","project_id":"20000041","reason":"1","token":"author-1"})"},
      {false, "Report abusive behavior",
       R"({"comment":"Ads everywhere","project_id":"20000041","reason":"2","token":"author-1"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Emptied for each case, so that the single request expected below belongs to this report.
    server.clearJournal();
    const Done done = report(c.spam, "Ads everywhere");
    EXPECT_EQ(done.title, c.title);
    EXPECT_EQ(done.message, "Report: done");
    const std::vector<halcytest::ApiRequest> sent = reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, c.body);
    EXPECT_EQ(sent[0].header("content-type"), "application/json; charset=utf-8");
  }

  // Without a comment the key is left out; a source that is no server work too.
  server.clearJournal();
  bool replied = false;
  // The fourth argument is the source work. 20000041 does not appear in the body, while 30000001
  // in the call below is sent as original_project_id.
  blocks()->reportUser("author-2", 2, 20000043, 20000041, "", [&replied](PEHttpResponse*) { replied = true; });
  ASSERT_TRUE(answered([&replied] { return replied; }));
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].body, R"({"project_id":"20000043","reason":"2","token":"author-2"})");
  EXPECT_EQ(PEUserBlockReportManager::reportBody("t", 3, 30000002, 30000001, ""),
            R"({"original_project_id":"30000001","project_id":"30000002","reason":"3","token":"t"})");
}

TEST_F(SelectorReportTest, AnEmptyReasonIsRefusedAndTheDialogStays) {
  list->showReportSpamDialog(project);
  PEDialogBox* box = list->dialogBox;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->frameLayer->getContentSize(), Size(540, 360));
  EXPECT_TRUE(showsText(box, "Maze"));
  // Tapped with the field still empty. The error opens in a box of its own, so the report dialog
  // under it stays open.
  tapNode(buttonOf(box, "Report"));
  ASSERT_NE(list->errorDialogBox, nullptr);
  EXPECT_EQ(list->errorDialogBox->titleLabel->getString(), "Error");
  EXPECT_TRUE(showsText(list->errorDialogBox, "Reason is empty."));
  EXPECT_EQ(list->dialogBox, box);
  // Closes the error alone; the pointer to the report dialog must be unchanged afterwards, so the
  // user can go on and type a reason.
  list->errorDialogCallback(0);
  frames(2);
  EXPECT_EQ(list->errorDialogBox, nullptr);
  EXPECT_EQ(list->dialogBox, box);
  EXPECT_TRUE(reports().empty());
}

TEST_F(SelectorReportTest, AReportTheServerDidNotTakeSaysServerError) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* message;
  };
  // The stopped server comes last because nothing starts it again within this test. A redirect
  // counts as a failure just like the 500: the report was not taken.
  const Case cases[] = {
      {"accepted", [] {}, "Report: done"},
      {"refused", [this] { server.script("POST", kReportPath, halcytest::ApiReply::json("{}", 500), 1); },
       "Server error"},
      {"redirected", [this] { server.script("POST", kReportPath, halcytest::ApiReply::json("{}", 302), 1); },
       "Server error"},
      {"server down", [this] { server.stop(); }, "Server error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    const Done done = report(true, "spam");
    EXPECT_EQ(done.title, "Report as spam");
    EXPECT_EQ(done.message, c.message);
  }
}

TEST_F(SelectorReportTest, BlockingStoresTheAuthorOnceAndTheListsLeaveOutTheirWorks) {
  EXPECT_EQ(cardNames(list), (std::vector<std::string>{"Maze", "Robot", "Garden"}));
  // The second round blocks the same author again. It must report success as before and add no
  // second row, which the check of the stored rows after the loop shows.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    list->showBlockUserDialog(project);
    std::vector<engine::MenuItem*> items = menuItems(latestBox());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getTag(), 1322);
    EXPECT_EQ(items[1]->getTag(), 1323);
    // Read before the choice, since blocking reloads the screen exactly once.
    const int reloads = screen->reloads;
    choose(1322);
    const Done done = takeDone(list);
    EXPECT_EQ(done.title, "Block");
    EXPECT_EQ(done.message, "Block: done\nMika");
    frames(2);
    EXPECT_EQ(screen->reloads, reloads + 1);
    // The screen's reload would make a new list; this one is made again here.
    list = loadedList();
    EXPECT_EQ(cardNames(list), std::vector<std::string>{"Garden"});
  }
  std::vector<std::pair<std::string, std::string>> rows;
  blocks()->getBlockedUsers([&rows](const std::string& token, const std::string& nickname) {
    rows.emplace_back(token, nickname);
  });
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{"author-1", "Mika"}}));
  EXPECT_TRUE(server.journal().empty()) << "the server is not told";

  // After a restart the store on disk still holds the block.
  const std::string folder = user()->getUserDataFolder();
  EXPECT_TRUE(fileExists(folder + "/user_block_report.db"));
  // Dropping the users and choosing the same one again leaves the file on disk as the source of
  // the block. The manager is fetched anew afterwards because the old one belonged to the dropped
  // user.
  AppDelegate::getInstance()->clearUsers();
  AppDelegate::getInstance()->setCurrentUser("kid");
  manager = AppDelegate::getInstance()->getProjectManager();
  list = loadedList();
  EXPECT_EQ(cardNames(list), std::vector<std::string>{"Garden"});
  EXPECT_TRUE(blocks()->isBlockedUser("author-1"));
}

TEST_F(SelectorReportTest, NoOrClosingBlocksNothing) {
  // Both ways out are tried: closing the box without an answer and choosing "No", which has tag
  // 1323. Neither may store a block or reload the screen.
  for (bool closeOnly : {false, true}) {
    SCOPED_TRACE(closeOnly);
    const int reloads = screen->reloads;
    list->showBlockUserDialog(project);
    if (closeOnly) {
      latestBox()->dismiss(0);
      frames(2);
    } else {
      choose(1323);
    }
    frames(2);
    EXPECT_EQ(list->dialogBox, nullptr);
    EXPECT_EQ(blocks()->countBlockedUsers(), 0);
    EXPECT_EQ(screen->reloads, reloads);
  }
}

TEST_F(SelectorReportTest, AWorkUnderReviewAsksTheRulesQuestionFirst) {
  struct Case {
    int reviewStatus;
    bool disableShare;
    bool asks;
  };
  // Review status 2 and 4 ask the question. With 4 and sharing disabled the work opens straight
  // away, as it does with 3, 5 and -1.
  const Case cases[] = {{2, false, true}, {4, false, true}, {4, true, false},
                        {3, false, false}, {5, false, false}, {-1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reviewStatus << " " << c.disableShare);
    // The test list records what it opens, so the record is emptied to show this case alone.
    list->opened.clear();
    project->reviewStatus = c.reviewStatus;
    project->disableShare = c.disableShare;
    list->openProjectOrLearnRule(project);
    if (!c.asks) {
      EXPECT_EQ(list->dialogBox, nullptr);
      // Without a question the work opens within the call itself; no frame has to pass.
      EXPECT_EQ(list->opened, std::vector<std::string>{"Maze"});
      continue;
    }
    ASSERT_NE(list->dialogBox, nullptr);
    EXPECT_EQ(list->dialogBox->frameLayer->getContentSize(), Size(550, 250));
    EXPECT_EQ(list->dialogBox->titleLabel->getString(), "Open");
    EXPECT_TRUE(showsText(list->dialogBox, "Before you check, do you want to learn the rules?"));
    EXPECT_TRUE(list->opened.empty());
    // "No" skips the lesson and goes on to the work that was first asked for.
    tapNode(buttonOf(list->dialogBox, "No"));
    frames(2);
    EXPECT_EQ(list->dialogBox, nullptr);
    EXPECT_EQ(list->opened, std::vector<std::string>{"Maze"});
  }

  // Asked with no project, "No" only closes.
  list->opened.clear();
  // Without a project there is nothing to go on to after "No", so the record of opened works must
  // stay empty.
  list->showLearnRuleDialog(nullptr, "Share", "Learn the rules first?", "projects");
  ASSERT_NE(list->dialogBox, nullptr);
  tapNode(buttonOf(list->dialogBox, "No"));
  frames(2);
  EXPECT_EQ(list->dialogBox, nullptr);
  EXPECT_TRUE(list->opened.empty());
}

TEST_F(SelectorReportTest, YesOpensTheRulesLessonReturningToTheList) {
  PEProjectDatabase::Project row;
  row.id = kLessonId;
  row.name = "Rules";
  // A row in the database is what makes the lesson count as present, so it can open without being
  // prepared.
  ASSERT_TRUE(manager->getDatabase()->insertProject(row));
  project->reviewStatus = 2;
  list->openProjectOrLearnRule(project);
  ASSERT_NE(list->dialogBox, nullptr);
  tapNode(buttonOf(list->dialogBox, "Yes"));
  frames(2);
  EXPECT_EQ(list->loadingDialogBox, nullptr) << "a lesson at hand opens at once";
  // The lesson is opened and not the work under review, and "projects" is handed along as the list
  // to return to.
  ASSERT_EQ(list->openedIds, std::vector<int>{kLessonId});
  EXPECT_EQ(list->returnSelectors, std::vector<std::string>{"projects"});
}

TEST_F(SelectorReportTest, AMissingRulesLessonIsPreparedFirst) {
  // Its snapshot is what the preparation unpacks.
  const std::string folder = AppDelegate::getInstance()->getProjectFolder(kLessonId, "projects1");
  platform::createDirectories(folder);
  platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folder), R"({"objects":[]})");
  PEProjectRef* lesson = PEProjectRef::create(kLessonId, "");
  lesson->setSelectorInfo(manager->getSelectorInfo("projects1"));
  bool saved = false;
  // The result arrives later through the callback, which writes to a local variable. The test
  // therefore waits for it before the folder is removed, or the snapshot might have nothing to
  // read.
  manager->backupProject(lesson, [&saved](PEProjectManager::Result result, const std::string&) {
    saved = result == PEProjectManager::OK;
  });
  ASSERT_TRUE(frameUntil([&saved] { return saved; }));
  platform::removeFile(folder);

  // The failing pass goes first: it leaves the lesson missing, so the second pass still has
  // something to prepare.
  for (bool prepared : {false, true}) {
    SCOPED_TRACE(prepared);
    if (!prepared) refuseWorkers();
    list->showLearnRuleDialog(nullptr, "Share", "Learn the rules first?", "projects");
    ASSERT_NE(list->dialogBox, nullptr);
    PEButton* yes = buttonOf(list->dialogBox, "Yes");
    ASSERT_NE(yes, nullptr);
    // The handler is called directly and no frame runs after it, so the loading box can be seen
    // before the preparation is done.
    yes->onTap(yes);
    if (prepared) {
      ASSERT_NE(list->loadingDialogBox, nullptr);
      EXPECT_TRUE(showsText(list->loadingDialogBox, "Loading"));
    }
    ASSERT_TRUE(finished(list));
    frames(2);
    EXPECT_EQ(list->dialogBox, nullptr) << "nothing more is shown";
    if (!prepared) {
      EXPECT_TRUE(list->openedIds.empty());
      // Puts the usual worker starter back, without which the second pass would be refused as
      // well.
      PEProjectManager::setWorkerStarter(nullptr);
      continue;
    }
    ASSERT_EQ(list->openedIds, std::vector<int>{kLessonId});
    EXPECT_EQ(list->returnSelectors, std::vector<std::string>{"projects"});
  }
}

}  // namespace
}  // namespace uitest
