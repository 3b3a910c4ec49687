#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioEngineFixture.h"
#include "VoiceTestSupport.h"
#include "engine/audio/AudioAnalyzer.h"
#include "engine/audio/WaveformLevels.h"

namespace engine {
namespace {

// A ramp through negative and positive values, so levels differ slice by slice.
std::vector<int16_t> ramp(size_t frames) {
  std::vector<int16_t> samples(frames);
  for (size_t index = 0; index < frames; ++index)
    samples[index] = static_cast<int16_t>((index * 97) % 30001) - 15000;
  return samples;
}

// The level of each whole slice, computed the plain way.
std::vector<float> expectedLevels(const std::vector<int16_t>& samples, size_t first, size_t slice,
                                  size_t count) {
  std::vector<float> levels;
  for (size_t level = 0; level < count; ++level) {
    double sum = 0.0;
    for (size_t index = first + level * slice; index < first + (level + 1) * slice; ++index) {
      if (samples[index] > 0) sum += samples[index];
    }
    levels.push_back(static_cast<float>(sum / static_cast<double>(slice)));
  }
  return levels;
}

TEST(WaveformLevelsTest, SlicesTheStretchIntoWholeSlicesOfTheFirstChannel) {
  struct Case {
    size_t frames;
    uint32_t target;
    uint64_t slice;
    size_t levels;
  };
  const Case cases[] = {
      {44100, 100, 441, 100},  // 441 samples a level
      {100, 1000, 1, 100},     // more levels asked than samples: one a sample
      {300, 200, 1, 300},      // a slice below 2 samples is 1
      {1000, 3, 333, 3},       // the last 1 sample is an incomplete slice, dropped
      {0, 10, 1, 0},
  };
  for (const Case& test : cases) {
    const std::vector<int16_t> samples = ramp(test.frames);
    // Stereo frames whose second channel must not count.
    std::vector<int16_t> stereo;
    for (int16_t sample : samples) {
      stereo.push_back(sample);
      stereo.push_back(32767);
    }
    WaveformLevels levels(0, test.frames, test.target);
    EXPECT_EQ(levels.sliceLength(), test.slice) << test.frames << "/" << test.target;
    // Uneven chunks: slices carry over from one to the next.
    size_t done = 0;
    for (size_t chunk = 7; done < test.frames; chunk = chunk * 3 % 1009 + 1) {
      const size_t count = std::min(chunk, test.frames - done);
      levels.add(stereo.data() + done * 2, count, 2);
      done += count;
    }
    const std::vector<float> expected = expectedLevels(samples, 0, test.slice, test.levels);
    ASSERT_EQ(levels.levels().size(), test.levels) << test.frames << "/" << test.target;
    float largest = 0.0f;
    for (size_t index = 0; index < expected.size(); ++index) {
      EXPECT_FLOAT_EQ(levels.levels()[index], expected[index]) << index;
      largest = std::max(largest, expected[index]);
    }
    EXPECT_FLOAT_EQ(levels.maximum(), largest);
  }
}

TEST(WaveformLevelsTest, OnlyPositiveSamplesCountSoANegativeStretchIsFlat) {
  const std::vector<int16_t> negative(1000, -12000);
  WaveformLevels levels(0, negative.size(), 10);
  levels.add(negative.data(), negative.size(), 1);
  ASSERT_EQ(levels.levels().size(), 10u);
  for (float level : levels.levels()) EXPECT_EQ(level, 0.0f);
  EXPECT_EQ(levels.maximum(), 0.0f);
}

TEST(WaveformLevelsTest, AStretchEndingBeforeItStartsHasTheSmallestSliceNotAWrappedOne) {
  EXPECT_EQ(WaveformLevels(500, 100, 10).sliceLength(), 1u);
  EXPECT_EQ(WaveformLevels(0, 100, 0).sliceLength(), 1u);
}

struct Reading {
  int calls = 0;
  bool hadArray = false;
  std::vector<float> levels;
  float minimum = -1.0f;
  float maximum = -1.0f;
};

class AudioAnalyzerTest : public audiotest::AudioEngineFixture {
 protected:
  static AudioAnalyzer::ReadSamplesCallback into(Reading* reading) {
    return [reading](const float* levels, unsigned count, float minimum, float maximum) {
      ++reading->calls;
      reading->hadArray = levels != nullptr;
      reading->levels.assign(levels, levels + count);
      reading->minimum = minimum;
      reading->maximum = maximum;
    };
  }

  static const std::vector<int16_t>& samples() {
    static const std::vector<int16_t> made = ramp(44100);
    return made;
  }

  // One second at 44.1 kHz; the second channel is loud and must not count.
  static std::string oneSecond() {
    static const std::string path = [] {
      std::vector<int16_t> stereo;
      for (int16_t sample : samples()) {
        stereo.push_back(sample);
        stereo.push_back(30000);
      }
      return audiotest::writeWavSamples(audiotest::folder() + "ramp.wav", stereo, 2, 44100);
    }();
    return path;
  }

