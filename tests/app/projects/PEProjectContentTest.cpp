// Installed content on real folders: a whole list restored from its archives,
// the list entry an archive holds for a project, withdrawn content removed,
// and content operations running at once, each on its own working archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/projects/ContentFixture.h"

namespace projectstest {
namespace {

namespace fs = std::filesystem;

// Each installed project leaves three traces that have to agree: its folder, its snapshot file and
// its database row. The helpers create or check all three together, so a removal that forgets one
// of them fails.
class PEProjectContentTest : public ContentTest {
 protected:
  // Starts the restore, runs the held work, and expects exactly one result. If none came,
  // SUPERSEDED is returned, so the caller's comparison with OK fails and front() is never called
  // on an empty vector.
  Result restoreAllNow() {
    std::vector<Result> results;
    EXPECT_TRUE(manager->restoreProjects(recordInto(results)));
    runHeld();
    EXPECT_EQ(results.size(), 1u);
    return results.empty() ? PEProjectManager::SUPERSEDED : results.front();
  }

  // A row refers to its list by selector id, so the selector is inserted first when the lookup
  // finds none. Doing this only when it is missing lets several rows share one selector.
  void addRow(int id, const std::string& selector) {
    PEProjectDatabase::Project row;
    row.id = id;
    row.name = "row";
    if (store->findSelectorIdByName(selector) <= 0) store->insertSelector(selector);
    row.selector_id = store->findSelectorIdByName(selector);
    ASSERT_TRUE(store->insertProject(row));
  }

  // Installs ids as the content of the course list, each with a row and a
  // snapshot.
  void install(const std::vector<int>& ids) {
    for (int id : ids) {
      writeText(folderOf(id, "course1") + "/project.json", "{}");
      writeText(app()->getSnapshotPath(id), "zip");
      addRow(id, "course1");
    }
  }

  // Describes withdrawn content. The json argument decides the extent of the removal: a list path
  // limits it to the projects that list names, and an empty one takes the whole list the project
  // belongs to.
  static SelectorInfo::UnzipEntry contentEntry(int id, const std::string& json) {
    SelectorInfo::UnzipEntry entry;
    entry.id = id;
    entry.zip = "custom/gone.zip";
    entry.json = json;
    entry.version = "remove";
    return entry;
  }

  void expectRemoved(int id) {
    EXPECT_FALSE(fs::exists(folderOf(id, "course1"))) << id;
    EXPECT_FALSE(fs::exists(app()->getSnapshotPath(id))) << id;
    // Looking up an absent row gives a project with id 0, so 0 here means the row is gone.
    EXPECT_EQ(store->findProjectById(id).id, 0) << id;
  }

