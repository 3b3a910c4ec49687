#include <set>

#include "app/settings/SettingsMenuFixture.h"
#include "engine/2d/Label.h"
#include "platform/CameraViewController.h"
#include "platform/Platform.h"
#include "settings/SettingScene.h"
#include "support/ApiTestServer.h"
#include "support/LoopbackApi.h"
#include "support/StandInCamera.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PEKeyboardButton.h"

namespace uitest {
namespace {

using Tag = SettingScene::RowTag;

std::string textOf(PEDialogBox* box) {
  return box != nullptr && box->messageLabel != nullptr ? box->messageLabel->getString() : "";
}

TEST(RegistrationCodeTest, AScannedAddressGivesItsCode) {
  struct Case {
    const char* scanned;
    const char* code;
  };
  const Case cases[] = {
      {"halcy:///device_registration_code/ABC123", "ABC123"},
      {"halcy:///space_app/XYZ", "XYZ"},
      {"halcy:///space_app/XYZ/more", "XYZ"},
      {"halcy:///space_app", "halcy:///space_app"},
      {"halcy:///other/ABC", "halcy:///other/ABC"},
      {"halcy://space_app/ABC", "halcy://space_app/ABC"},
      {"https://halcy.test/space_app/ABC", "https://halcy.test/space_app/ABC"},
      {"PLAIN-CODE", "PLAIN-CODE"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettingScene::registrationCodeFromScan(c.scanned), c.code) << c.scanned;
}

class SettingSceneInquiryTest : public SettingsMenuFixture {};

// With no server there is no token. The dialog is then 600 wide instead of the 640 it has with a
// token, says that the server could not be reached, and has no copy button, so the mail button is
// at index 0 here and at index 1 in the online case.
TEST_F(SettingSceneInquiryTest, OfflineTheInquiryHasNoTokenAndOneButton) {
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  chooseRow(menu, Tag::kRowInquiry);
  EXPECT_EQ(menu->loadingDialogBox, nullptr) << "the wait ended at once";
  ASSERT_NE(menu->dialogBox, nullptr);
  EXPECT_FLOAT_EQ(menu->dialogBox->frameLayer->getContentSize().width, 600);
  EXPECT_NE(textOf(menu->dialogBox).find(kSupport), std::string::npos);
  EXPECT_NE(textOf(menu->dialogBox).find("not connect to the server"), std::string::npos);
  ASSERT_NE(menu->dialogBox->closeButton, nullptr);
  const std::vector<PEButton*> buttons = buttonsOf(menu->dialogBox);
  ASSERT_EQ(buttons.size(), 1u);
  screenshotsInBothLanguages("settings_inquiry_offline", [this] {
    SettingScene* shown = openMenu();
    shown->showInquiryDialog("");
  });

  menu = openMenu();
  chooseRow(menu, Tag::kRowInquiry);
  tapNode(buttonsOf(menu->dialogBox).at(0));
  EXPECT_EQ(menu->dialogBox, nullptr);
  // Decoded, the subject reads "[inquiry:]": %5B and %5D are the brackets and %3A the colon. The
  // missing token leaves the place after the colon and the body empty.
  EXPECT_EQ(waitForLines(mailed), "mailto:help@halcy.test?subject=%5Binquiry%3A%5D&body=\n");
}

TEST_F(SettingSceneInquiryTest, TheCloseButtonSendsNoMail) {
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  menu->showInquiryDialog("T-1");
  ASSERT_NE(menu->dialogBox, nullptr);
  menu->dialogBox->closeButton->tap();
  frames(3);
  EXPECT_EQ(menu->dialogBox, nullptr);
  // The mail record is a file that may be written after the tap returns; waitForLines covers that
  // where mail is expected. Here nothing should come, so the test allows 200 milliseconds before
  // it reads the file.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(readFile(mailed), "");
}

// The scan button beside the registration field, with a camera whose picture
// holds a QR code of the registration address.
class SettingSceneScanTest : public SettingsMenuFixture {
 protected:
  void SetUp() override {
    SettingsMenuFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so this one has to stop
    // by itself before it uses what the base didn't finish.
    if (HasFatalFailure()) return;
    picture = std::make_shared<platform::RgbaImage>(halcytest::StandInCamera::plain(640, 480, 255));
    camera().setCameraFactory(halcytest::StandInCamera::factory(picture));
  }
  void TearDown() override {
    // The capture window closes on later frames; the next case needs it gone.
    scannerFramesUntil([] { return !camera().isWindowShown() && !camera().hasSession(); });
    halcytest::runFrames(20);
    SettingsMenuFixture::TearDown();
  }
  static platform::CameraViewController& camera() { return platform::CameraViewController::sharedInstance(); }
  // Like until in the online fixture, but with the system's window messages handled before each
  // frame, since the capture window is a native one. The result tells whether the condition came
  // true.
  bool scannerFramesUntil(const std::function<bool()>& done) {
    return halcytest::framesUntilAnswered(
        [this] {
          platform::processNativeMessages();
          frame();
        },
        done);
  }
  // The code drawn black, 8 pixels a module, inside the white picture.
  void showCode(const std::string& text) { ASSERT_TRUE(halcytest::StandInCamera::drawCode(*picture, text)); }

  std::shared_ptr<platform::RgbaImage> picture;
};

TEST_F(SettingSceneScanTest, TheScanButtonPutsTheScannedCodeInTheField) {
  showCode("halcy:///device_registration_code/QR-5");
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  menu->onMenuTappedRegisterDevice();
  ASSERT_NE(menu->inputBox, nullptr);
  menu->inputBox->setText("typed");
  auto* scan =
      dynamic_cast<PEButton*>(menu->dialogBox->frameLayer->getChildByTag(SettingScene::kScanButtonTag));
  ASSERT_NE(scan, nullptr);
  const engine::Rect field = menu->inputBox->getBoundingBox();
  // The button's position is 10 points plus half the field's height to the right of the field's
  // edge. For a field 50 high that is 35 points: the gap and half of a button as tall as the
  // field.
  EXPECT_FLOAT_EQ(scan->getPositionX(), field.getMaxX() + 10 + field.size.height / 2);
  EXPECT_FLOAT_EQ(scan->getPositionY(), field.getMidY());
  tapNode(scan, 4);
  ASSERT_NE(menu->loadingDialogBox, nullptr);
  EXPECT_EQ(textOf(menu->loadingDialogBox).rfind("Launching Camera", 0), 0u);
  ASSERT_TRUE(scannerFramesUntil([menu] { return menu->loadingDialogBox == nullptr; }));
  EXPECT_EQ(menu->inputBox->getText(), "QR-5");
  EXPECT_NE(menu->dialogBox, nullptr) << "the code waits for OK";
}

// The flows against the API test server.
class SettingSceneOnlineTest : public SettingsMenuFixture {
 protected:
  // The server gets an account and the local user takes its id, kid-1, so requests name a user the
  // server knows. The parental record lives in the settings singleton, which outlives a test, so
  // it is emptied here and again in TearDown.
  void SetUp() override {
    SettingsMenuFixture::SetUp();
    if (HasFatalFailure()) return;
    halcytest::useLoopbackApi(server.baseUrl());
    server.changeState([](halcytest::ApiState& state) {
      halcytest::ApiState::User account;
      account.username = "kid-1";
      account.reportToken = "report-kid";
      state.users.push_back(account);
      state.inquiryToken = "INQ-77";
    });
    user()->setId("kid-1");
    Settings::getInstance()->setParentalControl({});
  }
  void TearDown() override {
    server.stop();
    frames(2);
    halcytest::leaveLoopbackApi();
    Settings::getInstance()->setParentalControl({});
    SettingsMenuFixture::TearDown();
  }

  bool until(const std::function<bool()>& done) {
    return halcytest::framesUntilAnswered([this] { frame(); }, done);
  }
  // Keeps the order of the journal, so back() on the result is the newest request. The method
  // isn't looked at.
  std::vector<halcytest::ApiRequest> requestsTo(const std::string& path) const {
    std::vector<halcytest::ApiRequest> found;
    for (const halcytest::ApiRequest& request : server.journal()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }
  // Turns the value into text, so a flag sent as the number 1 and one sent as "1" both compare
  // equal to "1". A body that isn't an object and a missing member both give an empty string, so a
  // check for "" means absent or empty.
  static std::string member(const halcytest::ApiRequest& request, const std::string& name) {
    if (!request.json.is<picojson::object>()) return "";
    const picojson::object& object = request.json.get<picojson::object>();
    const auto found = object.find(name);
    return found != object.end() ? found->second.to_str() : "";
  }

  halcytest::ApiTestServer server;
};

// With a token the dialog has two buttons: index 0 copies the token and index 1 writes the mail.
// Copying closes the dialog, so the row is chosen again before the mail button is tapped.
TEST_F(SettingSceneOnlineTest, TheTokenGoesToTheClipboardAndIntoTheMail) {
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  chooseRow(menu, Tag::kRowInquiry);
  ASSERT_TRUE(until([menu] { return menu->dialogBox != nullptr; }));
  EXPECT_EQ(menu->loadingDialogBox, nullptr);
  EXPECT_FLOAT_EQ(menu->dialogBox->frameLayer->getContentSize().width, 640);
  EXPECT_NE(textOf(menu->dialogBox).find("Your inquiry token is INQ-77."), std::string::npos);
  EXPECT_NE(textOf(menu->dialogBox).find(kSupport), std::string::npos);
  EXPECT_NE(menu->dialogBox->closeButton, nullptr);
  std::vector<PEButton*> buttons = buttonsOf(menu->dialogBox);
  ASSERT_EQ(buttons.size(), 2u);
  screenshotsInBothLanguages("settings_inquiry_token", [this] {
    SettingScene* shown = openMenu();
    shown->showInquiryDialog("INQ-77");
  });

  menu = openMenu();
  chooseRow(menu, Tag::kRowInquiry);
  ASSERT_TRUE(until([menu] { return menu->dialogBox != nullptr; }));
  tapNode(buttonsOf(menu->dialogBox).at(0));
  EXPECT_EQ(menu->dialogBox, nullptr);
  EXPECT_EQ(platform::clipboardText(), "INQ-77");
  EXPECT_EQ(readFile(mailed), "");

  chooseRow(menu, Tag::kRowInquiry);
  ASSERT_TRUE(until([menu] { return menu->dialogBox != nullptr; }));
  tapNode(buttonsOf(menu->dialogBox).at(1));
  EXPECT_EQ(waitForLines(mailed), "mailto:help@halcy.test?subject=%5Binquiry%3AINQ-77%5D&body=INQ-77\n");
}

TEST_F(SettingSceneOnlineTest, TheParentalMenuFollowsTheRecord) {
  ::setenv("HALCY_NETWORK", "online", 1);
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  chooseRow(menu, Tag::kRowParentalControl);
  ASSERT_FALSE(PEDialogBox::openDialogBoxes.empty());
  // The choices box is reached as the newest entry in the list of open boxes, not through the
  // menu's own dialogBox, which is expected to be null at the end of this test.
  PEDialogBox* choices = PEDialogBox::openDialogBoxes.back();
  ASSERT_NE(choices->menu, nullptr);
  EXPECT_NE(choices->menu->getChildByTag(SettingScene::kCreateDeviceGroup), nullptr);
  EXPECT_NE(choices->menu->getChildByTag(SettingScene::kRegisterDevice), nullptr);
  EXPECT_EQ(choices->menu->getChildByTag(SettingScene::kSyncSettings), nullptr);
  dynamic_cast<engine::MenuItem*>(choices->menu->getChildByTag(SettingScene::kCreateDeviceGroup))->activate();
  frames(3);
  EXPECT_EQ(waitForLines(opened), server.baseUrl() + "/parental_controls\n");

  Settings::getInstance()->parentalControl.isSet = true;
  Settings::getInstance()->parentalControl.name = "Sato family";
  chooseRow(menu, Tag::kRowParentalControl);
  choices = PEDialogBox::openDialogBoxes.back();
  EXPECT_TRUE(showsText(choices, "Sato family"));
  EXPECT_EQ(choices->menu->getChildByTag(SettingScene::kCreateDeviceGroup), nullptr);
  EXPECT_EQ(choices->menu->getChildByTag(SettingScene::kRegisterDevice), nullptr);
  auto* sync = dynamic_cast<engine::MenuItem*>(choices->menu->getChildByTag(SettingScene::kSyncSettings));
  ASSERT_NE(sync, nullptr);
  sync->activate();
  frames(2);
  EXPECT_NE(menu->loadingDialogBox, nullptr);
  ASSERT_TRUE(until([menu] { return menu->loadingDialogBox == nullptr; }));
  EXPECT_EQ(requestsTo("/api/v1/parental_controls/mine").size(), 1u);
  EXPECT_EQ(menu->dialogBox, nullptr) << "no message either way";
  EXPECT_EQ(menu->errorDialogBox, nullptr);
}

TEST_F(SettingSceneOnlineTest, RegistrationSendsTheTypedCodeAndTellsTheOutcome) {
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  struct Case {
    std::string code;
    bool refused;
    const char* title;
    const char* message;
  };
  // The empty code is turned down before anything is sent. The 32 digits must reach the server
  // uncut. A refusal whose body is "{}" carries no text of its own, so the box falls back to
  // "Server error".
  const Case cases[] = {
      {"", false, "Error", "Invalid code"},
      {"C-42", false, "Registered", "Your device is registered successfully"},
      {std::string(32, '7'), false, "Registered", "Your device is registered successfully"},
      {"C-43", true, "Error", "Server error"},
  };
  // Counts the requests the journal should hold so far: the three codes with text bring it to 1, 2
  // and 3. The empty code adds none, and a request sent for it would show up as one too many in
  // the next row.
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    if (c.refused)
      server.script("POST", "/api/v1/parental_controls/device", halcytest::ApiReply::json("{}", 500), 1);
    menu->onMenuTappedRegisterDevice();
    ASSERT_NE(menu->dialogBox, nullptr);
    ASSERT_NE(menu->inputBox, nullptr);
    EXPECT_EQ(menu->getRegistrationInputBox(), menu->inputBox);
    EXPECT_NE(menu->dialogBox->frameLayer->getChildByTag(SettingScene::kScanButtonTag), nullptr);
    menu->inputBox->setText(c.code);
    answer(menu->dialogBox, 0);
    frames(2);
    EXPECT_EQ(menu->getRegistrationInputBox(), nullptr);
    ASSERT_TRUE(until([menu] { return menu->errorDialogBox != nullptr; }));
    EXPECT_EQ(menu->loadingDialogBox, nullptr);
    EXPECT_TRUE(showsText(menu->errorDialogBox, c.title));
    EXPECT_EQ(textOf(menu->errorDialogBox), c.message);
    if (!c.code.empty()) {
      const std::vector<halcytest::ApiRequest> requests = requestsTo("/api/v1/parental_controls/device");
      ASSERT_EQ(requests.size(), ++sent);
      EXPECT_EQ(member(requests.back(), "device_registration_code"), c.code);
      EXPECT_EQ(member(requests.back(), "device_registration_name"), "kid");
    }
    answer(menu->errorDialogBox, 0);
    frames(2);
    EXPECT_EQ(menu->errorDialogBox, nullptr);
  }
  // A message of the server's own is shown as it came.
  menu->onRegistrationResult(false, "That group is full");
  EXPECT_TRUE(showsText(menu->errorDialogBox, "Error"));
  EXPECT_EQ(textOf(menu->errorDialogBox), "That group is full");
  answer(menu->errorDialogBox, 0);
  menu->onRegistrationResult(true, "Welcome to the Sato family");
  EXPECT_TRUE(showsText(menu->errorDialogBox, "Registered"));
  EXPECT_EQ(textOf(menu->errorDialogBox), "Welcome to the Sato family");
}

// The field is filled by the same rule as registrationCodeFromScan: the address gives R-9, while
// PLAIN comes through as it is. A scanned code replaces the text before it, and filling the field
// sends nothing.
TEST_F(SettingSceneOnlineTest, AScannedCodeFillsOnlyTheOpenRegistrationField) {
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  menu->onMenuTappedRegisterDevice();
  ASSERT_NE(menu->getRegistrationInputBox(), nullptr);
  frames(20);
  screenshot("settings_registration_en");
  menu->inputBox->setText("typed");
  menu->onBarcode("halcy:///device_registration_code/R-9");
  EXPECT_EQ(menu->inputBox->getText(), "R-9");
  menu->onBarcode("");
  EXPECT_EQ(menu->inputBox->getText(), "R-9") << "a cancelled scan keeps the field";
  menu->onBarcode("PLAIN");
  EXPECT_EQ(menu->inputBox->getText(), "PLAIN");

  menu->dialogBox->closeButton->tap();
  frames(3);
  EXPECT_EQ(menu->dialogBox, nullptr);
  EXPECT_EQ(menu->getRegistrationInputBox(), nullptr);
  // A code that arrives after the dialog closed is dropped.
  menu->onBarcode("halcy:///space_app/LATE");
  EXPECT_TRUE(requestsTo("/api/v1/parental_controls/device").empty()) << "closing sends nothing";
}

// The characters of the keys the current on-screen keyboard shows.
std::set<std::string> keysShown() {
  std::set<std::string> texts;
  PEKeyboard* keyboard = PEKeyboard::getCurrent();
  // No keyboard gives an empty set, which would also satisfy a check that some key is absent. The
  // test below therefore checks first for "a", a key that must be there.
  if (keyboard == nullptr || keyboard->getPanel() == nullptr) return texts;
  for (engine::Node* child : keyboard->getPanel()->getChildren()) {
    if (auto* key = dynamic_cast<PEKeyboardButton*>(child)) texts.insert(key->m_text);
  }
  return texts;
}

// In Japanese, on a menu long enough to scroll: the code field opens the
// keyboard of letters and digits, and the dialog and that keyboard lie over
// the menu's arrow.
TEST_F(SettingSceneOnlineTest, TheRegistrationFieldTypesLettersOverTheMenusArrow) {
  // The language is set before the menu is made, so the menu is built in Japanese. The app
  // delegate outlives the test, so English is set again at the end.
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  SettingScene* menu = openMenuOfEveryRow();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(arrowShown(menu, SettingScene::kArrowDownTag)) << "the menu does not scroll";
  menu->onMenuTappedRegisterDevice();
  ASSERT_NE(menu->inputBox, nullptr);
  menu->inputBox->openKeyboard();
  frames(20);
  screenshot("settings_registration_keyboard_ja");
  const std::set<std::string> keys = keysShown();
  EXPECT_EQ(keys.count("a"), 1u) << "no Latin letters";
  EXPECT_EQ(keys.count("あ"), 0u) << "the kana keyboard";
  // Drawn after the arrow, in the arrow's own layer.
  engine::Node* arrow = menu->getArrow(SettingScene::kArrowDownTag);
  ASSERT_NE(arrow, nullptr);
  // Local z orders compare siblings alone, so the shared parent is checked along with the higher
  // order.
  for (engine::Node* over :
       {static_cast<engine::Node*>(menu->dialogBox), static_cast<engine::Node*>(PEKeyboard::getCurrent())}) {
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getParent(), arrow->getParent());
    EXPECT_GT(over->getLocalZOrder(), arrow->getLocalZOrder());
  }
  PEKeyboard::dismissCurrent(0);
  frames(5);
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
}

// First the row itself is chosen and the question answered with No, which leaves the account and
// the menu alone. Then the question is raised directly and Yes signs out and in again, ending in
// the home menu.
TEST_F(SettingSceneOnlineTest, TheClassroomQuestionSignsInAgainWithTheClassroomFlag) {
  ::setenv("HALCY_NETWORK", "online", 1);
  user()->setSignedIn(true);
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  chooseRow(menu, Tag::kRowClassroom);
  EXPECT_NE(menu->loadingDialogBox, nullptr);
  ASSERT_TRUE(until([this] { return !readFile(opened).empty(); }));
  EXPECT_EQ(readFile(opened).find(server.baseUrl()), 0u) << "the linking page opens in the browser";
  EXPECT_EQ(menu->dialogBox, nullptr) << "the question waits three seconds";
  // At 60 frames a second three seconds are 180 frames, so 200 go past the wait with some to
  // spare.
  frames(200);
  EXPECT_EQ(menu->loadingDialogBox, nullptr);
  ASSERT_NE(menu->dialogBox, nullptr);
  EXPECT_EQ(textOf(menu->dialogBox), "Were you able to link with Google Classroom on browser?");
  EXPECT_EQ(menu->dialogBox->closeButton, nullptr);
  answer(menu->dialogBox, 1);
  frames(3);
  EXPECT_EQ(menu->dialogBox, nullptr);
  EXPECT_TRUE(requestsTo("/api/v1/users/sign_out").empty()) << "No changes nothing";
  EXPECT_EQ(running(), menu);

  menu->onLinkedWithGoogleClassroom();
  answer(menu->dialogBox, 0);
  ASSERT_TRUE(until([] { return runningClass() == "HomeScene"; }));
  EXPECT_EQ(requestsTo("/api/v1/users/sign_out").size(), 1u);
  const std::vector<halcytest::ApiRequest> signIns = requestsTo("/api/v1/users/sign_in");
  ASSERT_EQ(signIns.size(), 1u);
  EXPECT_EQ(member(signIns[0], "google_classroom"), "1");
  EXPECT_TRUE(user()->isSignedIn());
}

// The server's own error text is shown when the reply has one; an empty body with status 500 gives
// the general message. The menu stays the running scene either way.
TEST_F(SettingSceneOnlineTest, AFailedClassroomSignInTellsWhyAndTheMenuStays) {
  struct Case {
    halcytest::ApiReply reply;
    const char* message;
  };
  const Case cases[] = {
      {halcytest::ApiReply::json(R"({"error":"Classroom is not linked"})", 422), "Classroom is not linked"},
      {halcytest::ApiReply::json("", 500), "Could not link with Google Classroom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    user()->setSignedIn(true);
    server.script("POST", "/api/v1/users/sign_in", c.reply, 1);
    SettingScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    menu->onLinkedWithGoogleClassroom();
    answer(menu->dialogBox, 0);
    ASSERT_TRUE(until([menu] { return menu->errorDialogBox != nullptr; }));
    EXPECT_EQ(menu->loadingDialogBox, nullptr);
    EXPECT_EQ(textOf(menu->errorDialogBox), c.message);
    EXPECT_EQ(running(), menu);
    // The sign-out comes before the sign-in, so a failed sign-in leaves the user signed out. That
    // is why each round sets the signed-in state again.
    EXPECT_FALSE(user()->isSignedIn());
  }
}

TEST_F(SettingSceneOnlineTest, TheDeviceResetSignsOutWithTheNewDeviceIdAndInAgain) {
  user()->setSignedIn(true);
  // Replaces the starter of the worker: returning false says that none was started, and the
  // function passed in isn't run.
  SettingScene::workerStarter = [](std::function<void()>) { return false; };
  SettingScene* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  for (int tap = 1; tap <= 5; ++tap) chooseRow(menu, Tag::kRowClearCache);
  ASSERT_NE(menu->dialogBox, nullptr);
  EXPECT_FLOAT_EQ(menu->dialogBox->frameLayer->getContentSize().width, 500);
  answer(menu->dialogBox, 0);
  EXPECT_FALSE(menu->getScrollingLayer()->isVisible());
  EXPECT_NE(menu->loadingDialogBox, nullptr);
  ASSERT_TRUE(until([menu] { return menu->loadingDialogBox == nullptr; }));
  EXPECT_TRUE(menu->getScrollingLayer()->isVisible());
  const std::vector<halcytest::ApiRequest> signOuts = requestsTo("/api/v1/users/sign_out");
  ASSERT_EQ(signOuts.size(), 1u);
  EXPECT_EQ(member(signOuts[0], "new_device_id"), AppDelegate::getInstance()->getDeviceId());
  // Both sides of the check above could be empty, since member gives "" for a missing value; this
  // one shows that an id was really sent.
  EXPECT_FALSE(member(signOuts[0], "new_device_id").empty());
  const std::vector<halcytest::ApiRequest> signIns = requestsTo("/api/v1/users/sign_in");
  ASSERT_EQ(signIns.size(), 1u);
  EXPECT_EQ(member(signIns[0], "google_classroom"), "");
  EXPECT_EQ(menu->errorDialogBox, nullptr) << "no message";
  EXPECT_TRUE(user()->isSignedIn());
}

}  // namespace
}  // namespace uitest
