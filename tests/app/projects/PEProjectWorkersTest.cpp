// The worker frame of the project service on a headless scheduler: workers
// are held by the test and run when it says, so the order of launches,
// completions, supersedes and the service's end is chosen exactly.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "app/projects/ProjectsFixture.h"

namespace projectstest {
namespace {

using Result = PEProjectManager::Result;

class PEProjectWorkersTest : public ProjectsTest {
 protected:
  void SetUp() override {
    ProjectsTest::SetUp();
    PEProjectManager::setWorkerStarter(
        [this](std::function<void()> body) { held.push_back(std::move(body)); });
  }

  void TearDown() override {
    // Whatever was left runs now, so no list stays marked as being restored.
    runHeld();
    PEProjectManager::setWorkerStarter(nullptr);
    ProjectsTest::TearDown();
  }

  void runWorker(size_t index) {
    ASSERT_LT(index, held.size());
    std::function<void()> body = std::move(held[index]);
    held[index] = nullptr;
    if (body) body();
  }

  void runHeld() {
    for (size_t i = 0; i < held.size(); ++i) runWorker(i);
    drainMainThread();
  }

  std::function<void(Result)> recordInto(std::vector<Result>& results) {
    return [&results](Result result) { results.push_back(result); };
  }

  std::vector<std::function<void()>> held;
};

TEST_F(PEProjectWorkersTest, ANewerRequestSupersedesAndAnOldCompletionLeavesItPending) {
  std::vector<Result> first, second;
  EXPECT_TRUE(manager->restoreProjects(recordInto(first)));
  EXPECT_TRUE(first.empty()) << "nothing answers inside the launcher";
  EXPECT_TRUE(manager->restoreProjects(recordInto(second)));
  EXPECT_EQ(first, std::vector<Result>{PEProjectManager::SUPERSEDED});
  ASSERT_EQ(held.size(), 2u) << "a newer request never stops an older worker";

  // The older worker ends first: its completion must not report the newer
  // request's unfinished work as done.
  runWorker(0);
  drainMainThread();
  EXPECT_TRUE(second.empty());
  runWorker(1);
  drainMainThread();
  EXPECT_EQ(second, std::vector<Result>{PEProjectManager::OK});
  EXPECT_EQ(first.size(), 1u);
}

TEST_F(PEProjectWorkersTest, EmitOnResultAnswersThePendingRequestOnceAndItsCompletionCallsNothing) {
  std::vector<Result> results;
  manager->restoreProjects(recordInto(results));
  manager->emitOnResult(PEProjectManager::SUPERSEDED);
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::SUPERSEDED});
  runHeld();
  EXPECT_EQ(results.size(), 1u);
  manager->emitOnResult(PEProjectManager::OK);
  EXPECT_EQ(results.size(), 1u) << "an empty slot answers nothing";
}

TEST_F(PEProjectWorkersTest, ListAndRestoreSlotsAreAnsweredTogether) {
  std::vector<Result> restore;
  std::vector<Result> list;
  manager->restoreProjects(recordInto(restore));
  manager->getProjects(
      [&](Result result, const std::vector<PEProjectRef*>& projects) {
        EXPECT_TRUE(projects.empty());
        list.push_back(result);
      },
      false);
  manager->emitOnResult(PEProjectManager::NOT_FOUND);
  EXPECT_EQ(restore, std::vector<Result>{PEProjectManager::NOT_FOUND});
  EXPECT_EQ(list, std::vector<Result>{PEProjectManager::NOT_FOUND});
  runHeld();
  EXPECT_EQ(restore.size(), 1u);
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(PEProjectWorkersTest, ARefusedThreadAnswersNotCreatedOnTheMainThreadLater) {
  PEProjectManager::setWorkerStarter([](std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  std::vector<Result> results;
  EXPECT_TRUE(manager->restoreProjects(recordInto(results)));
  EXPECT_TRUE(results.empty()) << "never inside the launcher";
  drainMainThread();
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::NOT_CREATED});

  // The list is not left marked as being restored: a later restore runs.
  PEProjectManager::setWorkerStarter([this](std::function<void()> body) { held.push_back(std::move(body)); });
  manager->restoreProjects(recordInto(results));
  runHeld();
  EXPECT_EQ(results, (std::vector<Result>{PEProjectManager::NOT_CREATED, PEProjectManager::OK}));
}

TEST_F(PEProjectWorkersTest, AServiceDestroyedWhileItsWorkerRunsIsNeverTouched) {
  const std::string folder = halcytest::makeTemporaryFolder("service");
  std::unique_ptr<PEProjectManager> service(PEProjectManager::create(folder));
  ASSERT_NE(service, nullptr);
  std::vector<Result> results;
  service->restoreProjects(recordInto(results));
  service.reset();
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::SUPERSEDED}) << "the end answers what is pending";
  // The worker runs on a real thread after its service is gone.
  std::thread worker(std::move(held[0]));
  worker.join();
  held.clear();
  drainMainThread();
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(PEProjectWorkersTest, RealThreadsCompleteOnTheMainThread) {
  PEProjectManager::setWorkerStarter(nullptr);
  std::vector<Result> results;
  std::atomic<bool> done{false};
  const std::thread::id mainThread = std::this_thread::get_id();
  manager->restoreProjects([&](Result result) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    results.push_back(result);
    done = true;
  });
  for (int i = 0; i < 10000 && !done.load(); ++i) {
    drainMainThread();
    if (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(results, std::vector<Result>{PEProjectManager::OK});
}

}  // namespace
}  // namespace projectstest
