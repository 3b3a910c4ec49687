// A list of engine objects whose references are dropped together.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Pools stack up in the PoolManager; constructing one makes it current and
// destroying it clears it and pops the top of the stack, so pools must be
// destroyed in the reverse order of their creation.
class AutoreleasePool {
 public:
  AutoreleasePool();
  explicit AutoreleasePool(std::string name);
  ~AutoreleasePool();

  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;

  void addObject(Ref* object) { _managedObjects.push_back(object); }

  // Releases every object once, oldest first. Objects autoreleased while this
  // runs stay in the pool for the next clear.
  void clear();

  bool contains(Ref* object) const;
  const std::string& getName() const { return _name; }
  size_t size() const { return _managedObjects.size(); }

 private:
  std::vector<Ref*> _managedObjects;
  std::string _name;
};

}  // namespace engine
