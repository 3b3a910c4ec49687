// The own-projects repair on real folders: rows and own works entries rebuilt
// from whichever place holds them, run on a thread the test starts and waits
// for, as the welcome screen does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>
#include <thread>
#include <vector>

#include "app/projects/ProjectsFixture.h"
#include "projects/PEProjectRef.h"

namespace projectstest {
namespace {

// The tests put folders, rows and list entries in disagreement with each other, run the repair
// once and compare what it leaves. ensureMine runs on a worker thread that is joined before
// anything is read, so the checks see a finished repair. A project's details can come from its
// list entry, its row or its project.json, and the tests fix which source wins when one of them is
// missing. Others plant the remains of interrupted work, or a damaged list or store, and check
// what is deleted, rebuilt or left untouched.
class PEProjectRepairTest : public ProjectsTest {
 protected:
  void repair() {
    std::thread worker([this] { manager->ensureMine(); });
    worker.join();
  }

  // The default file has empty attributes, so a name found after the repair must come from the
  // entry, the row or the id.
  void ownFolder(int id, const std::string& projectJson = R"({"attributes":{}})") {
    writeText(app()->getProjectFolder(id, "projects") + "/project.json", projectJson);
  }

  // A selector id below 1 means the selector isn't stored yet, so it is inserted first and the row
  // can refer to it. Zero for originalId or sharedId stands for none.
  void addRow(int id, const std::string& name, int originalId, int sharedId) {
    if (store->findSelectorIdByName("projects") < 1) store->insertSelector("projects");
    PEProjectDatabase::Project row;
    row.id = id;
    row.name = name;
    row.selector_id = store->findSelectorIdByName("projects");
    row.original_id = originalId;
    row.shared_id = sharedId;
    ASSERT_TRUE(store->insertProject(row));
  }
};

TEST_F(PEProjectRepairTest, WhatARemovalOrACopyCutShortLeftIsRemovedAndNeverListed) {
  // A removal killed while it deleted: the entry and the row had gone, the
  // folder was half deleted under its removed name. A copy and an import
  // killed while they wrote their folder under its partial name.
  const std::string projects = app()->getProjectsFolder("projects");
  const std::string leftovers[] = {".removed-project20000001.Ab12Cd", ".partial-project20000002.Ef34Gh",
                                   ".partial-project20000003.Ij56Kl"};
  for (const std::string& name : leftovers) {
    // Each leftover holds a readable project.json with a name. A repair that judged folders by
    // their content alone would list it as "half".
    writeText(projects + "/" + name + "/project.json", R"({"attributes":{"name":"half"},"characters":[{}]})");
  }
  ownFolder(20000004, R"({"attributes":{"name":"kept"}})");
  writeList("projects", R"([{"id":"20000004","name":"kept"}])");
  // This project has its folder, entry and row, so the repair has nothing to add and must leave it
  // alone.
  addRow(20000004, "kept", 0, 0);

  repair();
  EXPECT_EQ(platform::listDirectory(projects), std::vector<std::string>{"project20000004"});
  EXPECT_EQ(readList("projects"), R"([{"id":"20000004","name":"kept"}])");
  for (int id : {20000001, 20000002, 20000003}) EXPECT_EQ(store->findProjectById(id).id, 0) << id;
}

TEST_F(PEProjectRepairTest, FoldersAKillLeftAmongTheServersWorksAndInTheCacheAreRemovedOnlyWhenOld) {
  // A download of a server work killed while it unpacked (by this build or
  // an older one), a removal of a server work and of a player killed while
  // they deleted; the same names made by this run stay, as a copy or a
  // removal may be writing them now.
  const std::string works = app()->getProjectsFolder("works");
  const std::string fanOut = app()->getProjectFolder(30012345, "works");
  // Cutting the path at its last slash gives the folder that holds the work, so leftovers can be
  // planted beside a work as well as directly in the works folder.
  const std::string besideWork = fanOut.substr(0, fanOut.find_last_of('/'));
  // Age and place both count. The two rows under savedata are old and still stay, because they lie
  // inside a work, while a fresh folder stays even with a leftover's name.
  const struct {
    std::string folder;
    bool old;
    bool removed;
  } folders[] = {
      {besideWork + "/.partial-project30012345.Ab12Cd", true, true},
      {besideWork + "/.removed-project30012346.Ef34Gh", true, true},
      {works + "/.partial-project30000001.Ij56Kl", true, true},
      {platform::getCachesPath(".removed-kita.2026-12-01 10:00:00"), true, true},
      {besideWork + "/.partial-project30012347.Mn78Op", false, false},
      {platform::getCachesPath(".removed-hana.2026-12-02 10:00:00"), false, false},
      // Where older builds unpacked a download beside the work.
      {fanOut + ".unpacking", true, true},
      {besideWork + "/project30012348.unpacking", false, false},
      // A work's own folders are the work's, whatever their names.
      {fanOut + "/savedata/.partial-score", true, false},
      {fanOut + "/savedata/project1.unpacking", true, false},
  };
  const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& f : folders) {
    writeText(f.folder + "/project.json", R"({"attributes":{"name":"half"}})");
    // The time is set after the file is written, because creating a file inside a folder renews
    // the folder's own time.
    if (f.old) std::filesystem::last_write_time(f.folder, anHourAgo);
  }
  writeText(fanOut + "/project.json", R"({"attributes":{"name":"shared"}})");

