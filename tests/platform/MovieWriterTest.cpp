/*
 * Writes small movies with MovieWriter and reads them back with MovieReader, so the two are
 * checked against each other for size, frame count and times. Frames may only be written between a
 * successful open and finish, and the file is read after finish. Other cases give both classes
 * places, sizes and files they have to refuse.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/MovieReader.h"
#include "platform/MovieWriter.h"
#include "support/SpecialFiles.h"
#include "support/StandInCamera.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

TEST(MovieWriterTest, WritesAVideoOnlyMovieThatReadsBackAtItsSizeAndTimes) {
  const std::string path = halcytest::makeTemporaryFolder("movies") + "clip.mov";
  MovieWriter writer;
  ASSERT_TRUE(writer.open(path, 161, 91, 30)) << "odd sizes are rounded down to even ones";
  // Number 1 comes twice and 3 is left out: the repeat is accepted but not written, which leaves
  // four frames out of five calls.
  for (int index : {0, 1, 1, 2, 4}) {
    // The frames are larger than the movie and are fitted to it: 320 by 180 goes in, 160 by 90
    // comes out.
    RgbaImage frame = halcytest::StandInCamera::plain(320, 180, static_cast<uint8_t>(40 * index));
    EXPECT_TRUE(writer.writeFrame(frame, index));
  }
  EXPECT_EQ(writer.framesWritten(), 4) << "a repeated frame number is skipped";
  ASSERT_TRUE(writer.finish());

  MovieReader reader;
  ASSERT_TRUE(reader.open(path));
  EXPECT_EQ(reader.videoStreamCount(), 1);
  EXPECT_EQ(reader.audioStreamCount(), 0);
  std::vector<double> times;
  RgbaImage frame;
  double at = 0;
  while (reader.readFrame(frame, at)) {
    EXPECT_EQ(frame.width, 160);
    EXPECT_EQ(frame.height, 90);
    times.push_back(at);
  }
  ASSERT_EQ(times.size(), 4u);
  // The frame number sets the time, so the gap at 3 is kept: number 4 lies at 4/30 and not at 3/30
  // as the fourth frame in a row would.
  EXPECT_NEAR(times.back(), 4.0 / 30, 1e-6);
}

TEST(MovieWriterTest, RefusesSizesAndPlacesItCannotWrite) {
  MovieWriter writer;
  // Rounded down to even, a size of 1 by 1 leaves nothing to write.
  EXPECT_FALSE(writer.open(halcytest::makeTemporaryFolder("tiny") + "a.mov", 1, 1, 30));
  EXPECT_FALSE(writer.open("/nonexistent-folder/a.mov", 64, 64, 30));
  // After two refused opens the writer holds no movie, so writing and finishing answer false too.
  EXPECT_FALSE(writer.writeFrame(halcytest::StandInCamera::plain(8, 8, 0), 0));
  EXPECT_FALSE(writer.finish());
}

TEST(MovieReaderTest, RefusesWhatIsNotAMovie) {
  MovieReader reader;
  EXPECT_FALSE(reader.open("/nonexistent/movie.mov"));
  const std::string junk = "not a movie at all, only words";
  EXPECT_FALSE(reader.openMemory(reinterpret_cast<const uint8_t*>(junk.data()), junk.size()));
  RgbaImage frame;
  double at = 0;
  // Reading after a refused open reports the end at once.
  EXPECT_FALSE(reader.readFrame(frame, at));
}

// A movie a program picked is read through the descriptor it was checked on:
// a FIFO or a device in its place is refused at once, a link to a movie reads.
TEST(MovieReaderTest, AMovieFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
  const std::string folder = halcytest::makeTemporaryFolder("movie-outside");
  ASSERT_TRUE(halcytest::makeFifo(folder + "fifo.mov"));
  std::filesystem::create_symlink("/dev/zero", folder + "device.mov");
  for (const char* name : {"fifo.mov", "device.mov"}) {
    SCOPED_TRACE(name);
    // Starts as true, so the check below fails unless open really returned false.
    bool opened = true;
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, hence the
    // time limit around the call.
    EXPECT_TRUE(halcytest::endsWithin(std::chrono::seconds(1), {folder + "fifo.mov"}, [&] {
      MovieReader reader;
      opened = reader.open(folder + name);
    }));
    EXPECT_FALSE(opened);
  }
  MovieWriter writer;
  ASSERT_TRUE(writer.open(folder + "clip.mov", 64, 64, 30));
  for (int index = 0; index < 3; ++index) {
    ASSERT_TRUE(writer.writeFrame(halcytest::StandInCamera::plain(64, 64, 90), index));
  }
  ASSERT_TRUE(writer.finish());
  std::filesystem::create_symlink(folder + "clip.mov", folder + "link.mov");
  MovieReader reader;
  // A link is judged by what it leads to: this one ends at a regular file, the device link above
  // did not.
  ASSERT_TRUE(reader.open(folder + "link.mov"));
  RgbaImage frame;
  double at = 0;
  int frames = 0;
  while (reader.readFrame(frame, at)) ++frames;
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(frame.width, 64);
}

}  // namespace
}  // namespace platform
