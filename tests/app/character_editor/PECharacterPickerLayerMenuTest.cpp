// The character menu: its entries by role and flags, its columns, and what
// copying, deleting, exporting programs and poses, and restoring from the
// backup file do; the backup file's reader on missing, empty, cut and whole files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "app/character_editor/CharacterListFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "engine/2d/MenuItem.h"
#include "ui/PEButton.h"
#include "ui/PEMenu.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace listtest {
namespace {

using Tag = PECharacterPickerLayer::MenuTag;

// The tags come out in menu order with duplicates kept, so comparing the result with an expected
// vector checks order and count as well as presence.
std::vector<int> tagsOf(const std::vector<DialogMenuItem>& items) {
  std::vector<int> tags;
  for (const DialogMenuItem& item : items) tags.push_back(item.tag);
  return tags;
}

// Searches depth first, starting with the node itself, and answers the first match in child order,
// or null. Type and tag must both match, because nodes that are not menu items can carry tags too.
// The node passed in must not be null.
engine::MenuItem* findItem(engine::Node* node, int tag) {
  if (auto* item = dynamic_cast<engine::MenuItem*>(node); item != nullptr && item->getTag() == tag) return item;
  for (engine::Node* child : node->getChildren()) {
    if (engine::MenuItem* found = findItem(child, tag)) return found;
  }
  return nullptr;
}

// A file that cannot be opened reads as an empty string, so a caller that asserts non-empty text
// also asserts that the file exists. Binary mode keeps the bytes as written, which the search for
// line breaks in the export test relies on.
std::string readText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class CharacterMenuTest : public CharacterListTest {
 protected:
  // The back of the open boxes is taken as the one in front; null when none is open.
  PEDialogBox* topmost() const {
    return PEDialogBox::openDialogBoxes.empty() ? nullptr : PEDialogBox::openDialogBoxes.back();
  }
  // Taps the entry of the open box whose tag is given.
  void choose(int tag) {
    // The box is looked up afresh on each call, so successive calls walk from the menu to the
    // confirmation it opens. A failed ASSERT here leaves only this helper; the calling test runs
    // on.
    PEDialogBox* box = topmost();
    ASSERT_NE(box, nullptr);
    engine::MenuItem* item = findItem(box, tag);
    ASSERT_NE(item, nullptr) << tag;
    item->activate();
    // An entry may open its dialog only on the next update, so one frame runs before the next call
    // looks for a box.
    frame();
  }
};

TEST_F(CharacterMenuTest, EntriesFollowTheRoleAndTheCharactersFlags) {
  loadFixture();
  // Each case sets every flag again, so nothing carries over from the one before. The expected
  // tags are in menu order.
  struct Case {
    const char* what;
    int role;
    bool useBackdrop;
    bool fixed;
    bool adding;
    bool protectedPoses;
    bool shareDisabled;
    bool backup;
    bool program;
    std::vector<int> tags;
  } cases[] = {
      {"student", 0, false, false, true, false, false, false, false,
       {Tag::EDIT_NAME, Tag::SWEEP_SPRITE, Tag::COPY_SPRITE, Tag::DELETE_SPRITE, Tag::SAVE_TO_ALBUM}},
      {"student, fixed sprite", 0, false, true, true, false, false, false, false,
       {Tag::COPY_SPRITE, Tag::DELETE_SPRITE, Tag::SAVE_TO_ALBUM}},
      {"student, backdrop", 0, true, false, true, false, false, false, false, {Tag::EDIT_NAME, Tag::SAVE_TO_ALBUM}},
      {"student, no adding", 0, false, false, false, false, false, false, false,
       {Tag::SWEEP_SPRITE, Tag::SAVE_TO_ALBUM}},
      {"student, sharing disabled", 0, false, false, false, false, true, false, false, {Tag::SWEEP_SPRITE}},
      {"student, backup and a program", 0, false, false, false, false, false, true, true,
       {Tag::SWEEP_SPRITE, Tag::SAVE_TO_ALBUM, Tag::RESTORE_PROGRAMS, Tag::ALIGN_PROGRAMS}},
      {"teacher, fixed sprite, sharing disabled", 1, false, true, false, false, true, false, false,
       {Tag::SWEEP_SPRITE, Tag::SAVE_TO_ALBUM, Tag::SPRITE_SETTINGS, Tag::EDIT_SHOW_BLOCKS, Tag::CHANGE_EDITOR_COLOR}},
      {"developer, protected poses", 2, false, false, true, true, false, false, false,
       {Tag::EDIT_NAME, Tag::SWEEP_SPRITE, Tag::COPY_SPRITE, Tag::DELETE_SPRITE, Tag::SPRITE_SETTINGS,
        Tag::EDIT_SHOW_BLOCKS, Tag::CHANGE_EDITOR_COLOR, Tag::EDIT_TAG, Tag::EXPORT_PROGRAMS, Tag::CLEAR_PROGRAMS}},
  };
  const std::string backupPath = folder + "project_backup.json";
  for (const Case& c : cases) {
    setRole(c.role);
    PECharacter* character = c.useBackdrop ? backdrop : cat;
    // A fixed sprite loses the name and sweep entries for a student, while a teacher keeps
    // sweeping.
    character->noManualMove = c.fixed;
    list->setAddButtonVisible(c.adding);
    for (PEPoseImage* pose : character->getPoseImages()) pose->isProtected = c.protectedPoses;
    editor->disableShare = c.shareDisabled;
    // The file is rewritten in every case, with nothing in it when there is no backup. Loading
    // that empty file has to drop the programs read earlier: the teacher case follows the one with
    // a backup, uses the same cat, and expects no restore entry. The temporary stream closes at
    // the end of the statement, so the text is on disk before it is loaded.
    std::ofstream(backupPath) << (c.backup ? R"({"characters":[{"attributes":{"id":"10000001"},"programs":[]}]})"
                                           : "");
    list->loadBackupPrograms(backupPath);
    PEBlock* program = nullptr;
    if (c.program) {
      program = PEBlock::create(PEBlockKind::LISTENER, 0);
      program->setName("~onStart");
      character->addProgram(program);
    }
    EXPECT_EQ(tagsOf(list->menuItemsFor(character)), c.tags) << c.what;
    // Taken out again because the next case may use the same character and expect no entry for
    // aligning programs.
    if (program != nullptr) character->removeProgram(program);
  }
  // The last case leaves the role at 2 and the cat without a backup, so these are the ten
  // developer entries: three red ones (delete, show blocks, clear programs) and seven dark ones.
  const std::vector<DialogMenuItem> developerItems = list->menuItemsFor(cat);
  for (const DialogMenuItem& item : developerItems) {
    const bool red = item.tag == Tag::DELETE_SPRITE || item.tag == Tag::EDIT_SHOW_BLOCKS ||
                     item.tag == Tag::CLEAR_PROGRAMS || item.tag == Tag::RESTORE_PROGRAMS;
    EXPECT_EQ(item.color, red ? engine::Color3B(255, 0, 0) : engine::Color3B(30, 40, 34)) << item.label;
  }
}

// "Change editor color" follows the highest role the user may take, not the
// role in use: a teacher working as a student still has it.
TEST_F(CharacterMenuTest, TheEditorColourEntryFollowsTheHighestAllowedRole) {
  loadFixture();
  // The pair {1, 0} is the telling one: the role in use is 0 as in the first case, yet the entry
  // is offered because the highest role is 1.
  const struct {
    int maxRole;
    int role;
    bool offered;
  } cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, true}, {2, 0, true}, {2, 1, true}};
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxRole) + " as " + std::to_string(c.role));
    // The highest role is set before the role in use, which must lie within it. The assertion
    // below stops the test if the role was not taken, since the count would then speak for another
    // pair.
    user->forceRole(c.maxRole);
    user->setRole(c.role);
    ASSERT_EQ(user->getRole(), c.role);
    const std::vector<int> tags = tagsOf(list->menuItemsFor(cat));
    // Comparing with exactly 1 also catches an entry that is offered twice.
    EXPECT_EQ(std::count(tags.begin(), tags.end(), Tag::CHANGE_EDITOR_COLOR), c.offered ? 1 : 0);
  }
  setRole(0);
}

