// Base of the script objects that are kept on free lists and handed out again
// instead of being freed (values and variables).
#pragma once

#include <cstddef>

#include "script/PEObject.h"
#include "script/PEObjectStorage.h"

class PEReusableObject : public PEObject {
 public:
  // Takes the object off its free list.
  void markInUse() { setCounts(1, getAutoreleaseCount()); }

  // Objects beyond what the free lists keep are destroyed, but their memory is
  // kept for the next ones.
  static void* operator new(std::size_t size) { return PEObjectStorage::allocate(size); }
  static void operator delete(void* memory, std::size_t size) { PEObjectStorage::deallocate(memory, size); }

 protected:
  // A new pooled object starts its life on a free list, unreferenced.
  PEReusableObject() { setCounts(0, 0); }
};
