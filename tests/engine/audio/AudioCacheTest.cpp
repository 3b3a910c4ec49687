/*
 * Loads sound files into an AudioCache on the test's own thread and then reads the cache's fields
 * to see how the decode was stored. A sound that fits the size limit ends up in one OpenAL buffer;
 * a longer one leaves only its first chunks in the queue buffers, and a decoder continues from
 * there. The callback tests rely on two routes: play callbacks run during the load itself, while
 * load callbacks wait for a scheduler update, which the tests trigger by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AudioEngineFixture.h"
#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"

namespace engine {
namespace {

using audiotest::sampleAt;

class AudioCacheTest : public audiotest::AudioEngineFixture {
 protected:
  // The OpenAL context that buffers are made in.
  void SetUp() override {
    AudioEngineFixture::SetUp();
    // A failed assertion here keeps the test body from running, so no test reaches an OpenAL call
    // without a context.
    ASSERT_TRUE(AudioEngine::lazyInit());
  }

  // Loads the file on this thread, as a worker would.
  static void load(AudioCache& cache, const std::string& path) {
    // The path has to be in place first, because readDataTask is given only the cache's id.
    cache._fileFullPath = path;
    cache.readDataTask(cache._id);
  }
};

// The limit is 1,048,576 bytes of 16-bit samples: 524,288 mono frames of 2 bytes or 262,144 stereo
// frames of 4 bytes. One frame more on either side changes the storage.
TEST_F(AudioCacheTest, ExactlyOneMebibyteOfPcmDecodesWholeAndOneFrameMoreStreams) {
  struct Case {
    const char* name;
    uint32_t frames;
    uint32_t channels;
    bool streamed;
  };
  const Case cases[] = {
      {"mono at the limit", 524288, 1, false},
      {"mono one frame over", 524289, 1, true},
      {"stereo at the limit", 262144, 2, false},
      {"stereo one frame over", 262145, 2, true},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    const std::string path =
        audiotest::writeWav(audiotest::folder() + "limit.wav", entry.frames, entry.channels, 44100);
    AudioCache cache;
    load(cache, path);
    EXPECT_EQ(cache._state, AudioCacheState::Ready);
    EXPECT_TRUE(cache._loadFinished);
    EXPECT_EQ(cache._totalFrames, entry.frames);
    EXPECT_EQ(cache._sampleRate, 44100);
    EXPECT_EQ(cache._format, entry.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16);
    EXPECT_NEAR(cache._duration, entry.frames / 44100.0f, 1e-4f);
    if (!entry.streamed) {
      // The two ways of storing exclude each other: a whole sound has a buffer and no queue
      // frames, a streamed one has queue frames and no buffer.
      EXPECT_EQ(cache._queBufferFrames, 0u);
      EXPECT_EQ(cache._framesRead, entry.frames);
      ASSERT_NE(cache._bufferId, AudioCache::kNoBuffer);
      ALint size = 0;
      alGetBufferi(cache._bufferId, AL_SIZE, &size);
      EXPECT_EQ(size, static_cast<ALint>(entry.frames * entry.channels * 2));
      continue;
    }
    // Three chunks of 0.05 s hold the first frames; a decoder that starts
    // right after them goes on without a gap or a repeat.
    const uint32_t chunk = 2205;
    // 0.05 s at 44,100 Hz is 2205 frames, which makes 4410 bytes in mono and 8820 in stereo.
    EXPECT_EQ(cache._queBufferFrames, chunk);
    EXPECT_EQ(cache._bufferId, AudioCache::kNoBuffer);
    std::vector<int16_t> played;
    for (int index = 0; index < AudioCache::kQueueBufferCount; ++index) {
      ASSERT_EQ(cache._queBufferSizes[index], static_cast<int32_t>(chunk * entry.channels * 2));
      const auto* samples = reinterpret_cast<const int16_t*>(cache._queBuffers[index]);
      played.insert(played.end(), samples, samples + chunk * entry.channels);
    }
    AudioDecoder decoder;
    ASSERT_TRUE(decoder.open(path.c_str()));
    // The three chunks cover frames 0 to 6614, so the decoder starts at 6615. Its 16 frames are
    // appended, and one loop checks the whole run across the seam.
    ASSERT_TRUE(decoder.seek(3 * chunk));
    std::vector<int16_t> next(16 * entry.channels);
    ASSERT_EQ(decoder.read(16, reinterpret_cast<char*>(next.data())), 16u);
    played.insert(played.end(), next.begin(), next.end());
    for (uint32_t frame = 0; frame < 3 * chunk + 16; ++frame) {
      ASSERT_EQ(played[frame * entry.channels], sampleAt(frame, 0)) << "frame " << frame;
    }
  }
}

// AAC is lossy and padded, so lengths are compared within a margin and the samples not at all.
// Half a second of mono takes far less than the limit, so the sound is stored whole.
TEST_F(AudioCacheTest, AnAacM4aMadeByFfmpegDecodes) {
  const std::string wav = audiotest::writeWav(audiotest::folder() + "voice.wav", 22050, 1, 44100);
  const std::string m4a = audiotest::folder() + "voice.m4a";
  ASSERT_TRUE(audiotest::encodeM4a(wav, m4a));
  AudioCache cache;
  load(cache, m4a);
  EXPECT_EQ(cache._state, AudioCacheState::Ready);
  EXPECT_EQ(cache._queBufferFrames, 0u);
  EXPECT_NEAR(cache._duration, 0.5f, 0.03f);
  // The decode may fall short of the announced length by up to 1024 frames, the size of one AAC
  // packet.
  EXPECT_GE(cache._framesRead, cache._totalFrames - 1024);
  EXPECT_NE(cache._bufferId, AudioCache::kNoBuffer);
}

TEST_F(AudioCacheTest, AFailedLoadAnswersEveryoneAndStaysFailed) {
  const std::string path =
      audiotest::writeBytes(audiotest::folder() + "broken.ogg", "OggS but nothing after it");
  AudioCache cache;
  int playCallbacks = 0;
  cache.addPlayCallback([&] { ++playCallbacks; });
  cache.addPlayCallback([&] { ++playCallbacks; });
  // Starting from true means that a callback that never arrives fails the test too.
  bool loaded = true;
  cache.addLoadCallback([&](bool result) { loaded = result; });
  load(cache, path);
  EXPECT_EQ(cache._state, AudioCacheState::Failed);
  EXPECT_EQ(cache._bufferId, AudioCache::kNoBuffer);
  EXPECT_EQ(playCallbacks, 2) << "players waiting for the load are answered by it";
  // Load callbacks arrive on the main thread, with the result.
  Director::getInstance()->getScheduler()->update(0.0f);
  EXPECT_FALSE(loaded);
  // After the load, callbacks are answered at once.
  cache.addPlayCallback([&] { ++playCallbacks; });
  // The third answer comes inside addPlayCallback, since there is no later load that could give
  // it.
  EXPECT_EQ(playCallbacks, 3);
  int answers = 0;
  cache.addLoadCallback([&](bool result) {
    EXPECT_FALSE(result);
    ++answers;
  });
  EXPECT_EQ(answers, 1);
}

TEST_F(AudioCacheTest, LoadCallbacksOfADestroyedCacheAreNotCalled) {
  const std::string path = audiotest::writeWav(audiotest::folder() + "short.wav", 100, 1, 8000);
  bool called = false;
  {
    AudioCache cache;
    cache.addLoadCallback([&](bool) { called = true; });
    // The load has finished and the cache is ready before the scope ends, so the callback is
    // already due when the cache is destroyed. The update afterwards would deliver it if the
    // cache's end did not cancel it.
    load(cache, path);
    EXPECT_EQ(cache._state, AudioCacheState::Ready);
  }
  Director::getInstance()->getScheduler()->update(0.0f);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
