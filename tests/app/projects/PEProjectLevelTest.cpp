// Bringing a project to a content level on real project files: which block
// lists are rewritten, when the level is recorded, when the file is left
// alone, and the project file rebuilt from the folders when it is missing or
// damaged (a damaged one kept beside it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/projects/PackageFixture.h"
#include "projects/PEProjectRef.h"
#include "utils/PEJsonUtils.h"

namespace projectstest {
namespace {

namespace fs = std::filesystem;

// Writes a project file, applies a level to it and reads the file back. Where a test has to prove
// that nothing was written, it compares the raw text; otherwise it compares parsed values.
class PEProjectLevelTest : public PackageTest {
 protected:
  // Gives the level's names in the form the project file stores them, so they can be pasted into a
  // file's text or into the text expected after a rebuild.
  static std::string namesJson(int level) {
    picojson::array names;
    for (const std::string& name : Settings::getAllowedNames(level, 0)) names.emplace_back(name);
    return picojson::value(names).serialize();
  }

  static picojson::value read(const std::string& path) { return parseJson(readText(path)); }

  // The value must be an array, because get throws or asserts on another type. Elements that are
  // not texts are turned into text instead of being skipped, so the length stays comparable.
  static std::vector<std::string> texts(const picojson::value& array) {
    std::vector<std::string> result;
    for (const picojson::value& element : array.get<picojson::array>()) result.push_back(element.to_str());
    return result;
  }

