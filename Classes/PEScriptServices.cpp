/*
 * Hands the teardown to the engine thread as one function, so the timer manager goes before the
 * listener manager.
 */
#include "PEScriptServices.h"

#include "PEListenerManager.h"
#include "PETimerManager.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

void PEScriptServices::postRelease() {
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([] {
    PETimerManager::destroyInstance();
    PEListenerManager::destroyInstance();
  });
}
