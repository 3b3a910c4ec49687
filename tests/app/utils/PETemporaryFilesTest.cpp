/*
 * Checks which relative paths count as leftovers of an interrupted write, and that the removal
 * takes just such files when they are older than a given time. The name rule is tested alone by a
 * table. The folder test builds a tree with chosen file ages, runs the removal on it and compares
 * what remains with an exact set, so a file removed by mistake shows as well as one that was
 * missed.
 */
#include "utils/PETemporaryFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

TEST(PETemporaryFilesTest, TheWritersTemporaryNamesByTable) {
  // The rule looks at the end of the name and at the folder. ".saving" counts as the last
  // extension or right before one more, so "1.saving.png" matches and "1.saving.tar.gz" does not.
  // Below savedata the ordinary endings are ignored, and the ".halcy-write-" name still counts.
  const std::pair<const char*, bool> cases[] = {
      {"projects/project20000001/project.json.tmp", true},
      {"settings.json.tmp", true},
      {"projects.json.tmp", true},
      {"projects/project20000001/.halcy-write-41-7", true},
      {"projects/project20000001/characters/2/1.saving.png", true},
      {"projects/project20000001/backgrounds/1.saving", true},
      {"projects/project20000001/thumbnail.png.drawn.png", true},
      {"projects/project20000001/thumbnail.png.small.png", true},
      {"snapshots/20000001.zip.part", true},
      {"projects/project20000001/project.json", false},
      {"projects/project20000001/thumbnail.png", false},
      {"projects/project20000001/characters/2/1.png", false},
      {"projects/project20000001/project.json.corrupt", false},
      {"projects.db", false},
      {"projects.db-wal", false},
      {"projects.db.damaged-20261229-101500", false},
      {"projects/project20000001/1.saving.tar.gz", false},
      {"a.tmpl", false},
      // A program names its saved data itself.
      {"projects/project20000001/savedata/score.tmp", false},
      {"projects/project20000001/savedata/hi.small.png", false},
      {"projects/project20000001/savedata/.halcy-write-41-8", true},
      {"", false},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(PETemporaryFiles::isTemporary(path), expected) << path;
}

// The test framework builds a new fixture object for every test, so each test works in a folder of
// its own.
class PETemporaryFilesFolderTest : public ::testing::Test {
 protected:
  void write(const std::string& relative, bool old) {
    const fs::path path = folder + relative;
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement. The time is set afterwards, because
    // a later flush would make the file new again.
    std::ofstream(path) << "bytes";
    // One hour back lies before the process start as long as the test process has run for less
    // than an hour.
    if (old) fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }

  std::set<std::string> remaining() const {
    std::set<std::string> names;
    // The iterator lists a link to a folder but does not enter it. Folders are listed too, so the
    // expected set has to name them.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      names.insert(entry.path().lexically_relative(folder).string());
    }
    return names;
  }

  // Paths are made by plain concatenation, so this text has to end with a separator.
  std::string folder = halcytest::makeTemporaryFolder("leftovers");
};

TEST_F(PETemporaryFilesFolderTest, OnlyTemporaryFilesWrittenBeforeTheStartGo) {
  write("settings.json.tmp", true);
  write("projects/project20000001/project.json.tmp", true);
  write("projects/project20000001/thumbnail.png.small.png", true);
  write("projects/project20000001/project.json", true);
  // A write of this process, still running on another thread.
  write("projects/project20000002/project.json.tmp", false);
  // A folder of such a name is no file.
  fs::create_directories(folder + "projects/odd.tmp");
  // A link is not followed, nor removed.
  const std::string outside = halcytest::makeTemporaryFolder("elsewhere") + "outside.tmp";
  std::ofstream(outside) << "not ours";
  // The target is as old as a leftover, so a check that looked through the link would take it for
  // one.
  fs::last_write_time(outside, fs::file_time_type::clock::now() - std::chrono::hours(1));
  fs::create_symlink(outside, folder + "link.tmp");

  // The three are the old files with temporary names. The old project.json stays for its name, and
  // the new project.json.tmp for its age.
  EXPECT_EQ(PETemporaryFiles::removeLeftovers(folder, PETemporaryFiles::processStart()), 3);
  EXPECT_EQ(remaining(), (std::set<std::string>{"projects", "projects/project20000001",
                                                "projects/project20000001/project.json",
                                                "projects/project20000002",
                                                "projects/project20000002/project.json.tmp", "projects/odd.tmp",
                                                "link.tmp"}));
  EXPECT_TRUE(fs::exists(outside));
  // A folder that does not exist counts as nothing removed and is no error.
  EXPECT_EQ(PETemporaryFiles::removeLeftovers(folder + "missing", PETemporaryFiles::processStart()), 0);
}

}  // namespace