  repair();
  for (const auto& f : folders) EXPECT_EQ(std::filesystem::exists(f.folder), !f.removed) << f.folder;
  EXPECT_TRUE(std::filesystem::exists(fanOut + "/project.json")) << "a server work went with the leftovers";
}

// Without an entry or a row, project.json is the one source left. A plain name such as "Cat" goes
// into the entry under "en" and into the row as text. A missing name is made from the id, so
// 20000006 gives "project6", and a missing origin becomes 10000300. In the last case
// "disableShare":"1" reaches the entry but "disableAllowRemix":"yes" does not, and of the two
// names only the English one is kept.
TEST_F(PEProjectRepairTest, AFolderWithNeitherRowNorEntryGetsBothFromItsAttributes) {
  const struct {
    int id;
    std::string projectJson;
    std::string name;
    int originalId;
    std::string entry;
  } cases[] = {
      {20000005, R"({"attributes":{"name":"Cat"}})", "Cat", 10000300,
       R"({"id":"20000005","name":{"en":"Cat"},"originalProjectId":"10000300"})"},
      {20000006, R"({"attributes":{}})", "project6", 10000300,
       R"({"id":"20000006","name":{"en":"project6"},"originalProjectId":"10000300"})"},
      {20000007,
       R"({"attributes":{"name":{"en":"Dog","ja":"いぬ"},"originalProjectId":"1005","disableShare":"1",)"
       R"("disableAllowRemix":"yes","start_at":"100","end_at":"200"}})",
       "Dog", 1005,
       R"({"disableShare":"1","end_at":"200","id":"20000007","name":{"en":"Dog"},"originalProjectId":"1005",)"
       R"("start_at":"100"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    writeList("projects", "[]");
    ownFolder(c.id, c.projectJson);
    repair();
    const PEProjectDatabase::Project row = store->findProjectById(c.id);
    EXPECT_EQ(row.id, c.id);
    EXPECT_EQ(row.name, c.name);
    EXPECT_EQ(row.original_id, c.originalId);
    EXPECT_EQ(row.selector_id, store->findSelectorIdByName("projects"));
    // The list must hold exactly one entry, so nothing from an earlier case may come back. Its
    // keys are in alphabetical order, the order in which picojson keeps the members of an object.
    EXPECT_EQ(readList("projects"), "[" + c.entry + "]");
    // The next case starts from its own folder alone.
    platform::removeFile(app()->getProjectFolder(c.id, "projects"));
  }
}

TEST_F(PEProjectRepairTest, AnEntryWithoutARowGivesTheRowItsNameAndOrigin) {
  // Every folder carries the same name, so a row called "Listed" can only have got that from its
  // entry, and "Own name" shows a fall back to the folder.
  ownFolder(20000005, R"({"attributes":{"name":"Own name"}})");
  ownFolder(20000006, R"({"attributes":{"name":"Own name"}})");
  ownFolder(20000007, R"({"attributes":{"name":"Own name"}})");
  writeList(
      "projects",
      R"([{"id":"20000005","name":"Listed","star":"2"},)"
      R"({"id":"20000006","name":{"en":"Per","ja":"語"},"originalProjectId":"1003","sharedProjectId":"30000009"},)"
      R"({"id":"20000007","originalProjectId":"1004"}])");
  repair();
  EXPECT_EQ(store->findProjectById(20000005).name, "Listed");
  // The entry names no origin, so the default 10000300 goes into the row here and into the entry
  // below. The origins 1003 and 1004 are taken over as they stand.
  EXPECT_EQ(store->findProjectById(20000005).original_id, 10000300);
  EXPECT_EQ(store->findProjectById(20000006).name, "Own name") << "names per language are no text";
  EXPECT_EQ(store->findProjectById(20000006).original_id, 1003);
  EXPECT_EQ(store->findProjectById(20000006).shared_id, 30000009);
  EXPECT_EQ(store->findProjectById(20000007).name, "Own name");
  EXPECT_EQ(store->findProjectById(20000007).original_id, 1004);
  // Only the origin is added and a name that was no text replaced.
  EXPECT_EQ(readList("projects"),
            R"([{"id":"20000005","name":"Listed","originalProjectId":"10000300","star":"2"},)"
            R"({"id":"20000006","name":"Own name","originalProjectId":"1003","sharedProjectId":"30000009"},)"
            R"({"id":"20000007","name":"Own name","originalProjectId":"1004"}])");
}

TEST_F(PEProjectRepairTest, ARowWithoutAnEntryGetsAnEntryFirstWithItsPositiveIds) {
  ownFolder(20000003);
  ownFolder(20000004);
  // Both ids are positive, so both reach the entry. The zeros of the next row lead to an entry
  // without those keys, not to keys with the value "0".
  addRow(20000003, "Three", 1002, 30000005);
  addRow(20000004, "Four", 0, 0);
  writeList("projects", R"({"projects":[{"id":"20000001","name":"older"}],"title":"t"})");
  ownFolder(20000001);
  addRow(20000001, "older", 0, 0);
  repair();
  // New entries go above the older one, with the higher id first: 20000004, 20000003, then
  // 20000001. A name taken from a row is written as plain text, unlike one taken from
  // project.json, and the root keeps its "title".
  EXPECT_EQ(readList("projects"),
            R"({"projects":[{"id":"20000004","name":"Four"},)"
            R"({"id":"20000003","name":"Three","originalProjectId":"1002","sharedProjectId":"30000005"},)"
            R"({"id":"20000001","name":"older"}],"title":"t"})");
}

TEST_F(PEProjectRepairTest, AssignmentsFoldersWithoutAFileAndFoldersOfOthersAreSkipped) {
  ownFolder(20000001);
  // The assignment file is the one thing that sets this folder apart from a project that would be
  // repaired.
  writeText(app()->getProjectFolder(20000001, "projects") + "/assignment.json", "{}");
  makeProjectFolder(20000002);
  ownFolder(1005);
  // The name starts like a project's but "2x" is no number, so no id can be read from it.
  writeText(userdata() + "/projects/project2x/project.json", "{}");
  writeText(userdata() + "/projects/other/project.json", "{}");
  writeText(userdata() + "/projects/project20000009.zip", "not a folder");
  // 19999999 lies just under the ids of own projects, so it tests the lower edge. Neither entry
  // has a row, and neither may get one.
  const std::string list = R"([{"id":"1005","name":"content"},{"id":"19999999","name":"low"}])";
  writeList("projects", list);
  repair();
  EXPECT_EQ(readList("projects"), list) << "entries below the own ids play no part";
  EXPECT_EQ(store->countProjects(), 0);
}

TEST_F(PEProjectRepairTest, ProjectsRepairedInOneRunComeNewestFirstAboveTheOlderEntries) {
  writeList("projects", R"([{"id":"20000001","name":"older"}])");
  ownFolder(20000001);
  addRow(20000001, "older", 0, 0);
  // The higher id is created first, yet the order expected below follows the ids and not the order
  // of creation: 20000010, 20000002, then the entry that was already there.
  ownFolder(20000010, R"({"attributes":{"name":"ten"}})");
  ownFolder(20000002, R"({"attributes":{"name":"two"}})");
  repair();
  EXPECT_EQ(
      readList("projects"),
      R"([{"id":"20000010","name":{"en":"ten"},"originalProjectId":"10000300"},)"
      R"({"id":"20000002","name":{"en":"two"},"originalProjectId":"10000300"},{"id":"20000001","name":"older"}])");
}

TEST_F(PEProjectRepairTest, TheListsRowComesFirstAndTheListStateIsReset) {
  ASSERT_LT(store->findSelectorIdByName("projects"), 1);
  ownFolder(20000001);
  manager->setSelector("course1");
  // The list state is moved away from its start in three ways, by selector, by page and by a
  // pushed mode, so that a reset which forgets one of them is noticed.
  manager->getCurrentListState().currentPage[0] = 3;
  manager->pushListState(1);
  repair();
  const int selectorId = store->findSelectorIdByName("projects");
  EXPECT_GE(selectorId, 1);
  // The project's row carries the id of the selector's row, so the selector has to be stored
  // before the project.
  EXPECT_EQ(store->findProjectById(20000001).selector_id, selectorId);
  EXPECT_EQ(manager->getCurrentListState().selectorName, "projects");
  EXPECT_EQ(manager->getCurrentListState().currentPage[0], 1);
  EXPECT_EQ(manager->getCurrentListState().mode, 0);
}

TEST_F(PEProjectRepairTest, NoOwnWorksListRepairsNothing) {
  // The catalogue still has a list named "projects", but it is of the kind "COURSE". The name
  // alone must not make it the list of own works.
  halcytest::startSettingsWith("{}", halcytest::catalogue({halcytest::catalogueList("projects", "COURSE")}));
  // The manager has to read the selectors again, or it would go on with those of the earlier
  // catalogue.
  manager->refreshSelectorInfos();
  ownFolder(20000001);
  repair();
  EXPECT_EQ(store->countProjects(), 0);
  EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(listPath("projects")));
}

TEST_F(PEProjectRepairTest, AListCutShortIsNeverRewritten) {
  // The first entry is complete and the cut falls inside the second id. Writing back what can be
  // read would drop the second project for good.
  const std::string broken = R"([{"id":"20000001","name":"a"},{"id":"200)";
  writeList("projects", broken);
  ownFolder(20000001);
  repair();
  EXPECT_EQ(readList("projects"), broken);
}

