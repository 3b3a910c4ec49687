// The editors beside the program editor in a student's new work: the pose
// editor drawn in with each of its tools (each showing its picture) and closed
// with OK, the programming scene coming back as it was left; the backdrop,
// listed beside the characters, its scripts and its backdrop editor opened
// from the list and used with each tool the same way; the sound editor
// recording with no microphone and importing a sound file. A teacher, made so
// by the grown-ups' gesture, meets the same list.
#include <algorithm>
#include <map>

#include "app/flows/FlowFixture.h"
#include "app/utils/PngFiles.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterEditor.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "character_editor/PEImage.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Sprite.h"
#include "engine/audio/AudioTestFiles.h"
#include "engine/platform/CaptureOverlay.h"
#include "platform/MediaController.h"
#include "sound/PESound.h"
#include "sound/PESoundEditor.h"
#include "stage/PECharacter.h"
#include "stage/PEStageEditor.h"
#include "support/StandInCamera.h"
#include "support/TestEnvironment.h"
#include "ui/PEButton.h"

namespace flowtest {
namespace {

class EditorsFlowTest : public FlowTest {
 protected:
  // Opens a new work and its cat's scripts; the editor, or null.
  PEProgramEditor* openNewWork() {
    startNewWork("");
    if (HasFatalFailure()) return nullptr;
    if (!arrive("ProgrammingScene")) return nullptr;
    auto* scene = dynamic_cast<ProgrammingScene*>(screen());
    PEProgramEditor* editor = scene->editor;
    for (PECharacter* character : editor->getCharacters()) {
      if (!character->isBackdrop()) cat = character;
      if (character->isBackdrop()) backdrop = character;
    }
    if (cat == nullptr) return nullptr;
    tapInList(editor, cat);
    if (!until([&] { return editor->getEditingState() == 1; }, 5)) return nullptr;
    frames(20);
    return editor;
  }

  // Where the programming scene draws its buttons and labels, by text.
  std::map<std::string, Vec2> layout() const {
    std::map<std::string, Vec2> places;
    for (const Shown& s : shown()) {
      // What the window shows: the run buttons parked below it do not count.
      if (!s.text.empty() && (s.kind == "button" || s.kind == "label") && inWindow(s.centre())) places.emplace(s.kind + " " + s.text, Vec2(s.left, s.top));
    }
    return places;
  }

  // The painting tools beside the canvas: each shows its picture; each draws
  // across the canvas once. OK is enabled then.
  void paintWithEveryTool(const std::string& which) {
    auto* painting = findNode<PECharacterEditor>();
    auto* backdrop = findNode<PEStageEditor>();
    ASSERT_TRUE(painting != nullptr || backdrop != nullptr) << report();
    const Shown canvas =
        describe(painting != nullptr ? painting->getScrollingLayer() : backdrop->getScrollingLayer(), "canvas");
    const auto tool = [&] { return painting != nullptr ? painting->getTool() : 0; };
    std::vector<Shown> tools;
    for (const Shown& s : shown()) {
      if (s.kind == "button" && s.width > 70 && s.width < 110 && s.left > canvas.left + canvas.width &&
          s.top > canvas.top && s.top < canvas.top + canvas.height) {
        tools.push_back(s);
      }
    }
    // The pose editor paints; the backdrop editor moves, flips and turns.
    ASSERT_GE(tools.size(), painting != nullptr ? 6u : 3u) << "the tools beside the canvas\n" << report();
    std::vector<int> empty;
    for (size_t i = 0; i < tools.size(); ++i) {
      if (colouredPixels(tools[i]) < 20) empty.push_back(static_cast<int>(i));
    }
    EXPECT_TRUE(empty.empty()) << which << " editor: " << empty.size() << " tools show no picture";
    for (size_t i = 0; i < tools.size(); ++i) {
      // Flip and rotate act at once; the others are what the pointer then
      // draws with, the move tool a short way.
      const int toolBefore = tool();
      click(tools[i]);
      frames(5);
      if (i == 0 || tool() != toolBefore || backdrop != nullptr) {
        const float reach = i == 0 ? 0.1f : 0.4f;
        const Vec2 from(canvas.left + canvas.width * 0.4f, canvas.top + canvas.height * (0.35f + 0.06f * i));
        dragPixels(from, from + Vec2(canvas.width * reach, canvas.height * 0.05f), 8);
        frames(5);
      }
      screenshot(which + "-tool-" + std::to_string(i + 1));
    }
    EXPECT_TRUE(find("button", tr("OK")).enabled) << "OK after drawing";
  }

