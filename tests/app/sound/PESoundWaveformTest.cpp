// The sound editor's waveform: the "voice.json" cache read and written, live
// levels averaged down to the columns, the bars drawn between the extremes,
// the level meter, the marks and their drags, and an envelope read from a
// real file by the sample reader.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/sound/SoundFixture.h"
#include "bridge/PEVoiceBridge.h"
#include "sound/PESoundWaveform.h"

namespace soundtest {
namespace {

using W = PESoundWaveform;

TEST(PESoundWaveformTest, TheCacheIsReadOnlyWhenEverySampleIsANumber) {
  const struct {
    const char* text;
    bool read;
    std::vector<float> samples;
    bool decoded;
  } cases[] = {
      {R"({"samples": [1, 2, 3], "decoded": 1})", true, {1, 2, 3}, true},
      {R"({"samples": [1, 2.5, 3]})", true, {1, 2.5f, 3}, false},
      {R"({"samples": [4], "decoded": 0})", true, {4}, false},
      {R"({"samples": [], "decoded": "7"})", true, {}, true},
      // Text elements are what numbers become once parsed; they count too.
      {R"({"samples": ["0.5"]})", true, {0.5f}, false},
      {R"({"samples": [1, {"a": 2}, 3], "decoded": 1})", false, {1}, true},
      {R"({"samples": [1, [2]]})", false, {1}, false},
      {R"({"samples": 5})", false, {}, false},
      {R"({"decoded": 1})", false, {}, false},
      {R"([1, 2])", false, {}, false},
      {"not json", false, {}, false},
      {"", false, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    W waveform;
    EXPECT_EQ(waveform.readCache(c.text), c.read);
    EXPECT_EQ(waveform.samples, c.samples);
    EXPECT_EQ(waveform.decoded, c.decoded);
  }
  W waveform;
  ASSERT_TRUE(waveform.readCache(R"({"samples": [3, -1, 7]})"));
  EXPECT_EQ(waveform.minimum, -1.0f);
  EXPECT_EQ(waveform.maximum, 7.0f);
}

TEST(PESoundWaveformTest, TheCacheIsWrittenCompactlyAndReadBack) {
  W waveform;
  waveform.samples = {0.25f, 1.0f, NAN, INFINITY};
  EXPECT_EQ(waveform.cacheText(""), R"({"samples":[0.25,1,0,0]})");
  waveform.decoded = true;
  EXPECT_EQ(waveform.cacheText("se/put.m4a"),
            R"({"decoded":1,"resource":"se\/put.m4a","samples":[0.25,1,0,0]})");

  const std::string path = folder() + "/waveform-voice.json";
  {
    std::ofstream old(path);
    old << R"({"samples": [9], "other": true})";
  }
  ASSERT_TRUE(waveform.saveJson(path, ""));
  W read;
  ASSERT_TRUE(read.loadJson(path));
  EXPECT_EQ(read.samples, (std::vector<float>{0.25f, 1, 0, 0}));
  EXPECT_TRUE(read.decoded);
  EXPECT_EQ(read.cacheText(""), waveform.cacheText("")) << "other keys are dropped on writing";
  EXPECT_FALSE(read.loadJson(folder() + "/absent-voice.json"));
  EXPECT_FALSE(read.loadJson(""));
}

TEST(PESoundWaveformTest, LiveLevelsAreAveragedDownToTheColumns) {
  const struct {
    std::vector<float> levels;
    int columns;
    std::vector<float> samples;
  } cases[] = {
      {std::vector<float>(1000, 1.0f), 500, std::vector<float>(500, 1.0f)},
      {{0.1f, 0.2f, 0.3f}, 500, {0.1f, 0.2f, 0.3f}},
      {{1, 3, 5, 7}, 2, {2, 6}},
      // Three levels over two columns: the middle one is split in half.
      {{0, 3, 6}, 2, {1, 5}},
      {{}, 500, {}},
      {{1, 2}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels.size());
    W waveform;
    for (float level : c.levels) waveform.addLevel(level);
    waveform.resampleLevels(c.columns);
    ASSERT_EQ(waveform.samples.size(), c.samples.size());
    for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_NEAR(waveform.samples[i], c.samples[i], 1e-5f) << i;
    EXPECT_TRUE(waveform.levels.empty());
  }
  W waveform;
  waveform.addLevel(0.5f);
  waveform.addLevel(0.1f);
  EXPECT_EQ(waveform.minimum, 0.1f);
  EXPECT_EQ(waveform.maximum, 0.5f);
  waveform.clear();
  EXPECT_TRUE(waveform.levels.empty());
  EXPECT_FALSE(waveform.decoded);
}

TEST(PESoundWaveformTest, BarsAreSymmetricAboutTheCentreAndNoneForEqualExtremes) {
  const std::vector<engine::Rect> bars = W::bars({0, 5, 10}, 0, 10);
  ASSERT_EQ(bars.size(), 2u) << "the bar of 0 is skipped";
  const float step = 500.0f / 3;
  EXPECT_FLOAT_EQ(bars[0].origin.x, step);
  EXPECT_FLOAT_EQ(bars[0].size.width, step);
  EXPECT_FLOAT_EQ(bars[0].origin.y, 125 - 62.5f);
  EXPECT_FLOAT_EQ(bars[0].size.height, 125);
  EXPECT_FLOAT_EQ(bars[1].origin.y, 0);
  EXPECT_FLOAT_EQ(bars[1].size.height, 250);

  // Equal extremes, a single sample, all zeros, nothing finite: no bars, no division.
  EXPECT_TRUE(W::bars({3, 3, 3}, 3, 3).empty());
  EXPECT_TRUE(W::bars({7}, 7, 7).empty());
  EXPECT_TRUE(W::bars(std::vector<float>(500, 0), 0, 0).empty());
  EXPECT_TRUE(W::bars({}, 0, 1).empty());
  EXPECT_TRUE(W::bars({1, 2}, NAN, 2).empty());
  // More values than columns: only the first 500 columns' worth are drawn.
  const std::vector<engine::Rect> many = W::bars(std::vector<float>(1000, 1), 0, 1);
  ASSERT_EQ(many.size(), 500u);
  EXPECT_FLOAT_EQ(many.back().getMaxX(), 250);
}

TEST(PESoundWaveformTest, TheMeterLightsASegmentPerTenDecibelsFromMinus80) {
  const struct {
    float db;
    int lit;
  } cases[] = {{0, 8},   {-40, 4}, {-35.5f, 4}, {-80, 0},    {-120, 0},      {-89.9f, 0},    {10, 9},
               {20, 10}, {45, 10}, {-0.5f, 8},  {-70.1f, 1}, {-INFINITY, 0}, {INFINITY, 10}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(W::litSegments(c.db), c.lit) << c.db;
}

TEST(PESoundWaveformTest, MarksMapTimesToTheAreaAndDragsKeepAPointSelected) {
  // Start 2 s and end 4 s on a 10-second sound.
  EXPECT_FLOAT_EQ(W::startMarkX(2, 10), 100);
  EXPECT_FLOAT_EQ(W::endMarkX(4, 10) - W::kHandleWidth, 180);
  const struct {
    float seconds, duration, start, end;
  } cases[] = {
      {0, 10, 0, 500}, {10, 10, 500, 500}, {-1, 10, 0, 500}, {12, 10, 0, 500}, {5, 0, 0, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_FLOAT_EQ(W::startMarkX(c.seconds, c.duration), c.start);
    EXPECT_FLOAT_EQ(W::endMarkX(c.seconds, c.duration), c.end);
  }
  // The start handle stops a point before the end x; the end handle a point after the start.
  EXPECT_FLOAT_EQ(W::dragStartHandle(400, 180), 199);
  EXPECT_FLOAT_EQ(W::dragStartHandle(-30, 180), 0);
  EXPECT_FLOAT_EQ(W::dragStartHandle(900, 480), 480);
  EXPECT_FLOAT_EQ(W::dragEndHandle(0, 100), 81);
  EXPECT_FLOAT_EQ(W::dragEndHandle(900, 100), 480);
  EXPECT_FLOAT_EQ(W::dragEndHandle(250, 100), 250);
}

// The sample reader's envelope of a real file becomes the cache and the bars.
class PESoundWaveformFileTest : public SoundTest, public PEReadSamplesDelegate {
 public:
  void onReadSamples(const float* values, unsigned count, float minimumValue, float maximumValue) override {
    read.setEnvelope(values, count, minimumValue, maximumValue);
    answered = true;
  }

 protected:
  W read;
  bool answered = false;
};

TEST_F(PESoundWaveformFileTest, TheEnvelopeOfAFileIsCachedAndDrawnToTheFullHeight) {
  const std::string path = writeToneWav(folder() + "/waveform-tone.wav", 1.0);
  read.addLevel(0.3f);
  readSoundSamples(path, this, static_cast<unsigned>(W::kWidth), 0, -1);
  ASSERT_TRUE(runFramesUntil([&] { return answered; }));
  // A value per column, the reader's last partial column included.
  EXPECT_GE(read.samples.size(), 500u);
  EXPECT_LE(read.samples.size(), 501u);
  EXPECT_TRUE(read.decoded);
  EXPECT_TRUE(read.levels.empty());
  EXPECT_EQ(read.minimum, 0.0f);
  ASSERT_GT(read.maximum, 0.0f);
  const std::vector<engine::Rect> bars = W::bars(read.samples, read.minimum, read.maximum);
  ASSERT_FALSE(bars.empty());
  float tallest = 0;
  for (const engine::Rect& bar : bars) tallest = std::max(tallest, bar.size.height);
  EXPECT_FLOAT_EQ(tallest, W::kHeight);

  const std::string cache = folder() + "/waveform-tone.json";
  ASSERT_TRUE(read.saveJson(cache, ""));
  W again;
  ASSERT_TRUE(again.loadJson(cache));
  EXPECT_TRUE(again.decoded);
  ASSERT_EQ(again.samples.size(), read.samples.size());
  for (size_t i = 0; i < read.samples.size(); ++i) EXPECT_NEAR(again.samples[i], read.samples[i], 1e-5f) << i;
}

}  // namespace
}  // namespace soundtest
