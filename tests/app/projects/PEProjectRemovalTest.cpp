// Removing a project from its rows, list file, folder and snapshot, and
// copying one project folder over another, on real folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/projects/ContentFixture.h"
#include "support/FailingFolder.h"

namespace projectstest {
namespace {

namespace fs = std::filesystem;

// Each test lays out the places a project lives in (its folder, its row in the store, its entry in
// a JSON list and its snapshot), runs one operation to its end and reads those places back.
// removeNow and syncNow pass a callback to the manager and hand its Result back as a return value,
// so a test can check the outcome on the next line. The removal tests set a project beside
// neighbours or make one step fail, and then check that the places still agree with each other.
// The sync tests compare the destination folder file by file.
class PEProjectRemovalTest : public ContentTest {
 protected:
  Result removeNow(PEProjectRef* project) {
    return answerOf([&](auto callback) { return manager->removeProject(project, callback); });
  }

  Result syncNow(int sourceId, const std::string& sourceSelector, int destinationId,
                 const std::string& destinationSelector) {
    return answerOf([&](auto callback) {
      return manager->syncProject(sourceId, sourceSelector, destinationId, destinationSelector, callback);
    });
  }

  // The selector is looked up by name at the time of the call, so the "projects" selector has to
  // be in the store already. A failing ASSERT_TRUE ends this helper but not the calling test,
  // which would go on without the row.
  void addRow(int id) {
    PEProjectDatabase::Project row;
    row.id = id;
    row.name = "row";
    row.selector_id = store->findSelectorIdByName("projects");
    ASSERT_TRUE(store->insertProject(row));
  }
};

TEST_F(PEProjectRemovalTest, EveryEntryRowFolderAndSnapshotOfTheProjectGoAndTheRestStays) {
  PEProjectRef* project = ownProject(20000001);
  // The neighbour gets a folder, a row, a snapshot and an entry of its own, so a removal that
  // reaches too far shows up in whichever place it touched.
  ownProject(20000002);
  addRow(20000001);
  addRow(20000002);
  writeText(folderOf(20000001) + "/characters/1/image.png", "pixels");
  writeText(app()->getSnapshotPath(20000001), "zip");
  writeText(app()->getSnapshotPath(20000002), "zip");
  // Two entries of the id, entries whose id is missing or no text, and
  // further members of the root.
  writeList("projects", R"({"current_page":"2","projects":[{"id":"20000001","name":"a"},)"
                        R"({"id":"20000002","name":"b","star":"1"},{"name":"no id"},{"id":{"x":"1"}},)"
                        R"({"id":"20000001","name":"again"}],"title":"t"})");

  EXPECT_EQ(removeNow(project), PEProjectManager::OK);
  // Of the five entries, the two with id 20000001 go. The neighbour, the entry without an id and
  // the entry whose id is an object keep their order, and "current_page" and "title" survive
  // around them.
  EXPECT_EQ(readList("projects"),
            R"({"current_page":"2","projects":[{"id":"20000002","name":"b","star":"1"},)"
            R"({"name":"no id"},{"id":{"x":"1"}}],"title":"t"})");
  // A lookup that finds no row answers a project with id 0, so absence is checked through the id
  // and not through a null result.
  EXPECT_EQ(store->findProjectById(20000001).id, 0);
  EXPECT_EQ(store->findProjectById(20000002).id, 20000002);
  EXPECT_FALSE(fs::exists(folderOf(20000001)));
  EXPECT_TRUE(fs::exists(folderOf(20000002) + "/project.json"));
  EXPECT_FALSE(fs::exists(app()->getSnapshotPath(20000001)));
  EXPECT_TRUE(fs::exists(app()->getSnapshotPath(20000002)));
}

TEST_F(PEProjectRemovalTest, WhatIsMissingCountsAsRemoved) {
  // The handle is built by hand, because ownProject would also make the folder that has to be
  // missing here. The selector info is set by hand for the same reason.
  PEProjectRef* project = PEProjectRef::create(20000009, "gone");
  project->retain();
  projects.push_back(project);
  project->setSelectorInfo(manager->getSelectorInfo("projects"));
  EXPECT_EQ(removeNow(project), PEProjectManager::OK) << "no list, row, folder or snapshot";

  writeList("projects", R"([{"id":"20000001","name":"a"}])");
  EXPECT_EQ(removeNow(project), PEProjectManager::OK);
  EXPECT_EQ(readList("projects"), R"([{"id":"20000001","name":"a"}])")
      << "a list without the id is not rewritten";
}

TEST_F(PEProjectRemovalTest, AFolderThatCannotBeRemovedAnswersNotCreated) {
  PEProjectRef* project = ownProject(20000001);
  addRow(20000001);
  const std::string list = R"([{"id":"20000001","name":"a"}])";
  writeList("projects", list);
  writeText(app()->getSnapshotPath(20000001), "zip");
  // Declared outside the block because the folder is held only inside it: the checks below and the
  // second removal run after the hold has ended.
  Result result;
  {
    ScopedUndeletable held(folderOf(20000001));
    // Without the hold the removal would simply succeed and the checks for NOT_CREATED would fail
    // for the wrong reason, so the test is skipped.
    if (!held.held()) GTEST_SKIP() << "no folder can be made undeletable here";
    result = removeNow(project);
  }
  EXPECT_EQ(result, PEProjectManager::NOT_CREATED);
  // Exactly one folder must remain, under its old name or under a removed one. Which of the two
  // depends on whether the held folder could still be renamed, so both outcomes are accepted, each
  // with its own matching state of list, row and snapshot.
  const std::vector<std::string> names = platform::listDirectory(app()->getProjectsFolder("projects"));
  ASSERT_EQ(names.size(), 1u);
  if (names.front() == "project20000001") {
    // Not even moved out of the lists' reach: the project stays whole.
    EXPECT_TRUE(fs::exists(folderOf(20000001) + "/project.json"));
    EXPECT_EQ(readList("projects"), list);
    EXPECT_EQ(store->findProjectById(20000001).id, 20000001);
    EXPECT_TRUE(fs::exists(app()->getSnapshotPath(20000001)));
  } else {
    // Moved, but its files could not go: out of every list, and the
    // start-up repair removes the rest.
    EXPECT_TRUE(names.front().starts_with(".removed-project20000001.")) << names.front();
    EXPECT_EQ(readList("projects"), "[]");
    EXPECT_EQ(store->findProjectById(20000001).id, 0);
    EXPECT_FALSE(fs::exists(app()->getSnapshotPath(20000001)));
  }

  // Once it can, a second removal finishes the job.
  EXPECT_EQ(removeNow(project), PEProjectManager::OK);
  // This holds for both branches: a folder that kept its name is deleted now, and one already
  // moved away counts as removed.
  EXPECT_FALSE(fs::exists(folderOf(20000001)));
}

TEST_F(PEProjectRemovalTest, ARemovalInAFolderThatCannotBeWrittenChangesNothing) {
  PEProjectRef* project = ownProject(20000001);
  writeText(folderOf(20000001) + "/characters/1/image.png", "pixels");
  addRow(20000001);
  const std::string list = R"([{"id":"20000001","name":"a"}])";
  writeList("projects", list);
  writeText(app()->getSnapshotPath(20000001), "zip");
  // Taken before the attempt and compared as a whole afterwards, so a single file lost from a
  // nested folder such as characters/1 is noticed.
  const Files before = folderFiles(folderOf(20000001));
  Result result;
  {
    // Here the parent folder refuses, not the project's own. Renaming or deleting the project
    // folder needs write access to its parent, so the removal has to give up before it touches the
    // files, the list or the row.
    halcytest::FailingFolder failing(app()->getProjectsFolder("projects"),
                                     halcytest::FailingFolder::READ_ONLY);
    // An account that ignores folder permissions could still write here, and then nothing would be
    // tested.
    if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
    result = removeNow(project);
  }
  EXPECT_EQ(result, PEProjectManager::NOT_CREATED);
  // Listed, stored and whole: nothing the repair could bring back half made.
  EXPECT_EQ(folderFiles(folderOf(20000001)), before);
  EXPECT_EQ(readList("projects"), list);
  EXPECT_EQ(store->findProjectById(20000001).id, 20000001);
  EXPECT_TRUE(fs::exists(app()->getSnapshotPath(20000001)));
}

TEST_F(PEProjectRemovalTest, AListCutShortIsLeftAsItIsAndTheProjectStaysWhole) {
  PEProjectRef* project = ownProject(20000001);
  // The text ends inside the second id, so the document doesn't parse even though the entry to
  // remove is complete. Rewriting the list from what can be read would lose the second entry.
  const std::string broken = R"([{"id":"20000001","name":"a"},{"id":"200)";
  writeList("projects", broken);
  EXPECT_EQ(removeNow(project), PEProjectManager::NOT_CREATED);
  EXPECT_EQ(readList("projects"), broken);
  EXPECT_TRUE(fs::exists(folderOf(20000001) + "/project.json"));
  // Comparing the full listing also rules out a folder left under a ".removed-" name.
  EXPECT_EQ(platform::listDirectory(app()->getProjectsFolder("projects")),
            std::vector<std::string>{"project20000001"});
}

TEST_F(PEProjectRemovalTest, RemovingAWorkOfAnOnlineListDropsItsRowFromTheSharedStoreToo) {
  manager->setSelector("works");
  PEProjectRef* work = ownProject(30000005, "works");
  PEProjectDatabase* shared = app()->getSharedProjectDatabase();
  ASSERT_NE(shared, nullptr);
  // The same row goes into both stores. Its selector is left unset, since the checks below look
  // rows up by id alone.
  PEProjectDatabase::Project row;
  row.id = 30000005;
  row.name = "work";
  ASSERT_TRUE(shared->insertProject(row));
  ASSERT_TRUE(store->insertProject(row));
  writeList("works", R"({"projects":[{"id":"30000005","name":"work"}]})");
  EXPECT_EQ(removeNow(work), PEProjectManager::OK);
  EXPECT_EQ(shared->findProjectById(30000005).id, 0);
  EXPECT_EQ(store->findProjectById(30000005).id, 0);
  EXPECT_FALSE(fs::exists(folderOf(30000005, "works")));
  // The emptied array stays inside its root object, so the list keeps its shape.
  EXPECT_EQ(readList("works"), R"({"projects":[]})");
}

TEST_F(PEProjectRemovalTest, SyncCopiesOverNestedFoldersSkipsStampsAndKeepsWhatOnlyTheDestinationHas) {
  const std::string source = folderOf(30000007, "works");
  writeText(source + "/project.json", "new project");
  writeText(source + "/thumbnail.png", "new picture");
  // The two stamps, ending in ".lastModified" and ".time", sit next to files that are copied,
  // which shows that the ending decides and not the folder.
  writeText(source + "/thumbnail.png.lastModified", "stamp");
  writeText(source + "/project.json.time", "stamp");
  writeText(source + "/characters/3/1.png", "pose");
  writeText(source + "/characters/3/deeper/x.png", "deeper");
  const std::string destination = folderOf(20000004);
  writeText(destination + "/project.json", "old project");
  writeText(destination + "/project_backup.json", "backup");
  // characters/3 exists on both sides: 1.png has to arrive while 2.png stays, so folders are
  // merged and not replaced.
  writeText(destination + "/characters/3/2.png", "own pose");

  EXPECT_EQ(syncNow(30000007, "works", 20000004, "projects"), PEProjectManager::OK);
  // The comparison covers the whole folder, so a copied stamp would fail it as an unexpected file.
  EXPECT_EQ(folderFiles(destination), (Files{{"project.json", "new project"},
                                             {"thumbnail.png", "new picture"},
                                             {"project_backup.json", "backup"},
                                             {"characters/3/1.png", "pose"},
                                             {"characters/3/2.png", "own pose"},
                                             {"characters/3/deeper/x.png", "deeper"}}));
  EXPECT_EQ(readText(source + "/project.json"), "new project") << "the source stays";
}

TEST_F(PEProjectRemovalTest, SyncFromAMissingFolderMakesOnlyTheDestination) {
  // A missing source is no error: the answer is OK and the destination is created empty.
  EXPECT_EQ(syncNow(30000008, "works", 20000005, "projects"), PEProjectManager::OK);
  EXPECT_TRUE(fs::is_directory(folderOf(20000005)));
  EXPECT_TRUE(fs::is_empty(folderOf(20000005)));
}

TEST_F(PEProjectRemovalTest, SyncLeavesLinksInTheSourceBehind) {
  const std::string outside = halcytest::makeTemporaryFolder("outside");
  writeText(outside + "/secret.txt", "not the project's");
  const std::string source = folderOf(30000009, "works");
  writeText(source + "/project.json", "p");
  // One link leads to a folder and the other to a file, as a copy could follow either and bring in
  // content from outside the project.
  fs::create_directory_symlink(outside, source + "/linked");
  fs::create_symlink(outside + "/secret.txt", source + "/file-link");
  EXPECT_EQ(syncNow(30000009, "works", 20000006, "projects"), PEProjectManager::OK);
  EXPECT_EQ(folderFiles(folderOf(20000006)), (Files{{"project.json", "p"}}));
  // symlink_status looks at the link itself. A plain exists check follows links and would miss one
  // that was copied but points nowhere.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folderOf(20000006) + "/linked")));
}

TEST_F(PEProjectRemovalTest, AnAnswerGivenEarlyLeavesTheRemovalRunningAndItsEndCallsNothing) {
  PEProjectRef* project = ownProject(20000001);
  std::vector<Result> results;
  manager->removeProject(project, recordInto(results));
  // The callback is answered here while the removal's work is still held back. runHeld then lets
  // that work finish: the folder goes, and the count of one result shows that the callback isn't
  // called a second time.
  manager->emitOnResult(PEProjectManager::SUPERSEDED);
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::SUPERSEDED});
  runHeld();
  EXPECT_EQ(results.size(), 1u);
  EXPECT_FALSE(fs::exists(folderOf(20000001)));
}

}  // namespace
}  // namespace projectstest