// A work as a child leaves it: many shown blocks, camera and recorder on, no
// recorded level, and a list entry that names no origin.
std::string childsWork() {
  std::string blocks;
  // The first name goes without a comma before it, so the 79 names, "@block0" to "@block78", form
  // a valid JSON array.
  for (int i = 0; i < 79; ++i) blocks += (i == 0 ? "\"@block" : ",\"@block") + std::to_string(i) + "\"";
  return R"({"attributes":{"cameraEnabled":"1","name":"Rocket","recorderEnabled":"1","showblocks":[)" + blocks +
         R"(]},"characters":[]})";
}

TEST_F(PEProjectRepairTest, ADamagedStoreIsRebuiltAndNeverRewritesAWork) {
  const std::string list = R"([{"id":"20000004","name":"Rocket"}])";
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The first case doesn't look like a database at all. The second starts with the 16-byte SQLite
  // header, its closing zero byte counted in by the explicit length, and fills up to 4096 bytes
  // with nonsense, so a check of the header alone would accept it.
  const Case cases[] = {
      {"garbage", std::string(8192, 'g')},
      {"a header and nothing sound behind it", std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f')},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case a user of its own, whose store is damaged before it opens.
    const std::string name = std::string("damaged") + std::to_string(round++);
    const std::string folder = app()->getUserDataFolder(name);
    writeText(folder + "/projects.json", list);
    const std::string work = folder + "/projects/project20000004/project.json";
    writeText(work, childsWork());
    // The damaged file must be in place before setCurrentUser, as the new user's store is opened
    // from it.
    writeText(folder + "/projects.db", c.bytes);

    app()->setCurrentUser(name);
    PEProjectManager* service = app()->getProjectManager();
    ASSERT_NE(service, nullptr);
    PEProjectDatabase* rebuilt = service->getDatabase();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt->getDamagedCopy(), "");
    EXPECT_EQ(readText(rebuilt->getDamagedCopy()), c.bytes) << "the damaged file is kept for the user";

    std::thread worker([service] { service->ensureMine(); });
    worker.join();
    // The rows come back from the list and the works' own files.
    const PEProjectDatabase::Project row = rebuilt->findProjectById(20000004);
    EXPECT_EQ(row.id, 20000004);
    EXPECT_EQ(row.name, "Rocket");
    // With a sound store, an entry without an origin is given 10000300. After a rebuild the origin
    // stays 0, since taking the child's own work for a template copy would let the level
    // adjustment below change it.
    EXPECT_EQ(row.original_id, 0);
    EXPECT_EQ(readText(folder + "/projects.json"), list) << "the entry is not given an origin it never had";

    // Opening the work applies the user's level to template copies only.
    std::vector<PEProjectRef*> loaded;
    service->getProjects(
        [&](PEProjectManager::Result, const std::vector<PEProjectRef*>& projects) {
          // The handles are used after the callback has returned, so each is retained here and
          // released once the checks on it are done.
          for (PEProjectRef* project : projects) project->retain();
          loaded = projects;
        },
        true);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_FALSE(loaded[0]->isTemplateCopy());
    // The answer is true although nothing is written, so the return value doesn't tell whether the
    // file was changed. The comparison of the text below does.
    EXPECT_TRUE(service->adjustProjectLevel(loaded[0], -1));
    for (PEProjectRef* project : loaded) project->release();
    EXPECT_EQ(readText(work), childsWork()) << "the work keeps its shown blocks, camera and recorder";
  }
}

