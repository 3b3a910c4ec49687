// Music from programs: note lengths at the tempo and beat limits, chords,
// drums at a percentage of full volume, instruments by name or number, the
// application's own sound effects, and rests that wait the length less the
// latency, by frames or timed wake-ups, or on the sequencer thread's ticks.
#include <cmath>
#include <limits>

#include "app/interpreter/MusicFixture.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "interpreter/builtins/PEMusicBuiltins.h"
#include "sound/PEAudio.h"

namespace interpretertest {
namespace {

using A = PEBuiltinArguments;

class PEMusicBuiltinsTest : public MusicTest {
 protected:
  // A processor of the instance waiting in a script of its own, to call
  // built-ins on directly.
  PEProcessor* idle() {
    load(std::string(kMusicDefinitions) + "," + listener("~onStart", R"({"call":"@wait"})"));
    PEProcessor* processor = start();
    runPasses();
    return processor;
  }

  static void call(PEProcessor* processor, const std::string& name, std::vector<PEValue*> args) {
    EXPECT_EQ(PEProcessor::getBuiltinTable().at(name)(processor, name, args, nullptr), nullptr) << name;
  }

  static PEValue* json(const std::string& text) {
    PEValue* value = PEValue::create();
    value->setJsonText(text);
    return value;
  }

