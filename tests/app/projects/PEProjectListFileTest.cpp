/*
 * Checks how the list of projects on disk is read, cleaned and written again, by comparing its
 * exact text before and after a call. Reading goes through the service, which turns entries into
 * project objects, leaves some out, and rewrites the file only when entries had to be dropped. The
 * writing tests insert or update entries, either in a JSON object directly or in the stored list
 * and its database rows. Two rules run through both halves: a list that cannot be parsed is never
 * overwritten, and a file that needs no change keeps its text to the byte.
 */
#include <gtest/gtest.h>

#include "app/projects/ProjectsFixture.h"
#include "online/PEUserBlockReportManager.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectRef.h"
#include "utils/PEJsonUtils.h"

namespace projectstest {
namespace {

// Keeps the loaded projects alive for the whole test, so that results of several loads can be
// looked at side by side.
class PEProjectListFileTest : public ProjectsTest {
 protected:
  // Reads the current list through the service, as the screens do.
  std::vector<PEProjectRef*> load() {
    std::vector<PEProjectRef*> loaded;
    int calls = 0;
    manager->getProjects(
        [&](PEProjectManager::Result result, const std::vector<PEProjectRef*>& projects) {
          EXPECT_EQ(result, PEProjectManager::OK);
          ++calls;
          // The projects are used after the callback, so each one gets a reference here. It is
          // given back in TearDown, through the list of held projects.
          for (PEProjectRef* project : projects) project->retain();
          loaded = projects;
        },
        true);
    // Checked right after the call, without running anything in between: the answer has to come
    // before getProjects returns, and exactly once.
    EXPECT_EQ(calls, 1);
    held.insert(held.end(), loaded.begin(), loaded.end());
    return loaded;
  }

  void TearDown() override {
    // Given back before the base class takes down what the projects were loaded from.
    for (PEProjectRef* project : held) project->release();
    ProjectsTest::TearDown();
  }

  // Keeps the order of the list, so comparing the ids also checks the order in which projects are
  // shown.
  static std::vector<int> ids(const std::vector<PEProjectRef*>& projects) {
    std::vector<int> out;
    for (PEProjectRef* project : projects) out.push_back(project->id);
    return out;
  }

