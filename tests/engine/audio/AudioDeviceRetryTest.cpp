#include "engine/audio/AudioDeviceRetry.h"

#include <gtest/gtest.h>

#include <chrono>

namespace engine {
namespace {

using std::chrono::milliseconds;

class AudioDeviceRetryTest : public ::testing::Test {
 protected:
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  AudioDeviceRetry retry{[this] { return now; }};
};

TEST_F(AudioDeviceRetryTest, TriesAtOnceUntilTheFirstFailure) {
  EXPECT_TRUE(retry.mayTry());
  EXPECT_TRUE(retry.mayTry());
}

// Each failure waits twice as long as the one before, up to half a minute; a
// try is refused until the wait is over to the millisecond.
TEST_F(AudioDeviceRetryTest, EachFailureDoublesTheWaitUpToHalfAMinute) {
  const long waits[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
  for (const long wait : waits) {
    retry.failed();
    EXPECT_EQ(retry.currentWait(), milliseconds(wait));
    EXPECT_FALSE(retry.mayTry());
    now += milliseconds(wait - 1);
    EXPECT_FALSE(retry.mayTry()) << wait;
    now += milliseconds(1);
    EXPECT_TRUE(retry.mayTry()) << wait;
  }
}

TEST_F(AudioDeviceRetryTest, AResetTriesAtOnceAndStartsTheWaitsAgain) {
  retry.failed();
  retry.failed();
  retry.reset();
  EXPECT_TRUE(retry.mayTry());
  retry.failed();
  EXPECT_EQ(retry.currentWait(), AudioDeviceRetry::kFirstWait);
  EXPECT_FALSE(retry.mayTry());
}

}  // namespace
}  // namespace engine
