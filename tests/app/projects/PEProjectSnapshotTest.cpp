// Snapshots of a project, the backup copies of its project file, and
// restoring a project from its snapshot, its content archives or, for a work
// of the server, down to its picture; on real folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/projects/ContentFixture.h"

namespace projectstest {
namespace {

namespace fs = std::filesystem;

// Backups and restores answer through callbacks, and their workers are held by the fixture until a
// test lets them run. The helpers here start an operation, let it finish and return its answer, so
// most tests read as plain steps. Tests about overlapping or threaded work call the manager
// directly.
class PEProjectSnapshotTest : public ContentTest {
 protected:
  TextAnswer backupNow(PEProjectRef* project) {
    std::vector<TextAnswer> answers;
    EXPECT_TRUE(manager->backupProject(project, recordTextInto(answers)));
    // The held worker runs here, so the answer is in the vector by the next line.
    runHeld();
    EXPECT_EQ(answers.size(), 1u);
    // Without an answer the test has already failed above; this value keeps front() off an empty
    // vector and does not equal an OK answer.
    return answers.empty() ? TextAnswer{PEProjectManager::SUPERSEDED, ""} : answers.front();
  }

  Result restoreNow(PEProjectRef* project) {
    // Passes on the callback that answerOf supplies and returns the result it received.
    return answerOf([&](auto callback) { return manager->restoreProject(project, callback); });
  }

  // A course project as its archive installed it, then changed by the child.
  PEProjectRef* changedCourseProject(int id) {
    // The project file differs from the one in the archives and added.png is in none of them, so a
    // true restore must both replace and remove.
    PEProjectRef* project = ownProject(id, "course1", R"({"child":"changed"})");
    writeText(folderOf(id, "course1") + "/added.png", "the child's");
    return project;
  }

