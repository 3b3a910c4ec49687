#include "script/PEObject.h"

#include <map>
#include <set>
#include <string>

#include "script/PEReusableObject.h"
#include "utils/PELog.h"

namespace {

// Ordered by address: a drain releases in ascending address order, and an object
// is listed once however often it was autoreleased.
std::set<PEObject*>& autoreleaseSet() {
  static std::set<PEObject*>* set = new std::set<PEObject*>();
  return *set;
}

std::set<PEObject*>& leakRegistry() {
  static std::set<PEObject*>* set = new std::set<PEObject*>();
  return *set;
}

bool leakTracking = false;

// The objects of the running drain that it has not released yet.
std::set<PEObject*>* drainingSet = nullptr;

}  // namespace

PEObject::PEObject() {
  if (leakTracking) leakRegistry().insert(this);
}

PEObject::~PEObject() {
  if (leakTracking || !leakRegistry().empty()) leakRegistry().erase(this);
}

bool PEObject::recycle() { return false; }

void PEObject::dispose() {
  if (!recycle()) delete this;
}

void PEObject::release() {
  if (--_refCount == 0) dispose();
}

void PEObject::autorelease() {
  ++_autoreleaseCount;
  // A set: a second call before the drain adds no second entry, so code that
  // autoreleases a value already waiting there cannot release it twice.
  autoreleaseSet().insert(this);
}

void PEObject::drainAutoreleasePool() {
  // The set is swapped out first: objects autoreleased while this drain runs (by
  // a destructor or a recycle) wait in the fresh set for the next drain.
  std::set<PEObject*> draining;
  draining.swap(autoreleaseSet());
  std::set<PEObject*>* outer = drainingSet;
  drainingSet = &draining;
  while (!draining.empty()) {
    PEObject* object = *draining.begin();
    draining.erase(draining.begin());
    // Once per object, however many times it was autoreleased since the last drain.
    --object->_autoreleaseCount;
    if (--object->_refCount == 0) object->dispose();
  }
  drainingSet = outer;
}

bool PEObject::isAutoreleasePending(const PEObject* object) {
  PEObject* key = const_cast<PEObject*>(object);
  return autoreleaseSet().count(key) > 0 || (drainingSet != nullptr && drainingSet->count(key) > 0);
}

int PEObject::autoreleasedObjectCount() { return static_cast<int>(autoreleaseSet().size()); }

void PEObject::setLeakTracking(bool enabled) { leakTracking = enabled; }

bool PEObject::reportLeaks() {
  const std::set<PEObject*>& registry = leakRegistry();
  if (registry.empty()) return false;
  std::map<std::string, int> counts;
  for (PEObject* object : registry) {
    bool onFreeList = object->_refCount == 0 && dynamic_cast<PEReusableObject*>(object) != nullptr;
    if (!onFreeList) ++counts[object->className()];
  }
  for (const auto& [name, count] : counts) PELog("leak_%s=%d", name.c_str(), count);
  return !counts.empty();
}
