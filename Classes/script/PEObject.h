// Base of the block language's run-time objects (values, variables, instances,
// processors, managers). Counts references apart from the engine's Ref and has
// its own autorelease set, drained after every interpreter pass and every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "script/PEAutoreleaseList.h"

class PEObject {
 public:
  virtual ~PEObject();

  PEObject(const PEObject&) = delete;
  PEObject& operator=(const PEObject&) = delete;

  // Each concrete class names itself; the leak report counts objects by it.
  virtual const char* className() const = 0;

  // Called when the count reaches 0. True means the object's memory went back to
  // a free list; false (the default) means the caller deletes it.
  virtual bool recycle();

  void retain() { ++_refCount; }
  // Inline: the interpreter lets go of a value or a frame at nearly every step.
  void release() {
    if (--_refCount == 0) dispose();
  }
  // Puts the object into the autorelease set unless it is already there; the next
  // drain gives back one reference. Inline: nearly every value a block makes
  // is autoreleased.
  __attribute__((always_inline)) void autorelease() {
    ++_autoreleaseCount;
    // A second call before the drain adds an entry the drain drops, so code that
    // autoreleases a value already waiting there cannot release it twice.
    s_autoreleased.push(this);
  }

  int32_t getRefCount() const { return _refCount; }
  int32_t getAutoreleaseCount() const { return _autoreleaseCount; }

  // Releases every object of the autorelease set once, in ascending address
  // order. Objects autoreleased meanwhile wait for the next drain.
  static void drainAutoreleasePool();
  // Number of distinct objects waiting for the next drain.
  static int autoreleasedObjectCount();
  // True while a drain still owes the object a release: it is in the set, or in
  // the part of a running drain not yet reached. Pooled objects check it before
  // going back to their free list.
  static bool isAutoreleasePending(const PEObject* object);
  // For a fresh object that only the autorelease set holds, autoreleased once
  // since the last drain and last of all: the set gives its reference to the
  // caller, who then lets go of the object itself, and the next drain does not
  // see it. False, changing nothing, for any other object. The interpreter
  // takes a built-in's fresh result this way, so that a value that lives only
  // from one step to the next goes back to its free list when the frame that
  // used it ends rather than waiting for the drain.
  static bool takeFromAutorelease(PEObject* object) {
    if (object->_refCount != 1 || object->_autoreleaseCount != 1) return false;
    if (s_autoreleased.empty() || s_autoreleased.back() != object) return false;
    s_autoreleased.pop();
    --object->_autoreleaseCount;
    return true;
  }
  // Gives the caller one reference of its own to the object: a fresh one only
  // the autorelease set holds is taken from it, any other is retained.
  static void holdOnce(PEObject* object) {
    if (!takeFromAutorelease(object)) object->retain();
  }

  // While tracking is on, constructed objects enter the leak registry and leave
  // it when destroyed. Off at start: the report is a debugging aid. Switching it
  // on starts an empty registry: objects an earlier tracked stretch left on a
  // free list, and values it made that the process keeps, are not this
  // stretch's to answer for.
  static void setLeakTracking(bool enabled);
  // Logs "leak_<class>=<count>" per class name of the registered objects that are
  // not lying on a free list; true when any was counted.
  static bool reportLeaks();

 protected:
  PEObject();

  // Pooled objects are born on their free list, so they start with no reference.
  void setCounts(int32_t refCount, int32_t autoreleaseCount) {
    _refCount = refCount;
    _autoreleaseCount = autoreleaseCount;
  }
  // What release does before it lets go of the object: true when that was the
  // last reference. For a class whose own release lets go of its objects
  // without going through the virtual recycle.
  bool dropReference() { return --_refCount == 0; }
  // Recycles the object, or deletes it when recycle declines.
  void dispose();

 private:

  // Objects in the order they were autoreleased, an object as often as it was:
  // an append is all the interpreter pays per value. The drain sorts the list
  // by address and drops the repeats, so it releases in ascending address order
  // and each object once. Objects are autoreleased until the process ends.
  static constinit PEAutoreleaseList s_autoreleased;

  int32_t _refCount = 1;
  int32_t _autoreleaseCount = 0;
};
