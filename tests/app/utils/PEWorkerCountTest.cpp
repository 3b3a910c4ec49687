// The count of background workers that the application's end waits for
// before it frees the users and stores they reach.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "utils/PEWorkerCount.h"

namespace {

using std::chrono::milliseconds;

TEST(PEWorkerCountTest, AWorkerCountsUntilTheLastCopyOfItsTicketGoes) {
  const int before = PEWorkerCount::running();
  std::shared_ptr<void> ticket = PEWorkerCount::enter();
  EXPECT_EQ(PEWorkerCount::running(), before + 1);
  // A worker copied into a std::function and dropped unrun still ends.
  std::function<void()> work = [ticket] {};
  std::function<void()> copy = work;
  ticket.reset();
  EXPECT_EQ(PEWorkerCount::running(), before + 1);
  work = nullptr;
  EXPECT_EQ(PEWorkerCount::running(), before + 1);
  copy = nullptr;
  EXPECT_EQ(PEWorkerCount::running(), before);
}

TEST(PEWorkerCountTest, TheWaitEndsWhenTheLastWorkerEndsOrAtItsLimit) {
  ASSERT_TRUE(PEWorkerCount::waitUntilNone(milliseconds(0)));
  std::shared_ptr<void> held = PEWorkerCount::enter();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(PEWorkerCount::waitUntilNone(milliseconds(50)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(50));

  std::thread worker([ticket = PEWorkerCount::enter()]() mutable {
    std::this_thread::sleep_for(milliseconds(30));
    ticket.reset();
  });
  held.reset();
  EXPECT_TRUE(PEWorkerCount::waitUntilNone(milliseconds(10000)));
  EXPECT_EQ(PEWorkerCount::running(), 0);
  worker.join();
}

}  // namespace
