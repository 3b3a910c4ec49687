#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/PoolManager.h"

namespace engine {
namespace {

std::string captured(const std::function<void()>& write) {
  ::testing::internal::CaptureStdout();
  write();
  return ::testing::internal::GetCapturedStdout();
}

TEST(LogTest, LinesOfAnyLengthAreWrittenWholeWithOneNewline) {
  for (size_t length :
       {size_t{0}, size_t{1}, size_t{16380}, size_t{16383}, size_t{16384}, size_t{20000}, size_t{100000}}) {
    const std::string text(length, 'x');
    EXPECT_EQ(captured([&] { log("%s", text.c_str()); }), text + "\n") << length;
  }
}

TEST(LogTest, FormatsItsArguments) {
  EXPECT_EQ(captured([] { log("PELog_SetEnabled(%s) %d %.2f", "false", 42, 1.5); }),
            "PELog_SetEnabled(false) 42 1.50\n");
}

TEST(LogTest, NeverCreatesTheDirector) {
  captured([] {
    log("first line of the process");
    std::thread worker([] { log("from a worker"); });
    worker.join();
  });
  EXPECT_EQ(Director::existingInstance(), nullptr);
}

TEST(LogTest, ReachesTheConsoleOfAnExistingDirectorFromAnyThread) {
  Director* director = Director::getInstance();
  const std::string out = captured([] {
    std::thread worker([] { log("worker %d", 1); });
    worker.join();
    log("main %d", 2);
  });
  EXPECT_EQ(out, "worker 1\nmain 2\n");
  director->end();
  director->mainLoop();
  PoolManager::destroyInstance();
}

}  // namespace
}  // namespace engine
