// How per-project operations end (one done dialog, none while closing), and
// the operations that hand a project out: its size, its address and QR code,
// its saved pictures and movies, and its archive through the save panel.
#include <sys/stat.h>

#include <filesystem>

#include "app/selectors/SelectorFixture.h"
#include "engine/2d/Sprite.h"
#include "platform/Capture.h"
#include "platform/FileServices.h"
#include "platform/MediaController.h"
#include "settings/Settings.h"
#include "support/StandInCamera.h"
#include "ui/PEInputBox.h"
#include "utils/PENumberUtils.h"

namespace uitest {
namespace {

constexpr int kId = 20000001;

class SelectorCompletionTest : public SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    if (HasFatalFailure()) return;
    showWorks({{kId, "Rocket", {{"name", "Rocket"}}, ""}}, "Rocket");
  }
  void TearDown() override {
    // The player is a shared instance and the environment belongs to the whole process, so both
    // outlive the fixture. A movie or a panel left set here would be met by the next test.
    platform::MediaController::sharedInstance().closeMovie();
    ::unsetenv("HALCY_SAVE_PANEL");
    SelectorTest::TearDown();
  }

  // The saved-data folder with the named files.
  std::string savedata(const std::vector<std::string>& names) {
    // Names are appended to this path without a separator, so it has to end in one.
    // ChoosingAnEntryPlaysExactlyThatFile also relies on that when it cuts the folder off a played
    // path.
    const std::string folder = AppDelegate::getSavedataFolder(folderOf(kId));
    platform::createDirectories(folder);
    // Every file holds the same text and none is a real picture or movie, so the listing can be
    // judged by names alone.
    for (const std::string& name : names) platform::writeFile(folder + name, "media");
    return folder;
  }
};

