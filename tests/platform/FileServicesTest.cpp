/*
 * Checks how documentsDirectory picks its answer from three sources, and how the two existence
 * checks treat files, folders and links in a fresh temporary folder. The environment belongs to
 * the whole process, so the order of the set and unset calls decides which source answers at each
 * step.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/FileServices.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

TEST(DocumentsDirectoryTest, ComesFromTheEnvironmentThenTheUserDirsFileThenHome) {
  std::string home = std::getenv("HOME");
  // The expected paths add "/Documents" to home, so a trailing slash in HOME would double the
  // separator.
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
  // The target is never created: the check follows links, so this one counts as missing although
  // the link itself is there.
  std::filesystem::create_symlink(folder + "nowhere", folder + "dangling");
  EXPECT_TRUE(entryExistsAtPath(folder + "f"));
  EXPECT_TRUE(entryExistsAtPath(folder));
  EXPECT_TRUE(entryExistsAtPath(folder + "link"));
  EXPECT_FALSE(entryExistsAtPath(folder + "dangling"));
  EXPECT_FALSE(entryExistsAtPath(""));
  EXPECT_TRUE(directoryExistsAtPath(folder));
  EXPECT_FALSE(directoryExistsAtPath(folder + "f"));
}

}  // namespace
}  // namespace platform
