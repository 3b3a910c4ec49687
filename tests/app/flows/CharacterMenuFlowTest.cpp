// The character menu, opened by the script view's settings button, for a
// child, a teacher and a developer in a new work. The child renames the cat,
// copies it, sweeps it off the stage, saves its pictures, aligns its programs
// and deletes it, and restores its programs from a backup of the work made in
// My stuff, each entry answered as a child answers it; the teacher also opens
// the sprite settings, changes the editor's colour and narrows the blocks the
// palette offers, and the child, opening the work again, finds exactly those
// blocks in the palette; the developer tags the cat, exports its programs and
// clears them, and hears of exports whose folders take no writes.
#include <picojson.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/flows/FlowFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "platform/FileServices.h"
#include "projects/PEProjectRef.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "support/FailingFolder.h"
#include "ui/PEButton.h"
#include "ui/PEKeyboardButton.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESaveFailure.h"

namespace flowtest {
namespace {

class CharacterMenuFlowTest : public FlowTest {
 protected:
  ProgrammingScene* scene() const { return dynamic_cast<ProgrammingScene*>(screen()); }
  PEProgramEditor* editor() const { return scene() != nullptr ? scene()->editor : nullptr; }

  // The first sprite of the work's list, or null.
  PECharacter* firstSprite() const {
    for (PECharacter* character : editor()->getCharacterPicker()->getShownCharacters()) {
      if (!character->isBackdrop()) return character;
    }
    return nullptr;
  }
  // Into the programming scene with a new work, opened in the role a
  // grown-up picks when the role menu comes.
  void openNewWork(const std::string& role) {
    startNewWork("");
    if (HasFatalFailure()) return;
    if (!role.empty() && until([&] { return static_cast<bool>(find("item", role)); }, 3)) click("item", role);
    ASSERT_TRUE(arrive("ProgrammingScene")) << screenName() << "\n" << report();
  }
  // The player's new work with the cat's scripts shown, in the role (its
  // English name, translated once the application speaks) the grown-ups'
  // gesture gives first (none: a child); the cat, or null.
  PECharacter* catInNewWork(const std::string& player, const std::string& role) {
    launchToHome(player);
    if (HasFatalFailure()) return nullptr;
    if (!role.empty()) {
      becomeByGesture(tr(role));
      if (HasFatalFailure()) return nullptr;
      EXPECT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
      frames(20);
    }
    openNewWork(role.empty() ? "" : tr(role));
    if (HasFatalFailure()) return nullptr;
    PECharacter* cat = firstSprite();
    EXPECT_NE(cat, nullptr) << report();
    if (cat != nullptr) openScripts(cat);
    return HasFailure() ? nullptr : cat;
  }
  // The character's scripts, from its entry in the list beside the stage.
  void openScripts(PECharacter* character) {
    PEProgramEditor* shown = editor();
    // A tap on the entry of the character shown closes its scripts.
    if (shown->getEditingState() == 1 && shown->getCurrentCharacter() == character) return;
    engine::Node* entry = shown->getCharacterPicker()->getCharacterNode(character);
    ASSERT_NE(entry, nullptr) << character->getName() << " has no entry in the list";
    clickAt(input->centreOf(entry));
    ASSERT_TRUE(until([&] { return shown->getEditingState() == 1; }, 5)) << "the scripts do not open";
    frames(20);
    ASSERT_EQ(shown->getCurrentCharacter(), character);
  }
  // The settings button of the script view: the menu it opens, as the texts
  // of its entries in their order.
  std::vector<std::string> openMenu() {
    std::vector<std::string> entries;
    PEProgramEditor* shown = editor();
    [&] { clickButton(shown->getSettingsButton(), "settings"); }();
    if (HasFatalFailure()) return entries;
    const auto listed = [&] {
      entries.clear();
      if (dialogs().empty()) return false;
      for (const Shown& s : shownIn(dialogs().back())) {
        if (s.kind == "item" && !s.text.empty()) entries.push_back(s.text);
      }
      return !entries.empty();
    };
    EXPECT_TRUE(until(listed, 5)) << "the settings button opens no menu\n" << report();
    frames(15);
    listed();
    return entries;
  }
  static bool has(const std::vector<std::string>& entries, const std::string& text) {
    return std::find(entries.begin(), entries.end(), text) != entries.end();
  }
  // An entry of the open menu, clicked; fails when it is not there.
  void choose(const std::string& entry) {
    click("item", tr(entry), true);
    frames(10);
  }
  // A confirmation's answer, once its box shows the question.
  void answer(const std::string& question, const std::string& reply, const std::string& shot) {
    ASSERT_TRUE(until([&] { return showsText(tr(question)); }, 5))
        << "the confirmation does not ask \"" << tr(question) << "\"\n"
        << report();
    frames(15);
    screenshot(shot);
    // The question stands inside its box, clear of its edges.
    const Shown asked = find("label", tr(question));
    ASSERT_FALSE(dialogs().empty());
    const Shown box = describe(dialogs().back()->frameLayer, "box");
    EXPECT_GE(asked.left, box.left + 8) << "\"" << asked.text << "\" runs into the box's left edge";
    EXPECT_LE(asked.left + asked.width, box.left + box.width - 8)
        << "\"" << asked.text << "\" runs past the box";
    click("item", tr(reply), true);
    ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
    frames(10);
  }
  // The character's menu from its scripts (opened when they are not shown),
  // the entry chosen and its question answered.
  void chooseAndAnswer(PECharacter* character, const std::string& entry, const std::string& question,
                       const std::string& reply, const std::string& shot) {
    openScripts(character);
    if (HasFatalFailure()) return;
    openMenu();
    if (HasFatalFailure()) return;
    choose(entry);
    answer(question, reply, shot);
  }
  // Types on the on-screen keyboard of the open box, then OK on it and on
  // the dialog.
  void typeAndConfirm(const std::vector<std::string>& letters) {
    const Shown field = [&] {
      for (const Shown& s : shownIn(dialogs().empty() ? nullptr : dialogs().back())) {
        if (s.kind == "input") return s;
      }
      return Shown{};
    }();
    ASSERT_TRUE(field) << "the dialog has no box to type in\n" << report();
    click(field);
    ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << "no keyboard\n" << report();
    frames(20);
    for (const std::string& letter : letters) {
      click("key", letter);
      if (HasFatalFailure()) return;
    }
    click("key", tr("OK"));
    ASSERT_TRUE(until([&] { return keys().empty(); }, 5)) << report();
    frames(10);
    click("button", "OK", true);
    ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
    frames(10);
  }
  // The letters typed in the open text dialog (the kana in Japanese), which
  // is then confirmed; the text typed.
  std::string typeLetters(const std::vector<std::string>& english, const std::vector<std::string>& kana) {
    const std::vector<std::string>& letters = japanese() ? kana : english;
    typeAndConfirm(letters);
    std::string typed;
    for (const std::string& letter : letters) typed += letter;
    return typed;
  }
  // The script view's title over the canvas that holds the name, "" when
  // none does.
  std::string titleWith(const std::string& name) const {
    for (const Shown& s : shownIn(editor()->getScriptsCanvas())) {
      if (s.kind == "label" && s.text.find(name) != std::string::npos) return s.text;
    }
    return "";
  }
  // The top blocks of the character's own programs, as their texts.
  static std::multiset<std::string> programTexts(PECharacter* character) {
    std::multiset<std::string> texts;
    for (PEBlock* program : character->getPrograms()) {
      if (!program->isBuiltIn()) texts.insert(PEBlock::toText(program, true));
    }
    return texts;
  }
  // Drags the palette's first shown block onto the canvas, a little right of
  // the palette, as a child takes a block out.
  void dragAPaletteBlockOut() {
    PEBlockPickerLayer* palette = editor()->getBlockPicker();
    ASSERT_FALSE(palette->getShownList().empty()) << "the palette offers nothing";
    PEBlock* block = palette->getShownList().front();
    const Shown drawn = describe(block->getSprite(PEBlock::FRAME_SPRITE), "block");
    const Shown canvas = describe(editor()->getScriptsCanvas(), "canvas");
    const Vec2 from(drawn.left + 9, drawn.top + 14);
    dragPixels(from, Vec2(canvas.left + canvas.width * 0.55f, canvas.top + canvas.height * 0.6f), 20);
    frames(10);
  }
  // The names of the blocks the palette offers, from every tab it has.
  std::set<std::string> paletteNames() {
    std::set<std::string> names;
    PEBlockPickerLayer* palette = editor()->getBlockPicker();
    const auto note = [&] {
      for (PEBlock* block : palette->getShownList()) {
        if (!block->is(PEBlockKind::NEW)) names.insert(block->getName());
      }
    };
    note();
    for (int category = PEBlock::INTERNAL; category <= PEBlock::MUSIC; ++category) {
      PEButton* tab = palette->getTabButton(category);
      // A palette of few blocks shows them all in one column, its tabs
      // parked out of the window.
      if (tab == nullptr || !shownInHierarchy(tab) || !inWindow(describe(tab, "tab").centre())) continue;
      clickButton(tab, PEBlock::getCategoryName(category));
      frames(5);
      note();
    }
    return names;
  }
  // The open menu closed with its close button, nothing chosen.
  void closeMenu() {
    ASSERT_FALSE(dialogs().empty()) << "no menu is open";
    clickButton(dialogs().back()->closeButton, "the menu's close");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
    frames(10);
  }
  // Out of the work through the code view's close and Back, to the home menu.
  void leaveToHome() {
    clickButton(editor()->getCloseButton(), "the code view's close");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until([&] { return editor()->getEditingState() == 0; }, 5)) << report();
    frames(10);
    for (int i = 0; i < 4 && screenName() != "HomeScene"; ++i) {
      clickButton(screen()->getBackButton(), "Back");
      if (HasFatalFailure()) return;
      until([&] { return screenName() != "ProgrammingScene" && !inTransition(); }, 20);
      frames(20);
    }
    ASSERT_EQ(screenName(), "HomeScene") << report();
  }
  // My stuff from the home menu, and the tile of the work there.
  Shown tileOfWork(int workId) {
    if (screenName() == "HomeScene") {
      click("button", tr("My stuff"));
      if (HasFatalFailure()) return {};
    }
    Shown tile;
    const bool listed = until(
        [&] {
          for (const Shown& s : shown()) {
            auto* work = s.node != nullptr ? dynamic_cast<PEProjectRef*>(s.node->getUserObject()) : nullptr;
            if (s.kind == "button" && work != nullptr && work->id == workId && inWindow(s.centre())) {
              tile = s;
              return true;
            }
          }
          return false;
        },
        10);
    EXPECT_TRUE(listed) << "My stuff does not list the work\n" << report();
    frames(30);
    return tile;
  }
  // The work opened from its tile in My stuff, in the role a grown-up picks.
  void openWork(int workId, const std::string& role) {
    const Shown tile = tileOfWork(workId);
    ASSERT_TRUE(tile);
    screenshot("my-stuff");
    click(tile);
    if (!role.empty() && until([&] { return static_cast<bool>(find("item", role)); }, 3)) click("item", role);
    ASSERT_TRUE(arrive("ProgrammingScene")) << screenName() << "\n" << report();
  }
  // The work's menu from the gear of its tile (the rightmost button on the
  // tile that holds the work), and the entry chosen there.
  void chooseForWork(int workId, const std::string& entry) {
    const Shown tile = tileOfWork(workId);
    ASSERT_TRUE(tile);
    Shown gear;
    for (const Shown& s : shownIn(tile.node)) {
      if (s.kind == "button" && s.node != tile.node &&
          s.node->getUserObject() == tile.node->getUserObject() && (!gear || s.left > gear.left)) {
        gear = s;
      }
    }
    ASSERT_TRUE(gear) << "no gear on the work's tile\n" << report();
    click(gear);
    ASSERT_TRUE(until([&] { return static_cast<bool>(find("item", entry, true)); }, 5))
        << "the work's menu offers no \"" << entry << "\"\n"
        << report();
    frames(15);
    click("item", entry, true);
  }
};

// A child's menu: every entry a child is offered, each answered; nothing for
// grown-ups only.
TEST_P(CharacterMenuFlowTest, AChildRenamesCopiesSweepsSavesRestoresAndDeletesTheCat) {
  setFlowName("child-character-menu");
  PECharacter* cat = catInNewWork("aoi", "");
  if (cat == nullptr) return;
  screenshot("scripts");

  std::vector<std::string> entries = openMenu();
  if (HasFatalFailure()) return;
  screenshot("menu");
  for (const char* offered : {"Edit name", "Sweep sprite", "Copy sprite", "Delete sprite", "Save to album"}) {
    EXPECT_TRUE(has(entries, tr(offered))) << "a child's menu without \"" << tr(offered) << "\"";
  }
  for (const char* grownUps : {"Sprite Settings", "Edit show blocks", "Edit tag", "Export programs",
                               "Clear programs", "Change editor color"}) {
    EXPECT_FALSE(has(entries, tr(grownUps))) << "a child's menu offers \"" << tr(grownUps) << "\"";
  }
  // A new work has no backup to restore, nor programs to align.
  EXPECT_FALSE(has(entries, tr("Restore programs")));
  EXPECT_FALSE(has(entries, tr("Align programs")));

  // Edit name: the letters typed follow the name, which the script view's
  // title shows from then on.
  const std::string oldName = cat->getName();
  const std::string oldTitle = titleWith(oldName);
  ASSERT_FALSE(oldTitle.empty()) << "the script view's title does not name the cat\n" << report();
  choose("Edit name");
  ASSERT_TRUE(until([&] { return showsText(tr("Choose a name for this sprite")); }, 5)) << report();
  screenshot("edit-name");
  const std::string typed = typeLetters({"t", "o", "m"}, {"た", "ま"});
  if (HasFatalFailure()) return;
  EXPECT_EQ(cat->getName(), oldName + typed);
  EXPECT_NE(titleWith(oldName), oldTitle) << "the script view's title keeps the old name\n" << report();
  screenshot("renamed");
  // The screen is still drawn whole after the typing: the green Picture
  // button shows its colour.
  EXPECT_GT(colouredPixels(describe(editor()->getPictureButton(), "button")), 500)
      << "after the name was typed the Picture button is drawn blank";

  // Copy sprite: a second cat at the end of the list.
  const size_t before = editor()->getCharacterPicker()->getShownCharacters().size();
  openMenu();
  if (HasFatalFailure()) return;
  choose("Copy sprite");
  ASSERT_EQ(editor()->getCharacterPicker()->getShownCharacters().size(), before + 1) << report();
  PECharacter* copy = editor()->getCharacterPicker()->getShownCharacters().back();
  EXPECT_NE(copy, cat);
  EXPECT_EQ(copy->getName(), cat->getName());
  EXPECT_NE(editor()->getCharacterPicker()->getCharacterNode(copy), nullptr) << "the copy has no entry";
  screenshot("copied");

  // Sweep sprite: the cat leaves the stage.
  ASSERT_FALSE(cat->getInstances().empty()) << "the new work's cat is not on the stage";
  openMenu();
  if (HasFatalFailure()) return;
  choose("Sweep sprite");
  EXPECT_TRUE(cat->getInstances().empty()) << "the swept cat stays on the stage";
  screenshot("swept");

  // Save to album: the cat's picture lands in the Pictures folder.
  const auto pictures = [] {
    std::error_code error;
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(platform::picturesDirectory(), error)) {
      n += entry.path().extension() == ".png" ? 1 : 0;
    }
    return n;
  };
  const size_t picturesBefore = pictures();
  openMenu();
  if (HasFatalFailure()) return;
  choose("Save to album");
  EXPECT_GT(pictures(), picturesBefore) << "no picture in " << platform::picturesDirectory();

