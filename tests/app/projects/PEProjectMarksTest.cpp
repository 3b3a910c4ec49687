// The lock and the teacher's mark kept in the handle, the project file and
// the list entry, and peeling the lesson limits off a project file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/projects/WorkersFixture.h"
#include "projects/PEProjectRef.h"
#include "utils/PEJsonUtils.h"

namespace projectstest {
namespace {

// Reads the list and the project file back as parsed JSON, so that a test can check one key
// without fixing the text around it.
class PEProjectMarksTest : public WorkersTest {
 protected:
  // Expects the list in object form, with its entries under "projects". An id that is not listed
  // gives a null value.
  picojson::value listEntry(int id) {
    const picojson::value list = parseJson(readList("projects"));
    for (const picojson::value& entry : list.get("projects").get<picojson::array>()) {
      // Comparing as text matches an id whether it is stored as a string or as a number.
      if (entry.get("id").to_str() == std::to_string(id)) return entry;
    }
    return picojson::value();
  }

  picojson::value attributes(int id) {
    return parseJson(readText(app()->getProjectFolder(id, "projects") + "/project.json")).get("attributes");
  }

  // Takes the expected names from the same settings that peeling relies on, so the test keeps
  // holding when the set of allowed names changes.
  static std::string allowedJson(int level, int role) {
    picojson::array names;
    for (const std::string& name : Settings::getAllowedNames(level, role)) names.emplace_back(name);
    return picojson::value(names).serialize();
  }
};

TEST_F(PEProjectMarksTest, EachMarkIsSetInTheFileAndListedOnlyWhileSet) {
  using Setter = bool (PEProjectManager::*)(PEProjectRef*, bool, PEProjectManager::ResultCallback);
  // Setter and flag are held as member pointers, so both marks go through exactly the same steps.
  const struct {
    const char* key;
    Setter set;
    bool PEProjectRef::*flag;
  } marks[] = {
      {"lock", &PEProjectManager::lockProject, &PEProjectRef::lock},
      {"hasTeacherEdited", &PEProjectManager::setTeacherEditedProject, &PEProjectRef::hasTeacherEdited}};
  for (const auto& mark : marks) {
    // Written afresh for each mark, so the second round starts without keys left by the first. The
    // other entry is there to show that only the marked project changes.
    writeList("projects",
              R"({"projects":[{"id":"20000001","name":"mine"},{"id":"20000002","name":"other"}]})");
    PEProjectRef* project = ownProject(20000001);
    std::vector<Result> results;
    // Through std::invoke: GCC's checks misread a direct `->*` call on a
    // fixture member and report an object of the wrong type where there is none.
    EXPECT_TRUE(std::invoke(mark.set, manager, project, true, recordInto(results)));
    EXPECT_TRUE(project->*mark.flag);
    EXPECT_EQ(attributes(20000001).get(mark.key).to_str(), "1") << mark.key;
    EXPECT_EQ(listEntry(20000001).get(mark.key).to_str(), "1") << mark.key;
    EXPECT_FALSE(listEntry(20000002).contains(mark.key)) << mark.key;

    EXPECT_TRUE(std::invoke(mark.set, manager, project, false, recordInto(results)));
    EXPECT_FALSE(project->*mark.flag);
    // The file keeps "0"; the list drops the key.
    EXPECT_EQ(attributes(20000001).get(mark.key).to_str(), "0") << mark.key;
    EXPECT_FALSE(listEntry(20000001).contains(mark.key)) << mark.key;

    // The state it already has writes nothing.
    const std::string list = readList("projects");
    // This is not JSON, so any attempt to read, change and write back the file would fail or show
    // up as different text.
    writeText(app()->getProjectFolder(20000001, "projects") + "/project.json", "untouched");
    // The handle's flag is already false, which is enough to skip both files. The call still
    // succeeds and still answers.
    EXPECT_TRUE(std::invoke(mark.set, manager, project, false, recordInto(results)));
    EXPECT_EQ(readList("projects"), list);
    EXPECT_EQ(readText(app()->getProjectFolder(20000001, "projects") + "/project.json"), "untouched");
    // One answer for each of the three calls, including the one that had nothing to write.
    EXPECT_EQ(results,
              (std::vector<Result>{PEProjectManager::OK, PEProjectManager::OK, PEProjectManager::OK}));
  }
}

TEST_F(PEProjectMarksTest, AMarkWithoutAListEntryStillReachesTheFile) {
  // No list is written in this test, so the project has a file but no entry. That is not an error:
  // the file is marked and the result is OK.
  PEProjectRef* project = ownProject(20000001);
  std::vector<Result> results;
  EXPECT_TRUE(manager->lockProject(project, true, recordInto(results)));
  EXPECT_EQ(attributes(20000001).get("lock").to_str(), "1");
  EXPECT_EQ(results, (std::vector<Result>{PEProjectManager::OK}));
}

TEST_F(PEProjectMarksTest, PeelingShowsEverythingHiddenAndOffersTheUsersLevel) {
  // Places limits at each depth: on the project, the background, a character and their programs,
  // and also on a single block inside a program. The recorder setting is left out on purpose.
  PEProjectRef* project =
      ownProject(20000001, "projects",
                 R"({"attributes":{"name":"course","showblocks":["a"],"cameraEnabled":"0","hideLevel":"2"},)"
                 R"("background":{"showblocks":["b"],"programs":[{"attributes":{"hideLevel":"3"}}]},)"
                 R"("characters":[{"attributes":{"invisibleOnPalet":"1","showblocks":["c"]},)"
                 R"("programs":[{"attributes":{"hideLevel":"3"},"program":[[{"hideLevel":"1"}]]}]}]})");
  std::vector<Result> results;
  EXPECT_TRUE(manager->peelProject(project, recordInto(results)));
  EXPECT_EQ(results, (std::vector<Result>{PEProjectManager::OK}));
  // The project's own showblocks becomes the set allowed for the user, while those of the
  // background and the character become empty. The missing recorderEnabled is added as "1". The
  // hideLevel of the block inside "program" stays "1", since only attributes objects are reset.
  const std::string peeled = readText(app()->getProjectFolder(20000001, "projects") + "/project.json");
  // The user's level is 1 by default and the role that of a student.
  EXPECT_EQ(peeled,
            R"({"attributes":{"cameraEnabled":"1","hideLevel":"0","name":"course","recorderEnabled":"1",)"
            R"("showblocks":)" +
                allowedJson(1, 0) +
                R"(},"background":{"programs":[{"attributes":{"hideLevel":"0"}}],"showblocks":[]},)"
                R"("characters":[{"attributes":{"invisibleOnPalet":"0","showblocks":[]},)"
                R"("programs":[{"attributes":{"hideLevel":"0"},"program":[[{"hideLevel":"1"}]]}]}]})");
}

TEST_F(PEProjectMarksTest, PeelingLeavesFilesThatAreNoProjectWithAttributes) {
  // Four ways to lack usable attributes: an array at the top, no such key, a string in its place,
  // and a document cut off part-way.
  for (const char* text :
       {"[1,2]", R"({"characters":[]})", R"({"attributes":"x"})", R"({"attributes":{"a":)"}) {
    PEProjectRef* project = ownProject(20000001, "projects", text);
    std::vector<Result> results;
    // Having nothing to peel counts as success, so only the unchanged text below shows that the
    // file was left alone.
    EXPECT_TRUE(manager->peelProject(project, recordInto(results)));
    EXPECT_EQ(results, (std::vector<Result>{PEProjectManager::OK})) << text;
    EXPECT_EQ(readText(app()->getProjectFolder(20000001, "projects") + "/project.json"), text);
  }
  // No file at all: nothing is written and the answer is still OK.
  PEProjectRef* missing = PEProjectRef::create(20000009, "none");
  // This handle is made without ownProject, because no project file may exist for it. It is
  // therefore retained here and added to the fixture's projects by hand.
  missing->retain();
  projects.push_back(missing);
  std::vector<Result> results;
  EXPECT_TRUE(manager->peelProject(missing, recordInto(results)));
  EXPECT_EQ(results, (std::vector<Result>{PEProjectManager::OK}));
  // Not even an empty folder may appear, since a folder without a project file would be left
  // behind for an id that has no project.
  EXPECT_FALSE(platform::isDirectory(app()->getProjectFolder(20000009, "projects")));
}

}  // namespace
}  // namespace projectstest
