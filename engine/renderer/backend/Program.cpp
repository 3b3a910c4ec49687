/*
 * Forwards built-in program lookups to the shared ProgramCache and gives null when no cache could
 * be allocated.
 */
#include "engine/renderer/backend/Program.h"

#include "engine/renderer/backend/ProgramCache.h"

namespace engine::backend {

Program* Program::getBuiltinProgram(uint64_t type) {
  auto* cache = ProgramCache::getInstance();
  return cache ? cache->getBuiltinProgram(type) : nullptr;
}

}  // namespace engine::backend