  void expectKept(int id) {
    EXPECT_TRUE(fs::exists(folderOf(id, "course1"))) << id;
    EXPECT_TRUE(fs::exists(app()->getSnapshotPath(id))) << id;
    EXPECT_EQ(store->findProjectById(id).id, id) << id;
  }
};

TEST_F(PEProjectContentTest, RestoringTheListReinstallsItsArchivesMergesTheirListsAndKeepsLocalProjects) {
  writeArchive("course1-a.zip", {{"projects/project1001/project.json", R"({"shipped":"a"})"},
                                 {"lists/a.json", R"([{"id":"1001","name":"Walk"}])"}});
  writeArchive("course1-b.zip", {{"projects/project1002/project.json", R"({"shipped":"b"})"},
                                 {"lists/b.json", R"([{"id":"1002","name":"Run"}])"}});
  // The third archive is never written, yet the restore still reports OK: an archive that cannot
  // be found does not stop the others.
  useCourseArchives({halcytest::catalogueArchive(1001, "course1-a.zip", "lists/a.json"),
                     halcytest::catalogueArchive(1002, "course1-b.zip", "lists/b.json"),
                     halcytest::catalogueArchive(1003, "missing.zip", "lists/c.json")});
  writeText(folderOf(1001, "course1") + "/project.json", R"({"child":"changed"})");
  writeText(folderOf(1500, "course1") + "/project.json", R"({"local":"1"})");
  // Project 1500 is in no archive, so it must keep its folder, its entry and its place. Entry 1001
  // is overwritten where it stands, "Renamed" becoming "Walk", and 1002 is new and goes to the
  // end.
  writeList("course1", R"([{"id":"1500","name":"Local"},{"id":"1001","name":"Renamed"}])");
  writeText(platform::getCachesPath("custom/copy.png"), "cached");

  EXPECT_EQ(restoreAllNow(), PEProjectManager::OK);
  EXPECT_EQ(readText(folderOf(1001, "course1") + "/project.json"), R"({"shipped":"a"})");
  EXPECT_EQ(readText(folderOf(1002, "course1") + "/project.json"), R"({"shipped":"b"})");
  EXPECT_EQ(readText(folderOf(1500, "course1") + "/project.json"), R"({"local":"1"})");
  EXPECT_EQ(readList("course1"),
            R"([{"id":"1500","name":"Local"},{"id":"1001","name":"Walk"},{"id":"1002","name":"Run"}])");
  // The database follows the merged list: 1500, 1001 and 1002 make three rows.
  EXPECT_EQ(store->countProjectsInSelector("course1"), 3);
  EXPECT_FALSE(fs::exists(platform::getCachesPath("custom")));
  EXPECT_EQ(workingFolders(), std::vector<std::string>{});
}

TEST_F(PEProjectContentTest, RestoringTheSharedWorksEmptiesTheCacheOfServerWorks) {
  manager->setSelector("works");
  writeText(folderOf(30000005, "works") + "/project.json", "{}");
  PEProjectDatabase* shared = app()->getSharedProjectDatabase();
  PEProjectDatabase::Project row;
  row.id = 30000005;
  row.name = "work";
  ASSERT_TRUE(shared->insertProject(row));
  // The same work is put in both the shared database and the user's own, because the restore has
  // to clear it from each as well as delete its folder.
  ASSERT_TRUE(store->insertProject(row));
  writeText(folderOf(20000001) + "/project.json", "{}");

  EXPECT_EQ(restoreAllNow(), PEProjectManager::OK);
  EXPECT_FALSE(fs::exists(folderOf(30000005, "works")));
  EXPECT_EQ(shared->findProjectById(30000005).id, 0);
  EXPECT_EQ(store->findProjectById(30000005).id, 0);
  EXPECT_TRUE(fs::exists(folderOf(20000001) + "/project.json")) << "own projects stay";
}

TEST_F(PEProjectContentTest, AWithdrawnEntryWithAListRemovesWhatItsListNamesAndNothingElse) {
  useCourseArchives({});
  install({1001, 1002, 1003});
  writeText(folderOf(20000001) + "/project.json", "{}");
  // The list names two installed projects, one own project and an entry without an id. Only 1001
  // and 1002 may go; 1003 stays because the list does not name it.
  writeText(userdata() + "/lists/a.json",
            R"({"projects":[{"id":"1001"},{"id":"1002"},{"id":"20000001"},{"x":"1"}]})");
  writeList("course1", R"({"projects":[{"id":"1001","name":"a"},{"name":"no id"},{"id":"1003","name":"c"},)"
                       R"({"id":"1002","name":"b"},{"id":{"x":"1"}}],"title":"t"})");

  EXPECT_TRUE(manager->removeContentProjects(contentEntry(1001, "lists/a.json")));
  expectRemoved(1001);
  expectRemoved(1002);
  expectKept(1003);
  EXPECT_TRUE(fs::exists(folderOf(20000001) + "/project.json"))
      << "withdrawn content never takes own projects";
  // The withdrawn list file is removed along with the projects it named.
  EXPECT_FALSE(fs::exists(userdata() + "/lists/a.json"));
  // Only the entries with a removed id are cut out. Entries whose id is missing or is not a text
  // stay, and so do the order and the other members such as "title".
  EXPECT_EQ(readList("course1"),
            R"({"projects":[{"name":"no id"},{"id":"1003","name":"c"},{"id":{"x":"1"}}],"title":"t"})");
}

TEST_F(PEProjectContentTest, AWithdrawnEntryWithoutAListRemovesTheWholeList) {
  useCourseArchives({});
  install({1001, 1002});
  writeList("course1", R"([{"id":"1001","name":"a"},{"id":"1002","name":"b"}])");
  // The entry names just 1001, but without a list the removal covers every project in the course
  // list, so 1002 goes too. With no entries left, the list file itself is deleted.
  EXPECT_TRUE(manager->removeContentProjects(contentEntry(1001, "")));
  expectRemoved(1001);
  expectRemoved(1002);
  EXPECT_FALSE(fs::exists(listPath("course1")));

  // Entries that name no project are never dropped: the file keeps them.
  install({1003});
  writeList("course1", R"([{"id":"1003","name":"c"},{"name":"no id"}])");
  EXPECT_TRUE(manager->removeContentProjects(contentEntry(1003, "")));
  expectRemoved(1003);
  EXPECT_EQ(readList("course1"), R"([{"name":"no id"}])");
}

TEST_F(PEProjectContentTest, AWithdrawnEntryThatIsNotInstalledChangesNothing) {
  useCourseArchives({});
  install({1002});
  const std::string list = R"([{"id":"1002","name":"b"}])";
  writeList("course1", list);
  // Without a list this entry would take the whole course, so it matters that 1001 is found not to
  // be installed before anything is removed. Otherwise 1002 would be lost.
  EXPECT_FALSE(manager->removeContentProjects(contentEntry(1001, "")));
  expectKept(1002);
  EXPECT_EQ(readList("course1"), list);
}

TEST_F(PEProjectContentTest, TheListEntryOfAnArchiveReplacesOrIsAddedFirstAndNothingElseIsRead) {
  const std::string archive = halcytest::makeTemporaryFolder("archives") + "/a.zip";
  {
    // The inner block destroys the writer before the archive is first read.
    halcytest::ZipArchiveWriter zip(archive);
    zip.file("userdata/course1.json", R"([{"id":"1000","name":"Walk"},{"id":"10001","name":"Other"}])");
  }
  makeProjectFolder(7, "course1");
  writeList("course1", R"([{"id":"7","name":"other"}])");
  // Ids must match as a whole: 10000 matches neither "1000" nor "10001". The next two calls fail
  // on an entry the archive lacks and on a path that climbs out of its folder, and none of the
  // three may touch the list.
  EXPECT_FALSE(manager->unzipProjectsJson(archive, "userdata/course1.json", "course1", 10000));
  EXPECT_FALSE(manager->unzipProjectsJson(archive, "userdata/missing.json", "course1", 1000));
  EXPECT_FALSE(manager->unzipProjectsJson(archive, "userdata/../../course1.json", "course1", 1000));
  EXPECT_EQ(readList("course1"), R"([{"id":"7","name":"other"}])");

  EXPECT_TRUE(manager->unzipProjectsJson(archive, "userdata/course1.json", "course1", 1000));
  // Project 1000 was not in the list yet, so its entry goes in front of 7.
  EXPECT_EQ(readList("course1"), R"([{"id":"1000","name":"Walk"},{"id":"7","name":"other"}])");
  writeList("course1", R"([{"id":"7","name":"other"},{"id":"1000","name":"Mine","star":"2"}])");
  EXPECT_TRUE(manager->unzipProjectsJson(archive, "userdata/course1.json", "course1", 1000));
  // An entry already present keeps its position but is replaced whole, not merged: "Mine" becomes
  // "Walk" and the local "star" is gone.
  EXPECT_EQ(readList("course1"), R"([{"id":"7","name":"other"},{"id":"1000","name":"Walk"}])");
  EXPECT_EQ(workingFolders(), std::vector<std::string>{});
}

TEST_F(PEProjectContentTest, UpdateOrInsertEditsTheEntryOrPutsANewOneFirst) {
  writeList("course1", R"([{"id":"7","name":"other"}])");
  // The callback edits the entry in place. For a project not yet listed it receives an entry that
  // gets its id from the call, which is why 8 comes out with both "id" and "star".
  const auto star = [](picojson::object& entry) {
    entry["star"] = picojson::value(std::string("3"));
    return true;
  };
  EXPECT_TRUE(manager->updateOrInsertProjectsJson(7, "course1", star));
  EXPECT_TRUE(manager->updateOrInsertProjectsJson(8, "course1", star));
  // picojson::object is a sorted map, so members are written in alphabetical order whatever order
  // they were set in.
  EXPECT_EQ(readList("course1"), R"([{"id":"8","star":"3"},{"id":"7","name":"other","star":"3"}])");
}

TEST_F(PEProjectContentTest, ContentOperationsRunningAtOnceEachReadTheirOwnWorkingArchive) {
  PEProjectManager::setWorkerStarter(nullptr);
  writeArchive("course1-a.zip", {{"projects/project1000/project.json", R"({"from":"course"})"}});
  // Big enough that the copies and unpacking of the two overlap.
  Files samples;
  for (int i = 0; i < 200; ++i)
    samples["projects/project2000/characters/" + std::to_string(i) + ".png"] = "s";
  samples["projects/project2000/project.json"] = R"({"from":"samples"})";
  writeArchive("samples-a.zip", samples);
  useCourseArchives({halcytest::catalogueArchive(1000, "course1-a.zip", "")});
  PEProjectRef* course = ownProject(1000, "course1", "{}");

  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    // Each flag is written by one thread and read only after both joins, so no lock is needed.
    bool restored = false;
    bool installed = false;
    // One thread restores a single project while the other unpacks a different archive. If they
    // shared a working copy, one could read the other's archive or delete it in the middle of
    // unpacking. Ten rounds give the overlap more chances to happen.
    std::thread restore(
        [&] { restored = manager->restoreFromContentArchive("custom/course1-a.zip", course, ""); });
    std::thread install([&] { installed = PEProjectManager::unzipContentArchive("custom/samples-a.zip"); });
    restore.join();
    install.join();
    EXPECT_TRUE(restored);
    EXPECT_TRUE(installed);
    // The whole folder is compared, not just one file, so a stray samples file in the course
    // project would also fail.
    EXPECT_EQ(folderFiles(folderOf(1000, "course1")), (Files{{"project.json", R"({"from":"course"})"}}));
    EXPECT_EQ(readText(folderOf(2000, "samples") + "/project.json"), R"({"from":"samples"})");
    // 200 character images and project.json make 201 files; a smaller number would mean that
    // unpacking was cut short.
    EXPECT_EQ(folderFiles(folderOf(2000, "samples")).size(), 201u);
  }
  // Both operations must also clear away their working folders, or twenty runs would leave some
  // behind.
  EXPECT_EQ(workingFolders(), std::vector<std::string>{});
}

TEST_F(PEProjectContentTest, AnotherDataFolderGetsTheProjectAndTheUsersOwnFolderStays) {
  writeArchive("course1-a.zip", {{"projects/project1000/project.json", R"({"shipped":"1"})"}});
  useCourseArchives({halcytest::catalogueArchive(1000, "course1-a.zip", "")});
  PEProjectRef* course = ownProject(1000, "course1", R"({"child":"mine"})");
  const std::string other = halcytest::makeTemporaryFolder("other-user");
  // The project tells which content to take, and the last argument where to put it. The user's own
  // copy, changed to "mine", must therefore stay as it was.
  EXPECT_TRUE(manager->restoreFromContentArchive("custom/course1-a.zip", course, other));
  EXPECT_EQ(readText(other + "/projects/project1000/project.json"), R"({"shipped":"1"})");
  EXPECT_EQ(readText(folderOf(1000, "course1") + "/project.json"), R"({"child":"mine"})");
  // A missing archive and a null project are both reported as false.
  EXPECT_FALSE(manager->restoreFromContentArchive("custom/missing.zip", course, other));
  EXPECT_FALSE(manager->restoreFromContentArchive("custom/course1-a.zip", nullptr, other));
}

}  // namespace
}  // namespace projectstest
