/*
 * Runs the project manager against real list files, project folders, zip archives and the
 * database, then compares exact file text, rows and results. List reads and restores answer
 * through the main-thread queue, so a test must call drainMainThread before it can expect their
 * results, while edits such as insertProject or updateProject have answered by the time the call
 * returns. A test that installs another catalogue calls refreshSelectorInfos before it selects a
 * list from it. Restores and attribute changes across a list work on the selected list, so
 * setSelector comes before them.
 */
#include "projects/PEProjectManager.h"
#include "support/SettingsFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/projects/DatabaseFiles.h"
#include "app/projects/ProjectsFixture.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectRef.h"
#include "support/ZipArchiveWriter.h"
#include "utils/PEJsonUtils.h"

namespace projectstest {
namespace {

using Result = PEProjectManager::Result;

class PEProjectManagerTest : public ProjectsTest {
 protected:
  // A bundle archive of initial user data: one leading folder, stripped on unzip.
  void writeArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
    platform::createDirectories(resources + "custom");
    halcytest::ZipArchiveWriter zip(resources + "custom/" + name);
    // An ASSERT inside a helper leaves only the helper: if the archive cannot be opened, the
    // failure is recorded but the calling test carries on without the file.
    ASSERT_TRUE(zip.isOpen());
    // Callers name paths as they land in the user data. "a.json" is stored as "userdata/a.json"
    // and comes out as "a.json" again once the leading folder is stripped.
    for (const auto& [path, content] : files) zip.file("userdata/" + path, content);
  }

