// The player list's deletion and transfer dialogs in English and Japanese, in
// a 1280 × 800 window, driven by right clicks, taps and typed passcodes:
// a user uploaded, a user downloaded and listed, a deletion asked for.
#include "TransferFixture.h"

namespace welcometest {
namespace {

class WelcomeTransferScreenshotTest : public TransferTest, public ::testing::WithParamInterface<Language> {
 protected:
  Size windowSize() const override { return Size(1280, 800); }
  Size designSize() const override { return AppDelegate::designResolutionFor(1280, 800); }
  void SetUp() override {
    TransferTest::SetUp();
    if (HasFatalFailure()) return;
    AppDelegate::getInstance()->setLanguage(GetParam().type);
  }
  void shoot(const std::string& name) {
    frames(30);
    screenshot("transfer_" + name + "_" + GetParam().code);
  }
};

TEST_P(WelcomeTransferScreenshotTest, UploadDownloadAndDelete) {
  const std::string nickname = GetParam().nickname;
  makeUser(nickname);
  writeFile(AppDelegate::getInstance()->getUserFolder(nickname) + "/userdata/projects.db", "db");
  WelcomeExistingPlayerScene* screen = runList();
  ASSERT_NE(screen, nullptr);

  // Upload: right click on the user, the menu, the passcode, the result.
  rightClick(userButton(screen, nickname));
  shoot("upload_menu");
  chooseRow(WelcomeExistingPlayerScene::kUploadTag);
  ASSERT_NE(screen->inputBox, nullptr);
  screen->inputBox->setText("pass-2024");
  shoot("upload_passcode");
  answerTextDialog(screen, "pass-2024");
  const std::string done = resultMessage(screen);
  EXPECT_EQ(done, GetParam().type == engine::LanguageType::JAPANESE ? "\xE3\x82\xA2\xE3\x83\x83\xE3\x83\x97"
                                                                      "\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\x89\xEF\xBC\x9A"
                                                                      "\xE5\xAE\x8C\xE4\xBA\x86"
                                                                    : "Upload: done");
  shoot("upload_done");
  tapNode(buttonsOf(screen->dialogBox).front(), 9);
  frames(4);

  // Download: the archive just uploaded comes back under the server's nickname.
  server.changeState([](halcytest::ApiState& state) { state.backups["pass-2024"].nickname = "Rin"; });
  rightClick(screen->getUserButtons().back());
  shoot("download_menu");
  chooseRow(WelcomeExistingPlayerScene::kDownloadTag);
  screen->inputBox->setText("pass-2024");
  shoot("download_passcode");
  answerTextDialog(screen, "pass-2024");
  resultMessage(screen);
  shoot("download_done");
  tapNode(buttonsOf(screen->dialogBox).front(), 9);
  frames(4);
  auto* list = dynamic_cast<WelcomeExistingPlayerScene*>(PEBaseScene::getRunningBaseScene());
  ASSERT_NE(list, nullptr);
  EXPECT_NE(userButton(list, "Rin"), nullptr) << "the new user is listed";
  EXPECT_EQ(readFile(AppDelegate::getInstance()->getUserFolder("Rin") + "/userdata/projects.db"), "db");
  shoot("download_listed");

  // Deletion: the menu and the typed confirmation.
  tapNode(deleteMark(userButton(list, "Rin")), 3);
  shoot("delete_menu");
  chooseRow(WelcomeExistingPlayerScene::kDeleteStopSharingTag);
  shoot("delete_confirm");
  answerTextDialog(list, "Rin");
  ASSERT_TRUE(framesUntil([&] { return list->loadingDialogBox == nullptr && userButton(list, "Rin") == nullptr; }));
  shoot("delete_done");

  // Offline, the menu is a message.
  goOffline();
  rightClick(userButton(list, nickname));
  shoot("offline");
}

INSTANTIATE_TEST_SUITE_P(Languages, WelcomeTransferScreenshotTest, screenshotLanguages(), languageName);

}  // namespace
}  // namespace welcometest