  // One reference for each time a project was loaded. A project that two loads return is therefore
  // entered, and released, twice.
  std::vector<PEProjectRef*> held;
};

TEST_F(PEProjectListFileTest, NamesPerLanguageAndTheDefaultName) {
  makeProjectFolder(20000001);
  makeProjectFolder(20000002);
  // Mixes the accepted forms: an id as a number or as a text, and a name by language or as one
  // text. The empty name gives way to one made from the id, 20000002 becoming "project2".
  const std::string list = R"([{"id":20000001,"name":{"en":"A","ja":"B"}},{"id":"20000002","name":""}])";
  writeList("projects", list);
  const auto projects = load();
  ASSERT_EQ(ids(projects), (std::vector<int>{20000001, 20000002}));
  EXPECT_EQ(projects[0]->getName("en"), "A");
  EXPECT_EQ(projects[0]->getName("ja"), "B");
  EXPECT_EQ(projects[1]->getName(""), "project2");
  // All valid with their folders present: not written.
  EXPECT_EQ(readList("projects"), list);
}

// A hidden entry is left out of the result but is no reason to write. Once another entry forces a
// rewrite, the hidden one goes from the file as well.
TEST_F(PEProjectListFileTest, DroppedEntriesRewriteTheFileHiddenOnesAloneDoNot) {
  makeProjectFolder(20000001);
  makeProjectFolder(20000003);
  const std::string onlyHidden = R"([{"id":"20000001","name":"a"},{"id":"20000003","name":"h","hidden":"1"}])";
  writeList("projects", onlyHidden);
  EXPECT_EQ(ids(load()), std::vector<int>{20000001});
  EXPECT_EQ(readList("projects"), onlyHidden);

  // Here 20000002 has no folder and 30000005 is the id of a work, which does not belong in this
  // list. The object around the list has to survive the rewrite with its member "x".
  writeList("projects", R"({"projects":[{"id":"20000001","name":"a"},{"id":"20000002","name":"no folder"},)"
                        R"({"id":"20000003","name":"h","hidden":"1"},{"id":"30000005","name":"work"}],"x":"y"})");
  EXPECT_EQ(ids(load()), std::vector<int>{20000001});
  EXPECT_EQ(readList("projects"), R"({"projects":[{"id":"20000001","name":"a"}],"x":"y"})");
}

// The same kind of id that the list of own projects drops is accepted here, because the "works"
// selector holds shared projects.
TEST_F(PEProjectListFileTest, WorksLoadOnlyInASharedList) {
  makeProjectFolder(30000005, "works");
  writeList("works", R"([{"id":"30000005","name":"w","disable_share":"1"},{"id":"30000006","name":"v"}])");
  manager->setSelector("works");
  makeProjectFolder(30000006, "works");
  auto works = load();
  ASSERT_EQ(ids(works), (std::vector<int>{30000005, 30000006}));
  EXPECT_TRUE(works[0]->disableShare);
  EXPECT_FALSE(works[0]->editable);
  // Without "review_status" a work takes the list state's default.
  EXPECT_EQ(works[0]->reviewStatus, 3);
  // The default follows the chosen review tab: index 0 gave status 3 above, and index 1 gives
  // status 0. The entries themselves say nothing about it.
  manager->getCurrentListState().reviewIndex = 1;
  EXPECT_EQ(load()[0]->reviewStatus, 0);
}

TEST_F(PEProjectListFileTest, MembersFollowTheirIdRanges) {
  manager->setSelector("course1");
  for (int id : {1001, 1002, 1003}) makeProjectFolder(id, "course1");
  // Three entries share the cases between them. The start of 5000000000 is above 4294967295, so it
  // would be cut off in 32 bits.
  writeList("course1",
            R"([{"id":"1001","name":"c","lesson":"2","star":"3","view":"9","liked":"1","lock":"1","start_at":"5000000000"},)"
            R"({"id":"1002","name":"d","recommended":"0","review_reason":"6","protected":"yes"},)"
            R"({"id":"1003","name":"e","allowRemix":"0","author":{"ja":"作者"}}])");
  const auto projects = load();
  ASSERT_EQ(projects.size(), 3u);
  EXPECT_EQ(projects[0]->lesson, 2);
  EXPECT_EQ(projects[1]->lesson, 3);  // the selector's default lesson
  EXPECT_EQ(projects[0]->star, 3);
  EXPECT_EQ(projects[0]->viewCount, 9);
  EXPECT_TRUE(projects[0]->liked);
  EXPECT_TRUE(projects[0]->lock);
  EXPECT_EQ(projects[0]->startAt, 5000000000LL);
  EXPECT_TRUE(projects[0]->recommended);  // absent on content
  // A missing member and a "0" differ: content counts as recommended until its entry says
  // otherwise.
  EXPECT_FALSE(projects[1]->recommended);
  EXPECT_TRUE(projects[1]->disableShare);  // review reason 6
  EXPECT_EQ(projects[1]->reviewReason, 6);
  // The entry's "protected" member holds "yes" and not "1", and it still makes the project
  // read-only.
  EXPECT_FALSE(projects[1]->editable);
  EXPECT_TRUE(projects[0]->editable);
  EXPECT_FALSE(projects[2]->allowRemix);  // only own projects read it, and it starts false
  EXPECT_EQ(projects[2]->author, "作者");
  EXPECT_TRUE(projects[0]->canRemix);
  // Content can be restored without a snapshot of its own, unlike own projects, which need one.
  EXPECT_TRUE(projects[0]->restorable);
  EXPECT_EQ(projects[0]->getSelectorName(), "course1");
}

TEST_F(PEProjectListFileTest, OwnProjectsReadRemixAndShareFlags) {
  for (int id : {20000001, 20000002, 20000003}) makeProjectFolder(id);
  platform::createDirectories(app()->getProjectFolder(20000003, "projects") + "/savedata");
  writeList("projects", R"([{"id":"20000001","name":"a","allowRemix":"1","disableAllowRemix":"1"},)"
                        R"({"id":"20000002","name":"b","disableShare":"1","review_reason":"2"},)"
                        R"({"id":"20000003","name":"c","disableShare":"0","review_reason":"6"}])");
  const auto projects = load();
  ASSERT_EQ(projects.size(), 3u);
  // The entry sets both members to "1", and the one that forbids remixing wins.
  EXPECT_FALSE(projects[0]->allowRemix);
  EXPECT_TRUE(projects[1]->disableShare);
  // The entry itself says "0", but review reason 6 turns sharing off regardless. The second
  // project has reason 2 and is kept from sharing by its own mark.
  EXPECT_TRUE(projects[2]->disableShare);
  // An empty folder is enough; no saved file has to be in it.
  EXPECT_TRUE(projects[2]->hasSavedata);
  EXPECT_FALSE(projects[0]->hasSavedata);
  // An own project is restorable only with its snapshot.
  EXPECT_FALSE(projects[0]->restorable);
  // Only the presence of the snapshot matters here: the text written is no archive, and the
  // project still counts as restorable.
  writeText(app()->getSnapshotPath(20000001), "zip");
  EXPECT_TRUE(load()[0]->restorable);
}

// The match goes by the entry's report token and not by its id or name. The second entry has no
// token and must not be caught by the block.
TEST_F(PEProjectListFileTest, BlockedAuthorsAreLeftOut) {
  makeProjectFolder(20000001);
  makeProjectFolder(20000002);
  writeList("projects", R"([{"id":"20000001","name":"a","report_token":"bad"},{"id":"20000002","name":"b"}])");
  app()->getUser(app()->getCurrentUserName())->getUserBlockReportManager()->blockUser("bad", "");
  EXPECT_EQ(ids(load()), std::vector<int>{20000002});
}

// The first entry is complete and its folder exists, yet nothing is shown. The second one has no
// folder, which would normally cause a rewrite, but writing back what could be read would lose the
// cut-off rest for good.
TEST_F(PEProjectListFileTest, ADamagedListShowsNothingAndIsNotRewritten) {
  makeProjectFolder(20000001);
  const std::string damaged = R"([{"id":"20000001","name":"a"},{"id":"20000002","name":"gone"},{"id)";
  writeList("projects", damaged);
  EXPECT_TRUE(load().empty());
  EXPECT_EQ(readList("projects"), damaged);
}

// A star that is an object cannot be read, so that project is not shown. The last entry is dropped
// and forces a rewrite, which has to carry the unreadable entry along unchanged.
TEST_F(PEProjectListFileTest, AnEntryOfAnUnknownShapeIsSkippedButKept) {
  makeProjectFolder(20000001);
  makeProjectFolder(20000002);
  writeList("projects", R"([{"id":"20000001","name":"a","star":{"n":"1"}},{"id":"20000002","name":"b"},{"id":"x"}])");
  EXPECT_EQ(ids(load()), std::vector<int>{20000002});
  // The entry without a name went; the odd one stays for a later version.
  EXPECT_EQ(readList("projects"), R"([{"id":"20000001","name":"a","star":{"n":"1"}},{"id":"20000002","name":"b"}])");
}

TEST_F(PEProjectListFileTest, TheObjectFormCarriesTheListState) {
  manager->setSelector("works");
  // Status "0" selects index 1, and the page numbers are stored under that index, so each review
  // tab keeps its own place.
  writeList("works", R"({"projects":[],"review_status":"0","current_page":"3","total_pages":"7","nickname":"n",)"
                     R"("title":"t","sort_by":"2"})");
  load();
  const PEProjectManager::ListState& state = manager->getCurrentListState();
  EXPECT_EQ(state.reviewIndex, 1);
  EXPECT_EQ(state.currentPage[1], 3);
  EXPECT_EQ(state.totalPages[1], 7);
  EXPECT_EQ(state.sortBy, 2);
  EXPECT_EQ(state.params.at("nickname"), "n");
  EXPECT_EQ(state.params.at("title"), "t");
}

// The older entry with the same id is replaced and not repeated, and the new one moves to the
// front. The entry without an id is dropped in the same write.
TEST_F(PEProjectListFileTest, InsertingPutsTheNewEntryFirstOnce) {
  writeList("projects", R"({"projects":[{"id":"20000001","name":"a"},{"id":"20000002","name":"old"},{"name":"x"}]})");
  ASSERT_TRUE(manager->insertProjectsJson(20000002, "projects", [](picojson::object& entry) {
    entry["name"] = picojson::value(std::string("new"));
  }));
  EXPECT_EQ(readList("projects"), R"({"projects":[{"id":"20000002","name":"new"},{"id":"20000001","name":"a"}]})");
  // Without a file the document is an object.
  ASSERT_TRUE(manager->insertProjectsJson(1, "samples", nullptr));
  EXPECT_EQ(readList("samples"), R"({"projects":[{"id":"1"}]})");
}

TEST_F(PEProjectListFileTest, WriteListEntryWritesOnlyWhatIsSet) {
  // The name is empty, so the entry receives the default "project4" under the language in use.
  // Members at zero, false or empty are left out, which keeps new entries short.
  PEProjectRef* project = PEProjectRef::create(20000004, "");
  project->originalProjectId = 12;
  project->disableShare = true;
  project->endAt = 99;
  project->submissionState = "submitted";
  picojson::object entry{{"id", picojson::value(std::string("20000004"))}};
  PEProjectManager::writeListEntry(project, entry);
  EXPECT_EQ(picojson::value(entry).serialize(),
            R"({"disableShare":"1","end_at":"99","id":"20000004","name":{"en":"project4"},)"
            R"("originalProjectId":"12","submissionState":"submitted"})");
}

TEST_F(PEProjectListFileTest, UpdateListEntryMarksOnlyRealChanges) {
  PEProjectRef* project = PEProjectRef::create(20000001, "a");
  project->star = 2;
  picojson::object entry = parseJson(R"({"id":"20000001","name":{"en":"a"},"star":"2","lock":"1"})")
                               .get<picojson::object>();
  // The project is not locked, so the "lock" member is removed, and a removal counts as a change
  // as much as a new value does.
  EXPECT_TRUE(PEProjectManager::updateListEntry(project, entry));  // the lock went
  // The mark left by the first call is taken away, so the next check can show that an unchanged
  // entry does not get it again.
  entry.erase("dirty");
  EXPECT_FALSE(PEProjectManager::updateListEntry(project, entry));
  EXPECT_EQ(entry.count("dirty"), 0u);
  project->star = 3;
  project->sharedProjectId = 30000002;
  project->liked = true;
  project->reviewStatus = 1;
  EXPECT_TRUE(PEProjectManager::updateListEntry(project, entry));
  // Once the project has a shared id, its counts are written even at zero, which is where "like",
  // "remix" and "view" come from.
  EXPECT_EQ(picojson::value(entry).serialize(),
            R"({"dirty":"1","id":"20000001","like":"0","liked":"1","name":{"en":"a"},"remix":"0",)"
            R"("review_status":"1","sharedProjectId":"30000002","star":"3","view":"0"})");
}

// Without a shared id, a count that the entry already holds is brought up to date, even down to
// zero, while a missing one is added only if it is above zero. So 5 views appear in an empty entry
// but 0 likes do not, and a held "view" of 4 becomes "0".
TEST_F(PEProjectListFileTest, UpdateListEntryKeepsTheCountsOfAWorkNoLongerShared) {
  struct Case {
    const char* what;
    const char* before;
    int views;
    int likes;
    bool liked;
    const char* after;
  };
  const Case cases[] = {
      {"withdrawn with new counts",
       R"({"id":"20000001","like":"1","liked":"0","remix":"0","sharedProjectId":"30000001","view":"1"})", 12, 3,
       true, R"({"dirty":"1","id":"20000001","like":"3","liked":"1","remix":"0","view":"12"})"},
      {"never shared, counts from nothing", R"({"id":"20000001"})", 5, 0, false,
       R"({"dirty":"1","id":"20000001","view":"5"})"},
      {"never shared, all zero", R"({"id":"20000001"})", 0, 0, false, R"({"id":"20000001"})"},
      {"held counts back to zero", R"({"id":"20000001","liked":"1","view":"4"})", 0, 0, false,
       R"({"dirty":"1","id":"20000001","liked":"0","view":"0"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PEProjectRef* project = PEProjectRef::create(20000001, "");
    project->viewCount = c.views;
    project->likeCount = c.likes;
    project->liked = c.liked;
    picojson::object entry = parseJson(c.before).get<picojson::object>();
    // The answer is not needed: whether the entry changed can be seen from the "dirty" member in
    // the expected text.
    PEProjectManager::updateListEntry(project, entry);
    EXPECT_EQ(picojson::value(entry).serialize(), c.after);
  }
}

TEST_F(PEProjectListFileTest, UpdateProjectsJsonWritesOnlyWhenAnEntryCounts) {
  const std::string list = R"([{"id":"20000001","name":"a"},{"id":"20000002","name":"b"}])";
  writeList("projects", list);
  int edits = 0;
  const auto editor = [&](picojson::object& entry) {
    ++edits;
    entry["seen"] = picojson::value(std::string("1"));
    // Answers false on purpose. For a given id, finding the entry is enough for the file to be
    // written, whatever the editor says.
    return false;
  };
  // No entry has this id, so the editor is not called and the count of edits below is still 1.
  EXPECT_FALSE(manager->updateProjectsJson(20000009, "projects", editor));
  EXPECT_EQ(readList("projects"), list);
  EXPECT_TRUE(manager->updateProjectsJson(20000002, "projects", editor));
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(readList("projects"), R"([{"id":"20000001","name":"a"},{"id":"20000002","name":"b","seen":"1"}])");
  // Id 0 walks every entry until one answers true.
  EXPECT_TRUE(manager->updateProjectsJson(0, "projects", editor));
  // Both entries were visited because the editor never answered true, which takes the count from 1
  // to 3. An answer of true would have ended the walk at that entry.
  EXPECT_EQ(edits, 3);
  EXPECT_FALSE(manager->updateProjectsJson(1, "samples", editor));  // no file
}

TEST_F(PEProjectListFileTest, UpdateProjectsRewritesChangedEntriesAndTheirRows) {
  // Starts with a value that is none of the expected results, so a callback that never came would
  // be noticed.
  int result = -1;
  const auto record = [&](PEProjectManager::Result r) { result = r; };
  PEProjectRef* project = PEProjectRef::create(20000001, "a");
  project->setSelectorInfo(manager->getSelectorInfo("projects"));
  // There is no list file yet. The call reports that and does not create one.
  EXPECT_FALSE(manager->updateProjects({project}, record));
  EXPECT_EQ(result, PEProjectManager::NOT_FOUND);

  writeList("projects", R"([{"id":"20000001","name":"a"},{"id":"20000002","name":"b"}])");
  store->insertSelector("projects");
  PEProjectDatabase::Project row;
  // The row has to exist beforehand with its selector, since the call updates the rows of the
  // entries it changes. Its star is not set here, so the 2 found at the end must come from the
  // update.
  row.id = 20000001;
  row.selector_id = store->findSelectorIdByName("projects");
  store->insertProject(row);
  project->star = 2;
  EXPECT_TRUE(manager->updateProjects({project}, record));
  EXPECT_EQ(result, PEProjectManager::OK);
  // The changed entry gets its mark and its name by language, while its neighbour keeps the plain
  // form it had.
  EXPECT_EQ(readList("projects"),
            R"([{"dirty":"1","id":"20000001","name":{"en":"a"},"star":"2"},{"id":"20000002","name":"b"}])");
  EXPECT_EQ(store->findProjectById(20000001).star, 2);
}

TEST_F(PEProjectListFileTest, WritersRefuseADamagedListInsteadOfCuttingItShort) {
  // One entry is still readable, so a writer that went on with what it could parse would save a
  // list without the second project.
  const std::string damaged = R"([{"id":"20000001","name":"a"},{"id":"2)";
  writeList("projects", damaged);
  PEProjectRef* project = PEProjectRef::create(20000003, "c");
  project->setSelectorInfo(manager->getSelectorInfo("projects"));
  int result = -1;
  manager->insertProject(project, [&](PEProjectManager::Result r) { result = r; });
  EXPECT_EQ(result, PEProjectManager::NOT_CREATED);
  manager->updateProject(project, [&](PEProjectManager::Result r) { result = r; });
  EXPECT_EQ(result, PEProjectManager::NOT_CREATED);
  manager->insertProjects({project}, [&](PEProjectManager::Result r) { result = r; });
  EXPECT_EQ(result, PEProjectManager::NOT_CREATED);
  EXPECT_EQ(readList("projects"), damaged);
}

TEST_F(PEProjectListFileTest, AFailedWriteIsReportedAndTheOldFileStays) {
  const std::string list = R"([{"id":"20000001","name":"a"}])";
  writeList("projects", list);
  // A folder where the temporary file must go makes the write fail.
  platform::createDirectories(listPath("projects") + ".tmp/blocker");
  PEProjectRef* project = PEProjectRef::create(20000002, "b");
  project->setSelectorInfo(manager->getSelectorInfo("projects"));
  int result = -1;
  manager->insertProject(project, [&](PEProjectManager::Result r) { result = r; });
  EXPECT_EQ(result, PEProjectManager::NOT_CREATED);
  EXPECT_EQ(readList("projects"), list);
}

}  // namespace
}  // namespace projectstest
