// A user's archive: its name in the cache root, the entries of the full and
// the light variant, and the unpacking as a new user, which either puts a
// whole user in place or leaves the users folder as it was.
#include <algorithm>

#include "TransferFixture.h"
#include "shell/PEUserArchive.h"
#include "support/ZipArchiveWriter.h"

namespace welcometest {
namespace {

// Builds users on disk, packs them, imports archives, and compares entry names, file contents and
// the list of users afterwards. makeFullUser lays out the source user whose files the expected
// entry lists are drawn from, so a change there changes those lists too. archiveOf turns a
// function that fills a zip writer into an archive on disk, for contents that packing a user would
// not give. The refusal tests take the users once before their first import and compare after each
// one, so anything a failed import leaves also fails the cases after it.
class PEUserArchiveTest : public TransferTest {
 protected:
  // A user with settings, stores, a project with a picture and a sound, and
  // the files no archive takes.
  static void makeFullUser(const std::string& name) {
    const std::string folder = AppDelegate::getInstance()->getUserFolder(name);
    writeFile(folder + "/settings.json", R"({"nickname":"Rin"})");
    writeFile(folder + "/voice.json", "{}");
    writeFile(folder + "/userdata/projects.db", "db");
    writeFile(folder + "/userdata/kpi.db", "kpi");
    writeFile(folder + "/userdata/projects/20000001/project.json", "{}");
    // The light variant leaves this file out, along with the top-level voice.json, the picture and
    // the sound; of a project it keeps project.json alone.
    writeFile(folder + "/userdata/projects/20000001/voice.json", "{}");
    writeFile(folder + "/userdata/projects/20000001/pictures/cat.png", "png");
    writeFile(folder + "/userdata/projects/20000001/sounds/meow.m4a", "m4a");
    // This file and the two after it are absent from the expected list of the full archive. A file
    // added to this user must either join that list or be of a kind the archive skips.
    writeFile(folder + "/.DS_Store", "hidden");
    writeFile(folder + "/userdata/old.zip", "zip");
    writeFile(folder + "/userdata/last.time", "time");
  }
  static std::string archiveOf(const std::function<void(halcytest::ZipArchiveWriter&)>& fill) {
    // Counts across all calls in the process, so two archives never share a file name:
    // 1.halcyuser, 2.halcyuser and so on.
    static int count = 0;
    const std::string path = halcytest::makeTemporaryFolder("archives") + std::to_string(++count) + ".halcyuser";
    {
      // The writer lives in a block of its own so that it is destroyed before the path is handed
      // to an importer.
      halcytest::ZipArchiveWriter writer(path);
      fill(writer);
    }
    return path;
  }
};

TEST_F(PEUserArchiveTest, ArchivesAreNamedByTheirTimeInTheCacheRoot) {
  const std::string path = PEUserArchive::newArchivePath();
  const std::string name = path.substr(path.rfind('/') + 1);
  EXPECT_EQ(path, platform::getCachesPath(name));
  // Eight digits, a dash at index 8 and six digits make 15 characters, and ".halcyuser" adds 10,
  // so the whole name has 25.
  ASSERT_EQ(name.size(), 15u + 10u) << name;
  EXPECT_EQ(name.substr(15), ".halcyuser");
  EXPECT_EQ(name[8], '-');
  for (size_t i = 0; i < 15; ++i) {
    if (i != 8) {
      // isdigit is undefined for a negative char, hence the cast.
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name[i]))) << name;
    }
  }
}

TEST_F(PEUserArchiveTest, TheFullArchiveHoldsEveryFileAndTheLightOneOnlySettingsAndStores) {
  makeFullUser("Rin");
  const std::string folder = AppDelegate::getInstance()->getUserFolder("Rin");
  const std::string full = halcytest::makeTemporaryFolder("full") + "full.halcyuser";
  ASSERT_TRUE(PEUserArchive::write(full, folder, false));
  // Sorted on both sides because the order inside the full archive is not promised here. The
  // expected list has to be in byte order: '.' comes before '/', so projects.db stands before
  // everything in projects/.
  EXPECT_EQ(sorted(entryNames(readFile(full))),
            (std::vector<std::string>{"./settings.json", "./userdata/kpi.db", "./userdata/projects.db",
                                      "./userdata/projects/20000001/pictures/cat.png",
                                      "./userdata/projects/20000001/project.json",
                                      "./userdata/projects/20000001/sounds/meow.m4a",
                                      "./userdata/projects/20000001/voice.json", "./voice.json"}));
  const std::vector<std::string> light = PEUserArchive::listLightFiles(folder);
  EXPECT_EQ(sorted(light), (std::vector<std::string>{"./settings.json", "./userdata/kpi.db", "./userdata/projects.db",
                                                     "./userdata/projects/20000001/project.json"}));
  // Breadth first: the top's files before those of any folder below it.
  ASSERT_FALSE(light.empty());
  EXPECT_EQ(light.front(), "./settings.json");
  const std::string lightPath = halcytest::makeTemporaryFolder("light") + "light.halcyuser";
  ASSERT_TRUE(PEUserArchive::write(lightPath, folder, true));
  // Not sorted, unlike the full archive: the entries must be written in exactly the order
  // listLightFiles gives.
  EXPECT_EQ(entryNames(readFile(lightPath)), light);
}

