/*
 * Checks that a resource lookup gives the full path of a file or folder below the resource folder,
 * and the empty string for a missing name or one that leads outside. The fixture puts the resource
 * folder inside a larger temporary folder, so that there is a real file to climb to.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Bundle.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    outside = halcytest::makeTemporaryFolder("bundle");
    root = outside + "Resources/";
    std::filesystem::create_directories(root + "font/sub");
    std::ofstream(root + "a.txt") << "a";
    std::ofstream(root + "font/f.ttf") << "f";
    // It has to exist, as otherwise the refusals below could come from a missing file and prove
    // nothing about climbing.
    std::ofstream(outside + "secret.txt") << "s";
  }
  std::string outside;
  std::string root;
};

TEST_F(BundleTest, FindsFilesAndFoldersInsideTheResourceFolder) {
  Bundle bundle(root);
  struct Case {
    const char* name;
    const char* directory;
    std::string expected;
  } cases[] = {
      {"a.txt", "", root + "a.txt"},
      {"f.ttf", "font/", root + "font/f.ttf"},
      {"f.ttf", "font", root + "font/f.ttf"},
      {"font/f.ttf", "", root + "font/f.ttf"},
      {"sub", "font/", root + "font/sub"},
      {"font", "", root + "font"},
      // Climbing that stays inside is folded away.
      {"f.ttf", "font/sub/../", root + "font/f.ttf"},
      {"missing.txt", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bundle.pathForResource(c.name, c.directory), c.expected) << c.directory << c.name;
  }
}

TEST_F(BundleTest, RefusesNamesThatClimbOutOfTheResourceFolder) {
  Bundle bundle(root);
  // Climbing out is refused even when the path comes back: "../Resources/a.txt" ends at a file
  // that the plain name "a.txt" would find.
  struct Case {
    const char* name;
    const char* directory;
  } cases[] = {
      {"../secret.txt", ""},         {"secret.txt", "../"},
      {"secret.txt", "font/../../"}, {"..", ""},
      {"../Resources/a.txt", ""},    {"/etc/passwd", ""},
      {"passwd", "/etc/"},           {"../../secret.txt", "font/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bundle.pathForResource(c.name, c.directory), "") << c.directory << c.name;
  }
}

TEST_F(BundleTest, MainBundleFollowsTheResourceVariable) {
  ::setenv("HALCY_RESOURCES", root.c_str(), 1);
  // The variable is set first, since the main bundle takes its folder from it.
  EXPECT_EQ(Bundle::mainBundle().resourcePath(), root);
  EXPECT_EQ(Bundle::mainBundle().pathForResource("a.txt"), root + "a.txt");
}

}  // namespace
}  // namespace platform
