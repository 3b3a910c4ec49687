// The nickname and confirmation screens: layout, the nickname check, OK into
// the confirmation, and where Yes, No and back lead.
#include <fstream>
#include <sstream>

#include "WelcomeFixture.h"
#include "platform/DefaultsStore.h"
#include "support/FailingFolder.h"
#include "ui/PEDialogBox.h"
#include "settings/SettingSceneLimit.h"
#include "shell/WelcomeConfirmPlayerScene.h"
#include "shell/WelcomeNewPlayerScene.h"
#include "ui/PEButton.h"

namespace welcometest {
namespace {

// Follows a new player from typing a nickname to the home menu. runNickname opens the first
// screen; typeAndClose stands for the keyboard closing, which cleans the name and decides whether
// OK is enabled; OK then makes the user and shows the confirmation. runConfirm starts at that
// second screen and so has to make the user and set it current itself. Tests compare what the
// screens show with what is kept outside them: the user's folder, the current user, the stored
// username and the settings file.
class WelcomeNewPlayerSceneTest : public WelcomeTest {
 protected:
  WelcomeNewPlayerScene* runNickname() {
    return runAs<WelcomeNewPlayerScene>(WelcomeNewPlayerScene::createScene());
  }
  WelcomeConfirmPlayerScene* runConfirm(const std::string& user) {
    makeUser(user);
    AppDelegate::getInstance()->setCurrentUser(user);
    return runAs<WelcomeConfirmPlayerScene>(WelcomeConfirmPlayerScene::createScene());
  }
  // Looks only at direct children and gives the first match, or null. Children that are not labels
  // count as having an empty text.
  static engine::Node* childWithText(engine::Node* parent, const std::string& text) {
    for (engine::Node* child : parent->getChildren()) {
      if (textOf(child) == text) return child;
    }
    return nullptr;
  }
  // A file that is missing or cannot be opened gives an empty string, so a check for text in it
  // covers its existence too.
  static std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(WelcomeNewPlayerSceneTest, NicknameScreenLayoutWithOkDisabled) {
  WelcomeNewPlayerScene* screen = runNickname();
  ASSERT_NE(screen, nullptr);
  engine::Layer* content = screen->getContentLayer();
  engine::Node* heading = childWithText(content, "Choose a nickname");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->getPosition(), Vec2(400, 431 - 124));
  engine::Node* note = childWithText(
      content,
      "Use it to manage your work inside the application.\nPlease do not include personal information.");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->getAnchorPoint(), Vec2(0.5f, 1));
  PEInputBox* box = screen->getNicknameBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getContentSize(), Size(470, 60));
  EXPECT_EQ(box->getAnchorPoint(), Vec2(0, 1));
  EXPECT_FLOAT_EQ(box->getPositionX(), 30);
  EXPECT_EQ(box->maxLength, 14);
  EXPECT_EQ(box->getPlaceholderLabel()->getString(), "Nickname");
  // The note ends 24 points above the box, the heading 16 above the note.
  const engine::Rect noteBox = note->getBoundingBox();
  EXPECT_NEAR(noteBox.getMinY() - 24, box->getPositionY(), 1.0);
  EXPECT_NEAR(heading->getBoundingBox().getMinY() - 16, noteBox.getMaxY(), 1.0);
  PEButton* ok = screen->getOkButton();
  ASSERT_NE(ok, nullptr);
  // Nothing has been typed yet, and an empty nickname is refused.
  EXPECT_FALSE(ok->isEnabled());
  // The box runs from 30 to 500 and OK, 235 wide, from 530 to 765. Both are 60 high, and 30 below
  // the box's top edge is its middle, so the two stand in line.
  EXPECT_EQ(ok->getPosition(), Vec2(647.5f, box->getPositionY() - 30));
  EXPECT_EQ(ok->getContentSize(), Size(235, 60));
}