  // Steps the main thread until the flag is set, at most ten seconds.
  static bool runUntil(const std::atomic<bool>& done) {
    // Sleeping alone would never end the wait, because the callback that sets the flag is itself
    // run by drainMainThread. The second look at the flag saves a sleep once that callback has
    // run.
    for (int i = 0; i < 10000 && !done.load(); ++i) {
      drainMainThread();
      if (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reads the flag once more instead of returning a constant, so a callback that ran in the last
    // round still counts as success; false means the time ran out.
    return done.load();
  }

  // The selector has to match the one given to makeProjectFolder, so tests on course content pass
  // "course1" here as well.
  std::string projectFile(int id, const std::string& selector = "projects") const {
    return app()->getProjectFolder(id, selector) + "/project.json";
  }
};

TEST_F(PEProjectManagerTest, IdRangesHaveExactBounds) {
  // The rows sit on both sides of each edge. Bundled ids run from 1 to 19999999, own ones from
  // 20000001 to 29999999, shared ones start at 30000001. The round numbers 0, 20000000 and
  // 30000000 belong to no range, and templates (10000300 to 10000399) are bundled projects too.
  const struct {
    int id;
    bool bundled, own, shared, templ;
  } cases[] = {
      {0, false, false, false, false},          {1, true, false, false, false},
      {10000300, true, false, false, true},     {10000399, true, false, false, true},
      {10000400, true, false, false, false},    {19999999, true, false, false, false},
      {20000000, false, false, false, false},   {20000001, false, true, false, false},
      {29999999, false, true, false, false},    {30000000, false, false, false, false},
      {30000001, false, false, true, false},
  };
  for (const auto& c : cases) {
    // The id is streamed into the message because all rows fail on the same lines; without it a
    // failure would not tell which row broke.
    EXPECT_EQ(PEProjectManager::isBundledProjectId(c.id), c.bundled) << c.id;
    EXPECT_EQ(PEProjectManager::isNewProjectId(c.id), c.own) << c.id;
    EXPECT_EQ(PEProjectManager::isSharedProjectId(c.id), c.shared) << c.id;
    EXPECT_EQ(PEProjectManager::isTemplateProjectId(c.id), c.templ) << c.id;
  }
  // An own id is named by its distance from 20000000, so 20000001 gives "project1". An id outside
  // the own range keeps its whole number.
  EXPECT_EQ(PEProjectManager::getNewProjectName(20000001), "project1");
  EXPECT_EQ(PEProjectManager::getNewProjectName(10000001), "project10000001");
  EXPECT_EQ(PEProjectManager::getRemixedProjectName("Cat"), "Remix of Cat");
}

TEST_F(PEProjectManagerTest, StoresAndSelectors) {
  // The own works live in one database, while an online list such as "favorites" looks in two. The
  // order is part of the contract: the own store first, the shared one second.
  EXPECT_EQ(manager->getDatabases("projects").size(), 1u);
  const auto online = manager->getDatabases("favorites");
  ASSERT_EQ(online.size(), 2u);
  EXPECT_EQ(online[0], store);
  EXPECT_EQ(online[1], app()->getSharedProjectDatabase());

  // Held by reference, so the checks below see what setSelector does to the manager's own state.
  PEProjectManager::ListState& state = manager->getCurrentListState();
  EXPECT_EQ(state.selectorName, "projects");
  state.currentPage[0] = 4;
  manager->setSelector("projects");
  EXPECT_EQ(state.currentPage[0], 4);  // the same list keeps its page
  // An unknown name falls back to "projects". Although that list was already selected, the page
  // goes from 4 back to 1, unlike when "projects" is asked for by name.
  manager->setSelector("unknown");
  EXPECT_EQ(state.selectorName, "projects");
  EXPECT_EQ(state.currentPage[0], 1);
  manager->setSelector("course1");
  // An empty or unknown name resolves to the selected list, here "course1".
  EXPECT_EQ(manager->getSelectorInfo("").name, "course1");
  EXPECT_EQ(manager->getSelectorInfo("unknown").name, "course1");

  // Neither name known: the own works, else an empty record; never a throw.
  manager->clearCache();
  EXPECT_EQ(manager->getSelectorInfo("unknown").name, "projects");
  // This catalogue has no "projects" list, which takes away the last fallback and leaves only the
  // record with an empty name.
  halcytest::startSettingsWith("{}", halcytest::catalogue({halcytest::catalogueList("samples", "SAMPLE")}));
  manager->refreshSelectorInfos();
  EXPECT_EQ(manager->getSelectorInfo("unknown").name, "");
}

TEST_F(PEProjectManagerTest, ASecondListRequestSupersedesTheFirstAndNoneAnswersInsideTheCall) {
  makeProjectFolder(20000001);
  writeList("projects", R"([{"id":"20000001","name":"a"}])");
  std::vector<std::pair<Result, size_t>> answers;
  const auto record = [&](Result result, const std::vector<PEProjectRef*>& projects) {
    answers.emplace_back(result, projects.size());
  };
  EXPECT_TRUE(manager->getProjects(record, false));
  // Even though the list file is already there, the answer is not given inside the request; it
  // waits for the main-thread queue.
  EXPECT_TRUE(answers.empty());
  // The second request takes the place of the first, whose callback is answered at once with
  // SUPERSEDED and no projects. The new request itself is still waiting.
  EXPECT_TRUE(manager->getProjects(record, false));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(PEProjectManager::SUPERSEDED, size_t{0}));
  drainMainThread();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], std::make_pair(PEProjectManager::OK, size_t{1}));
  drainMainThread();  // the superseded request's post finds no callback
  EXPECT_EQ(answers.size(), 2u);
}