  // A block taken out of the palette gives the cat a program.
  const std::multiset<std::string> original = programTexts(cat);
  dragAPaletteBlockOut();
  if (HasFatalFailure()) return;
  const std::multiset<std::string> added = programTexts(cat);
  ASSERT_NE(added, original) << "the block dragged out of the palette did not land\n" << report();
  // Align programs, offered now that the cat has a program: the programs
  // stay what they are.
  entries = openMenu();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(has(entries, tr("Align programs")))
      << "no \"" << tr("Align programs") << "\" for a cat with a program";
  choose("Align programs");
  EXPECT_EQ(programTexts(cat), added);
  screenshot("aligned");
  // Delete sprite: the question says what goes; No keeps it, Yes deletes it.
  chooseAndAnswer(cat, "Delete sprite", "Are you sure you want to delete this sprite?", "No",
                  "delete-question");
  if (HasFatalFailure()) return;
  ASSERT_EQ(editor()->getCharacterPicker()->getShownCharacters().size(), before + 1);
  chooseAndAnswer(cat, "Delete sprite", "Are you sure you want to delete this sprite?", "Yes", "deleted");
  if (HasFatalFailure()) return;
  const std::vector<PECharacter*>& left = editor()->getCharacterPicker()->getShownCharacters();
  EXPECT_EQ(left.size(), before);
  EXPECT_EQ(std::find(left.begin(), left.end(), cat), left.end()) << "the deleted cat is still listed";
  EXPECT_NE(std::find(left.begin(), left.end(), copy), left.end()) << "the copy went with it";
  screenshot("after-delete");
}

