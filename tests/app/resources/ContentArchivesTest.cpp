// The content archives of the bundle as the catalogue names them: each is
// there, holds nothing outside "userdata/", brings the list file its entry
// names with the entry's project first, and every project of that list has
// its files in both languages and a 340 × 240 thumbnail. The lists the
// screens look up by name hold the projects they look for.
#include <gtest/gtest.h>

#include <picojson.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/renderer/Image.h"
#include "support/TestEnvironment.h"
#include "utils/PEZipUtils.h"
#include "support/BuildPaths.h"

namespace {

const std::string kBuilt = HALCY_BUILD_RESOURCES_DIR;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

picojson::value readJson(const std::string& path) {
  picojson::value value;
  const std::string error = picojson::parse(value, readFile(path));
  EXPECT_TRUE(error.empty()) << path << ": " << error;
  return value;
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// The ids of the list file's entries, in order.
std::vector<int> listIds(const picojson::value& list) {
  std::vector<int> ids;
  if (!list.is<picojson::object>() || !list.get("projects").is<picojson::array>()) return ids;
  for (const picojson::value& entry : list.get("projects").get<picojson::array>()) {
    EXPECT_TRUE(entry.get("id").is<std::string>()) << "the reader wants the id as a text";
    EXPECT_TRUE(entry.get("name").get("en").is<std::string>());
    EXPECT_TRUE(entry.get("name").get("ja").is<std::string>());
    ids.push_back(std::stoi(entry.get("id").to_str()));
  }
  return ids;
}

TEST(ContentArchivesTest, EveryArchiveUnpacksItsListAndItsProjectsUnderTheUserData) {
  const picojson::value contents = readJson(kBuilt + "custom/contents.json");
  ASSERT_TRUE(contents.is<picojson::array>());
  std::map<std::string, std::vector<int>> lists;
  int archives = 0;
  for (const picojson::value& selector : contents.get<picojson::array>()) {
    const std::string name = selector.get("name").to_str();
    for (const picojson::value& entry : selector.get("unzip").get<picojson::array>()) {
      ++archives;
      const std::string zip = entry.get("zip").to_str();
      SCOPED_TRACE(name + ": " + zip);
      const std::string archive = kBuilt + "custom/" + zip;
      ASSERT_TRUE(exists(archive));
      ASSERT_TRUE(isValidZip(archive));
      // Every byte lies under "userdata/": the whole archive and its
      // "userdata/" part unpack to the same size.
      const std::string all = halcytest::makeTemporaryFolder("content-all");
      const std::string under = halcytest::makeTemporaryFolder("content-userdata");
      const int64_t whole = unzip(archive, all, {}, 0);
      ASSERT_GT(whole, 0);
      EXPECT_EQ(unzip(archive, under, {"userdata/"}, 1), whole);

      const std::string json = entry.get("json").to_str();
      ASSERT_FALSE(json.empty());
      const std::vector<int> ids = listIds(readJson(under + json));
      ASSERT_FALSE(ids.empty());
      EXPECT_EQ(ids.front(), static_cast<int>(entry.get("id").get<double>()));
      for (int id : ids) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(id > 0 && id < 20000000) << "shipped content lies below the own works";
        const std::string folder = under + "projects/project" + std::to_string(id) + "/";
        for (const char* file : {"project.json", "project-ja.json"}) {
          const picojson::value project = readJson(folder + file);
          EXPECT_TRUE(project.get("characters").is<picojson::array>()) << file;
          EXPECT_TRUE(project.get("background").is<picojson::object>()) << file;
        }
        auto* thumbnail = new engine::Image();
        ASSERT_TRUE(thumbnail->initWithImageFile(folder + "thumbnail.png"));
        EXPECT_EQ(thumbnail->getWidth(), 340);
        EXPECT_EQ(thumbnail->getHeight(), 240);
        thumbnail->release();
      }
      lists[name].insert(lists[name].end(), ids.begin(), ids.end());
    }
  }
  EXPECT_GE(archives, 4);
  // The templates of "New work" and the lesson the share button sends to.
  EXPECT_EQ(lists["projects"], (std::vector<int>{10000300, 10000301, 10000302}));
  EXPECT_EQ(lists["projects1"], (std::vector<int>{10000002}));
}

}  // namespace