  // The single play made since the last look.
  Play onlyPlay() {
    std::vector<Play> plays = takePlays();
    EXPECT_EQ(plays.size(), 1u);
    return plays.empty() ? Play{} : plays.front();
  }
};

TEST_F(PEMusicBuiltinsTest, NoteLengthsFollowTheTempoWithinTheLimitsOfBeatsAndTempo) {
  PEProcessor* processor = idle();
  const struct {
    float tempo;
    double beats;
    float seconds;
  } cases[] = {{120, 1, 0.5f}, {120, -3, 0.0f}, {120, 250, 50.0f}, {120, 100, 50.0f}, {60, 0.5, 0.5f},
               {10, 1, 3.0f},  {20, 1, 3.0f},   {500, 1, 0.12f},   {600, 1, 0.12f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.beats << " beats at " << c.tempo);
    synthesizer->setTempo(c.tempo);
    call(processor, "@playNote", {A::number(60), A::number(c.beats)});
    const Play play = onlyPlay();
    EXPECT_FLOAT_EQ(play.seconds, c.seconds);
    EXPECT_EQ(play.volume, 1.0f);
    EXPECT_FALSE(play.drum);
  }
  // NaN beats count as the most there may be; so does a NaN tempo.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FLOAT_EQ(PEMusicBuiltins::secondsOf(nan, 120), 50.0f);
  EXPECT_FLOAT_EQ(PEMusicBuiltins::secondsOf(1, nan), 0.12f);
}

TEST_F(PEMusicBuiltinsTest, AChordPlaysEveryNumberAndDigitTextOfItsArray) {
  PEProcessor* processor = idle();
  // The value layer reads true and null as numbers: objects and arrays stand
  // for the elements that are neither number nor text.
  call(processor, "@playNote", {json(R"([60, "64", "67.9", {"n": 1}, [61], 72.4, 130, 5])"), A::number(2)});
  std::vector<int> played;
  for (const Play& play : takePlays()) {
    played.push_back(play.note);
    EXPECT_EQ(play.name, "01-piano");
    EXPECT_FLOAT_EQ(play.seconds, 1.0f);
  }
  EXPECT_EQ(played, (std::vector<int>{60, 64, 67, 72, 120, 12}));
  // A single note is its number, rounded to the nearest.
  call(processor, "@playNote", {A::text("61.6"), A::number(1)});
  EXPECT_EQ(onlyPlay().note, 62);
}

TEST_F(PEMusicBuiltinsTest, DrumVolumeIsAPercentageOfFullVolume) {
  PEProcessor* processor = idle();
  const struct {
    double volume;
    float played;
  } cases[] = {{100, 1.0f}, {150, 1.0f}, {50, 0.5f}, {0, 0.0f}, {-20, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    call(processor, "@playDrum", {A::text("02-bass-drum"), A::number(c.volume)});
    const Play play = onlyPlay();
    EXPECT_TRUE(play.drum);
    EXPECT_EQ(play.name, "02-bass-drum");
    EXPECT_FLOAT_EQ(play.volume, c.played);
  }
  // Drums by number, and an unknown name plays the snare.
  call(processor, "@playDrum", {A::number(19), A::number(100)});
  EXPECT_EQ(onlyPlay().name, "19-taiko-don");
  call(processor, "@playDrum", {A::text("gong"), A::number(100)});
  EXPECT_EQ(onlyPlay().name, "01-snare");
}

TEST_F(PEMusicBuiltinsTest, InstrumentsAreStoredAsNamedAndPlayedByNameOrNumber) {
  PEProcessor* processor = idle();
  EXPECT_EQ(instance->instrument, "01-piano");
  const struct {
    PEValue* value;
    const char* stored;
    const char* played;
  } cases[] = {{A::number(3), "3", "03-guitar"},
               {A::text("3"), "3", "03-guitar"},
               {A::text("02-organ"), "02-organ", "02-organ"},
               {A::number(14), "14", "14-marimba"},
               {A::text("tuba"), "tuba", "01-piano"},
               {A::number(15), "15", "01-piano"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    call(processor, "@setInstrument", {c.value});
    EXPECT_EQ(instance->instrument, c.stored);
    call(processor, "@playNote", {A::number(60), A::number(1)});
    EXPECT_EQ(onlyPlay().name, c.played);
  }
}

TEST_F(PEMusicBuiltinsTest, LoadingPreparesNotesAndDrumsWithoutPlaying) {
  PEProcessor* processor = idle();
  call(processor, "@setInstrument", {A::number(3)});
  call(processor, "@loadNote", {json("[60, 64]"), A::number(1)});
  // Preloads made off the engine's main thread are handed to it.
  runPosted();
  EXPECT_TRUE(PESynthesizer::isNoteReady("03-guitar", 60, 0.5f));
  EXPECT_TRUE(PESynthesizer::isNoteReady("3", 64, 0.5f));
  EXPECT_FALSE(PESynthesizer::isNoteReady("03-guitar", 60, 1.0f)) << "only for that length";
  EXPECT_FALSE(PESynthesizer::isNoteReady("01-piano", 60, 0.5f)) << "only for that instrument";
  for (int k = 0; k < 2; ++k) call(processor, "@loadDrum", {A::number(2)});
  runPosted();
  EXPECT_TRUE(PESynthesizer::isDrumReady("02-bass-drum"));
  EXPECT_FALSE(PESynthesizer::isDrumReady("03-side-stick"));
  EXPECT_TRUE(takePlays().empty());
}

TEST_F(PEMusicBuiltinsTest, OnlyTheApplicationsOwnSoundEffectsPlay) {
  PEProcessor* processor = idle();
  PEAudio::takeRequests();
  const struct {
    const char* path;
    bool plays;
  } cases[] = {{"se/put.m4a", true},
               {"se/cancel.m4a", true},
               {"/etc/passwd", false},
               {"se/../../etc/passwd", false},
               {"../Resources/se/put.m4a", false},
               {"se/missing.m4a", false},
               {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    call(processor, "@playSystemSoundEffect", {A::text(c.path)});
    const std::vector<PEAudio::EffectRequest> requests = PEAudio::takeRequests();
    if (!c.plays) {
      EXPECT_TRUE(requests.empty());
      continue;
    }
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, c.path);
    EXPECT_FALSE(requests[0].loop);
    EXPECT_LT(requests[0].volume, 0.0f) << "the effect volume of the settings";
  }
  EXPECT_EQ(runnableCount(), 0) << "the caller keeps its own wait, no other";
}

// Without the music thread a rest waits as a sleep of its length less the
// latency: frame timers for a few frames, timed wake-ups beyond.
TEST_F(PEMusicBuiltinsTest, RestsWaitTheirLengthLessTheLatencyAt60And30Fps) {
  const struct {
    float fps;
    float tempo;
    float latency;
    const char* statement;
    float seconds;
    bool frames;
  } cases[] = {
      {60, 120, 0.03f, R"({"call":"@rest","callArgs":["1"]})", 0.47f, false},
      {60, 500, 0.03f, R"({"call":"@rest","callArgs":["1"]})", 0.09f, false},
      {30, 500, 0.03f, R"({"call":"@rest","callArgs":["1"]})", 0.1f, true},  // 2.7 frames, rounded
      {60, 120, 0.03f, R"({"call":"@rest","callArgs":["-3"]})", 1.0f / 60, true},
      {30, 120, 0.03f, R"({"call":"@rest","callArgs":["0"]})", 1.0f / 30, true},
      {60, 10, 0.03f, R"({"call":"@rest","callArgs":["1"]})", 2.97f, false},
      {30, 120, 0.03f, R"({"call":"@rest","callArgs":["250"]})", 49.97f, false},
      {60, 120, 0.2f, R"({"call":"@rest","callArgs":["1"]})", 0.3f, false},
      {60, 120, 0.03f, R"({"call":"@playNoteAndWait","callArgs":["60","2"]})", 0.97f, false},
      {30, 240, 0.03f, R"({"call":"@playDrumAndWait","callArgs":["01-snare","80","1"]})", 0.22f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.statement << " at " << c.tempo << " bpm, " << c.fps << " fps");
    atFps(c.fps);
    synthesizer->setTempo(c.tempo);
    synthesizer->musicContextSwitchTime = c.latency;
    waitingScript(c.statement);
    const float frame = 1.0f / c.fps;
    const float elapsed = framesUntilWoken(c.fps, c.seconds + 1.0f);
    EXPECT_EQ(notes, std::vector<std::string>{"woke"});
    if (c.frames) {
      EXPECT_NEAR(elapsed, c.seconds, 1e-4f);
    } else {
      // The delay's first step only starts it: it ends within two frames of its time.
      EXPECT_GE(elapsed, c.seconds - 1e-3f);
      EXPECT_LE(elapsed, c.seconds + frame * 2.5f);
    }
    takePlays();
    unload();
  }
}

TEST_F(PEMusicBuiltinsTest, AWaitingNoteOrDrumIsHeardAtOnceWhileItsScriptWaits) {
  const struct {
    const char* statement;
    bool drum;
    float volume;
  } cases[] = {{R"({"call":"@playNoteAndWait","callArgs":["60","1"]})", false, 1.0f},
               {R"({"call":"@playDrumAndWait","callArgs":["08-hand-clap","40","1"]})", true, 0.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    PEProcessor* processor = waitingScript(c.statement);
    const Play play = onlyPlay();
    EXPECT_EQ(play.drum, c.drum);
    EXPECT_FLOAT_EQ(play.volume, c.volume);
    EXPECT_TRUE(processor->isWaiting());
    unload();
  }
}

// With the music thread on, the sequencer runs the rest's wake-up job on its own
// thread at the first tick after the length less the latency; the job only
// posts the wake-up, and the main thread clears the flag, or finds the
// processor gone when it was stopped first.
TEST_F(PEMusicBuiltinsTest, ARestOnTheSequencerThreadIsEndedOnlyByTheMainThread) {
  for (bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped first" : "running");
    startSequencer();
    PEProcessor* processor = waitingScript(R"({"call":"@rest","callArgs":["1"]})");
    // 0.47 s is 30.08 ticks of 15.625 ms: due at the 31st.
    EXPECT_EQ(synthesizer->getQueuedDueTimes(), std::vector<double>{484.375});
    if (stopped) {
      processor->stop();
      runPasses();
      EXPECT_TRUE(PEProcessor::getLiveProcessors().empty()) << "ended and deleted before its job runs";
    }
    const uint64_t before = synthesizer->getSequencerJobCount();
    ASSERT_TRUE(sequencerRunsTo(484.375, before + 1));
    if (!stopped) {
      EXPECT_TRUE(processor->isWaiting()) << "the sequencer thread leaves the flag alone";
      runPasses();
      EXPECT_TRUE(notes.empty());
    }
    runPosted();
    runPasses();
    if (stopped) {
      EXPECT_TRUE(notes.empty());
    } else {
      EXPECT_EQ(notes, std::vector<std::string>{"woke"});
    }
    synthesizer->stop();
    unload();
  }
}

TEST_F(PEMusicBuiltinsTest, ANoteAndWaitPlaysOnTheNextTickAndWakesAfterItsLength) {
  startSequencer();
  PEProcessor* processor = waitingScript(R"({"call":"@playNoteAndWait","callArgs":["67","1"]})");
  // The wake-up, queued first, waits for the note's length; the note plays at
  // the next tick.
  EXPECT_EQ(synthesizer->getQueuedDueTimes(), (std::vector<double>{484.375, 15.625}));
  EXPECT_TRUE(takePlays().empty());
  const uint64_t before = synthesizer->getSequencerJobCount();
  ASSERT_TRUE(sequencerRunsTo(15.625, before + 1));
  EXPECT_TRUE(takePlays().empty()) << "posted to the main thread, not played by the sequencer";
  runPosted();
  EXPECT_EQ(onlyPlay().note, 67);
  EXPECT_TRUE(processor->isWaiting());
  ASSERT_TRUE(sequencerRunsTo(484.375, before + 2));
  runPosted();
  runPasses();
  EXPECT_EQ(notes, std::vector<std::string>{"woke"});
}

TEST_F(PEMusicBuiltinsTest, ARestDroppedWhenTheSequencerStartsAgainLeaksNothing) {
  startSequencer();
  PEProcessor* processor = waitingScript(R"({"call":"@rest","callArgs":["4"]})");
  // Stop ends the run: the scripts, then the sequencer; the next Play drops the job.
  processor->stop();
  synthesizer->stop();
  runPasses();
  EXPECT_EQ(synthesizer->getQueuedDueTimes().size(), 1u);
  synthesizer->start();
  EXPECT_TRUE(synthesizer->getQueuedDueTimes().empty());
  EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
}

}  // namespace
}  // namespace interpretertest