TEST_F(PEProjectManagerTest, RestoreUnzipsEveryLessonMergesItsListAndSyncs) {
  // Both archives carry an entry for 1001 under different names, so the result shows which lesson
  // wins.
  writeArchive("course1-a.zip", {{"projects/project1001/project.json", R"({"attributes":{"star":"0"}})"},
                                 {"projects/project1002/project.json", "{}"},
                                 {"lists/course1-a.json", R"([{"id":"1001","name":"Walk"},{"id":"1002","name":"Run"}])"}});
  writeArchive("course1-b.zip", {{"projects/project1003/project.json", "{}"},
                                 {"lists/course1-b.json", R"([{"id":"1003","name":"Jump"},{"id":"1001","name":"Walk 2"}])"}});
  // The first archive has lesson number 2 and the second gives none. After both merges only 1002
  // still has a lesson, since 1001 was replaced by the second archive's entry and 1003 came from
  // there.
  halcytest::startSettingsWith(
      "{}", halcytest::catalogue(
                {halcytest::catalogueList("projects", "MINE"),
                 halcytest::catalogueList("course1", "COURSE", 1,
                                          "[" + halcytest::catalogueArchive(1, "course1-a.zip", "lists/course1-a.json", 2) +
                                              "," + halcytest::catalogueArchive(2, "course1-b.zip", "lists/course1-b.json") +
                                              "]")}));
  manager->refreshSelectorInfos();
  // restoreProjects takes no list name; it restores whichever list is selected at this point.
  manager->setSelector("course1");
  // A file in the caches' "custom" folder goes with the restore.
  writeText(platform::getCachesPath("custom/old.png"), "x");

  std::atomic<bool> done{false};
  std::vector<Result> results;
  // The test's own thread drains the queue and so plays the main thread. The callback must arrive
  // on it, which is why the plain results vector needs no lock.
  const std::thread::id mainThread = std::this_thread::get_id();
  manager->restoreProjects([&](Result result) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    results.push_back(result);
    done = true;
  });
  ASSERT_TRUE(runUntil(done));
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::OK});
  // The second lesson's entry of a content id replaced the first's; the
  // lesson number the first merge wrote as a number reads back as text.
  EXPECT_EQ(readList("course1"),
            R"([{"id":"1001","name":"Walk 2"},{"id":"1002","lesson":"2","name":"Run"},{"id":"1003","name":"Jump"}])");
  // The archives hold four entries, but 1001 occurs twice, so the sync must leave three rows and
  // not four.
  EXPECT_EQ(store->countProjectsInSelector("course1"), 3);
  EXPECT_EQ(store->findProjectById(1001).name, "Walk 2");
  EXPECT_FALSE(platform::isDirectory(platform::getCachesPath("custom")));
  EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(platform::getCachesPath("userdata.zip")));
}

TEST_F(PEProjectManagerTest, ASecondRestoreSupersedesTheFirstsCallback) {
  writeArchive("a.zip", {{"projects/project1001/project.json", "{}"}, {"a.json", R"([{"id":"1001","name":"A"}])"}});
  halcytest::startSettingsWith(
      "{}", halcytest::catalogue({halcytest::catalogueList("projects", "MINE"),
                                  halcytest::catalogueList("course1", "COURSE", 0,
                                                           "[" + halcytest::catalogueArchive(1, "a.zip", "a.json") + "]")}));
  manager->refreshSelectorInfos();
  manager->setSelector("course1");
  std::vector<std::string> results;
  std::atomic<bool> done{false};
  manager->restoreProjects([&](Result r) { results.push_back("first " + std::to_string(r)); });
  manager->restoreProjects([&](Result r) {
    results.push_back("second " + std::to_string(r));
    done = true;
  });
  // Results are recorded as numbers. The first callback was answered inside the second
  // restoreProjects call, before anything was drained, so its entry is already here and is the
  // only one.
  ASSERT_EQ(results, std::vector<std::string>{"first 1"});
  ASSERT_TRUE(runUntil(done));
  // Both threads ran; the first one's completion found the slot empty or
  // took it, but the second callback ran exactly once.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The wait and this drain give the other thread's completion time to arrive; otherwise a second
  // run of the same callback could go unnoticed.
  drainMainThread();
  int seconds = 0;
  for (const std::string& r : results) seconds += r == "second 0" ? 1 : 0;
  EXPECT_EQ(seconds, 1);
  // The merge replaces entries by id, so unpacking the same archive more than once still leaves a
  // single entry.
  EXPECT_EQ(readList("course1"), R"([{"id":"1001","name":"A"}])");
}

