// The attributes and the sharing measures of project files: block counts, the
// basic-program test and the change from the original, on fixture files laid
// into real project folders.
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/projects/ProjectsFixture.h"
#include "projects/PEProjectRef.h"

namespace projectstest {
namespace {

// Lays project JSON files into project folders and checks what the manager works out from them:
// block counts, the basic-program test, the change from the original, the attributes in the
// current language and the selector of an id. The tests write a file with writeProject, from a
// fixture or inline text, then ask the manager by id or through a PEProjectRef handle. Files and
// language settings carry over within a test, so later checks often rely on what earlier steps
// left in the folder.
constexpr int kOwn = 20000001;
constexpr int kCourse = 10000001;

// A fixture that cannot be opened comes back as empty text with no error here, so a wrong name
// shows up only as a failed expectation in the test.
std::string fixture(const std::string& name) {
  std::ifstream in(halcytest::sourceDirectory() + "/tests/fixtures/projects/measures/" + name,
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PEProjectMeasuresTest : public ProjectsTest {
 protected:
  void writeProject(int id, const std::string& json, const std::string& selector = "projects",
                    const std::string& file = "project.json") const {
    writeText(makeProjectFolder(id, selector) + "/" + file, json);
  }

  // A project of one character whose one event script calls these, in order.
  static std::string scriptOf(const std::vector<std::string>& calls, const std::string& nested = "") {
    // Texts go into the JSON unescaped, so a call must hold no quotes or backslashes. "@playSound"
    // with the nested "@move" gives the event, then "@playSound", then "@repeat" with "@move" as
    // its child.
    std::string blocks = R"({"call": "~onStart"})";
    for (const std::string& call : calls) blocks += R"(, {"call": ")" + call + R"("})";
    if (!nested.empty()) blocks += R"(, {"call": "@repeat", "children": [{"call": ")" + nested + R"("}]})";
    return R"({"background": {"attributes": {}, "programs": []}, "characters": [{"attributes": {}, "programs": [)"
           R"({"attributes": {}, "program": [)" +
           blocks + "]}]}]}";
  }

  PEProjectRef* ownProject(int original) {
    PEProjectRef* project = PEProjectRef::create(kOwn, "Race");
    project->originalProjectId = original;
    return project;
  }
};

TEST_F(PEProjectMeasuresTest, BlockCountsTheVisibleEventScriptsAtTheirTopLevel) {
  writeProject(kOwn, fixture("blocks.json"));
  // Background: an event with nothing after it counts 0, the other 2;
  // shown character: 3 and 2; hidden material, loose scripts and malformed
  // entries nothing.
  EXPECT_EQ(manager->countProgramBlocks(kOwn), 7);

  // The event itself counts once something follows it: "~onStart" and "@move" make 2 in the last
  // row. The same background cut off inside the characters list gives 0, so a failed parse leaves
  // no partial count.
  const struct {
    const char* json;
    int expected;
  } cases[] = {
      {"", 0},
      {"[]", 0},
      {"{\"background\": {}, \"characters\": {}}", 0},
      {"{\"characters\": []}", 0},
      {"{\"background\": {\"attributes\": {}, \"programs\": [{\"attributes\": {}, \"program\": "
       "[{\"call\": \"~onStart\"}, {\"call\": \"@move\"}]}]}, \"characters\": [",
       0},  // cut short
      {"{\"background\": {\"attributes\": {}, \"programs\": [{\"attributes\": {}, \"program\": "
       "[{\"call\": \"~onStart\"}, {\"call\": \"@move\"}]}]}, \"characters\": []}",
       2},
  };
  for (const auto& c : cases) {
    writeProject(kOwn + 1, c.json);
    EXPECT_EQ(manager->countProgramBlocks(kOwn + 1), c.expected) << c.json;
  }
  EXPECT_EQ(manager->countProgramBlocks(kOwn + 2), 0) << "no file";
}

TEST_F(PEProjectMeasuresTest, BasicProgramTable) {
  // The size limit is tested on the handle's blockCount, not on the file: the same single
  // "@playSound" passes with 10 and fails with 11. The calls are read from the file, where one
  // "@bounceAtEdge" is enough to fail.
  const struct {
    std::vector<std::string> calls;
    std::string nested;
    int cachedCount;
    bool expected;
  } cases[] = {
      {{"@playSound", "@sleep", "@playSound", "@sleep"}, "", 5, true},
      {{"@playSound", "@sleep", "@bounceAtEdge"}, "", 5, false},
      {{"@say", "@dialog", "@rest", "sayLater"}, "", 0, true},
      {{"@playSound"}, "@move", 0, false},  // nested calls count
      {{"@playSound"}, "@say", 0, false},   // the loop itself is no basic call
      {{"@playSound"}, "", 11, false},      // too many blocks, whatever they are
      {{"@playSound"}, "", 10, true},
      {{}, "", 0, true},  // an event alone: no calls at all
  };
  for (const auto& c : cases) {
    writeProject(kOwn, scriptOf(c.calls, c.nested));
    PEProjectRef* project = ownProject(0);
    project->blockCount = c.cachedCount;
    EXPECT_EQ(manager->isBasicProgram(project), c.expected) << ::testing::PrintToString(c.calls) << c.nested;
  }

  // A missing file counts as basic but a malformed one does not, so the two cases must stay apart.
  PEProjectRef* missing = PEProjectRef::create(kOwn + 5, "none");
  EXPECT_TRUE(manager->isBasicProgram(missing)) << "no file yet";
  writeProject(kOwn + 6, "{\"background\": []}");
  EXPECT_FALSE(manager->isBasicProgram(PEProjectRef::create(kOwn + 6, "bad"))) << "malformed";
  // Calls of hidden lesson material are not the child's.
  writeProject(kOwn + 7, fixture("blocks.json"));
  EXPECT_FALSE(manager->isBasicProgram(PEProjectRef::create(kOwn + 7, "blocks")));
}

TEST_F(PEProjectMeasuresTest, ChangeFromTheOriginal) {
  // The course project is found through the user's store.
  ASSERT_TRUE(store->insertSelector("course1"));
  PEProjectDatabase::Project row;
  row.id = kCourse;
  row.name = "Race";
  // The row refers to its selector by id, so the selector has to be in the store before this
  // lookup.
  row.selector_id = store->findSelectorIdByName("course1");
  ASSERT_TRUE(store->insertProject(row));
  EXPECT_EQ(manager->getSelectorNameForId(kCourse), "course1");
  writeProject(kCourse, fixture("original.json"), "course1");

  writeProject(kOwn, fixture("unchanged.json"));
  EXPECT_DOUBLE_EQ(manager->getChangeFromOriginal(ownProject(kCourse)), 0.0);
  writeProject(kOwn, fixture("one-changed.json"));
  EXPECT_DOUBLE_EQ(manager->getChangeFromOriginal(ownProject(kCourse)), 0.25);

  // Copied from another own project: always far enough.
  EXPECT_DOUBLE_EQ(manager->getChangeFromOriginal(ownProject(20000042)), 1.0);
  // Neither 0 nor 30000000 leads to a comparison: both give 1, although the file on disk scores
  // 0.25 against the course project.
  EXPECT_DOUBLE_EQ(manager->getChangeFromOriginal(ownProject(0)), 1.0);
  EXPECT_DOUBLE_EQ(manager->getChangeFromOriginal(ownProject(30000000)), 1.0);

  // No own file.
  std::filesystem::remove(app()->getProjectFolder(kOwn, "projects") + "/project.json");
  // The original is still there, but without an own file the project counts as unchanged. This
  // comes last because the checks above need the deleted file.
  EXPECT_DOUBLE_EQ(manager->getChangeFromOriginal(ownProject(kCourse)), 0.0);
}

TEST_F(PEProjectMeasuresTest, ChangeFallsBackToTheOriginalCopyThenTheBackup) {
  const int work = 30000123;  // a server work whose file is not on this machine
  writeProject(kOwn, fixture("one-changed.json"));
  EXPECT_DOUBLE_EQ(manager->getChangeFromOriginal(ownProject(work)), 0.0) << "no original at all";

  writeProject(kOwn, fixture("unchanged.json"), "projects", "project_backup.json");
  EXPECT_DOUBLE_EQ(manager->getChangeFromOriginal(ownProject(work)), 0.25);
  // This copy equals the own file and gives 0. The backup is still in the folder and would give
  // 0.25, so the result tells which of the two was read.
  writeProject(kOwn, fixture("one-changed.json"), "projects", "project_original.json");
  EXPECT_DOUBLE_EQ(manager->getChangeFromOriginal(ownProject(work)), 0.0) << "the original copy comes first";

  // Scripts on one side only.
  writeProject(kOwn, R"({"background": {}, "characters": []})");
  EXPECT_DOUBLE_EQ(manager->getChangeFromOriginal(ownProject(work)), 1.0);
  writeProject(kOwn, R"({"background": {}, "characters": []})", "projects", "project_original.json");
  EXPECT_DOUBLE_EQ(manager->getChangeFromOriginal(ownProject(work)), 0.0);
}

TEST_F(PEProjectMeasuresTest, AttributesInTheCurrentLanguage) {
  writeProject(kOwn, fixture("blocks.json"));
  writeProject(kOwn + 1, R"({"attributes": {"title": {"ja": "タイトル"}, "level": "3", "tags": ["a"]}})");
  writeProject(kOwn + 2, R"({"attributes": "none"})");
  writeProject(kOwn + 3, "[1, 2]");
  using Map = std::map<std::string, std::string>;
  // A project with usable attributes gets "maxInstances" of "100" when it names none; unusable
  // attributes, a root that is no object or a missing file give an empty map without that default.
  // A title known only in "ja" is left out in English, not borrowed, and the "tags" array is
  // dropped.
  const struct {
    int id;
    bool japanese;
    Map expected;
  } cases[] = {
      {kOwn, false, Map{{"title", "Blocks"}, {"level", "2"}, {"maxInstances", "40"}}},
      {kOwn, true, Map{{"title", "ブロック"}, {"level", "2"}, {"maxInstances", "40"}}},
      {kOwn + 1, false, Map{{"level", "3"}, {"maxInstances", "100"}}},
      {kOwn + 1, true, Map{{"title", "タイトル"}, {"level", "3"}, {"maxInstances", "100"}}},
      {kOwn + 2, false, Map{}},
      {kOwn + 3, false, Map{}},
      {kOwn + 4, false, Map{}},  // no file
  };
  for (const auto& c : cases) {
    app()->setLanguage(c.japanese ? engine::LanguageType::JAPANESE : engine::LanguageType::ENGLISH);
    EXPECT_EQ(manager->getProjectAttributes(c.id, ""), c.expected) << c.id << (c.japanese ? " ja" : " en");
  }
  app()->setLanguage(engine::LanguageType::ENGLISH);
  // This test adds no store row for the course project, so the selector is passed by name. A title
  // that is plain text is taken as it is.
  writeProject(kCourse, R"({"attributes": {"title": "Course"}})", "course1");
  EXPECT_EQ(manager->getProjectAttributes(kCourse, "course1").at("title"), "Course");
}

TEST_F(PEProjectMeasuresTest, SelectorOfAnId) {
  // The first three ids are placed by their number alone. A course id needs its row in the store,
  // as the change test adds for 10000001; without one the name is empty.
  EXPECT_EQ(manager->getSelectorNameForId(20000001), "projects");
  EXPECT_EQ(manager->getSelectorNameForId(29999999), "projects");
  EXPECT_EQ(manager->getSelectorNameForId(30000001), "works");
  EXPECT_EQ(manager->getSelectorNameForId(10000099), "") << "content the store does not know";
}

}  // namespace
}  // namespace projectstest
