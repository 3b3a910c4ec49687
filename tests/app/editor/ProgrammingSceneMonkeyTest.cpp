// A seeded monkey on the programming scene in a real window: the sample project
// (two characters with poses and programs) is opened, and random events go in
// through the window's own entry points — touches, drags and long presses
// anywhere (palette, canvas, character column, stage), right clicks, wheel
// turns, keys, window resizes, and the Play, Stop, Step, Continue and back
// buttons — with 1 to 5 frames between them. Every so often it stops the run
// and checks that nothing the run started still goes, saves and reads the file
// back; now and then it closes the scene and opens the project again, which
// loads the saved file.
// The seed, the events file (artifacts/monkey-<seed>.events) and the replay
// are chosen as for every monkey (support/Monkey.h).

// The fixture first: it brings epoxy, which must come before GLFW's GL header.
#include "app/editor/EditorSceneFixture.h"
// GLFW after epoxy.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <picojson.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "interpreter/PEProcessor.h"
#include "support/SampleProject.h"
#include "ui/PEScrollingLayer.h"
#include "support/BuildPaths.h"
#include "support/Monkey.h"

namespace editortest {
namespace {

using engine::Vec2;

using halcytest::MonkeyEvent;

constexpr int kCheckEvery = 150;
constexpr int kReopenEvery = 400;

class ProgrammingSceneMonkeyTest : public EditorSceneTest {
 protected:
  // A small window keeps each frame cheap; resizes take it elsewhere.
  engine::Size windowSize() const override { return engine::Size(640, 480); }
  engine::Size designSize() const override { return AppDelegate::designResolutionFor(640, 480); }

  // The open and save dialogs are programs of their own that wait for a
  // person: here they answer "cancelled" at once.
  void SetUp() override {
    ::setenv("HALCY_OPEN_PANEL", "false", 1);
    ::setenv("HALCY_SAVE_PANEL", "false", 1);
    EditorSceneTest::SetUp();
  }

  void TearDown() override {
    ::unsetenv("HALCY_OPEN_PANEL");
    ::unsetenv("HALCY_SAVE_PANEL");
    // The window goes back to its size so the fixture's tear-down sees the
    // window it made.
    view->onGLFWWindowSizeFunCallback(view->getWindow(), static_cast<int>(windowSize().width),
                                      static_cast<int>(windowSize().height));
    EditorSceneTest::TearDown();
  }

  // ---- Where events land ---------------------------------------------------
  Vec2 anywhere() {
    const engine::Size frameSize = view->getFrameSize();
    return Vec2(uniform(0, frameSize.width), uniform(0, frameSize.height));
  }
  Vec2 inside(const engine::Node* node) {
    if (node == nullptr || node->getParent() == nullptr) return anywhere();
    const engine::Size size = node->getContentSize();
    return toPixels(node->convertToWorldSpace(Vec2(uniform(0, size.width), uniform(0, size.height))));
  }
  Vec2 onBlock(const std::vector<PEBlock*>& blocks) {
    std::vector<PEBlock*> shown;
    for (PEBlock* block : blocks) {
      engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
      if (frame != nullptr && frame->getParent() != nullptr) shown.push_back(block);
    }
    if (shown.empty()) return anywhere();
    PEBlock* block = shown[pick(shown.size())];
    engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
    return toPixels(frame->getParent()->convertToWorldSpace(Vec2(block->getX(), block->getY()) + Vec2(6, -6)));
  }
  Vec2 somewhere() {
    switch (pick(7)) {
      case 0:
        return editor->getBlockPicker() != nullptr ? onBlock(editor->getBlockPicker()->getShownList()) : anywhere();
      case 1:
        return inside(editor->getScriptsCanvas());
      case 2: {
        PECharacter* current = editor->getCurrentCharacter();
        if (current == nullptr) return anywhere();
        return onBlock(std::vector<PEBlock*>(current->getPrograms().begin(), current->getPrograms().end()));
      }
      case 3:
        return inside(editor->getCharacterColumn());
      case 4:
        return inside(editor->stage);
      case 5:
        return inside(editor->getBlockPicker());
      default:
        return anywhere();
    }
  }
  Vec2 buttonAt(int which) {
    PEButton* buttons[] = {scene->getPlayButton(), scene->getStopButton(), scene->getStepButton(),
                           scene->getResumeButton(), scene->getBackButton()};
    PEButton* button = buttons[which % 5];
    if (button == nullptr || button->getParent() == nullptr) return anywhere();
    return toPixels(button->getParent()->convertToWorldSpace(button->getPosition()));
  }

  // ---- Making events --------------------------------------------------------
  float uniform(float from, float to) { return dice.uniform(from, to); }
  size_t pick(size_t count) { return dice.pick(count); }
  int between(int from, int to) { return dice.between(from, to); }

  MonkeyEvent next(int index) {
    MonkeyEvent e;
    e.frames = between(1, 5);
    if (index > 0 && index % kReopenEvery == 0) {
      e.kind = 'X';
      return e;
    }
    if (index > 0 && index % kCheckEvery == 0) {
      e.kind = 'S';
      return e;
    }
    const int roll = between(0, 99);
    Vec2 p = somewhere();
    halcytest::MonkeyHand::roll(dice, roll, e, p, [this] { return somewhere(); });
    if (roll < 80) return e;
    if (roll < 88) {
      e.kind = 'B';
      // Back leaves the scene: rarer than the run buttons.
      e.n = between(0, 24) == 0 ? 4 : between(0, 3);
      p = buttonAt(e.n);
    } else if (roll < 95) {
      e.kind = 'O';
      e.n = between(0, 7);
    } else {
      e.kind = 'C';
    }
    e.x = p.x;
    e.y = p.y;
    return e;
  }

