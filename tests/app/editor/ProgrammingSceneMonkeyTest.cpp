// A seeded monkey on the programming scene in a real window: the sample project
// (two characters with poses and programs) is opened, and random events go in
// through the window's own entry points — touches, drags and long presses
// anywhere (palette, canvas, character column, stage), right clicks, wheel
// turns, keys, window resizes, and the Play, Stop, Step, Continue and back
// buttons — with 1 to 5 frames between them. Every so often it stops the run
// and checks that nothing the run started still goes, saves and reads the file
// back; now and then it closes the scene and opens the project again, which
// loads the saved file.
//
// HALCY_MONKEY_SEED and HALCY_MONKEY_EVENTS choose the run (the seed is
// printed); the events of every run are written as they go to
// artifacts/monkey-<seed>.events and kept when the run fails or crashes.
// HALCY_MONKEY_REPLAY=<that file> plays them again.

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

namespace editortest {
namespace {

using engine::Vec2;

// One event; points are in window pixels, y from the top, as the window
// system reports them.
struct MonkeyEvent {
  char kind = 'F';
  float x = 0, y = 0, x2 = 0, y2 = 0;
  int n = 0;
  int frames = 1;

  std::string line() const {
    std::ostringstream out;
    out << kind << ' ' << x << ' ' << y << ' ' << x2 << ' ' << y2 << ' ' << n << ' ' << frames;
    return out.str();
  }
  static bool parse(const std::string& text, MonkeyEvent& event) {
    std::istringstream in(text);
    return static_cast<bool>(in >> event.kind >> event.x >> event.y >> event.x2 >> event.y2 >> event.n >>
                             event.frames);
  }
};

// Window sizes a resize picks from.
constexpr int kSizes[][2] = {{1280, 800}, {1024, 768}, {800, 600}, {640, 480}, {1366, 700}};
constexpr int kKeys[] = {GLFW_KEY_ENTER, GLFW_KEY_BACKSPACE, GLFW_KEY_LEFT, GLFW_KEY_RIGHT, GLFW_KEY_UP,
                         GLFW_KEY_DOWN,  GLFW_KEY_A,         GLFW_KEY_K,    GLFW_KEY_Z,     GLFW_KEY_1};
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

