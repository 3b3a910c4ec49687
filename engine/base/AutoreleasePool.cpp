#include "engine/base/AutoreleasePool.h"

#include <algorithm>
#include <utility>

#include "engine/base/PoolManager.h"
#include "engine/base/Ref.h"

namespace engine {
namespace {
constexpr size_t kInitialCapacity = 150;
}

AutoreleasePool::AutoreleasePool() : AutoreleasePool(std::string()) {}

AutoreleasePool::AutoreleasePool(std::string name) : _name(std::move(name)) {
  _managedObjects.reserve(kInitialCapacity);
  PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool() {
  clear();
  PoolManager::getInstance()->pop();
}

void AutoreleasePool::clear() {
  // Swap the list out first: releases may run destructors that autorelease
  // other objects, and those belong to the next clear.
  std::vector<Ref*> releasing;
  releasing.swap(_managedObjects);
  for (Ref* object : releasing) object->release();
}

bool AutoreleasePool::contains(Ref* object) const {
  return std::find(_managedObjects.begin(), _managedObjects.end(), object) != _managedObjects.end();
}

}  // namespace engine