// A teacher's menu: the grown-ups' entries answered; "Edit show blocks"
// narrows the palette to two blocks for every sprite, and the child who
// opens the work next finds just those two.
TEST_P(CharacterMenuFlowTest, ATeacherNarrowsThePaletteAndTheChildSeesJustThat) {
  setFlowName("teacher-character-menu");
  PECharacter* cat = catInNewWork("ren", "Teacher");
  if (cat == nullptr) return;
  const int workId = scene()->project->id;

  std::vector<std::string> entries = openMenu();
  if (HasFatalFailure()) return;
  screenshot("menu");
  for (const char* offered : {"Edit name", "Sweep sprite", "Copy sprite", "Delete sprite", "Save to album",
                              "Sprite Settings", "Edit show blocks", "Change editor color"}) {
    EXPECT_TRUE(has(entries, tr(offered))) << "a teacher's menu without \"" << tr(offered) << "\"";
  }
  for (const char* developers : {"Edit tag", "Export programs", "Clear programs"}) {
    EXPECT_FALSE(has(entries, tr(developers))) << "a teacher's menu offers \"" << tr(developers) << "\"";
  }

  // Sprite Settings: its dialog, closed with OK.
  choose("Sprite Settings");
  ASSERT_TRUE(until(
      [&] { return showsText(tr("Sprite Settings")) && static_cast<bool>(find("button", tr("OK"), true)); },
      5))
      << "no sprite settings\n"
      << report();
  frames(15);
  screenshot("sprite-settings");
  // Every caption of the rows speaks the application's language: in
  // Japanese none is left in English letters alone.
  int captions = 0;
  for (const Shown& s : shownIn(dialogs().back())) {
    if (s.kind != "label" || s.text.empty() || s.text == "OK") continue;
    ++captions;
    if (japanese()) {
      EXPECT_TRUE(std::any_of(s.text.begin(), s.text.end(), [](char c) { return (c & 0x80) != 0; }))
          << "\"" << s.text << "\" is not translated";
    }
  }
  EXPECT_GE(captions, 5) << report();
  click("button", tr("OK"), true);
  ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();

  // Change editor color: the canvas's lattice goes, and comes back.
  const bool lattice = editor()->isProgramLatticeVisible();
  openMenu();
  if (HasFatalFailure()) return;
  choose("Change editor color");
  EXPECT_NE(editor()->isProgramLatticeVisible(), lattice);
  screenshot("editor-color");
  openMenu();
  if (HasFatalFailure()) return;
  choose("Change editor color");
  EXPECT_EQ(editor()->isProgramLatticeVisible(), lattice);

  // Edit show blocks: the chooser beside the palette, emptied with its trash
  // and given two blocks dragged over from the palette; OK, for all sprites.
  openMenu();
  if (HasFatalFailure()) return;
  choose("Edit show blocks");
  PEBlockPickerLayer* chooser = editor()->getBlockChooser();
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(until([&] { return shownInHierarchy(chooser) && editor()->getEditingState() == 1; }, 5))
      << "no chooser of the blocks shown\n"
      << report();
  frames(20);
  screenshot("chooser");
  // The trash shows on the chooser's white: a teacher finds it to press.
  EXPECT_GT(colouredPixels(describe(chooser->getTrashButton(), "button")), 200)
      << "the chooser's trash is drawn white on white";
  clickButton(chooser->getTrashButton(), "the chooser's trash");
  if (HasFatalFailure()) return;
  frames(10);
  EXPECT_TRUE(chooser->chosenList.empty()) << "the trash leaves blocks chosen";
  PEBlockPickerLayer* palette = editor()->getBlockPicker();
  std::set<std::string> chosen;
  for (int i = 0; i < 2; ++i) {
    std::vector<PEBlock*> offered;
    for (PEBlock* block : palette->getShownList()) {
      if (!block->is(PEBlockKind::NEW) && chosen.count(block->getName()) == 0) offered.push_back(block);
    }
    ASSERT_GT(offered.size(), 1u) << report();
    PEBlock* block = offered[static_cast<size_t>(i) * 2];
    const Shown drawn = describe(block->getSprite(PEBlock::FRAME_SPRITE), "block");
    const Shown room = describe(chooser->blocksArea, "chooser");
    dragPixels(Vec2(drawn.left + 9, drawn.top + 14),
               Vec2(room.left + room.width * 0.4f, room.top + 60.0f + 50.0f * i), 24);
    frames(15);
    chosen.insert(block->getName());
  }
  std::set<std::string> inChooser;
  for (PEBlock* block : chooser->chosenList) inChooser.insert(block->getName());
  EXPECT_EQ(inChooser, chosen) << "the chooser does not hold the blocks dragged into it";
  screenshot("chosen");
  clickButton(chooser->getOkButton(), "the chooser's OK");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return static_cast<bool>(find("item", tr("For all sprites"), true)); }, 5))
      << report();
  frames(10);
  click("item", tr("For all sprites"), true);
  ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
  frames(10);

  // Out of the work and back to the home menu, a child again.
  leaveToHome();
  if (HasFatalFailure()) return;
  becomeByGesture(tr("Student"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
  frames(20);
  openWork(workId, tr("Student"));
  if (HasFatalFailure()) return;
  PECharacter* childsCat = firstSprite();
  ASSERT_NE(childsCat, nullptr);
  openScripts(childsCat);
  if (HasFatalFailure()) return;
  screenshot("childs-palette");
  EXPECT_EQ(paletteNames(), chosen) << "the child's palette offers other blocks than the teacher chose";
  EXPECT_EQ(editor()->getBlockChooser(), nullptr) << "a child gets the teacher's chooser";
}

// A child's backup of the work, made from My stuff, is what "Restore
// programs" brings back: a block added after the backup goes, the one from
// before stays. "No" to the question changes nothing.
TEST_P(CharacterMenuFlowTest, AChildRestoresTheCatsProgramsFromTheWorksBackup) {
  setFlowName("child-restore-programs");
  PECharacter* cat = catInNewWork("sora", "");
  if (cat == nullptr) return;
  const int workId = scene()->project->id;
  dragAPaletteBlockOut();
  if (HasFatalFailure()) return;
  const std::multiset<std::string> backedUp = programTexts(cat);
  ASSERT_FALSE(backedUp.empty()) << "the block dragged out of the palette did not land\n" << report();
  leaveToHome();
  if (HasFatalFailure()) return;

  chooseForWork(workId, tr("Backup"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return showsTextPart(tr("Backup: done")); }, 20)) << report();
  frames(15);
  screenshot("backed-up");
  click("button", "OK", true);
  ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
  frames(10);
  openWork(workId, "");
  if (HasFatalFailure()) return;
  cat = firstSprite();
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(programTexts(cat), backedUp) << "the work opens with other programs than it was left with";
  openScripts(cat);
  if (HasFatalFailure()) return;
  // A second block, taken out after the backup.
  dragAPaletteBlockOut();
  if (HasFatalFailure()) return;
  const std::multiset<std::string> changed = programTexts(cat);
  ASSERT_NE(changed, backedUp) << "the second block did not land\n" << report();

  std::vector<std::string> entries = openMenu();
  if (HasFatalFailure()) return;
  screenshot("menu");
  ASSERT_TRUE(has(entries, tr("Restore programs")))
      << "no \"" << tr("Restore programs") << "\" after a backup\n"
      << report();
  choose("Restore programs");
  answer("Are you sure?", "No", "restore-question");
  if (HasFatalFailure()) return;
  EXPECT_EQ(programTexts(cat), changed) << "\"No\" restored the programs";
  chooseAndAnswer(cat, "Restore programs", "Are you sure?", "Yes", "restored");
  if (HasFatalFailure()) return;
  EXPECT_EQ(programTexts(cat), backedUp) << "the restore did not bring the backed-up programs back";
  // The script view shows them when it opens again.
  openScripts(cat);
  if (HasFatalFailure()) return;
  screenshot("restored-scripts");
  for (PEBlock* program : cat->getPrograms()) {
    if (program->isBuiltIn()) continue;
    engine::Node* sprite = program->getSprite(PEBlock::FRAME_SPRITE);
    EXPECT_TRUE(sprite != nullptr && shownInHierarchy(sprite))
        << PEBlock::toText(program, true) << " is not shown";
  }
}

