// Export and import of ".halcyproj" packages on real folders: the round trip
// into a new own project, the attributes a package carries, packages that are
// refused without leaving anything behind, and exports that fail without
// losing the package that was there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/projects/PackageFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "projects/PEProjectListFile.h"
#include "support/SpecialFiles.h"
#include "support/ZipArchiveWriter.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PEZipUtils.h"

namespace projectstest {
namespace {

namespace fs = std::filesystem;

// Runs imports and exports through the manager to their end within one call, so that a test can
// check the outcome on the next line. The import's answers outlive the call and gather in the
// fixture, while the export's answers stay local to the helper.
class PEProjectImportExportTest : public PackageTest {
 protected:
  // One answer of an import. The project is null when the package was refused; otherwise it
  // carries the reference that recordImport took, and TearDown gives that back. A test must not
  // release it itself.
  struct Imported {
    Result result = PEProjectManager::OK;
    PEProjectRef* project = nullptr;
  };

  // Tests write their packages straight into the caches folder, and exports are expected there
  // too, so it has to exist before the test body runs.
  void SetUp() override {
    PackageTest::SetUp();
    platform::createDirectories(platform::getCachesPath(""));
  }

  void TearDown() override {
    // A worker that is still held may answer through recordImport and add another project. Running
    // it first lets the loop below see that answer too, so its reference is not left over.
    runHeld();
    for (const Imported& answer : imports) {
      if (answer.project != nullptr) answer.project->release();
    }
    WorkersTest::TearDown();
  }

  // The project is used after the callback has returned, so a reference is taken here before it is
  // stored. The text must be empty on success and on failure alike, since an import reports
  // through its result and its project.
  PEProjectManager::ProjectCallback recordImport() {
    return [this](Result result, const std::string& text, PEProjectRef* project) {
      EXPECT_TRUE(text.empty());
      if (project != nullptr) project->retain();
      imports.push_back({result, project});
    };
  }

  // Imports the file and runs the worker to its end; the last answer.
  Imported importFile(const std::string& path) {
    // Both marks are taken before the import starts, so that answers and workers from an earlier
    // import in the same test are not counted as belonging to this one.
    const size_t before = imports.size();
    const size_t firstWorker = held.size();
    manager->importProject(path, recordImport());
    // An import that waits on what the path names fails here instead of
    // hanging the test.
    EXPECT_TRUE(halcytest::endsWithin(std::chrono::seconds(1), {path},
                                      [&] {
                                        // The size is read again on each turn, so a worker that is
                                        // added while another one runs is run as well, still
                                        // within the time limit.
                                        for (size_t i = firstWorker; i < held.size(); ++i) runWorker(i);
                                      }))
        << "the import of " << path << " waited";
    runHeld();
    // The count must grow by exactly one: no answer and a second answer are both failures. The
    // empty result that follows has a null project, which TearDown never sees because it was not
    // stored.
    if (imports.size() != before + 1) {
      ADD_FAILURE() << "the import did not answer once";
      return {};
    }
    return imports.back();
  }

  // Exports and runs the worker to its end; the answer.
  TextAnswer exportProject(PEProjectRef* project, const std::string& mode) {
    // The callback writes into this local list, so the workers have to be run before the function
    // returns. Otherwise a late answer would write into a list that no longer exists.
    std::vector<TextAnswer> answers;
    manager->exportProject(project, mode, recordTextInto(answers));
    runHeld();
    if (answers.size() != 1) {
      ADD_FAILURE() << "the export did not answer once";
      // A result other than OK makes the caller's ASSERT stop the test there, before it opens a
      // package that may not exist.
      return {PEProjectManager::NOT_CREATED, ""};
    }
    return answers.back();
  }

  // Its listing, taken before and after an import, shows whether a new project folder was made or
  // left behind.
  std::string projectsFolder() const { return userdata() + "/projects"; }
  // Gives the path in the folder that exports write to, so it serves both for building a package
  // by hand and for predicting where an export lands.
  std::string package(const std::string& name) const { return platform::getCachesPath(name); }

