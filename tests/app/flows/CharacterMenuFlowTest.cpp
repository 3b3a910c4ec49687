// The character menu, opened by the script view's settings button, for a
// child and for a teacher in a new work. The child renames the cat, copies it,
// sweeps it off the stage, saves its pictures, aligns and restores its
// programs and deletes it, each entry answered as a child answers it; the
// teacher also opens the sprite settings, changes the editor's colour and
// narrows the blocks the palette offers, and the child, opening the work
// again, finds exactly those blocks in the palette.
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
#include "ui/PEButton.h"
#include "ui/PEKeyboardButton.h"
#include "ui/PEScrollingLayer.h"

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
};

// A child's menu: every entry a child is offered, each answered; nothing for
// grown-ups only.
TEST_P(CharacterMenuFlowTest, AChildRenamesCopiesSweepsSavesRestoresAndDeletesTheCat) {
  setFlowName("child-character-menu");
  launchToHome("aoi");
  if (HasFatalFailure()) return;
  openNewWork("");
  if (HasFatalFailure()) return;
  PECharacter* cat = firstSprite();
  ASSERT_NE(cat, nullptr) << report();
  openScripts(cat);
  if (HasFatalFailure()) return;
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

  // Edit name: the letters typed follow the name, which the script view's
  // title shows from then on.
  const std::string oldName = cat->getName();
  const std::string oldTitle = titleWith(oldName);
  ASSERT_FALSE(oldTitle.empty()) << "the script view's title does not name the cat\n" << report();
  choose("Edit name");
  ASSERT_TRUE(until([&] { return showsText(tr("Choose a name for this sprite")); }, 5)) << report();
  screenshot("edit-name");
  const std::vector<std::string> letters =
      japanese() ? std::vector<std::string>{"た", "ま"} : std::vector<std::string>{"t", "o", "m"};
  typeAndConfirm(letters);
  if (HasFatalFailure()) return;
  std::string typed;
  for (const std::string& letter : letters) typed += letter;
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
  openMenu();
  if (HasFatalFailure()) return;
  choose("Delete sprite");
  answer("Are you sure you want to delete this sprite?", "No", "delete-question");
  if (HasFatalFailure()) return;
  ASSERT_EQ(editor()->getCharacterPicker()->getShownCharacters().size(), before + 1);
  openScripts(cat);
  if (HasFatalFailure()) return;
  openMenu();
  if (HasFatalFailure()) return;
  choose("Delete sprite");
  answer("Are you sure you want to delete this sprite?", "Yes", "deleted");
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
  launchToHome("ren");
  if (HasFatalFailure()) return;
  becomeByGesture(tr("Teacher"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
  frames(20);
  openNewWork(tr("Teacher"));
  if (HasFatalFailure()) return;
  const int workId = scene()->project->id;
  PECharacter* cat = firstSprite();
  ASSERT_NE(cat, nullptr) << report();
  openScripts(cat);
  if (HasFatalFailure()) return;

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
  clickButton(editor()->getCloseButton(), "the code view's close");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return editor()->getEditingState() == 0; }, 5)) << report();
  frames(10);
  clickButton(screen()->getBackButton(), "Back");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return screenName() != "ProgrammingScene" && !inTransition(); }, 20))
      << screenName();
  frames(20);
  for (int i = 0; i < 3 && screenName() != "HomeScene"; ++i) {
    clickButton(screen()->getBackButton(), "Back");
    if (HasFatalFailure()) return;
    until([&] { return screenName() == "HomeScene" && !inTransition(); }, 10);
    frames(20);
  }
  ASSERT_EQ(screenName(), "HomeScene");
  becomeByGesture(tr("Student"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
  frames(20);
  click("button", tr("My stuff"));
  if (HasFatalFailure()) return;
  // The work's tile: the button that holds the work.
  Shown tile;
  ASSERT_TRUE(until(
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
      10))
      << "My stuff does not list the work\n"
      << report();
  frames(30);
  screenshot("my-stuff");
  click(tile);
  if (until([&] { return static_cast<bool>(find("item", tr("Student"))); }, 3)) click("item", tr("Student"));
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName() << "\n" << report();
  PECharacter* childsCat = firstSprite();
  ASSERT_NE(childsCat, nullptr);
  openScripts(childsCat);
  if (HasFatalFailure()) return;
  screenshot("childs-palette");
  EXPECT_EQ(paletteNames(), chosen) << "the child's palette offers other blocks than the teacher chose";
  EXPECT_EQ(editor()->getBlockChooser(), nullptr) << "a child gets the teacher's chooser";
}

INSTANTIATE_TEST_SUITE_P(Languages, CharacterMenuFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
