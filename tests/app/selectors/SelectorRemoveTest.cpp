// Removing, restoring, backing up, showing hidden blocks and adjusting the
// level of a project, each asking first where it should, and each telling
// the truth when the project service failed.
#include "app/selectors/SelectorFixture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/renderer/Image.h"
#include "online/PEUser.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"

namespace uitest {
namespace {

constexpr int kId = 20000001;
// Tests compare the project file with this text byte for byte after a restore, so its exact
// spelling and key order matter.
const char* const kShown = R"({"attributes":{"name":"Rocket","showblocks":["say"]},"objects":[]})";

// Every test starts with two works: project points at "Rocket", and "Kite" is the one that has to
// survive a removal. Tests that run an action wait with finished() and then read the title and
// message of the result dialog through takeDone(). What happened to the work is checked on disk or
// in the manager, not taken from the message.
class SelectorRemoveTest : public SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    if (HasFatalFailure()) return;
    showWorks({{kId, "Rocket", {{"name", "Rocket"}}, ""}, {20000002, "Kite", {{"name", "Kite"}}, ""}}, "Rocket");
  }
  // Writes a picture of 340 by 240 pixels with four bytes each, 326400 bytes in all. Its size
  // differs from the 170 by 120 of the white card, which lets a test tell which of the two is
  // shown.
  void writeThumbnail() {
    auto* image = new engine::Image();
    std::vector<unsigned char> pixels(340 * 240 * 4, 200);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<int64_t>(pixels.size()), 340, 240, 8, false));
    EXPECT_TRUE(image->saveToFile(AppDelegate::getThumbnailPath(folderOf(kId)), false));
    image->release();
  }
  std::string projectFile() const { return readFile(AppDelegate::getInstance()->getProjectJsonPath(folderOf(kId))); }
  PEButton* yesOf(PEDialogBox* box) { return buttonOf(box, "Yes"); }
  using Key = engine::EventKeyboard::KeyCode;
  // Sends a key-down through the event dispatcher and no key-up after it.
  void press(Key code) {
    engine::EventKeyboard pressed(code, true);
    director->getEventDispatcher()->dispatchEvent(&pressed);
  }
  // Relies on the digit keys having consecutive codes: '7' minus '0' is 7, which gives the seventh
  // key after KEY_0. It takes digits and the minus sign; another character would land on an
  // unrelated key.
  static Key keyFor(char typed) {
    if (typed == '-') return Key::KEY_MINUS;
    return static_cast<Key>(static_cast<int>(Key::KEY_0) + (typed - '0'));
  }
};