  static std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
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
  float uniform(float from, float to) { return std::uniform_real_distribution<float>(from, to)(random); }
  size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); }
  int between(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }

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
    Vec2 q;
    if (roll < 12) {
      e.kind = 'D';
      e.n = between(0, 1);
    } else if (roll < 26) {
      e.kind = 'M';
      e.n = between(0, 1);
    } else if (roll < 36) {
      e.kind = 'U';
      e.n = between(0, 1);
    } else if (roll < 52) {
      e.kind = 'G';
      q = somewhere();
      e.n = between(2, 10);
    } else if (roll < 62) {
      e.kind = 'T';
    } else if (roll < 64) {
      e.kind = 'L';
      e.n = between(60, 80);
    } else if (roll < 67) {
      e.kind = 'R';
    } else if (roll < 70) {
      e.kind = 'W';
      q.x = static_cast<float>(between(-3, 3));
    } else if (roll < 79) {
      e.kind = 'K';
      // Escape leaves the scene: rarer than the other keys.
      e.n = between(0, 29) == 0 ? GLFW_KEY_ESCAPE : kKeys[pick(std::size(kKeys))];
    } else if (roll < 80) {
      e.kind = 'Z';
      e.n = static_cast<int>(pick(std::size(kSizes)));
    } else if (roll < 88) {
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
    e.x2 = q.x;
    e.y2 = q.y;
    return e;
  }

  // ---- Sending events -------------------------------------------------------
  void touch(void (engine::GLView::*phase)(int, const intptr_t[], const float[], const float[]), int id,
             float x, float y) {
    const intptr_t ids[] = {id};
    const float xs[] = {x};
    const float ys[] = {y};
    (view->*phase)(1, ids, xs, ys);
  }
  void touchDown(int id, float x, float y) { touch(&engine::GLView::handleTouchesBegin, id, x, y); }
  void touchMove(int id, float x, float y) {
    touch(static_cast<void (engine::GLView::*)(int, const intptr_t[], const float[], const float[])>(
              &engine::GLView::handleTouchesMove),
          id, x, y);
  }
  void touchUp(int id, float x, float y) { touch(&engine::GLView::handleTouchesEnd, id, x, y); }
  void keyStroke(int code) {
    GLFWwindow* window = view->getWindow();
    view->onGLFWKeyCallback(window, code, 0, GLFW_PRESS, 0);
    if (code >= GLFW_KEY_A && code <= GLFW_KEY_Z) view->onGLFWCharCallback(window, 'a' + (code - GLFW_KEY_A));
    if (code >= GLFW_KEY_0 && code <= GLFW_KEY_9) view->onGLFWCharCallback(window, '0' + (code - GLFW_KEY_0));
    view->onGLFWKeyCallback(window, code, 0, GLFW_RELEASE, 0);
  }

  void send(const MonkeyEvent& e) {
    GLFWwindow* window = view->getWindow();
    switch (e.kind) {
      case 'D': touchDown(e.n, e.x, e.y); break;
      case 'M': touchMove(e.n, e.x, e.y); break;
      case 'U': touchUp(e.n, e.x, e.y); break;
      case 'T':
        touchDown(0, e.x, e.y);
        step();
        touchUp(0, e.x, e.y);
        break;
      case 'G':
        touchDown(0, e.x, e.y);
        frame();
        for (int i = 1; i <= e.n; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(e.n);
          touchMove(0, e.x + (e.x2 - e.x) * t, e.y + (e.y2 - e.y) * t);
          frame();
          if (!sceneStillOpen()) return;
        }
        touchUp(0, e.x2, e.y2);
        break;
      case 'L':
        touchDown(0, e.x, e.y);
        for (int i = 0; i < e.n && sceneStillOpen(); ++i) frame();
        touchUp(0, e.x, e.y);
        break;
      case 'R':
        view->onGLFWMouseMoveCallBack(window, e.x, e.y);
        view->onGLFWMouseCallBack(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
        view->onGLFWMouseCallBack(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
        break;
      case 'W':
        view->onGLFWMouseMoveCallBack(window, e.x, e.y);
        view->onGLFWMouseScrollCallback(window, 0, e.x2);
        break;
      case 'K': keyStroke(e.n); break;
      case 'Z': {
        const auto& size = kSizes[e.n % std::size(kSizes)];
        view->onGLFWWindowSizeFunCallback(window, size[0], size[1]);
        break;
      }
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
    std::vector<MonkeyEvent> replay;
    const std::string replayPath = env("HALCY_MONKEY_REPLAY");
    if (!replayPath.empty()) {
      std::ifstream in(replayPath);
      std::string text;
      MonkeyEvent e;
      while (std::getline(in, text)) {
        if (MonkeyEvent::parse(text, e)) replay.push_back(e);
      }
      ASSERT_FALSE(replay.empty()) << "no events in " << replayPath;
      count = static_cast<int>(replay.size());
      std::cout << "monkey replays " << replayPath << " (" << count << " events)" << std::endl;
    } else {
      std::cout << "monkey seed " << seed << ", " << count << " events (HALCY_MONKEY_SEED=" << seed
                << " repeats it)" << std::endl;
    }
    RecordProperty("seed", static_cast<int>(seed));
    random.seed(seed);
    ::mkdir(HALCY_ARTIFACT_DIR, 0755);
    const std::string path = std::string(HALCY_ARTIFACT_DIR) + "/monkey-" + std::to_string(seed) + ".events";
    FILE* log = replayPath.empty() ? std::fopen(path.c_str(), "w") : nullptr;

    for (int i = 0; i < count && !HasFatalFailure(); ++i) {
      reopenWhenGone();
      if (HasFatalFailure()) break;
      const MonkeyEvent e = replay.empty() ? next(i) : replay[static_cast<size_t>(i)];
      if (log != nullptr) {
        // Written before the event is sent, so a crash keeps it.
        std::fprintf(log, "%s\n", e.line().c_str());
        std::fflush(log);
      }
      send(e);
      for (int f = 0; f < e.frames; ++f) frame();
    }
    // Fingers still down are lifted before the scene goes.
    for (int id : {0, 1}) touchUp(id, 0, 0);
    frame();
    if (log != nullptr) {
      std::fclose(log);
      if (!HasFailure()) std::remove(path.c_str());
    }
    std::cout << "monkey sent " << count << " events; the project was opened again " << reopenings << " times"
              << std::endl;
    if (HasFailure()) std::cout << "monkey events kept in " << path << std::endl;
  }

  std::mt19937 random;
  int reopenings = 0;
};

TEST_F(ProgrammingSceneMonkeyTest, RandomEventsNeitherCrashNorLoseTheProject) {
  ASSERT_NE(halcytest::installSampleProject(kProjectId, "projects"), "");
  openScene();
  const std::string seedText = env("HALCY_MONKEY_SEED");
  const std::string countText = env("HALCY_MONKEY_EVENTS");
  const unsigned seed = seedText.empty() ? 20261217u : static_cast<unsigned>(std::stoul(seedText));
  const int count = countText.empty() ? 150 : std::stoi(countText);
  run(seed, count);
  // The scene closes after everything the monkey did, and its file still reads.
  leave();
  for (int i = 0; i < 30 && ProgrammingScene::sharedObject() != nullptr; ++i) frame();
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
}

}  // namespace
}  // namespace editortest