// A developer's menu: the teacher's entries and "Edit tag", "Export
// programs" and "Clear programs", each played: the tag is the typed text,
// the export file holds the cat's programs, and clearing leaves none.
TEST_P(CharacterMenuFlowTest, ADeveloperTagsExportsAndClearsTheCatsPrograms) {
  setFlowName("developer-character-menu");
  PECharacter* cat = catInNewWork("kai", "Developer");
  if (cat == nullptr) return;
  dragAPaletteBlockOut();
  if (HasFatalFailure()) return;
  const std::multiset<std::string> programs = programTexts(cat);
  ASSERT_FALSE(programs.empty()) << "the block dragged out of the palette did not land\n" << report();

  std::vector<std::string> entries = openMenu();
  if (HasFatalFailure()) return;
  screenshot("menu");
  for (const char* offered : {"Edit name", "Sweep sprite", "Copy sprite", "Delete sprite", "Save to album",
                              "Align programs", "Sprite Settings", "Edit show blocks", "Change editor color",
                              "Edit tag", "Export programs", "Clear programs"}) {
    EXPECT_TRUE(has(entries, tr(offered))) << "a developer's menu without \"" << tr(offered) << "\"";
  }
  // Six entries and more take two columns, which stand inside the window.
  for (const Shown& s : shownIn(dialogs().back())) {
    if (s.kind == "item") {
      EXPECT_TRUE(inWindow(s.centre())) << "\"" << s.text << "\" lies outside the window";
    }
  }

  // Edit tag: the typed letters follow the tag the cat had.
  const std::string oldTag = cat->tag;
  choose("Edit tag");
  ASSERT_TRUE(until([&] { return showsText(tr("Choose a tag for this sprite")); }, 5)) << report();
  screenshot("edit-tag");
  const std::string typed = typeLetters({"r", "e", "d"}, {"か", "さ"});
  if (HasFatalFailure()) return;
  EXPECT_EQ(cat->tag, oldTag + typed);

  // Export programs: the cat's programs in the work's export folder.
  openMenu();
  if (HasFatalFailure()) return;
  choose("Export programs");
  const std::string exported = editor()->projectFolder + "/export/" + cat->getName() + ".json";
  ASSERT_TRUE(std::filesystem::exists(exported)) << "no " << exported;
  picojson::value json;
  const std::string error = picojson::parse(json, readFile(exported));
  ASSERT_TRUE(error.empty() && json.is<picojson::array>()) << "the export is no list of programs: " << error;
  EXPECT_EQ(json.get<picojson::array>().size(), programs.size());
  for (PEBlock* program : cat->getPrograms()) {
    if (!program->isBuiltIn()) {
      EXPECT_NE(readFile(exported).find("\"" + program->getName() + "\""), std::string::npos)
          << "the export lacks " << program->getName();
    }
  }

  // Clear programs: none of the cat's own programs is left, on the canvas
  // either.
  openMenu();
  if (HasFatalFailure()) return;
  choose("Clear programs");
  EXPECT_TRUE(programTexts(cat).empty()) << "programs are left after clearing";
  frames(10);
  screenshot("cleared");
  EXPECT_EQ(editor()->getScriptsCanvas()->innerNode->getScale(), 1.0f);
  entries = openMenu();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(has(entries, tr("Align programs"))) << "programs to align are offered after clearing";
  closeMenu();
}

