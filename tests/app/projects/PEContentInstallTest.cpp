// The content archives a content list's load installs, on real folders:
// which archives are chosen, their version files, retired entries, the stars
// the child earned, and the media a content project gets back on opening.
#include "app/projects/ContentFixture.h"
#include "app/projects/DatabaseFiles.h"
#include "projects/PEProjectListFile.h"

namespace projectstest {
namespace {

class ContentInstallTest : public ContentTest {
 protected:
  // An archive entry of the catalogue with its version.
  static std::string entry(int id, const std::string& zip, const std::string& json, const std::string& version) {
    return R"({"id":)" + std::to_string(id) + R"(,"zip":")" + zip + R"(","json":")" + json + R"(","version":")" +
           version + R"("})";
  }

  // Archive <letter>.zip installs project <id> and, with a list, its list
  // file; every archive writes the same marker, so the last one installed
  // shows.
  void writeLessonArchive(const std::string& letter, int id, bool withList, const std::string& star = "0") {
    const std::string folder = "projects/project" + std::to_string(id) + "/";
    Files files{{folder + "project.json", R"({"attributes":{"name":"L)" + letter + R"(","star":")" + star + R"("}})"},
                {folder + "backgrounds/1.png", "png-" + letter},
                {"marker.txt", letter}};
    if (withList)
      files["lists/" + letter + ".json"] = R"({"projects":[{"id":")" + std::to_string(id) + R"(","name":"L)" + letter +
                                           R"("}]})";
    writeArchive(letter + ".zip", files);
  }

  std::string versionFile(const std::string& letter) const { return userdata() + "/" + letter + ".version"; }

  // The list's load to its end, with its workers run.
  Result loadCourse() {
    std::vector<Result> results;
    manager->getProjects([&results](Result result, const std::vector<PEProjectRef*>&) { results.push_back(result); },
                         false);
    runHeld();
    drainUntil([&] { return !results.empty(); });
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(manager->getLoadStep(), 3);
    return results.empty() ? Result::SUPERSEDED : results.front();
  }

  // The three archives A (no list), B and C (each with a list), installed
  // once, with these versions recorded.
  void installedABC(const std::string& a, const std::string& b, const std::string& c) {
    writeLessonArchive("a", 1001, false);
    writeLessonArchive("b", 1002, true);
    writeLessonArchive("c", 1003, true);
    for (int id : {1001, 1002, 1003}) makeProjectFolder(id, "course1");
    writeText(versionFile("a"), a);
    writeText(versionFile("b"), b);
    writeText(versionFile("c"), c);
    writeText(userdata() + "/marker.txt", "none");
  }
};

TEST_F(ContentInstallTest, AnArchiveWithoutAListTakesTheListsAfterItAlong) {
  struct Case {
    const char* name;
    std::string recordedA, recordedB, recordedC;
    std::string marker;
  };
  const Case cases[] = {
      {"only A changed: A, B and C in order", "1", "1", "1", "c"},
      {"only B changed: B alone", "2", "0", "1", "b"},
      {"only C changed: C alone", "2", "1", "0", "c"},
      {"nothing changed: nothing", "2", "1", "1", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    installedABC(c.recordedA, c.recordedB, c.recordedC);
    useCourseArchives({entry(1001, "a.zip", "", "2"), entry(1002, "b.zip", "lists/b.json", "1"),
                       entry(1003, "c.zip", "lists/c.json", "1")});
    EXPECT_EQ(loadCourse(), Result::OK);
    EXPECT_EQ(readText(userdata() + "/marker.txt"), c.marker);
    EXPECT_EQ(readText(versionFile("a")), "2");
    EXPECT_EQ(readText(versionFile("b")), "1");
    EXPECT_EQ(readText(versionFile("c")), "1");
    EXPECT_TRUE(workingFolders().empty());
  }
}

TEST_F(ContentInstallTest, AnEntryWithoutVersionIsInstalledOnlyWhenItsFolderIsMissing) {
  writeLessonArchive("d", 1004, true);
  useCourseArchives({entry(1004, "d.zip", "lists/d.json", "")});
  writeText(userdata() + "/marker.txt", "none");
  makeProjectFolder(1004, "course1");
  EXPECT_EQ(loadCourse(), Result::OK);
  EXPECT_EQ(readText(userdata() + "/marker.txt"), "none");
  EXPECT_TRUE(held.empty()) << "an installed list starts no worker";

  platform::removeFile(folderOf(1004, "course1"));
  EXPECT_EQ(loadCourse(), Result::OK);
  EXPECT_EQ(readText(userdata() + "/marker.txt"), "d");
  EXPECT_TRUE(platform::isDirectory(folderOf(1004, "course1") + "/backgrounds"));
  EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(versionFile("d")));
  // Its list is merged and its rows made.
  picojson::value list;
  ASSERT_TRUE(PEProjectListFile::read(listPath("course1"), list));
  EXPECT_EQ(PEProjectDatabase::getProjectsArray(list).size(), 1u);
  EXPECT_EQ(store->findProjectById(1004).id, 1004);
}