  // The programming scene draws what it drew before, where it drew it.
  void expectLayout(const std::map<std::string, Vec2>& before, const std::string& when) {
    const std::map<std::string, Vec2> after = layout();
    int moved = 0;
    std::string first;
    for (const auto& [what, place] : before) {
      auto found = after.find(what);
      if (found == after.end() || found->second.distance(place) > 2) {
        ++moved;
        if (first.empty()) first = what;
      }
    }
    EXPECT_EQ(moved, 0) << "the programming scene comes back moved " << when << " (" << first << " and "
                        << moved - 1 << " more)";
  }

  // A tap on the character's entry in the list beside the stage.
  void tapInList(PEProgramEditor* editor, PECharacter* character) {
    engine::Node* entry = editor->getCharacterPicker()->getCharacterNode(character);
    clickAt(entry != nullptr ? input->centreOf(entry)
                             : input->toPixels(editor->getCharacterPicker()->getCharacterWorldPosition(character)));
  }

  // Picture: the painting editor drawn in with every tool, OK; back in the
  // programming scene, everything is where it was.
  void paintInEditor(const std::string& which) {
    const std::map<std::string, Vec2> before = layout();
    click("button", tr("Picture"));
    ASSERT_TRUE(until([&] { return screenName() != "ProgrammingScene" && !inTransition(); }, 10)) << screenName();
    frames(30);
    ASSERT_EQ(screenName(), "CharacterEditorScene");
    screenshot(which + "-editor");
    paintWithEveryTool(which);
    if (HasFatalFailure()) return;
    click("button", tr("OK"));
    ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
    screenshot("back-from-" + which + "-editor");
    expectLayout(before, "after the " + which + " editor");
  }
  // The close button of the open code view; whether it closed.
  bool closeScripts() {
    PEProgramEditor* editor = scene()->editor;
    clickButton(editor->getCloseButton(), "close");
    return until([&] { return editor->getEditingState() == 0; }, 5);
  }
  // The character's scripts, from its entry in the list.
  void openScripts(PECharacter* character) {
    PEProgramEditor* editor = scene()->editor;
    tapInList(editor, character);
    ASSERT_TRUE(until([&] { return editor->getEditingState() == 1; }, 5)) << "the scripts do not open";
    frames(20);
    ASSERT_EQ(editor->getCurrentCharacter(), character);
  }

