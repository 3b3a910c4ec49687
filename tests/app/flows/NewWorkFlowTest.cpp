// A student's new work: the home menu's "New work", the new work's cat and the
// blocks its palette offers; three blocks dragged out of the palette and
// snapped into one script under the hat; a number changed, undone and done
// again; Play and Stop; saved; home; "My stuff" lists the work, and it opens
// again with the same script.
#include "app/flows/FlowFixture.h"

#include <algorithm>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "projects/PEProjectRef.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"

namespace flowtest {
namespace {


bool inWindowPixels(const Vec2& p) { return p.x >= 0 && p.y >= 0 && p.x < 1280 && p.y < 800; }

// A point of the block in world coordinates, from its top-left corner.
Vec2 blockPoint(PEBlock* block, const Vec2& offset) {
  engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
  engine::Node* parent = frame != nullptr ? frame->getParent() : nullptr;
  const Vec2 local = Vec2(block->getX(), block->getY()) + offset;
  return parent != nullptr ? parent->convertToWorldSpace(local) : local;
}

// The first block of the kind the palette shows inside the window whose name
// is not among `skipped`.
PEBlock* shownBlock(PEBlockPickerLayer* palette, int kind, const std::vector<std::string>& skipped,
                    const halcytest::WindowInput& input) {
  for (PEBlock* block : palette->getShownList()) {
    if (block->getKind() != kind || std::find(skipped.begin(), skipped.end(), block->getName()) != skipped.end()) {
      continue;
    }
    const Vec2 grip = input.toPixels(blockPoint(block, Vec2(9, -block->getHeight() / 2)));
    // Clear of the window's bottom, so that the drag starts on the block.
    if (inWindowPixels(grip) && grip.y < 760) return block;
  }
  return nullptr;
}

class NewWorkFlowTest : public FlowTest {
 protected:
  // Where the block's frame is drawn, in window pixels, in whichever layer
  // holds its sprites now: the palette, the drag layer while it is carried,
  // or the canvas.
  Shown drawnFrame(PEBlock* block) const {
    engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
    if (frame == nullptr || frame->getParent() == nullptr) return {};
    const engine::Rect box = frame->getBoundingBox();
    return shownBetween(frame, "block", input->nodePixels(frame->getParent(), box.origin),
                        input->nodePixels(frame->getParent(), Vec2(box.getMaxX(), box.getMaxY())));
  }
  // The point pressed on a palette block, as a share of its drawn frame: the
  // copy is drawn at the canvas's scale, which need not be the palette's.
  Vec2 pressedShare(PEBlock* block, const Vec2& pressed) const {
    const Shown frame = drawnFrame(block);
    EXPECT_TRUE(frame) << block->getName() << " is not drawn in the palette";
    if (!frame) return Vec2::ZERO;
    return Vec2((pressed.x - frame.left) / frame.width, (pressed.y - frame.top) / frame.height);
  }
  // The same share of another drawn frame, in window pixels.
  static Vec2 pressedOn(const Shown& frame, const Vec2& share) {
    return Vec2(frame.left + share.x * frame.width, frame.top + share.y * frame.height);
  }
  // The card of My stuff that shows the work's name: the largest button
  // round the name's label.
  Shown cardOf(const std::string& name) const {
    const Shown label = find("label", name);
    Shown card;
    if (!label) return card;
    const Vec2 c = label.centre();
    for (const Shown& s : shown()) {
      if (s.kind == "button" && s.enabled && c.x > s.left && c.x < s.left + s.width && c.y > s.top &&
          c.y < s.top + s.height && s.width * s.height > card.width * card.height) {
        card = s;
      }
    }
    return card;
  }
  // The texts of the labels drawn on the block, left to right.
  std::vector<std::string> textsOn(PEBlock* block) const {
    const Vec2 topLeft = input->toPixels(blockPoint(block, Vec2::ZERO));
    const Vec2 bottomRight = input->toPixels(blockPoint(block, Vec2(block->getWidth(), -block->getHeight())));
    std::vector<std::pair<float, std::string>> found;
    for (const Shown& s : shown()) {
      const Vec2 c = s.centre();
      if (s.kind == "label" && !s.text.empty() && c.x > topLeft.x && c.x < bottomRight.x && c.y > topLeft.y &&
          c.y < bottomRight.y) {
        found.emplace_back(c.x, s.text);
      }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> texts;
    for (auto& [x, text] : found) texts.push_back(text);
    return texts;
  }
};

TEST_P(NewWorkFlowTest, PaletteDragSnapEditUndoRedoPlaySaveListAndReopen) {
  setFlowName("new-work");
  launchToHome(japanese() ? "はると" : "haruto");
  if (HasFatalFailure()) return;
  screenshot("home");
  startNewWork("new-work-dialog");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  expectStill("a new work in the programming scene");
  screenshot("editor");
  auto* scene = dynamic_cast<ProgrammingScene*>(screen());
  ASSERT_NE(scene, nullptr);
  PEProgramEditor* editor = scene->editor;
  // A new work has its backdrop and its cat.
  PECharacter* cat = nullptr;
  for (PECharacter* character : editor->getCharacters()) {
    if (!character->isBackdrop()) cat = character;
  }
  ASSERT_NE(cat, nullptr) << "a new work without its cat";

  // The cat in the character list opens its scripts beside the palette.
  clickAt(input->toPixels(editor->getCharacterPicker()->getCharacterWorldPosition(cat)));
  ASSERT_TRUE(until([&] { return editor->getEditingState() == 1; }, 5)) << "the code view does not open";
  frames(20);
  expectStill("a new work's script view");
  screenshot("code-view");
  PEBlockPickerLayer* palette = editor->getBlockPicker();
  ASSERT_NE(palette, nullptr);
  std::vector<std::string> offered;
  for (PEBlock* block : palette->getShownList()) offered.push_back(block->getName());
  ASSERT_FALSE(offered.empty()) << "the palette offers nothing";

  // The hat first, dragged out of the palette onto the middle of the canvas.
  const size_t programsBefore = cat->getPrograms().size();
  PEBlock* hatInPalette = shownBlock(palette, static_cast<int>(PEBlockKind::LISTENER), {}, *input);
  ASSERT_NE(hatInPalette, nullptr) << "the palette offers no hat";
  const Shown canvas = describe(editor->getScriptsCanvas(), "canvas");
  const Vec2 hatStart = input->toPixels(blockPoint(hatInPalette, Vec2(9, -hatInPalette->getHeight() / 2)));
  const Vec2 hatShare = pressedShare(hatInPalette, hatStart);
  const Vec2 hatDrop(canvas.left + canvas.width * 0.3f, canvas.top + canvas.height * 0.3f);
  dragPixels(hatStart, hatDrop, 16);
  frames(10);
  ASSERT_EQ(cat->getPrograms().size(), programsBefore + 1) << "the hat did not land on the canvas";
  PEBlock* hat = nullptr;
  for (PEBlock* program : cat->getPrograms()) {
    if (program->getName() == hatInPalette->getName()) hat = program;
  }
  ASSERT_NE(hat, nullptr);
  // Dropped on the open canvas, the hat lies where it was let go.
  EXPECT_LE(pressedOn(drawnFrame(hat), hatShare).distance(hatDrop), 3.0f) << "the hat lands away from the pointer";
  screenshot("hat");

  // Three commands out of the palette, each pressed near its left edge and
  // dropped under the last block of the script: the point pressed stays
  // under the pointer all the way, and the block snaps under the script.
  std::vector<std::string> dragged;
  for (int n = 0; n < 3; ++n) {
    PEBlock* from = shownBlock(palette, static_cast<int>(PEBlockKind::ACTION), dragged, *input);
    if (from == nullptr && palette->getTabButton(PEBlock::getCategoryFromName("Motion")) != nullptr) {
      clickButton(palette->getTabButton(PEBlock::getCategoryFromName("Motion")), "Motion");
      frames(20);
      from = shownBlock(palette, static_cast<int>(PEBlockKind::ACTION), dragged, *input);
    }
    ASSERT_NE(from, nullptr) << "no more commands to drag out of the palette";
    PEBlock* last = hat;
    while (last->getNext() != nullptr) last = last->getNext();
    const Vec2 grip(9, -from->getHeight() / 2);
    const Vec2 start = input->toPixels(blockPoint(from, grip));
    const Vec2 target = input->toPixels(blockPoint(last, Vec2(grip.x, -last->getHeight() + grip.y)));
    const Vec2 share = pressedShare(from, start);
    // Carried in the drag layer, the pressed point stays under the pointer;
    // near enough to snap, the copy is shown in place under the script,
    // level with its blocks' left edge.
    float worst = 0;
    float previewOff = 0;
    int carried = 0;
    dragPixels(start, target, 16, [&](int step) {
      if (editor->draggedChain == nullptr) return;
      const bool previewed = editor->previewChain != nullptr;
      const Shown copy = drawnFrame(previewed ? editor->previewChain : editor->draggedChain);
      ASSERT_TRUE(copy) << "the dragged copy is not drawn";
      if (previewed) {
        const Shown above = drawnFrame(last);
        previewOff = std::max(previewOff, std::abs(copy.left - above.left));
        EXPECT_GT(copy.top, above.top) << "the copy is shown in place above the script's last block";
        EXPECT_LT(copy.top, above.top + above.height) << "the copy is shown in place apart from the script";
        return;
      }
      ++carried;
      const Vec2 pointer = start + (target - start) * (static_cast<float>(step) / 16.0f);
      worst = std::max(worst, pressedOn(copy, share).distance(pointer));
    });
    frames(10);
    screenshot("dragged-" + std::to_string(n + 1));
    EXPECT_GE(carried, 8) << from->getName() << ": the copy was carried for too few moves";
    EXPECT_LE(worst, 3.0f) << from->getName() << ": the pressed point strays that many pixels from the pointer";
    EXPECT_LE(previewOff, 2.0f) << from->getName() << ": the copy shown in place is not level with the script";
    PEBlock* dropped = last->getNext();
    ASSERT_NE(dropped, nullptr) << from->getName() << " did not snap under the script";
    EXPECT_EQ(dropped->getName(), from->getName());
    // Let go where it lands, the point pressed is still under the pointer.
    const Shown landed = drawnFrame(dropped);
    ASSERT_TRUE(landed) << from->getName() << " is not drawn where it landed";
    EXPECT_LE(pressedOn(landed, share).distance(target), 3.0f) << from->getName() << " lands away from the pointer";
    dragged.push_back(from->getName());
  }
  std::vector<std::string> script;
  // What the project file names each block by.
  std::vector<std::string> calls;
  for (PEBlock* b = hat->getNext(); b != nullptr; b = b->getNext()) {
    script.push_back(b->getName());
    calls.push_back(b->getCallName().empty() ? b->getName() : b->getCallName());
  }
  EXPECT_EQ(script, dragged);
  EXPECT_EQ(cat->getPrograms().size(), programsBefore + 1) << "the blocks are one script";

  // A number changed on the keyboard: the first number of the script.
  PEBlock* command = nullptr;
  PEBlock* number = nullptr;
  for (PEBlock* b = hat->getNext(); b != nullptr && number == nullptr; b = b->getNext()) {
    for (PEBlock* argument = b->getArgumentLine(); argument != nullptr; argument = argument->getNext()) {
      if (argument->getKind() == static_cast<int>(PEBlockKind::VALUE) && argument->getValue() != nullptr &&
          argument->getValue()->isNumber()) {
        command = b;
        number = argument;
        break;
      }
    }
  }
  ASSERT_NE(number, nullptr) << "no number in the script";
  const std::vector<std::string> textsBefore = textsOn(command);
  const std::string oldNumber = number->getValue()->getText();
  clickAt(input->toPixels(blockPoint(number, Vec2(number->getWidth() / 2, -number->getHeight() / 2))));
  ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << "no keyboard for the number\n" << report();
  frames(10);
  screenshot("number-keyboard");
  // The old number rubbed out on the window's keyboard, the new one tapped
  // on the on-screen keys.
  for (size_t i = 0; i < oldNumber.size() + 2; ++i) input->key(GLFW_KEY_BACKSPACE);
  frame();
  click("key", "2");
  click("key", "5");
  click("key", tr("OK"));
  ASSERT_TRUE(until([&] { return keys().empty(); }, 5)) << report();
  frames(10);
  EXPECT_EQ(number->getValue()->getText(), "25");
  std::vector<std::string> edited = textsBefore;
  std::replace(edited.begin(), edited.end(), oldNumber, std::string("25"));
  EXPECT_EQ(textsOn(command), edited) << "the block after the edit";
  screenshot("number-changed");

  // Undo puts the old number back and redo the new one; the block keeps
  // every word.
  clickButton(editor->getUndoButton(), "Undo");
  frames(10);
  EXPECT_EQ(number->getValue()->getText(), oldNumber) << "undo";
  const bool undoKeepsText = textsOn(command) == textsBefore;
  screenshot("undone");
  clickButton(editor->getRedoButton(), "Redo");
  frames(10);
  EXPECT_EQ(number->getValue()->getText(), "25") << "redo";
  const bool redoKeepsText = textsOn(command) == edited;
  screenshot("redone");
  EXPECT_TRUE(undoKeepsText) << "after undo the block shows only part of its text";
  EXPECT_TRUE(redoKeepsText) << "after redo the block shows only part of its text";

  // Play and Stop.
  clickButton(scene->getPlayButton(), "Play");
  ASSERT_TRUE(loaded()) << report();
  frames(30);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_PLAY);
  screenshot("playing");
  clickButton(scene->getStopButton(), "Stop");
  frames(10);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);