TEST_F(PEProjectManagerTest, ListReadsDuringARestoreLoseNoEntry) {
  std::vector<std::pair<std::string, std::string>> files;
  std::string list = "[";
  // Two hundred projects keep the unzip busy long enough for list reads and syncs to overlap with
  // it.
  for (int id = 1001; id <= 1200; ++id) {
    files.emplace_back("projects/project" + std::to_string(id) + "/project.json", "{}");
    // The comma goes before every entry but the first. One operand has to be a std::string, as two
    // character pointers cannot be added.
    list += (id > 1001 ? "," : "") + std::string(R"({"id":")") + std::to_string(id) + R"(","name":"n"})";
  }
  list += "]";
  // The list arrives first in the archive, the folders after it.
  files.insert(files.begin(), {"big.json", list});
  writeArchive("big.zip", files);
  halcytest::startSettingsWith(
      "{}", halcytest::catalogue({halcytest::catalogueList("projects", "MINE"),
                                  halcytest::catalogueList("course1", "COURSE", 0,
                                                           "[" + halcytest::catalogueArchive(1, "big.zip", "big.json") + "]")}));
  manager->refreshSelectorInfos();
  manager->setSelector("course1");
  std::atomic<bool> done{false};
  manager->restoreProjects([&](Result) { done = true; });
  // While the archive unpacks, the list can name projects whose folders have not arrived yet.
  // Reading and syncing in that state must not cost the list those entries.
  while (!done.load()) {
    // Each round's request may supersede the one before, so the answers carry no meaning here and
    // the callback ignores them.
    manager->getProjects([](Result, const std::vector<PEProjectRef*>&) {}, true);
    manager->syncDatabase("course1");
    // Needed for the loop to end as well: the restore's callback, which sets the flag, comes
    // through this queue.
    drainMainThread();
  }
  picojson::value document;
  ASSERT_TRUE(PEProjectListFile::read(listPath("course1"), document));
  // File and database are checked separately, since an entry could be lost from either one: ids
  // 1001 to 1200 make 200.
  EXPECT_EQ(PEProjectDatabase::getProjectsArray(document).size(), 200u);
  EXPECT_EQ(store->countProjectsInSelector("course1"), 200);
}

TEST_F(PEProjectManagerTest, RespawnRebuildsOnlyAMissingOwnWorksList) {
  writeArchive("mine.zip", {{"projects/project20000001/project.json", R"({"x":"1"})"},
                            {"mine.json", R"([{"id":"20000001","name":"sample"}])"}});
  halcytest::startSettingsWith(
      "{}", halcytest::catalogue({halcytest::catalogueList(
                "projects", "MINE", 0, "[" + halcytest::catalogueArchive(1, "mine.zip", "mine.json") + "]")}));
  manager->refreshSelectorInfos();
  // This project already has a folder and a file but no list entry, whereas 20000003 below has
  // neither. The two cases must be treated differently.
  makeProjectFolder(20000007);
  writeText(projectFile(20000007), R"({"kept":"1"})");
  // One entry for each case: an own id with a folder, an own id without one, a shared id, a
  // bundled id and an entry with no id.
  const std::vector<picojson::value> server = {
      parseJson(R"({"id":"20000007","name":"seven"})"), parseJson(R"({"id":"20000003","name":"three"})"),
      parseJson(R"({"id":"30000001","name":"a work"})"), parseJson(R"({"id":"5","name":"content"})"),
      parseJson(R"({"name":"no id"})"),
  };
  // Nothing has written the "projects" list yet, which is the condition for a rebuild. The shipped
  // archive is unpacked first and the server's entries are added after it.
  ASSERT_TRUE(manager->respawnProjects(server));
  // The shipped sample comes first, then the server's own-range ids in the server's order. The
  // shared id, the bundled id and the entry without an id are left out.
  EXPECT_EQ(readList("projects"), R"([{"id":"20000001","name":"sample"},{"id":"20000007","name":"seven"},)"
                                  R"({"id":"20000003","name":"three"}])");
  // A project file that exists keeps its content; only a missing one is created, as an empty
  // object.
  EXPECT_EQ(readText(projectFile(20000007)), R"({"kept":"1"})");
  EXPECT_EQ(readText(projectFile(20000003)), "{}");
  EXPECT_FALSE(platform::isDirectory(app()->getProjectFolder(30000001, "")));
  // The next id follows the highest one known, 20000007, and not the last one listed, 20000003. A
  // lower number would collide with an existing project.
  EXPECT_EQ(store->incrementNewProjectId(0), 20000008);
  EXPECT_EQ(store->countProjectsInSelector("projects"), 3);
  // An own works list that exists is never rebuilt.
  const std::string before = readList("projects");
  EXPECT_FALSE(manager->respawnProjects(server));
  EXPECT_EQ(readList("projects"), before);
}

TEST_F(PEProjectManagerTest, MergingAShippedListKeepsTheUsersOwnEntries) {
  // The list is in object form with a further key "m", which has to survive the merge, while the
  // shipped list is a bare array.
  writeList("projects", R"({"projects":[{"id":"20000001","name":"mine"},{"id":"10","name":"old content"}],"m":"1"})");
  writeText(userdata() + "/shipped.json",
            R"([{"id":"20000001","name":"shipped"},{"id":"10","name":"new content"},{"id":"11","name":"more"},{"x":"1"}])");
  // The 4 is the lesson number that the merge writes into each entry it takes over.
  ASSERT_TRUE(PEProjectManager::addProjectsJson(SelectorInfo::UnzipEntry{0, "", "shipped.json", 4, "", false, 0, 0}, "projects"));
  // 20000001 is in the own range, so the user's "mine" stays. 10 is replaced where it stands, 11
  // is appended, and the shipped entry without an id is dropped.
  EXPECT_EQ(readList("projects"),
            R"({"m":"1","projects":[{"id":"20000001","name":"mine"},{"id":"10","lesson":4,"name":"new content"},)"
            R"({"id":"11","lesson":4,"name":"more"}]})");
}

TEST_F(PEProjectManagerTest, AttributesChangeTheFileOnlyWhenTheyDiffer) {
  makeProjectFolder(20000001);
  makeProjectFolder(20000002);
  const std::string withAttributes = R"({"attributes":{"name":{"en":"Cat","ja":"ねこ"},"star":"1"},"characters":[]})";
  writeText(projectFile(20000001), withAttributes);
  // The space after the colon is deliberate: serializing the document again would remove it, so
  // equal text proves that the file was not rewritten.
  const std::string without = R"({"characters": []})";
  writeText(projectFile(20000002), without);

  // The name is stored per language but read as one string, here the English one.
  EXPECT_EQ(manager->getProjectAttribute(20000001, "name", ""), "Cat");
  // Without attributes the name falls back to the one generated from the id, 20000002 giving
  // "project2", while any other key asked for here falls back to empty text.
  EXPECT_EQ(manager->getProjectAttribute(20000002, "name", ""), "project2");
  EXPECT_EQ(manager->getProjectAttribute(20000002, "star", ""), "");
  EXPECT_EQ(manager->getProjectAttribute(20000009, "star", ""), "");  // no file

  // A project file without an "attributes" object does not get one; the call returns false and
  // leaves the file alone.
  EXPECT_FALSE(manager->setProjectAttributes(20000002, {{"star", "2"}}, ""));
  EXPECT_EQ(readText(projectFile(20000002)), without);
  // The plural form tells whether the file was written, so equal values give false. The singular
  // form below tells whether the value now holds, so the same case gives true.
  EXPECT_FALSE(manager->setProjectAttributes(20000001, {{"star", "1"}}, ""));
  EXPECT_EQ(readText(projectFile(20000001)), withAttributes);
  EXPECT_TRUE(manager->setProjectAttribute(20000001, "star", "1"));  // already so: true, unwritten
  EXPECT_EQ(readText(projectFile(20000001)), withAttributes);
  // One differing value is enough to write the file. New keys are added, the untouched name and
  // characters stay, and the keys come out sorted because picojson keeps objects in a std::map.
  EXPECT_TRUE(manager->setProjectAttributes(20000001, {{"star", "3"}, {"lock", "1"}}, ""));
  EXPECT_EQ(readText(projectFile(20000001)),
            R"({"attributes":{"lock":"1","name":{"en":"Cat","ja":"ねこ"},"star":"3"},"characters":[]})");

  // A project file that is damaged part-way is not a project.
  const std::string damaged = R"({"attributes":{"star":"1"},"characters":[{"na)";
  writeText(projectFile(20000002), damaged);
  EXPECT_FALSE(manager->setProjectAttributes(20000002, {{"star", "2"}}, ""));
  EXPECT_EQ(readText(projectFile(20000002)), damaged);
}

