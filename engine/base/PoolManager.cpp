#include "engine/base/PoolManager.h"

#include <new>

#include "engine/base/AutoreleasePool.h"

namespace engine {
namespace {
PoolManager* s_instance = nullptr;
}

PoolManager* PoolManager::getInstance() {
  if (s_instance == nullptr) {
    // The pointer is stored before the first pool exists, because the pool's
    // constructor pushes itself on this very manager.
    s_instance = new (std::nothrow) PoolManager();
    new AutoreleasePool("engine autorelease pool");
  }
  return s_instance;
}

void PoolManager::destroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

PoolManager::PoolManager() { _releasePoolStack.reserve(10); }

PoolManager::~PoolManager() {
  // Each pool's destructor clears it and pops the top of the stack.
  while (!_releasePoolStack.empty()) delete _releasePoolStack.back();
}

bool PoolManager::isObjectInPools(Ref* object) const {
  for (const AutoreleasePool* pool : _releasePoolStack) {
    if (pool->contains(object)) return true;
  }
  return false;
}

}  // namespace engine