TEST_F(ContentInstallTest, AnArchiveThatCannotBeUnpackedIsChosenAgainAtTheNextLoad) {
  useCourseArchives({entry(1005, "missing.zip", "lists/e.json", "3")});
  EXPECT_EQ(loadCourse(), Result::OK);
  EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(versionFile("missing")));
  EXPECT_EQ(loadCourse(), Result::OK);
  EXPECT_EQ(held.size(), 2u) << "each load starts its worker again";
}

TEST_F(ContentInstallTest, ARetiredArchiveWithoutAListRetiresTheListsAfterIt) {
  installedABC("1", "1", "1");
  writeList("course1", R"({"projects":[{"id":"1001","name":"a"},{"id":"1002","name":"b"},{"id":"1003","name":"c"},)"
                       R"({"id":"20000001","name":"mine"}]})");
  makeProjectFolder(20000001);
  manager->syncDatabase("course1");
  useCourseArchives({entry(1001, "a.zip", "", "remove"), entry(1002, "b.zip", "lists/b.json", "1"),
                     entry(1003, "c.zip", "lists/c.json", "1")});
  EXPECT_EQ(loadCourse(), Result::OK);
  for (int id : {1001, 1002, 1003}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(platform::isDirectory(folderOf(id, "course1")));
    EXPECT_EQ(store->findProjectById(id).id, 0);
  }
  for (const char* letter : {"a", "b", "c"}) {
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(versionFile(letter))) << letter;
  }
  EXPECT_EQ(readText(userdata() + "/marker.txt"), "none") << "nothing was unpacked";
  // The child's own project is never content to retire.
  EXPECT_TRUE(platform::isDirectory(folderOf(20000001)));

  // Retired again at the next load, without harm.
  EXPECT_EQ(loadCourse(), Result::OK);
  EXPECT_FALSE(platform::isDirectory(folderOf(1001, "course1")));
}

TEST_F(ContentInstallTest, AReinstalledProjectKeepsTheStarsTheChildEarned) {
  writeLessonArchive("b", 1002, true, "0");
  makeProjectFolder(1002, "course1");
  writeText(folderOf(1002, "course1") + "/project.json", R"({"attributes":{"name":"Lb","star":"3"}})");
  writeList("course1", R"({"projects":[{"id":"1002","name":"Lb","star":"3","lock":"1"}]})");
  manager->syncDatabase("course1");
  ASSERT_EQ(store->findProjectById(1002).star, 3);
  writeText(versionFile("b"), "0");
  useCourseArchives({entry(1002, "b.zip", "lists/b.json", "1")});

  EXPECT_EQ(loadCourse(), Result::OK);
  EXPECT_EQ(readText(folderOf(1002, "course1") + "/backgrounds/1.png"), "png-b") << "reinstalled";
  EXPECT_EQ(store->findProjectById(1002).star, 3);
  picojson::value list;
  ASSERT_TRUE(PEProjectListFile::read(listPath("course1"), list));
  const picojson::value& listed = PEProjectDatabase::getProjectsArray(list).at(0);
  EXPECT_EQ(listed.get("star").to_str(), "3");
  EXPECT_EQ(manager->getProjectAttribute(1002, "star", "course1"), "3");
}