TEST_F(PEProjectManagerTest, ThreeStarsAcrossACourseList) {
  manager->setSelector("course1");
  for (int id : {1001, 1002}) {
    makeProjectFolder(id, "course1");
    writeText(projectFile(id, "course1"), R"({"attributes":{"star":"0"}})");
  }
  // One entry has a star to overwrite and the other has none, so both replacing and adding are
  // covered.
  writeList("course1", R"([{"id":"1001","name":"a","star":"1"},{"id":"1002","name":"b"}])");
  store->insertSelector("course1");
  // Only 1001 gets a row beforehand. The row for 1002 has to be made by the call itself, from its
  // list entry.
  PEProjectDatabase::Project row;
  row.id = 1001;
  // The selector must have been inserted before this lookup, as the project's row refers to it by
  // id.
  row.selector_id = store->findSelectorIdByName("course1");
  store->insertProject(row);
  // Starts at a value that is no result, so a callback that never runs cannot pass for OK.
  int result = -1;
  ASSERT_TRUE(manager->setProjectsAttribute("star", "3", [&](Result r) { result = r; }));
  EXPECT_EQ(result, PEProjectManager::OK);
  EXPECT_EQ(readList("course1"), R"([{"id":"1001","name":"a","star":"3"},{"id":"1002","name":"b","star":"3"}])");
  for (int id : {1001, 1002}) {
    EXPECT_EQ(readText(projectFile(id, "course1")), R"({"attributes":{"star":"3"}})");
    EXPECT_EQ(store->findProjectById(id).star, 3) << id;
  }
  // The name can only come from the list file, which shows that the new row was filled from the
  // entry and not just given an id and a star.
  EXPECT_EQ(store->findProjectById(1002).name, "b");
  // No list file: still answered.
  manager->setSelector("samples");
  result = -1;
  manager->setProjectsAttribute("star", "3", [&](Result r) { result = r; });
  EXPECT_EQ(result, PEProjectManager::OK);
}