TEST_F(SelectorCompletionTest, TheDoneDialogShowsOkUnchangedAndClosesWithIt) {
  // The button is looked up as "OK" in both languages, so a translated label would make buttonOf
  // find nothing and fail the test.
  for (engine::LanguageType language : {engine::LanguageType::ENGLISH, engine::LanguageType::JAPANESE}) {
    useLanguage(language);
    list->showDoneDialog("Title", "Message", nullptr);
    ASSERT_NE(list->dialogBox, nullptr);
    PEButton* ok = buttonOf(list->dialogBox, "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_FLOAT_EQ(list->dialogBox->frameLayer->getContentSize().width, 400);
    tapNode(ok);
    frames(2);
    EXPECT_EQ(list->dialogBox, nullptr);
  }
  useLanguage(engine::LanguageType::ENGLISH);
  // Starts at -1 because 0 is the index expected; a callback that never ran would otherwise pass.
  int tapped = -1;
  list->showDoneDialog("Title", "Message", [&](int index) { tapped = index; });
  // With a null callback the tap above closed the dialog by itself. Here the given callback only
  // records the index, so the dialog stays open until endDialog.
  list->dialogCallback(0);
  EXPECT_EQ(tapped, 0);
  EXPECT_NE(list->dialogBox, nullptr) << "a given callback decides when the dialog ends";
  list->endDialog();
  // A second dialog while one is open is dropped.
  list->showDoneDialog("First", "", nullptr);
  list->showDoneDialog("Second", "", nullptr);
  EXPECT_EQ(list->dialogBox->titleLabel->getString(), "First");
  list->endDialog();
}

TEST_F(SelectorCompletionTest, AClosingListShowsNoDoneDialogAndStillEndsItsLoading) {
  // Closing comes first, so both the direct call and the end of the backup below meet a list that
  // is already leaving.
  list->finish();
  list->showDoneDialog("Title", "Message", nullptr);
  EXPECT_EQ(list->dialogBox, nullptr);
  list->backupProject(project);
  // The operation has to run to its end even though nobody is told; a loading dialog left open
  // would make this wait fail.
  ASSERT_TRUE(finished(list));
  frames(3);
  EXPECT_EQ(list->dialogBox, nullptr);
  EXPECT_FALSE(project->restorable) << "a closing list changes nothing";
}

TEST_F(SelectorCompletionTest, TheSizeOfTheArchiveIsShortened) {
  struct Case {
    int64_t bytes;
    const char* text;
  };
  // Digits are cut, not rounded: 999999 is 999.999 thousand and shows as "999.9K", where rounding
  // would give "1000.0K". The units change exactly at 1000 and 1000000, and a negative count keeps
  // its sign, so -1500 gives "-1.5K".
  const Case cases[] = {{0, "0"},         {999, "999"},       {1000, "1.0K"},     {12345, "12.3K"},
                        {999999, "999.9K"}, {1000000, "1.0M"}, {1234567, "1.2M"}, {-1500, "-1.5K"}};
  for (const Case& c : cases) EXPECT_EQ(formatCount(c.bytes), c.text) << c.bytes;
  // A project large enough to show in millions: noise does not compress.
  std::string noise(1500000, '\0');
  // A fixed seed gives the same bytes on every run, so the size of the archive does not vary from
  // one run to the next.
  uint32_t seed = 12345;
  for (char& byte : noise) {
    seed = seed * 1103515245u + 12345u;
    // The top byte is used because the low bits of this kind of generator repeat after a short
    // cycle, which a compressor could exploit.
    byte = static_cast<char>(seed >> 24);
  }
  // With no names this only makes the folder, which has to exist before the noise is written into
  // it.
  savedata({});
  platform::writeFile(AppDelegate::getSavedataFolder(folderOf(kId)) + "noise.png", noise);
  list->showProjectSizeDialog(project);
  ASSERT_NE(list->loadingDialogBox, nullptr);
  ASSERT_TRUE(finished(list));
  frames(2);
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Show size");
  // rfind with position 0 tests for a prefix. The exact size depends on the archive format, so
  // only the start of the sentence and the unit are checked.
  EXPECT_EQ(done.message.rfind("Size is ", 0), 0u) << done.message;
  EXPECT_NE(done.message.find("M bytes."), std::string::npos) << done.message;
}

TEST_F(SelectorCompletionTest, AFailedExportShowsAnErrorAndNoSizeNorPanel) {
  const std::string folder = halcytest::makeTemporaryFolder("panel");
  ::setenv("PANEL_ARGUMENTS", (folder + "asked").c_str(), 1);
  ::setenv("HALCY_SAVE_PANEL", halcytest::writeStandInPanel(folder, "SAVE_TO", "SAVE_STATUS").c_str(), 1);
  // With workers refused the export cannot succeed, which sends both operations in the loop down
  // their failure path.
  refuseWorkers();
  for (bool sending : {false, true}) {
    SCOPED_TRACE(sending);
    if (sending) {
      list->sendProject(project);
    } else {
      list->showProjectSizeDialog(project);
    }
    ASSERT_TRUE(finished(list));
    frames(2);
    const Done done = takeDone(list);
    // Both operations end alike: the title is "Error", not "Show size" or "Send", and the message
    // speaks of the save that failed.
    EXPECT_EQ(done.title, "Error");
    EXPECT_EQ(done.message, "Save: failed\nRocket");
  }
  EXPECT_EQ(readFile(folder + "asked"), "");
  ::unsetenv("PANEL_ARGUMENTS");
}

TEST_F(SelectorCompletionTest, SendingOffersTheArchiveToTheSavePanelAndTellsOnlyASentOne) {
  // The panel gets the names of two variables, not their values, so the test can change the target
  // and the status between sends without writing the panel again.
  const std::string folder = halcytest::makeTemporaryFolder("panel");
  ::setenv("SAVE_TO", (folder + "sent.halcyproj").c_str(), 1);
  ::setenv("HALCY_SAVE_PANEL", halcytest::writeStandInPanel(folder, "SAVE_TO", "SAVE_STATUS").c_str(), 1);
  list->sendProject(project);
  ASSERT_TRUE(finished(list));
  frames(2);
  const std::string sent = readFile(folder + "sent.halcyproj");
  // Zip archives begin with the letters PK, so this shows that real archive data reached the
  // chosen file and not just an empty one.
  EXPECT_EQ(sent.substr(0, 2), "PK");
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Send");
  EXPECT_EQ(done.message, "Send: done\nRocket");
  // Cancelled: nothing is said.
  ::setenv("SAVE_STATUS", "1", 1);
  list->sendProject(project);
  ASSERT_TRUE(finished(list));
  frames(2);
  // A cancelled panel leaves neither a done dialog nor an open loading dialog, so the list can be
  // used again at once.
  EXPECT_EQ(list->dialogBox, nullptr);
  EXPECT_EQ(list->loadingDialogBox, nullptr);
  ::unsetenv("SAVE_STATUS");
  ::unsetenv("SAVE_TO");
}

TEST_F(SelectorCompletionTest, TheAddressEndsInTheTokenOrTheId) {
  Settings::getInstance()->setApiBaseUrl("https://api.example");
  // With a token the id does not appear in the address and "/landing" follows. With an empty token
  // the id takes its place and nothing comes after it.
  EXPECT_EQ(HomeProjectSelector::projectAddress(30000005, "tok"), "https://api.example/contents/tok/landing");
  EXPECT_EQ(HomeProjectSelector::projectAddress(30000005, ""), "https://api.example/contents/30000005");
}

TEST_F(SelectorCompletionTest, TheQrDialogIsWideEnoughForTheButtonsOrTheCode) {
  Settings::getInstance()->setApiBaseUrl("https://api.example");
  struct Case {
    std::string token;
  };
  // The two tokens reach both sides of the width rule: an empty one gives a short address and a
  // small code, 300 characters give a code wider than 400.
  for (const std::string& token : {std::string(), std::string(300, 'q')}) {
    SCOPED_TRACE(token.size());
    list->showProjectUrlDialog(30000005, token);
    PEDialogBox* box = list->dialogBox;
    ASSERT_NE(box, nullptr);
    std::vector<engine::Sprite*> sprites;
    collect(box->contentLayer, sprites);
    float codeWidth = 0, codeHeight = 0;
    for (engine::Sprite* sprite : sprites) {
      // The code's sprite carries no name, so it is told from the other sprites by its anchor at
      // the middle of its lower edge.
      if (sprite->getAnchorPoint() == Vec2(0.5f, 0)) {
        codeWidth = sprite->getContentSize().width;
        codeHeight = sprite->getContentSize().height;
      }
    }
    // A width still at 0 means no sprite matched; stopping here keeps the size checks from being
    // made against nothing.
    ASSERT_GT(codeWidth, 0);
    const Size size = box->frameLayer->getContentSize();
    // The content is at least 400 wide to fit the buttons, and 80 is added in either case. A code
    // of up to 400 gives 480, a wider one gives its own width plus 80.
    EXPECT_FLOAT_EQ(size.width, std::max(400.0f, codeWidth) + 80);
    EXPECT_FLOAT_EQ(size.height, codeHeight + 40 + 140);
    if (token.empty()) {
      EXPECT_FLOAT_EQ(size.width, 480);
    } else {
      // Makes sure the long token really produced the wide case; otherwise both passes would test
      // the same side of the maximum.
      EXPECT_GT(codeWidth, 400);
    }
    EXPECT_TRUE(showsText(box, "Save QR"));
    EXPECT_TRUE(showsText(box, "Copy URL"));
    list->endDialog();
    frames(2);
  }
}

TEST_F(SelectorCompletionTest, SaveQrWritesAPalettePngAndKeepsEarlierPictures) {
  Settings::getInstance()->setApiBaseUrl("https://api.example");
  const std::string cached = platform::getCachesPath("qr.png");
  platform::createDirectories(platform::getCachesPath(""));
  // Something else lies in the cache beforehand, so the PNG checks below fail if the save leaves
  // the older file in place.
  platform::writeFile(cached, "an older code");
  // Both passes save the same code. The first takes the name qr.png; the second finds it in use
  // and has to choose qr-2.png without touching the first.
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    list->showProjectUrlDialog(kId, "");
    ASSERT_NE(list->dialogBox, nullptr);
    PEButton* button = buttonOf(list->dialogBox, "Save QR");
    ASSERT_NE(button, nullptr);
    tapNode(button);
    frames(2);
    const Done done = takeDone(list);
    EXPECT_EQ(done.title, "Save");
    EXPECT_EQ(done.message, "Saved QR code to album.");
  }
  const std::string png = readFile(cached);
  // The colour type sits at offset 25: 8 bytes of signature, 8 of chunk length and type, 4 each
  // for width and height, then 1 for the bit depth. The length check keeps png[25] within the
  // string.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The colour type of the header: 3, a palette.
  EXPECT_EQ(static_cast<int>(png[25]), 3);
  const std::string folder = platform::picturesDirectory();
  EXPECT_EQ(readFile(folder + "/qr.png"), readFile(folder + "/qr-2.png"));
  // The comparison before this would also hold if both pictures were missing and read as empty;
  // matching the cached file, known to be longer than 26 bytes, rules that out.
  EXPECT_EQ(readFile(folder + "/qr.png"), png);
}

