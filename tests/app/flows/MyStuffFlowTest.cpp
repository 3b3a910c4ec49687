// My stuff's menu on a work made in the application: a new work saved, then
// through the gear of its tile a new title typed on the on-screen keyboard, a
// remix, the work sent to a file the save panel names, the remix deleted, and
// a backup of the work brought back over a later change. Each step is checked
// on the list's tiles and in the files of the works.
#include <algorithm>

#include "app/flows/FlowFixture.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Sprite.h"
#include "platform/FileServices.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelectorMine.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "support/FailingFolder.h"
#include "support/StandInCamera.h"
#include "support/TestEnvironment.h"
#include "translation/I18nFormat.h"
#include "ui/PEKeyboard.h"
#include "utils/PESaveFailure.h"

namespace flowtest {
namespace {

constexpr const char* kOwnWorks = "projects";

class MyStuffFlowTest : public FlowTest {
 protected:
  void TearDown() override {
    ::unsetenv("HALCY_SAVE_PANEL");
    ::unsetenv("SAVE_TO");
    ::unsetenv("PANEL_ARGUMENTS");
    FlowTest::TearDown();
  }

  HomeProjectSelectorMine* works() const { return findNode<HomeProjectSelectorMine>(); }

  // The tile that shows the work's name, or an empty one.
  Shown tileOf(const std::string& name) const {
    HomeProjectSelectorMine* list = works();
    if (list == nullptr) return {};
    for (const auto& [project, button] : list->getProjectButtons()) {
      if (!shownInHierarchy(button)) continue;
      for (const Shown& s : shownIn(button)) {
        if (s.kind == "label" && s.text == name) return describe(button, "button");
      }
    }
    return {};
  }
  // The names the list's tiles show, in no order.
  std::vector<std::string> tileNames() const {
    std::vector<std::string> names;
    HomeProjectSelectorMine* list = works();
    if (list == nullptr) return names;
    for (const auto& [project, button] : list->getProjectButtons()) {
      if (shownInHierarchy(button)) names.push_back(project->getName(""));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The work the tile that shows the name stands for.
  PEProjectRef* workNamed(const std::string& name) const {
    const Shown tile = tileOf(name);
    return tile ? dynamic_cast<PEProjectRef*>(tile.node->getUserObject()) : nullptr;
  }
  // The gear of the tile: the rightmost button on it that holds its work.
  Shown gearOf(const std::string& name) const {
    const Shown tile = tileOf(name);
    Shown gear;
    if (!tile) return gear;
    for (const Shown& s : shownIn(tile.node)) {
      if (s.kind == "button" && s.node != tile.node &&
          s.node->getUserObject() == tile.node->getUserObject() && (!gear || s.left > gear.left)) {
        gear = s;
      }
    }
    return gear;
  }
  // The work's menu, from the gear of its tile, and the entry chosen.
  void choose(const std::string& work, const std::string& entry, const std::string& shot = "") {
    const Shown gear = gearOf(work);
    ASSERT_TRUE(gear) << "no gear on the tile of " << work << "\n" << report();
    click(gear);
    ASSERT_TRUE(until([&] { return static_cast<bool>(find("item", entry, true)); }, 5))
        << "the menu of " << work << " offers no \"" << entry << "\"\n"
        << report();
    frames(20);
    if (!shot.empty()) screenshot(shot);
    click("item", entry, true);
  }
  // While the keyboard is up, the latest dialog stands whole inside the
  // window, its text box above the keyboard, and its OK too where the dialog
  // fits above the keyboard; OK as it is shown then, or nothing when the
  // keyboard covers it (the keyboard's own OK closes it then).
  Shown expectBoxAndOkAboveKeyboard(const std::string& what) {
    const PEKeyboard* keyboard = PEKeyboard::getCurrent();
    if (keyboard == nullptr || keyboard->getPanel() == nullptr || dialogs().empty()) {
      ADD_FAILURE() << what << ": no keyboard or no dialog\n" << report();
      return {};
    }
    const Shown panel = describe(keyboard->getPanel(), "panel");
    const Shown frame = describe(dialogs().back()->frameLayer, "dialog");
    Shown box;
    Shown ok;
    for (const Shown& s : shownIn(dialogs().back())) {
      if (s.kind == "input") box = s;
      if (s.kind == "button" && s.text == "OK") ok = s;
    }
    if (!box || !ok) {
      ADD_FAILURE() << what << ": no text box or no OK in the dialog\n" << report();
      return {};
    }
    EXPECT_GE(frame.top, -1) << what << ": the dialog's top is pushed out of the window";
    // The line typed on stays in view above the keyboard; where the dialog
    // fits above the keyboard, the whole box and OK do too.
    const Shown cursor = describe(PEKeyboard::getCurrentCursor(), "cursor");
    const bool okFits = ok.top + ok.height - frame.top <= panel.top + 1;
    for (const Shown& s : okFits ? std::vector<Shown>{cursor, box, ok} : std::vector<Shown>{cursor}) {
      EXPECT_LE(s.top + s.height, panel.top + 1)
          << what << ": the " << s.kind << " reaches " << s.top + s.height << ", under the keyboard at "
          << panel.top;
    }
    EXPECT_GE(box.top, 0) << what << ": the box is pushed out of the window";
    return okFits ? ok : Shown{};
  }
  // The text box of the latest dialog box on the on-screen keyboard: emptied
  // and given the keys' texts one by one (with no keys its text stays). The
  // box and OK are checked in view above the keyboard; then the keyboard
  // goes with its own OK, or with a click on the dialog's OK, the first tap
  // above it, which only closes it.
  void typeInDialog(const std::vector<std::string>& typed, const std::string& shot,
                    bool closeOnDialogOk = false) {
    Shown box;
    for (const Shown& s : shownIn(dialogs().empty() ? nullptr : dialogs().back())) {
      if (s.kind == "input") box = s;
    }
    ASSERT_TRUE(box) << "no text box in the dialog\n" << report();
    click(box);
    ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << "no keyboard\n" << report();
    frames(20);
    auto* input = static_cast<PEInputBox*>(box.node);
    for (int i = 0; i < 80 && !typed.empty() && !input->getText().empty(); ++i) {
      const Shown erase = keyOfKind(PEKeyboardButton::DELETE);
      ASSERT_TRUE(erase) << "no delete key\n" << report();
      click(erase);
    }
    if (!typed.empty()) {
      ASSERT_EQ(input->getText(), "") << "the delete key does not empty the box";
    }
    for (const std::string& key : typed) {
      click("key", key);
      if (HasFatalFailure()) return;
    }
    frames(5);
    screenshot(shot);
    const std::string entered = input->getText();
    const Shown ok = expectBoxAndOkAboveKeyboard(shot);
    if (closeOnDialogOk && ok) {
      ASSERT_TRUE(inWindow(ok.centre())) << "OK lies outside the window";
      click(ok);
    } else {
      click("key", tr("OK"));
    }
    ASSERT_TRUE(until([&] { return keys().empty(); }, 5)) << report();
    frames(10);
    EXPECT_EQ(input->getText(), entered) << "closing the keyboard changed the entry";
    EXPECT_FALSE(dialogs().empty()) << "closing the keyboard closed the dialog";
  }

  // The work left by the editor's back button, for the list named.
  void leaveFor(ProgrammingScene* scene, const std::string& list) {
    for (int i = 0; i < 3 && screenName() == "ProgrammingScene"; ++i) {
      clickButton(scene->getBackButton(), "Back");
      frames(20);
    }
    ASSERT_TRUE(arrive(list)) << screenName();
  }

  std::string listFile() const { return readFile(app->getSelectorJsonPath(kOwnWorks)); }
  std::string projectFile(int id) const {
    return readFile(app->getProjectJsonPath(app->getProjectFolder(id, kOwnWorks)));
  }
};

TEST_P(MyStuffFlowTest, RenameCopyExportRemoveAndRestoreFromTheWorksMenu) {
  setFlowName("my-stuff");
  const std::string panel = halcytest::makeTemporaryFolder("panel");
  const std::string exported = panel + "sent.halcyproj";
  ::setenv("SAVE_TO", exported.c_str(), 1);
  ::setenv("PANEL_ARGUMENTS", (panel + "asked").c_str(), 1);
  std::filesystem::create_directories(platform::documentsDirectory());
  ::setenv("HALCY_SAVE_PANEL", halcytest::writeStandInPanel(panel, "SAVE_TO", "SAVE_STATUS").c_str(), 1);

  // A new work, made and left: My stuff lists it.
  launchToHome(japanese() ? "はな" : "hana");
  if (HasFatalFailure()) return;
  startNewWork("");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  auto* scene = dynamic_cast<ProgrammingScene*>(screen());
  ASSERT_NE(scene, nullptr);
  const int id = scene->project->id;
  const std::string first = scene->project->getName("");
  // The cat moved on the stage: a work left untouched is not kept.
  PEInstance* cat = nullptr;
  for (PECharacter* character : scene->editor->getCharacters()) {
    if (!character->isBackdrop() && !character->getInstances().empty())
      cat = *character->getInstances().begin();
  }
  ASSERT_NE(cat, nullptr) << "a new work without its cat";
  ASSERT_NE(cat->getSprite(), nullptr);
  const engine::Size size = cat->getSprite()->getContentSize();
  const Vec2 from = input->nodePixels(cat->getSprite(), Vec2(size.width / 2, size.height / 2));
  const Vec2 before = cat->getSprite()->getParent()->convertToWorldSpace(cat->getSprite()->getPosition());
  dragPixels(from, from + Vec2(90, 40), 12);
  frames(10);
  EXPECT_NE(cat->getSprite()->getParent()->convertToWorldSpace(cat->getSprite()->getPosition()), before)
      << "the cat does not move on the stage";
  screenshot("cat-moved");
  leaveFor(scene, "HomeSceneMine");
  if (HasFatalFailure()) return;
  const bool listed = until([&] { return static_cast<bool>(tileOf(first)); }, 10);
  screenshot("my-stuff");
  ASSERT_TRUE(listed) << first << "\n" << report();

  // A new title, typed on the on-screen keyboard.
  const std::vector<std::string> keys =
      japanese() ? std::vector<std::string>{"た", "こ"} : std::vector<std::string>{"k", "i", "t", "e"};
  std::string title;
  for (const std::string& key : keys) title += key;
  choose(first, tr("Edit title"), "menu");
  if (HasFatalFailure()) return;
  typeInDialog(keys, "title-typed", true);
  if (HasFatalFailure()) return;
  press(tr("OK"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(done(tr("Save"), "title-done"), oneLine(tr("Update: done") + "\n" + title));
  EXPECT_TRUE(tileOf(title)) << "the tile does not show the new title\n" << report();
  EXPECT_FALSE(tileOf(first)) << "the tile still shows the old title";
  EXPECT_NE(projectFile(id).find("\"" + title + "\""), std::string::npos)
      << "the title is not in the work's file";
  EXPECT_NE(listFile().find("\"" + title + "\""), std::string::npos) << "the title is not in the list's file";
  screenshot("renamed");
  // The work opens under its new title, and back leads to the list again.
  click(tileOf(title));
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  auto* renamed = dynamic_cast<ProgrammingScene*>(screen());
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->project->id, id);
  EXPECT_TRUE(showsText(title)) << "the editor does not show the new title\n" << report();
  screenshot("renamed-opened");
  leaveFor(renamed, "HomeSceneMine");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return static_cast<bool>(tileOf(title)); }, 10)) << report();

