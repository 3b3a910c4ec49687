// The sound editor in a real 800 × 431 window: a character with two sounds
// (the first is edited), the program editor that hears of saves and renames,
// sound files made to measure, and helpers that tap the editor's buttons and
// drag its trim marks with synthetic touches.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../ui/ScreenFixture.h"
#include "app/utils/EditorReportLog.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "engine/audio/AudioTestFiles.h"
#include "platform/MainQueue.h"
#include "script/PEObject.h"
#include "sound/PESound.h"
#include "sound/PESoundEditor.h"
#include "stage/PECharacter.h"
#include "support/TestEnvironment.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEScrollingLayer.h"

namespace soundeditortest {

using engine::Size;
using engine::Vec2;

inline bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

class SoundEditorTest : public uitest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    folder = halcytest::makeTemporaryFolder("soundeditor");
    programEditor = std::make_unique<PEProgramEditor>();
    reports = std::make_unique<halcytest::EditorReportLog>();
    character = PECharacter::create(1, "");
    character->retain();
    sound = PESound::create(folder + "10000001", 10000001, "", false);
    character->setSound(sound);
    sound->release();
    // A second sound, so a save with OK does not leave the screen.
    PESound* other = PESound::create(folder + "10000002", 10000002, "", false);
    character->setSound(other);
    other->release();
  }
  void TearDown() override {
    PESoundEditor::workerStarter = defaultStarter;
    for (auto& work : started) work();
    started.clear();
    close();
    character->release();
    programEditor.reset();
    reports.reset();
    PEObject::drainAutoreleasePool();
    ScreenTest::TearDown();
  }

  // Leaves the screen and waits until every request has been answered.
  void close() {
    if (editor == nullptr) return;
    editor->removeFromParent();
    framesUntil([this] { return editor->getReferenceCount() == 1; });
    EXPECT_EQ(editor->getReferenceCount(), 1u) << "a request still holds the editor";
    editor->release();
    editor = nullptr;
    frame();
  }

  // The editor for the first sound; with `wait`, once its waveform is shown.
  PESoundEditor* open(const Size& size = Size(kWidth, kHeight), bool wait = true) {
    editor = new PESoundEditor(character, sound);
    editor->onSaved = [this] { ++saved; };
    editor->onChanged = [this] { ++changed; };
    editor->onDelete = [this] { ++deleted; };
    content->addChild(editor);
    editor->init(host, content, size);
    if (wait) settle();
    return editor;
  }

  // Frames until no loading dialog covers the editor.
  void settle() {
    framesUntil([this] { return editor->loadingDialogBox == nullptr; });
    frames(2);
  }

  bool framesUntil(const std::function<bool()>& condition, int limit = 2500) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      // The file panel answers through the platform's queue, which the
      // application's loop drains beside the frames.
      platform::MainQueue::sharedInstance().drain();
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }

  // A tone WAV (or, by its extension, M4A) of the length at the path.
  static std::string writeTone(const std::string& path, double seconds) {
    if (path.ends_with(".wav")) return audiotest::writeWav(path, static_cast<uint32_t>(seconds * 22050));
    const std::string wav = path + ".wav";
    audiotest::writeWav(wav, static_cast<uint32_t>(seconds * 22050));
    EXPECT_TRUE(audiotest::encodeM4a(wav, path));
    std::filesystem::remove(wav);
    return path;
  }
  // The edited sound's voice file as a recording of that length.
  void giveVoice(double seconds) {
    std::filesystem::create_directories(sound->getFolder());
    writeTone(sound->getRecordingPath(), seconds);
    // The sound measures its files once; these appeared behind its back.
    sound->markDurationsStale();
  }

  Vec2 worldOf(engine::Node* node) const {
    return node->getParent()->convertToWorldSpace(node->getPosition());
  }
  void tap(const Vec2& point) {
    began(point);
    frame();
    ended(point);
    frame();
  }
  void tapButton(int tag) {
    PEButton* button = editor->getButton(tag);
    ASSERT_NE(button, nullptr) << tag;
    tap(worldOf(button));
  }
  void tapToggle(int tag) { tap(worldOf(reinterpret_cast<engine::Node*>(editor->getToggle(tag)))); }
  // The window point of a place in an editor's waveform content (y from -250 to 0).
  static Vec2 waveformPoint(PESoundEditor* on, float x, float y) {
    return on->getWaveformArea()->innerNode->convertToWorldSpace(Vec2(x, y));
  }
  // Drags a handle of an editor from its middle to the content x.
  void dragHandle(PESoundEditor* on, engine::Node* handle, float toX) {
    const Vec2 from = waveformPoint(on, handle->getPositionX() + 10, handle->getPositionY() + 40);
    // The handle's x follows the touch.
    const Vec2 to = waveformPoint(on, toX, handle->getPositionY() + 40);
    began(from);
    step();
    for (int i = 1; i <= 5; ++i) {
      moved(from + (to - from) * (static_cast<float>(i) / 5));
      step();
    }
    ended(to);
    frame();
  }
  void dragHandle(engine::Node* handle, float toX) { dragHandle(editor, handle, toX); }
  // The latest open dialog's message, "" when none is open.
  static std::string latestMessage() {
    if (PEDialogBox::openDialogBoxes.empty()) return "";
    PEDialogBox* box = PEDialogBox::openDialogBoxes.back();
    return box->messageLabel != nullptr ? box->messageLabel->getString() : "";
  }

  std::function<void(std::function<void()>)> defaultStarter = PESoundEditor::workerStarter;
  std::vector<std::function<void()>> started;
  std::string folder;
  std::unique_ptr<PEProgramEditor> programEditor;
  std::unique_ptr<halcytest::EditorReportLog> reports;
  size_t reportedChanges() const { return reports->reportedChanges(); }
  PECharacter* character = nullptr;
  PESound* sound = nullptr;
  PESoundEditor* editor = nullptr;
  int saved = 0;
  int changed = 0;
  int deleted = 0;
};

}  // namespace soundeditortest
