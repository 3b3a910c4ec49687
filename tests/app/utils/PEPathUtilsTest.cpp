/*
 * Tests the path helpers on literal strings, with no files involved. Names and directories are cut
 * at the last slash, and the tables cover trailing slashes, URLs and suffixes that do not apply.
 */
#include <gtest/gtest.h>

#include <string>

#include "utils/PEPathUtils.h"

namespace {

TEST(PathTest, DirectoryName) {
  EXPECT_EQ(getDirectoryName("/x/y/z.png"), "/x/y");
  EXPECT_EQ(getDirectoryName("/x"), "");
  EXPECT_EQ(getDirectoryName("name"), "");
  EXPECT_EQ(getDirectoryName("a/b/"), "a/b");
}

TEST(PathTest, FileName) {
  struct Case {
    std::string path, suffix, expected;
  };
  // The suffix is removed only when the name ends with it, so a suffix longer than "a.png" changes
  // nothing. A URL loses its query and fragment, but percent escapes stay encoded.
  const Case cases[] = {
      {"/x/y/photo.png", ".png", "photo"},
      {"/x/y/photo.png", "", "photo.png"},
      {"file:///x/My%20Work.png", "", "My%20Work.png"},
      {"file:///x/My Work.png", "", "My Work.png"},  // the parser refuses the space
      {"/x/y/", "", ""},
      {"https://host/a/b.json?x=1#top", "", "b.json"},
      {"plain.txt", ".txt", "plain"},
      {"/x/.png", ".png", ""},
      {"/x/a.png", "long-suffix.png", "a.png"},
      {"/x/My Work.png", ".png", "My Work"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getFileName(c.path, c.suffix), c.expected) << c.path;
  }
}

TEST(PathTest, PathInside) {
  // Whole components are compared: "/a/bc" starts with the text "/a/b" but is a sibling, not a
  // child.
  const struct {
    const char* root;
    const char* path;
    bool inside;
  } cases[] = {
      {"/a/b", "/a/b", true},   {"/a/b", "/a/b/c/d", true}, {"/a/b/", "/a/b/c", true}, {"/a/b", "/a/bc", false},
      {"/a/b", "/a", false},    {"/a/b", "/x/b", false},    {"/", "/etc", true},       {"a", "/a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isPathInside(c.root, c.path), c.inside) << c.root << " " << c.path;
}

TEST(PathTest, FileExtension) {
  // The last dot of the last component decides, so the dot in the folder "x.d" does not count.
  EXPECT_EQ(getFileExtension("/x/.hidden"), ".hidden");
  EXPECT_EQ(getFileExtension("/x/readme"), "");
  EXPECT_EQ(getFileExtension("/x/a.tar.gz"), ".gz");
  EXPECT_EQ(getFileExtension("/x.d/readme"), "");
}

TEST(PathTest, SanitizeFileNameRemovesTheForbiddenCharacters) {
  EXPECT_EQ(sanitizeFileName("a<b>c:d*e?f\"g'h/i\\j|k\rl\nm"), "abcdefghijklm");
  EXPECT_EQ(sanitizeFileName("My Work (2)"), "My Work (2)");
}

TEST(PathTest, Slashes) {
  EXPECT_EQ(toForwardSlashes("a\\b\\c"), "a/b/c");
  EXPECT_EQ(toBackslashes("a/b/c"), "a\\b\\c");
}

}  // namespace