TEST_F(CharacterMenuTest, FiveEntriesTakeOneColumnAndSixTakeTwo) {
  loadFixture();
  list->showCharacterMenu(cat);
  ASSERT_NE(topmost(), nullptr);
  ASSERT_NE(topmost()->menu, nullptr);
  // Five entries in one column make five rows. The backup loaded further down adds the restore
  // entry, and six entries in two columns make three rows.
  EXPECT_EQ(topmost()->menu->getRows(), 5);
  EXPECT_EQ(list->getTouchedCharacter(), cat);
  frames(2);
  screenshot("character_menu");
  // The first menu has to be gone before the second opens, or the later row count could be read
  // from the wrong box.
  topmost()->dismiss(0);
  frame();
  // An empty program list still counts as a backup for this id, so the restore entry appears.
  std::ofstream(folder + "backup.json") << R"({"characters":[{"attributes":{"id":"10000001"},"programs":[]}]})";
  list->loadBackupPrograms(folder + "backup.json");
  list->showCharacterMenu(cat);
  ASSERT_NE(topmost(), nullptr);
  EXPECT_EQ(topmost()->menu->getRows(), 3);
  frames(2);
  screenshot("character_menu_two_columns");
}

TEST_F(CharacterMenuTest, CopyTakesTheNextIdAndIsShownLast) {
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  // Built by hand instead of with loadFixture, whose ids run up to 10000003. Here the cat's
  // 10000001 is the highest, so the copy must get 10000002.
  backdrop = makeCharacter(PECharacter::kBackdropId, "Stage", 120, 180, 240, true);
  cat = makeCharacter(10000001, "Cat", 240, 140, 40);
  list->addCharacter(backdrop, false);
  list->addCharacter(cat, false);
  // The copy entry is offered only while adding is allowed.
  list->setAddButtonVisible(true);
  list->showCharacterMenu(cat);
  choose(Tag::COPY_SPRITE);
  PELog_SetEnabled(false);
  ASSERT_EQ(list->getShownCharacters().size(), 3u);
  PECharacter* copy = list->getShownCharacters().back();
  EXPECT_EQ(copy->getId(), 10000002);
  // One step of 80 below the cat, which lies at -150.
  EXPECT_EQ(copy->listPosition, Vec2(40, -230));
  EXPECT_NE(log.text().find("copy_character=10000002(Cat)"), std::string::npos);
  EXPECT_EQ(list->getTouchedCharacter(), nullptr);
  EXPECT_EQ(list->getNextCharacterId(), 10000003);
  // A project of built-in ids only still starts at 10,000,001.
  auto* other = PECharacterPickerLayer::create(root, stageParent, 80, 300, 15);
  other->addCharacter(backdrop, true);
  EXPECT_EQ(other->getNextCharacterId(), 10000001);
}

