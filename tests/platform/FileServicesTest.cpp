#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/FileServices.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Nothing of ours may be left beside the target after a write, whatever its outcome.
size_t entriesIn(const std::string& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(DocumentsDirectoryTest, ComesFromTheEnvironmentThenTheUserDirsFileThenHome) {
  std::string home = std::getenv("HOME");
  if (home.back() == '/') home.pop_back();
  ::unsetenv("XDG_DOCUMENTS_DIR");
  std::string config = halcytest::makeTemporaryFolder("config-docs");
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(documentsDirectory(), home + "/Documents");

  std::ofstream(config + "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                           << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                           << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  EXPECT_EQ(documentsDirectory(), home + "/Dokumente");

  ::setenv("XDG_DOCUMENTS_DIR", "/srv/docs/", 1);
  EXPECT_EQ(documentsDirectory(), "/srv/docs");
  ::unsetenv("XDG_DOCUMENTS_DIR");
}

TEST(EntryExistsTest, SeesFilesFoldersAndLinks) {
  std::string folder = halcytest::makeTemporaryFolder("exists");
  std::ofstream(folder + "f") << "x";
  std::filesystem::create_symlink(folder + "f", folder + "link");
  std::filesystem::create_symlink(folder + "nowhere", folder + "dangling");
  EXPECT_TRUE(entryExistsAtPath(folder + "f"));
  EXPECT_TRUE(entryExistsAtPath(folder));
  EXPECT_TRUE(entryExistsAtPath(folder + "link"));
  EXPECT_FALSE(entryExistsAtPath(folder + "dangling"));
  EXPECT_FALSE(entryExistsAtPath(""));
  EXPECT_TRUE(directoryExistsAtPath(folder));
  EXPECT_FALSE(directoryExistsAtPath(folder + "f"));
}

class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override { folder = halcytest::makeTemporaryFolder("atomic"); }
  std::string folder;
};

TEST_F(AtomicWriteTest, CreatesAndReplacesFiles) {
  std::string path = folder + "file.bin";
  EXPECT_TRUE(writeFileAtomically(path, "first version", 13));
  EXPECT_EQ(readAll(path), "first version");
  EXPECT_TRUE(writeFileAtomically(path, "2nd", 3));
  EXPECT_EQ(readAll(path), "2nd");
  EXPECT_TRUE(writeFileAtomically(path, nullptr, 0));
  EXPECT_EQ(readAll(path), "");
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
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(AtomicWriteTest, WritesThroughALinkAndKeepsTheLink) {
  std::string target = folder + "target";
  std::string link = folder + "link";
  std::ofstream(target) << "old";
  std::filesystem::create_symlink(target, link);
  ASSERT_TRUE(writeFileAtomically(link, "new", 3));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readAll(target), "new");
}

TEST_F(AtomicWriteTest, AFullDiskReportsFailureAndKeepsTheOldFile) {
  std::string path = folder + "saved.json";
  std::ofstream(path) << "old contents";
  std::string large(64 * 1024, 'x');

  bool written = false;
  {
    halcytest::FileSizeLimit fullDisk(4096);
    written = writeFileAtomically(path, large.data(), large.size());
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(readAll(path), "old contents");
  EXPECT_EQ(entriesIn(folder), 1u);
}

// A device that exists is written in place; /dev/full refuses every byte.
TEST_F(AtomicWriteTest, AShortWriteToADeviceIsAFailure) {
  if (!entryExistsAtPath("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_FALSE(writeFileAtomically("/dev/full", "abc", 3));
  EXPECT_TRUE(writeFileAtomically("/dev/null", "abc", 3));
  struct stat info {};
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

}  // namespace
}  // namespace platform
