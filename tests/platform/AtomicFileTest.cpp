/*
 * Checks that writing, copying and moving a file replaces the target whole or leaves it as it was.
 * After an operation the tests compare the content and, in many cases, the number of entries in
 * the folder, since a forgotten temporary file shows as one entry too many. Failures are provoked
 * with missing folders, folders in the target's place, devices, a FIFO and a file size limit that
 * imitates a full disk. Links at the target are covered too, as the operations treat them
 * differently.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/AtomicFile.h"
#include "platform/FileServices.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Names that begin with a point are counted as well, so the writer's temporary files cannot go
// unnoticed.
size_t entriesIn(const std::string& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(AtomicFileTest, ReplacesTheFileWhole) {
  std::string folder = halcytest::makeTemporaryFolder("atomic");
  std::string path = folder + "file";
  ASSERT_TRUE(writeFileAtomically(path, "first"));
  // The length of 16 is given because a plain literal would end at the zero byte: 6 letters, the
  // zero and 9 more characters.
  ASSERT_TRUE(writeFileAtomically(path, std::string("second\0with zero", 16)));
  EXPECT_EQ(readFile(path), std::string("second\0with zero", 16));
  ASSERT_TRUE(writeFileAtomically(path, ""));
  EXPECT_EQ(readFile(path), "");
  EXPECT_EQ(entriesIn(folder), 1u) << "no temporary file is left";
}

TEST(AtomicFileTest, FailureKeepsTheTargetAndLeavesNoTemporaryFile) {
  std::string folder = halcytest::makeTemporaryFolder("atomicFail");
  // A folder with content cannot be replaced by a file.
  std::filesystem::create_directory(folder + "target");
  std::ofstream(folder + "target/inside") << "kept";
  EXPECT_FALSE(writeFileAtomically(folder + "target", "new"));
  EXPECT_EQ(readFile(folder + "target/inside"), "kept");
  EXPECT_EQ(entriesIn(folder), 1u);
  // A missing parent folder is a failure; it is not created on the way.
  EXPECT_FALSE(writeFileAtomically(folder + "missing/file", "new"));
}

TEST(AtomicFileTest, TheUnflushedFormReplacesTheFileWholeToo) {
  std::string folder = halcytest::makeTemporaryFolder("atomicUnflushed");
  std::string path = folder + "report";
  ASSERT_TRUE(replaceFileUnflushed(path, "frames 10 2\n"));
  ASSERT_TRUE(replaceFileUnflushed(path, "frames 20 3\n"));
  EXPECT_EQ(readFile(path), "frames 20 3\n");
  EXPECT_EQ(entriesIn(folder), 1u) << "no temporary file is left";
  std::filesystem::create_directory(folder + "target");
  EXPECT_FALSE(replaceFileUnflushed(folder + "target", "new"));
  EXPECT_FALSE(replaceFileUnflushed(folder + "missing/report", "new"));
  // The report and the folder named target make two, so neither failure left a file behind.
  EXPECT_EQ(entriesIn(folder), 2u);
}

class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override { folder = halcytest::makeTemporaryFolder("atomic"); }
  std::string folder;
};

TEST_F(AtomicWriteTest, CreatesAndReplacesFiles) {
  std::string path = folder + "file.bin";
  EXPECT_TRUE(writeFileAtomically(path, "first version", 13));
  EXPECT_EQ(readFile(path), "first version");
  EXPECT_TRUE(writeFileAtomically(path, "2nd", 3));
  EXPECT_EQ(readFile(path), "2nd");
  // A null pointer is accepted together with length zero and empties the file.
  EXPECT_TRUE(writeFileAtomically(path, nullptr, 0));
  EXPECT_EQ(readFile(path), "");
  EXPECT_EQ(entriesIn(folder), 1u);
}

TEST_F(AtomicWriteTest, FailsIntoAMissingFolderOrOverAFolder) {
  EXPECT_FALSE(writeFileAtomically(folder + "no/such/file", "x", 1));
  std::filesystem::create_directory(folder + "dir");
  EXPECT_FALSE(writeFileAtomically(folder + "dir", "x", 1));
  EXPECT_FALSE(writeFileAtomically("", "x", 1));
  EXPECT_TRUE(std::filesystem::is_directory(folder + "dir"));
}

TEST_F(AtomicWriteTest, KeepsTheModeOfTheFileItReplaces) {
  std::string path = folder + "mode";
  ASSERT_TRUE(writeFileAtomically(path, "a", 1));
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(writeFileAtomically(path, "b", 1));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // A new file put in the old one's place has a mode of its own, so the 0640 set between the two
  // writes survives only if the writer carries it over.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(AtomicWriteTest, WritesThroughALinkAndKeepsTheLink) {
  std::string target = folder + "target";
  std::string link = folder + "link";
  std::ofstream(target) << "old";
  std::filesystem::create_symlink(target, link);
  // Writing follows the link: the file it points to gets the new content and the link stays.
  // moveIntoPlace and copyFileAtomically, tested below, replace the link itself.
  ASSERT_TRUE(writeFileAtomically(link, "new", 3));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(target), "new");
}

TEST_F(AtomicWriteTest, AFullDiskReportsFailureAndKeepsTheOldFile) {
  std::string path = folder + "saved.json";
  std::ofstream(path) << "old contents";
  // 64 KiB against a limit of 4096 bytes, so the write fails after it has begun and not when the
  // file is opened.
  std::string large(64 * 1024, 'x');

  bool written = false;
  {
    // The limit holds for this block only, so that it does not touch what the test writes or
    // reports afterwards.
    halcytest::FileSizeLimit fullDisk(4096);
    written = writeFileAtomically(path, large.data(), large.size());
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(readFile(path), "old contents");
  EXPECT_EQ(entriesIn(folder), 1u);
}

// A device that exists is written in place; /dev/full refuses every byte.
TEST_F(AtomicWriteTest, AShortWriteToADeviceIsAFailure) {
  if (!entryExistsAtPath("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_FALSE(writeFileAtomically("/dev/full", "abc", 3));
  EXPECT_TRUE(writeFileAtomically("/dev/null", "abc", 3));
  struct stat info {};
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  // The device is still a character device, so it was not replaced by a regular file.
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(AtomicWriteTest, ACopyReplacesTheDestinationWholeOrNotAtAll) {
  const std::string source = folder + "project.json";
  const std::string copy = folder + "project_backup.json";
  std::string large(64 * 1024, 'n');
  std::ofstream(source) << large;
  ::chmod(source.c_str(), 0640);
  std::ofstream(copy) << "old backup";

  // Starts as true, so that only the answer of copyFileAtomically can turn it to false.
  bool copied = true;
  {
    halcytest::FileSizeLimit fullDisk(4096);
    copied = copyFileAtomically(source, copy);
  }
  EXPECT_FALSE(copied);
  EXPECT_EQ(readFile(copy), "old backup") << "a copy that could not be finished leaves the old one whole";
  EXPECT_EQ(entriesIn(folder), 2u) << "and no temporary file";

  // The same copy succeeds once the limit is gone, which shows that the limit alone made it fail
  // before.
  ASSERT_TRUE(copyFileAtomically(source, copy));
  EXPECT_EQ(readFile(copy), large);
  const std::string fresh = folder + "fresh.json";
  ASSERT_TRUE(copyFileAtomically(source, fresh));
  struct stat info {};
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "a new copy takes the source's mode";
  EXPECT_EQ(entriesIn(folder), 3u);
}

TEST_F(AtomicWriteTest, ACopyRefusesWhatIsNoFileAndItself) {
  const std::string copy = folder + "copy";
  std::ofstream(copy) << "kept";
  const std::string fifo = folder + "fifo";
  // Opening a FIFO for reading normally waits for a writer, and there is none here. A copy that
  // did not look at the kind of file first would hang the test instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string source;
    std::string destination;
  };
  const Case cases[] = {
      {"a missing source", folder + "missing", copy},
      {"a FIFO, which is never waited on", fifo, copy},
      {"a folder", folder, copy},
      {"the destination itself", copy, copy},
      {"into a missing folder", copy, folder + "no/such/file"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(copyFileAtomically(c.source, c.destination)) << c.what;
    // This file is the destination in the first four cases and the source in the last two, so
    // copying it onto itself must not truncate it either.
    EXPECT_EQ(readFile(copy), "kept") << c.what;
  }
  EXPECT_EQ(entriesIn(folder), 2u);
}

TEST_F(AtomicWriteTest, AFinishedTemporaryFileIsMovedIntoPlace) {
  const std::string path = folder + "thumbnail.png";
  const std::string temporary = folder + "thumbnail.png.small.png";
  std::ofstream(path) << "old picture";
  std::ofstream(temporary) << "new picture";
  ASSERT_TRUE(moveIntoPlace(temporary, path));
  EXPECT_EQ(readFile(path), "new picture");
  // One entry is left because the temporary file was moved and not copied.
  EXPECT_EQ(entriesIn(folder), 1u);

  // Nothing to move, or a folder in the target's place: the target stays and
  // the temporary file goes.
  EXPECT_FALSE(moveIntoPlace(folder + "missing.png", path));
  EXPECT_EQ(readFile(path), "new picture");
  std::filesystem::create_directory(folder + "dir");
  std::ofstream(temporary) << "newer";
  EXPECT_FALSE(moveIntoPlace(temporary, folder + "dir"));
  // The failed move removes its source, so a caller has nothing to clean up after a false answer.
  EXPECT_FALSE(std::filesystem::exists(temporary));
  EXPECT_TRUE(std::filesystem::is_directory(folder + "dir"));
  // A link planted at the target is replaced, and what it led to untouched.
  const std::string elsewhere = halcytest::makeTemporaryFolder("atomicElsewhere") + "kept";
  std::ofstream(elsewhere) << "not ours";
  std::filesystem::create_symlink(elsewhere, folder + "planted.png");
  std::ofstream(temporary) << "newest";
  ASSERT_TRUE(moveIntoPlace(temporary, folder + "planted.png"));
  EXPECT_FALSE(std::filesystem::is_symlink(folder + "planted.png"));
  EXPECT_EQ(readFile(folder + "planted.png"), "newest");
  EXPECT_EQ(readFile(elsewhere), "not ours");
  std::filesystem::create_symlink(elsewhere, folder + "planted.json");
  // The copy also replaces a link at its destination instead of writing through it, so the file
  // elsewhere keeps its content.
  ASSERT_TRUE(copyFileAtomically(folder + "planted.png", folder + "planted.json"));
  EXPECT_EQ(readFile(folder + "planted.json"), "newest");
  EXPECT_EQ(readFile(elsewhere), "not ours");
}

TEST_F(AtomicWriteTest, TheWritersTemporaryNamesAreKnownAsSuch) {
  // What the start-up repair looks for beside the files it writes.
  EXPECT_TRUE(isAtomicWriteTemporaryName(".halcy-write-123-4"));
  EXPECT_FALSE(isAtomicWriteTemporaryName("project.json"));
  // The marker counts only at the start of the name.
  EXPECT_FALSE(isAtomicWriteTemporaryName("x.halcy-write-1"));
  // The names an encoder fills keep the target's extension.
  const std::string picture = temporaryPathBeside(folder + "shot.png");
  // The temporary file lies in the target's own folder, since a rename cannot cross from one file
  // system to another.
  EXPECT_EQ(picture.rfind(folder + ".halcy-write-", 0), 0u) << picture;
  EXPECT_EQ(picture.substr(picture.size() - 4), ".png");
  // Two calls for the same target give different names, so two writers do not share a temporary
  // file.
  EXPECT_NE(picture, temporaryPathBeside(folder + "shot.png"));
  // The temporary name starts at folder.size() with a point, so the search begins one character
  // later; finding no other point means that no extension was added.
  EXPECT_EQ(temporaryPathBeside(folder + "noextension").find('.', folder.size() + 1), std::string::npos);
}

}  // namespace
}  // namespace platform