TEST_F(CharacterMenuTest, DeleteRelayoutsReselectsAndReleasingRemovesTheFiles) {
  loadFixture();
  // The path is copied before anything is deleted, so the later checks on the file do not need the
  // cat.
  const std::string catPicture = cat->getPoseImages().front()->getImagePath();
  ASSERT_TRUE(std::filesystem::exists(catPicture));
  list->showCharacterMenu(cat);
  choose(Tag::DELETE_SPRITE);
  // The confirmation: "No" keeps the sprite.
  choose(Tag::CONFIRM_NO);
  EXPECT_EQ(list->getShownCharacters().size(), 3u);
  list->showCharacterMenu(cat);
  choose(Tag::DELETE_SPRITE);
  choose(Tag::CONFIRM_YES);
  // Only the confirmed deletion takes the cat out. It moves to the removed characters, and its
  // picture stays on disk until those are released.
  EXPECT_EQ(list->getShownCharacters(), (std::vector<PECharacter*>{backdrop, dog}));
  EXPECT_EQ(list->getRemovedCharacters(), std::vector<PECharacter*>{cat});
  // The selection passes to the remaining sprite, not to the backdrop that stands first in the
  // list.
  EXPECT_EQ(list->getSelectedCharacter(), dog);
  // Everything below the gap moves up by 80: the dog from -230 to the cat's old -150, the add
  // button from -310 to -230.
  EXPECT_EQ(dog->listPosition, Vec2(40, -150));
  EXPECT_EQ(list->getAddButton()->getPosition(), Vec2(40, -230));
  EXPECT_TRUE(std::filesystem::exists(catPicture));
  // Deleting the last sprite leaves the backdrop selected.
  list->deleteCharacter(dog);
  EXPECT_EQ(list->getSelectedCharacter(), backdrop);
  // This is the step that deletes the pictures; after it the removed characters must not be used.
  list->releaseRemovedCharacters();
  EXPECT_TRUE(list->getRemovedCharacters().empty());
  EXPECT_FALSE(std::filesystem::exists(catPicture));
}