  // The archives below hold this project as projects/project1000, and the lists name it by the id
  // "1000".
  static constexpr int kCourseId = 1000;
};

// After the backup a file is changed, one is added and one is removed. A restore has to undo all
// three, so copying the snapshot over the existing folder would not be enough.
TEST_F(PEProjectSnapshotTest, ARestoreGivesExactlyTheSnapshotsFolderAndTheSnapshotStays) {
  PEProjectRef* project = ownProject(20000001);
  const std::string folder = folderOf(20000001);
  writeText(folder + "/characters/1/1.png", "pose");
  writeText(folder + "/thumbnail.png", "picture");
  const TextAnswer backup = backupNow(project);
  ASSERT_EQ(backup, (TextAnswer{PEProjectManager::OK, app()->getSnapshotPath(20000001)}));
  // Taken after the backup, because the backup itself writes project_backup.json into the folder
  // and the snapshot contains it.
  const Files snapshot = folderFiles(folder);
  EXPECT_EQ(snapshot.at("project_backup.json"), R"({"attributes":{"name":"mine"}})");

  writeText(folder + "/project.json", R"({"attributes":{"name":"changed"}})");
  writeText(folder + "/characters/2/1.png", "a new character");
  fs::remove(folder + "/thumbnail.png");
  // The second round restores from the same snapshot again, which would fail if the first had used
  // it up.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(restoreNow(project), PEProjectManager::OK);
    EXPECT_EQ(folderFiles(folder), snapshot);
    EXPECT_TRUE(fs::exists(backup.text));
    // The folder waits under this name during a restore; once the restore is done nothing may be
    // left there.
    EXPECT_FALSE(fs::exists(folder + ".restoring"));
  }
}

TEST_F(PEProjectSnapshotTest, ABackupTakesTheLanguageFileAsItsBackupAndMakesTheSnapshotsFolder) {
  // With Japanese set, project-ja.json is the project file in use and project.json is passed over.
  // The two differ in content, so the backup shows which one was read.
  app()->setLanguage(engine::LanguageType::JAPANESE);
  PEProjectRef* project = ownProject(20000002, "projects", R"({"lang":"plain"})");
  const std::string folder = folderOf(20000002);
  writeText(folder + "/project-ja.json", R"({"lang":"ja"})");
  // The snapshots folder must be missing at first, or the check after the backup would prove
  // nothing.
  ASSERT_FALSE(fs::exists(userdata() + "/snapshots"));
  ASSERT_EQ(backupNow(project).result, PEProjectManager::OK);
  EXPECT_TRUE(fs::is_directory(userdata() + "/snapshots"));
  EXPECT_EQ(readText(folder + "/project_backup.json"), R"({"lang":"ja"})");
  EXPECT_FALSE(fs::exists(folder + "/project_backup-ja.json")) << "a backup writes the plain backup name";
}

// Unlike backupProject, ensureProjectBackup puts the language into the backup's name and never
// replaces a copy that is there. Version 1 therefore survives the change to version 2.
TEST_F(PEProjectSnapshotTest, EnsuringABackupKeepsTheFirstCopyUnderTheLanguagesName) {
  PEProjectRef* project = ownProject(20000003, "projects", R"({"lang":"plain"})");
  const std::string folder = folderOf(20000003);
  writeText(folder + "/project-en.json", R"({"v":1})");
  EXPECT_TRUE(manager->ensureProjectBackup(project));
  EXPECT_EQ(readText(folder + "/project_backup-en.json"), R"({"v":1})");
  EXPECT_FALSE(fs::exists(folder + "/project_backup.json"));
  writeText(folder + "/project-en.json", R"({"v":2})");
  EXPECT_TRUE(manager->ensureProjectBackup(project));
  EXPECT_EQ(readText(folder + "/project_backup-en.json"), R"({"v":1})") << "the first copy stays";

  // This project has no language file, so the plain project file is copied to the plain backup
  // name.
  PEProjectRef* plain = ownProject(20000004, "projects", R"({"v":"plain"})");
  EXPECT_TRUE(manager->ensureProjectBackup(plain));
  EXPECT_EQ(readText(folderOf(20000004) + "/project_backup.json"), R"({"v":"plain"})");
  fs::remove(folderOf(20000004) + "/project.json");
  // The backup made two steps earlier still exists, yet the answer is false: a copy alone does not
  // do without the project file.
  EXPECT_FALSE(manager->ensureProjectBackup(plain)) << "no project file";
}

// A new snapshot is first written as a .part file beside the old one. When that fails, the old
// snapshot must be left byte for byte and the answer carries no path.
TEST_F(PEProjectSnapshotTest, AFailedBackupKeepsTheOlderSnapshotAndAnswersNotCreated) {
  PEProjectRef* project = ownProject(20000001);
  const TextAnswer first = backupNow(project);
  ASSERT_EQ(first.result, PEProjectManager::OK);
  const std::string older = readText(first.text);
  EXPECT_TRUE(manager->hasSnapshot(20000001));

  // A folder where the archive's working copy would go: nothing can be written.
  writeText(first.text + ".part/blocker", "x");
  // The project changes before the second backup, so a snapshot that had been replaced after all
  // would differ from the older text.
  writeText(folderOf(20000001) + "/project.json", R"({"attributes":{"name":"newer"}})");
  EXPECT_EQ(backupNow(project), (TextAnswer{PEProjectManager::NOT_CREATED, ""}));
  EXPECT_EQ(readText(first.text), older);
  platform::removeFile(first.text + ".part");
  // No backup was ever made for this id.
  EXPECT_FALSE(manager->hasSnapshot(20000009));
}

TEST_F(PEProjectSnapshotTest, ARestoreWithNothingToRestoreFromPutsTheFolderBackUntouched) {
  // The catalogue names an archive that does not exist, and its id is 1, so neither project below
  // has a source to restore from.
  useCourseArchives({halcytest::catalogueArchive(1, "missing.zip", "")});
  PEProjectRef* own = ownProject(20000001);
  writeText(folderOf(20000001) + "/characters/1/1.png", "pose");
  const Files before = folderFiles(folderOf(20000001));
  writeText(platform::getCachesPath("custom/copy.png"), "cached");
  // A restore moves the folder aside before it looks for a source, so a failure has to move it
  // back with the same files and leave no .restoring folder.
  EXPECT_EQ(restoreNow(own), PEProjectManager::NOT_FOUND);
  EXPECT_EQ(folderFiles(folderOf(20000001)), before);
  EXPECT_FALSE(fs::exists(folderOf(20000001) + ".restoring"));

  PEProjectRef* course = changedCourseProject(kCourseId);
  const Files courseBefore = folderFiles(folderOf(kCourseId, "course1"));
  EXPECT_EQ(restoreNow(course), PEProjectManager::NOT_FOUND) << "its archive is not among the resources";
  EXPECT_EQ(folderFiles(folderOf(kCourseId, "course1")), courseBefore);
}

TEST_F(PEProjectSnapshotTest, ARestoreCutShortEarlierGetsItsFolderBackFirst) {
  PEProjectRef* project = ownProject(20000001);
  const std::string folder = folderOf(20000001);
  // Puts the project in the state a restore leaves when it stops halfway: no folder under its own
  // name, and its files under .restoring.
  fs::rename(folder, folder + ".restoring");
  // There is still no snapshot, so the answer is NOT_FOUND. The folder must be moved back all the
  // same, or the child's project would stay out of reach.
  EXPECT_EQ(restoreNow(project), PEProjectManager::NOT_FOUND);
  EXPECT_EQ(readText(folder + "/project.json"), R"({"attributes":{"name":"mine"}})");
  EXPECT_FALSE(fs::exists(folder + ".restoring"));
}

// A work can be fetched from the server again, so restoring one means dropping its content. It
// needs no snapshot or archive and answers OK.
TEST_F(PEProjectSnapshotTest, ASharedWorkKeepsOnlyItsPictureAndNoLongerCountsItsSize) {
  manager->setSelector("works");
  PEProjectRef* work = ownProject(30000005, "works");
  const std::string folder = folderOf(30000005, "works");
  writeText(folder + "/thumbnail.png", "picture");
  writeText(folder + "/characters/1/1.png", "pose");
  writeText(folder + "/backgrounds/1.png", "backdrop");
  writeText(folder + "/other.txt", "x");
  PEProjectDatabase::Project row;
  row.id = 30000005;
  row.name = "work";
  // The size is counted in the shared database and in the store. Both get 40 so that the reset to
  // 0 can be seen in each.
  PEProjectDatabase* shared = app()->getSharedProjectDatabase();
  ASSERT_TRUE(shared->insertProject(row));
  ASSERT_TRUE(store->insertProject(row));
  ASSERT_TRUE(shared->updateProjectKbytes(30000005, 40));
  ASSERT_TRUE(store->updateProjectKbytes(30000005, 40));

  EXPECT_EQ(restoreNow(work), PEProjectManager::OK);
  EXPECT_EQ(folderFiles(folder), (Files{{"thumbnail.png", "picture"}}));
  // The direct listing shows that the characters and backgrounds folders themselves are gone, not
  // just the files in them.
  EXPECT_EQ(platform::listDirectory(folder), std::vector<std::string>{"thumbnail.png"});
  EXPECT_EQ(shared->countKbytesInRange(30000005, 30000005), 0);
  EXPECT_EQ(store->countKbytesInRange(30000005, 30000005), 0);

  // A work whose folder is gone only has its size reset.
  platform::removeFile(folderOf(30000006, "works"));
  // The handle is made by hand because ownProject would write a project file and with it the
  // folder that has to be missing.
  PEProjectRef* gone = PEProjectRef::create(30000006, "gone");
  gone->retain();
  projects.push_back(gone);
  gone->setSelectorInfo(manager->getSelectorInfo("works"));
  EXPECT_EQ(restoreNow(gone), PEProjectManager::OK);
  // A restore must not create an empty folder for a work that has none.
  EXPECT_FALSE(fs::exists(folderOf(30000006, "works")));
}

TEST_F(PEProjectSnapshotTest, ACourseProjectComesBackFromItsArchiveWithItsListEntry) {
  writeArchive("course1-a.zip",
               {{"projects/project1000/project.json", R"({"shipped":"1"})"},
                {"projects/project1000/characters/1/1.png", "pose"},
                {"course1.json", R"({"projects":[{"id":"1000","name":"Walk","lesson":"1"}]})"}});
  useCourseArchives({halcytest::catalogueArchive(kCourseId, "course1-a.zip", "")});
  PEProjectRef* project = changedCourseProject(kCourseId);
  makeProjectFolder(7, "course1");
  // The entry has a new name and a star that the archive's entry does not have. After the restore
  // the name is "Walk" again, lesson is back and star is gone, while the entry with id 7 keeps its
  // content and its first place.
  writeList("course1",
            R"({"projects":[{"id":"7","name":"other"},{"id":"1000","name":"Renamed","star":"3"}]})");
  writeText(platform::getCachesPath("custom/copy.png"), "cached");

  EXPECT_EQ(restoreNow(project), PEProjectManager::OK);
  // Comparing the whole folder also shows that added.png is gone.
  EXPECT_EQ(folderFiles(folderOf(kCourseId, "course1")),
            (Files{{"project.json", R"({"shipped":"1"})"}, {"characters/1/1.png", "pose"}}));
  // Every member of the entry is the archive's; the list's other entries stay.
  EXPECT_EQ(readList("course1"),
            R"({"projects":[{"id":"7","name":"other"},{"id":"1000","lesson":"1","name":"Walk"}]})");
  // Cached copies of the project's old pictures would outlive the restore, so the custom cache is
  // dropped with it.
  EXPECT_FALSE(fs::exists(platform::getCachesPath("custom")));
  EXPECT_EQ(workingFolders(), std::vector<std::string>{}) << "no working copy stays behind";
  EXPECT_FALSE(fs::exists(folderOf(kCourseId, "course1") + ".org"));
}

TEST_F(PEProjectSnapshotTest, AnEntryMissingFromTheListComesFirstFromTheListFileOfAContentEntry) {
  writeArchive("course1-a.zip",
               {{"projects/project1000/project.json", R"({"shipped":"1"})"},
                {"lists/a.json", R"([{"id":"999","name":"x"},{"id":"1000","name":"Walk"}])"}});
  // The first archive cannot be found, so the search has to go on to the second. Its last argument
  // names the file in the archive that holds the list.
  useCourseArchives({halcytest::catalogueArchive(1, "none.zip", ""),
                     halcytest::catalogueArchive(kCourseId, "course1-a.zip", "lists/a.json")});
  PEProjectRef* project = changedCourseProject(kCourseId);
  makeProjectFolder(7, "course1");
  writeList("course1", R"([{"id":"7","name":"other"}])");
  EXPECT_EQ(restoreNow(project), PEProjectManager::OK);
  // Only the entry with id 1000 is taken over, not the 999 beside it. It had no place in the list
  // before, so it goes to the front, and the list stays a bare array.
  EXPECT_EQ(readList("course1"), R"([{"id":"1000","name":"Walk"},{"id":"7","name":"other"}])");
}

// An archive that opens but lacks the project counts as no source. The child's folder comes back,
// and project1001 is not unpacked on the side.
TEST_F(PEProjectSnapshotTest, AnArchiveWithoutTheProjectKeepsThePreviousFolder) {
  writeArchive("course1-a.zip", {{"projects/project1001/project.json", "{}"}});
  useCourseArchives({halcytest::catalogueArchive(1001, "course1-a.zip", "")});
  PEProjectRef* project = changedCourseProject(kCourseId);
  const Files before = folderFiles(folderOf(kCourseId, "course1"));
  EXPECT_EQ(restoreNow(project), PEProjectManager::NOT_FOUND);
  EXPECT_EQ(folderFiles(folderOf(kCourseId, "course1")), before);
  EXPECT_FALSE(fs::exists(folderOf(kCourseId, "course1") + ".org"));
  EXPECT_FALSE(fs::exists(folderOf(1001, "course1"))) << "only the project's own folder is unpacked";
}

TEST_F(PEProjectSnapshotTest, ProjectsWhoseIdsShareTheirFirstDigitsRestoreApart) {
  // "projects/project1000" is also the beginning of "projects/project10001", so a plain comparison
  // of beginnings would unpack both projects.
  writeArchive("course1-a.zip", {{"projects/project1000/project.json", R"({"id":"1000"})"},
                                 {"projects/project10001/project.json", R"({"id":"10001"})"}});
  useCourseArchives({halcytest::catalogueArchive(kCourseId, "course1-a.zip", "")});
  PEProjectRef* project = changedCourseProject(kCourseId);
  EXPECT_EQ(restoreNow(project), PEProjectManager::OK);
  EXPECT_EQ(readText(folderOf(kCourseId, "course1") + "/project.json"), R"({"id":"1000"})");
  EXPECT_FALSE(fs::exists(folderOf(10001, "course1")));

  PEProjectRef* other = ownProject(10001, "course1", R"({"child":"changed"})");
  // The longer id is restored from the same archive, although the catalogue lists it under 1000.
  // The last check shows that project 1000 is left as it was.
  EXPECT_EQ(restoreNow(other), PEProjectManager::OK);
  EXPECT_EQ(folderFiles(folderOf(10001, "course1")), (Files{{"project.json", R"({"id":"10001"})"}}));
  EXPECT_EQ(readText(folderOf(kCourseId, "course1") + "/project.json"), R"({"id":"1000"})");
}

// Both sources exist here. The archive would bring back {"shipped":"1"}, while the snapshot holds
// the child's changed project, so the folder tells which was used.
TEST_F(PEProjectSnapshotTest, ASnapshotComesBeforeTheContentArchives) {
  writeArchive("course1-a.zip", {{"projects/project1000/project.json", R"({"shipped":"1"})"}});
  useCourseArchives({halcytest::catalogueArchive(kCourseId, "course1-a.zip", "")});
  PEProjectRef* project = changedCourseProject(kCourseId);
  ASSERT_EQ(backupNow(project).result, PEProjectManager::OK);
  const Files snapshot = folderFiles(folderOf(kCourseId, "course1"));
  writeText(folderOf(kCourseId, "course1") + "/later.png", "later");
  EXPECT_EQ(restoreNow(project), PEProjectManager::OK);
  EXPECT_EQ(folderFiles(folderOf(kCourseId, "course1")), snapshot);
}

// A failed restore must touch neither the list entry nor the database row, or the project would
// vanish from the app though its folder is still there.
TEST_F(PEProjectSnapshotTest, ARestoredProjectKeepsItsRowAndAnUnrestoredOneKeepsItsEntry) {
  useCourseArchives({});
  PEProjectRef* project = ownProject(20000001);
  writeList("projects", R"([{"id":"20000001","name":"mine"}])");
  manager->setSelector("projects");
  // The row comes from the list through this sync, so the list has to be written first.
  manager->syncDatabase("projects");
  ASSERT_EQ(store->findProjectById(20000001).id, 20000001);
  EXPECT_EQ(restoreNow(project), PEProjectManager::NOT_FOUND);
  EXPECT_EQ(readList("projects"), R"([{"id":"20000001","name":"mine"}])");
  EXPECT_EQ(store->findProjectById(20000001).id, 20000001);
}

TEST_F(PEProjectSnapshotTest, ASecondRestoreSupersedesTheFirstAndBothWorkersRunToTheEnd) {
  PEProjectRef* first = ownProject(20000001);
  PEProjectRef* second = ownProject(20000002);
  ASSERT_EQ(backupNow(first).result, PEProjectManager::OK);
  ASSERT_EQ(backupNow(second).result, PEProjectManager::OK);
  writeText(folderOf(20000001) + "/later.png", "later");
  writeText(folderOf(20000002) + "/later.png", "later");
  std::vector<Result> older, newer;
  manager->restoreProject(first, recordInto(older));
  manager->restoreProject(second, recordInto(newer));
  // The second call answers the first callback at once; no worker has run yet.
  EXPECT_EQ(older, std::vector<Result>{PEProjectManager::SUPERSEDED});
  runHeld();
  EXPECT_EQ(older.size(), 1u);
  EXPECT_EQ(newer, std::vector<Result>{PEProjectManager::OK});
  // Superseding takes away the answer and not the work: a restore stopped halfway would leave its
  // folder moved aside.
  EXPECT_FALSE(fs::exists(folderOf(20000001) + "/later.png")) << "the superseded restore ran all the same";
  EXPECT_FALSE(fs::exists(folderOf(20000002) + "/later.png"));
}

TEST_F(PEProjectSnapshotTest, ARestoreOnARealThreadAnswersOnTheMainThread) {
  // Clears the fixture's starter, which holds workers back, so the work runs on a thread of its
  // own and runHeld has nothing to run.
  PEProjectManager::setWorkerStarter(nullptr);
  PEProjectRef* project = ownProject(20000001);
  std::vector<TextAnswer> backups;
  manager->backupProject(project, recordTextInto(backups));
  // The answer comes in while this thread drains its queue, so the test has to keep draining until
  // the vector is filled.
  ASSERT_TRUE(drainUntil([&] { return !backups.empty(); }));
  writeText(folderOf(20000001) + "/later.png", "later");
  std::vector<Result> results;
  const std::thread::id mainThread = std::this_thread::get_id();
  manager->restoreProject(project, [&](Result result) {
    // The worker must hand its result over to the main thread, since callbacks may touch state
    // that belongs there.
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    results.push_back(result);
  });
  ASSERT_TRUE(drainUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::OK});
  EXPECT_FALSE(fs::exists(folderOf(20000001) + "/later.png"));
}

}  // namespace
}  // namespace projectstest
