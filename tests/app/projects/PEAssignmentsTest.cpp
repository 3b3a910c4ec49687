// Course works made projects of the "assignments" list on real folders: a
// course work based on a shared work or on a course project becomes a new own
// project once, with its "assignment.json", its row and its list entry; what
// cannot be imported leaves nothing; remove-assigned takes all of it away.
#include <filesystem>

#include "app/projects/ContentFixture.h"
#include "online/PEUser.h"

namespace projectstest {
namespace {

namespace fs = std::filesystem;

// Stored as a folder below "works", so an import copies it straight from there. The course project
// below is held only by the content archive, under the same number in its folder name, its list
// entry and the catalogue, and these must stay equal.
constexpr int kSharedWork = 30000055;
constexpr int kCourseProject = 1001;

// Each test gives the user course works, runs assign() and compares three places that must agree:
// the project folders, the store's rows and the ids in the "assignments" list file.
class AssignmentsTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    writeArchive("course1-a.zip", {{"projects/project1001/project.json", R"({"attributes":{"name":"Walk"}})"},
                                   {"projects/project1001/thumbnail.png", "png"},
                                   {"lists/a.json", R"([{"id":"1001","name":"Walk"}])"}});
    // Written out here because useCourseArchives() builds a catalogue without an "assignments"
    // list. The archive entry ties project 1001 to "course1-a.zip" and to the list file inside it.
    halcytest::startSettingsWith(
        "{}", halcytest::catalogue(
                  {halcytest::catalogueList("projects", "MINE"),
                   halcytest::catalogueList("course1", "COURSE", 1,
                                            "[" + halcytest::catalogueArchive(1001, "course1-a.zip", "lists/a.json") +
                                                "]"),
                   halcytest::catalogueList("works", "SHARED"), halcytest::catalogueList("favorites", "SHARED"),
                   halcytest::catalogueList("assignments", "MINE")}));
    // Comes after the new settings, so that "assignments" is a known list when it is chosen. It
    // has to be the chosen one, since assignProjects() refuses to run from another list.
    manager->refreshSelectorInfos();
    manager->setSelector("assignments");
    user = app()->getCurrentUser();
    // The update time goes in as text and is expected back from the store as the number 1700000000
    // once an assign has run.
    user->setClassroom({{"classroom_id", picojson::value("room1")},
                        {"classroom_name", picojson::value("Class 4")},
                        {"classroom_updated_at", picojson::value("1700000000")}});
    writeText(folderOf(kSharedWork, "works") + "/project.json", R"({"attributes":{"name":"Rocket"}})");
    writeText(folderOf(kSharedWork, "works") + "/thumbnail.png", "rocket");
  }
  void TearDown() override {
    // The pointer is null if set-up ended before fetching the user. The classroom is cleared
    // before the base class tears down, while the borrowed user is still there.
    if (user != nullptr) user->clearClassroom();
    ContentTest::TearDown();
  }

  // Derives the texts from the id, so a test can tell which course work a value came from: "cwA"
  // gives the title "Task cwA", the description "About cwA" and the submission "sub-cwA".
  static PEUser::CourseWork courseWork(const std::string& id, const std::string& selector, int projectId) {
    PEUser::CourseWork work;
    work.id = id;
    work.title = "Task " + id;
    work.description = "About " + id;
    work.projectId = projectId;
    work.selector = selector;
    work.submissionId = "sub-" + id;
    work.submissionState = "CREATED";
    work.submissionUrl = "https://classroom.example.test/" + id;
    return work;
  }

  // Runs an assign to its end; the handles it answered with, retained.
  std::vector<PEProjectRef*> assign(Result expected = Result::OK) {
    // Collects every answer instead of the last one, so the comparison with a single expected
    // result fails on a missing answer as well as on a second one.
    std::vector<Result> results;
    std::vector<PEProjectRef*> made;
    EXPECT_TRUE(manager->assignProjects([&](Result result, const std::vector<PEProjectRef*>& projects) {
      results.push_back(result);
      for (PEProjectRef* project : projects) {
        // Retained inside the callback, so the handles can still be read after it returns, even
        // once the projects themselves are removed. The "this->" is needed because the parameter
        // hides the fixture's member of the same name.
        project->retain();
        this->projects.push_back(project);
        made.push_back(project);
      }
    }));
    EXPECT_TRUE(results.empty()) << "never inside the launcher";
    runHeld();
    EXPECT_EQ(results, std::vector<Result>{expected});
    return made;
  }