  // A remix, under the name the dialog offers.
  choose(title, tr("Remix"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return !dialogs().empty() && !shownIn(dialogs().back()).empty(); }, 5));
  frames(20);
  screenshot("remix-dialog");
  const std::string remix = I18N::format(tr("Remix of %s1").c_str(), title.c_str());
  EXPECT_TRUE(find("input", remix, true)) << "the remix dialog does not offer \"" << remix << "\"\n"
                                          << report();
  press(tr("OK"));
  if (HasFatalFailure()) return;
  // The done message names the list as the home menu and the list's tab do.
  EXPECT_EQ(done(tr("Remix"), "remix-done"),
            oneLine(tr("Remix: done") + "\n" + tr("My stuff") + " > " + remix));
  ASSERT_TRUE(until([&] { return static_cast<bool>(tileOf(remix)); }, 10)) << "the remix is not listed\n"
                                                                           << report();
  EXPECT_TRUE(tileOf(title)) << "the work is gone from the list";
  PEProjectRef* copy = workNamed(remix);
  ASSERT_NE(copy, nullptr);
  const int copyId = copy->id;
  EXPECT_NE(copyId, id);
  EXPECT_NE(projectFile(copyId).find("\"" + remix + "\""), std::string::npos)
      << "the remix's file has not its name";
  EXPECT_NE(listFile().find("\"" + remix + "\""), std::string::npos) << "the remix is not in the list's file";
  screenshot("remixed");

