/*
 * Queues the teardown of two script singletons, capturing nothing from the caller.
 */
#include "script/PEScriptServices.h"

#include "script/PEListenerManager.h"
#include "script/PETimerManager.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

void PEScriptServices::postRelease() {
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([] {
    // Destroying the timers also restores the director's interval if a rate was fixed.
    PETimerManager::destroyInstance();
    PEListenerManager::destroyInstance();
  });
}
