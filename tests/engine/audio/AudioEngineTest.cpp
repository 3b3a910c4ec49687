/*
 * Drives AudioEngine through its public calls and checks what a game sees: ids, states, durations,
 * log messages and callbacks. A play takes a record at once in the Initializing state; decoding
 * happens on worker threads, and the state moves on only while frames run, so the tests wait with
 * runFramesUntil instead of reading the state straight away. A sound that ends by itself, is
 * stopped or fails to load loses its record, after which its id reads as Error. The fixture ends
 * the engine after each test, and that is why ids can be expected to start at 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AudioEngineFixture.h"
#include "engine/audio/AudioEngine.h"

namespace engine {
namespace {

using audiotest::AudioEngineFixture;
using audiotest::runFramesUntil;

class AudioEngineTest : public AudioEngineFixture {
 protected:
  // Half a second of sound, decoded whole.
  static std::string halfSecondWav() {
    // Each call writes the same path again, so the plays in one test share a single cached decode.
    return audiotest::writeWav(audiotest::folder() + "half.wav", 11025, 1, 22050);
  }

  struct Finish {
    int calls = 0;
    // Ids start at 0, so −1 stands for a callback that has not come.
    int id = -1;
    std::string path;
  };
  // The callback keeps the bare pointer, so the Finish must live until the callback has run or can
  // no longer come.
  static AudioEngine::FinishCallback recordInto(Finish* finish) {
    return [finish](int id, const std::string& path) {
      ++finish->calls;
      finish->id = id;
      finish->path = path;
    };
  }
};

TEST_F(AudioEngineTest, AHalfSecondWavPlaysReportsPlayingThenItsFinishCallback) {
  const std::string path = halfSecondWav();
  const int id = AudioEngine::play2d(path);
  ASSERT_EQ(id, 0) << "ids start at 0";
  EXPECT_EQ(state(id), AudioInstanceState::Initializing);
  EXPECT_EQ(AudioEngine::getDuration(id), AudioEngine::DURATION_UNKNOWN) << "not started yet";

  Finish finish;
  AudioEngine::setFinishCallback(id, recordInto(&finish));
  // On a slow machine the half second may pass between two looks at the state, so a finished sound
  // ends the wait too. The duration is then skipped, because the record it would be read from is
  // gone.
  ASSERT_TRUE(runFramesUntil([&] { return state(id) == AudioInstanceState::Playing || finish.calls > 0; }));
  if (finish.calls == 0) {
    EXPECT_NEAR(AudioEngine::getDuration(id), 0.5f, 1e-4f);
  }

  ASSERT_TRUE(runFramesUntil([&] { return finish.calls > 0; }));
  // The callback must come exactly once, and with the path as it was given to play2d, since
  // callers may use it to start the sound again.
  EXPECT_EQ(finish.calls, 1);
  EXPECT_EQ(finish.id, id);
  EXPECT_EQ(finish.path, path);
  EXPECT_EQ(state(id), AudioInstanceState::Error) << "the record is gone before the callback runs";
  EXPECT_EQ(AudioEngine::getInstanceCount(), 0);

  // The next play gets a new id and plays again from the cached decode.
  const int again = AudioEngine::play2d(path);
  // Ids count upwards and are not given out again, so an id kept from the first play cannot reach
  // the second one.
  EXPECT_EQ(again, 1);
  ASSERT_TRUE(runFramesUntil([&] { return state(again) == AudioInstanceState::Playing; }));
}

TEST_F(AudioEngineTest, AStreamedSoundPlaysToItsEndAndFinishes) {
  // 262,145 stereo frames are one frame more than fits whole; at 192 kHz they
  // last 1.37 s.
  const std::string path = audiotest::writeWav(audiotest::folder() + "long.wav", 262145, 2, 192000);
  const int id = AudioEngine::play2d(path, false, 0.5f);
  ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
  // The record must already exist when the callback is set, and it does: play2d makes it before
  // the decode is done.
  Finish finish;
  AudioEngine::setFinishCallback(id, recordInto(&finish));
  ASSERT_TRUE(runFramesUntil([&] { return state(id) == AudioInstanceState::Playing; }));
  const float duration = AudioEngine::getDuration(id);
  EXPECT_NEAR(duration, 262145.0f / 192000.0f, 1e-4f);
  // A position is accepted only below the duration, so the duration itself, about 1.365 s, is
  // refused like anything beyond it. A negative position is refused as well.
  for (float refused : {-0.1f, duration, duration + 1.0f}) {
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, refused)) << refused;
  }
  // The stream's clock advances as its thread refills buffers.
  ASSERT_TRUE(runFramesUntil([&] { return AudioEngine::getCurrentTime(id) >= 0.1f || finish.calls > 0; }));
  // This wait has its own limit of 30 s, because the stream plays in real time and a loaded
  // machine can delay its refills.
  ASSERT_TRUE(runFramesUntil([&] { return finish.calls > 0; }, std::chrono::milliseconds(30000)));
  EXPECT_EQ(finish.id, id);
  EXPECT_EQ(AudioEngine::getInstanceCount(), 0);
}

TEST_F(AudioEngineTest, TheTwentyFifthLivePlayIsRefusedWithTheEngineMessage) {
  const std::string path = halfSecondWav();
  std::vector<int> ids;
  for (int index = 0; index < AudioEngine::MAX_AUDIO_INSTANCES; ++index) {
    // The sounds loop so that none of them ends by itself and frees a place while the others are
    // being started.
    ids.push_back(AudioEngine::play2d(path, true));
    ASSERT_EQ(ids.back(), index);
  }
  EXPECT_EQ(AudioEngine::getInstanceCount(), 24);

  // The capture surrounds only the refused play, so the output searched below cannot come from the
  // earlier ones.
  testing::internal::CaptureStdout();
  const int refused = AudioEngine::play2d(path);
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(refused, AudioEngine::INVALID_AUDIO_ID);
  EXPECT_NE(output.find("Fail to play " + path + " cause by limited max instance of AudioEngine"),
            std::string::npos)
      << output;
  EXPECT_EQ(AudioEngine::getInstanceCount(), 24);

  // A stopped sound frees its place at once.
  AudioEngine::stop(ids[3]);
  // The refused play used up no id: the live sounds have 0 to 23, and the next accepted one gets
  // 24.
  EXPECT_EQ(AudioEngine::play2d(path), 24);
}

// The limits apply on both ways in, the argument of play2d and the later setVolume.
TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOne) {
  const std::string path = halfSecondWav();
  struct Case {
    float given;
    float stored;
  };
  for (const Case& entry : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.3f, 0.3f}, Case{1.0f, 1.0f}}) {
    SCOPED_TRACE(entry.given);
    const int id = AudioEngine::play2d(path, false, entry.given);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), entry.stored);
    // Multiplying by four moves 0.3 to 1.2, which is clamped to 1, and −0.2 to −0.8, which stays
    // at 0. The call comes right after the play, while the sound may still be loading.
    AudioEngine::setVolume(id, entry.given * 4.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), std::clamp(entry.given * 4.0f, 0.0f, 1.0f));
  }
  // Setting a volume after the start reaches the playing source as well.
  const int id = AudioEngine::play2d(path, true, 0.5f);
  // The wait makes sure that a source is playing, so setVolume takes the path for a started sound
  // and not only the one that stores a value for later.
  ASSERT_TRUE(runFramesUntil([&] { return state(id) == AudioInstanceState::Playing; }));
  AudioEngine::setVolume(id, 9.0f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
}

// A wrong id or a refused request must give a neutral answer and leave the engine usable, because
// callers may hold ids of sounds that have long ended.
TEST_F(AudioEngineTest, RefusalsAndUnknownIds) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(AudioEngine::play2d(audiotest::folder() + "nothing-here.wav"), AudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("Fail to play"), std::string::npos)
      << "a missing file is refused silently";

  EXPECT_EQ(state(77), AudioInstanceState::Error);
  EXPECT_EQ(AudioEngine::getDuration(77), AudioEngine::DURATION_UNKNOWN);
  EXPECT_FALSE(AudioEngine::setCurrentTime(77, 0.1f));
  EXPECT_EQ(AudioEngine::getCurrentTime(77), 0.0f);
  // stop and pause return nothing, so all that can be checked is that they come back with an
  // unknown id.
  AudioEngine::stop(77);
  AudioEngine::pause(77);
  testing::internal::CaptureStdout();
  // Here 0 and false are also ordinary answers, so the log line is what tells an unknown id from a
  // silent or unlooped sound.
  EXPECT_EQ(AudioEngine::getVolume(77), 0.0f);
  EXPECT_FALSE(AudioEngine::isLoop(77));
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("AudioEngine::getVolume-->The audio instance 77 is non-existent"), std::string::npos);
  EXPECT_NE(output.find("AudioEngine::isLoop-->The audio instance 77 is non-existent"), std::string::npos);

  for (int accepted : {1, 24}) EXPECT_TRUE(AudioEngine::setMaxInstances(accepted)) << accepted;
  // The accepted range is 1 to 24. The refused values leave the last accepted one in force, as the
  // next check shows.
  for (int refused : {0, 25, -1}) EXPECT_FALSE(AudioEngine::setMaxInstances(refused)) << refused;
  EXPECT_EQ(AudioEngine::getMaxInstances(), 24);

  // The file exists and could play, so the refusal comes from the switch alone. TearDown turns the
  // engine on again for the next test.
  AudioEngine::setEnabled(false);
  EXPECT_EQ(AudioEngine::play2d(halfSecondWav()), AudioEngine::INVALID_AUDIO_ID);
  int answers = 0;
  AudioEngine::preload(halfSecondWav(), [&](bool loaded) {
    EXPECT_FALSE(loaded);
    ++answers;
  });
  // No frames are run between the call and this check, so the answer must have come inside
  // preload.
  EXPECT_EQ(answers, 1) << "answered at once";
}

TEST_F(AudioEngineTest, ACorruptFileIsRefusedWithoutACrash) {
  // The length is given because the text contains zero bytes: without it the string would end at
  // the first one, after five characters.
  const std::string path = audiotest::writeBytes(audiotest::folder() + "corrupt.wav",
                                                 std::string("RIFF\x10\0\0\0WAVEfmt garbage garbage", 28));
  bool loaded = true;
  bool answered = false;
  // The preload and the play below ask for the same file, so one failed decode has to answer both.
  AudioEngine::preload(path, [&](bool result) {
    loaded = result;
    answered = true;
  });
  const int id = AudioEngine::play2d(path);
  ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID) << "the file exists, so the play is accepted";
  Finish finish;
  AudioEngine::setFinishCallback(id, recordInto(&finish));
  // The preload's answer and the end of the play are separate events, so the wait needs both
  // before the checks below mean anything.
  ASSERT_TRUE(runFramesUntil([&] { return answered && state(id) == AudioInstanceState::Error; }));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(finish.calls, 0) << "a sound that never started does not finish";
  EXPECT_EQ(AudioEngine::getInstanceCount(), 0);

  // Later plays of the failed file keep failing, and a good file still plays.
  const int second = AudioEngine::play2d(path);
  // The failure is remembered with the cached file, yet each new play is still accepted first and
  // turns to Error afterwards.
  ASSERT_TRUE(runFramesUntil([&] { return state(second) == AudioInstanceState::Error; }));
  const int good = AudioEngine::play2d(halfSecondWav());
  ASSERT_TRUE(runFramesUntil([&] { return state(good) == AudioInstanceState::Playing; }));
}

TEST_F(AudioEngineTest, StopPauseAndEarlyCallsGiveNoFinishCallback) {
  const std::string path = halfSecondWav();
  bool preloaded = false;
  AudioEngine::preload(path, [&](bool loaded) { preloaded = loaded; });
  // The wait ends only on a successful preload, so the play that follows finds a finished decode.
  ASSERT_TRUE(runFramesUntil([&] { return preloaded; }));

  // Preloaded: the sound starts inside play2d; the record says so one pass later.
  const int id = AudioEngine::play2d(path, true);
  Finish finish;
  AudioEngine::setFinishCallback(id, recordInto(&finish));
  EXPECT_EQ(state(id), AudioInstanceState::Initializing);
  // A caller that wants a sound to start paused has to wait for Playing first, as the lines below
  // do.
  AudioEngine::pause(id);
  EXPECT_EQ(state(id), AudioInstanceState::Initializing) << "pause before the start does nothing";
  ASSERT_TRUE(runFramesUntil([&] { return state(id) == AudioInstanceState::Playing; }));
  AudioEngine::pause(id);
  EXPECT_EQ(state(id), AudioInstanceState::Paused);
  AudioEngine::resume(id);
  EXPECT_EQ(state(id), AudioInstanceState::Playing);
  EXPECT_TRUE(AudioEngine::isLoop(id));
  // The loop flag is changed while the sound plays and is read back before stop, because stop
  // removes the record that holds it.
  AudioEngine::setLoop(id, false);
  EXPECT_FALSE(AudioEngine::isLoop(id));
  AudioEngine::stop(id);
  EXPECT_EQ(state(id), AudioInstanceState::Error);
  // The condition never holds, so this simply runs frames for 100 ms and gives a late callback
  // time to arrive. The result is false by design and is not checked.
  runFramesUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(finish.calls, 0);
}

TEST_F(AudioEngineTest, UncacheStopsThePathsSoundsAndDropsItsDecode) {
  const std::string path = halfSecondWav();
  const int first = AudioEngine::play2d(path, true);
  const int second = AudioEngine::play2d(path, true);
  // Two sounds of one path are playing or about to play, so uncache has more than one user of the
  // decode to deal with.
  ASSERT_TRUE(runFramesUntil([&] { return state(second) == AudioInstanceState::Playing; }));
  AudioEngine::uncache(path);
  // The states are read without running a frame: the sounds are gone when uncache returns.
  EXPECT_EQ(state(first), AudioInstanceState::Error);
  EXPECT_EQ(state(second), AudioInstanceState::Error);
  EXPECT_EQ(AudioEngine::getInstanceCount(), 0);
  // Played again, the file is decoded anew.
  const int third = AudioEngine::play2d(path);
  // Reaching Playing shows that uncache left nothing behind that blocks a fresh load of the path.
  ASSERT_TRUE(runFramesUntil([&] { return state(third) == AudioInstanceState::Playing; }));
}

TEST_F(AudioEngineTest, AFinishCallbackMayPlayAndStopOtherSounds) {
  // As the background music does: when one track ends, the next one starts.
  const std::string path = halfSecondWav();
  // This sound loops and so cannot finish by itself; only the callback below can end it.
  const int looping = AudioEngine::play2d(path, true);
  const int first = AudioEngine::play2d(path);
  int next = AudioEngine::INVALID_AUDIO_ID;
  // The callback changes the engine's set of sounds while the engine is still handling a finished
  // one, so the engine must not depend on that set staying the same across the call.
  AudioEngine::setFinishCallback(first, [&](int, const std::string& finished) {
    AudioEngine::stop(looping);
    next = AudioEngine::play2d(finished);
  });
  ASSERT_TRUE(runFramesUntil([&] { return next != AudioEngine::INVALID_AUDIO_ID; }));
  EXPECT_EQ(state(looping), AudioInstanceState::Error);
  ASSERT_TRUE(runFramesUntil([&] { return state(next) == AudioInstanceState::Playing; }));
  // Only the sound started in the callback is left: the finished one lost its record before the
  // callback, and the looping one was stopped in it.
  EXPECT_EQ(AudioEngine::getInstanceCount(), 1);
}

TEST_F(AudioEngineTest, EndingWhileSoundsPlayStopsThemBeforeTheirSourcesGo) {
  // One frame more than fits whole makes this sound stream from its own thread, while the next one
  // plays from a single buffer. Both kinds of source are therefore busy when the engine ends.
  const int streamed =
      AudioEngine::play2d(audiotest::writeWav(audiotest::folder() + "end.wav", 262145, 2, 44100), true);
  const int whole = AudioEngine::play2d(halfSecondWav(), true);
  ASSERT_TRUE(runFramesUntil([&] {
    return state(streamed) == AudioInstanceState::Playing && state(whole) == AudioInstanceState::Playing;
  }));
  // No stop first: the stream thread must end before the sources and the
  // decoded files are released.
  AudioEngine::end();
  // A successful start also shows that end gave back the device and context in a state from which
  // they can be made again.
  EXPECT_TRUE(AudioEngine::lazyInit()) << "the engine starts again after an end";
}

TEST_F(AudioEngineTest, EndReturnsWhileDecodesAreStillQueued) {
  // Every worker is held busy, so the decode of the preloaded file waits in
  // the queue when the engine ends and is dropped unrun.
  std::atomic<bool> ending{false};
  for (int worker = 0; worker < 4; ++worker) {
    AudioEngine::addTask([&ending] {
      while (!ending) std::this_thread::yield();
      // The short sleep keeps the workers occupied after the flag is set, so that end can begin
      // before any of them is free to take the queued decode.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
  }
  const std::string path = halfSecondWav();
  AudioEngine::preload(path, nullptr);
  // The play attaches to the decode that is still waiting, so at the end the engine holds a live
  // sound whose file was never loaded.
  const int id = AudioEngine::play2d(path);
  ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
  ending = true;
  AudioEngine::end();  // would wait for ever for the dropped decode
  // There is no value to compare: reaching this line is the result, since the failure would be a
  // hang.
  SUCCEED();
}

// Without a device, a sound neither plays nor tries the device again until
// the wait after the failure is over: the device here opens again by name
// meanwhile, and is found only once the wait has passed.
TEST_F(AudioEngineTest, WithoutADeviceTheDeviceIsTriedAgainOnlyAfterTheWait) {
  // The clock is a local variable that only the test moves, so the wait is checked to the
  // millisecond without sleeping.
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  AudioEngine::setDeviceClockForTesting([&now] { return now; });
  AudioEngine::setDeviceForTesting("no such device");
  const std::string path = halfSecondWav();
  // This failure starts the first wait, which is 1000 ms.
  EXPECT_FALSE(AudioEngine::lazyInit());
  // The play comes at the same instant and is refused. Being turned away during the wait is not a
  // new failure, otherwise the wait would double and the last step would come too early.
  EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);

  AudioEngine::setDeviceForTesting("");
  // The name no longer stands in the way, so only the wait can be the reason for this refusal.
  EXPECT_FALSE(AudioEngine::lazyInit());
  now += std::chrono::milliseconds(999);
  // At 999 ms the wait still has one millisecond to go; the next step reaches 1000 exactly, and
  // the device is tried again.
  EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
  now += std::chrono::milliseconds(1);
  EXPECT_TRUE(AudioEngine::lazyInit());
  EXPECT_NE(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
}

}  // namespace
}  // namespace engine
