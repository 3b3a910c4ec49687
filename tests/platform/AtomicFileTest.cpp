#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/AtomicFile.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

size_t entriesIn(const std::string& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(AtomicFileTest, ReplacesTheFileWhole) {
  std::string folder = halcytest::makeTemporaryFolder("atomic");
  std::string path = folder + "file";
  ASSERT_TRUE(writeFileAtomically(path, "first"));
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
  EXPECT_FALSE(writeFileAtomically(folder + "missing/file", "new"));
}

}  // namespace
}  // namespace platform
