// Programs that make music, run with the shared synthesizer reset around each
// test. The sequencer reads an injected clock that only the test moves, so the
// ticks its thread acts on are known; a test that needs the thread to have run
// waits for it with a bounded wait, never by sleeping.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/interpreter/InterpreterFixture.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Scheduler.h"
#include "script/PETimerManager.h"
#include "sound/PEAudio.h"
#include "sound/PESynthesizer.h"

namespace interpretertest {

inline const char* kMusicDefinitions = R"(
{"attributes":{"blockType":"defineAction","definitionId":"@rest","group":"Music"},
 "input":[{"type":"inLabel","value":"rest"},{"type":"inValue","value":"b","default":"1"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@playNote","group":"Music"},
 "input":[{"type":"inLabel","value":"play"},{"type":"inValue","value":"n","default":"60"},{"type":"inValue","value":"b","default":"1"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@playNoteAndWait","group":"Music"},
 "input":[{"type":"inLabel","value":"play and wait"},{"type":"inValue","value":"n","default":"60"},{"type":"inValue","value":"b","default":"1"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@playDrumAndWait","group":"Music"},
 "input":[{"type":"inLabel","value":"drum and wait"},{"type":"inValue","value":"d","default":"01-snare"},{"type":"inValue","value":"v","default":"100"},{"type":"inValue","value":"b","default":"1"}]}
)";

// A note or drum the synthesizer played, read back from the audio facade's
// record of effect plays: rendered notes lie at <key>/<note>/<seconds>.wav in
// the note cache, drums at drums/<key>.m4a.
struct Play {
  bool drum = false;
  std::string name;
  std::string file;
  int note = 0;
  float seconds = 0.0f;
  float volume = 0.0f;
};

inline std::vector<Play> takePlays() {
  std::vector<Play> plays;
  for (const PEAudio::Event& event : PEAudio::takeEvents()) {
    if (event.kind != PEAudio::Event::PLAY || event.music) continue;
    const std::filesystem::path path(event.path);
    Play play;
    play.file = event.path;
    play.volume = event.volume;
    if (path.parent_path().filename() == "drums") {
      play.drum = true;
      play.name = path.stem().string();
    } else {
      play.seconds = std::stof(path.stem().string());
      play.note = std::stoi(path.parent_path().filename().string());
      play.name = path.parent_path().parent_path().filename().string();
    }
    plays.push_back(play);
  }
  return plays;
}

class MusicTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    synthesizer = PESynthesizer::getInstance();
    PEAudio::takeEvents();
    synthesizer->setClock([this] { return clockMs.load(); });
  }

  void TearDown() override {
    // The thread goes before the director whose scheduler its jobs post to.
    synthesizer->stop();
    synthesizer->useMusicThread = false;
    synthesizer->stop();
    synthesizer->musicContextSwitchTime = 0.03f;
    synthesizer->setClock(nullptr);
    takePlays();
    // Preloads handed to the main thread land now, so the shared synthesizer's
    // end forgets them: left queued, they would land in the next test.
    runPosted();
    // The decoding workers of the preloads end before the director goes.
    PESynthesizer::destroyInstance();
    PEAudio::end();
    PETimerManager::destroyInstance();
    InterpreterTest::TearDown();
  }

  // Sets the frame rate the timers measure.
  void atFps(float fps) {
    director->setAnimationInterval(1.0f / fps);
    PETimerManager::destroyInstance();
  }

  // Loads a script running the statement and then noting "woke", and runs it
  // into its wait.
  PEProcessor* waitingScript(const std::string& statement) {
    load(std::string(kMusicDefinitions) + "," +
         listener("~onStart", statement + R"(,{"call":"@note","callArgs":["woke"]})"));
    PEProcessor* processor = start();
    runPasses();
    EXPECT_TRUE(processor->isWaiting());
    EXPECT_TRUE(notes.empty());
    return processor;
  }

  // Runs frames at the rate until the script noted "woke", at most `limit`
  // seconds; answers the seconds of engine time that took. Frame timers fire
  // at frame ends, timed wake-ups by the sprite's actions.
  float framesUntilWoken(float fps, float limit) {
    engine::ActionManager* actions = instance->getSprite()->getActionManager();
    // The stand-in stage is in no running scene, so its sprites start paused.
    actions->resumeTarget(instance->getSprite());
    PETimerManager* timers = PETimerManager::getInstance();
    const float frame = 1.0f / fps;
    float elapsed = 0.0f;
    while (notes.empty() && elapsed < limit) {
      actions->update(frame);
      timers->measureFrame(frame);
      timers->update();
      elapsed += frame;
      runPasses();
    }
    return elapsed;
  }

  // Moves the sequencer's clock and waits, bounded, until its thread has run
  // that many jobs in all.
  bool sequencerRunsTo(double ms, uint64_t jobs) {
    clockMs = ms;
    synthesizer->wakeSequencer();
    return synthesizer->waitForSequencerJobs(jobs, std::chrono::seconds(10));
  }

  // Turns the music thread on and starts the sequencer at clock 0.
  void startSequencer() {
    clockMs = 0.0;
    synthesizer->useMusicThread = true;
    synthesizer->start();
    ASSERT_TRUE(synthesizer->isSequencerRunning());
  }

  // Runs what other threads posted for the main thread.
  void runPosted() { director->getScheduler()->update(0.0f); }

  PESynthesizer* synthesizer = nullptr;
  std::atomic<double> clockMs{0.0};
};

}  // namespace interpretertest