  // ---- Sending events -------------------------------------------------------
  halcytest::MonkeyHand& hand() {
    if (!hand_) hand_ = std::make_unique<halcytest::MonkeyHand>(view, [this] { frame(); }, [this] { step(); });
    return *hand_;
  }
  void touchDown(int id, float x, float y) { hand().touchDown(id, x, y); }
  void touchUp(int id, float x, float y) { hand().touchUp(id, x, y); }

  void send(const MonkeyEvent& e) {
    if (hand().send(e, [this] { return sceneStillOpen(); })) return;
    switch (e.kind) {
      case 'B':
        touchDown(0, e.x, e.y);
        step();
        touchUp(0, e.x, e.y);
        break;
      case 'O': {
        // The character list does not open scripts on a tap yet: the code view
        // opens as its icon will open it.
        const std::vector<PECharacter*>& characters = editor->getCharacters();
        if (characters.empty() || editor->runMode != PEProgramEditor::RUN_STOPPED) break;
        PECharacter* character = characters[static_cast<size_t>(e.n) % characters.size()];
        openCodeView(character);
        if (editor->getBlockPicker() != nullptr) {
          editor->getBlockPicker()->setCharacter(character, false);
          editor->getBlockPicker()->refresh(false);
        }
        break;
      }
      case 'C':
        if (editor->getEditingState() == 1) editor->onEditorClosed_();
        break;
      case 'S': checkStopAndSave(); break;
      case 'X': reopen(); break;
      default: break;
    }
  }

  bool sceneStillOpen() const { return ProgrammingScene::sharedObject() == scene && scene != nullptr; }

  // Opens the project again once the scene left (back, Escape) or was closed.
  void reopenWhenGone() {
    if (sceneStillOpen() && !scene->willFinish) return;
    // A scene on its way out finishes leaving first.
    for (int i = 0; i < 30 && ProgrammingScene::sharedObject() != nullptr; ++i) frame();
    openScene();
    ++reopenings;
  }
  // Back until the scene is on its way out: a back first stops a run, closes
  // the keyboard or the code view.
  void leave() {
    for (int i = 0; i < 4 && sceneStillOpen() && !scene->willFinish; ++i) {
      scene->getBackButton()->tap();
      frames(20);
    }
  }
  void reopen() {
    leave();
    reopenWhenGone();
  }

  // Stop ends every processor the run started; the save writes a file that
  // reads back with every character.
  void checkStopAndSave() {
    if (!sceneStillOpen() || scene->willFinish) return;
    if (editor->runMode != PEProgramEditor::RUN_STOPPED) {
      // A finger the monkey left down would make this tap a second begin of
      // the same touch, which the view ignores: a child lifts it first.
      for (int id : {0, 1}) touchUp(id, 0, 0);
      frame();
      if (!sceneStillOpen() || scene->willFinish) return;
      if (editor->runMode == PEProgramEditor::RUN_STOPPED) return checkSave();
      const std::set<PEProcessor*> before = PEProcessor::getLiveProcessors();
      const Vec2 at = buttonAt(1);
      touchDown(0, at.x, at.y);
      step();
      touchUp(0, at.x, at.y);
      for (PEProcessor* processor : PEProcessor::getLiveProcessors()) {
        if (before.count(processor) > 0) {
          EXPECT_TRUE(processor->isFinished()) << "a processor of the run still goes after Stop";
        }
      }
      frame();
      if (editor->runMode != PEProgramEditor::RUN_STOPPED) editor->onButtonTappedStopProgram(false);
      EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);
    }
    checkSave();
  }
  void checkSave() {
    editor->saveProject();
    picojson::value document;
    const std::string text = EditorProject::readText(EditorProject::folder() + "/project.json");
    ASSERT_EQ(picojson::parse(document, text), "") << "the saved project does not read back";
    ASSERT_TRUE(document.get("characters").is<picojson::array>());
    EXPECT_EQ(document.get("characters").get<picojson::array>().size(), 2u);
  }

  // Runs the events, made from the seed or read from a replay file, and keeps
  // them in the artifacts folder; the file stays when the run fails.
  void run(unsigned seed, int count) {
    halcytest::MonkeyRecording recording;
    ASSERT_TRUE(recording.open("monkey", seed, count));
    RecordProperty("seed", static_cast<int>(seed));
    dice.seed(seed);
    for (int i = 0; i < count && !HasFatalFailure(); ++i) {
      reopenWhenGone();
      if (HasFatalFailure()) break;
      send(recording.next(i, [&] { return next(i); }));
      for (int f = 0; f < recording.last().frames; ++f) frame();
    }
    // Fingers still down are lifted before the scene goes.
    hand().liftAll();
    frame();
    recording.close(HasFailure());
    std::cout << "monkey sent " << count << " events; the project was opened again " << reopenings << " times"
              << std::endl;
  }

  halcytest::MonkeyDice dice;
  std::unique_ptr<halcytest::MonkeyHand> hand_;
  int reopenings = 0;
};

TEST_F(ProgrammingSceneMonkeyTest, RandomEventsNeitherCrashNorLoseTheProject) {
  ASSERT_NE(halcytest::installSampleProject(kProjectId, "projects"), "");
  openScene();
  run(halcytest::monkeySeed(20261217u), halcytest::monkeyEventCount(150));
  // The scene closes after everything the monkey did, and its file still reads.
  leave();
  for (int i = 0; i < 30 && ProgrammingScene::sharedObject() != nullptr; ++i) frame();
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
}

}  // namespace
}  // namespace editortest