  // Makes the project's folder but not the file, so a test that needs a project file has to write
  // it before applying a level.
  std::string projectFile(int id = 20000001) { return makeProjectFolder(id) + "/project.json"; }
};

TEST_F(PEProjectLevelTest, TheLevelsNamesDiffer) {
  // The cases below rely on levels 1 and 5 offering different blocks.
  EXPECT_NE(namesJson(1), namesJson(5));
  // Were this list empty, a list rewritten for level 0 would look the same as one that had been
  // emptied.
  EXPECT_FALSE(Settings::getAllowedNames(0, 0).empty());
}

// A level of -1 stands for the user's own level. The lesson recorded in the file takes precedence
// over it, so even the lists holding "x" and "y", which fit no level, stay as they are.
TEST_F(PEProjectLevelTest, ARecordedLessonIsKeptWhenTheUsersLevelIsApplied) {
  const std::string path = projectFile();
  const std::string text =
      R"({"attributes":{"lesson":"5","showblocks":["x"]},"background":{"showblocks":["y"]},"characters":[]})";
  writeText(path, text);
  EXPECT_TRUE(manager->adjustProjectFileLevel(path, -1));
  EXPECT_EQ(readText(path), text);
}

// Puts the possible lists side by side: one that already matches, one to be replaced, an empty one
// that has to stay empty, and the element 7, which is no object and must be passed over without
// ending the work.
TEST_F(PEProjectLevelTest, LevelZeroRemovesTheLessonAndRewritesTheNonEmptyLists) {
  const std::string path = projectFile();
  writeText(
      path,
      R"({"attributes":{"lesson":"3","showblocks":)" + namesJson(0) +
          R"(},"background":{"showblocks":["y"]},"characters":[{"showblocks":[]},{"showblocks":["z"]},7]})");
  EXPECT_TRUE(manager->adjustProjectFileLevel(path, 0));
  const picojson::value document = read(path);
  EXPECT_FALSE(document.get("attributes").contains("lesson"));
  EXPECT_EQ(texts(document.get("attributes").get("showblocks")), Settings::getAllowedNames(0, 0));
  EXPECT_EQ(texts(document.get("background").get("showblocks")), Settings::getAllowedNames(0, 0));
  EXPECT_TRUE(document.get("characters").get(0).get("showblocks").get<picojson::array>().empty());
  EXPECT_EQ(texts(document.get("characters").get(1).get("showblocks")), Settings::getAllowedNames(0, 0));
}

TEST_F(PEProjectLevelTest, LevelZeroWritesTheFileEvenWhenNoListChanged) {
  const std::string path = projectFile();
  writeText(path, R"({"attributes":{"lesson":"3"},  "characters":[]})");
  EXPECT_TRUE(manager->adjustProjectFileLevel(path, 0));
  // The two spaces before "characters" are gone, which proves that the file was written again.
  // Removing the lesson is reason enough to write, even without a list to change.
  EXPECT_EQ(readText(path), R"({"attributes":{},"characters":[]})");
}

TEST_F(PEProjectLevelTest, ListsThatAlreadyHoldTheLevelsNamesAreLeftAlone) {
  std::vector<std::string> names = Settings::getAllowedNames(5, 0);
  // The same names in reverse order still count as the level's list, so the comparison must not
  // depend on their order.
  std::reverse(names.begin(), names.end());
  picojson::array shuffled;
  for (const std::string& name : names) shuffled.emplace_back(name);
  const std::string path = projectFile();
  // Spaces the writer would not write show that the file was not rewritten.
  const std::string text = R"({ "attributes": {"showblocks": )" + picojson::value(shuffled).serialize() +
                           R"(}, "background": {"showblocks": []}, "characters": [] })";
  writeText(path, text);
  EXPECT_TRUE(manager->adjustProjectFileLevel(path, 5));
  EXPECT_EQ(readText(path), text);
}

TEST_F(PEProjectLevelTest, ALevelAboveZeroIsRecordedWhenTheProjectsListChanged) {
  const std::string path = projectFile();
  writeText(path, R"({"attributes":{"showblocks":["x"]},"characters":[]})");
  EXPECT_TRUE(manager->adjustProjectFileLevel(path, 2));
  const picojson::value attributes = read(path).get("attributes");
  EXPECT_EQ(attributes.get("lesson").to_str(), "2");
  // The check above reads "2" from a number and from a text alike, so the raw file has to show
  // which of the two was written.
  EXPECT_NE(readText(path).find(R"("lesson":2)"), std::string::npos) << "written as a number";
  EXPECT_EQ(texts(attributes.get("showblocks")), Settings::getAllowedNames(2, 0));
}

TEST_F(PEProjectLevelTest, ShowBlocksByTable) {
  const std::vector<std::string> level2 = Settings::getAllowedNames(2, 0);
  picojson::array sameSizeWithANumber;
  for (size_t i = 0; i < level2.size(); ++i) sameSizeWithANumber.emplace_back(level2[i]);
  // The length still equals that of the level's list, so a comparison by size cannot tell them
  // apart. A list with an element that is no text is left alone instead of being replaced.
  sameSizeWithANumber.back() = picojson::value(1.0);
  const struct {
    const char* label;
    picojson::object object;
    bool changed;
  } cases[] = {
      {"no list", picojson::object{}, false},
      {"not a list", picojson::object{{"showblocks", picojson::value("x")}}, false},
      {"an empty list", picojson::object{{"showblocks", picojson::value(picojson::array())}}, false},
      {"another list",
       picojson::object{{"showblocks", picojson::value(picojson::array{picojson::value("x")})}}, true},
      {"a list of the size with a number",
       picojson::object{{"showblocks", picojson::value(sameSizeWithANumber)}}, false},
  };
  for (const auto& c : cases) {
    // The call edits the object in place and the table is constant, so it works on a copy.
    picojson::object object = c.object;
    EXPECT_EQ(PEProjectManager::adjustShowBlocks(object, 2), c.changed) << c.label;
    if (c.changed) {
      EXPECT_EQ(texts(object["showblocks"]), level2) << c.label;
    }
  }
}

// Ids come from the names of files and folders: "1.png", "4" and "7" are taken, while "notes.txt"
// and "cat" give no id and are skipped. The character also gets an image with its own id, although
// its folder is empty.
TEST_F(PEProjectLevelTest, AMissingProjectFileIsRebuiltFromTheFolders) {
  const std::string folder = makeProjectFolder(20000001);
  writeText(folder + "/backgrounds/1.png", "image");
  writeText(folder + "/backgrounds/notes.txt", "text");
  fs::create_directories(folder + "/sounds/4");
  fs::create_directories(folder + "/characters/7");
  fs::create_directories(folder + "/characters/cat");
  EXPECT_TRUE(manager->adjustProjectFileLevel(folder + "/project.json", 2));
  EXPECT_EQ(readText(folder + "/project.json"),
            R"({"attributes":{"cameraEnabled":"1","recorderEnabled":"1","showblocks":)" + namesJson(2) +
                R"(},"background":{"images":[{"id":"1"}],"sounds":[{"id":"4"}]},)"
                R"("characters":[{"attributes":{"id":"7"},"images":[{"id":"7"}]}]})");
  // Nothing was there to be kept, so a missing file must not leave a damaged copy behind.
  EXPECT_FALSE(fs::exists(folder + "/project.json.corrupt"));

  // Without resource folders the background is empty and there are no characters.
  const std::string bare = makeProjectFolder(20000002);
  EXPECT_TRUE(manager->adjustProjectFileLevel(bare + "/project.json", 2));
  EXPECT_EQ(readText(bare + "/project.json"),
            R"({"attributes":{"cameraEnabled":"1","recorderEnabled":"1","showblocks":)" + namesJson(2) +
                R"(},"background":{},"characters":[]})");
}

TEST_F(PEProjectLevelTest, ADamagedProjectFileIsKeptBesideTheRebuiltOne) {
  for (const std::string& damaged :
       {std::string(R"({"attributes":{"name":"cut off)"), std::string("[1,2]")}) {
    const std::string folder = makeProjectFolder(20000001);
    writeText(folder + "/project.json", damaged);
    EXPECT_TRUE(manager->adjustProjectFileLevel(folder + "/project.json", 1)) << damaged;
    EXPECT_EQ(readText(folder + "/project.json.corrupt"), damaged);
    EXPECT_TRUE(read(folder + "/project.json").get("attributes").contains("showblocks")) << damaged;
  }
}

TEST_F(PEProjectLevelTest, TheOpenPathTouchesOnlyTemplateCopies) {
  const std::string path = projectFile(20000001);
  const std::string text = R"({"attributes":{"showblocks":["x"]},"characters":[]})";
  writeText(path, text);
  PEProjectRef* own = ownProject(20000001, "projects", text);
  // The project has no origin yet, so opening it succeeds without touching the list, though "x"
  // fits no level.
  EXPECT_TRUE(manager->adjustProjectLevel(own, -1));
  EXPECT_EQ(readText(path), text);

  // A copy of a lesson template gets the user's own level (1 by default).
  own->originalProjectId = 10000305;
  ASSERT_TRUE(own->isTemplateCopy());
  EXPECT_TRUE(manager->adjustProjectLevel(own, -1));
  EXPECT_EQ(texts(read(path).get("attributes").get("showblocks")), Settings::getAllowedNames(1, 0));
  // The user's level is applied but not recorded. A recorded lesson would win the next time and
  // pin the project to today's level.
  EXPECT_FALSE(read(path).get("attributes").contains("lesson"));
}

}  // namespace
}  // namespace projectstest