  // Sent: the save panel names the file, the archive lands there.
  choose(title, tr("Send"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return std::filesystem::exists(exported); }, 20)) << "nothing was sent\n"
                                                                            << report();
  EXPECT_EQ(done(tr("Send"), "sent"), oneLine(tr("Send: done") + "\n" + title));
  EXPECT_EQ(readFile(exported).substr(0, 2), "PK") << "the sent file is no archive";
  // The panel opened on the user's documents, not where the process runs,
  // with the work's title in the name it proposes.
  const std::string asked = readFile(panel + "asked");
  const size_t proposed = asked.find("--filename=");
  ASSERT_NE(proposed, std::string::npos) << asked;
  const std::string proposedPath = asked.substr(proposed + 11, asked.find('\n', proposed) - proposed - 11);
  EXPECT_EQ(std::filesystem::path(proposedPath).parent_path(),
            std::filesystem::path(platform::documentsDirectory()))
      << proposedPath;
  EXPECT_NE(std::filesystem::path(proposedPath).filename().string().find(title), std::string::npos)
      << proposedPath;

  // The remix deleted, after the question.
  choose(remix, tr("Delete"));
  if (HasFatalFailure()) return;
  press(tr("Yes"), "delete-question");
  if (HasFatalFailure()) return;
  EXPECT_EQ(done(tr("Delete"), "deleted"), oneLine(tr("Delete: done") + "\n" + remix));
  ASSERT_TRUE(until([&] { return !tileOf(remix); }, 10)) << "the remix is still listed\n" << report();
  EXPECT_TRUE(tileOf(title)) << "the work went with its remix";
  EXPECT_FALSE(std::filesystem::exists(app->getProjectFolder(copyId, kOwnWorks)))
      << "the remix's folder is left";
  EXPECT_EQ(listFile().find("\"" + remix + "\""), std::string::npos)
      << "the remix is still in the list's file";
  screenshot("after-delete");

