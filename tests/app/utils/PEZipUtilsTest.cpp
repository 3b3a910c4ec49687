/*
 * Checks packing folders into an archive, unpacking with filters and limits, the name filter and
 * the folder copy. Each test builds its files in a temporary folder, runs the function and
 * compares the whole resulting tree or the entry names. unzip() returns the bytes it wrote, or -1
 * on failure, so results are written as sums of content sizes. Most refusals are tested with a
 * good entry ahead of the bad one, which shows that the archive is examined before the first
 * write. Archives that zip() would not make come from ZipArchiveWriter.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unzip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SystemLogCapture.h"
#include "support/SpecialFiles.h"
#include "support/TestEnvironment.h"
#include "support/ZipArchiveWriter.h"
#include "utils/PELog.h"
#include "utils/PEZipUtils.h"

namespace {

namespace fs = std::filesystem;

// Makes the parent folders, so a test can name a deep path directly, and replaces a file that
// exists. The unnamed stream closes with the statement, so the content is on disk when this
// returns.
void writeFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// A missing file reads as empty text, just like an empty one. Tests about absence therefore ask
// fs::exists instead.
std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// Every file below the folder by relative path, with its content; folders as
// "name/" with an empty content.
std::map<std::string, std::string> treeOf(const fs::path& root) {
  std::map<std::string, std::string> tree;
  // A folder that was never made gives the same empty map as an empty folder. Tests that need the
  // difference check for existence as well.
  if (!fs::exists(root)) return tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // fs::relative resolves links, so this helper suits trees that contain none.
    const std::string relative = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      tree[relative + "/"] = "";
    } else {
      tree[relative] = readFile(entry.path());
    }
  }
  return tree;
}

// Reads the names with minizip directly and not through unzip(), so a mistake in unpacking cannot
// hide one in packing. An archive that does not open gives an empty set.
std::set<std::string> entryNames(const std::string& archivePath) {
  std::set<std::string> names;
  unzFile archive = unzOpen64(archivePath.c_str());
  if (archive == nullptr) return names;
  // The end of the list is reported as an error code too, so the loop stops there as well as at a
  // real failure.
  for (int error = unzGoToFirstFile(archive); error == UNZ_OK; error = unzGoToNextFile(archive)) {
    // minizip ends the name with NUL only when it is shorter than the buffer. The names in these
    // tests are far below 512 bytes.
    char name[512];
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    names.insert(name);
  }
  unzClose(archive);
  return names;
}

// The other limits keep their defaults, so a refusal in the tests that use this comes from the
// total.
UnzipLimits totalCap(int64_t bytes) {
  UnzipLimits limits;
  limits.maxTotalBytes = bytes;
  return limits;
}

class ZipUtilsTest : public ::testing::Test {
 protected:
  ZipUtilsTest() : root_(halcytest::makeTemporaryFolder("zip")) {}

  // Plain concatenation, which relies on the root ending with a separator.
  std::string path(const std::string& relative) const { return root_ + relative; }

  std::string root_;
};

TEST_F(ZipUtilsTest, ZipLeavesOutHiddenArchiveAndTimeFilesAndEmptyFolders) {
  const fs::path base = path("base");
  writeFile(base / "p/a.png", "pixels");
  writeFile(base / "p/sub/b.json", "{}");
  writeFile(base / "p/.DS_Store", "hidden");
  writeFile(base / "p/old.zip", "archive");
  writeFile(base / "p/last.time", "1");
  fs::create_directories(base / "p/empty");
  writeFile(base / "single.txt", "one");
  writeFile(base / ".hidden-single", "no");

  const std::string archive = path("out.halcyproj");
  writeFile(archive, "an older archive");
  // A name that does not exist is passed over and does not make the call fail. The filter applies
  // to names given directly as well as to files found in a folder.
  ASSERT_TRUE(zip(archive, base.string(), {"p", "single.txt", ".hidden-single", "missing"}));
  // Nothing stands for the empty folder, and the folders that do hold files have no entries of
  // their own.
  EXPECT_EQ(entryNames(archive), (std::set<std::string>{"p/a.png", "p/sub/b.json", "single.txt"}));
  // The sizes of "pixels", "{}" and "one", 11 bytes in all. The size has to follow the same filter
  // as zip(), and unpacking below returns the same sum.
  EXPECT_EQ(getZipSourceSize(base.string(), {"p", "single.txt", ".hidden-single"}), 6 + 2 + 3);
  EXPECT_TRUE(isValidZip(archive));
  // The archive is written under this working name first, and a finished run leaves none behind.
  EXPECT_FALSE(fs::exists(archive + ".part"));

  const std::string destination = path("restored");
  EXPECT_EQ(unzip(archive, destination, {}, 0), 6 + 2 + 3);
  EXPECT_EQ(
      treeOf(destination),
      (std::map<std::string, std::string>{
          {"p/", ""}, {"p/a.png", "pixels"}, {"p/sub/", ""}, {"p/sub/b.json", "{}"}, {"single.txt", "one"}}));
}

TEST_F(ZipUtilsTest, ZipDoesNotFollowLinks) {
  const fs::path base = path("base");
  writeFile(base / "p/a.png", "pixels");
  writeFile(path("outside/secret.txt"), "secret");
  // The link points at the folder that holds it, so following it would descend without end.
  fs::create_directory_symlink(base / "p", base / "p/loop");
  fs::create_symlink(path("outside/secret.txt"), base / "p/secret.txt");

  const std::string archive = path("out.zip");
  ASSERT_TRUE(zip(archive, base.string(), {"p"}));
  EXPECT_EQ(entryNames(archive), (std::set<std::string>{"p/a.png"}));
}

TEST_F(ZipUtilsTest, ZipThatCannotWriteLeavesNoArchive) {
  const fs::path base = path("base");
  writeFile(base / "p/a.png", "pixels");
  // zip() does not make the folder of its archive, so a missing one is a failure.
  const std::string archive = path("no-such-folder/out.zip");
  EXPECT_FALSE(zip(archive, base.string(), {"p"}));
  EXPECT_FALSE(fs::exists(archive));
}

TEST_F(ZipUtilsTest, AFailedZipKeepsTheArchiveThatWasThere) {
  const fs::path base = path("base");
  writeFile(base / "p/a.png", "pixels");
  const std::string archive = path("out.halcyproj");
  writeFile(archive, "the older archive");
  // A folder in the way of the archive's working name makes the write fail.
  writeFile(archive + ".part/blocker", "x");
  EXPECT_FALSE(zip(archive, base.string(), {"p"}));
  EXPECT_EQ(readFile(archive), "the older archive");

  // With the obstacle gone the same call succeeds and replaces the old archive.
  fs::remove_all(archive + ".part");
  ASSERT_TRUE(zip(archive, base.string(), {"p"}));
  EXPECT_EQ(entryNames(archive), (std::set<std::string>{"p/a.png"}));
}

TEST_F(ZipUtilsTest, ZipStoresNamesAsGivenButForLeadingSeparators) {
  const fs::path base = path("base");
  writeFile(base / "project.json", "{}");
  writeFile(base / "backgrounds/3.png", "B");
  writeFile(base / "thumbnail.png", "T");
  const std::string archive = path("names.zip");
  ASSERT_TRUE(zip(archive, base.string(), {"./project.json", "backgrounds//3.png", "/thumbnail.png"}));
  // Only the leading slash is taken off. The "./" and the doubled slash are stored, and it is
  // unpacking that drops them when it makes the paths below.
  EXPECT_EQ(entryNames(archive),
            (std::set<std::string>{"./project.json", "backgrounds//3.png", "thumbnail.png"}));
  // Two bytes of "{}" and one each for "B" and "T".
  EXPECT_EQ(unzip(archive, path("out"), {}, 0), 4);
  EXPECT_EQ(
      treeOf(path("out")),
      (std::map<std::string, std::string>{
          {"backgrounds/", ""}, {"backgrounds/3.png", "B"}, {"project.json", "{}"}, {"thumbnail.png", "T"}}));
}

// The table fills the fields by position. An empty prefix list selects everything, strip is the
// number of leading folders to take off, and result is the byte count or -1.
struct UnzipCase {
  const char* label;
  std::vector<std::pair<std::string, std::string>> files;  // name, content
  std::vector<std::pair<std::string, std::string>> links;  // name, target
  std::vector<std::string> prefixes;
  int strip;
  std::map<std::string, std::string> expected;
  int64_t result;
};

TEST_F(ZipUtilsTest, UnzipSkipsAndStripsByTable) {
  // Stripping needs as many separators as folders to take off: with two, "p/q/c.png" becomes
  // "c.png", while "p/d.png" has just one and stays whole. Skipped entries add nothing to the
  // result, so a row with metadata and "A" gives 1. A name that climbs or is absolute, and a link,
  // fail the whole archive, and the expected tree is then empty although a good entry stands in
  // the same archive.
  const UnzipCase cases[] = {
      {"metadata is skipped",
       {{"__MACOSX/._a.png", "meta"}, {"p/a.png", "A"}},
       {},
       {},
       0,
       {{"p/", ""}, {"p/a.png", "A"}},
       1},
      {"strip one", {{"__MACOSX/._a.png", "meta"}, {"p/a.png", "A"}}, {}, {}, 1, {{"a.png", "A"}}, 1},
      {"an absolute name refuses the archive", {{"/etc/x", "abs"}, {"p/a.png", "A"}}, {}, {}, 0, {}, -1},
      {"a climbing name refuses the archive, also after good ones",
       {{"p/a.png", "A"}, {"../x", "up"}},
       {},
       {},
       0,
       {},
       -1},
      {"strip one of a name without folder", {{"b.png", "BB"}}, {}, {}, 1, {{"b.png", "BB"}}, 2},
      {"strip two keeps names with fewer separators",
       {{"p/q/c.png", "C"}, {"p/d.png", "D"}},
       {},
       {},
       2,
       {{"c.png", "C"}, {"p/", ""}, {"p/d.png", "D"}},
       2},
      {"prefixes",
       {{"r/a.png", "R"}, {"p/a.png", "P"}, {"q/b.png", "Q"}},
       {},
       {"p/", "q/"},
       0,
       {{"p/", ""}, {"p/a.png", "P"}, {"q/", ""}, {"q/b.png", "Q"}},
       2},
      {"archives and times",
       {{"p/inner.zip", "Z"}, {"p/x.time", "T"}, {"p/keep", "K"}},
       {},
       {},
       0,
       {{"p/", ""}, {"p/keep", "K"}},
       1},
      {"climbing in the middle", {{"p/ok", "O"}, {"p/../../x", "up"}}, {}, {}, 0, {}, -1},
      {"climbing at the end", {{"p/ok", "O"}, {"p/..", "up"}}, {}, {}, 0, {}, -1},
      {"a link to an absolute target", {{"p/a.png", "A"}}, {{"p/passwd", "/etc/passwd"}}, {}, 0, {}, -1},
      {"a link upwards", {{"p/a.png", "A"}}, {{"p/up", "../../.."}}, {}, 0, {}, -1},
      {"empty and doubled components stay inside",
       {{"a//b", "B"}, {"./c", "C"}, {"d/./e", "E"}},
       {},
       {},
       1,
       {{"b", "B"}, {"c", "C"}, {"e", "E"}},
       3},
  };
  int index = 0;
  for (const UnzipCase& c : cases) {
    const std::string archive = path("case" + std::to_string(index) + ".zip");
    {
      // The inner block ends the writer's life before unzip() opens the archive, because the
      // archive has to be finished by then.
      halcytest::ZipArchiveWriter writer(archive);
      for (const auto& [name, content] : c.files) writer.file(name, content);
      // Links are added last, so the good files come before them in the archive.
      for (const auto& [name, target] : c.links) writer.link(name, target);
    }
    // The index moves on here, after the archive took its name, so an archive and its folder share
    // a number.
    const std::string destination = path("out" + std::to_string(index++));
    EXPECT_EQ(unzip(archive, destination, c.prefixes, c.strip), c.result) << c.label;
    EXPECT_EQ(treeOf(destination), c.expected) << c.label;
  }
  // Nothing reached the folder above the destinations.
  EXPECT_FALSE(fs::exists(path("x")));
}

TEST_F(ZipUtilsTest, UnzipCreatesEmptyFoldersOfFolderEntries) {
  const std::string archive = path("folders.zip");
  halcytest::ZipArchiveWriter(archive).folder("p/").folder("p/empty/").file("p/a", "A");
  // Folder entries count no bytes, so the result is the single byte of "A".
  EXPECT_EQ(unzip(archive, path("out"), {}, 0), 1);
  EXPECT_EQ(treeOf(path("out")),
            (std::map<std::string, std::string>{{"p/", ""}, {"p/a", "A"}, {"p/empty/", ""}}));
  // Taking one folder off "p/" leaves no name, so that entry makes nothing, and "p/empty/" becomes
  // "empty/".
  EXPECT_EQ(unzip(archive, path("stripped"), {}, 1), 1);
  EXPECT_EQ(treeOf(path("stripped")), (std::map<std::string, std::string>{{"a", "A"}, {"empty/", ""}}));
}

TEST_F(ZipUtilsTest, UnzipLogsSkippedAndRefusedEntries) {
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  const std::string skips = path("skips.zip");
  halcytest::ZipArchiveWriter(skips).file("__MACOSX/y", "b").file("p/old.zip", "z").file("p/a", "A");
  // The two skipped entries do not spoil the run, and one byte is written. The link in the second
  // archive turns the same kind of run into a failure.
  EXPECT_EQ(unzip(skips, path("out"), {}, 0), 1);
  const std::string refused = path("refused.zip");
  halcytest::ZipArchiveWriter(refused).file("p/a", "A").link("l", "/");
  EXPECT_EQ(unzip(refused, path("refused"), {}, 0), -1);
  PELog_SetEnabled(false);
  const std::string text = log.text();
  for (const char* line : {"skip: __MACOSX/y\n", "skip: p/old.zip\n", "unzip: refused entry l\n"}) {
    // Each expected line includes its line break, so the logged name must end where the entry's
    // name ends.
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

// Each archive breaks one rule after a good entry; none of them writes a byte,
// nor even makes the destination.
TEST_F(ZipUtilsTest, UnzipRefusesABadArchiveBeforeWritingAnything) {
  // Limits small enough for tiny test archives: 64 KiB in total, 32 KiB for an entry, 8 entries,
  // and 4 KiB as the floor of the ratio check.
  UnzipLimits small;
  small.maxTotalBytes = 64 << 10;
  small.maxEntryBytes = 32 << 10;
  small.maxEntries = 8;
  small.ratioFloorBytes = 4 << 10;
  struct Case {
    const char* label;
    std::function<void(halcytest::ZipArchiveWriter&)> addBad;
  };
  // Each size row breaks one limit and keeps to the others. One entry of 40 KiB passes 32 but not
  // the total of 64; three of 30 KiB stay below 32 each and reach 90 together. The zeros take 16
  // KiB, within both size limits but over the ratio floor.
  const Case cases[] = {
      {"character device", [](auto& w) { w.file("dev", "", S_IFCHR | 0644); }},
      {"block device", [](auto& w) { w.file("blk", "", S_IFBLK | 0644); }},
      {"fifo", [](auto& w) { w.file("fifo", "", S_IFIFO | 0644); }},
      {"socket", [](auto& w) { w.file("sock", "", S_IFSOCK | 0644); }},
      {"link", [](auto& w) { w.link("l", "a"); }},
      {"one entry past its cap", [](auto& w) { w.noise("big", 40 << 10); }},
      {"the total past its cap",
       [](auto& w) { w.noise("b1", 30 << 10).noise("b2", 30 << 10).noise("b3", 30 << 10); }},
      {"a bomb's ratio", [](auto& w) { w.zeros("zeros", 16 << 10); }},
      {"too many entries",
       [](auto& w) {
         // Eight entries would be allowed, and the good one written before them makes nine.
         for (int i = 0; i < 8; ++i) w.file("e" + std::to_string(i), "e");
       }},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string archive = path("bad" + std::to_string(index) + ".zip");
    {
      halcytest::ZipArchiveWriter writer(archive);
      // Comes first, so code that wrote entries while checking them would leave this file behind.
      writer.file("good/first", "written first in the archive");
      c.addBad(writer);
    }
    const std::string destination = path("dest" + std::to_string(index++));
    EXPECT_EQ(unzip(archive, destination, {}, 0, small), -1) << c.label;
    // Asks for the folder itself, since an empty tree alone would not show that it was made.
    EXPECT_FALSE(fs::exists(destination)) << c.label;
  }
  // The same caps let an archive within them through.
  const std::string fine = path("fine.zip");
  // Close to the limits from below: 30 of 32 KiB for an entry, zeros exactly at the 4 KiB floor,
  // three of eight entries, and a little over 34 KiB in total.
  halcytest::ZipArchiveWriter(fine).noise("a", 30 << 10).zeros("z", 4 << 10).file("b", "b");
  EXPECT_EQ(unzip(fine, path("fine"), {}, 0, small), (30 << 10) + (4 << 10) + 1);
}

// Names written on macOS arrive decomposed; the files are written under the
// composed names that the folder listings give.
TEST_F(ZipUtilsTest, UnzipWritesComposedNames) {
  const std::string archive = path("nfd.zip");
  // "が" as "か" and the combining voiced mark, and "é" as "e" and the acute accent.
  halcytest::ZipArchiveWriter(archive).file("\xE3\x81\x8B\xE3\x82\x99/e\xCC\x81.png", "P");
  EXPECT_EQ(unzip(archive, path("out"), {}, 0), 1);
  // Both parts of the path are composed: E3 81 8B E3 82 99 becomes E3 81 8C, and the letter e with
  // CC 81 becomes C3 A9.
  EXPECT_EQ(readFile(path("out/\xE3\x81\x8C/\xC3\xA9.png")), "P");
}

TEST_F(ZipUtilsTest, UnzipDoesNotWriteThroughLinksInTheDestination) {
  const std::string outside = path("outside");
  fs::create_directories(outside);
  const fs::path destination = path("dest");
  fs::create_directories(destination);
  fs::create_directory_symlink(outside, destination / "p");
  // The target does not exist yet, so opening the link for writing would create a file outside the
  // destination.
  fs::create_symlink(path("outside/target"), destination / "file");

  const std::string throughFolder = path("folder.zip");
  halcytest::ZipArchiveWriter(throughFolder).file("p/a.png", "A");
  EXPECT_EQ(unzip(throughFolder, destination.string(), {}, 0), -1);
  const std::string throughFile = path("file.zip");
  halcytest::ZipArchiveWriter(throughFile).file("file", "F");
  EXPECT_EQ(unzip(throughFile, destination.string(), {}, 0), -1);
  // Covers both archives: neither the linked folder nor the target of the linked file received
  // anything.
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(ZipUtilsTest, UnzipStopsAtTheSizeLimit) {
  const std::string bomb = path("bomb.zip");
  // 4 MiB of zeros against a limit of 1 MiB.
  halcytest::ZipArchiveWriter(bomb).zeros("big.bin", 4 << 20);
  EXPECT_EQ(unzip(bomb, path("one"), {}, 0, totalCap(1 << 20)), -1);
  EXPECT_FALSE(fs::exists(path("one/big.bin")));

  // The limit holds for the total, not only for each entry, and is checked
  // before the first entry is written.
  const std::string many = path("many.zip");
  halcytest::ZipArchiveWriter(many).zeros("a.bin", 600 << 10).zeros("b.bin", 600 << 10);
  // Each file is 600 KiB and fits below 1024, but the two make 1200.
  EXPECT_EQ(unzip(many, path("two"), {}, 0, totalCap(1 << 20)), -1);
  EXPECT_FALSE(fs::exists(path("two")));
  // The same archive passes at 2 MiB, so the refusal above came from the limit and not from the
  // content.
  EXPECT_EQ(unzip(many, path("three"), {}, 0, totalCap(2 << 20)), 2 * (600 << 10));
}

TEST_F(ZipUtilsTest, PartialExtractionIsAFailure) {
  const std::string archive = path("damaged.zip");
  halcytest::ZipArchiveWriter(archive)
      .file("a", std::string(1000, 'a'))
      .file("b", std::string(1000, 'b'))
      .file("c", std::string(5000, 'c') + "tail of the third entry");
  // Damage the third entry's compressed bytes, just after its local header.
  std::string bytes = readFile(archive);
  // Every local header begins with this signature. Each nested search starts one byte after the
  // previous hit, so the outermost finds the third header, that of "c".
  const size_t header = bytes.find("PK\3\4", bytes.find("PK\3\4", bytes.find("PK\3\4") + 1) + 1);
  // Ends the test here, because adding to npos would wrap around and the loop would change the
  // wrong bytes.
  ASSERT_NE(header, std::string::npos);
  // A local header has 30 fixed bytes, followed here by the one-byte name. Eight bytes of the data
  // after that are inverted. The archive's directory at its end stays intact, so the damage shows
  // only when the entry is unpacked.
  for (size_t i = header + 30 + 1; i < header + 30 + 1 + 8; ++i) bytes[i] = static_cast<char>(~bytes[i]);
  writeFile(archive, bytes);

  // The first two entries are already written and stay, but the caller still gets -1 and not their
  // 2000 bytes. The broken third file is not left behind.
  EXPECT_EQ(unzip(archive, path("out"), {}, 0), -1);
  EXPECT_EQ(readFile(path("out/a")), std::string(1000, 'a'));
  EXPECT_EQ(readFile(path("out/b")), std::string(1000, 'b'));
  EXPECT_FALSE(fs::exists(path("out/c")));
}

TEST_F(ZipUtilsTest, EmptyUnreadableAndTruncatedArchives) {
  const std::string empty = path("empty.zip");
  halcytest::ZipArchiveWriter(empty).close();
  // An archive without entries is a success with 0 bytes, which callers have to tell apart from
  // -1.
  EXPECT_EQ(unzip(empty, path("out"), {}, 0), 0);
  EXPECT_TRUE(isValidZip(empty));

  const std::string text = path("text.zip");
  writeFile(text, "not an archive");
  EXPECT_EQ(unzip(text, path("out"), {}, 0), -1);
  EXPECT_FALSE(isValidZip(text));
  EXPECT_FALSE(isValidZip(path("missing.zip")));

  const std::string whole = path("whole.zip");
  halcytest::ZipArchiveWriter(whole).file("a", "A").file("b", "B");
  const std::string bytes = readFile(whole);
  const std::string truncated = path("truncated.zip");
  // An archive without a comment ends in a 22-byte record that leads to its directory. Cutting 30
  // bytes removes it, though both entries are still there in full.
  writeFile(truncated, bytes.substr(0, bytes.size() - 30));
  EXPECT_FALSE(isValidZip(truncated));
  EXPECT_EQ(unzip(truncated, path("cut"), {}, 0), -1);
}

// An archive path that names a FIFO (as a file called "x.halcyproj" may),
// a device or a folder is refused at once, before anything is written; an
// archive behind a link is read as the file the link leads to.
TEST_F(ZipUtilsTest, ArchivesThatAreNoRegularFilesAreRefusedWithoutWaiting) {
  halcytest::ZipArchiveWriter(path("game.halcyproj")).file("project.json", "{}");
  // Opening a FIFO for reading waits until somebody opens it for writing, so an ordinary open
  // would hang here.
  ASSERT_TRUE(halcytest::makeFifo(path("fifo.halcyproj")));
  fs::create_directories(path("folder.halcyproj"));
  // Reading this device never reaches an end.
  fs::create_symlink("/dev/zero", path("device.halcyproj"));
  fs::create_symlink(path("fifo.halcyproj"), path("fifo-link.halcyproj"));
  fs::create_symlink(path("game.halcyproj"), path("link.halcyproj"));
  const std::vector<std::string> fifos = {path("fifo.halcyproj")};
  PELog_SetEnabled(true);
  for (const char* name : {"fifo.halcyproj", "folder.halcyproj", "device.halcyproj", "fifo-link.halcyproj"}) {
    SCOPED_TRACE(name);
    // A new capture for each name, so a message logged for one cannot satisfy the check of the
    // next.
    halcytest::SystemLogCapture log;
    // Both start with values that the checks below reject, so a body that did not run cannot pass.
    int64_t written = 0;
    bool valid = true;
    // The time limit turns a call that waits into a failed check.
    EXPECT_TRUE(halcytest::endsWithin(std::chrono::seconds(1), fifos, [&] {
      written = unzip(path(name), path("out"), {}, 0);
      valid = isValidZip(path(name));
    }));
    EXPECT_EQ(written, -1);
    EXPECT_FALSE(valid);
    EXPECT_FALSE(fs::exists(path("out")));
    EXPECT_NE(log.text().find("is no regular file"), std::string::npos) << log.text();
  }
  PELog_SetEnabled(false);
  // The two bytes of "{}", read through the link.
  EXPECT_EQ(unzip(path("link.halcyproj"), path("linked"), {}, 0), 2);
  EXPECT_EQ(readFile(path("linked/project.json")), "{}");
  EXPECT_TRUE(isValidZip(path("link.halcyproj")));
}

TEST(ZipCandidateTest, NamesByTable) {
  // The last component decides, also when a slash follows it: "p/.git/" is out, while "p/.x/a.png"
  // passes, because the hidden folder above it is not looked at here. Extensions have to match
  // whole and last, so "p/x.zip.png" and "a.timer" pass. An empty name and a lone slash are
  // refused. Below savedata a name like "hi.small.png" is the program's own and passes.
  const std::pair<const char*, bool> cases[] = {
      {"p/a.png", true},   {"p/.hidden", false},  {".hidden", false},   {"p/x.zip", false},
      {"p/x.time", false}, {"p/sub/", true},      {"p/.git/", false},   {"/", false},
      {"", false},         {"p/x.zip.png", true}, {"p/.x/a.png", true}, {"a.timer", true},
      // Halves of writes a kill cut short never go into an archive.
      {"p/project.json.tmp", false}, {"p/characters/3/1.saving.png", false},
      {"p/thumbnail.png.drawn.png", false}, {"p/thumbnail.png.small.png", false},
      {"p/savedata/hi.small.png", true},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(isZipCandidate(name), expected) << name;
}

// Unlike zip(), the copy takes hidden files and empty folders too.
TEST_F(ZipUtilsTest, CopyDirectoryCopiesTheWholeTreeAndReplacesFiles) {
  writeFile(path("src/a.png"), "A");
  writeFile(path("src/.hidden"), "H");
  writeFile(path("src/sub/deep/b.json"), "B");
  fs::create_directories(path("src/empty"));
  // Has the name of a source file and is overwritten. The file after it has no counterpart in the
  // source and has to survive, as the copy merges and does not mirror.
  writeFile(path("dst/a.png"), "old");
  writeFile(path("dst/kept"), "K");

  copyDirectory(path("src"), path("dst"));
  const std::map<std::string, std::string> expected{
      {".hidden", "H"}, {"a.png", "A"},    {"empty/", ""},          {"kept", "K"},
      {"sub/", ""},     {"sub/deep/", ""}, {"sub/deep/b.json", "B"}};
  EXPECT_EQ(treeOf(path("dst")), expected);
}

}  // namespace
