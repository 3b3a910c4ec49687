// New own-project ids on real folders: the counter row, its seeding from the
// projects folder, and the guarantee that a new id never names a project that
// is already there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/projects/ProjectsFixture.h"

namespace projectstest {
namespace {

class PENewProjectIdTest : public ProjectsTest {
 protected:
  void SetUp() override {
    ProjectsTest::SetUp();
    folder = userdata() + "/projects";
    std::filesystem::remove_all(folder);
    platform::createDirectories(folder);
  }

  void make(const std::string& name) const { std::filesystem::create_directories(folder + "/" + name); }

  void forgetCounter() const { ASSERT_TRUE(store->query("test", "DELETE FROM sequences", nullptr, nullptr)); }

  void emptyFolder() const {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }

  std::string folder;
};

TEST_F(PENewProjectIdTest, NextFreeIdKeepsToTheOwnRange) {
  make("project20000002");
  std::ofstream(folder + "/project20000010") << "a file counts as taken too";
  const struct {
    int id;
    int expected;
  } cases[] = {
      {19999999, -1},       {20000000, 20000001}, {20000001, -1},  // the successor exists
      {20000009, -1},                                              // a file of that name
      {20000010, 20000011}, {29999998, 29999999}, {29999999, -1}, {0, -1}, {-5, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PEProjectManager::nextFreeProjectId(folder, c.id), c.expected) << c.id;
}

TEST_F(PENewProjectIdTest, FallbackSeedsTheCounterFromTheFolder) {
  const struct {
    std::vector<std::string> entries;
    int expected;
  } cases[] = {
      {{}, 20000001},
      {{"project20000001", "project20000002"}, 20000003},
      {{"project20000002", "project20000001"}, 20000003},
      {{"project25000000"}, 25000001},
      {{"project29999999"}, 20000001},
      {{"project29999999", "project20000001"}, 20000002},
      {{"project1000", "project_backup", "project2x", "projects"}, 20000001},
      {{"project1000", "project20000004"}, 20000005},
      // Gaps: the successor of the highest, never an id below an existing one.
      {{"project20000001", "project20000005"}, 20000006},
      {{"project30000005", "project20000003"}, 20000004},
  };
  for (const auto& c : cases) {
    forgetCounter();
    emptyFolder();
    for (const std::string& name : c.entries) make(name);
    EXPECT_EQ(manager->newProjectId(folder), c.expected) << ::testing::PrintToString(c.entries);
    EXPECT_EQ(store->incrementNewProjectId(0), c.expected) << "the counter row is created with the id";
  }
}

TEST_F(PENewProjectIdTest, NextCallsTakeTheCounterWithoutListingTheFolder) {
  EXPECT_EQ(manager->newProjectId(folder), 20000001);
  // The counter is followed even when the folder is gone altogether.
  std::filesystem::remove_all(folder);
  EXPECT_EQ(manager->newProjectId(folder), 20000002);
  EXPECT_EQ(manager->newProjectId(folder), 20000003);
  EXPECT_EQ(store->incrementNewProjectId(0), 20000003);
}

TEST_F(PENewProjectIdTest, CounterSkipsIdsWhoseProjectExists) {
  // A counter left behind the folder, as when the store was made again.
  ASSERT_TRUE(store->insertNewProjectId(20000000));
  make("project20000001");
  make("project20000005");
  std::vector<int> ids;
  for (int i = 0; i < 6; ++i) {
    const int id = manager->newProjectId(folder);
    ids.push_back(id);
    make("project" + std::to_string(id));
  }
  EXPECT_EQ(ids, (std::vector<int>{20000002, 20000003, 20000004, 20000006, 20000007, 20000008}));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 20000005), 0);
}

TEST_F(PENewProjectIdTest, RepeatedAllocationsBesideGapsNeverTakeAnExistingId) {
  make("project20000001");
  make("project20000005");
  std::set<int> seen;
  for (int round = 0; round < 3; ++round) {
    // Counter gone each round: the folder seeds it again.
    forgetCounter();
    for (int i = 0; i < 5; ++i) {
      const int id = manager->newProjectId(folder);
      ASSERT_TRUE(PEProjectManager::isNewProjectId(id)) << id;
      EXPECT_NE(id, 20000005);
      EXPECT_FALSE(std::filesystem::exists(folder + "/project" + std::to_string(id))) << id;
      EXPECT_TRUE(seen.insert(id).second) << "handed out twice: " << id;
      make("project" + std::to_string(id));
    }
  }
}

TEST_F(PENewProjectIdTest, CounterAtTheEndOfTheRangeGivesNone) {
  ASSERT_TRUE(store->insertNewProjectId(29999998));
  EXPECT_EQ(manager->newProjectId(folder), 29999999);
  EXPECT_EQ(manager->newProjectId(folder), -1);
}

TEST_F(PENewProjectIdTest, TwoThreadsNeverGetOneId) {
  constexpr int kPerThread = 40;
  std::vector<int> first, second;
  auto allocate = [this](std::vector<int>& out) {
    for (int i = 0; i < kPerThread; ++i) out.push_back(manager->newProjectId(folder));
  };
  // Both start on an empty counter, so the scan and the row's creation race too.
  std::thread a(allocate, std::ref(first));
  std::thread b(allocate, std::ref(second));
  a.join();
  b.join();
  std::set<int> all(first.begin(), first.end());
  all.insert(second.begin(), second.end());
  EXPECT_EQ(all.size(), 2u * kPerThread);
  EXPECT_EQ(*all.begin(), 20000001);
  EXPECT_EQ(*all.rbegin(), 20000000 + 2 * kPerThread);
}

TEST_F(PENewProjectIdTest, ACopyOfASharedWorkTakesAnIdFreeInTheOwnProjectsFolder) {
  // The work's own folder lies among the shared works, where no own project
  // ever is: allocating against it would hand out the id of an own project.
  const std::string workFolder = app()->getProjectFolder(31000000, "works");
  platform::createDirectories(workFolder);
  make("project20000001");
  make("project20000002");
  make("project20000004");
  forgetCounter();
  const std::string sharedFolder = std::filesystem::path(workFolder).parent_path().string();
  ASSERT_NE(sharedFolder, folder);

  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) {
    const int id = manager->newCopyProjectId("projects");
    ASSERT_TRUE(PEProjectManager::isNewProjectId(id)) << id;
    EXPECT_FALSE(std::filesystem::exists(folder + "/project" + std::to_string(id))) << id;
    make("project" + std::to_string(id));
    ids.push_back(id);
  }
  EXPECT_EQ(ids, (std::vector<int>{20000005, 20000006, 20000007}));
  EXPECT_EQ(manager->newCopyProjectId(""), 20000008) << "the empty list name is the own works";
  make("project20000008");

  // With a counter behind the folder, the copy still skips what exists there.
  ASSERT_TRUE(store->query("test", "UPDATE sequences SET id = 20000003", nullptr, nullptr));
  EXPECT_EQ(manager->newCopyProjectId("projects"), 20000009);
}

}  // namespace
}  // namespace projectstest