TEST_F(SelectorRemoveTest, TheRemoveConfirmationShowsTheThumbnailOrAWhiteCard) {
  // The pass without a picture has to come first, because the file written for the second pass
  // stays on disk.
  for (bool picture : {false, true}) {
    SCOPED_TRACE(picture);
    if (picture) writeThumbnail();
    list->showRemoveProjectDialog(project);
    PEDialogBox* box = list->dialogBox;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->frameLayer->getContentSize(), Size(580, 360));
    EXPECT_EQ(box->titleLabel->getString(), "Delete this work?");
    EXPECT_TRUE(showsText(box, "Are you sure you want to delete this work?"));
    // The name says which work is meant, also beside a white card; it stands
    // between the question and the buttons.
    auto* name = dynamic_cast<engine::Label*>(box->contentLayer->getChildByName("name"));
    auto* question = dynamic_cast<engine::Label*>(box->contentLayer->getChildByName("message"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(name->getString(), "Rocket");
    // The y axis points up, so a name whose top lies under the question's bottom edge stands below
    // it. The next check keeps it above the buttons in the same way.
    EXPECT_LT(name->getBoundingBox().getMaxY(), question->getBoundingBox().getMinY());
    EXPECT_GT(name->getBoundingBox().getMinY(), buttonOf(box, "Cancel")->getBoundingBox().getMaxY());
    // A title of the longest a work may have keeps to the same place.
    project->setName(std::string(50, 'W'), "");
    // The dialog is closed and opened again so that its label is built from the long name.
    list->endDialog();
    frames(2);
    list->showRemoveProjectDialog(project);
    box = list->dialogBox;
    ASSERT_NE(box, nullptr);
    name = dynamic_cast<engine::Label*>(box->contentLayer->getChildByName("name"));
    question = dynamic_cast<engine::Label*>(box->contentLayer->getChildByName("message"));
    ASSERT_NE(name, nullptr);
    frames(1);
    // Fifty wide letters do not fit at full size, so the label must have shrunk its font instead
    // of growing over its neighbours.
    EXPECT_LT(name->getRenderingFontSize(), 20.0f);
    EXPECT_LT(name->getBoundingBox().getMaxY(), question->getBoundingBox().getMinY());
    EXPECT_GT(name->getBoundingBox().getMinY(), buttonOf(box, "Cancel")->getBoundingBox().getMaxY());
    // The next pass expects the short name again.
    project->setName("Rocket", "");
    auto* thumbnail = dynamic_cast<engine::Sprite*>(box->contentLayer->getChildByName("thumbnail"));
    ASSERT_NE(thumbnail, nullptr);
    // Both pictures are scaled to the same width: 340 by about 0.68 and 170 by about 1.35 each
    // give 230.
    EXPECT_NEAR(thumbnail->getContentSize().width * thumbnail->getScaleX(), 230, 0.01f);
    EXPECT_EQ(thumbnail->getContentSize(), picture ? Size(340, 240) : Size(170, 120));
    PEButton* cancel = buttonOf(box, "Cancel");
    ASSERT_NE(cancel, nullptr);
    tapNode(cancel);
    frames(2);
    EXPECT_EQ(list->dialogBox, nullptr);
    // Cancelling must leave the project's folder in place.
    EXPECT_TRUE(platform::isDirectory(folderOf(kId)));
  }
}

TEST_F(SelectorRemoveTest, ScreenshotsOfTheRemoveConfirmation) {
  writeThumbnail();
  screenshotsInBothLanguages(
      "selector_remove_confirmation",
      [this] {
        // Closes the dialog left by the pass before, so that the new one is built in the language
        // now set.
        list->endDialog();
        frames(2);
        list->showRemoveProjectDialog(project);
      },
      [this](engine::LanguageType) { ASSERT_NE(list->dialogBox, nullptr); });
  list->endDialog();
}

TEST_F(SelectorRemoveTest, YesRemovesTheProjectAndTheListReloads) {
  list->showRemoveProjectDialog(project);
  // Read before the tap, because the wait further down looks for exactly one load more than this.
  const int loads = list->getLoadCount();
  // Takes out the sounds requested so far, so that the count at the end covers the removal alone.
  PEAudio::takeRequests();
  tapNode(yesOf(list->dialogBox));
  ASSERT_TRUE(finished(list));
  frames(2);
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Delete");
  EXPECT_EQ(done.message, "Delete: done\nRocket");
  EXPECT_FALSE(platform::isDirectory(folderOf(kId)));
  ASSERT_TRUE(frameUntil([&] { return list->getLoadCount() == loads + 1 && !list->isLoading(); }));
  EXPECT_EQ(cardNames(list), std::vector<std::string>{"Kite"});
  size_t broken = 0;
  // The comparison adds 1 for a matching request and 0 otherwise, so the sum is the number of
  // times the sound was asked for.
  for (const PEAudio::EffectRequest& request : PEAudio::takeRequests()) broken += request.path == "se/broken.m4a";
  EXPECT_EQ(broken, 1u);
}

TEST_F(SelectorRemoveTest, ARemovalThatFailsSaysSoAndKeepsTheProject) {
  // With the workers refused the job cannot run. The removal is called directly, without the
  // confirmation, since the result is what matters here.
  refuseWorkers();
  list->removeProject(project);
  ASSERT_TRUE(finished(list));
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Delete");
  EXPECT_EQ(done.message, "Delete: failed\nRocket");
  EXPECT_TRUE(platform::isDirectory(folderOf(kId)));
}

TEST_F(SelectorRemoveTest, ABackupMarksTheProjectRestorableAndRefreshesItsTile) {
  PEButton* button = list->findProjectButton(project);
  // A refreshed tile keeps its button and gets a new node, so a changed pointer shows the refresh.
  // The old pointer is compared but never dereferenced, as its node may be gone by then.
  engine::Node* before = button->getNode();
  list->backupProject(project);
  ASSERT_TRUE(finished(list));
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Backup");
  EXPECT_EQ(done.message, "Backup: done\nRocket");
  EXPECT_TRUE(project->restorable);
  EXPECT_TRUE(manager->hasSnapshot(kId));
  frames(2);
  EXPECT_NE(button->getNode(), before);
}

TEST_F(SelectorRemoveTest, AFailedBackupSaysSoAndOffersNoRestore) {
  refuseWorkers();
  list->backupProject(project);
  ASSERT_TRUE(finished(list));
  const Done done = takeDone(list);
  EXPECT_EQ(done.message, "Backup: failed\nRocket");
  EXPECT_FALSE(project->restorable);
}

TEST_F(SelectorRemoveTest, TheRestoreQuestionFollowsTheType) {
  struct Case {
    int type;
    const char* question;
  };
  // A type without a question of its own, such as 7, still opens the box, with an empty message.
  const Case cases[] = {{0, "Are you sure you want to restore this work?"},
                        {1, "Are you sure you want to restore backup?"},
                        {2, "Are you sure you want to restore last shared?"},
                        {7, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    list->showRestoreProjectDialog(project, static_cast<HomeProjectSelector::RestoreType>(c.type));
    PEDialogBox* box = list->dialogBox;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->titleLabel->getString(), "Restore this work?");
    auto* message = dynamic_cast<engine::Label*>(box->contentLayer->getChildByName("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), c.question);
    list->endDialog();
    frames(2);
  }
}

TEST_F(SelectorRemoveTest, RestoringTheBackupPutsTheProjectBackAndRebuildsTheScreen) {
  // Type 2, the last shared version, takes another path and has its own test. Type 7 is restored
  // from the backup just like 0 and 1.
  for (int type : {0, 1, 7}) {
    SCOPED_TRACE(type);
    // Known content is written and backed up, then overwritten, so that nothing but a real restore
    // can bring the first text back.
    platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folderOf(kId)), kShown);
    list->backupProject(project);
    ASSERT_TRUE(finished(list));
    takeDone(list);
    platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folderOf(kId)), R"({"attributes":{}})");
    // Counted after the backup, so that the one reload expected below belongs to the restore.
    const int reloads = screen->reloads;
    list->restoreProject(project, static_cast<HomeProjectSelector::RestoreType>(type));
    ASSERT_TRUE(finished(list));
    frames(3);
    EXPECT_EQ(projectFile(), kShown);
    EXPECT_TRUE(list->isClosing());
    EXPECT_EQ(screen->reloads, reloads + 1);
    EXPECT_EQ(list->dialogBox, nullptr);
    // The screen's reload would make a new list; this one is made again here.
    list->removeFromParent();
    list = loadedList();
    // The old project belonged to the list just removed, so it is looked up again before the next
    // pass uses it.
    project = projectNamed(list, "Rocket");
    ASSERT_NE(project, nullptr);
  }
}

