// What the home benchmarks share: the director on the tests' recording
// device with the bundle's sprite sheet, made once per process.
#pragma once

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/FileUtils.h"
#include "support/RecordingDevice.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

namespace halcybench {

inline void prepareHomeBench() {
  static const bool done = [] {
    engine::backend::Device::setInstance(new halcytest::RecordingDevice());
    engine::Director::getInstance();
    engine::FileUtils::getInstance()->setSearchPaths({HALCY_BUILD_RESOURCES_DIR});
    setResourceScaleFactor(2.0f);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("spritesheet/spritesheet-tolva.plist");
    PELog_SetEnabled(false);
    return true;
  }();
  (void)done;
}

// Frees what the last steps handed to the autorelease pool.
inline void drainPool() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

}  // namespace halcybench
