#include "script/PEObject.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "script/PEListStorage.h"
#include "script/PEObjectStorage.h"
#include "script/PEReusableObject.h"
#include "utils/PELog.h"

namespace {

// A pass fills the list with a hundred thousand values and more. Their
// addresses differ only in a few dozen bits, so they are sorted by those bits,
// eleven at a time for a list that long, each round a stable counting sort.
// Every round clears and sums all its counts however few objects there are:
// a list of some thousands takes eight bits a round, whose 256 counts cost
// less than its objects, rather than 2,048 counts that would cost more.
void radixSort(std::vector<PEObject*>& objects) {
  uintptr_t differing = 0;
  const auto first = reinterpret_cast<uintptr_t>(objects.front());
  for (PEObject* object : objects) differing |= reinterpret_cast<uintptr_t>(object) ^ first;
  if (differing == 0) return;
  constexpr size_t kManyForWideDigits = 65536;
  const int digitBits = objects.size() >= kManyForWideDigits ? 11 : 8;
  const size_t digitMask = (size_t{1} << digitBits) - 1;
  static std::vector<PEObject*>* spare = new std::vector<PEObject*>();
  std::vector<PEObject*>& sorted = *spare;
  sorted.resize(objects.size());
  std::vector<size_t> starts(digitMask + 1);
  const int lowest = std::countr_zero(differing);
  const int highest = std::bit_width(differing);
  for (int shift = lowest; shift < highest; shift += digitBits) {
    std::fill(starts.begin(), starts.end(), 0);
    for (PEObject* object : objects) ++starts[(reinterpret_cast<uintptr_t>(object) >> shift) & digitMask];
    size_t place = 0;
    for (size_t& start : starts) place += std::exchange(start, place);
    for (PEObject* object : objects) {
      sorted[starts[(reinterpret_cast<uintptr_t>(object) >> shift) & digitMask]++] = object;
    }
    objects.swap(sorted);
  }
}

void sortByAddress(std::vector<PEObject*>& objects) {
  constexpr size_t kFewForRadix = 1024;
  if (objects.size() < kFewForRadix) {
    std::sort(objects.begin(), objects.end());
  } else {
    radixSort(objects);
  }
}

void sortUnique(std::vector<PEObject*>& objects) {
  sortByAddress(objects);
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
}

std::set<PEObject*>& leakRegistry() {
  static std::set<PEObject*>* set = new std::set<PEObject*>();
  return *set;
}

bool leakTracking = false;

// The running drain's sorted objects and how many of them it released so far.
std::vector<PEObject*>* drainingList = nullptr;
size_t drainingDone = 0;

}  // namespace

constinit PEAutoreleaseList PEObject::s_autoreleased;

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

void PEObject::drainAutoreleasePool() {
  // The list is copied out first: objects autoreleased while this drain runs
  // (by a destructor or a recycle) wait in it for the next drain. The
  // outermost drain, once per pass, copies into storage it keeps.
  static std::vector<PEObject*>* outermost = new std::vector<PEObject*>();
  std::vector<PEObject*> nested;
  std::vector<PEObject*>& draining = drainingList == nullptr ? *outermost : nested;
  draining.assign(s_autoreleased.begin(), s_autoreleased.end());
  s_autoreleased.clear();
  sortByAddress(draining);
  // A repeat is one more autorelease call, answered by the object's one
  // release below, so it is drained as well: the count then says again
  // whether the object waits in the set, which the interpreter's reuse checks
  // read (a count left over would let them take a value someone still holds).
  size_t kept = 0;
  for (PEObject* object : draining) {
    if (kept > 0 && draining[kept - 1] == object) {
      --object->_autoreleaseCount;
    } else {
      draining[kept++] = object;
    }
  }
  draining.resize(kept);
  std::vector<PEObject*>* outerList = drainingList;
  const size_t outerDone = drainingDone;
  drainingList = &draining;
  for (drainingDone = 0; drainingDone < draining.size();) {
    PEObject* object = draining[drainingDone++];
    // Once per object, however many times it was autoreleased since the last drain.
    --object->_autoreleaseCount;
    if (--object->_refCount == 0) object->dispose();
  }
  drainingList = outerList;
  drainingDone = outerDone;
  draining.clear();
  // The outermost drain measures which kept memory the last pass left unused.
  if (outerList == nullptr) {
    PEObjectStorage::trim();
    PEListStorage::trim();
  }
}

bool PEObject::isAutoreleasePending(const PEObject* object) {
  PEObject* key = const_cast<PEObject*>(object);
  if (std::find(s_autoreleased.begin(), s_autoreleased.end(), key) != s_autoreleased.end()) return true;
  return drainingList != nullptr &&
         std::binary_search(drainingList->begin() + static_cast<std::ptrdiff_t>(drainingDone), drainingList->end(), key);
}

int PEObject::autoreleasedObjectCount() {
  std::vector<PEObject*> distinct(s_autoreleased.begin(), s_autoreleased.end());
  sortUnique(distinct);
  return static_cast<int>(distinct.size());
}

void PEObject::setLeakTracking(bool enabled) {
  if (enabled && !leakTracking) leakRegistry().clear();
  leakTracking = enabled;
}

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
