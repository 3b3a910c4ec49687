#include "script/PEObject.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "utils/PELog.h"
#include "script/PEReusableObject.h"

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
  autoreleaseSet().insert(this);
}

void PEObject::drainAutoreleasePool() {
  // The references handed over so far are counted now: an object autoreleased
  // again while the drain runs keeps that reference, and its place in the fresh
  // set, for the next drain.
  std::vector<std::pair<PEObject*, int32_t>> draining;
  draining.reserve(autoreleaseSet().size());
  for (PEObject* object : autoreleaseSet()) draining.emplace_back(object, object->_autoreleaseCount);
  autoreleaseSet().clear();
  for (auto [object, pending] : draining) {
    // One release per autorelease call: an object handed to the set twice gave
    // two references away, and keeping one would leak it.
    object->_autoreleaseCount -= pending;
    object->_refCount -= pending;
    if (object->_refCount <= 0) {
      object->_refCount = 0;
      object->dispose();
    }
  }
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
