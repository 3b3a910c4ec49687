/*
 * Tests the file helpers on a real file system: whole-file writes, moves and copies, opening
 * outside files, listings, resource copies, cache clearing and names for saved files. A test fills
 * a temporary folder with putFile, which bypasses the helpers, runs one of them and then inspects
 * the disk instead of relying on the return value alone. One test forks a child and kills it
 * during its writes; others put a FIFO in the way and set a time limit, so that a blocking open
 * fails the test. Environment variables set here stay set for the rest of the process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Platform.h"
#include "support/SpecialFiles.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

// Binary mode and the iterators keep null bytes. A file that cannot be opened also reads as "", so
// an expected "" does not prove that the file exists.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file on
// return. An existing file is truncated, and a link is written through to its target, which the
// link test relies on.
void putFile(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// Directory order is unspecified, so names are sorted by byte before comparing; ".hidden"
// therefore comes ahead of names that start with a letter.
std::vector<std::string> sortedNames(const std::string& folder) {
  std::vector<std::string> names = listDirectory(folder);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileFunctionsTest, RootsJoinSubPathsAndInitPlatformMakesThem) {
  std::string data = getApplicationSupportPath("");
  std::string caches = getCachesPath("");
  EXPECT_EQ(data, std::string(std::getenv("XDG_DATA_HOME")) + "/com.tolvaworks.halcy");
  EXPECT_EQ(caches, std::string(std::getenv("XDG_CACHE_HOME")) + "/com.tolvaworks.halcy");
  EXPECT_EQ(getApplicationSupportPath("users"), data + "/users");
  EXPECT_EQ(getCachesPath("a/b"), caches + "/a/b");
  EXPECT_EQ(getBundleIdentifier(), "com.tolvaworks.halcy");
  // Asking for the paths must not create them. This holds only if nothing has called initPlatform
  // earlier with the same data home.
  EXPECT_FALSE(isDirectory(data));
  ASSERT_TRUE(initPlatform());
  EXPECT_TRUE(isDirectory(data));
  EXPECT_TRUE(isDirectory(caches));
}

TEST(FileFunctionsTest, WriteFileReplacesThroughTmpAndClearsAStaleOne) {
  std::string folder = halcytest::makeTemporaryFolder("write");
  std::string path = folder + "project.json";
  putFile(path + ".tmp", "left by a crash");
  ASSERT_TRUE(writeFile(path, "old"));
  // The length is needed because the text holds a null: 3 + 1 + 5 = 9 bytes, where the plain
  // constructor would stop after "new".
  ASSERT_TRUE(writeFile(path, std::string("new\0bytes", 9)));
  EXPECT_EQ(readFile(path), std::string("new\0bytes", 9));
  EXPECT_EQ(sortedNames(folder), std::vector<std::string>{"project.json"});
  // A null pointer with length 0 is a valid write and leaves an empty file.
  ASSERT_TRUE(writeFileAtomically(path, nullptr, 0));
  EXPECT_EQ(readFile(path), "");
}

TEST(FileFunctionsTest, FailedWriteKeepsTheOldFileAndCreatesNothing) {
  std::string folder = halcytest::makeTemporaryFolder("writeFail");
  // The write must not create the absent parent folder on its own.
  EXPECT_FALSE(writeFile(folder + "missing/file", "x"));
  EXPECT_FALSE(std::filesystem::exists(folder + "missing"));

  // The temporary name is taken by a folder: the write fails before the target is touched.
  std::string path = folder + "keep";
  putFile(path, "old");
  ASSERT_TRUE(std::filesystem::create_directory(path + ".tmp"));
  EXPECT_FALSE(writeFile(path, "new"));
  EXPECT_EQ(readFile(path), "old");
  EXPECT_FALSE(writeFile(folder, "a folder is no file"));
}

// A child rewrites the file with two large contents in turn until it is killed;
// whatever moment the kill hits, the file holds one content whole.
TEST(FileFunctionsTest, AWriteKilledMidwayLeavesTheOldOrTheNewFileWhole) {
  std::string folder = halcytest::makeTemporaryFolder("kill");
  std::string path = folder + "data.bin";
  // Both contents are 1 MiB and differ at every position, so a shortened file or a mixture equals
  // neither.
  const std::string first(1 << 20, 'a');
  const std::string second(1 << 20, 'b');
  ASSERT_TRUE(writeFile(path, first));
  for (int round = 0; round < 5; ++round) {
    // The child sends one byte after each finished write, which lets the parent count writes
    // instead of guessing with a sleep.
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(progress[0]);
      // The child must never fall out of this loop, or it would go on running the tests as a
      // second process. It ends by the kill, or by _exit, which skips the exit handlers inherited
      // from the parent.
      for (unsigned n = 0;; ++n) {
        // Starting with second makes the first write of round 0 a real change, since the file then
        // holds first.
        writeFile(path, n % 2 == 0 ? second : first);
        char tick = 1;
        if (::write(progress[1], &tick, 1) != 1) ::_exit(1);
      }
    }
    ::close(progress[1]);
    // Let the child finish a few whole writes (round + 1), then kill it in the next one.
    for (int done = 0; done <= round;) {
      char tick = 0;
      // Blocks until a tick arrives. As the parent has closed its own write end, a child that died
      // early gives 0 here instead of an endless wait.
      ASSERT_EQ(::read(progress[0], &tick, 1), 1);
      ++done;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped it can no longer touch the file, so the read below sees a settled
    // state.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(progress[0]);
    std::string now = readFile(path);
    // Compared as a bool so that a failure prints the size and not a megabyte of text.
    EXPECT_TRUE(now == first || now == second) << "round " << round << ": " << now.size() << " bytes";
  }
  // The next write clears what the killed one left.
  ASSERT_TRUE(writeFile(path, "after"));
  EXPECT_EQ(sortedNames(folder), std::vector<std::string>{"data.bin"});
}

TEST(FileFunctionsTest, MoveCopyAndRemove) {
  std::string folder = halcytest::makeTemporaryFolder("moves");
  putFile(folder + "dest", "survives");
  // With no source, neither helper may clear the destination first.
  moveFile(folder + "missing", folder + "dest");
  copyFile(folder + "missing", folder + "dest");
  EXPECT_EQ(readFile(folder + "dest"), "survives");

  std::filesystem::create_directories(folder + "tree/inner");
  putFile(folder + "tree/inner/leaf", "leaf");
  copyFile(folder + "tree", folder + "copy");
  EXPECT_EQ(readFile(folder + "copy/inner/leaf"), "leaf");
  EXPECT_EQ(readFile(folder + "tree/inner/leaf"), "leaf");

  moveFile(folder + "copy", folder + "dest");  // replaces a file with a folder
  EXPECT_TRUE(isDirectory(folder + "dest"));
  EXPECT_FALSE(std::filesystem::exists(folder + "copy"));

  // By now dest is a folder holding inner/leaf, so the removal has to be recursive.
  removeFile(folder + "dest");
  // Removing what is not there has to pass quietly.
  removeFile(folder + "never-there");
  EXPECT_FALSE(std::filesystem::exists(folder + "dest"));
  EXPECT_FALSE(isDirectory(folder + "tree/inner/leaf"));
  EXPECT_FALSE(isDirectory(folder + "never-there"));
}

// A copy or move of a link (alone or inside a folder) is of what it leads
// to: a write to the result leaves the linked original as it was.
TEST(FileFunctionsTest, CopiesAndMovesOfLinksAreOfTheirContent) {
  namespace fs = std::filesystem;
  const std::string folder = halcytest::makeTemporaryFolder("links");
  const std::string installed = folder + "installed/";
  fs::create_directories(installed + "fonts");
  putFile(installed + "font.ttf", "original");
  putFile(installed + "fonts/inner.ttf", "inner original");
  fs::create_directories(folder + "pack");
  fs::create_symlink(installed + "font.ttf", folder + "link.ttf");
  fs::create_symlink(installed + "font.ttf", folder + "pack/font.ttf");
  fs::create_symlink(installed + "fonts", folder + "pack/fonts");
  fs::create_symlink(folder + "nowhere", folder + "pack/dangling");
  // The link leads back to the folder that holds it, so a copy that followed it blindly would
  // never end.
  fs::create_symlink(folder + "pack", folder + "pack/loop");
  putFile(folder + "pack/own.txt", "own");

  // The rows share one source tree and run in order; the move comes last because it takes away
  // link.ttf, which the first row copies.
  const struct {
    const char* name;
    void (*helper)(const std::string&, const std::string&);
    const char* source;
    const char* destination;
    const char* written;  // inside the destination; empty: the destination itself
  } cases[] = {{"copy of a link", copyFile, "link.ttf", "copied.ttf", ""},
               {"copy of a folder with links", copyFile, "pack", "copied", "font.ttf"},
               {"folder link inside a copy", copyFile, "pack", "copied2", "fonts/inner.ttf"},
               {"move of a link", moveFile, "link.ttf", "moved.ttf", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string destination = folder + c.destination;
    c.helper(folder + c.source, destination);
    // For the third row this gives copied2/fonts/inner.ttf, a file below what was a folder link in
    // the source.
    const std::string written = *c.written ? destination + "/" + c.written : destination;
    // symlink_status looks at the entry itself, but only at the last part of the path: were
    // copied2/fonts still a link, this check would pass.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(written)));
    // This write catches that case: through any link left in the path it would land in installed,
    // and the two originals read below would show "changed".
    putFile(written, "changed");
    EXPECT_EQ(readFile(written), "changed");
    EXPECT_EQ(readFile(installed + "font.ttf"), "original");
    EXPECT_EQ(readFile(installed + "fonts/inner.ttf"), "inner original");
  }
  // The folder's own file came along; the dangling link and the loop did not.
  EXPECT_EQ(readFile(folder + "copied/own.txt"), "own");
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "copied/dangling")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "copied/loop")));
  // The moved link is gone from its place; what it led to stays.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "link.ttf")));
}

// What stands where an outside file is expected is opened without waiting and
// looked at through the opened descriptor: only a regular file (also behind a
// link) comes back, ready to read in blocking mode.
TEST(FileFunctionsTest, OnlyRegularFilesAreOpenedAsOutsideFilesAndNothingWaits) {
  namespace fs = std::filesystem;
  const std::string folder = halcytest::makeTemporaryFolder("outside");
  putFile(folder + "game.halcyproj", "package");
  ASSERT_TRUE(halcytest::makeFifo(folder + "fifo.halcyproj"));
  fs::create_directories(folder + "folder.halcyproj");
  fs::create_symlink(folder + "game.halcyproj", folder + "link.halcyproj");
  fs::create_symlink(folder + "fifo.halcyproj", folder + "fifo-link.halcyproj");
  fs::create_symlink("/dev/null", folder + "device.halcyproj");
  // Binding the socket creates its entry in the folder; it needs neither listen nor a peer to
  // stand in the way of an open.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed address and the size less one keep the path terminated. A longer folder path would
  // be cut, and the socket would then not be at the name the cases use.
  std::strncpy(address.sun_path, (folder + "socket.halcyproj").c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

  // The last two columns tell three results apart: opened, present but of the wrong kind, and
  // absent. A missing file fails without being reported as not regular.
  const struct {
    const char* name;
    bool opens;
    bool notRegular;
  } cases[] = {
      {"game.halcyproj", true, false},   {"link.halcyproj", true, false},
      {"fifo.halcyproj", false, true},   {"fifo-link.halcyproj", false, true},
      {"folder.halcyproj", false, true}, {"device.halcyproj", false, true},
      {"socket.halcyproj", false, true}, {"missing.halcyproj", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int fd = -2;
    // Starts as true, so the false expected for regular and missing files has to be set by the
    // call.
    bool notRegular = true;
    // A plain open of a FIFO for reading waits for a writer, so the time limit is what exposes a
    // blocking open.
    EXPECT_TRUE(halcytest::endsWithin(std::chrono::seconds(1), {folder + "fifo.halcyproj"},
                                      [&] { fd = openRegularFile(folder + c.name, &notRegular); }));
    EXPECT_EQ(fd >= 0, c.opens);
    EXPECT_EQ(notRegular, c.notRegular);
    if (fd < 0) continue;
    // A descriptor opened without waiting has O_NONBLOCK set, and it has to be cleared before the
    // caller gets it.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads block as a file's do";
    char bytes[16] = {};
    // "package" is 7 bytes; the rest of the zeroed buffer ends the string for the next check.
    EXPECT_EQ(::read(fd, bytes, sizeof bytes), 7);
    EXPECT_EQ(std::string(bytes), "package");
    ::close(fd);
  }
  EXPECT_EQ(openRegularFile(""), -1);
  ::close(listener);
}

// A copy reads its source through the descriptor it checked: what is no
// regular file is left out at once, and a file's bytes and permissions come
// over whole.
TEST(FileFunctionsTest, CopiesTakeRegularFilesOnlyAndWaitOnNothing) {
  namespace fs = std::filesystem;
  const std::string folder = halcytest::makeTemporaryFolder("copy-outside");
  ASSERT_TRUE(halcytest::makeFifo(folder + "voice.m4a"));
  EXPECT_TRUE(halcytest::endsWithin(std::chrono::seconds(1), {folder + "voice.m4a"},
                                    [&] { copyFile(folder + "voice.m4a", folder + "copied.m4a"); }));
  // Not even an empty destination may remain when the source is refused.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "copied.m4a")));

  std::string bytes(200 * 1024, '\0');
  // As 7 is odd, i * 7 runs through all 256 byte values before it repeats, so nulls and high bytes
  // are covered too.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  putFile(folder + "sound.m4a", bytes);
  // Mode 0640 differs from the 0644 a new file gets under the common umask, so permissions that
  // were not copied would show.
  fs::permissions(folder + "sound.m4a",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The destination exists already, so the copy has to replace its permissions as well as its
  // bytes.
  putFile(folder + "copy.m4a", "an older, longer copy that is replaced whole");
  copyFile(folder + "sound.m4a", folder + "copy.m4a");
  EXPECT_EQ(readFile(folder + "copy.m4a"), bytes);
  EXPECT_EQ(fs::status(folder + "copy.m4a").permissions(), fs::status(folder + "sound.m4a").permissions());
}

TEST(FileFunctionsTest, ListDirectoryComposesNamesAndKeepsHiddenOnes) {
  std::string folder = halcytest::makeTemporaryFolder("list");
  putFile(folder + "ka\xE3\x82\xAB\xE3\x82\x99", "");  // カ followed by the combining voiced mark
  putFile(folder + ".hidden", "");
  putFile(folder + "latin1-\xE9-ka\xE3\x82\xAB\xE3\x82\x99", "");  // no UTF-8: kept as stored
  std::filesystem::create_directory(folder + "sub");
  // The pair E3 82 AB, E3 82 99 comes back composed as E3 82 AC. In the latin1 name the lone E9
  // makes the whole name invalid, so even its valid pair stays as it was.
  EXPECT_EQ(sortedNames(folder), (std::vector<std::string>{".hidden", "ka\xE3\x82\xAC",
                                                           "latin1-\xE9-ka\xE3\x82\xAB\xE3\x82\x99", "sub"}));
  EXPECT_TRUE(listDirectory(folder + "missing").empty());
  EXPECT_TRUE(listDirectory("").empty());
}

TEST(FileFunctionsTest, CopyResourceFileKeepsAnEqualSizedCopyOnlyWhenAsked) {
  std::string resources = halcytest::makeTemporaryFolder("resources");
  ::setenv("HALCY_RESOURCES", resources.c_str(), 1);
  putFile(resources + "sample.db", "12345");
  std::string folder = halcytest::makeTemporaryFolder("copies");

  EXPECT_FALSE(copyResourceFile("missing.db", folder + "x", false));
  EXPECT_FALSE(std::filesystem::exists(folder + "x"));

  // Five bytes like the resource but with other content: if "abcde" survives, the copy was skipped
  // on size alone, and that still counts as success.
  putFile(folder + "same", "abcde");
  EXPECT_TRUE(copyResourceFile("sample.db", folder + "same", true));
  EXPECT_EQ(readFile(folder + "same"), "abcde");
  EXPECT_TRUE(copyResourceFile("sample.db", folder + "same", false));
  EXPECT_EQ(readFile(folder + "same"), "12345");

  // Three bytes against five, so the file is replaced although keeping was asked for.
  putFile(folder + "other", "abc");
  EXPECT_TRUE(copyResourceFile("sample.db", folder + "other", true));
  EXPECT_EQ(readFile(folder + "other"), "12345");
}

TEST(FileFunctionsTest, ClearCachesEmptiesTheRootButKeepsIt) {
  ASSERT_TRUE(initPlatform());
  // A nested folder, a plain file and a hidden file: listDirectory reports hidden names, so an
  // empty listing means that all three are gone.
  std::filesystem::create_directories(getCachesPath("voices/old"));
  putFile(getCachesPath("cameraImage.jpg"), "jpg");
  putFile(getCachesPath(".hidden"), "");
  clearCachesDirectory();
  EXPECT_TRUE(isDirectory(getCachesPath("")));
  EXPECT_TRUE(listDirectory(getCachesPath("")).empty());
}

TEST(FileFunctionsTest, SaveToPicturesNeverReplacesAndKeepsEverySave) {
  std::string pictures = halcytest::makeTemporaryFolder("pictures");
  ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  std::string folder = halcytest::makeTemporaryFolder("shots");
  putFile(folder + "shot.png", "new picture");
  putFile(pictures + "taken.png", "existing");
  struct Case {
    std::string name;
    std::string written;
  };
  // The rows build on each other, since a saved file stays for the next row: taken.png exists from
  // the start, so its saves become -2 and then -3. The number goes before the last extension only,
  // as in two.dots-2.png. An empty name is refused and gives an empty result.
  const Case cases[] = {
      {"taken.png", "taken-2.png"},
      {"taken.png", "taken-3.png"},
      {"fresh.png", "fresh.png"},
      {"fresh.png", "fresh-2.png"},
      {"noextension", "noextension"},
      {"noextension", "noextension-2"},
      {"two.dots.png", "two.dots.png"},
      {"two.dots.png", "two.dots-2.png"},
      {"../escape.png", "_escape.png"},
      {"sub/dir.png", "sub_dir.png"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saveToPictures(folder + "shot.png", c.name), c.written) << c.name;
    if (!c.written.empty()) {
      EXPECT_EQ(readFile(pictures + c.written), "new picture") << c.name;
    }
  }
  EXPECT_EQ(readFile(pictures + "taken.png"), "existing");
  EXPECT_EQ(saveToPictures(folder + "missing.png", "missing.png"), "");
  // Looks beside the pictures folder, where the unsanitised name would have led.
  EXPECT_FALSE(std::filesystem::exists(pictures + "../escape.png"));
}

TEST(FileFunctionsTest, FileNamesFromTitlesAreSanitised) {
  struct Case {
    std::string title;
    std::string name;
  };
  // Separators and control characters become underscores, and dots and spaces at the front go:
  // "../../etc/passwd" loses its first two dots and keeps the later pair. ".." has nothing left
  // after that and falls back to "untitled".
  const Case cases[] = {
      {"My Game", "My Game"},
      {"../../etc/passwd", "_.._etc_passwd"},
      {"a/b\\c", "a_b_c"},
      {"line\nbreak\ttab", "line_break_tab"},
      {"..", "untitled"},
      {"", "untitled"},
      {"  .hidden  ", "hidden"},
      {"\xE3\x81\x82\xE3\x81\x9D\xE3\x81\xB3", "\xE3\x81\x82\xE3\x81\x9D\xE3\x81\xB3"},
  };
  for (const Case& c : cases) EXPECT_EQ(sanitizedFileName(c.title), c.name) << c.title;
  // A long title is cut at a character boundary: 66 three-byte characters fit in 200 bytes.
  std::string long_title;
  for (int i = 0; i < 100; ++i) long_title += "\xE3\x81\x82";
  EXPECT_EQ(sanitizedFileName(long_title).size(), 198u);
}

}  // namespace
}  // namespace platform
