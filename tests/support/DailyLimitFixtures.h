// The daily play-time limit on the mock clock: the current user made a
// student (or another role) with a limit, a play period begun at 10:00 of a
// day no other use in the process has played on, and the clock moved on by
// the seconds played.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/base/Director.h"
#include "online/PEUsageManager.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "ui/PEBaseScene.h"
#include "utils/PETimeUtils.h"

namespace halcytest {

class PlayedDay {
 public:
  PlayedDay(int role, int limitSeconds, int playedSeconds) {
    static int daysUsed = 0;
    begin_ = parseDateTime("20250101-100000") + static_cast<time_t>(86400) * daysUsed++;
    user_ = AppDelegate::getInstance()->getCurrentUser();
    platform::createDirectories(user_->getUserDataFolder());
    user_->forceRole(role);
    user_->setTimeOverInSec(limitSeconds);
    setMockTime(formatDateTime(begin_));
    ledger_ = user_->getUsageManager();
    EXPECT_NE(ledger_, nullptr) << "the play-time ledger cannot be opened";
    if (ledger_ != nullptr) ledger_->beginTime(0);
    setMockTime(formatDateTime(begin_ + playedSeconds));
  }
  ~PlayedDay() {
    if (ledger_ != nullptr) ledger_->endTime(0);
    user_->setTimeOverInSec(0);
    user_->forceRole(0);
    setMockTime("");
  }
  PlayedDay(const PlayedDay&) = delete;
  PlayedDay& operator=(const PlayedDay&) = delete;

  time_t begin() const { return begin_; }
  PEUser* user() const { return user_; }
  PEUsageManager* ledger() const { return ledger_; }

 private:
  time_t begin_ = 0;
  PEUser* user_ = nullptr;
  PEUsageManager* ledger_ = nullptr;
};

// The running screen is the time-over screen, pushed once over the scenes
// that were on the stack.
inline void expectStoppedOnce(size_t scenesBelow) {
  PEBaseScene* running = PEBaseScene::getRunningBaseScene();
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->getClassName(), "TimeOverScene");
  EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), scenesBelow + 1) << "pushed once";
}

}  // namespace halcytest
