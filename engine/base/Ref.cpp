#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"

namespace engine {

void Ref::release() {
  // Releasing an object whose count is already 0 is a caller error; it is not guarded.
  if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
  PoolManager::getInstance()->getCurrentPool()->addObject(this);
  return this;
}

}  // namespace engine
