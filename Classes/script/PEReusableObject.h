// Base of the script objects that are kept on free lists and handed out again
// instead of being freed (values, variables, processor stack states).
#pragma once

#include "script/PEObject.h"

class PEReusableObject : public PEObject {
 public:
  // Takes the object off its free list.
  void markInUse() { setCounts(1, getAutoreleaseCount()); }

 protected:
  // A new pooled object starts its life on a free list, unreferenced.
  PEReusableObject() { setCounts(0, 0); }
};