TEST_F(PEProjectManagerTest, UpdatingAContentProjectWritesItsStarOnlyWhenItDiffers) {
  manager->setSelector("course1");
  makeProjectFolder(1001, "course1");
  const std::string file = R"({"attributes":{"star":"2"}})";
  writeText(projectFile(1001, "course1"), file);
  writeList("course1", R"([{"id":"1001","name":"a"}])");
  PEProjectRef* project = PEProjectRef::create(1001, "a");
  project->setSelectorInfo(manager->getSelectorInfo("course1"));
  // Equal to the star in the file, so the file must stay as it is, while the database still
  // receives a row with star 2.
  project->star = 2;
  project->lesson = 5;
  int result = -1;
  EXPECT_TRUE(manager->updateProject(project, [&](Result r) { result = r; }));
  EXPECT_EQ(result, PEProjectManager::OK);
  EXPECT_EQ(readText(projectFile(1001, "course1")), file);
  EXPECT_EQ(store->findProjectById(1001).star, 2);
  PEUser* user = app()->getUser(app()->getCurrentUserName());
  // Updating a course project also moves the user's lesson number to the project's, here 5.
  EXPECT_EQ(user->getLessonNo(), 5);
  project->star = 3;
  // The callback may be null; the update is carried out all the same.
  manager->updateProject(project, nullptr);
  EXPECT_EQ(readText(projectFile(1001, "course1")), R"({"attributes":{"star":"3"}})");

  // 1009 has neither a folder nor a list entry. The failure is reported twice, by the return value
  // and through the callback.
  PEProjectRef* missing = PEProjectRef::create(1009, "z");
  missing->setSelectorInfo(manager->getSelectorInfo("course1"));
  EXPECT_FALSE(manager->updateProject(missing, [&](Result r) { result = r; }));
  EXPECT_EQ(result, PEProjectManager::NOT_CREATED);
}