TEST_F(SelectorCompletionTest, SaveQrMakesThePicturesFolderAndSaysWhenTheCodeCannotGoThere) {
  Settings::getInstance()->setApiBaseUrl("https://api.example");
  const std::string folder = platform::picturesDirectory();
  std::filesystem::remove_all(folder);
  // The lambda returns a value, so it cannot use ASSERT. It returns an empty Done when the dialog
  // or button is missing, which then fails the caller's comparison instead of following a null
  // pointer.
  const auto save = [this] {
    list->showProjectUrlDialog(kId, "");
    EXPECT_NE(list->dialogBox, nullptr);
    if (list->dialogBox == nullptr) return Done{};
    PEButton* button = buttonOf(list->dialogBox, "Save QR");
    EXPECT_NE(button, nullptr);
    if (button == nullptr) return Done{};
    tapNode(button);
    frames(2);
    return takeDone(list);
  };
  // A home without a Pictures folder: the folder is made and the code is in it.
  EXPECT_EQ(save().message, "Saved QR code to album.");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/qr.png"));
  // A file where the folder should be: nothing is saved, and the child is told.
  std::filesystem::remove_all(folder);
  // With a plain file on that path no directory can be made there, which forces the save to fail.
  platform::writeFile(folder, "not a folder");
  const Done refused = save();
  EXPECT_EQ(refused.title, "Save");
  // Only the start is fixed; whatever reason follows the colon is left open and printed if the
  // check fails.
  EXPECT_EQ(refused.message.rfind("Could not save: ", 0), 0u) << refused.message;
  // Takes the blocking file away again, so that a later save can make the folder.
  std::filesystem::remove(folder);
}