TEST_F(CharacterMenuTest, ExportWritesCompactJsonOfTheUsersProgramsInsideTheExportFolder) {
  // The export entry is in the developer's menu only, so the role has to be 2 before the menu is
  // opened.
  setRole(2);
  loadFixture();
  PEBlock* program = PEBlock::create(PEBlockKind::LISTENER, 0);
  program->setName("~onStart");
  cat->addProgram(program);
  list->showCharacterMenu(cat);
  choose(Tag::EXPORT_PROGRAMS);
  const std::string text = readText(folder + "export/Cat.json");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), '[');
  // No line break anywhere means the array was written on a single line.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_NE(text.find("~onStart"), std::string::npos);
  // A name that climbs out of the folder stays in it.
  cat->setName("../../evil");
  list->exportPrograms(cat);
  EXPECT_FALSE(std::filesystem::exists(folder + "evil.json"));
  // Each slash of "../../evil" becomes an underscore and the leading dots go, which gives
  // "_.._evil".
  EXPECT_TRUE(std::filesystem::exists(folder + "export/_.._evil.json"));
  // The name decides only the file, not its content, so the text equals the first export.
  EXPECT_EQ(readText(folder + "export/_.._evil.json"), text);
}

TEST_F(CharacterMenuTest, PoseExportNamesFilesByTheClockAndKeepsASecondExport) {
  const std::string pictures = halcytest::makeTemporaryFolder("pictures");
  ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  loadFixture();
  const time_t when = parseDateTime("20261217-093005");
  // With the clock held still, both exports get the same time stamp and so the same name. That
  // forces the collision which the "-2" suffix resolves; with a running clock the stamps could
  // differ.
  PECharacterPickerLayer::exportClock = [when] { return when; };
  list->showCharacterMenu(cat);
  choose(Tag::SAVE_TO_ALBUM);
  list->exportPoses(cat);
  EXPECT_TRUE(std::filesystem::exists(pictures + "20261217-093005_Cat_pose.png"));
  EXPECT_TRUE(std::filesystem::exists(pictures + "20261217-093005_Cat_pose-2.png"));
  // Protected poses are saved for developers only.
  cat->getPoseImages().front()->isProtected = true;
  list->exportPoses(cat);
  // The student's export must write nothing, which leaves "-3" free. The developer's export of the
  // same protected pose then takes exactly that number.
  EXPECT_FALSE(std::filesystem::exists(pictures + "20261217-093005_Cat_pose-3.png"));
  setRole(2);
  list->exportPoses(cat);
  EXPECT_TRUE(std::filesystem::exists(pictures + "20261217-093005_Cat_pose-3.png"));
  // A pose name with a folder in it stays in the Pictures folder.
  cat->getPoseImages().front()->setName("../up");
  list->exportPoses(cat);
  // The slash turns into an underscore, but the dots stay: they no longer stand at the start of
  // the file name, which begins with the time stamp.
  EXPECT_TRUE(std::filesystem::exists(pictures + "20261217-093005_Cat_.._up.png"));
}