  // The level adjusted from its dialog, OK tapped through the window while
  // the keyboard is up.
  choose(title, tr("Adjust level"));
  if (HasFatalFailure()) return;
  typeInDialog({}, "level-keyboard", true);
  if (HasFatalFailure()) return;
  press("OK");
  if (HasFatalFailure()) return;
  EXPECT_EQ(done(tr("Adjust level"), "level-done"), oneLine(tr("Adjust level: done") + "\n" + title));

  // A backup, a description written after it, and the backup brought back:
  // the description is gone again.
  choose(title, tr("Backup"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(done(tr("Backup"), "backup"), oneLine(tr("Backup: done") + "\n" + title));
  choose(title, tr("Edit description"));
  if (HasFatalFailure()) return;
  const std::vector<std::string> note =
      japanese() ? std::vector<std::string>{"あ", "お"} : std::vector<std::string>{"b", "l", "u", "e"};
  std::string description;
  for (const std::string& key : note) description += key;
  typeInDialog(note, "description-typed");
  if (HasFatalFailure()) return;
  press(tr("OK"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(done(tr("Save"), "description-done"), tr("Update: done"));
  EXPECT_NE(projectFile(id).find(description), std::string::npos)
      << "the description is not in the work's file";
  choose(title, tr("Restore last backup"), "restore-menu");
  if (HasFatalFailure()) return;
  press(tr("Yes"), "restore-question");
  if (HasFatalFailure()) return;
  // The screen is built again over the restored work.
  ASSERT_TRUE(until([&] { return dialogs().empty() && static_cast<bool>(tileOf(title)); }, 20)) << report();
  frames(20);
  screenshot("restored");
  EXPECT_EQ(projectFile(id).find(description), std::string::npos) << "the restore left the later description";
  choose(title, tr("Edit description"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until(
      [&] { return !dialogs().empty() && static_cast<bool>(find("input", tr("Description"), true)); }, 5))
      << "the description shows after the restore\n"
      << report();
  screenshot("description-after-restore");
  EXPECT_EQ(tileNames(), std::vector<std::string>{title});
}

TEST_P(MyStuffFlowTest, ARemixOnAFullDiskSaysWhyAndListsNothingNew) {
  setFlowName("my-stuff-full-disk");
  launchToHome(japanese() ? "はな" : "hana");
  if (HasFatalFailure()) return;
  startNewWork("");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  auto* scene = dynamic_cast<ProgrammingScene*>(screen());
  ASSERT_NE(scene, nullptr);
  const std::string first = scene->project->getName("");
  // A change, so the work is kept.
  scene->editor->description = "kept";
  leaveFor(scene, "HomeSceneMine");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return static_cast<bool>(tileOf(first)); }, 10)) << first << "\n" << report();
  const std::vector<std::string> listed = tileNames();
  const std::string listBefore = listFile();
  const auto folders = [this] {
    std::vector<std::string> names = platform::listDirectory(app->getProjectsFolder(kOwnWorks));
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> foldersBefore = folders();

  {
    // The disk fills up: not a byte more for the remix.
    halcytest::FailingFolder full(app->getProjectsFolder(kOwnWorks), halcytest::FailingFolder::FULL, 0);
    if (!full.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
    choose(first, tr("Remix"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until([&] { return !dialogs().empty() && !shownIn(dialogs().back()).empty(); }, 5));
    frames(20);
    press(tr("OK"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(done(tr("Remix"), "remix-full-disk"), oneLine(saveFailureMessage("The disk is full")));
    EXPECT_EQ(folders(), foldersBefore) << "the remix left a folder";
  }
  frames(30);
  EXPECT_EQ(tileNames(), listed) << "the list shows a remix that was not made\n" << report();
  EXPECT_EQ(listFile(), listBefore);
  screenshot("after-full-disk");
}

INSTANTIATE_TEST_SUITE_P(Languages, MyStuffFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