TEST_F(SelectorCompletionTest, CopyUrlPutsTheAddressOnTheClipboard) {
  Settings::getInstance()->setApiBaseUrl("https://api.example");
  list->showProjectUrlDialog(30000007, "abc");
  PEButton* button = buttonOf(list->dialogBox, "Copy URL");
  ASSERT_NE(button, nullptr);
  tapNode(button);
  frames(2);
  EXPECT_EQ(platform::clipboardText(), "https://api.example/contents/abc/landing");
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Copy");
  EXPECT_EQ(done.message, "Copied URL to clipboard.");
}

TEST_F(SelectorCompletionTest, SavedDataListsMediaInOneOrTwoColumns) {
  struct Case {
    std::vector<std::string> files;
    size_t listed;
    int columns;
    float width;
  };
  // Both cases list the same five files and differ only in data.json. The change to two columns
  // and a width of 320 thus follows the count of all files in the folder, six against seven, not
  // the count listed. Upper and lower case in an extension make no difference.
  const Case cases[] = {
      {{"a.png", "b.JPG", "c.jpeg", "d.mp4", "e.Mov", "notes.txt"}, 5, 1, 400},
      {{"a.png", "b.JPG", "c.jpeg", "d.mp4", "e.Mov", "notes.txt", "data.json"}, 5, 2, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.size());
    // Removes the whole folder, since files left from the case before would be counted too.
    platform::removeFile(AppDelegate::getSavedataFolder(folderOf(kId)));
    savedata(c.files);
    // The menu is found through the list of open boxes, so its opening is checked by that list
    // growing by one.
    const size_t boxes = PEDialogBox::openDialogBoxes.size();
    list->showSavedata(project);
    ASSERT_EQ(PEDialogBox::openDialogBoxes.size(), boxes + 1);
    PEDialogBox* menu = latestBox();
    std::vector<engine::MenuItem*> items = menuItems(menu);
    EXPECT_EQ(items.size(), c.listed);
    ASSERT_FALSE(items.empty());
    EXPECT_FLOAT_EQ(items[0]->getContentSize().width, c.width);
    if (c.columns == 2) {
      // Two columns put the first two entries at the same height; a single column puts them at
      // different ones.
      EXPECT_FLOAT_EQ(items[1]->getPositionY(), items[0]->getPositionY());
    } else {
      EXPECT_NE(items[1]->getPositionY(), items[0]->getPositionY());
    }
    menu->dismiss(0);
    frames(2);
  }
  EXPECT_TRUE(HomeProjectSelector::isMediaFileName("x.PNG"));
  EXPECT_TRUE(HomeProjectSelector::isMediaFileName("clip.Mov"));
  // A bare "png" has no dot and so no extension, and in "a.png.txt" only the last extension
  // counts.
  EXPECT_FALSE(HomeProjectSelector::isMediaFileName("png"));
  EXPECT_FALSE(HomeProjectSelector::isMediaFileName("a.png.txt"));
}