  // Sorted, so that two snapshots can be compared whatever order the directory is listed in.
  std::vector<std::string> projectFolders() const {
    std::vector<std::string> names;
    for (const std::string& name : platform::listDirectory(userdata() + "/projects")) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
  }
  // Keeps the order of the file, unlike projectFolders(), because the tests check the order of the
  // entries too.
  std::vector<std::string> listedIds() const {
    picojson::value document;
    picojson::parse(document, readList("assignments"));
    std::vector<std::string> ids;
    for (const picojson::value& entry : PEProjectDatabase::getProjectsArray(document)) {
      ids.push_back(entry.get("id").to_str());
    }
    return ids;
  }

  // Borrowed from the application, not owned; null until SetUp() has fetched it.
  PEUser* user = nullptr;
};

TEST_F(AssignmentsTest, EachCourseWorkBecomesANewProjectWithItsLinkAndItsListEntry) {
  user->setAssignments({courseWork("cwA", "works", kSharedWork), courseWork("cwB", "course1", kCourseProject)});
  const std::vector<PEProjectRef*> made = assign();
  ASSERT_EQ(made.size(), 2u);
  struct Expected {
    const char* id;
    int origin;
    const char* name;
    const char* copied;  // the file that shows where the folder came from
    const char* content;
  };
  // The two thumbnails differ in content, so a folder copied from the wrong source shows up:
  // "rocket" stands for the shared work, "png" for the archive.
  const Expected expected[] = {{"cwA", kSharedWork, "Rocket", "thumbnail.png", "rocket"},
                               {"cwB", kCourseProject, "Walk", "thumbnail.png", "png"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].id);
    PEProjectRef* project = made[i];
    EXPECT_TRUE(PEProjectManager::isNewProjectId(project->id));
    EXPECT_EQ(project->assignmentId, expected[i].id);
    EXPECT_EQ(project->submissionId, std::string("sub-") + expected[i].id);
    EXPECT_EQ(project->submissionState, "CREATED");
    EXPECT_EQ(project->submissionUrl, std::string("https://classroom.example.test/") + expected[i].id);
    EXPECT_EQ(project->originalProjectId, expected[i].origin);
    // The title of the course work is the handle's name, while the "name" attribute checked below
    // stays that of the source: "Task cwA" against "Rocket".
    EXPECT_EQ(project->getName(""), std::string("Task ") + expected[i].id);
    EXPECT_EQ(project->getSelectorName(), "assignments");

    // The project is listed under "assignments", but its folder lies among the own projects, which
    // is the default selector of folderOf().
    const std::string folder = folderOf(project->id);
    EXPECT_EQ(readText(folder + "/assignment.json"), std::string(R"({"id":")") + expected[i].id + R"("})");
    EXPECT_EQ(readText(folder + "/" + expected[i].copied), expected[i].content);
    EXPECT_EQ(manager->getProjectAttribute(project->id, "description", "assignments"),
              std::string("About ") + expected[i].id);
    EXPECT_EQ(manager->getProjectAttribute(project->id, "name", "assignments"), expected[i].name);
    // Looked up both ways, by course work and by project id, as a later assign must find the
    // existing project again.
    EXPECT_EQ(store->findProjectIdByAssignmentId(expected[i].id), project->id);
    EXPECT_EQ(store->findProjectById(project->id).id, project->id);
  }
  EXPECT_NE(made[0]->id, made[1]->id);
  // Each was put first: the list holds them in reverse.
  EXPECT_EQ(listedIds(), (std::vector<std::string>{std::to_string(made[1]->id), std::to_string(made[0]->id)}));
  EXPECT_EQ(store->getClassroomUpdatedAt("room1"), 1700000000);
  // The course's own copy and list stay as they were.
  EXPECT_FALSE(fs::exists(folderOf(kCourseProject, "course1")));
  // Importing from the archive must not unpack the course for the user: neither a project folder
  // nor a list file of "course1" may appear.
  EXPECT_FALSE(fs::exists(listPath("course1")));
  EXPECT_TRUE(fs::exists(folderOf(kSharedWork, "works") + "/project.json"));
}

TEST_F(AssignmentsTest, ASecondAssignListsTheSameProjectsAgainWithTheirFreshStates) {
  user->setAssignments({courseWork("cwA", "works", kSharedWork), courseWork("cwB", "course1", kCourseProject)});
  const std::vector<PEProjectRef*> first = assign();
  ASSERT_EQ(first.size(), 2u);
  // Taken between the two assigns; an equal listing afterwards proves that the second one made no
  // further folder.
  const std::vector<std::string> folders = projectFolders();

  // Only the submission state differs from the first round, so the same project must come back
  // with "RETURNED" in place of "CREATED".
  PEUser::CourseWork returned = courseWork("cwA", "works", kSharedWork);
  returned.submissionState = "RETURNED";
  user->setAssignments({returned, courseWork("cwB", "course1", kCourseProject)});
  const std::vector<PEProjectRef*> second = assign();
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0]->id, first[0]->id);
  EXPECT_EQ(second[1]->id, first[1]->id);
  EXPECT_EQ(second[0]->submissionState, "RETURNED");
  EXPECT_EQ(projectFolders(), folders);
  // Still two entries in the same order: listing a project again neither doubles nor moves it.
  EXPECT_EQ(listedIds(), (std::vector<std::string>{std::to_string(first[1]->id), std::to_string(first[0]->id)}));
}