  // Answers in the order they arrived, superseded ones included. Each project in it that is not
  // null holds one reference until TearDown.
  std::vector<Imported> imports;
};

// Splits the attributes between two sources: the project file brings the start, while the origin,
// the share mark and the end are set on the handle. The package has to combine both, and the
// import has to bring them back to a new handle.
TEST_F(PEProjectImportExportTest, ARoundTripMakesANewOwnProjectAndLeavesTheExportedOneAsItWas) {
  const std::string folder =
      mediaProject(20000001, R"({"name":{"en":"Robot","ja":"ロボット"},"lock":"1","start_at":"1600000000"})");
  PEProjectRef* source = ownProject(20000001, "projects", readText(folder + "/project.json"));
  source->setName("Robot", "en");
  // This id lies outside the range of own projects, so the export may name it as the origin. An
  // own id in its place would be left out of the package.
  source->originalProjectId = 31000000;
  source->disableShare = true;
  source->endAt = 1900000000;
  // Holds the folder's files by path with their contents, so the comparison after the export
  // catches a changed byte as well as an added or missing file.
  const std::map<std::string, std::string> before = treeOf(folder);

  const TextAnswer exported = exportProject(source, "show_size");
  ASSERT_EQ(exported.result, PEProjectManager::OK);
  // The expected name is built with the manager's own function, because it depends on the current
  // user as well as on the project's name.
  const std::string base = PEProjectManager::makePackageBaseName(app()->getCurrentUserName(), "Robot");
  EXPECT_EQ(exported.text, package(base + ".halcyproj"));
  EXPECT_EQ(treeOf(folder), before) << "the exported project was changed";
  // The staging folder may be gone or may stay empty; both mean that the working copy was cleared.
  // The check for existence comes first because is_empty throws when the path is missing.
  EXPECT_FALSE(fs::exists(package("export_staging")) && !fs::is_empty(package("export_staging")));

  // The package's project file carries the handle's marks, as texts.
  const std::string unpacked = halcytest::makeTemporaryFolder("unpacked");
  ASSERT_GT(unzip(exported.text, unpacked, {}, 0), 0);
  const picojson::value packed = parseJson(readText(unpacked + "/project.json")).get("attributes");
  EXPECT_EQ(packed.get("name").to_str(), "Robot");
  // Nothing in this test asks for a limit, yet the package has to state one.
  EXPECT_EQ(packed.get("maxInstances").to_str(), "100");
  EXPECT_EQ(packed.get("originalProjectId").to_str(), "31000000");
  EXPECT_EQ(packed.get("disableShare").to_str(), "1");
  // A mark that is off is left out instead of being written as "0", so the member's presence alone
  // already tells something.
  EXPECT_FALSE(packed.contains("disableAllowRemix"));
  EXPECT_EQ(packed.get("start_at").to_str(), "1600000000");
  EXPECT_EQ(packed.get("end_at").to_str(), "1900000000");

  const Imported imported = importFile(exported.text);
  ASSERT_EQ(imported.result, PEProjectManager::OK);
  ASSERT_NE(imported.project, nullptr);
  PEProjectRef* copy = imported.project;
  // The copy needs an id of its own in the own range. Taking over the id of the source would make
  // two projects share one folder.
  EXPECT_TRUE(PEProjectManager::isMyProjectId(copy->id));
  EXPECT_NE(copy->id, source->id);
  EXPECT_EQ(copy->getName("en"), "Robot");
  EXPECT_EQ(copy->originalProjectId, 31000000);
  EXPECT_TRUE(copy->disableShare);
  EXPECT_FALSE(copy->disableAllowRemix);
  EXPECT_FALSE(copy->hasTeacherEdited);
  EXPECT_EQ(copy->startAt, 1600000000);
  EXPECT_EQ(copy->endAt, 1900000000);
  EXPECT_EQ(copy->getSelectorName(), "projects");

  const std::string copyFolder = app()->getProjectFolder(copy->id, "projects");
  const std::map<std::string, std::string> files = treeOf(copyFolder);
  // The import leaves a backup beside the project file, and at this point the two must be equal,
  // byte for byte.
  EXPECT_EQ(files.at("project_backup.json"), files.at("project.json"));
  // Covers each kind of media folder, an edited recording beside its description, and an extension
  // in capitals, which must keep its case on the way through the archive.
  for (const char* media :
       {"backgrounds/3.png", "backgrounds/5.png", "characters/7/image.png", "sounds/4/voice.json",
        "sounds/4/voice_edited.m4a", "savedata/a.PNG", "thumbnail.png"}) {
    EXPECT_EQ(files.count(media), 1u) << media;
  }
  // The unedited original of a character's picture does not travel along, while the image beside
  // it does.
  EXPECT_EQ(files.count("characters/7/original.png"), 0u);
  EXPECT_EQ(store->findProjectById(copy->id).id, copy->id);
  // The quotes belong to the search: ids are stored as texts, and without the quotes the digits
  // could also match inside a longer number.
  EXPECT_NE(readList("projects").find("\"" + std::to_string(copy->id) + "\""), std::string::npos);
}

// Exports one project twice under different modes. User and name stay the same, so both exports
// lead to one path and the second package has to take the place of the first.
TEST_F(PEProjectImportExportTest, ExportingForTheProjectLeavesResourceMediaOutAndReplacesTheOlderPackage) {
  const std::string folder = mediaProject(20000001);
  PEProjectRef* source = ownProject(20000001, "projects", readText(folder + "/project.json"));
  source->setName("Robot", "en");

  const TextAnswer full = exportProject(source, "show_size");
  ASSERT_EQ(full.result, PEProjectManager::OK);
  // The archive writes background entries with two slashes, and the lookup needs the exact name.
  // Finding the entry here also gives meaning to its absence in the lean package below; with a
  // misspelt name that check would pass for nothing.
  EXPECT_EQ(archiveEntries(full.text).count("backgrounds//5.png"), 1u);

  const TextAnswer lean = exportProject(source, "export_project");
  ASSERT_EQ(lean.result, PEProjectManager::OK);
  EXPECT_EQ(lean.text, full.text);
  const std::map<std::string, int64_t> entries = archiveEntries(lean.text);
  EXPECT_EQ(entries.count("backgrounds//5.png"), 0u);
  EXPECT_EQ(entries.count("characters/8/image.png"), 0u);
  EXPECT_EQ(entries.count("sounds/9/voice.m4a"), 0u);
  // Another picture from the same folder is still there, so the lean mode picks single files and
  // does not drop the whole backgrounds folder.
  EXPECT_EQ(entries.count("backgrounds//3.png"), 1u);
}

// The package is first written under a working name ending in ".part". When that fails, the
// finished package from the earlier export must still be there, unchanged.
TEST_F(PEProjectImportExportTest, AFailedExportAnswersNotCreatedAndKeepsTheOlderPackage) {
  const std::string folder = mediaProject(20000001);
  PEProjectRef* source = ownProject(20000001, "projects", readText(folder + "/project.json"));
  source->setName("Robot", "en");
  const TextAnswer first = exportProject(source, "show_size");
  ASSERT_EQ(first.result, PEProjectManager::OK);
  const std::string older = readText(first.text);

  // A folder in the way of the archive's working name: the write fails.
  writeText(first.text + ".part/blocker", "x");
  // Changes the project after the first export, so that a package written in spite of the failure
  // would differ from the older one and show up in the comparison.
  writeText(folder + "/thumbnail.png", "a newer thumbnail");
  const TextAnswer failed = exportProject(source, "show_size");
  EXPECT_EQ(failed, (TextAnswer{PEProjectManager::NOT_CREATED, ""}));
  EXPECT_EQ(readText(first.text), older);
  // The working copy is cleared on the failing path too. The folder itself has to exist here,
  // since is_empty throws for a missing path.
  EXPECT_TRUE(fs::is_empty(package("export_staging")));
  platform::removeFile(first.text + ".part");
}

// The test sets no start on the handle, so the "5" in the project file has to survive the export.
// The end is given in neither place and must not appear as a member with a zero.
TEST_F(PEProjectImportExportTest, AnExportWithoutAStartLeavesTheFilesStartAsItWas) {
  const std::string folder = mediaProject(20000001, R"({"name":"Robot","start_at":"5"})");
  PEProjectRef* source = ownProject(20000001, "projects", readText(folder + "/project.json"));
  source->setName("Robot", "en");
  source->originalProjectId = 20000005;  // an own id names nothing elsewhere
  const TextAnswer exported = exportProject(source, "show_size");
  ASSERT_EQ(exported.result, PEProjectManager::OK);
  const std::string unpacked = halcytest::makeTemporaryFolder("unpacked");
  ASSERT_GT(unzip(exported.text, unpacked, {}, 0), 0);
  const picojson::value packed = parseJson(readText(unpacked + "/project.json")).get("attributes");
  EXPECT_EQ(packed.get("start_at").to_str(), "5");
  EXPECT_FALSE(packed.contains("end_at"));
  EXPECT_FALSE(packed.contains("originalProjectId"));
}

// Own ids are numbered anew on each installation, so an origin such as 20000005 would point to an
// unrelated project here and becomes 0. The ids 10000301 and 31000000 lie outside that range and
// are kept, and an empty text reads as 0.
TEST_F(PEProjectImportExportTest, ThePackagesOriginIsKeptOnlyWhenItIsNoOwnProject) {
  const struct {
    const char* original;
    int expected;
  } cases[] = {{"20000005", 0}, {"10000301", 10000301}, {"31000000", 31000000}, {"", 0}};
  int index = 0;
  for (const auto& c : cases) {
    const std::string path = package("origin" + std::to_string(index++) + ".halcyproj");
    // The entry is named with a leading "./", which has to count as the project file in the
    // package's root. The writer is a temporary, so it is gone before the import opens the
    // archive.
    halcytest::ZipArchiveWriter(path).file(
        "./project.json",
        std::string(R"({"attributes":{"name":"P","originalProjectId":")") + c.original + "\"}}");
    const Imported imported = importFile(path);
    ASSERT_EQ(imported.result, PEProjectManager::OK) << c.original;
    EXPECT_EQ(imported.project->originalProjectId, c.expected) << c.original;
  }
}

// The project file is valid but names nothing, so the name comes from the new id: 20000003, for
// example, would give "project3". The marks and times must stay at their defaults.
TEST_F(PEProjectImportExportTest, APackageWithoutAttributesGetsTheDefaultName) {
  const std::string path = package("plain.halcyproj");
  halcytest::ZipArchiveWriter(path).file("project.json", R"({"characters":[]})").file("thumbnail.png", "t");
  const Imported imported = importFile(path);
  ASSERT_EQ(imported.result, PEProjectManager::OK);
  EXPECT_EQ(imported.project->getName("en"), "project" + std::to_string(imported.project->id - 20000000));
  EXPECT_FALSE(imported.project->disableShare || imported.project->disableAllowRemix ||
               imported.project->hasTeacherEdited);
  EXPECT_EQ(imported.project->startAt, 0);
  EXPECT_EQ(imported.project->endAt, 0);
}

TEST_F(PEProjectImportExportTest, AURLEncodedPathIsFoundDecoded) {
  const std::string path = package("My Game.halcyproj");
  platform::createDirectories(package(""));
  halcytest::ZipArchiveWriter(path).file("project.json", R"({"attributes":{"name":"Game"}})");
  // No file has this name on disk: the one written above has a space where the path has "%20". The
  // import can find it only by decoding the path.
  const Imported imported = importFile(package("My%20Game.halcyproj"));
  ASSERT_EQ(imported.result, PEProjectManager::OK);
  EXPECT_EQ(imported.project->getName("en"), "Game");
}

// Starts two imports before any worker has run, which makes the second one the current import
// while the first is still waiting.
TEST_F(PEProjectImportExportTest, ANewerImportSupersedesTheOlderOne) {
  const std::string path = package("a.halcyproj");
  halcytest::ZipArchiveWriter(path).file("project.json", R"({"attributes":{"name":"A"}})");
  manager->importProject(path, recordImport());
  manager->importProject(path, recordImport());
  // The first import is answered from within the second call, before its worker has run. Its
  // caller therefore never waits for work that no longer matters to it.
  ASSERT_EQ(imports.size(), 1u);
  EXPECT_EQ(imports[0].result, PEProjectManager::SUPERSEDED);
  runHeld();
  // Both workers have run, yet only one more answer came: the superseded import must not answer a
  // second time when its worker ends.
  ASSERT_EQ(imports.size(), 2u);
  EXPECT_EQ(imports[1].result, PEProjectManager::OK);
  // Both projects were made.
  int folders = 0;
  // The comparison with 0 tests for a prefix, and its truth value is added as 0 or 1. Own ids
  // begin with 2, so "project2" matches their folders.
  for (const std::string& name : platform::listDirectory(projectsFolder()))
    folders += name.rfind("project2", 0) == 0;
  EXPECT_EQ(folders, 2);
}

// A refused package answers its result, writes nothing outside the new
// project's folder and leaves no folder.
TEST_F(PEProjectImportExportTest, RefusedPackagesLeaveNothingBehind) {
  // A project file that would be accepted on its own, so that in the cases using it the refusal
  // comes from the other entry or from the project file's name.
  const std::string project = R"({"attributes":{"name":"P"}})";
  // Sizes the central directory declares, written over the real ones: the
  // check before writing reads only those.
  const auto declareSizes = [](const std::string& path, uint32_t uncompressed) {
    std::string bytes = readText(path);
    // Visits each record of the central directory by its signature and overwrites the four bytes
    // at offset 24, the uncompressed size, lowest byte first. For 600 MiB, which is 0x25800000,
    // these are 00 00 80 25. The search goes on after the signature just found, or it would find
    // the same one forever.
    for (size_t at = bytes.find("PK\1\2"); at != std::string::npos; at = bytes.find("PK\1\2", at + 4)) {
      for (int i = 0; i < 4; ++i) bytes[at + 24 + i] = static_cast<char>((uncompressed >> (8 * i)) & 0xFF);
    }
    writeText(path, bytes);
  };
  struct Case {
    const char* label;
    // Puts whatever the case needs at the path, which may be an archive, a plain file, a folder or
    // nothing.
    std::function<void(const std::string& path)> make;
    Result expected;
    // A part of the log text that tells why the package was refused, so a case cannot pass because
    // some other check refused it. Null where the result alone is compared.
    const char* logged;
  };
  const Case cases[] = {
      {"no file", [](const std::string&) {}, PEProjectManager::NOT_FOUND, nullptr},
      {"only a thumbnail",
       [](const std::string& p) { halcytest::ZipArchiveWriter(p).file("thumbnail.png", "t"); },
       PEProjectManager::NOT_CREATED, nullptr},
      {"only the other language's project file",
       [&](const std::string& p) { halcytest::ZipArchiveWriter(p).file("project-ja.json", project); },
       PEProjectManager::NOT_CREATED, nullptr},
      {"no zip", [](const std::string& p) { writeText(p, "not an archive at all"); },
       PEProjectManager::NOT_CREATED, nullptr},
      {"a FIFO", [](const std::string& p) { ASSERT_TRUE(halcytest::makeFifo(p)); },
       PEProjectManager::NOT_CREATED, "is no regular file"},
      {"a folder", [](const std::string& p) { fs::create_directories(p); }, PEProjectManager::NOT_CREATED,
       "is no regular file"},
      {"an empty archive", [](const std::string& p) { halcytest::ZipArchiveWriter(p).close(); },
       PEProjectManager::NOT_CREATED, nullptr},
      {"a climbing entry",
       [&](const std::string& p) {
         // The good project file comes first, so the import has a reason to go on until it meets
         // the entry that climbs out of the folder.
         halcytest::ZipArchiveWriter(p).file("project.json", project).file("../x", "x");
       },
       PEProjectManager::NOT_CREATED, "refused entry ../x"},
      {"an absolute entry",
       [&](const std::string& p) {
         halcytest::ZipArchiveWriter(p).file("project.json", project).file("/x", "x");
       },
       PEProjectManager::NOT_CREATED, "refused entry /x"},
      {"a link",
       [&](const std::string& p) {
         // A link inside the project folder could lead later reads or writes to its target, so it
         // is refused as an entry whatever it points to.
         halcytest::ZipArchiveWriter(p).file("project.json", project).link("l", "/etc");
       },
       PEProjectManager::NOT_CREATED, "refused entry l"},
      {"a device",
       [&](const std::string& p) {
         // The mode marks the entry as a character device. Its name and its empty content are
         // harmless, so the type alone has to cause the refusal.
         halcytest::ZipArchiveWriter(p).file("project.json", project).file("dev", "", S_IFCHR | 0600);
       },
       PEProjectManager::NOT_CREATED, "refused entry dev"},
      {"a bad entry after good ones",
       [&](const std::string& p) {
         // The bad path starts inside an allowed folder and climbs only afterwards, so looking at
         // its first part is not enough. The entries before it are good ones, and nothing of them
         // may remain either.
         halcytest::ZipArchiveWriter(p)
             .file("project.json", project)
             .file("characters/7/image.png", "pose")
             .file("characters/../../../late", "x");
       },
       PEProjectManager::NOT_CREATED, "refused entry characters/../../../late"},
      {"a bomb's ratio",
       [&](const std::string& p) {
         // The 4 MiB of zeros shrink to a few KiB, while the size itself is far below the 600 MiB
         // that the next case needs to pass the entry cap. That leaves the ratio as the reason.
         halcytest::ZipArchiveWriter(p).file("project.json", project).zeros("savedata/a.mov", 4 << 20);
       },
       PEProjectManager::NOT_CREATED, "compression ratio"},
      {"one entry past its cap",
       [&](const std::string& p) {
         // Noise hardly shrinks, so about 4 MiB are really stored. Against the declared 600 MiB
         // this is a ratio of about 150, much lower than that of zeros, so the size is what gets
         // refused.
         halcytest::ZipArchiveWriter(p).noise("savedata/a.mov", 4 << 20);
         declareSizes(p, 600u << 20);
       },
       PEProjectManager::NOT_CREATED, "entry size"},
      {"the total past its cap",
       [&](const std::string& p) {
         halcytest::ZipArchiveWriter writer(p);
         // Five entries of 500 MiB declare 2500 MiB together. Each one alone has to pass the entry
         // cap, or the total would never be the reason.
         for (int i = 0; i < 5; ++i) writer.noise("savedata/" + std::to_string(i) + ".mov", 3 << 20);
         // The central directory is written when the archive is closed, so closing has to come
         // before the sizes in it are replaced.
         writer.close();
         declareSizes(p, 500u << 20);
       },
       PEProjectManager::NOT_CREATED, "total size"},
      {"too many entries",
       [&](const std::string& p) {
         halcytest::ZipArchiveWriter writer(p);
         writer.file("project.json", project);
         // Together with the project file this makes one entry more than the limit, the smallest
         // archive that has to be refused for its count.
         for (int64_t i = 0; i < kUnzipMaxEntries; ++i) writer.file("savedata/" + std::to_string(i), "");
       },
       PEProjectManager::NOT_CREATED, "entries"},
  };
  int index = 0;
  for (const Case& c : cases) {
    // A new capture for each case keeps the messages of an earlier refusal from satisfying a later
    // case.
    halcytest::SystemLogCapture log;
    PELog_SetEnabled(true);
    const std::string around = halcytest::makeTemporaryFolder("around" + std::to_string(index));
    const std::string path = around + "pack" + std::to_string(index++) + ".halcyproj";
    c.make(path);
    // Listed after the package was made, so the package itself belongs to the expected state and
    // only what the import adds or removes makes a difference.
    const std::vector<std::string> aroundBefore = platform::listDirectory(around);
    const std::vector<std::string> projectsBefore = platform::listDirectory(projectsFolder());
    const Imported imported = importFile(path);
    PELog_SetEnabled(false);
    EXPECT_EQ(imported.result, c.expected) << c.label;
    EXPECT_EQ(imported.project, nullptr) << c.label;
    EXPECT_EQ(platform::listDirectory(projectsFolder()), projectsBefore) << c.label;
    EXPECT_EQ(platform::listDirectory(around), aroundBefore) << c.label;
    // Counted from a new folder under "projects", "characters/../../../late" would land directly
    // in the user data folder, where this looks. The entry "../x" would land in "projects" itself
    // and is caught by the comparison of that listing.
    EXPECT_FALSE(fs::exists(userdata() + "/x") || fs::exists(userdata() + "/late")) << c.label;
    if (c.logged != nullptr) {
      EXPECT_NE(log.text().find(c.logged), std::string::npos) << c.label << "\n" << log.text();
    }
  }
}

// A package whose project file the editor could not read is no project: the
// import is refused, its folder goes, and neither the list nor the store
// gains an entry.
TEST_F(PEProjectImportExportTest, APackageWhoseProjectFileCannotBeReadIsRefused) {
  // Each text fails either as JSON or by not being an object. The picture's bytes are given with
  // their length of 16, because they contain zeros and a plain literal would end at the first one,
  // after 8 bytes.
  const struct {
    const char* label;
    std::string projectFile;
    // Left empty, it means that the package has no such file. It does not stand for an empty file.
    std::string languageFile;
  } cases[] = {
      {"null", "null", ""},
      {"a number out of range", "1e999", ""},
      {"not a number", "NaN", ""},
      {"a number", "1", ""},
      {"a text", R"("project")", ""},
      {"true", "true", ""},
      {"an array", R"([{"characters":[]}])", ""},
      {"cut short", R"({"characters":[{"name":"cat")", ""},
      {"empty", "", ""},
      {"a picture's bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ""},
      {"the language's own file is null", R"({"characters":[]})", "null"},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = package("unreadable" + std::to_string(index++) + ".halcyproj");
    halcytest::ZipArchiveWriter writer(path);
    writer.file("project.json", c.projectFile).file("thumbnail.png", "t");
    // The project file of the last case is good by itself, so the refusal shows that the file for
    // the current language has to be readable too.
    if (!c.languageFile.empty()) writer.file("project-en.json", c.languageFile);
    writer.close();
    const std::vector<std::string> projectsBefore = platform::listDirectory(projectsFolder());
    const std::string listBefore = readList("projects");
    const Imported imported = importFile(path);
    EXPECT_EQ(imported.result, PEProjectManager::NOT_CREATED);
    EXPECT_EQ(imported.project, nullptr);
    EXPECT_EQ(platform::listDirectory(projectsFolder()), projectsBefore);
    EXPECT_EQ(readList("projects"), listBefore);
  }
  // No row was written for any of them: the ids they took are in no list.
  for (int id = 20000001; id <= 20000000 + index; ++id) EXPECT_EQ(store->findProjectById(id).id, 0) << id;

  // An object, even one without characters, is a project the editor opens.
  const std::string path = package("readable.halcyproj");
  halcytest::ZipArchiveWriter(path).file("project.json", "{}");
  const Imported imported = importFile(path);
  EXPECT_EQ(imported.result, PEProjectManager::OK);
  ASSERT_NE(imported.project, nullptr);
  // The counterpart to the refusals: the same search that proves an entry here would have found
  // one there, had a refused project been listed.
  EXPECT_NE(readList("projects").find("\"" + std::to_string(imported.project->id) + "\""), std::string::npos);
}

}  // namespace
}  // namespace projectstest