TEST_F(SelectorCompletionTest, ChoosingAnEntryPlaysExactlyThatFile) {
  // One name is hidden, one is shown whole and one is long enough to be shortened, so the loop
  // meets both forms of label.
  const std::string folder = savedata({"notes.txt", "walk.mp4", "a-very-long-name-of-a-picture-taken-in-the-park.png"});
  list->showSavedata(project);
  PEDialogBox* menu = latestBox();
  std::vector<engine::MenuItem*> items = menuItems(menu);
  ASSERT_EQ(items.size(), 2u);
  for (engine::MenuItem* item : items) {
    std::vector<engine::Label*> labels;
    collect(item, labels);
    ASSERT_FALSE(labels.empty());
    const std::string shown = labels[0]->getString();
    platform::MediaController& player = platform::MediaController::sharedInstance();
    // Each pass starts with no movie open, so the single path expected afterwards can only come
    // from the entry just activated.
    player.closeMovie();
    item->activate();
    ASSERT_EQ(player.moviePaths().size(), 1u);
    const std::string played = player.moviePaths()[0];
    const std::string name = played.substr(folder.size());
    EXPECT_EQ(played.substr(0, folder.size()), folder);
    // A label ending in two dots was shortened, so the part before them has to be the start of the
    // played file's name. A label without them must equal the name. This keeps the check
    // independent of the order of the entries and of the length where names are cut.
    if (shown.size() >= 2 && shown.substr(shown.size() - 2) == "..") {
      EXPECT_EQ(name.rfind(shown.substr(0, shown.size() - 2), 0), 0u) << shown;
    } else {
      EXPECT_EQ(name, shown);
    }
    EXPECT_NE(name, "notes.txt");
  }
  EXPECT_EQ(latestBox(), menu) << "the menu stays open";
  menu->dismiss(0);
}

TEST_F(SelectorCompletionTest, AFolderWithoutMediaOpensNothing) {
  // The first case has no folder at all, because savedata is not called for an empty list; the
  // second has a folder holding only a text file. Neither may open an empty menu.
  for (const std::vector<std::string>& files : {std::vector<std::string>{}, std::vector<std::string>{"a.txt"}}) {
    platform::removeFile(AppDelegate::getSavedataFolder(folderOf(kId)));
    if (!files.empty()) savedata(files);
    const size_t boxes = PEDialogBox::openDialogBoxes.size();
    list->showSavedata(project);
    EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes);
  }
}

TEST_F(SelectorCompletionTest, AScannedCodeGoesIntoTheOpenTextEntry) {
  // No text entry is open yet, so this code has nowhere to go. The call must simply return, and
  // the empty field checked later shows that the code was not kept for the next entry.
  list->onBarcode("4901234567894");
  // The limit of 13 is exactly the length of the code scanned below, so it goes in uncut.
  ASSERT_TRUE(list->editTextFieldDialog("Code", "", "", "", [](const std::string&) {}, 13));
  list->enableScanBarcodeInDialog();
  PEInputBox* field = list->inputBox;
  ASSERT_NE(field, nullptr);
  std::vector<PEButton*> buttons;
  collect(field->getParent(), buttons);
  PEButton* camera = nullptr;
  for (PEButton* button : buttons) {
    // The scan button is recognised by its place: it is the one whose position lies beyond the
    // right edge of the field.
    if (button->getPositionX() > field->getBoundingBox().getMaxX()) camera = button;
  }
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->getContentSize().width, field->getBoundingBox().size.height);
  // An empty scan must not change the field; only the second, non-empty one fills it.
  list->onBarcode("");
  EXPECT_EQ(field->getText(), "");
  list->onBarcode("4901234567894");
  EXPECT_EQ(field->getText(), "4901234567894");
  list->endDialog();
}

}  // namespace
}  // namespace uitest
