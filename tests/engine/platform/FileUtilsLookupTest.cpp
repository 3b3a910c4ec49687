/*
 * Checks how the file service turns a name into a full path: an optional rename through the lookup
 * dictionary, then each search path combined with each resolution folder, with successful results
 * cached. To see the cache from outside, tests resolve a name, delete the file directly on disk
 * and resolve again; the old path coming back means a cache hit, an empty string means a new
 * search. RecordingFileUtils is put in the service's place where the order of the candidates
 * matters. The settings belong to the instance, so table tests that must not affect one another
 * make a new one for each row.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FileTestSupport.h"
#include "engine/platform/FileUtilsApple.h"

namespace engine {
namespace {

using testing::FileServiceTest;
using testing::writeFile;

// Records every candidate the resolution asks about, in order.
class RecordingFileUtils : public FileUtilsApple {
 public:
  // Built directly and not through getInstance(), so init() has to be called here before use. The
  // test doesn't delete the object: it is installed with replaceInstance() and goes when the
  // fixture destroys the current instance.
  static RecordingFileUtils* create() {
    auto* instance = new RecordingFileUtils();
    instance->init();
    return instance;
  }
  std::vector<std::string> probes;

 protected:
  std::string fileInDirectory(const std::string& directory, const std::string& filename) override {
    // Recorded before the check runs, so candidates that don't exist are listed as well.
    probes.push_back(directory + filename);
    return FileUtilsApple::fileInDirectory(directory, filename);
  }
};

using FileLookupTest = FileServiceTest;

TEST_F(FileLookupTest, StartsWithTheResourceRootAndTheEmptyResolutionFolder) {
  // The empty entry stands for the resource folder itself. The service adds it on its own, which
  // is why the list as given is still empty.
  EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{""});
  EXPECT_TRUE(files->getSearchPathsAsGiven().empty());
  EXPECT_EQ(files->getResolutionDirectories(), std::vector<std::string>{""});
  EXPECT_EQ(files->getResourceRootPath(), "");
}

TEST_F(FileLookupTest, ResolvesNamesInTheResourceFolder) {
  writeFile(resources + "font/rounded.ttf", "ttf");
  writeFile(resources + "top.png", "png");
  std::filesystem::create_directories(resources + "fonts");
  // An empty expected path means not found. Folders resolve like files, and a name is refused when
  // it climbs out after first going down, as in font/../../scratch.
  struct Case {
    std::string name;
    std::string expected;
  } cases[] = {
      {"font/rounded.ttf", resources + "font/rounded.ttf"},
      {"top.png", resources + "top.png"},
      {"fonts", resources + "fonts"},
      {"missing.png", ""},
      {"font/missing.ttf", ""},
      {"", ""},
      // Absolute names stand for themselves, tested or not.
      {"/no/such/file", "/no/such/file"},
      // Names that climb out of the resource folder are refused.
      {"../scratch/outside.txt", ""},
      {"font/../../scratch/outside.txt", ""},
  };
  writeFile(scratch + "outside.txt", "secret");
  for (const Case& c : cases) EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << c.name;
}

TEST_F(FileLookupTest, TriesSearchPathsOuterAndResolutionFoldersInner) {
  auto* recording = RecordingFileUtils::create();
  // The fixture's files pointer was taken before this call, so the test uses just recording from
  // here on.
  FileUtils::replaceInstance(recording);
  recording->setSearchPaths({"a/", "b/"});
  // The resource root is added behind the given paths, so they take precedence over it.
  EXPECT_EQ(recording->getSearchPaths(), (std::vector<std::string>{"a/", "b/", ""}));
  recording->setResolutionDirectories({"hd"});
  EXPECT_EQ(recording->getResolutionDirectories(), (std::vector<std::string>{"hd/", ""}));

  EXPECT_EQ(recording->fullPathForFilename("x/y.png"), "");
  // Three search paths times two resolution folders make six candidates. The resolution folder
  // goes between the name's own folder and its last part: a/ and x/y.png with hd/ give
  // a/x/hd/y.png.
  EXPECT_EQ(recording->probes, (std::vector<std::string>{"a/x/hd/y.png", "a/x/y.png", "b/x/hd/y.png",
                                                         "b/x/y.png", "x/hd/y.png", "x/y.png"}));

  // The first candidate found wins.
  writeFile(resources + "b/x/hd/y.png", "hd");
  writeFile(resources + "x/y.png", "sd");
  recording->probes.clear();
  // The earlier miss for the same name doesn't get in the way, since misses aren't stored.
  EXPECT_EQ(recording->fullPathForFilename("x/y.png"), resources + "b/x/hd/y.png");
  // The search stops at its third candidate, after a/x/hd/y.png and a/x/y.png; x/y.png exists too
  // but is never asked about.
  EXPECT_EQ(recording->probes.size(), 3u);
}

TEST_F(FileLookupTest, DerivesSearchPathsFromTheGivenOnes) {
  // Each effective path gets a closing slash, while the list as given keeps the caller's spelling.
  struct Case {
    std::vector<std::string> given;
    std::vector<std::string> effective;
  } cases[] = {
      {{}, {""}},
      {{"a"}, {"a/", ""}},
      {{"/abs", "rel/"}, {"/abs/", "rel/", ""}},
      // The root given explicitly keeps its place and is not appended again.
      {{"", "a/"}, {"", "a/"}},
  };
  for (const Case& c : cases) {
    files->setSearchPaths(c.given);
    EXPECT_EQ(files->getSearchPaths(), c.effective);
    EXPECT_EQ(files->getSearchPathsAsGiven(), c.given);
  }
  // Continues from the last row, with the root first and a/ second. One path goes to the front and
  // the other to the very end; adding doesn't move the root behind it.
  files->addSearchPath("front", true);
  files->addSearchPath("/back");
  EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"front/", "", "a/", "/back/"}));
  EXPECT_EQ(files->getSearchPathsAsGiven(), (std::vector<std::string>{"front", "", "a/", "/back"}));
}

TEST_F(FileLookupTest, ResourceRootPrefixesRelativeSearchPaths) {
  files->setSearchPaths({"a", "/abs/"});
  // Changing the root recomputes the paths set earlier from their given form: a becomes root/a/,
  // /abs/ stays, and the root entry becomes root/.
  files->setResourceRootPath("root");
  EXPECT_EQ(files->getResourceRootPath(), "root/");
  EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"root/a/", "/abs/", "root/"}));
  files->addSearchPath("b");
  // A path added later takes the prefix too and is placed after the root entry.
  EXPECT_EQ(files->getSearchPaths().back(), "root/b/");
}

TEST_F(FileLookupTest, ResolvedNamesAreServedFromTheCacheUntilItIsCleared) {
  std::string path = resources + "cached.png";
  writeFile(path, "png");
  ASSERT_EQ(files->fullPathForFilename("cached.png"), path);
  // Deleted without telling the service, so a correct path afterwards can only come from the
  // cache.
  std::filesystem::remove(path);
  EXPECT_EQ(files->fullPathForFilename("cached.png"), path);
  files->clearPathCaches();
  EXPECT_EQ(files->fullPathForFilename("cached.png"), "");
  // Misses are not cached: a file made later is found.
  writeFile(path, "png");
  EXPECT_EQ(files->fullPathForFilename("cached.png"), path);
}

TEST_F(FileLookupTest, WhichChangesEmptyTheCaches) {
  std::string path = resources + "c.png";
  // Setters that replace a list or dictionary empty the cache, while the add calls and the
  // writable path leave it. Setting the resolution list or the resource root to the value it
  // already has also changes nothing.
  struct Case {
    const char* change;
    std::function<void(FileUtils*)> apply;
    bool keepsCache;
  } cases[] = {
      {"same resolution list",
       [](FileUtils* f) { f->setResolutionDirectories(f->getResolutionDirectories()); }, true},
      {"add search path", [](FileUtils* f) { f->addSearchPath("elsewhere", true); }, true},
      {"add resolution folder", [](FileUtils* f) { f->addResolutionDirectory("hd", true); }, true},
      {"writable path", [](FileUtils* f) { f->setWritablePath("/tmp/"); }, true},
      {"same resource root", [](FileUtils* f) { f->setResourceRootPath(""); }, true},
      {"resolution list", [](FileUtils* f) { f->setResolutionDirectories({"hd"}); }, false},
      {"search paths", [](FileUtils* f) { f->setSearchPaths({}); }, false},
      {"lookup dictionary", [](FileUtils* f) { f->setFilenameLookup({}); }, false},
      {"resource root", [](FileUtils* f) { f->setResourceRootPath("r"); }, false},
      {"clear", [](FileUtils* f) { f->clearPathCaches(); }, false},
  };
  for (const Case& c : cases) {
    // A new service per row, because the changes made by earlier rows would otherwise add up.
    FileUtils::destroyInstance();
    files = FileUtils::getInstance();
    // The previous row deleted the file, so it is written again before it is resolved.
    writeFile(path, "png");
    ASSERT_EQ(files->fullPathForFilename("c.png"), path);
    std::filesystem::remove(path);
    c.apply(files);
    EXPECT_EQ(files->fullPathForFilename("c.png"), c.keepsCache ? path : "") << c.change;
  }
}

TEST_F(FileLookupTest, SettingHdAgainAfterItWasStoredEmptiesTheCaches) {
  files->setResolutionDirectories({"hd"});
  std::string path = resources + "c.png";
  writeFile(path, "png");
  ASSERT_EQ(files->fullPathForFilename("c.png"), path);
  std::filesystem::remove(path);
  // The stored list is hd/ followed by the empty entry, which differs from the plain hd given
  // here. The call therefore counts as a change, unlike passing back what
  // getResolutionDirectories() returned.
  files->setResolutionDirectories({"hd"});
  EXPECT_EQ(files->fullPathForFilename("c.png"), "");
}

TEST_F(FileLookupTest, TheLookupDictionaryRenamesAndTheCacheKeepsTheRequestedName) {
  writeFile(resources + "b.png", "b");
  files->setFilenameLookup({{"a.png", Value("b.png")}});
  EXPECT_EQ(files->fullPathForFilename("a.png"), resources + "b.png");
  // Emptying the dictionary also drops the cached a.png entry; if it stayed, the lookup below
  // would still return b.png.
  files->setFilenameLookup({});
  writeFile(resources + "a.png", "a");
  EXPECT_EQ(files->fullPathForFilename("a.png"), resources + "a.png");
}

TEST_F(FileLookupTest, CachedEntriesAreKeyedByTheRequestedName) {
  writeFile(resources + "b.png", "b");
  files->setFilenameLookup({{"a.png", Value("b.png")}});
  ASSERT_EQ(files->fullPathForFilename("a.png"), resources + "b.png");
  // Only a.png was cached: b.png resolves afresh and finds nothing once removed.
  std::filesystem::remove(resources + "b.png");
  // Comes from the cache under the requested name, although the file it points to is gone.
  EXPECT_EQ(files->fullPathForFilename("a.png"), resources + "b.png");
  EXPECT_EQ(files->fullPathForFilename("b.png"), "");
}

TEST_F(FileLookupTest, DirectoriesResolveAndCacheUnderEachSpelling) {
  std::filesystem::create_directories(resources + "fonts");
  writeFile(resources + "file.txt", "x");
  // The result has no closing slash, whichever way the folder was spelled.
  EXPECT_EQ(files->fullPathForDirectory("fonts"), resources + "fonts");
  EXPECT_EQ(files->fullPathForDirectory("fonts/"), resources + "fonts");
  // The file exists, but a regular file doesn't resolve as a folder.
  EXPECT_EQ(files->fullPathForDirectory("file.txt"), "");
  EXPECT_EQ(files->fullPathForDirectory("../scratch"), "");
  EXPECT_EQ(files->fullPathForDirectory(""), "");
  EXPECT_EQ(files->fullPathForDirectory("/anywhere"), "/anywhere");

  std::filesystem::remove(resources + "fonts");
  // Both spellings were resolved before the removal and each has its own cache entry, so both
  // still answer.
  EXPECT_EQ(files->fullPathForDirectory("fonts"), resources + "fonts");
  EXPECT_EQ(files->fullPathForDirectory("fonts/"), resources + "fonts");
  files->clearPathCaches();
  EXPECT_EQ(files->fullPathForDirectory("fonts"), "");
}

TEST_F(FileLookupTest, NamesNextToAnotherFile) {
  // Works on the text alone, since none of these files exist: the part of the second name up to
  // its last slash is put before the first name. Without a slash, the name stands by itself.
  EXPECT_EQ(files->fullPathNextToFile("b.png", "dir/a.plist"), "dir/b.png");
  EXPECT_EQ(files->fullPathNextToFile("b.png", "a.plist"), "b.png");
  EXPECT_EQ(files->fullPathNextToFile("b.png", "/abs/dir/a.plist"), "/abs/dir/b.png");
  files->setFilenameLookup({{"b.png", Value("c.png")}});
  // The dictionary is applied to the bare name before the folder is put in front.
  EXPECT_EQ(files->fullPathNextToFile("b.png", "dir/a.plist"), "dir/c.png");
}

// Builds a property list with the given version; filenames is a ready-made piece of XML, or empty
// to leave that key out. The returned pointer refers to a static string that the next call
// overwrites, so callers must copy it first, as the std::string in the table below does.
const char* lookupFile(const char* version, const char* filenames) {
  static std::string text;
  text = std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>metadata</key><dict><key>version</key><integer>)") +
         version + "</integer></dict>" + filenames + "</dict></plist>";
  return text.c_str();
}

TEST_F(FileLookupTest, LoadsALookupFileOfVersionOneAndIgnoresOthers) {
  writeFile(resources + "b.png", "b");
  const char* renames = "<key>filenames</key><dict><key>a.png</key><string>b.png</string></dict>";
  // A file is taken up when its metadata says version 1 and filenames is a dictionary; the other
  // rows each break one of these conditions or can't be parsed. The valid row comes last because
  // the check after the loop needs its dictionary.
  struct Case {
    const char* label;
    std::string contents;
    bool installs;
  } cases[] = {
      {"version 2", lookupFile("2", renames), false},
      {"no filenames", lookupFile("1", ""), false},
      {"filenames not a dictionary", lookupFile("1", "<key>filenames</key><string>x</string>"), false},
      {"no metadata", "<plist><dict><key>filenames</key><dict/></dict></plist>", false},
      {"metadata not a dictionary", "<plist><dict><key>metadata</key><integer>1</integer></dict></plist>",
       false},
      {"not a property list", "garbage", false},
      {"version 1", lookupFile("1", renames), true},
  };
  for (const Case& c : cases) {
    FileUtils::destroyInstance();
    files = FileUtils::getInstance();
    writeFile(resources + "lookup.plist", c.contents);
    files->loadFilenameLookupFile("lookup.plist");
    EXPECT_EQ(files->fullPathForFilename("a.png"), c.installs ? resources + "b.png" : "") << c.label;
  }
  // A missing file leaves the dictionary that is already installed in effect.
  files->loadFilenameLookupFile("missing.plist");
  EXPECT_EQ(files->fullPathForFilename("a.png"), resources + "b.png");
}

TEST_F(FileLookupTest, AbsolutePathsAndReportFlag) {
  struct Case {
    const char* path;
    bool absolute;
  } cases[] = {{"/a", true}, {"a/b", false}, {"", false}, {"./a", false}};
  for (const Case& c : cases) EXPECT_EQ(files->isAbsolutePath(c.path), c.absolute) << c.path;
  EXPECT_TRUE(files->isReportMissingFiles());
  files->setReportMissingFiles(false);
  EXPECT_FALSE(files->isReportMissingFiles());
  // Turns reporting back on, the state the test found it in.
  files->setReportMissingFiles(true);
}

TEST_F(FileLookupTest, GetInstanceMakesOneUntilDestroyed) {
  FileUtils* first = FileUtils::getInstance();
  EXPECT_EQ(FileUtils::getInstance(), first);
  first->setSearchPaths({"x"});
  FileUtils::destroyInstance();
  // Compares settings and not pointers, since a new instance may be allocated at the old address.
  EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{""});
}

}  // namespace
}  // namespace engine