TEST_F(PEProjectRepairTest, AStoreThatCannotBeWrittenRepairsNothing) {
  // The entry lacks just its origin, which a working repair would add. The unchanged list
  // therefore shows that entries aren't touched when the row can't be stored.
  ownFolder(20000005, R"({"attributes":{"name":"Cat"}})");
  const std::string list = R"([{"id":"20000005","name":"Cat"}])";
  writeList("projects", list);
  // The store's connection ends: every statement fails, as on a file that
  // went bad while the application ran.
  store->close();
  repair();
  EXPECT_EQ(readList("projects"), list);
}

TEST_F(PEProjectRepairTest, TheRepairRemovesWhatKilledWritesLeftBehind) {
  ownFolder(20000001, R"({"attributes":{"name":"Cat"}})");
  writeList("projects", R"([{"id":"20000001","name":"Cat"}])");
  const std::string work = app()->getProjectFolder(20000001, "projects");
  // Leftovers are planted in the work, in its characters folder, in the user's folder and in the
  // application's support folder. Three files must stay: the backup, the finished picture beside
  // its ".saving" twin, and score.tmp, which belongs to the work's savedata in spite of its
  // ending.
  const struct {
    std::string path;
    bool leftover;
  } files[] = {
      {work + "/project.json.tmp", true},
      {work + "/thumbnail.png.drawn.png", true},
      {work + "/thumbnail.png.small.png", true},
      {work + "/characters/2/1.saving.png", true},
      {work + "/.halcy-write-99999-0", true},
      {userdata() + "/settings.json.tmp", true},
      {userdata() + "/projects.json.tmp", true},
      {platform::getApplicationSupportPath("my-settings.json.tmp"), true},
      {work + "/project_backup.json", false},
      {work + "/characters/2/1.png", false},
      {work + "/savedata/score.tmp", false},
  };
  const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& file : files) {
    writeText(file.path, "left by a write that was killed");
    // Each file is made an hour old, so it can't be taken for a write that is still going on.
    std::filesystem::last_write_time(file.path, anHourAgo);
  }
  repair();
  for (const auto& file : files) {
    EXPECT_EQ(std::filesystem::exists(file.path), !file.leftover) << file.path;
  }
}

}  // namespace
}  // namespace projectstest
