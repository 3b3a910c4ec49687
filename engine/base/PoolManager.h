// The process-wide stack of autorelease pools.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class AutoreleasePool;
class Ref;

// Created on first use together with its first pool, "engine autorelease pool",
// which lives until destroyInstance(). The top of the stack is the current pool.
class PoolManager {
 public:
  static PoolManager* getInstance();
  // Destroys every pool top first (each release its objects once) and the manager.
  static void destroyInstance();

  AutoreleasePool* getCurrentPool() const { return _releasePoolStack.back(); }
  bool isObjectInPools(Ref* object) const;

  void push(AutoreleasePool* pool) { _releasePoolStack.push_back(pool); }
  void pop() { _releasePoolStack.pop_back(); }
  size_t poolCount() const { return _releasePoolStack.size(); }

 private:
  PoolManager();
  ~PoolManager();

  std::vector<AutoreleasePool*> _releasePoolStack;
};

}  // namespace engine
