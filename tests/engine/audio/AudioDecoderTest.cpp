/*
 * Opens generated sound files, and some that are not sounds, with AudioDecoder and checks the
 * frames, lengths and positions it reports. The WAV files hold samples computed from frame and
 * channel number, so expectFrames can tell which frame a read really returned, and an error of one
 * frame shows. Compressed files are checked by length only, because their samples are not
 * preserved. A decoder must be opened before reads and seeks succeed, and each read moves the
 * position that tell reports and the next read starts from.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AudioTestFiles.h"
#include "engine/audio/AudioDecoder.h"
#include "support/SpecialFiles.h"

namespace engine {
namespace {

using audiotest::sampleAt;

// Checks that the frames in pcm are frames first, first + 1, ... of a file
// written by writeWav.
void expectFrames(const std::vector<int16_t>& pcm, uint32_t first, uint32_t count, uint32_t channels) {
  // The assertion ends only this helper, not the calling test, so a mismatch is reported once per
  // call and the caller goes on.
  for (uint32_t frame = 0; frame < count; ++frame) {
    for (uint32_t channel = 0; channel < channels; ++channel) {
      ASSERT_EQ(pcm[frame * channels + channel], sampleAt(first + frame, channel))
          << "frame " << first + frame << " channel " << channel;
    }
  }
}

TEST(AudioDecoderTest, DecodesWavFramesExactlyInOneOrTwoChannels) {
  for (uint32_t channels : {1u, 2u}) {
    SCOPED_TRACE(channels);
    const std::string path = audiotest::writeWav(
        audiotest::folder() + "exact" + std::to_string(channels) + ".wav", 5000, channels, 8000);
    AudioDecoder decoder;
    ASSERT_TRUE(decoder.open(path.c_str()));
    EXPECT_EQ(decoder.getTotalFrames(), 5000u);
    EXPECT_EQ(decoder.getSampleRate(), 8000u);
    EXPECT_EQ(decoder.getChannelCount(), channels);
    EXPECT_EQ(decoder.getBytesPerFrame(), 2 * channels);

    // The buffer is filled with ones, so a zero in the tail must have been written by the decoder.
    std::vector<int16_t> pcm(6000 * channels, 1);
    EXPECT_EQ(decoder.read(1234, reinterpret_cast<char*>(pcm.data())), 1234u);
    expectFrames(pcm, 0, 1234, channels);
    EXPECT_EQ(decoder.tell(), 1234u);
    // Past the end: the rest of the sound, the tail zeroed, then nothing.
    EXPECT_EQ(decoder.readFixedFrames(6000, reinterpret_cast<char*>(pcm.data())), 5000u - 1234u);
    expectFrames(pcm, 1234, 5000 - 1234, channels);
    // After 1234 frames, 3766 of the 5000 are left. The first sample behind them and the last of
    // the buffer are both checked, so the tail is known to be cleared at its two ends.
    EXPECT_EQ(pcm[(5000 - 1234) * channels], 0);
    EXPECT_EQ(pcm.back(), 0);
    EXPECT_EQ(decoder.read(100, reinterpret_cast<char*>(pcm.data())), 0u);
  }
}

// Each read moves the position 64 frames past its target, so the order of the targets matters.
// After reading at 3000 the decoder stands at 3064, and 3001 is then a short step back.
TEST(AudioDecoderTest, SeeksLandOnTheExactFrame) {
  const std::string path = audiotest::writeWav(audiotest::folder() + "seek.wav", 400000, 1, 8000);
  AudioDecoder decoder;
  ASSERT_TRUE(decoder.open(path.c_str()));
  std::vector<int16_t> pcm(64);
  // Forward by decoding, far forward and backward through the demuxer, back
  // to the start, and again from the start.
  for (uint32_t target : {3000u, 3001u, 390000u, 12345u, 0u, 250000u, 1u}) {
    SCOPED_TRACE(target);
    ASSERT_TRUE(decoder.seek(target));
    // tell must give the target before anything is read; the samples that follow show that the
    // position is real and not merely recorded.
    EXPECT_EQ(decoder.tell(), target);
    ASSERT_EQ(decoder.read(64, reinterpret_cast<char*>(pcm.data())), 64u);
    expectFrames(pcm, target, 64, 1);
  }
  // At the end of the sound a seek succeeds and the next read finds nothing.
  ASSERT_TRUE(decoder.seek(400000));
  EXPECT_EQ(decoder.read(64, reinterpret_cast<char*>(pcm.data())), 0u);
  // Having reached the end does not stick: a seek back makes the decoder deliver frames again.
  ASSERT_TRUE(decoder.seek(7));
  ASSERT_EQ(decoder.read(64, reinterpret_cast<char*>(pcm.data())), 64u);
  expectFrames(pcm, 7, 64, 1);
}

// Each format goes through the same steps: encode, open, read to the end, then rewind and read
// once more.
TEST(AudioDecoderTest, DecodesCompressedFormatsMadeByFfmpeg) {
  const std::string wav = audiotest::writeWav(audiotest::folder() + "tone.wav", 22050, 2, 44100);
  struct Case {
    const char* extension;
    const char* codec;
  };
  // The encoders pad to whole packets, and MP3 tells its length only within
  // about two of them.
  for (const Case& entry : {Case{"m4a", "aac"}, Case{"mp3", "libmp3lame"}, Case{"ogg", "libvorbis"}}) {
    SCOPED_TRACE(entry.extension);
    const std::string encoded = audiotest::folder() + "tone." + entry.extension;
    ASSERT_TRUE(audiotest::encode(wav, encoded, entry.codec));
    AudioDecoder decoder;
    ASSERT_TRUE(decoder.open(encoded.c_str()));
    EXPECT_EQ(decoder.getSampleRate(), 44100u);
    EXPECT_EQ(decoder.getChannelCount(), 2u);
    // The margin of 2400 frames is a little over two MP3 packets of 1152 frames each, 2304
    // together.
    EXPECT_NEAR(static_cast<double>(decoder.getTotalFrames()), 22050.0, 2400.0);
    // 4096 stereo frames of two 16-bit samples take 4 bytes each.
    std::vector<char> pcm(4096 * 4);
    uint32_t total = 0;
    while (uint32_t got = decoder.read(4096, pcm.data())) total += got;
    EXPECT_NEAR(static_cast<double>(total), 22050.0, 2400.0);
    ASSERT_TRUE(decoder.seek(0));
    EXPECT_EQ(decoder.tell(), 0u);
    // The decoder was drained just before, so a full read shows that the seek also cleared the
    // end-of-file state.
    EXPECT_EQ(decoder.read(4096, pcm.data()), 4096u);
  }
}

TEST(AudioDecoderTest, RefusesWhatIsNotAPlayableSound) {
  const std::string wav = audiotest::writeWav(audiotest::folder() + "good.wav", 8000, 1, 8000);
  std::string truncated;
  {
    std::FILE* file = std::fopen(wav.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Thirty bytes end inside the header, since a plain PCM WAV header takes 44. The file starts
    // like a real sound but never describes one completely.
    truncated.resize(30);
    ASSERT_EQ(std::fread(truncated.data(), 1, 30, file), 30u);
    std::fclose(file);
  }
  struct Case {
    const char* name;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"missing", audiotest::folder() + "missing.wav"},
      {"empty", audiotest::writeBytes(audiotest::folder() + "empty.wav", "")},
      {"text", audiotest::writeBytes(audiotest::folder() + "text.wav", "this is not a sound file at all\n")},
      {"truncated header", audiotest::writeBytes(audiotest::folder() + "truncated.wav", truncated)},
      {"three channels", audiotest::writeWav(audiotest::folder() + "three.wav", 8000, 3, 8000)},
      {"no frames", audiotest::writeWav(audiotest::folder() + "silent.wav", 0, 1, 8000)},
      // A playlist may name other files; it is not a sound format here.
      {"playlist",
       audiotest::writeBytes(audiotest::folder() + "list.m3u8",
                             "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + wav + "\n#EXT-X-ENDLIST\n")},
  };
  // A refused file must leave the decoder closed, with reads that return no frames and seeks that
  // fail, so a caller that ignores the result of open gets silence.
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    AudioDecoder decoder;
    EXPECT_FALSE(decoder.open(entry.path.c_str()));
    EXPECT_FALSE(decoder.isOpened());
    char pcm[64];
    EXPECT_EQ(decoder.read(8, pcm), 0u);
    EXPECT_FALSE(decoder.seek(0));
  }
  AudioDecoder decoder;
  // An empty path and a null one are refused like any other bad name, also when the same decoder
  // is asked twice.
  EXPECT_FALSE(decoder.open(""));
  EXPECT_FALSE(decoder.open(nullptr));
}

// A sound the user picked may be a FIFO or a device by the time it is read:
// it is refused at once, never waited on, and a link to a sound still plays.
TEST(AudioDecoderTest, ASoundFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
  // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody does
  // here.
  const std::string fifo = audiotest::folder() + "fifo.wav";
  ASSERT_TRUE(halcytest::makeFifo(fifo));
  // The link gives the device an ordinary sound name. Reading it would never reach an end, so the
  // refusal has to look at what the link leads to.
  const std::string device = audiotest::folder() + "device.wav";
  std::filesystem::create_symlink("/dev/zero", device);
  for (const std::string& path : {fifo, device}) {
    SCOPED_TRACE(path);
    // Starting from true makes the check below fail if open never returned.
    bool opened = true;
    EXPECT_TRUE(halcytest::endsWithin(std::chrono::seconds(1), {fifo}, [&] {
      AudioDecoder decoder;
      opened = decoder.open(path.c_str());
    }));
    EXPECT_FALSE(opened);
  }
  const std::string wav = audiotest::writeWav(audiotest::folder() + "linked.wav", 800, 1, 8000);
  // The link here leads to a regular file, which shows that links as such are not refused.
  std::filesystem::create_symlink(wav, audiotest::folder() + "link.wav");
  AudioDecoder decoder;
  EXPECT_TRUE(decoder.open((audiotest::folder() + "link.wav").c_str()));
}

// The bytes are declared before the decoder and so outlive it, whether or not the decoder keeps
// reading from them.
TEST(AudioDecoderTest, DecodesFromMemoryAsFromAFile) {
  const std::string path = audiotest::writeWav(audiotest::folder() + "memory.wav", 3000, 2, 11025);
  std::string bytes;
  {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
  }
  AudioDecoder decoder;
  ASSERT_TRUE(decoder.openMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  EXPECT_EQ(decoder.getTotalFrames(), 3000u);
  std::vector<int16_t> pcm(3000 * 2);
  ASSERT_TRUE(decoder.seek(1000));
  // From frame 1000, exactly 2000 of the 3000 frames are left, so this read ends on the last frame
  // with no tail to fill.
  EXPECT_EQ(decoder.readFixedFrames(2000, reinterpret_cast<char*>(pcm.data())), 2000u);
  expectFrames(pcm, 1000, 2000, 2);
}

}  // namespace
}  // namespace engine