TEST_F(ContentInstallTest, AContentProjectWithoutMediaGetsThemBackAndKeepsTheChildsFiles) {
  writeLessonArchive("b", 1002, true);
  useCourseArchives({entry(1002, "b.zip", "lists/b.json", "")});
  const std::string folder = folderOf(1002, "course1");
  writeText(folder + "/project.json", R"({"attributes":{"name":"the child's"}})");
  writeText(folder + "/thumbnail.png", "child-picture");
  PEProjectRef* project = ownProject(1002, "course1", R"({"attributes":{"name":"the child's"}})");

  EXPECT_EQ(answerOf([&](PEProjectManager::ResultCallback callback) {
              return manager->downloadProject(project, callback, false);
            }),
            Result::OK);
  EXPECT_EQ(readText(folder + "/project.json"), R"({"attributes":{"name":"the child's"}})");
  EXPECT_EQ(readText(folder + "/thumbnail.png"), "child-picture");
  EXPECT_EQ(readText(folder + "/backgrounds/1.png"), "png-b");
  // Nothing of the child's stays behind in the cache root.
  for (const std::string& name : platform::listDirectory(platform::getCachesPath(""))) {
    EXPECT_FALSE(name.starts_with("download.")) << name;
  }

  // With its media on disk it opens at once.
  std::vector<Result> results;
  const size_t workers = held.size();
  EXPECT_TRUE(manager->downloadProject(project, recordInto(results), false));
  EXPECT_EQ(results, std::vector<Result>{Result::OK});
  EXPECT_EQ(held.size(), workers);
}

TEST_F(ContentInstallTest, AContentProjectWithoutItsFileIsNotFoundAtOnce) {
  useCourseArchives({});
  PEProjectRef* project = PEProjectRef::create(1009, "gone");
  project->setSelectorInfo(manager->getSelectorInfo("course1"));
  std::vector<Result> results;
  EXPECT_FALSE(manager->downloadProject(project, recordInto(results), false));
  EXPECT_EQ(results, std::vector<Result>{Result::NOT_FOUND});
}

TEST_F(ContentInstallTest, FilesThatCannotBePutBackStayInTheCacheAndTheDownloadFails) {
  const std::string folder = makeProjectFolder(1002, "course1");
  writeText(folder + "/project.json", "the child's program");
  writeText(folder + "/thumbnail.png", "the child's picture");
  const std::string cacheRoot = platform::getCachesPath("");
  std::unique_ptr<ScopedUndeletable> locked;
  // The restore leaves a folder nothing can be moved into.
  const auto restore = [&] {
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(folder + "/project.json")) << "set aside first";
    locked = std::make_unique<ScopedUndeletable>(folder);
    return Result::OK;
  };
  const Result result =
      PEProjectManager::reinstallContent(restore, folder + "/project.json", folder + "/thumbnail.png", cacheRoot);
  if (!locked->held()) GTEST_SKIP() << "no folder can be locked here";
  locked.reset();
  EXPECT_EQ(result, Result::SERVER_ERROR);
  std::vector<std::string> kept;
  for (const std::string& name : platform::listDirectory(cacheRoot)) {
    if (name.starts_with("download.")) kept.push_back(name);
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(readText(cacheRoot + "/" + kept[0] + "/project.json"), "the child's program");
  EXPECT_EQ(readText(cacheRoot + "/" + kept[0] + "/thumbnail.png"), "the child's picture");
}

}  // namespace
}  // namespace projectstest