  // Back to the home menu saves the work: the script is in its file.
  const int projectId = scene->project->id;
  const std::string folder = app->getProjectFolder(projectId, "projects");
  for (int i = 0; i < 3 && screenName() == "ProgrammingScene"; ++i) {
    clickButton(scene->getBackButton(), "Back");
    frames(20);
  }
  // Leaving a work shows the child's works, My stuff: the work is listed
  // there and opens with the same script.
  ASSERT_TRUE(arrive("HomeSceneMine")) << screenName();
  const std::string saved = readFile(app->getProjectJsonPath(folder));
  for (const std::string& call : calls) EXPECT_NE(saved.find("\"call\":\"" + call + "\""), std::string::npos) << call;
  EXPECT_NE(saved.find("25"), std::string::npos) << "the changed number is not in the file";
  screenshot("my-stuff");
  // The work's card: the picture above its name.
  Shown card;
  ASSERT_TRUE(until([&] { return static_cast<bool>(card = cardOf(japanese() ? "プロジェクト1" : "project1")); }, 10)) << report();
  click(card);
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  auto* again = dynamic_cast<ProgrammingScene*>(screen());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->project->id, projectId);
  std::vector<std::string> reopened;
  for (PECharacter* character : again->editor->getCharacters()) {
    if (character->isBackdrop()) continue;
    for (PEBlock* program : character->getPrograms()) {
      if (program->getKind() != static_cast<int>(PEBlockKind::LISTENER)) continue;
      for (PEBlock* b = program->getNext(); b != nullptr; b = b->getNext()) reopened.push_back(b->getName());
    }
  }
  EXPECT_EQ(reopened, dragged) << "the reopened work has another script";
  screenshot("reopened");
}

INSTANTIATE_TEST_SUITE_P(Languages, NewWorkFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