TEST_F(CharacterMenuTest, RestoreReplacesTheUsersProgramsWithTheBackup) {
  loadFixture();
  PEBlock* program = PEBlock::create(PEBlockKind::LISTENER, 0);
  program->setName("~onStart");
  cat->addProgram(program);
  // The backup holds an empty list for the cat, so a restore that replaces leaves no program,
  // while one that merged would keep "~onStart". It must be loaded before the menu opens, or the
  // restore entry is not there.
  std::ofstream(folder + "backup.json") << R"({"characters":[{"attributes":{"id":"10000001"},"programs":[]}]})";
  list->loadBackupPrograms(folder + "backup.json");
  list->showCharacterMenu(cat);
  choose(Tag::RESTORE_PROGRAMS);
  choose(Tag::CONFIRM_YES);
  EXPECT_TRUE(cat->getPrograms().empty());
}

TEST_F(CharacterMenuTest, BackupFilesMissingEmptyCutOrWholeAreReadSafely) {
  struct Case {
    const char* what;
    const char* text;  // null: no file
    // The ids expected from the backup, ascending as the list keeps them, not in file order. In
    // the whole file, the entry without attributes and the bare string are skipped without
    // spoiling their neighbours.
    std::vector<int32_t> ids;
    const char* logged;
  } cases[] = {
      {"missing", nullptr, {}, "backupProgram not found"},
      {"empty", "", {}, "backupProgram is empty"},
      {"not an object", "[1,2]", {}, "backupProgram is null"},
      {"cut short", R"({"characters":[{"attributes":{"id":"10000001"},"programs":[)", {}, "backupProgram is null"},
      {"no characters", R"({"characters":{}})", {}, "backupProgram has no character"},
      {"whole",
       R"({"characters":[{"attributes":{"id":"10000001"},"programs":[{"a":1}]},)"
       R"({"attributes":{"id":"1"}},{"attributes":{"id":7}},{"programs":[]},"x",)"
       R"({"attributes":{"id":"10000001"},"programs":[]}]})",
       // The application reads every JSON scalar as text, so a numeric id counts too.
       {1, 7, 10000001},
       nullptr},
  };
  int index = 0;
  for (const Case& c : cases) {
    // A new capture for each case, so a message logged by an earlier file cannot satisfy a later
    // check.
    halcytest::SystemLogCapture log;
    PELog_SetEnabled(true);
    // Each case has its own file name, so the missing file cannot be confused with one written by
    // another case.
    const std::string path = folder + "backup" + std::to_string(index++) + ".json";
    if (c.text != nullptr) std::ofstream(path) << c.text;
    list->loadBackupPrograms(path);
    PELog_SetEnabled(false);
    std::vector<int32_t> ids;
    for (const auto& [id, programs] : list->getBackupPrograms()) ids.push_back(id);
    EXPECT_EQ(ids, c.ids) << c.what;
    // The whole file has no expected message, so only its ids are compared.
    if (c.logged != nullptr) {
      EXPECT_NE(log.text().find(c.logged), std::string::npos) << c.what;
    }
  }
  // A later entry of the same id replaces the earlier; a missing "programs" is null.
  EXPECT_TRUE(list->getBackupPrograms().at(10000001).get<picojson::array>().empty());
  EXPECT_TRUE(list->getBackupPrograms().at(1).is<picojson::null>());
}

}  // namespace
}  // namespace listtest