TEST_F(SelectorRemoveTest, TheLastSharedVersionOfANeverSharedProjectIsNotFound) {
  ASSERT_EQ(project->sharedProjectId, 0);
  const std::string before = projectFile();
  list->restoreProject(project, HomeProjectSelector::RestoreType::LastShared);
  ASSERT_TRUE(finished(list));
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Error");
  EXPECT_EQ(done.message, "Not found");
  EXPECT_EQ(projectFile(), before);
  // A restore that found nothing leaves the list open, whereas a successful one closes it and
  // reloads the screen.
  EXPECT_FALSE(list->isClosing());
}

TEST_F(SelectorRemoveTest, HiddenBlocksAskOnlyWithAThumbnail) {
  // Has to run before the thumbnail is written: without the file no dialog opens and the path that
  // was looked for is logged.
  list->showPeelProjectDialog(project);
  EXPECT_EQ(list->dialogBox, nullptr);
  EXPECT_EQ(log.count("File does not exist: " + HomeProjectSelector::thumbnailPathOf(project)), 1u);
  writeThumbnail();
  platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folderOf(kId)), kShown);
  list->showPeelProjectDialog(project);
  ASSERT_NE(list->dialogBox, nullptr);
  EXPECT_EQ(list->dialogBox->titleLabel->getString(), "Show hidden blocks?");
  const int reloads = screen->reloads;
  tapNode(yesOf(list->dialogBox));
  ASSERT_TRUE(finished(list));
  frames(3);
  EXPECT_EQ(screen->reloads, reloads + 1);
  // Looks into the saved file as well, since the screen's reload alone would not prove that the
  // project was changed.
  EXPECT_NE(projectFile().find(R"("cameraEnabled":"1")"), std::string::npos) << projectFile();
}

TEST_F(SelectorRemoveTest, TheLevelEntryIsReadAsALevelFrom0To999) {
  struct Case {
    const char* typed;
    int level;
  };
  // Entries that are no number or lie below 1 become 0, and larger ones stop at 999: "-3" and
  // "abc" give 0, "1000" gives 999.
  const Case cases[] = {{"-3", 0}, {"abc", 0}, {"0", 0}, {"1", 1}, {"12", 12}, {"999", 999}, {"1000", 999}};
  for (const Case& c : cases) EXPECT_EQ(HomeProjectSelector::levelFromText(c.typed), c.level) << c.typed;
  // The dialog's field is filled in advance with this lesson number, which is why "3" is expected
  // in it.
  user()->setLessonNo(3);
  list->showAdjustProjectDialog(project);
  ASSERT_NE(list->inputBox, nullptr);
  EXPECT_EQ(list->inputBox->getText(), "3");
  // Sized for three digits; a longer entry still reads as a level.
  EXPECT_EQ(list->dialogBox->frameLayer->getContentSize().width, 300);
  EXPECT_EQ(list->inputBox->maxLength, 0);
  EXPECT_EQ(list->dialogBox->titleLabel->getString(), "Adjust level");
  list->endDialog();
}