  // Record with no capture device: the editor says there is no microphone,
  // the length stays nought and OK has nothing to keep.
  void recordWithoutMicrophone() {
    auto* sounds = findNode<PESoundEditor>();
    ASSERT_NE(sounds, nullptr) << report();
    clickButton(sounds->getButton(PESoundEditor::kRecordTag), "Record");
    ASSERT_TRUE(until([&] { return showsText(tr("There is no microphone.")); }, 10))
        << "recording with no microphone says nothing\n" << report();
    frames(20);
    screenshot("no-microphone");
    click("button", "OK", true);
    ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
    frames(10);
    EXPECT_FALSE(sounds->isRecording());
    EXPECT_FALSE(sounds->getButton(PESoundEditor::kOkTag)->isEnabled()) << "OK keeps an empty recording";
  }
  // Import: the file panel (a stand-in that answers with a sound file the
  // flow wrote) hands the editor the file; OK keeps it.
  void importSoundFile() {
    const std::string folder = halcytest::makeTemporaryFolder("flow-sounds");
    const std::string drum = audiotest::writeWav(folder + "drum.wav", 22050);
    ::setenv("HALCY_OPEN_PANEL", halcytest::writeStandInPanel(folder, "FLOW_PANEL_ANSWER", "FLOW_PANEL_STATUS").c_str(),
             1);
    ::setenv("FLOW_PANEL_ANSWER", drum.c_str(), 1);
    auto* sounds = findNode<PESoundEditor>();
    ASSERT_NE(sounds, nullptr) << report();
    clickButton(sounds->getButton(PESoundEditor::kImportTag), "Import");
    const bool picked = until([&] { return !sounds->getPendingSourcePath().empty(); }, 10);
    ::unsetenv("HALCY_OPEN_PANEL");
    ASSERT_TRUE(picked) << "the picked file does not reach the sound editor\n" << report();
    frames(30);
    screenshot("sound-picked");
    ASSERT_TRUE(sounds->getButton(PESoundEditor::kOkTag)->isEnabled()) << "OK after the import";
    clickButton(sounds->getButton(PESoundEditor::kOkTag), "OK");
    // OK keeps the sound and goes back to the programming scene.
    ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  }

  // The list beside the stage shows the backdrop's entry and the add button.
  void expectBackdropAndAdd(PEProgramEditor* editor) {
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(editor->getCharacterPicker()->getCharacterNode(backdrop), nullptr)
        << "the new work's list without the backdrop\n" << report();
    PEButton* button = editor->getCharacterPicker()->getAddButton();
    EXPECT_TRUE(editor->getCharacterPicker()->isAddButtonVisible() && button->isEnabled() &&
                inWindow(describe(button, "add").centre()))
        << "the new work's list without the add button\n" << report();
  }

  ProgrammingScene* scene() const { return dynamic_cast<ProgrammingScene*>(screen()); }