TEST_F(AssignmentsTest, ACourseWorkThatCannotBeImportedLeavesNothingBehind) {
  // A shared work whose file has no attributes, a course project no archive
  // holds, and a shared work that was never downloaded.
  writeText(folderOf(30000077, "works") + "/project.json", R"({"objects":[]})");
  // The importable work stands last, so it is reached only if the three failures before it do not
  // end the run. The whole run still answers OK.
  user->setAssignments({courseWork("cwX", "works", 30000077), courseWork("cwY", "course1", 1009),
                        courseWork("cwZ", "works", 30000088), courseWork("cwB", "course1", kCourseProject)});
  const std::vector<PEProjectRef*> made = assign();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->assignmentId, "cwB");
  EXPECT_EQ(projectFolders(), std::vector<std::string>{"project" + std::to_string(made[0]->id)});
  EXPECT_EQ(listedIds(), std::vector<std::string>{std::to_string(made[0]->id)});
  // Anything below 1 counts as not found, so the check does not depend on which such value the
  // store returns.
  for (const char* id : {"cwX", "cwY", "cwZ"}) EXPECT_LT(store->findProjectIdByAssignmentId(id), 1) << id;
  // The ids the skipped ones took stay used.
  EXPECT_GT(made[0]->id, 20000003);
}

TEST_F(AssignmentsTest, AssignFromAnotherListIsRefused) {
  manager->setSelector("projects");
  user->setAssignments({courseWork("cwA", "works", kSharedWork)});
  std::vector<Result> results;
  std::vector<size_t> sizes;
  // A refusal is answered inside the call itself, with no projects, and returns false. That is why
  // the results are checked without runHeld(), and why no held work may remain.
  EXPECT_FALSE(manager->assignProjects([&](Result result, const std::vector<PEProjectRef*>& projects) {
    results.push_back(result);
    sizes.push_back(projects.size());
  }));
  EXPECT_EQ(results, std::vector<Result>{Result::INVALID_PARAMETERS});
  EXPECT_EQ(sizes, std::vector<size_t>{0});
  EXPECT_TRUE(held.empty());
  EXPECT_TRUE(projectFolders().empty());
}

TEST_F(AssignmentsTest, ANewerAssignAnswersThePendingOneFirst) {
  user->setAssignments({courseWork("cwA", "works", kSharedWork)});
  std::vector<Result> results;
  const auto record = [&results](Result result, const std::vector<PEProjectRef*>&) { results.push_back(result); };
  EXPECT_TRUE(manager->assignProjects(record));
  EXPECT_TRUE(manager->assignProjects(record));
  // The first caller hears SUPERSEDED during the second call, before any held work has run.
  // Afterwards only the second is answered, and the single folder shows that the course work was
  // imported once.
  EXPECT_EQ(results, std::vector<Result>{Result::SUPERSEDED});
  runHeld();
  EXPECT_EQ(results, (std::vector<Result>{Result::SUPERSEDED, Result::OK}));
  EXPECT_EQ(projectFolders().size(), 1u);
}

TEST_F(AssignmentsTest, RemoveAssignedTakesEverythingOfTheCourseWorksAway) {
  user->setAssignments({courseWork("cwA", "works", kSharedWork), courseWork("cwB", "course1", kCourseProject)});
  const std::vector<PEProjectRef*> made = assign();
  ASSERT_EQ(made.size(), 2u);
  // An own project without a course work, written straight to its folder. It sits beside the
  // assigned ones, so a removal that cleared the whole projects folder would be caught.
  writeText(folderOf(20000500) + "/project.json", R"({"attributes":{"name":"mine"}})");

  EXPECT_EQ(answerOf([&](auto callback) { return manager->removeAssignedProjects(callback); }), Result::OK);
  for (PEProjectRef* project : made) {
    EXPECT_FALSE(fs::exists(folderOf(project->id))) << project->id;
    // An id of 0 is how the store answers for a project it has no row for.
    EXPECT_EQ(store->findProjectById(project->id).id, 0) << project->id;
    EXPECT_LT(store->findProjectIdByAssignmentId(project->assignmentId), 1);
  }
  // The list file itself goes, rather than staying behind with no entries, and the user's course
  // works are emptied with it.
  EXPECT_FALSE(fs::exists(listPath("assignments")));
  EXPECT_TRUE(user->getAssignments().empty());
  EXPECT_TRUE(fs::exists(folderOf(20000500))) << "the child's own projects stay";
}

}  // namespace
}  // namespace projectstest
