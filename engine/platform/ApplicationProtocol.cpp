/*
 * Destroys the autorelease pools once the derived application's destructor has run.
 */
#include "engine/platform/ApplicationProtocol.h"

#include "engine/base/PoolManager.h"

namespace engine {

ApplicationProtocol::~ApplicationProtocol() { PoolManager::destroyInstance(); }

}  // namespace engine