  // From the home menu of a player of that lesson level (none: as the player
  // is), made a teacher by the gesture, into a new work opened as a teacher;
  // notes its cat and backdrop.
  void openTeachersNewWork(int lessonNo) {
    becomeByGesture(tr("Teacher"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
    frames(20);
    if (lessonNo >= 0) AppDelegate::getInstance()->getCurrentUser()->setLessonNo(lessonNo);
    startNewWork("");
    if (HasFatalFailure()) return;
    // A grown-up opens a work in the role they choose.
    if (until([&] { return static_cast<bool>(find("item", tr("Teacher"))); }, 3)) click("item", tr("Teacher"));
    ASSERT_TRUE(arrive("ProgrammingScene")) << screenName() << "\n" << report();
    for (PECharacter* character : scene()->editor->getCharacters()) {
      if (!character->isBackdrop()) cat = character;
      if (character->isBackdrop()) backdrop = character;
    }
  }

  PECharacter* cat = nullptr;
  PECharacter* backdrop = nullptr;
};

TEST_P(EditorsFlowTest, PoseEditorDrawsWithEveryToolAndSoundEditorRecordsAndImports) {
  setFlowName("editors");
  launchToHome("aoi");
  if (HasFatalFailure()) return;
  PEProgramEditor* editor = openNewWork();
  ASSERT_NE(editor, nullptr) << screenName() << "\n" << report();
  screenshot("code-view");
  paintInEditor("pose");
  if (HasFatalFailure()) return;

  // A student's new work lists its backdrop beside the cat, and the button
  // that adds a character.
  ASSERT_TRUE(closeScripts()) << "the code view's close button does nothing";
  expectBackdropAndAdd(editor);
  if (HasFatalFailure()) return;
  screenshot("characters");
  // The backdrop's scripts open from its entry, its picture in the backdrop
  // editor, drawn in with every tool; OK brings the programming scene back as
  // it was left.
  openScripts(backdrop);
  if (HasFatalFailure()) return;
  screenshot("backdrop-code-view");
  paintInEditor("backdrop");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(closeScripts()) << "the code view's close button does nothing";

  // The cat's sounds: recording with no microphone says so and keeps
  // nothing; a sound file imported through the file panel is kept.
  openScripts(cat);
  if (HasFatalFailure()) return;
  const Shown sound = find("button", tr("Sound"));
  ASSERT_TRUE(sound) << report();
  ASSERT_TRUE(sound.enabled) << "a student's Sound button stays disabled";
  const size_t soundsBefore = cat->getSounds().size();
  click(sound);
  ASSERT_TRUE(arrive("SoundEditorScene")) << screenName();
  screenshot("sound-editor");
  recordWithoutMicrophone();
  if (HasFatalFailure()) return;
  importSoundFile();
  if (HasFatalFailure()) return;
  screenshot("back-from-sound-editor");
  ASSERT_EQ(cat->getSounds().size(), soundsBefore + 1) << "the imported sound is not the cat's";
  EXPECT_EQ(cat->getSounds().back()->getName(), "drum.wav");
  // The sound editor lists it when it opens again.
  click("button", tr("Sound"));
  ASSERT_TRUE(arrive("SoundEditorScene")) << screenName();
  EXPECT_TRUE(showsText("drum.wav")) << "the sound editor does not list the imported sound\n" << report();
  screenshot("sound-listed");
  clickButton(screen()->getBackButton(), "Back");
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
}

// A teacher, made so by the grown-ups' gesture on the home menu, opens a new
// work in the role they pick and meets the same list.
TEST_P(EditorsFlowTest, ATeachersNewWorkListsTheBackdropAndTheAddButton) {
  setFlowName("teachers-work");
  launchToHome("ren");
  if (HasFatalFailure()) return;
  openTeachersNewWork(-1);
  if (HasFatalFailure()) return;
  PEProgramEditor* editor = scene()->editor;
  expectBackdropAndAdd(editor);
  if (HasFatalFailure()) return;
  screenshot("teachers-work");
}

// A teacher's new work at the last level: each tab of the palette, Music
// among them, chosen by a click, shows every block whole inside the palette.
TEST_P(EditorsFlowTest, ATeachersPaletteShowsEveryBlockOfEveryTabInsideIt) {
  setFlowName("teacher-palette");
  launchToHome("mio");
  if (HasFatalFailure()) return;
  // A player past every lesson: the new work offers every category.
  openTeachersNewWork(999);
  if (HasFatalFailure()) return;
  PEProgramEditor* editor = scene()->editor;
  ASSERT_NE(cat, nullptr);
  openScripts(cat);
  if (HasFatalFailure()) return;
  screenshot("code-view");
  PEBlockPickerLayer* palette = editor->getBlockPicker();
  ASSERT_NE(palette->getTabButton(PEBlock::MUSIC), nullptr) << "no Music tab";
  for (int category = PEBlock::MESSAGE; category <= PEBlock::MUSIC; ++category) {
    PEButton* tab = palette->getTabButton(category);
    if (tab == nullptr) continue;
    const std::string name = PEBlock::getCategoryName(category);
    clickButton(tab, name);
    frames(5);
    ASSERT_EQ(palette->currentCategory, category) << name;
    if (category == PEBlock::MUSIC || category == PEBlock::MESSAGE) screenshot(name + "-tab");
    const Shown column = describe(palette->blocksArea, "palette");
    ASSERT_FALSE(palette->getShownList().empty()) << name;
    for (PEBlock* block : palette->getShownList()) {
      const Shown drawn = describe(block->getSprite(PEBlock::FRAME_SPRITE), block->getName());
      EXPECT_LE(drawn.left + drawn.width, column.left + column.width + 1)
          << block->getName() << " runs past the palette (" << name << ")";
      EXPECT_GE(drawn.left, column.left - 1) << block->getName();
    }
  }
}

// A new character's picture from an image file (a figure with two ears on a
// transparent ground, picked in the file panel): an ear erased, the magic pen
// stroked over the bite paints the picture back there and clears nothing;
// after OK the pose opens again and the pen does the same.
TEST_P(EditorsFlowTest, TheMagicPenPaintsBackAPictureFromAFileAlsoWhenItOpensAgain) {
  setFlowName("magic-pen");
  launchToHome("ren");
  if (HasFatalFailure()) return;
  PEProgramEditor* editor = openNewWork();
  ASSERT_NE(editor, nullptr) << report();
  const std::string folder = halcytest::makeTemporaryFolder("flow-pictures");
  const int side = 200;
  std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 0);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // A head from row 60 down, and two ears of 50 x 60 above it.
      const bool head = y >= 60 && x >= 20 && x < 180;
      const bool ear = y < 60 && ((x >= 30 && x < 80) || (x >= 120 && x < 170));
      if (!head && !ear) continue;
      uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
      p[0] = 170, p[1] = 110, p[2] = 60, p[3] = 255;
    }
  }
  const std::string picture = folder + "dog.png";
  ASSERT_TRUE(halcytest::writeRgbaPng(picture, side, side, rgba));
  ::setenv("HALCY_OPEN_PANEL",
           halcytest::writeStandInPanel(folder, "FLOW_PANEL_ANSWER", "FLOW_PANEL_STATUS").c_str(), 1);
  ::setenv("FLOW_PANEL_ANSWER", picture.c_str(), 1);

