// The package of a project on real folders: the entry list, the media left
// out because every installation has them, missing images copied from their
// resources, the archive written from the list and read back, the size
// estimate, the file name and the normalisation of the project files.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/projects/PackageFixture.h"
#include "projects/PEProjectRef.h"
#include "utils/PEZipUtils.h"

namespace projectstest {
namespace {

// Builds project folders and follows them through packaging: ids of resource media are read from
// the project file, the entry list is collected with those ids left out, and the archive is zipped
// from the list and read back. The size estimate is checked against an archive made by the same
// steps. Two further tests cover the package's base name and the clean-up that leaves a single
// project file. The list may name files that do not exist; they drop out only when the archive is
// written.
class PEProjectPackageTest : public PackageTest {
 protected:
  // The entry list of the folder; the fixed entries stay first, the others
  // are sorted, since folders list in the file system's order.
  static std::vector<std::string> entriesOf(const std::string& folder, const std::set<int>& backdrops,
                                            const std::set<int>& poses, const std::set<int>& sounds,
                                            bool projectFilesOnly = false) {
    std::vector<std::string> entries;
    // Collecting is more than listing: it also copies missing media from the resources into the
    // folder, so the folder can change under a test that calls this.
    PEProjectManager::collectPackageFiles(folder, backdrops, poses, sounds, entries, projectFilesOnly);
    // The guard keeps begin() + 3 inside the vector, and with exactly three entries there is
    // nothing to sort. Plain text order puts "./savedata" before "backgrounds", which the expected
    // lists below follow.
    if (entries.size() > 3) std::sort(entries.begin() + 3, entries.end());
    return entries;
  }

