/*
 * Checks how a selector's list file on disk is turned into rows of the project database, and when
 * that file itself is rewritten. Most tests make some project folders, write a list by hand, sync
 * it, and compare both the rows and the text of the file. The folders matter, because an entry
 * whose folder is missing is dropped from the list unless a restore is running. The last test goes
 * through the manager instead of the store, which also fills the database shared by all users.
 */
#include <gtest/gtest.h>

#include "app/projects/DatabaseFiles.h"
#include "app/projects/ProjectsFixture.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectListFile.h"
#include "utils/PETimeUtils.h"

namespace projectstest {
namespace {

class PEProjectDatabaseSyncTest : public ProjectsTest {
 protected:
  // Goes straight to the store, so the shared database is not touched. That part needs the
  // manager's syncDatabase.
  void sync(const std::string& selector) { store->sync(std::vector<std::string>{selector}); }
};

// Nothing has to be dropped here, so the file must not be written again, not even to turn its
// numbers into texts.
TEST_F(PEProjectDatabaseSyncTest, ASoundListIsReadIntoRowsAndLeftByteForByte) {
  // Fixes the day stored with each row; of 20210102-090000 only 20210102 ends up in the date
  // column.
  setMockTime("20210102-090000");
  makeProjectFolder(1001, "course1");
  makeProjectFolder(1002, "course1");
  // Numbers and flags as JSON scalars are read as texts.
  const std::string list =
      R"({"projects":[{"id":1001,"name":{"en":"Walk","ja":"あるく"},"star":2,"originalProjectId":"5",)"
      R"("sharedProjectId":"30000009","liked":true,"contestBarcode":"490","project_token":"t1"},)"
      R"({"id":"1002","name":"Run"}],"title":"kept"})";
  // The entries mix types on purpose: an id as number 1001 and as text "1002", a star as a number,
  // a flag as true that is stored as 1, and a name per language of which the English one is taken.
  writeList("course1", list);
  sync("course1");
  EXPECT_EQ(readList("course1"), list);
  const PEProjectDatabase::Project walk = store->findProjectById(1001);
  EXPECT_EQ(walk.name, "Walk");
  EXPECT_EQ(walk.selector_id, store->findSelectorIdByName("course1"));
  EXPECT_EQ(walk.star, 2);
  EXPECT_EQ(walk.original_id, 5);
  EXPECT_EQ(walk.shared_id, 30000009);
  EXPECT_EQ(walk.liked, 1);
  EXPECT_EQ(walk.contest_barcode, "490");
  EXPECT_EQ(walk.project_token, "t1");
  EXPECT_EQ(store->countProjectsInSelector("course1"), 2);
  // DISTINCT folds both rows into one value, so a single result means that they carry the same
  // date.
  EXPECT_EQ(readColumn(PEProjectDatabase::getPath(store->getFolder()), "SELECT DISTINCT date FROM projects"),
            std::vector<std::string>{"20210102"});
}

// Only 1001 has a folder. The other four fail in different ways: no folder with a name, no folder
// without a name, no id, and an element that is not an object.
TEST_F(PEProjectDatabaseSyncTest, EntriesThatCannotBeListedAreDroppedWithOneRewrite) {
  makeProjectFolder(1001, "course1");
  writeList("course1",
            R"([{"id":"1001","name":"ok"},{"id":"1002","name":"no folder"},{"id":"1003"},)"
            R"({"name":"no id"},"not an entry"])");
  sync("course1");
  // Every scalar of the rewritten file is a text.
  EXPECT_EQ(readList("course1"), R"([{"id":"1001","name":"ok"}])");
  EXPECT_EQ(store->countProjects(), 1);
}

// The second sync finds id 1001 already stored, so it must change the row in place: star goes from
// 1 to 3 and the date moves to the day of the second sync.
TEST_F(PEProjectDatabaseSyncTest, AnEntryAlreadyStoredIsUpdatedAndDatedToday) {
  makeProjectFolder(1001, "course1");
  writeList("course1", R"([{"id":"1001","name":"old","star":"1"}])");
  setMockTime("20200101-000000");
  sync("course1");
  writeList("course1", R"([{"id":"1001","name":"new","star":"3","project_token":"tk"}])");
  setMockTime("20200202-000000");
  sync("course1");
  const PEProjectDatabase::Project row = store->findProjectById(1001);
  EXPECT_EQ(row.name, "new");
  EXPECT_EQ(row.star, 3);
  EXPECT_EQ(row.project_token, "tk");
  EXPECT_EQ(readColumn(PEProjectDatabase::getPath(store->getFolder()), "SELECT date FROM projects"),
            std::vector<std::string>{"20200202"});
  // The sync only adds and updates: a row whose entry is gone stays.
  writeList("course1", "[]");
  sync("course1");
  EXPECT_EQ(store->countProjects(), 1);
}

// A missing file leaves no trace, not even a selector row. An empty file counts as a list without
// projects, so the selector is stored.
TEST_F(PEProjectDatabaseSyncTest, MissingAndEmptyListFiles) {
  sync("samples");
  EXPECT_EQ(store->findSelectorIdByName("samples"), 0);
  writeList("samples", "");
  sync("samples");
  EXPECT_GT(store->findSelectorIdByName("samples"), 0);
  EXPECT_EQ(store->countProjects(), 0);
}

// The text breaks off inside the third entry. Rows for the readable part, or a rewrite because
// 1002 has no folder, would turn a damaged list into a shorter one and lose entries for good.
TEST_F(PEProjectDatabaseSyncTest, ADamagedListIsNeitherReadNorRewritten) {
  makeProjectFolder(1001, "course1");
  const std::string damaged = R"([{"id":"1001","name":"ok"},{"id":"1002","name":"no folder"},{"id":)";
  writeList("course1", damaged);
  sync("course1");
  EXPECT_EQ(readList("course1"), damaged);
  EXPECT_EQ(store->countProjects(), 0);
}

// All but 1004 have folders. An array as the star or inside the name can't be stored in a row, but
// that is no reason to take the entry from the user's list. Dropping 1004 forces a rewrite, which
// shows that the odd members survive it unchanged.
TEST_F(PEProjectDatabaseSyncTest, AnEntryWithAMemberOfAnUnknownTypeGetsNoRowButStays) {
  makeProjectFolder(1001, "course1");
  makeProjectFolder(1002, "course1");
  makeProjectFolder(1003, "course1");
  writeList("course1",
            R"([{"id":"1001","name":"ok"},{"id":"1002","name":"odd","star":["3"]},)"
            R"({"id":"1003","name":{"en":["x"]}},{"id":"1004","name":"gone"}])");
  sync("course1");
  EXPECT_EQ(store->findProjectById(1001).id, 1001);
  EXPECT_EQ(store->findProjectById(1002).id, 0);
  EXPECT_EQ(store->findProjectById(1003).id, 0);
  // Only the entry without a folder left the file.
  EXPECT_EQ(readList("course1"),
            R"([{"id":"1001","name":"ok"},{"id":"1002","name":"odd","star":["3"]},{"id":"1003","name":{"en":["x"]}}])");
}

// During a restore the list can arrive before its folders, so a missing folder proves nothing yet.
// Once endRestore is called, the same file and the same sync drop the entry.
TEST_F(PEProjectDatabaseSyncTest, WhileARestoreRunsEntriesWithoutFoldersAreKept) {
  const std::string list = R"([{"id":"1001","name":"not yet unzipped"}])";
  writeList("course1", list);
  PEProjectListFile::beginRestore("course1");
  sync("course1");
  EXPECT_EQ(readList("course1"), list);
  PEProjectListFile::endRestore("course1");
  sync("course1");
  EXPECT_EQ(readList("course1"), "[]");
}

TEST_F(PEProjectDatabaseSyncTest, TheOnlineListsAlsoFillTheSharedStore) {
  makeProjectFolder(30000001, "works");
  writeList("works", R"([{"id":"30000001","name":"shared work"}])");
  // Works are online projects, so one call must write the row to both the user's store and the
  // shared one.
  manager->syncDatabase("works");
  PEProjectDatabase* shared = app()->getSharedProjectDatabase();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->findProjectById(30000001).name, "shared work");
  EXPECT_EQ(store->findProjectById(30000001).name, "shared work");
  // The works folder is shared by all users and fanned out by id.
  EXPECT_EQ(app()->getProjectFolder(30000001, "works"),
            PEUser::getSharedUserDataFolder() + "/works/30/00/00/project30000001");
  // Clearing the cache has to take rows and folders together. A row left in either store would
  // point to a project that is gone from disk.
  app()->deleteOnlineProjectCache();
  EXPECT_EQ(shared->findProjectById(30000001).id, 0);
  EXPECT_EQ(store->findProjectById(30000001).id, 0);
  EXPECT_FALSE(platform::isDirectory(PEUser::getSharedUserDataFolder() + "/works"));
}

}  // namespace
}  // namespace projectstest