// A developer's exports where their folders take no writes: the program
// export and the pictures each say "Could not save:" and why, and leave no
// file behind.
TEST_P(CharacterMenuFlowTest, ExportsWhoseFoldersRefuseWritesSaySo) {
  setFlowName("developer-exports-refused");
  PECharacter* cat = catInNewWork("mio", "Developer");
  if (cat == nullptr) return;
  const std::string exportFolder = editor()->projectFolder + "/export";
  const std::string pictures = std::filesystem::path(platform::picturesDirectory() + "/").parent_path().string();
  ASSERT_TRUE(platform::createDirectories(exportFolder));
  ASSERT_TRUE(platform::createDirectories(pictures));
  const auto listing = [](const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  };
  const struct {
    const char* entry;
    std::string folder;
    const char* shot;
  } cases[] = {
      {"Export programs", exportFolder, "export-refused"},
      {"Save to album", pictures, "album-refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::set<std::string> before = listing(c.folder);
    {
      halcytest::FailingFolder readOnly(c.folder, halcytest::FailingFolder::READ_ONLY);
      if (!readOnly.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
      openMenu();
      if (HasFatalFailure()) return;
      choose(c.entry);
      EXPECT_EQ(done(tr("Save"), c.shot), oneLine(saveFailureMessage("The folder cannot be written to")));
    }
    EXPECT_EQ(listing(c.folder), before) << "the refused export left a file in " << c.folder;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CharacterMenuFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
