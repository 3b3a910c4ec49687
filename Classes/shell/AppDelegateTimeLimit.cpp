// The application delegate's daily play-time limit and the restart when the
// day changes.
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "online/PEUsageManager.h"
#include "online/PEUser.h"
#include "settings/TimeOverScene.h"
#include "shell/AppDelegate.h"
#include "utils/PETimeUtils.h"

void AppDelegate::checkTimeLimit() {
  PEUser* user = getCurrentUser();
  if (user == nullptr) return;
  const int32_t limit = user->getTimeOverInSec();
  if (limit <= 0) return;
  if (user->getRole() != PEUser::RoleStudent) return;
  PEUsageManager* ledger = user->getUsageManager();
  // Without an open play period nothing is being counted, and the ledger's
  // sum would take the whole clock for today's play.
  if (ledger == nullptr || ledger->getBeginAt() == 0) return;
  if (!ledger->isTimeOver(limit, getCurrentTime())) return;
  // The director shows the pushed screen before the checking screen's next
  // update, and a screen that is not running gets none: it is pushed once.
  if (engine::Scene* timeOver = TimeOverScene::createScene(TimeOverScene::kReasonLimitReached)) {
    engine::Director::getInstance()->pushScene(timeOver);
  }
}

bool AppDelegate::checkDayChanged() {
  PEUser* user = getCurrentUser();
  PEUsageManager* ledger = user != nullptr ? user->getUsageManager() : nullptr;
  // Without an open play period there is no day to compare with (its date
  // reads 0): every frame would restart the flow, and the restart would open
  // a period while the application is in the background.
  if (ledger == nullptr || ledger->getBeginAt() == 0) return false;
  // The day of the application clock: the play period began on it, so a mock
  // time of another date restarts the flow once and not on every frame.
  if (!ledger->isDayChanged(getCurrentTime())) return false;
  user->onEnterBackground();
  engine::Director* director = engine::Director::getInstance();
  director->popToRootScene();
  if (engine::Scene* first = createFirstScene()) director->replaceScene(first);
  user->onEnterForeground();
  return true;
}