  struct Ids {
    std::set<int> backdrops, poses, sounds;
  };
  static Ids idsOf(const std::string& projectFile) {
    Ids ids;
    PEProjectManager::collectResourceMediaIds(projectFile, ids.backdrops, ids.poses, ids.sounds);
    return ids;
  }
};

TEST_F(PEProjectPackageTest, TheEntryListLeavesOutResourceMediaOnlyWhenAsked) {
  const std::string folder = mediaProject(20000001);
  const Ids ids = idsOf(folder + "/project.json");
  EXPECT_EQ(ids.backdrops, (std::set<int>{5}));
  EXPECT_EQ(ids.poses, (std::set<int>{8}));
  EXPECT_EQ(ids.sounds, (std::set<int>{9}));

  // Backdrop 5, pose 8 and sound 9 come from resources, so this list has nine entries against
  // thirteen in the full one: one image each for 5 and 8 and two files for sound 9 are gone.
  const std::vector<std::string> exported = entriesOf(folder, ids.backdrops, ids.poses, ids.sounds);
  // The double slash in "backgrounds//3.png" belongs to the entry name; tidying it would change
  // the names stored in the archive.
  EXPECT_EQ(exported, (std::vector<std::string>{"./project.json", "./project-en.json", "./thumbnail.png",
                                                "./savedata/a.PNG", "./savedata/b.mov", "backgrounds//3.png",
                                                "characters/7/image.png", "sounds/4/voice.json",
                                                "sounds/4/voice_edited.m4a"}));
  const std::vector<std::string> everything = entriesOf(folder, {}, {}, {});
  EXPECT_EQ(everything, (std::vector<std::string>{
                            "./project.json", "./project-en.json", "./thumbnail.png", "./savedata/a.PNG",
                            "./savedata/b.mov", "backgrounds//3.png", "backgrounds//5.png",
                            "characters/7/image.png", "characters/8/image.png", "sounds/4/voice.json",
                            "sounds/4/voice_edited.m4a", "sounds/9/voice.json", "sounds/9/voice.m4a"}));
  EXPECT_EQ(entriesOf(folder, {}, {}, {}, true),
            (std::vector<std::string>{"./project.json", "./project-en.json", "./thumbnail.png"}));

  // A folder path ending with '/' gives the same names.
  EXPECT_EQ(entriesOf(folder + "/", {}, {}, {}), everything);

  app()->setLanguage(engine::LanguageType::JAPANESE);
  // The second fixed entry takes its suffix from the app's language at the time of the call.
  EXPECT_EQ(entriesOf(folder, {}, {}, {}, true)[1], "./project-ja.json");
}

TEST_F(PEProjectPackageTest, ResourceIdsComeOnlyFromAProjectWithCharacters) {
  const std::string folder = makeProjectFolder(20000001);
  struct Case {
    const char* label;
    const char* json;  // null: no file
    std::set<int> backdrops, poses, sounds;
  };
  // In the long row, backdrop "3" counts because its "resource" key is present, though null; the
  // id that is an object is skipped and "x" becomes 0, giving {0, 3}. Pose 8 has no "resource" and
  // stays out, and the bare 1 among the characters is passed over.
  const Case cases[] = {
      {"no file", nullptr, {}, {}, {}},
      {"empty file", "", {}, {}, {}},
      {"not an object", "[1,2]", {}, {}, {}},
      {"no characters: not even the background counts",
       R"({"background":{"images":[{"id":"3","resource":"a.png"}]}})",
       {},
       {},
       {}},
      {"a null resource is present, an object id is not, a text id that is no number is 0",
       R"({"background":{"images":[{"id":"3","resource":null},{"id":{},"resource":"x"},{"id":"x","resource":"y"}]},)"
       R"("characters":[{"images":[{"id":"7","resource":"c.png"},{"id":"8"}],"sounds":[{"id":"4","resource":"s"}]},1]})",
       {0, 3},
       {7},
       {4}},
      {"a background that is no object adds nothing",
       R"({"background":[{"images":[{"id":"3","resource":"a"}]}],"characters":[]})",
       {},
       {},
       {}},
  };
  for (const Case& c : cases) {
    // All rows share one path, so the file of the row before must go first. A null json then
    // leaves no file, while an empty text writes an empty one.
    platform::removeFile(folder + "/project.json");
    if (c.json != nullptr) writeText(folder + "/project.json", c.json);
    const Ids ids = idsOf(folder + "/project.json");
    EXPECT_EQ(ids.backdrops, c.backdrops) << c.label;
    EXPECT_EQ(ids.poses, c.poses) << c.label;
    EXPECT_EQ(ids.sounds, c.sounds) << c.label;
  }
}

TEST_F(PEProjectPackageTest, MissingImagesAndRecordingsAreCopiedFromTheirResources) {
  writeText(resources + "/custom/sea.png", "sea from the resources");
  writeText(resources + "/custom/pop.m4a", "pop from the resources");
  const std::string folder = makeProjectFolder(20000001);
  // A backdrop's resource is named in a JSON file beside the image under the same id; characters
  // and sounds use fixed names in a folder per id. The names given here are looked up under
  // "custom" in the resources.
  writeText(folder + "/backgrounds/12.json", R"({"resource":"sea.png"})");
  writeText(folder + "/characters/7/image.json", R"({"resource":"sea.png"})");
  writeText(folder + "/sounds/4/voice.json", R"({"resource":"pop.m4a"})");
  // A resource name that climbs out of the resources is not followed.
  writeText(folder + "/characters/8/image.json", R"({"resource":"../secret.png"})");
  // This lies exactly where "../secret.png" would lead from "custom", so the missing copy checked
  // below shows that the name was refused and not merely that no file was found.
  writeText(resources + "/secret.png", "secret");

  // The call makes the copies, so the folder is read only afterwards. Character 8 keeps its entry
  // in the list although its image was not copied.
  EXPECT_EQ(
      entriesOf(folder, {}, {}, {}),
      (std::vector<std::string>{"./project.json", "./project-en.json", "./thumbnail.png",
                                "backgrounds//12.png", "characters/7/image.png", "characters/8/image.png",
                                "sounds/4/voice.json", "sounds/4/voice.m4a"}));
  EXPECT_EQ(readText(folder + "/backgrounds/12.png"), "sea from the resources");
  EXPECT_EQ(readText(folder + "/characters/7/image.png"), "sea from the resources");
  EXPECT_EQ(readText(folder + "/sounds/4/voice.m4a"), "pop from the resources");
  EXPECT_FALSE(std::filesystem::exists(folder + "/characters/8/image.png"));
}

TEST_F(PEProjectPackageTest, BackdropNamesAndSoundFilesByTable) {
  const std::string folder = makeProjectFolder(20000001);
  writeText(folder + "/backgrounds/3.png", "3");
  writeText(folder + "/backgrounds/3.json", "{}");
  // Only names that are positive numbers count as backdrops: 0, -2, "cover" and the empty name are
  // left out, and so is the sound folder "x". The JSON file beside backdrop 3 is not listed
  // either.
  writeText(folder + "/backgrounds/0.png", "zero");
  writeText(folder + "/backgrounds/-2.png", "negative");
  writeText(folder + "/backgrounds/cover.png", "cover");
  writeText(folder + "/backgrounds/.png", "no id");
  // A sound folder without "voice.m4a" records its first other "voice" file.
  writeText(folder + "/sounds/6/voice.wav", "wave");
  writeText(folder + "/sounds/6/voice.json", "{}");
  writeText(folder + "/sounds/x/voice.m4a", "not an id");
  // The extension of saved data may be in capitals, but a file without one, like "s" below, is not
  // listed.
  writeText(folder + "/savedata/p.JPEG", "jpeg");
  writeText(folder + "/savedata/q.jpg", "jpg");
  writeText(folder + "/savedata/r.mp4", "mp4");
  writeText(folder + "/savedata/s", "no extension");
  EXPECT_EQ(entriesOf(folder, {}, {}, {}),
            (std::vector<std::string>{"./project.json", "./project-en.json", "./thumbnail.png",
                                      "./savedata/p.JPEG", "./savedata/q.jpg", "./savedata/r.mp4",
                                      "backgrounds//3.png", "sounds/6/voice.json", "sounds/6/voice.wav"}));
}

TEST_F(PEProjectPackageTest, TheArchiveHoldsTheListedFilesThatExistAndTheEstimateIsTheirSize) {
  const std::string folder = mediaProject(20000001);
  std::vector<std::string> entries;
  PEProjectManager::collectPackageFiles(folder, {}, {}, {}, entries, false);
  const std::string archive = platform::getCachesPath("package.halcyproj");
  // The caches folder has to exist before the archive can be created in it.
  platform::createDirectories(platform::getCachesPath(""));
  ASSERT_TRUE(zip(archive, folder, entries));
  // Reading back gives the size of each file's content, which is what makes the sum comparable
  // with the estimate: in the small folder below, "{}" is stored as 2 and "t" as 1.
  const std::map<std::string, int64_t> stored = archiveEntries(archive);
  std::set<std::string> names;
  int64_t storedBytes = 0;
  for (const auto& [name, size] : stored) {
    names.insert(name);
    storedBytes += size;
  }
  // The language's project file is listed but there is none to store.
  EXPECT_EQ(names, (std::set<std::string>{"./project.json", "./thumbnail.png", "./savedata/a.PNG",
                                          "./savedata/b.mov", "backgrounds//3.png", "backgrounds//5.png",
                                          "characters/7/image.png", "characters/8/image.png",
                                          "sounds/4/voice.json", "sounds/4/voice_edited.m4a",
                                          "sounds/9/voice.json", "sounds/9/voice.m4a"}));

  PEProjectRef* project = ownProject(20000001, "projects", readText(folder + "/project.json"));
  // The estimate is of the package the export makes: resource media left out.
  std::set<int> backdrops, poses, sounds;
  // The exclusions are gathered from the same project file as in an export; passing empty sets
  // here would add the resource media and make the sum too large.
  PEProjectManager::collectResourceMediaIds(folder + "/project.json", backdrops, poses, sounds);
  std::vector<std::string> exported;
  PEProjectManager::collectPackageFiles(folder, backdrops, poses, sounds, exported, false);
  const std::string exportedArchive = platform::getCachesPath("exported.halcyproj");
  ASSERT_TRUE(zip(exportedArchive, folder, exported));
  int64_t exportedBytes = 0;
  for (const auto& [name, size] : archiveEntries(exportedArchive)) exportedBytes += size;
  EXPECT_EQ(manager->estimatePackageSize(project), exportedBytes);
  // Shows that the media left out have real size. Without this the estimate could match even if
  // nothing had been excluded.
  EXPECT_LT(exportedBytes, storedBytes);
}

TEST_F(PEProjectPackageTest, AFolderWithOnlyTheProjectFileAndTheThumbnail) {
  const std::string folder = makeProjectFolder(20000001);
  writeText(folder + "/project.json", "{}");
  writeText(folder + "/thumbnail.png", "t");
  std::vector<std::string> entries;
  PEProjectManager::collectPackageFiles(folder, {}, {}, {}, entries, false);
  EXPECT_EQ(entries, (std::vector<std::string>{"./project.json", "./project-en.json", "./thumbnail.png"}));
  const std::string archive = platform::getCachesPath("small.halcyproj");
  platform::createDirectories(platform::getCachesPath(""));
  ASSERT_TRUE(zip(archive, folder, entries));
  // Three entries are listed but two stored, since "project-en.json" was never written; a listed
  // file that is missing does not make the archive fail.
  EXPECT_EQ(archiveEntries(archive),
            (std::map<std::string, int64_t>{{"./project.json", 2}, {"./thumbnail.png", 1}}));
}

TEST_F(PEProjectPackageTest, PackageBaseNamesByTable) {
  // Spaces become "_" and dots vanish, so "Team A" and "My Game 2.5" give "Team_A_My_Game_25". The
  // separator depends on the user name after cleaning: ".." becomes empty and leaves just "etc",
  // while an empty project still gives "kid_". The project part is cut to 20 characters, not
  // bytes: 25 letters end at "t", and 21 three-byte characters keep 20, which is 60 bytes. The
  // four-byte character in the user name is dropped.
  const struct {
    const char* user;
    const char* project;
    const char* expected;
  } cases[] = {
      {"Team A", "My Game 2.5", "Team_A_My_Game_25"},
      {"", "My Game", "My_Game"},
      {"kid", "", "kid_"},
      {"kid", "abcdefghijklmnopqrstuvwxy", "kid_abcdefghijklmnopqrst"},
      {"a/b\\c", "<x>:*?\"'|\r\n", "abc_x"},
      {"..", "../../etc", "etc"},
      {"\xE3\x81\x82\xF0\x9F\x98\x80", "\xE3\x81\x84\xE3\x81\x86", "\xE3\x81\x82_\xE3\x81\x84\xE3\x81\x86"},
      {"",
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x84",
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
       "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PEProjectManager::makePackageBaseName(c.user, c.project), c.expected)
        << c.user << " " << c.project;
  }
}

TEST_F(PEProjectPackageTest, NormalisationLeavesOneProjectFileOfTheLanguage) {
  const std::string folder = makeProjectFolder(20000001);
  writeText(folder + "/project.json", "plain");
  writeText(folder + "/project-ja.json", "japanese");
  writeText(folder + "/project-en.json", "english");
  writeText(folder + "/project_backup.json", "backup");
  writeText(folder + "/project_original.json", "original");
  writeText(folder + "/project.json.corrupt", "kept");
  writeText(folder + "/projects.json", "other");
  writeText(folder + "/thumbnail.png", "t");
  // The "ja" file's text ends up in "project.json", and the other language, the backup and the
  // original copy are deleted. So is "projects.json", although it is no variant of the project
  // file, while "project.json.corrupt" stays because it does not end in ".json".
  PEProjectManager::normalizeProjectFiles(folder, "ja");
  EXPECT_EQ(treeOf(folder),
            (std::map<std::string, std::string>{
                {"project.json", "japanese"}, {"project.json.corrupt", "kept"}, {"thumbnail.png", "t"}}));
  // Without a file of the language, "project.json" stays as it is.
  writeText(folder + "/project-en.json", "english");
  // The first run used up the "ja" file, so this one finds none: "project.json" keeps its text,
  // yet the English file is still removed.
  PEProjectManager::normalizeProjectFiles(folder, "ja");
  EXPECT_EQ(readText(folder + "/project.json"), "japanese");
  EXPECT_FALSE(std::filesystem::exists(folder + "/project-en.json"));
}

}  // namespace
}  // namespace projectstest