// Typed into the dialog's field on the keyboard and confirmed with its OK:
// an entry above 999 stores level 999, one that is below 1 or no number none.
TEST_F(SelectorRemoveTest, TheLevelTypedInTheDialogIsTheLevelStored) {
  const struct {
    const char* typed;
    bool keys;           // typed key by key
    const char* lesson;  // null: the file keeps no "lesson" (level 0)
  } cases[] = {{"1000", true, "999"}, {"-3", true, nullptr}, {"abc", false, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Every pass starts from a file with lesson "5". A level that was stored and a key that was
    // taken out are then both visible changes, and nothing is left over from the pass before.
    platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folderOf(kId)),
                        R"({"attributes":{"name":"Rocket","lesson":"5","showblocks":["say"]},"objects":[]})");
    list->showAdjustProjectDialog(project);
    ASSERT_NE(list->inputBox, nullptr);
    PEButton* ok = buttonOf(list->dialogBox, "OK");
    ASSERT_NE(ok, nullptr);
    frames(2);
    tapNode(list->inputBox);
    frames(2);
    ASSERT_NE(PEKeyboard::getCurrent(), nullptr);
    // Clears the number filled in advance. The comparison after typing would fail if a digit of it
    // were left.
    for (int i = 0; i < 3; ++i) press(Key::KEY_BACKSPACE);
    if (c.keys) {
      for (const char* typed = c.typed; *typed != '\0'; ++typed) press(keyFor(*typed));
    } else {
      // Letters reach the field as text from the system's entry, not as keys.
      list->inputBox->setText(c.typed);
    }
    EXPECT_EQ(list->inputBox->getText(), c.typed);
    frames(2);
    // The first tap above the keyboard closes it; the entry stands, with no
    // "Too long" in the way, and the next tap is OK's.
    tapNode(ok);
    frames(30);
    EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);
    // Still one box: the tap that closed the keyboard neither confirmed the dialog nor opened a
    // message over it.
    EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), 1u);
    EXPECT_EQ(list->inputBox->getText(), c.typed);
    tapNode(ok);
    ASSERT_TRUE(finished(list));
    frames(2);
    const Done done = takeDone(list);
    EXPECT_EQ(done.message, "Adjust level: done\nRocket");
    picojson::value file;
    // picojson returns its error text, so an empty string means that the file was parsed.
    ASSERT_TRUE(picojson::parse(file, projectFile()).empty()) << projectFile();
    const picojson::value& attributes = file.get("attributes");
    // Level 0 is stored by leaving the key out, so the old "5" has to be gone and not replaced by
    // "0".
    if (c.lesson == nullptr) {
      EXPECT_FALSE(attributes.contains("lesson")) << projectFile();
    } else {
      ASSERT_TRUE(attributes.contains("lesson")) << projectFile();
      EXPECT_EQ(attributes.get("lesson").to_str(), c.lesson);
    }
    while (!PEDialogBox::openDialogBoxes.empty()) PEDialogBox::dismissLatest(0);
    frames(2);
  }
}

TEST_F(SelectorRemoveTest, AdjustingBacksUpFirstSoARestoreUndoesIt) {
  platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folderOf(kId)), kShown);
  list->showAdjustProjectDialog(project);
  // "abc" reads as level 0, which still counts as an adjustment and is reported as done. The
  // callback with 0 stands for OK here, without a tap.
  list->inputBox->setText("abc");
  list->dialogCallback(0);
  ASSERT_TRUE(finished(list));
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Adjust level");
  EXPECT_EQ(done.message, "Adjust level: done\nRocket");
  EXPECT_TRUE(manager->hasSnapshot(kId));
  EXPECT_FALSE(project->restorable) << "the next load finds the backup";
  list->restoreProject(project, HomeProjectSelector::RestoreType::Backup);
  ASSERT_TRUE(finished(list));
  // The snapshot was taken before the level changed, so restoring it returns the file to exactly
  // the text written at the start.
  EXPECT_EQ(projectFile(), kShown);
}

TEST_F(SelectorRemoveTest, AdjustingWithoutABackupChangesNothing) {
  platform::writeFile(AppDelegate::getInstance()->getProjectJsonPath(folderOf(kId)), kShown);
  refuseWorkers();
  // The backup comes first and cannot run here, so the level must not be written either; otherwise
  // the change could not be undone.
  list->adjustProject(project, 999);
  ASSERT_TRUE(finished(list));
  const Done done = takeDone(list);
  EXPECT_EQ(done.message, "Adjust level: failed\nRocket");
  EXPECT_EQ(projectFile(), kShown);
}

}  // namespace
}  // namespace uitest