TEST_F(WelcomeNewPlayerSceneTest, TheFirstUserHasNoWayBackAndLaterOnesReturnToTheList) {
  runNickname();
  escape();
  EXPECT_EQ(settledScreen(), "WelcomeNewPlayerScene") << "Escape does nothing without users";
  makeUser("mika");
  // A new screen is run after the user was made, so the second Escape is tried on one that had a
  // user from its start.
  runNickname();
  escape();
  EXPECT_EQ(settledScreen(), "WelcomeExistingPlayerScene");
}

TEST_F(WelcomeNewPlayerSceneTest, ClosingTheKeyboardCleansTheNicknameAndDecidesOk) {
  makeUser("mika");
  // Cleaning and refusing are separate steps. Forbidden characters and outer spaces are taken out
  // first, so "a/b:c" becomes "abc" and is accepted, and " mika " becomes "mika" and is then found
  // to exist. Names of dots alone and names that are too long stay in the box as typed, with OK
  // disabled.
  const struct {
    const char* typed;
    const char* kept;
    bool ok;
    bool exists;
  } cases[] = {
      {"a/b:c", "abc", true, false},
      {"  kai\xE3\x80\x80", "kai", true, false},
      {"<kai>|\"'*?\\", "kai", true, false},
      {"", "", false, false},
      {"/:*", "", false, false},
      {".", ".", false, false},
      {"..", "..", false, false},
      {"...", "...", false, false},
      {".kai", ".kai", true, false},
      // Fourteen characters at most, counted as characters, not bytes.
      {"abcdefghijklmn", "abcdefghijklmn", true, false},
      {"abcdefghijklmno", "abcdefghijklmno", false, false},
      {"\xE3\x81\x9F\xE3\x82\x8D\xE3\x81\x86", "\xE3\x81\x9F\xE3\x82\x8D\xE3\x81\x86", true, false},
      {"mika", "mika", false, true},
      {" mika ", "mika", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    WelcomeNewPlayerScene* screen = runNickname();
    // A valid name first, so that a refusal has to switch OK off again.
    typeAndClose(screen->getNicknameBox(), "valid");
    ASSERT_TRUE(screen->getOkButton()->isEnabled());
    typeAndClose(screen->getNicknameBox(), c.typed);
    EXPECT_EQ(screen->getNicknameBox()->getText(), c.kept);
    EXPECT_EQ(screen->getOkButton()->isEnabled(), c.ok);
    // Only a name already in use opens a dialog; the other refusals show in nothing but the
    // disabled button.
    if (c.exists) {
      ASSERT_NE(screen->dialogBox, nullptr);
      EXPECT_EQ(messageOf(screen->dialogBox), std::string(c.kept) + " already exists");
      const std::vector<PEButton*> buttons = buttonsOf(screen->dialogBox);
      ASSERT_EQ(buttons.size(), 1u);
      // Tapping the dialog's one button has to close it at once, without further frames.
      tapOn(buttons[0], 7);
      EXPECT_EQ(screen->dialogBox, nullptr);
    } else {
      EXPECT_EQ(screen->dialogBox, nullptr);
    }
  }
}

TEST_F(WelcomeNewPlayerSceneTest, OkCreatesTheUserAndGoesOnToTheConfirmation) {
  WelcomeNewPlayerScene* screen = runNickname();
  // The spaces are there to show that the cleaned name, not the typed one, becomes the user.
  typeAndClose(screen->getNicknameBox(), " Kai ");
  tapOn(screen->getOkButton(), 1);
  EXPECT_NE(screen->loadingDialogBox, nullptr);
  EXPECT_EQ(settledScreen(), "WelcomeConfirmPlayerScene");
  AppDelegate* app = AppDelegate::getInstance();
  EXPECT_EQ(app->getCurrentUserName(), "Kai");
  EXPECT_TRUE(PEUser::exists("Kai"));
  std::string stored;
  // The name has to reach the stored defaults as well as memory, since memory does not outlast the
  // program.
  EXPECT_TRUE(platform::DefaultsStore::standard().read("username", stored));
  EXPECT_EQ(stored, "Kai");
}

TEST_F(WelcomeNewPlayerSceneTest, APlayerThatCannotBeKeptIsNotMadeAndTheScreenSaysWhy) {
  using halcytest::FailingFolder;
  AppDelegate* app = AppDelegate::getInstance();
  // An existing current player is needed to show that a failed attempt leaves both the current and
  // the stored name alone.
  makeUser("Mei");
  app->setCurrentUser("Mei");
  const std::string users = app->getUserFolder("");
  for (const FailingFolder::Way& c : FailingFolder::kWays) {
    SCOPED_TRACE(c.reason);
    WelcomeNewPlayerScene* screen = runNickname();
    // The name is typed while the folder still works, so OK is enabled and the failure is met only
    // when the user is made.
    typeAndClose(screen->getNicknameBox(), "Kai");
    {
      // Lives until the end of the inner block, so the checks in the block run under the failure
      // and those after it without.
      FailingFolder failing(users, c.kind, 0);
      // The skip returns from the whole test, so the other ways and the final attempt are not
      // tried either.
      if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
      ASSERT_TRUE(screen->getOkButton()->isEnabled());
      tapOn(screen->getOkButton(), 1);
      frames(5);
      // No change of screen took place, so the pointer to this screen can still be used for the
      // checks on its dialogs.
      EXPECT_EQ(settledScreen(), "WelcomeNewPlayerScene") << "went on without the player";
      EXPECT_EQ(screen->loadingDialogBox, nullptr);
      ASSERT_NE(screen->errorDialogBox, nullptr);
      ASSERT_NE(screen->errorDialogBox->messageLabel, nullptr);
      EXPECT_EQ(screen->errorDialogBox->messageLabel->getString(), std::string("Could not save: ") + c.reason);
      EXPECT_FALSE(PEUser::exists("Kai")) << "a half player was left";
      EXPECT_EQ(app->getCurrentUserName(), "Mei");
      std::string stored;
      EXPECT_TRUE(platform::DefaultsStore::standard().read("username", stored));
      EXPECT_EQ(stored, "Mei") << "the next start would look for a player that is not there";
      // Takes the error away so that it does not cover the OK button when it is tapped after the
      // loop.
      screen->endErrorDialog();
    }
    EXPECT_FALSE(PEUser::exists("Kai"));
    EXPECT_EQ(screen->getNicknameBox()->getText(), "Kai") << "the name typed stays";
  }
  // With room again the same OK makes the player, its settings on the disk.
  auto* screen = dynamic_cast<WelcomeNewPlayerScene*>(PEBaseScene::getRunningBaseScene());
  ASSERT_NE(screen, nullptr);
  // The name is still in the box from the loop's last round, so nothing has to be typed again.
  tapOn(screen->getOkButton(), 1);
  EXPECT_EQ(settledOn("WelcomeConfirmPlayerScene"), "WelcomeConfirmPlayerScene");
  EXPECT_TRUE(PEUser::exists("Kai"));
  EXPECT_FALSE(readFile(app->getUser("Kai")->getSettingsJsonPath()).empty());
}

TEST_F(WelcomeNewPlayerSceneTest, ConfirmationLayoutShowsTheNewNickname) {
  WelcomeConfirmPlayerScene* screen = runConfirm("Kai");
  ASSERT_NE(screen, nullptr);
  engine::Layer* content = screen->getContentLayer();
  // Without the pictures of the two lines their texts stand in.
  engine::Node* first = childWithText(content, "Check with your parents/teacher!");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getPosition(), Vec2(400, 431 - 36));
  EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 1));
  engine::Node* caption = childWithText(content, "Nickname");
  ASSERT_NE(caption, nullptr);
  EXPECT_NEAR(caption->getPositionY(), first->getBoundingBox().getMinY() - 36, 0.01);
  engine::Node* name = childWithText(content, "Kai");
  ASSERT_NE(name, nullptr);
  // The name box (and the name in it) stays clear of the caption above it.
  EXPECT_NEAR(name->getPositionY(), caption->getBoundingBox().getMinY() - 36, 0.01);
  // The name is 36 below the caption, and the 30 points kept here for the upper part of its box
  // leave 6 between them.
  EXPECT_GE(caption->getBoundingBox().getMinY(), name->getPositionY() + 30);
  EXPECT_EQ(dynamic_cast<engine::Label*>(name)->getColor(), engine::Color3B(30, 40, 34));
  engine::Node* second = childWithText(content, "Would you like to check the settings?");
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->getPositionY(), name->getPositionY() - 96, 0.01);
  PEButton* yes = screen->getYesButton();
  PEButton* no = screen->getNoButton();
  ASSERT_NE(yes, nullptr);
  ASSERT_NE(no, nullptr);
  // Yes and No stand 120 points to either side of the middle at 400.
  EXPECT_FLOAT_EQ(yes->getPositionX(), 280);
  EXPECT_FLOAT_EQ(no->getPositionX(), 520);
  EXPECT_NEAR(yes->getPositionY(), second->getBoundingBox().getMinY() - 50, 0.01);
  EXPECT_EQ(yes->getPositionY(), no->getPositionY());
  EXPECT_GT(no->getBoundingBox().getMinY(), 0) << "on screen";
}

