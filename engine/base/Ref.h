// Intrusive reference counting for engine objects.
#pragma once

#include <cstdint>

namespace engine {

// Base of every engine object. The count starts at 1 for the creator; release()
// destroys the object when it reaches 0. autorelease() hands the creator's
// reference to the current pool, which drops it after the frame is drawn.
class Ref {
 public:
  virtual ~Ref() = default;

  void retain() { ++_referenceCount; }
  void release();
  Ref* autorelease();

  uint32_t getReferenceCount() const { return _referenceCount; }

 protected:
  Ref() = default;
  Ref(const Ref&) : _referenceCount(1) {}
  Ref& operator=(const Ref&) { return *this; }

 private:
  uint32_t _referenceCount = 1;
};

}  // namespace engine
