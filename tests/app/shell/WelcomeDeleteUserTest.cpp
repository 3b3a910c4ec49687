// Deleting a user from the player list: the menu's rows by network state, the
// typed nickname that must match byte for byte, teacher mode, the withdrawal
// request only when the works are unshared, and the folder, the row and the
// current user afterwards.
#include "TransferFixture.h"
#include "platform/DefaultsStore.h"

namespace welcometest {
namespace {

// Runs the player list against the API test server and deletes users along a player's path: tap
// the card's delete mark, choose a menu row, then type the nickname unless teacher mode is on.
// Tests build the list with listWithUsers, which leaves u1 current, and call openMenu before they
// choose a row. The deletion ends on a later frame, so deletionEnded has to run frames before the
// folders and the rebuilt row are checked. The last test skips the menu and hands unusual names
// straight to deleteUser.
class WelcomeDeleteUserTest : public TransferTest {
 protected:
  // The list with users u1 and u2; u1 is the current user.
  WelcomeExistingPlayerScene* listWithUsers() {
    makeUser("u1");
    makeUser("u2");
    AppDelegate::getInstance()->setCurrentUser("u1");
    return runList();
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
  // checks still run without a menu.
  void openMenu(WelcomeExistingPlayerScene* screen, const std::string& name) {
    PEButton* button = userButton(screen, name);
    ASSERT_NE(button, nullptr);
    PEButton* mark = deleteMark(button);
    ASSERT_NE(mark, nullptr);
    tapNode(mark, 3);
    frames(2);
  }
  // Counts over the whole journal, so a test with several deletions has to clear the journal
  // between them.
  size_t withdrawals() const {
    size_t count = 0;
    for (const halcytest::ApiRequest& request : server.journal()) {
      count += request.method == "POST" && request.path == "/api/v1/users/withdraw" ? 1 : 0;
    }
    return count;
  }
  // Until the worker has handed the rebuilt row back.
  bool deletionEnded(WelcomeExistingPlayerScene* screen, const std::string& name) {
    // Both conditions are needed: before a deletion starts there is no loading box either, but the
    // card is still in the row.
    return framesUntil([&] { return screen->loadingDialogBox == nullptr && userButton(screen, name) == nullptr; });
  }
};

struct MenuCase {
  const char* name;
  bool online;
  std::vector<int> tags;
  std::vector<std::string> texts;
};

TEST_F(WelcomeDeleteUserTest, TheMenuOffersUnsharingOnlyWithANetwork) {
  // Row 1133 is in both menus and changes only its text; row 1370, which unshares the works, is
  // there only with a network.
  const MenuCase cases[] = {
      {"online", true, {1370, 1133, 1323}, {"Yes (and stop sharing)", "Yes (but keep sharing)", "No"}},
      {"offline", false, {1133, 1323}, {"Yes", "No"}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.online) {
      goOnline();
    } else {
      goOffline();
    }
    WelcomeExistingPlayerScene* screen = listWithUsers();
    ASSERT_NE(screen, nullptr);
    openMenu(screen, "u2");
    ASSERT_FALSE(PEDialogBox::openDialogBoxes.empty());
    EXPECT_EQ(messageOf(PEDialogBox::openDialogBoxes.back()), "Are you sure you want to delete this user?");
    EXPECT_EQ(menuTags(), c.tags);
    EXPECT_EQ(menuTexts(), c.texts);
    chooseRow(1323);
    EXPECT_TRUE(menuRows().empty()) << "No closes the menu";
    EXPECT_EQ(screen->dialogBox, nullptr) << "and asks nothing more";
    EXPECT_NE(userButton(screen, "u2"), nullptr);
  }
}

struct TypedCase {
  const char* typed;
  bool deletes;
};

TEST_F(WelcomeDeleteUserTest, OnlyTheNicknameTypedByteForByteDeletes) {
  goOffline();
  // The accepted name has to come last, since every round opens the menu on u1's card. The refused
  // ones differ by case, a trailing space, nothing typed, and a mere prefix.
  const TypedCase cases[] = {{"U1", false}, {"u1 ", false}, {"", false}, {"u", false}, {"u1", true}};
  WelcomeExistingPlayerScene* screen = listWithUsers();
  ASSERT_NE(screen, nullptr);
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    openMenu(screen, "u1");
    chooseRow(1133);
    ASSERT_NE(screen->dialogBox, nullptr);
    EXPECT_EQ(screen->dialogBox->titleLabel->getString(), "Are you ABSOLUTELY sure?");
    EXPECT_EQ(messageOf(screen->dialogBox),
              "This action CANNOT be undone.\nThis will permanently delete the all data of this user in this "
              "device.\nAll shared projects of this user will continue to be shared.\nPlease type the nickname to "
              "confirm.");
    EXPECT_EQ(screen->inputBox->getPlaceholderLabel()->getString(), "u1");
    EXPECT_EQ(screen->inputBox->maxLength, 50);
    answerTextDialog(screen, c.typed);
    if (c.deletes) {
      ASSERT_TRUE(deletionEnded(screen, "u1"));
    } else {
      // Gives a deletion started by mistake a few frames to show itself before the folder and the
      // card are checked.
      frames(5);
      EXPECT_EQ(screen->loadingDialogBox, nullptr);
      EXPECT_TRUE(platform::isDirectory(AppDelegate::getInstance()->getUserFolder("u1")));
      EXPECT_NE(userButton(screen, "u1"), nullptr);
    }
  }
  EXPECT_FALSE(platform::isDirectory(AppDelegate::getInstance()->getUserFolder("u1")));
  EXPECT_EQ(rowNames(screen), (std::vector<std::string>{"u2", ""}));
}

struct DeletionCase {
  const char* name;
  bool online;
  bool teacher;
  int row;
  size_t withdrawals;
};

TEST_F(WelcomeDeleteUserTest, TheFolderLeavesTheUsersAndOnlyUnsharingAsksTheServer) {
  // A withdrawal is expected exactly where the row is 1370. Teacher mode drops the nickname
  // question but leaves that rule as it is.
  const DeletionCase cases[] = {
      {"stop sharing", true, false, 1370, 1},
      {"keep sharing", true, false, 1133, 0},
      {"offline", false, false, 1133, 0},
      {"teacher, stop sharing", true, true, 1370, 1},
      {"teacher, offline", false, true, 1133, 0},
  };
  for (const DeletionCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.online) {
      goOnline();
    } else {
      goOffline();
    }
    Settings::getInstance()->setTeacherMode(c.teacher ? 2 : 0);
    // Without this the second case with row 1370 would count two withdrawals, its own and the
    // first case's.
    server.clearJournal();
    WelcomeExistingPlayerScene* screen = listWithUsers();
    ASSERT_NE(screen, nullptr);
    const std::string folder = AppDelegate::getInstance()->getUserFolder("u2");
    // Puts a file several levels deep, so that the deletion has to cope with a folder that is not
    // empty.
    writeFile(folder + "/userdata/projects/20000001/project.json", "{}");
    openMenu(screen, "u2");
    chooseRow(c.row);
    if (c.teacher) {
      EXPECT_EQ(screen->dialogBox, nullptr) << "teacher mode asks for no nickname";
    } else {
      const std::string note = c.row == 1370 ? "All shared projects of this user will be unshared."
                                             : "All shared projects of this user will continue to be shared.";
      // The line breaks on both sides make the note a line of its own within the message.
      EXPECT_NE(messageOf(screen->dialogBox).find("\n" + note + "\n"), std::string::npos);
      answerTextDialog(screen, "u2");
    }
    ASSERT_TRUE(deletionEnded(screen, "u2"));
    EXPECT_EQ(withdrawals(), c.withdrawals);
    if (c.withdrawals > 0) {
      EXPECT_EQ(server.journal().back().origin, server.baseUrl());
    }
    EXPECT_FALSE(platform::isDirectory(folder));
    EXPECT_EQ(users(), (std::set<std::string>{"u1"}));
    EXPECT_EQ(rowNames(screen), (std::vector<std::string>{"u1", ""}));
    // u1 was current and u2 was deleted, yet the current name is cleared as well.
    EXPECT_EQ(AppDelegate::getInstance()->getCurrentUserName(), "");
    EXPECT_EQ(storedUsername(), "") << "no user is current afterwards";
    // The folder leaves the users first and its contents go later, so this has to be waited for.
    EXPECT_TRUE(framesUntil([] { return leftovers().empty(); })) << "the moved folder is deleted";
    AppDelegate::getInstance()->deleteUser("u1");
  }
}

TEST_F(WelcomeDeleteUserTest, TheFolderStaysUntilTheWithdrawalsAnswerAndAFailureStillDeletes) {
  // The 600 ms before the refusal are the time in which the test can see the list waiting with the
  // folder still in place.
  halcytest::ApiReply refusal = halcytest::ApiReply::json(R"({"error":"busy"})", 503);
  refusal.statusDelay = std::chrono::milliseconds(600);
  server.script("POST", "/api/v1/users/withdraw", refusal);
  // In teacher mode choosing the row starts the deletion at once, with no nickname dialog in
  // between.
  Settings::getInstance()->setTeacherMode(2);
  WelcomeExistingPlayerScene* screen = listWithUsers();
  ASSERT_NE(screen, nullptr);
  openMenu(screen, "u1");
  chooseRow(1370);
  // Once the request is in the journal the answer is still being held back, so the next checks
  // fall between the two.
  ASSERT_TRUE(server.waitForJournal(1));
  frames(3);
  EXPECT_NE(screen->loadingDialogBox, nullptr) << "the list waits for the server";
  EXPECT_TRUE(platform::isDirectory(AppDelegate::getInstance()->getUserFolder("u1")));
  ASSERT_TRUE(deletionEnded(screen, "u1"));
  EXPECT_EQ(withdrawals(), 1u);
  EXPECT_EQ(users(), (std::set<std::string>{"u2"}));
  EXPECT_EQ(screen->dialogBox, nullptr) << "no message after a deletion";
}

TEST_F(WelcomeDeleteUserTest, NamesThatAreNoUserFolderDeleteNothing) {
  goOffline();
  WelcomeExistingPlayerScene* screen = listWithUsers();
  ASSERT_NE(screen, nullptr);
  // As paths, "", "." and "u1/.." all lead to the folder that holds the users, and ".." to its
  // parent, so a deletion that took them literally would remove far more than one user.
  for (const char* name : {"", ".", "..", "u1/..", "/"}) {
    SCOPED_TRACE(name);
    screen->deleteUser(name, true);
    frames(10);
    EXPECT_EQ(screen->loadingDialogBox, nullptr);
    EXPECT_EQ(users(), (std::set<std::string>{"u1", "u2"}));
  }
  EXPECT_TRUE(platform::isDirectory(platform::getApplicationSupportPath("")));
}

}  // namespace
}  // namespace welcometest
