/*
 * Exercises the project database on a real SQLite file: its schema, the rows for selectors,
 * projects, assignments and classrooms, the counter for new ids, and the helpers for list
 * documents. Tests write through the store and read back either through its lookups or with plain
 * SQL on the same file. The second way shows what is really stored, including columns the lookups
 * don't return and changes the store's cache doesn't know of. Dates depend on a mock clock, which
 * must be set before the rows are written.
 */
#include "projects/PEProjectDatabase.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/projects/DatabaseFiles.h"
#include "app/projects/ProjectsFixture.h"
#include "utils/PEJsonUtils.h"
#include "utils/PETimeUtils.h"

namespace projectstest {
namespace {

using Project = PEProjectDatabase::Project;

// Fields that are not passed keep the defaults of the record, so a test names only what it checks.
Project project(int id, const std::string& name, int selectorId, int star = 0, const std::string& token = "") {
  Project record;
  record.id = id;
  record.name = name;
  record.selector_id = selectorId;
  record.star = star;
  record.project_token = token;
  return record;
}

class PEProjectDatabaseTest : public ProjectsTest {
 protected:
  std::string path() const { return PEProjectDatabase::getPath(store->getFolder()); }
  // Runs the query on the file itself, past the store and its cache, and gives each value as text,
  // which is why numbers are compared with strings.
  std::vector<std::string> column(const std::string& sql) const { return readColumn(path(), sql); }
};

// Pins the schema of a new file. A new migration or column has to be matched by new counts here.
TEST_F(PEProjectDatabaseTest, AFreshFileHasTheTwelveVersionsAndEveryTable) {
  const std::vector<std::string> versions = storedVersions(path());
  ASSERT_EQ(versions.size(), 12u);
  // The version texts differ in length: five have 14 characters, while 2017120900000 has 13. They
  // must stay exactly as they are, since padding one would make it a different version.
  int fourteen = 0;
  for (const std::string& version : versions) fourteen += version.size() == 14 ? 1 : 0;
  EXPECT_EQ(fourteen, 5);
  EXPECT_EQ(versions[3], "2017120900000");
  EXPECT_EQ(versions.back(), "2021041400001");
  EXPECT_EQ(column("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY name"),
            (std::vector<std::string>{"assignments", "classrooms", "projects", "schema_migrations", "selectors",
                                      "sequences"}));
  EXPECT_EQ(column("SELECT count(*) FROM pragma_table_info('projects')"), std::vector<std::string>{"11"});
  EXPECT_EQ(column("SELECT count(*) FROM pragma_table_info('classrooms')"), std::vector<std::string>{"4"});
}

// A miss must not be remembered, or a selector inserted later would stay invisible. A hit is
// remembered and answers without looking at the row again.
TEST_F(PEProjectDatabaseTest, SelectorNamesAreCachedOnlyOnceFound) {
  EXPECT_EQ(store->findSelectorIdByName("course1"), 0);
  // Nothing cached for a name not found: a later insert is seen.
  ASSERT_TRUE(store->insertSelector("course1"));
  const int id = store->findSelectorIdByName("course1");
  EXPECT_GT(id, 0);
  EXPECT_EQ(store->findSelectorNameById(id), "course1");
  // The cache answers even when the row is renamed behind its back.
  ASSERT_TRUE(execute(path(), "UPDATE selectors SET name='renamed'"));
  EXPECT_EQ(store->findSelectorIdByName("course1"), id);
  EXPECT_EQ(store->countSelectors(), 1);
}

TEST_F(PEProjectDatabaseTest, DeletingASelectorTakesItsProjectsAndItsCacheEntry) {
  EXPECT_FALSE(store->deleteSelector("missing"));
  store->insertSelector("a");
  store->insertSelector("b");
  // These lookups also put both names in the cache, which the check after the deletion relies on.
  const int a = store->findSelectorIdByName("a");
  const int b = store->findSelectorIdByName("b");
  store->insertProject(project(1, "one", a));
  store->insertProject(project(2, "two", a));
  store->insertProject(project(3, "three", b));
  EXPECT_TRUE(store->deleteSelector("a"));
  // Projects 1 and 2 went with selector a; project 3 of selector b is left.
  EXPECT_EQ(store->countProjects(), 1);
  EXPECT_EQ(store->findSelectorIdByName("a"), 0);
  EXPECT_EQ(store->countSelectors(), 1);
  // Unlike deleteSelector, this empties the selector but keeps its row, so the count of selectors
  // stays at 1.
  EXPECT_TRUE(store->clearSelectorById(b));
  EXPECT_EQ(store->countProjects(), 0);
  EXPECT_EQ(store->countSelectors(), 1);
}

// A name without a row gives zero or an empty list, and the callback is never called, so callers
// need no check of their own.
TEST_F(PEProjectDatabaseTest, OperationsOnAnUnknownSelectorNameRunNothing) {
  int calls = 0;
  EXPECT_EQ(store->countProjectsInSelector("nope"), 0);
  EXPECT_EQ(store->findProjectsInSelector("nope", [&](const Project*) { ++calls; }), 0);
  EXPECT_TRUE(store->getProjectsInSelector("nope").empty());
  EXPECT_EQ(store->countStarsInSelector("nope"), 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(PEProjectDatabaseTest, ProjectRowsRoundTripThroughEveryLookup) {
  store->insertSelector("course1");
  const int selector = store->findSelectorIdByName("course1");
  // Most columns get a value of their own, so two columns swapped in a query or in its reading
  // would show.
  Project first = project(10, "ten", selector, 2, "tok-10");
  first.original_id = 7;
  first.shared_id = 30000001;
  first.liked = 1;
  first.contest_barcode = "4901234567894";
  ASSERT_TRUE(store->insertProject(first));
  ASSERT_TRUE(store->insertProject(project(11, "eleven", selector, 1)));
  EXPECT_FALSE(store->insertProject(project(11, "again", selector)));  // the id is the key

  const Project byId = store->findProjectById(10);
  EXPECT_EQ(byId.id, 10);
  EXPECT_EQ(byId.name, "ten");
  EXPECT_EQ(byId.selector_id, selector);
  EXPECT_EQ(byId.original_id, 7);
  EXPECT_EQ(byId.star, 2);
  EXPECT_EQ(byId.shared_id, 30000001);
  EXPECT_EQ(byId.liked, 1);
  EXPECT_EQ(byId.contest_barcode, "4901234567894");
  EXPECT_EQ(byId.project_token, "tok-10");
  EXPECT_EQ(store->findProjectByToken("tok-10").id, 10);
  // A lookup that finds nothing returns a record with id 0, so callers test the id and not a
  // pointer.
  EXPECT_EQ(store->findProjectById(99).id, 0);
  EXPECT_EQ(store->findProjectByToken("nobody").id, 0);

  std::vector<int> listed;
  EXPECT_EQ(store->findProjectsInSelector("course1", [&](const Project* row) {
    listed.push_back(row->id);
    EXPECT_EQ(row->star, 0);  // this form does not read stars
  }),
            2);
  EXPECT_EQ(listed, (std::vector<int>{10, 11}));
  const std::vector<Project> rows = store->getProjectsInSelector("course1");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].star, 2);
  // Two stars on project 10 and one on project 11.
  EXPECT_EQ(store->countStarsInSelector("course1"), 3);
  EXPECT_EQ(store->countStars(), 3);
  // SQL gives null, not 0, for a sum over no rows, so this checks that the null is read as 0.
  EXPECT_EQ(store->countStarsInRange(100, 200), 0);  // a sum over no rows
  // The callback may be null when only the number of rows is wanted.
  EXPECT_EQ(store->findLikedProjects(nullptr), 1);

  Project renamed = byId;
  renamed.name = "TEN";
  renamed.star = 3;
  // The record started as a full copy of the stored row, so the update can write it back without
  // blanking the other fields.
  ASSERT_TRUE(store->updateProject(renamed));
  EXPECT_EQ(store->findProjectById(10).name, "TEN");
  ASSERT_TRUE(store->updateProjectStar(11, 5));
  ASSERT_TRUE(store->updateProjectContestBarcode(11, "x"));
  EXPECT_EQ(store->findProjectById(11).star, 5);
  EXPECT_EQ(store->findProjectById(11).contest_barcode, "x");
  // Both ends of the range belong to it: 10 to 10 removes project 10 and leaves 11.
  ASSERT_TRUE(store->deleteProjectsInRange(10, 10));
  EXPECT_EQ(store->countProjects(), 1);
  ASSERT_TRUE(store->deleteProject(11));
  EXPECT_EQ(store->countProjects(), 0);
}

// Sizes round to the nearest kilobyte, with halves going up: 1536 bytes are 1.5 and give 2, while
// 1535 give 1. The last row is 2 to the power of 50 bytes, or 2 to the power of 40 kilobytes,
// which doesn't fit an int and must stop at its maximum instead of wrapping.
TEST_F(PEProjectDatabaseTest, SizesAreStoredInRoundedKilobytes) {
  store->insertProject(project(30000001, "work", 1));
  const struct {
    uint64_t bytes;
    int kbytes;
  } cases[] = {{1536, 2}, {1535, 1}, {511, 0}, {512, 1}, {0, 0}, {uint64_t{1} << 50, std::numeric_limits<int>::max()}};
  for (const auto& c : cases) {
    ASSERT_TRUE(store->updateProjectSize(30000001, c.bytes));
    EXPECT_EQ(column("SELECT kbytes FROM projects"), std::vector<std::string>{std::to_string(c.kbytes)}) << c.bytes;
  }
  // Takes kilobytes as they are, without the division or the rounding.
  store->updateProjectKbytes(30000001, 7);
  EXPECT_EQ(store->countKbytes(), 7);
}

// One argument has two meanings: a small number counts days back from today, and a number such as
// 20190101 is a date. From 15 March 2020, 30 days back is 14 February, since that February has 29
// days.
TEST_F(PEProjectDatabaseTest, DatesFollowTheMockClockAndCountDaysBackwards) {
  setMockTime("20200315-120000");
  store->insertProject(project(30000001, "work", 1));
  EXPECT_EQ(column("SELECT date FROM projects"), std::vector<std::string>{"20200315"});
  const struct {
    int given;
    const char* stored;
  } cases[] = {{0, "20200315"}, {30, "20200214"}, {20190101, "20190101"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(store->updateProjectDate(30000001, c.given));
    EXPECT_EQ(column("SELECT date FROM projects"), std::vector<std::string>{c.stored}) << c.given;
  }
  store->insertProject(project(30000002, "newer", 1));
  store->updateProjectDate(30000001, 20190101);
  // Older than ten days ago: only the first work.
  const auto older = store->getProjectsOlderThan(10, 5);
  ASSERT_EQ(older.size(), 1u);
  EXPECT_EQ(older[0].id, 30000001);
  // The date would match the first work, but its id 30000001 lies outside the range that ends at
  // 29999999.
  EXPECT_EQ(store->getProjectsOlderThanInRange(20190102, 0, 29999999, 5).size(), 0u);
  // Both works are older than this date, so only the limit of 1 keeps the second one out.
  EXPECT_EQ(store->getProjectsOlderThan(20300101, 1).size(), 1u);  // the limit
}

// Without a seed the counter answers -1 and must not create a row by itself, or new ids would
// start at a wrong number. After the seed a step of 0 just reads the value, and the steps up and
// down change the same single row.
TEST_F(PEProjectDatabaseTest, TheIdSequenceStartsOnlyOnceSeeded) {
  EXPECT_EQ(store->incrementNewProjectId(1), -1);
  EXPECT_EQ(column("SELECT count(*) FROM sequences"), std::vector<std::string>{"0"});
  ASSERT_TRUE(store->insertNewProjectId(20000005));
  EXPECT_EQ(store->incrementNewProjectId(0), 20000005);
  EXPECT_EQ(store->incrementNewProjectId(1), 20000006);
  EXPECT_EQ(store->incrementNewProjectId(-1), 20000005);
  EXPECT_EQ(column("SELECT id FROM sequences"), std::vector<std::string>{"20000005"});
}

// Each kind of lookup has its own sign for a missing row: -1 for an assignment's project, an empty
// id for a classroom, and 0 for its time.
TEST_F(PEProjectDatabaseTest, AssignmentsAndClassroomsKeepSixtyFourBitTimes) {
  EXPECT_EQ(store->findProjectIdByAssignmentId("a1"), -1);
  ASSERT_TRUE(store->insertAssignment({"a1", 20000001, "c1"}));
  EXPECT_EQ(store->findProjectIdByAssignmentId("a1"), 20000001);
  ASSERT_TRUE(store->updateAssignment({"a1", 20000002, "c2"}));
  EXPECT_EQ(store->findProjectIdByAssignmentId("a1"), 20000002);
  ASSERT_TRUE(store->deleteAssignment("a1"));
  EXPECT_EQ(store->findProjectIdByAssignmentId("a1"), -1);

  EXPECT_EQ(store->findClassroomById("c1").id, "");
  ASSERT_TRUE(store->insertClassroom({"c1", "Class", "About"}));
  ASSERT_TRUE(store->updateClassroom({"c1", "Renamed", "About"}));
  EXPECT_EQ(store->findClassroomById("c1").name, "Renamed");
  // Needs more than 32 bits, so a time cut to an int anywhere on the way in or out would come back
  // changed.
  const int64_t late = int64_t{1} << 40;
  ASSERT_TRUE(store->setClassroomUpdatedAt("c1", late));
  EXPECT_EQ(store->getClassroomUpdatedAt("c1"), late);
  EXPECT_EQ(store->getClassroomUpdatedAt("none"), 0);
  ASSERT_TRUE(store->deleteClassroom("c1"));
  EXPECT_EQ(store->findClassroomById("c1").id, "");
}

// Clearing removes selectors, projects and assignments. The counter has to survive, so that ids
// already given out are not used again.
TEST_F(PEProjectDatabaseTest, ClearKeepsClassroomsAndTheSequence) {
  store->insertSelector("s");
  store->insertProject(project(1, "p", store->findSelectorIdByName("s")));
  store->insertAssignment({"a", 1, "c"});
  store->insertClassroom({"c", "n", "d"});
  store->insertNewProjectId(20000001);
  ASSERT_TRUE(store->clear());
  EXPECT_EQ(store->countSelectors(), 0);
  EXPECT_EQ(store->countProjects(), 0);
  EXPECT_EQ(store->findProjectIdByAssignmentId("a"), -1);
  EXPECT_EQ(store->findClassroomById("c").id, "c");
  EXPECT_EQ(store->incrementNewProjectId(0), 20000001);
  // The name was cached by the lookup above, so a result of 0 shows that the cache was emptied
  // along with the table.
  EXPECT_EQ(store->findSelectorIdByName("s"), 0);
}

// A list document is either a bare array or an object with a projects member, and both are read
// alike. Anything else, such as a text under projects or a plain number, gives an empty array
// instead of an error.
TEST_F(PEProjectDatabaseTest, ListDocumentsKeepTheirOtherMembers) {
  const picojson::value object = parseJson(R"({"projects":[{"id":"1"}],"current_page":"2"})");
  EXPECT_EQ(PEProjectDatabase::getProjectsArray(object).size(), 1u);
  EXPECT_EQ(PEProjectDatabase::getProjectsArray(parseJson(R"([{"id":"1"},{"id":"2"}])")).size(), 2u);
  EXPECT_TRUE(PEProjectDatabase::getProjectsArray(parseJson(R"({"projects":"x"})")).empty());
  EXPECT_TRUE(PEProjectDatabase::getProjectsArray(parseJson("7")).empty());
  const picojson::array none;
  // Only the projects member is replaced, and current_page stays. The members come out in
  // alphabetical order, because picojson keeps objects in a sorted map.
  EXPECT_EQ(PEProjectDatabase::newProjectsJson(object, none).serialize(), R"({"current_page":"2","projects":[]})");
  EXPECT_EQ(PEProjectDatabase::newProjectsJson(parseJson(R"({"a":"b"})"), none).serialize(),
            R"({"a":"b","projects":[]})");
  // With no earlier document there are no members to keep, so the result is the bare array form.
  EXPECT_EQ(PEProjectDatabase::newProjectsJson(picojson::value(), none).serialize(), "[]");
}

}  // namespace
}  // namespace projectstest
