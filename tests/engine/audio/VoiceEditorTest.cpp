/*
 * Checks how a stretch of a sound is cut out into an M4A: the rounding of its bounds, the encoded
 * result and the answer to each caller. A request is handed a callback from into(), which writes
 * through a pointer to the test's own Answer, so that Answer has to stay in place until the
 * callback has run. The tests run frames until the answers have come and then look at the output
 * files themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AudioEngineFixture.h"
#include "VoiceTestSupport.h"
#include "engine/audio/VoiceEditor.h"

namespace engine {
namespace {

// The path starts out empty, which is also the answer to a failed trim, so only the count tells
// whether an answer came. Counting also shows a second answer.
struct Answer {
  int calls = 0;
  std::string path;
};

class VoiceEditorTest : public audiotest::AudioEngineFixture {
 protected:
  static VoiceEditor::TrimCallback into(Answer* answer) {
    return [answer](const std::string& path) {
      ++answer->calls;
      answer->path = path;
    };
  }

  // One second of a tone at 44.1 kHz.
  static std::string oneSecond() {
    // Written once per process and shared by the tests as their input, so no test may use this
    // path as an output.
    static const std::string path = audiotest::writeWavSamples(audiotest::folder() + "second.wav",
                                                               audiotest::tone(44100, 6000.0), 1, 44100);
    return path;
  }

  static double duration(const std::string& path) {
    const auto fields = audiotest::probe(path);
    // A missing duration reads as -1.0, which is not within 0.03 of any length expected here.
    return fields.count("duration") ? std::atof(fields.at("duration").c_str()) : -1.0;
  }
};

TEST(VoiceEditorBoundsTest, TheStartRoundsDownAndTheEndUpToHundredths) {
  struct Case {
    double start, end, trimmedStart, trimmedEnd;
  };
  // The two bounds are rounded separately, so a row need not be in order: 0.999 goes down to 0.99
  // while 0.991 goes up to 1.0. The start of -0.004 becomes -0.01, as down means towards minus
  // infinity and not towards zero.
  const Case cases[] = {
      {0.123, 0.456, 0.12, 0.46}, {0.0, 1.0, 0.0, 1.0},     {1.5, 1.501, 1.5, 1.51},
      {0.999, 0.991, 0.99, 1.0},  {2.25, 2.25, 2.25, 2.25}, {-0.004, 0.001, -0.01, 0.01},
  };
  for (const Case& test : cases) {
    EXPECT_DOUBLE_EQ(VoiceEditor::trimStart(test.start), test.trimmedStart) << test.start;
    EXPECT_DOUBLE_EQ(VoiceEditor::trimEnd(test.end), test.trimmedEnd) << test.end;
  }
}

TEST_F(VoiceEditorTest, ATrimWritesTheRoundedStretchAsAnM4a) {
  struct Case {
    const char* name;
    double start, end, seconds;
  };
  // The first row is cut from 0.12 to 0.46, hence 0.34 s and not 0.333. The last one starts before
  // the sound, so only 0.0 to 0.25 is left.
  const Case cases[] = {
      {"middle.m4a", 0.123, 0.456, 0.34},
      {"to-the-end.m4a", 0.5, 5.0, 0.5},  // an end beyond the sound stops at its end
      {"from-before.m4a", -1.0, 0.25, 0.25},
  };
  // Sized in full beforehand, because the callbacks keep pointers to the elements and a growing
  // vector would move them.
  std::vector<Answer> answers(std::size(cases));
  for (size_t index = 0; index < std::size(cases); ++index) {
    VoiceEditor::sharedInstance()->trimSound(oneSecond(), audiotest::folder() + cases[index].name,
                                             cases[index].start, cases[index].end, into(&answers[index]));
  }
  ASSERT_TRUE(audiotest::runFramesUntil([&] {
    for (const Answer& answer : answers)
      if (answer.calls == 0) return false;
    return true;
  }));
  for (size_t index = 0; index < std::size(cases); ++index) {
    const std::string out = audiotest::folder() + cases[index].name;
    EXPECT_EQ(answers[index].calls, 1) << out;
    EXPECT_EQ(answers[index].path, out) << "each request answers its own caller";
    const auto fields = audiotest::probe(out);
    EXPECT_EQ(fields.count("codec_name") ? fields.at("codec_name") : "", "aac") << out;
    // The tolerance is a little more than one AAC frame, which is 1,024 samples or about 0.023 s
    // at 44.1 kHz.
    EXPECT_NEAR(duration(out), cases[index].seconds, 0.03) << out;
  }
}

TEST_F(VoiceEditorTest, AFailedTrimAnswersTheEmptyTextAndKeepsTheOldOutput) {
  const std::string kept = audiotest::writeBytes(audiotest::folder() + "kept.m4a", "the old file");
  struct Case {
    std::string in;
    double start, end;
  };
  const Case cases[] = {
      {audiotest::folder() + "missing.wav", 0.0, 1.0},
      {audiotest::writeBytes(audiotest::folder() + "noise.wav", "RIFF but not a sound"), 0.0, 1.0},
      {oneSecond(), 2.0, 3.0},  // starts after the end
  };
  for (const Case& test : cases) {
    Answer failed;
    VoiceEditor::sharedInstance()->trimSound(test.in, kept, test.start, test.end, into(&failed));
    ASSERT_TRUE(audiotest::runFramesUntil([&] { return failed.calls > 0; })) << test.in;
    EXPECT_EQ(failed.calls, 1);
    EXPECT_EQ(failed.path, "") << test.in;
    const auto samples = audiotest::decodeAll(kept);
    EXPECT_TRUE(samples.empty());
    std::FILE* file = std::fopen(kept.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char bytes[32] = {};
    // The old text has 12 characters and the buffer holds 32, so text added behind it would show
    // as well.
    const size_t length = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    EXPECT_EQ(std::string(bytes, length), "the old file");
  }
}

TEST_F(VoiceEditorTest, OverlappingTrimsAreEachAnsweredToTheirOwnCaller) {
  Answer failing;
  Answer working;
  // Both requests are made before any frame runs. One succeeds and one fails, so swapped answers
  // would show in the paths.
  VoiceEditor::sharedInstance()->trimSound(oneSecond(), audiotest::folder() + "ok.m4a", 0.0, 0.5,
                                           into(&working));
  VoiceEditor::sharedInstance()->trimSound(audiotest::folder() + "absent.wav", audiotest::folder() + "no.m4a",
                                           0.0, 0.5, into(&failing));
  ASSERT_TRUE(audiotest::runFramesUntil([&] { return failing.calls > 0 && working.calls > 0; }));
  EXPECT_EQ(working.calls, 1);
  EXPECT_EQ(working.path, audiotest::folder() + "ok.m4a");
  EXPECT_EQ(failing.calls, 1);
  EXPECT_EQ(failing.path, "");
}

}  // namespace
}  // namespace engine