TEST_F(PEProjectManagerTest, InsertedProjectsComeFirstAndAreFoundById) {
  // Fixes the clock, so that the date written by touchProject further down is known to differ from
  // the one at insertion.
  setMockTime("20220202-101010");
  PEProjectRef* project = PEProjectRef::create(20000005, "five");
  project->setSelectorInfo(manager->getSelectorInfo("projects"));
  project->originalProjectId = 10000301;
  store->insertSelector("projects");
  int result = -1;
  ASSERT_TRUE(manager->insertProject(project, [&](Result r) { result = r; }));
  EXPECT_EQ(result, PEProjectManager::OK);
  // With no list file yet, one is created in object form. The name is stored under its language
  // and the original id as text.
  EXPECT_EQ(readList("projects"), R"({"projects":[{"id":"20000005","name":{"en":"five"},"originalProjectId":"10000301"}]})");
  PEProjectRef* found = manager->getProjectById(20000005);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getName(""), "five");
  EXPECT_EQ(found->originalProjectId, 10000301);
  EXPECT_EQ(found->getSelectorName(), "projects");
  EXPECT_EQ(manager->getProjectById(20000006), nullptr);

  PEProjectRef* six = PEProjectRef::create(20000006, "six");
  six->setSelectorInfo(manager->getSelectorInfo("projects"));
  PEProjectRef* seven = PEProjectRef::create(20000007, "seven");
  seven->setSelectorInfo(manager->getSelectorInfo("projects"));
  // A batch goes in front of the existing entries and keeps its own order, giving 20000006,
  // 20000007, 20000005.
  manager->insertProjects({six, seven}, nullptr);
  picojson::value document;
  ASSERT_TRUE(PEProjectListFile::read(listPath("projects"), document));
  const auto& entries = PEProjectDatabase::getProjectsArray(document);
  // Stops the test before the indexing below if entries are missing. The entries are a reference
  // into the document, which must outlive them.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(PEProjectListFile::entryId(entries[0]), 20000006);
  EXPECT_EQ(PEProjectListFile::entryId(entries[2]), 20000005);
  EXPECT_EQ(store->countProjects(), 3);

  setMockTime("20220303-101010");
  manager->touchProject(six, nullptr);
  // Only the day part of the mocked time, 20220303, ends up in this column.
  EXPECT_EQ(readColumn(PEProjectDatabase::getPath(store->getFolder()), "SELECT date FROM projects WHERE id=20000006"),
            std::vector<std::string>{"20220303"});
}

TEST_F(PEProjectManagerTest, DestroyingTheServiceAnswersPendingCallbacks) {
  std::vector<Result> results;
  manager->getProjects([&](Result r, const std::vector<PEProjectRef*>&) { results.push_back(r); }, false);
  // This takes the manager down together with the users. A request still waiting is answered from
  // there instead of being dropped, and the manager must not be used afterwards.
  app()->clearUsers();
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::SUPERSEDED});
  drainMainThread();  // the posted read finds the service gone
  // Still one answer: the read that was already queued must not call back a second time.
  EXPECT_EQ(results.size(), 1u);
}

}  // namespace
}  // namespace projectstest
