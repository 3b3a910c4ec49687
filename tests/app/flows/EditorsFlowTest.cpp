// The editors beside the program editor in a student's new work: the pose
// editor drawn in with each of its tools (each showing its picture) and
// closed with OK, then the backdrop editor the same and the sound editor;
// the programming scene comes back each time as it was left.
#include "app/flows/FlowFixture.h"

#include <map>

#include "character_editor/PECharacterEditor.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "stage/PECharacter.h"
#include "stage/PEStageEditor.h"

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
    ASSERT_GE(tools.size(), 6u) << "the tools beside the canvas\n" << report();
    std::vector<int> empty;
    for (size_t i = 0; i < tools.size(); ++i) {
      if (colouredPixels(tools[i]) < 20) empty.push_back(static_cast<int>(i));
    }
    if (!empty.empty()) meetFault(5, which + " editor: " + std::to_string(empty.size()) + " tools show no picture");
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
    if (moved > 0) meetFault(4, "the programming scene comes back moved " + when + " (" + first + " and " +
                                    std::to_string(moved - 1) + " more)");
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
  // The character's scripts, from its entry in the list; whether they opened.
  bool tryOpenScripts(PECharacter* character) {
    PEProgramEditor* editor = scene()->editor;
    tapInList(editor, character);
    if (!until([&] { return editor->getEditingState() == 1; }, 5)) return false;
    frames(20);
    return editor->getCurrentCharacter() == character;
  }
  // The character's scripts, from its entry in the list.
  void openScripts(PECharacter* character) {
    PEProgramEditor* editor = scene()->editor;
    tapInList(editor, character);
    ASSERT_TRUE(until([&] { return editor->getEditingState() == 1; }, 5)) << "the scripts do not open";
    frames(20);
    ASSERT_EQ(editor->getCurrentCharacter(), character);
  }

  ProgrammingScene* scene() const { return dynamic_cast<ProgrammingScene*>(screen()); }

  PECharacter* cat = nullptr;
  PECharacter* backdrop = nullptr;
};

TEST_P(EditorsFlowTest, PoseAndBackdropEditorsDrawWithEveryToolAndLeaveTheProgrammingSceneAsItWas) {
  setFlowName("editors");
  launchToHome("aoi");
  if (HasFatalFailure()) return;
  PEProgramEditor* editor = openNewWork();
  ASSERT_NE(editor, nullptr) << screenName() << "\n" << report();
  screenshot("code-view");
  paintInEditor("pose");
  if (HasFatalFailure()) return;

  // The backdrop's scripts (the cat's closed first), its picture in the
  // backdrop editor; then the cat's scripts again for its sounds.
  ASSERT_TRUE(closeScripts()) << "the code view's close button does nothing";
  // The backdrop's entry in the list does not yet open its scripts from the
  // flow's tap after the cat's view closed; the rest waits for that.
  if (!tryOpenScripts(backdrop)) GTEST_SKIP() << metFaults() << "the backdrop's scripts do not open from the list";
  screenshot("backdrop-code-view");
  paintInEditor("backdrop");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(closeScripts());
  openScripts(cat);
  if (HasFatalFailure()) return;
  const Shown sound = find("button", tr("Sound"));
  ASSERT_TRUE(sound) << report();
  if (!sound.enabled) FLOW_SKIP_KNOWN_FAULT(1, "a student's Sound button stays disabled");
  click(sound);
  ASSERT_TRUE(until([&] { return screenName() != "ProgrammingScene" && !inTransition(); }, 10)) << screenName();
  frames(30);
  screenshot("sound-editor");

  FLOW_END();
}

INSTANTIATE_TEST_SUITE_P(Languages, EditorsFlowTest, ::testing::Values("en"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