  clickButton(editor->getCharacterPicker()->getAddButton(), "Add");
  ASSERT_TRUE(arrive("CharacterEditorScene")) << screenName();
  auto* painting = findNode<PECharacterEditor>();
  ASSERT_NE(painting, nullptr) << report();
  clickButton(painting->getButton(PECharacterEditor::PICTURE_TAG), "Picture");
  const bool picked = until(
      [&] { return painting->getWorkingImage() != nullptr && painting->loadingDialogBox == nullptr; }, 10);
  ::unsetenv("HALCY_OPEN_PANEL");
  ASSERT_TRUE(picked) << "the picked picture does not reach the editor\n" << report();
  frames(90);
  screenshot("picked");

  // The window pixel of a cell of the picture (column and row from the top).
  const auto at = [&](float column, float row) {
    engine::Sprite* sprite = painting->getCanvasSprite();
    return input->nodePixels(sprite, Vec2(column, sprite->getContentSize().height - row));
  };
  const auto opaque = [&] {
    std::vector<bool> cells;
    PEImage* working = painting->getWorkingImage();
    for (int y = 0; y < working->getHeight(); ++y) {
      for (int x = 0; x < working->getWidth(); ++x) cells.push_back(working->pixelAt(x, y).a != 0);
    }
    return cells;
  };
  const auto count = [](const std::vector<bool>& cells) {
    return std::count(cells.begin(), cells.end(), true);
  };
  const auto eraseAndPaintBack = [&](const std::string& when) {
    const float w = static_cast<float>(painting->getWorkingImage()->getWidth());
    const float k = w / side;
    const std::vector<bool> whole = opaque();
    clickButton(painting->getButton(PECharacterEditor::ERASER_TAG), "Eraser");
    dragPixels(at(40 * k, 20 * k), at(75 * k, 70 * k), 8);
    frames(5);
    const std::vector<bool> bitten = opaque();
    ASSERT_LT(count(bitten), count(whole)) << when << ": the eraser took nothing";
    screenshot(when + "-bitten");
    clickButton(painting->getButton(PECharacterEditor::MAGIC_PEN_TAG), "Magic pen");
    dragPixels(at(40 * k, 20 * k), at(75 * k, 70 * k), 8);
    frames(5);
    const std::vector<bool> mended = opaque();
    screenshot(when + "-painted-back");
    EXPECT_GT(count(mended), count(bitten)) << when << ": the magic pen painted nothing back";
    size_t cleared = 0;
    for (size_t i = 0; i < mended.size() && i < bitten.size(); ++i) cleared += bitten[i] && !mended[i];
    EXPECT_EQ(cleared, 0u) << when << ": the magic pen cleared pixels, the bite grew";
  };
  eraseAndPaintBack("captured");
  if (HasFatalFailure()) return;
  click("button", tr("OK"));
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  // The new character's scripts, from its entry in the list, and its picture.
  PECharacter* made = nullptr;
  for (PECharacter* each : editor->getCharacters()) {
    if (!each->isBackdrop() && each != cat) made = each;
  }
  ASSERT_NE(made, nullptr) << "no new character in the list";
  tapInList(editor, made);
  ASSERT_TRUE(until([&] { return editor->getEditingState() == 1; }, 5)) << report();
  frames(20);
  click("button", tr("Picture"));
  ASSERT_TRUE(arrive("CharacterEditorScene")) << screenName();
  painting = findNode<PECharacterEditor>();
  ASSERT_TRUE(painting != nullptr && painting->getWorkingImage() != nullptr) << report();
  frames(30);
  eraseAndPaintBack("reopened");
}

// The new work's hints: the hint player shows its pages with numbered
// buttons, previous, next and close, each drawn with its picture (a number,
// arrow or cross that stands out of the button's own colour); next turns the
// page and close closes the player.
TEST_P(EditorsFlowTest, TheHintPlayersControlsShowTheirPicturesAndWork) {
  setFlowName("hints");
  launchToHome("ren");
  if (HasFatalFailure()) return;
  startNewWork("");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  click("button", tr("Hint"));
  if (HasFatalFailure()) return;
  platform::MediaController& hints = platform::MediaController::sharedInstance();
  ASSERT_TRUE(until([&] { return hints.isOpen(); }, 5)) << "no hint player";
  frames(10);
  screenshot("hint-player");
  auto* overlay = dynamic_cast<engine::CaptureOverlay*>(director->getNotificationNode());
  ASSERT_NE(overlay, nullptr);
  // The areas in order: the numbered buttons, next, previous, close.
  const std::vector<engine::Rect> areas = overlay->hitAreas();
  ASSERT_EQ(areas.size(), hints.indexButtons().size() + 3);
  ASSERT_GE(hints.indexButtons().size(), 2u);
  const auto shownIn = [&](const engine::Rect& area) {
    const Vec2 a = input->toPixels(area.origin);
    const Vec2 b = input->toPixels(Vec2(area.getMaxX(), area.getMaxY()));
    return shownBetween(nullptr, "control", a, b);
  };
  for (size_t i = 0; i < areas.size(); ++i) {
    const Shown box = shownIn(areas[i]);
    std::map<int, int> colours;
    std::vector<Rgb> inside;
    for (int y = static_cast<int>(box.top) + 2; y < static_cast<int>(box.top + box.height) - 2; ++y) {
      for (int x = static_cast<int>(box.left) + 2; x < static_cast<int>(box.left + box.width) - 2; ++x) {
        const Rgb c = pixelAt(x, y);
        if (c.r < 0) continue;
        inside.push_back(c);
        ++colours[(c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32];
      }
    }
    ASSERT_FALSE(inside.empty());
    // The button's own colour is the commonest; its picture stands out of it.
    const int common = std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) {
                         return a.second < b.second;
                       })->first;
    const Rgb fill{(common / 64) * 32 + 16, (common / 8 % 8) * 32 + 16, (common % 8) * 32 + 16};
    const int standing = static_cast<int>(std::count_if(inside.begin(), inside.end(), [&](const Rgb& c) {
      return std::abs(c.r - fill.r) + std::abs(c.g - fill.g) + std::abs(c.b - fill.b) > 150;
    }));
    EXPECT_GT(standing, 6) << "control " << i << " is a plain square without its number, arrow or cross";
  }
  const std::string first = hints.moviePaths().front();
  clickAt(shownIn(areas[hints.indexButtons().size()]).centre());
  frames(5);
  EXPECT_EQ(hints.currentTag(), 2) << "next did not turn the page";
  screenshot("hint-player-next");
  clickAt(shownIn(areas.back()).centre());
  frames(5);
  EXPECT_FALSE(hints.isOpen()) << "close did not close the player";
  EXPECT_FALSE(first.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, EditorsFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
