/*
 * Exercises the file service's folder operations (existence, creation, removal, renaming and
 * listing) on real temporary trees and checks the outcome through std::filesystem. The fixture
 * supplies a new service and two folders for each test: relative names are looked up under
 * resources, while absolute ones built from scratch are used as they are. Both folder strings end
 * in a slash, so names are simply appended to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FileTestSupport.h"

namespace engine {
namespace {

using testing::FileServiceTest;
using testing::readFile;
using testing::writeFile;

using FileDirectoriesTest = FileServiceTest;

// File systems return entries in no fixed order, so lists are sorted before they are compared. The
// list is taken by value, which leaves the caller's order intact.
std::vector<std::string> sorted(std::vector<std::string> list) {
  std::sort(list.begin(), list.end());
  return list;
}

TEST_F(FileDirectoriesTest, ExistenceOfFilesAndFolders) {
  writeFile(resources + "res.txt", "r");
  std::filesystem::create_directories(resources + "resdir");
  writeFile(scratch + "abs.txt", "a");
  // A folder counts as existing for isFileExist() too, so that call can't be used to tell files
  // from folders. A relative name that climbs with .. is reported as missing by both calls.
  struct Case {
    std::string name;
    bool fileExists;
    bool directoryExists;
  } cases[] = {
      {"res.txt", true, false},
      {"resdir", true, true},
      {"missing", false, false},
      {"../scratch/abs.txt", false, false},
      {scratch + "abs.txt", true, false},
      {scratch, true, true},
      {scratch + "missing", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files->isFileExist(c.name), c.fileExists) << c.name;
    EXPECT_EQ(files->isDirectoryExist(c.name), c.directoryExists) << c.name;
  }
}

TEST_F(FileDirectoriesTest, CreatesMissingFoldersAlongThePath) {
  std::filesystem::create_directories(scratch + "a");
  writeFile(scratch + "a/keep.txt", "k");
  EXPECT_TRUE(files->createDirectory(scratch + "a/b/c"));
  EXPECT_TRUE(std::filesystem::is_directory(scratch + "a/b/c"));
  // Asking for a folder that is already there succeeds and leaves its contents alone.
  EXPECT_TRUE(files->createDirectory(scratch + "a"));
  EXPECT_EQ(readFile(scratch + "a/keep.txt"), "k");
  writeFile(scratch + "file", "f");
  // A regular file in the middle of the path can't be turned into a folder, so the call fails.
  EXPECT_FALSE(files->createDirectory(scratch + "file/sub"));
}

TEST_F(FileDirectoriesTest, RemovesWholeTrees) {
  writeFile(scratch + "tree/a.txt", "a");
  writeFile(scratch + "tree/sub/b.txt", "b");
  std::filesystem::create_directories(scratch + "tree/sub/empty");
  writeFile(scratch + "kept/inside.txt", "i");
  // A link is removed as a link; what it points to stays.
  std::filesystem::create_directory_symlink(scratch + "kept", scratch + "tree/link");
  EXPECT_TRUE(files->removeDirectory(scratch + "tree"));
  EXPECT_FALSE(std::filesystem::exists(scratch + "tree"));
  EXPECT_EQ(readFile(scratch + "kept/inside.txt"), "i");

  // Removing nothing is reported as a failure, and an empty path is refused too.
  EXPECT_FALSE(files->removeDirectory(scratch + "missing"));
  EXPECT_FALSE(files->removeDirectory(""));
}

TEST_F(FileDirectoriesTest, RemovesAndRenamesFiles) {
  writeFile(scratch + "dir/a.txt", "a");
  writeFile(scratch + "dir/c.txt", "c");
  std::filesystem::create_directories(scratch + "emptydir");
  // The operations are stored as lambdas and run by the loop below in table order, each on the
  // state left by the rows before it. The first row turns a.txt into b.txt, which is why renaming
  // a.txt again fails in the third; the second puts c.txt in place of b.txt. Reordering the rows
  // changes the expected results.
  struct Case {
    const char* label;
    std::function<bool()> operation;
    bool result;
  } cases[] = {
      {"rename in folder", [&] { return files->renameFile(scratch + "dir/", "a.txt", "b.txt"); }, true},
      {"rename replaces", [&] { return files->renameFile(scratch + "dir/c.txt", scratch + "dir/b.txt"); },
       true},
      {"rename missing", [&] { return files->renameFile(scratch + "dir/", "a.txt", "z.txt"); }, false},
      {"remove file", [&] { return files->removeFile(scratch + "dir/b.txt"); }, true},
      {"remove missing", [&] { return files->removeFile(scratch + "dir/b.txt"); }, false},
      {"remove empty folder", [&] { return files->removeFile(scratch + "emptydir"); }, true},
      {"remove full folder", [&] { return files->removeFile(scratch + "dir"); }, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.operation(), c.result) << c.label;
  EXPECT_FALSE(std::filesystem::exists(scratch + "dir"));
}

TEST_F(FileDirectoriesTest, RenameInFolderJoinsWithoutASlash) {
  writeFile(scratch + "dir/a.txt", "a");
  EXPECT_TRUE(files->renameFile(scratch + "dir/", "a.txt", "b.txt"));
  EXPECT_EQ(readFile(scratch + "dir/b.txt"), "a");
  // Folder and name are joined as plain text: without the slash this looks for dirb.txt next to
  // the folder, which doesn't exist. The call above works because its folder ends in a slash.
  EXPECT_FALSE(files->renameFile(scratch + "dir", "b.txt", "c.txt"));
}

TEST_F(FileDirectoriesTest, ListsAFolderWithItsDotEntries) {
  writeFile(scratch + "folder/x.png", "x");
  std::filesystem::create_directories(scratch + "folder/sub");
  std::string folder = scratch + "folder";
  // Folders are marked by a trailing slash, the two dot entries included. The form of the argument
  // makes no difference: with or without its own slash, the same single-slash paths come back.
  std::vector<std::string> expected =
      sorted({folder + "/./", folder + "/../", folder + "/x.png", folder + "/sub/"});
  EXPECT_EQ(sorted(files->listFiles(folder)), expected);
  EXPECT_EQ(sorted(files->listFiles(folder + "/")), expected);
  EXPECT_TRUE(files->listFiles(scratch + "missing").empty());
  // A regular file has no entries, so it lists as empty, just like a missing folder.
  EXPECT_TRUE(files->listFiles(scratch + "folder/x.png").empty());
}

TEST_F(FileDirectoriesTest, ListsResourceFoldersByRelativeName) {
  writeFile(resources + "images/a.png", "a");
  std::vector<std::string> listed = files->listFiles("images");
  // A relative folder name is resolved first, so the entries come back as full paths.
  EXPECT_NE(std::find(listed.begin(), listed.end(), resources + "images/a.png"), listed.end());
  // A name that climbs out of the resource folder lists nothing.
  EXPECT_TRUE(files->listFiles("../scratch").empty());
}

TEST_F(FileDirectoriesTest, ListsRecursivelyInPreOrderWithoutDots) {
  writeFile(scratch + "folder/x.png", "x");
  writeFile(scratch + "folder/sub/y.png", "y");
  writeFile(scratch + "folder/sub/deeper/z.png", "z");
  std::string folder = scratch + "folder";
  std::vector<std::string> listed;
  files->listFilesRecursively(folder, &listed);
  // Unlike listFiles(), the recursive listing leaves out the dot entries. Following them would
  // lead back to the same folder or up to its parent.
  EXPECT_EQ(sorted(listed), sorted({folder + "/x.png", folder + "/sub/", folder + "/sub/y.png",
                                    folder + "/sub/deeper/", folder + "/sub/deeper/z.png"}));
  // Gives an entry's position in the unsorted list. Siblings may come in either order, so the
  // checks below just require each folder to come before what it holds.
  auto at = [&](const std::string& path) {
    return std::find(listed.begin(), listed.end(), path) - listed.begin();
  };
  EXPECT_LT(at(folder + "/sub/"), at(folder + "/sub/y.png"));
  EXPECT_LT(at(folder + "/sub/deeper/"), at(folder + "/sub/deeper/z.png"));

  // The list is appended to, and a missing folder adds nothing.
  files->listFilesRecursively(scratch + "missing", &listed);
  // Still the five entries of the first call: the second neither cleared the list nor added to it.
  EXPECT_EQ(listed.size(), 5u);
}

TEST_F(FileDirectoriesTest, ALinkCycleDoesNotRecurseForever) {
  writeFile(scratch + "loop/a.txt", "a");
  // The link points at the folder that contains it, so following it would give self/self/ and so
  // on.
  std::filesystem::create_directory_symlink(scratch + "loop", scratch + "loop/self");
  std::vector<std::string> listed;
  files->listFilesRecursively(scratch + "loop", &listed);
  // The link is listed with a folder's slash but isn't entered, which ends the recursion after one
  // level.
  EXPECT_EQ(sorted(listed), sorted({scratch + "loop/a.txt", scratch + "loop/self/"}));
}

TEST_F(FileDirectoriesTest, ListingStopsAtAnEntryThatCannotBeExamined) {
  std::filesystem::create_directories(scratch + "broken");
  // The target doesn't exist, so an examination that follows the link fails.
  std::filesystem::create_symlink(scratch + "nowhere", scratch + "broken/dangling");
  std::vector<std::string> listed = files->listFiles(scratch + "broken");
  // Whatever came before the dangling link is kept; the link itself is not listed.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), scratch + "broken/dangling"), 0);
  // Depending on the order in which the system returns entries, zero, one or both of the dot
  // entries precede the link, so the exact size can't be fixed.
  EXPECT_LE(listed.size(), 2u);
}

}  // namespace
}  // namespace engine