TEST_F(WelcomeNewPlayerSceneTest, YesStoresTheContentPermissionThenLimitsThenHome) {
  Settings::getInstance()->allowTieUp = 1;
  WelcomeConfirmPlayerScene* screen = runConfirm("Kai");
  PEUser* user = AppDelegate::getInstance()->getUser("Kai");
  // The player starts without the permission, so a 1 found afterwards, in memory and in the file,
  // was put there by Yes.
  user->setAllowTieUp(0);
  tapOn(screen->getYesButton(), 1);
  EXPECT_EQ(settledScreen(), "SettingSceneLimit");
  EXPECT_TRUE(user->isAllowTieUp());
  EXPECT_NE(readFile(user->getSettingsJsonPath()).find("\"allowTieUp\":1"), std::string::npos)
      << readFile(user->getSettingsJsonPath());
  PEBaseScene* limits = PEBaseScene::getRunningBaseScene();
  // The limits page has been told what to show when it closes; Escape below depends on it.
  ASSERT_NE(limits->getNextScene(), nullptr);
  // Closing the page shows the home menu, which opens the tutorial.
  escape();
  EXPECT_EQ(settledOn(kFirstVisitScreen), kFirstVisitScreen);
}

TEST_F(WelcomeNewPlayerSceneTest, YesThenOkOnTheLimitsStoresThemAndShowsHome) {
  WelcomeConfirmPlayerScene* screen = runConfirm("Kai");
  tapOn(screen->getYesButton(), 1);
  ASSERT_EQ(settledScreen(), "SettingSceneLimit");
  auto* limits = dynamic_cast<SettingSceneLimit*>(PEBaseScene::getRunningBaseScene());
  ASSERT_NE(limits, nullptr);
  // The limit is entered in minutes and kept in seconds: 20 * 60 = 1200.
  limits->getTimeLimitBox()->setText("20");
  limits->getOkButton()->tap();
  EXPECT_EQ(settledOn(kFirstVisitScreen), kFirstVisitScreen);
  EXPECT_EQ(AppDelegate::getInstance()->getUser("Kai")->getTimeOverInSec(), 1200);
  // A count of one means that neither the confirmation nor the limits page is left on the stack
  // beneath the tutorial.
  EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(WelcomeNewPlayerSceneTest, NoFadesToHomeAndBackReturnsToTheListWithTheUserKept) {
  WelcomeConfirmPlayerScene* screen = runConfirm("Kai");
  tapOn(screen->getNoButton(), 1);
  // Ten frames are well inside the transition, when no base scene is the running one and the name
  // reads as "(none)".
  frames(10);
  EXPECT_EQ(runningScreen(), "(none)") << "fading";
  EXPECT_EQ(settledOn(kFirstVisitScreen), kFirstVisitScreen);

  // Starts over with the same user to try the way back, which must not undo the user's creation.
  runConfirm("Kai");
  escape();
  EXPECT_EQ(settledScreen(), "WelcomeExistingPlayerScene");
  EXPECT_TRUE(PEUser::exists("Kai"));
}

}  // namespace
}  // namespace welcometest