TEST_F(PEUserArchiveTest, AnArchiveComesBackAsTheSameUserOrBesideAnExistingOne) {
  makeFullUser("Rin");
  const std::string folder = AppDelegate::getInstance()->getUserFolder("Rin");
  const std::string archive = halcytest::makeTemporaryFolder("roundtrip") + "rin.halcyuser";
  ASSERT_TRUE(PEUserArchive::write(archive, folder, false));

  EXPECT_EQ(PEUserArchive::importUser("Mio", archive), "Mio");
  const std::string mio = AppDelegate::getInstance()->getUserFolder("Mio");
  // The import takes the new name for the folder only; the settings keep the nickname they were
  // packed with.
  EXPECT_EQ(readFile(mio + "/settings.json"), R"({"nickname":"Rin"})");
  EXPECT_EQ(readFile(mio + "/userdata/projects/20000001/pictures/cat.png"), "png");
  EXPECT_EQ(readFile(mio + "/userdata/projects/20000001/sounds/meow.m4a"), "m4a");

  const std::string second = PEUserArchive::importUser("Rin", archive);
  // Rin is taken, so the import succeeds under a longer name: 3 letters plus a suffix of 15
  // characters, with its dash at index 3 + 8 = 11.
  ASSERT_EQ(second.size(), 3u + 15u) << second;
  EXPECT_EQ(second.rfind("Rin", 0), 0u);
  EXPECT_EQ(second[3 + 8], '-');
  EXPECT_EQ(readFile(AppDelegate::getInstance()->getUserFolder(second) + "/userdata/projects.db"), "db");
  EXPECT_EQ(readFile(folder + "/userdata/projects.db"), "db") << "the first Rin is untouched";
  EXPECT_EQ(users(), (std::set<std::string>{"Mio", "Rin", second}));
  EXPECT_TRUE(leftovers().empty());
}

// One archive that must be refused: name labels the failure trace, nickname is what the import
// asks for, and fill writes the entries.
struct RefusedCase {
  const char* name;
  const char* nickname;
  std::function<void(halcytest::ZipArchiveWriter&)> fill;
};

TEST_F(PEUserArchiveTest, ARefusedOrPartArchiveLeavesNothingBehind) {
  // An existing user keeps the compared set from being empty, so an import that removed other
  // users would show.
  makeUser("Kai");
  const RefusedCase cases[] = {
      {"parent nickname", "..", [](auto& zip) { zip.file("./settings.json", "{}"); }},
      {"own folder nickname", ".", [](auto& zip) { zip.file("./settings.json", "{}"); }},
      {"nickname with a slash", "a/b", [](auto& zip) { zip.file("./settings.json", "{}"); }},
      {"empty nickname", "", [](auto& zip) { zip.file("./settings.json", "{}"); }},
      {"zip slip", "Evil",
       [](auto& zip) {
         // A good entry comes first, so the refusal has to cover the whole archive and not just
         // the entry that breaks the rule.
         zip.file("./settings.json", "{}");
         zip.file("../../escaped.txt", "x");
       }},
      {"absolute entry", "Evil", [](auto& zip) { zip.file("/tmp/escaped.txt", "x"); }},
      {"link entry", "Evil",
       [](auto& zip) {
         zip.file("./settings.json", "{}");
         // If this link were created, a later entry below ./userdata would be written through it,
         // outside the user's folder.
         zip.link("./userdata", "/");
       }},
      {"bomb past the ratio", "Evil",
       [](auto& zip) {
         zip.file("./settings.json", "{}");
         // 4u << 20 is 4,194,304 zero bytes; they pack so well that a small archive would unfold
         // to all of them.
         zip.zeros("./userdata/big.db", 4u << 20);
       }},
      {"nothing to write", "Empty", [](auto&) {}},
      // One entry written, then a file stands where the next entry needs a folder.
      {"part written", "Half",
       [](auto& zip) {
         zip.file("./userdata", "a file");
         zip.file("./userdata/projects.db", "db");
       }},
  };
  const std::set<std::string> before = users();
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PEUserArchive::importUser(c.nickname, archiveOf(c.fill)), "");
    EXPECT_EQ(users(), before);
    EXPECT_TRUE(leftovers().empty());
  }
  EXPECT_FALSE(platform::isDirectory(platform::getApplicationSupportPath("escaped.txt")));
}

TEST_F(PEUserArchiveTest, TruncatedAndForeignFilesAreNoUsers) {
  makeFullUser("Rin");
  const std::string archive = halcytest::makeTemporaryFolder("cut") + "rin.halcyuser";
  ASSERT_TRUE(PEUserArchive::write(archive, AppDelegate::getInstance()->getUserFolder("Rin"), false));
  const std::string bytes = readFile(archive);
  const std::string folder = halcytest::makeTemporaryFolder("cut-files");
  // A zip keeps its directory at the end, followed by an end record of 22 bytes when it has no
  // comment. Cutting 40 bytes therefore takes that record and some of the directory, while the
  // file data before them stays whole.
  const std::pair<const char*, std::string> cases[] = {
      {"half", bytes.substr(0, bytes.size() / 2)},
      {"cut into its directory", bytes.substr(0, bytes.size() - 40)},
      {"a quarter", bytes.substr(0, bytes.size() / 4)},
      {"html", "<html><body>Not found</body></html>"},
      {"empty", ""},
  };
  const std::set<std::string> before = users();
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    const std::string path = folder + name;
    writeFile(path, content);
    // No user is called Mio here, so the empty result comes from the content and not from a name
    // clash.
    EXPECT_EQ(PEUserArchive::importUser("Mio", path), "");
    EXPECT_EQ(users(), before);
    EXPECT_TRUE(leftovers().empty());
  }
  // This path was never written: a file that cannot be opened gives the same empty result as a
  // broken one.
  EXPECT_EQ(PEUserArchive::importUser("Mio", folder + "missing"), "");
  EXPECT_EQ(users(), before);
}

}  // namespace
}  // namespace welcometest