  static void read(const std::string& path, double start, double end, uint32_t target, Reading* reading) {
    AudioAnalyzer::sharedInstance()->readSamples(path, start, end, target, into(reading));
    ASSERT_TRUE(audiotest::runFramesUntil([&] { return reading->calls > 0; }));
  }
};

TEST_F(AudioAnalyzerTest, ReadsTheStretchAsLevelsWithItsLargest) {
  struct Case {
    double start, end;
    uint32_t target;
    size_t first, slice, count;
  };
  const Case cases[] = {
      {0.0, 1.0, 100, 0, 441, 100},      // the whole second, 441 samples a level
      {-1.0, 9.0, 100, 0, 441, 100},     // from before the start to beyond the end: the whole
      {0.5, 0.75, 10, 22050, 1102, 10},  // 11,025 samples: the last 5 are dropped
      {0.25, 0.1, 4, 11025, 8268, 4},    // an end before the start reads to the end
      {0.0, 0.001, 1000, 0, 1, 44},      // more levels than samples: one a sample
  };
  for (const Case& test : cases) {
    Reading reading;
    read(oneSecond(), test.start, test.end, test.target, &reading);
    const std::vector<float> expected = expectedLevels(samples(), test.first, test.slice, test.count);
    EXPECT_EQ(reading.calls, 1);
    ASSERT_EQ(reading.levels.size(), expected.size()) << test.start << ".." << test.end;
    float largest = 0.0f;
    for (size_t index = 0; index < expected.size(); ++index) {
      EXPECT_FLOAT_EQ(reading.levels[index], expected[index]) << index;
      largest = std::max(largest, expected[index]);
    }
    EXPECT_EQ(reading.minimum, 0.0f);
    EXPECT_FLOAT_EQ(reading.maximum, largest);
  }
}

TEST_F(AudioAnalyzerTest, ASoundThatCannotBeOpenedAnswersNoLevelsOnce) {
  for (const std::string& path : {audiotest::folder() + "absent.wav",
                                  audiotest::writeBytes(audiotest::folder() + "junk.m4a", "junk")}) {
    Reading reading;
    read(path, 0.0, 1.0, 100, &reading);
    for (int extra = 0; extra < 3; ++extra) Director::getInstance()->getScheduler()->update(0.1f);
    EXPECT_EQ(reading.calls, 1) << path;
    EXPECT_FALSE(reading.hadArray);
    EXPECT_TRUE(reading.levels.empty());
    EXPECT_EQ(reading.minimum, 0.0f);
    EXPECT_EQ(reading.maximum, 0.0f);
  }
}

// A sound whose header promises more than the file holds opens, but a read
// that starts beyond its real end cannot reach its start: the caller still
// hears once, with no levels, and is never left waiting.
TEST_F(AudioAnalyzerTest, ASoundCutShortBeforeTheStretchAnswersNoLevelsOnce) {
  std::string bytes;
  {
    std::ifstream whole(oneSecond(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>());
  }
  // The header and a tenth of a second of its samples.
  const std::string path = audiotest::writeBytes(audiotest::folder() + "cut.wav", bytes.substr(0, 44 + 4410 * 4));
  Reading reading;
  read(path, 0.5, 1.0, 100, &reading);
  for (int extra = 0; extra < 3; ++extra) Director::getInstance()->getScheduler()->update(0.1f);
  EXPECT_EQ(reading.calls, 1);
  EXPECT_FALSE(reading.hadArray);
  EXPECT_EQ(reading.maximum, 0.0f);
}

TEST_F(AudioAnalyzerTest, NoLevelsAskedOrAStartPastTheEndAnswerAnEmptyArray) {
  for (auto [start, target] : {std::pair{0.0, 0u}, std::pair{3.0, 100u}}) {
    Reading reading;
    read(oneSecond(), start, 1.0, target, &reading);
    EXPECT_EQ(reading.calls, 1);
    EXPECT_TRUE(reading.levels.empty()) << start << " " << target;
    EXPECT_EQ(reading.maximum, 0.0f);
  }
}

TEST_F(AudioAnalyzerTest, OverlappingReadsAreEachAnsweredToTheirOwnCaller) {
  Reading coarse;
  Reading fine;
  Reading missing;
  AudioAnalyzer* analyzer = AudioAnalyzer::sharedInstance();
  analyzer->readSamples(oneSecond(), 0.0, 1.0, 10, into(&coarse));
  analyzer->readSamples(audiotest::folder() + "none.wav", 0.0, 1.0, 10, into(&missing));
  analyzer->readSamples(oneSecond(), 0.0, 1.0, 300, into(&fine));
  ASSERT_TRUE(audiotest::runFramesUntil([&] { return coarse.calls && fine.calls && missing.calls; }));
  EXPECT_EQ(coarse.calls, 1);
  EXPECT_EQ(coarse.levels.size(), 10u);
  EXPECT_EQ(fine.calls, 1);
  EXPECT_EQ(fine.levels.size(), 300u);
  EXPECT_EQ(missing.calls, 1);
  EXPECT_TRUE(missing.levels.empty());
}

}  // namespace
}  // namespace engine
