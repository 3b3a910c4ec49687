#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "script/PEObject.h"
#include "script/PEObjectPool.h"
#include "script/PEReusableObject.h"
#include "script/PEValue.h"
#include "support/TestEnvironment.h"
#include "utils/PELog.h"

namespace {

// Records its destruction; may autorelease another object as it goes.
class Probe : public PEObject {
 public:
  Probe(std::vector<int>* log, int id, PEObject* toAutorelease = nullptr)
      : _log(log), _id(id), _toAutorelease(toAutorelease) {}
  ~Probe() override {
    _log->push_back(_id);
    if (_toAutorelease) _toAutorelease->autorelease();
  }
  const char* className() const override { return "Probe"; }

 private:
  std::vector<int>* _log;
  int _id;
  PEObject* _toAutorelease;
};

// A pooled class that knows the order in which its objects were constructed.
class Numbered : public PEReusableObject {
 public:
  const char* className() const override { return "Numbered"; }
  bool recycle() override { return PEObjectPool<Numbered>::putBack(this); }
  int serial() const { return _serial; }
  static int constructed;
  static int destroyed;
  ~Numbered() override { ++destroyed; }

 private:
  friend class PEObjectPool<Numbered>;
  Numbered() : _serial(++constructed) {}
  int _serial;
};
int Numbered::constructed = 0;
int Numbered::destroyed = 0;

class PEObjectTest : public ::testing::Test {
 protected:
  std::vector<int> destroyed;
};

TEST_F(PEObjectTest, PlainObjectStartsWithOneReferenceAndDiesAtZero) {
  auto* probe = new Probe(&destroyed, 1);
  EXPECT_EQ(probe->getRefCount(), 1);
  EXPECT_EQ(probe->getAutoreleaseCount(), 0);
  probe->retain();
  probe->release();
  EXPECT_TRUE(destroyed.empty());
  probe->release();
  EXPECT_EQ(destroyed, std::vector<int>{1});
}

TEST_F(PEObjectTest, DrainReleasesEachObjectOnceHoweverOftenAutoreleased) {
  auto* twice = new Probe(&destroyed, 1);
  auto* once = new Probe(&destroyed, 2);
  twice->autorelease();
  twice->autorelease();
  twice->retain();
  once->autorelease();
  // The set holds distinct objects: the second call added no entry.
  EXPECT_EQ(PEObject::autoreleasedObjectCount(), 2);
  EXPECT_EQ(twice->getAutoreleaseCount(), 2);

  PEObject::drainAutoreleasePool();
  EXPECT_EQ(destroyed, std::vector<int>{2});
  EXPECT_EQ(twice->getRefCount(), 1);
  EXPECT_EQ(twice->getAutoreleaseCount(), 0) << "both calls are drained: it waits in the set no more";
  EXPECT_EQ(PEObject::autoreleasedObjectCount(), 0);
  // Nothing is left in the set to release it a second time.
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(twice->getRefCount(), 1);
  twice->release();
  EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));
}

TEST_F(PEObjectTest, OnlyTheLastFreshObjectAutoreleasedOnceIsTakenFromTheSet) {
  const struct {
    const char* name;
    // Before the take: retained once more, autoreleased a second time, or
    // followed by another object in the set.
    bool retained;
    bool twice;
    bool followed;
    bool taken;
  } cases[] = {
      {"fresh and last", false, false, false, true},
      {"held by someone else too", true, false, false, false},
      {"autoreleased twice", false, true, false, false},
      {"not the last autoreleased", false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    destroyed.clear();
    auto* probe = new Probe(&destroyed, 1);
    probe->autorelease();
    if (c.retained) probe->retain();
    if (c.twice) probe->autorelease();
    auto* other = new Probe(&destroyed, 2);
    if (c.followed) {
      other->autorelease();
    } else {
      other->release();
    }
    destroyed.clear();
    EXPECT_EQ(PEObject::takeFromAutorelease(probe), c.taken);
    if (c.taken) {
      EXPECT_EQ(probe->getAutoreleaseCount(), 0);
      EXPECT_EQ(PEObject::autoreleasedObjectCount(), 0);
    }
    PEObject::drainAutoreleasePool();
    if (c.taken || c.retained) {
      // The caller's reference now: the drain let it be.
      EXPECT_TRUE(std::find(destroyed.begin(), destroyed.end(), 1) == destroyed.end());
      probe->release();
    }
    EXPECT_TRUE(std::find(destroyed.begin(), destroyed.end(), 1) != destroyed.end());
    EXPECT_EQ(PEObject::autoreleasedObjectCount(), 0);
  }
}

TEST_F(PEObjectTest, ValueAutoreleasedAgainByItsOwnerSurvivesTheDrain) {
  // Code handed a fresh value may autorelease it once more before keeping it;
  // the drain must leave the owner's reference alone.
  PEValue* value = PEValue::create();
  value->autorelease();
  value->retain();
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(value->getRefCount(), 1);
  size_t freeBefore = PEObjectPool<PEValue>::freeCount();
  EXPECT_EQ(value->getAutoreleaseCount(), 0);
  value->release();
  EXPECT_EQ(value->getRefCount(), 0);
  EXPECT_EQ(PEObjectPool<PEValue>::freeCount(), freeBefore + 1);
  // Back from the free list it counts only its new call.
  EXPECT_EQ(PEValue::create(), value);
  EXPECT_EQ(value->getAutoreleaseCount(), 1);
  PEObject::drainAutoreleasePool();
}

TEST_F(PEObjectTest, AValueHeldTwiceAfterADrainKeepsItsTextWhenAnotherAsksToTakeIt) {
  // Autoreleased twice and kept by its owner; after the drain a second holder
  // takes it, so two references stand and none is owed to the set.
  PEValue* held = PEValue::create();
  held->setText("kept");
  held->autorelease();
  held->retain();
  PEObject::drainAutoreleasePool();
  held->retain();
  ASSERT_EQ(held->getRefCount(), 2);
  PEValue* taker = PEValue::create();
  EXPECT_FALSE(taker->takeTextFrom(held)) << "only a value its holders are done with gives its text away";
  EXPECT_EQ(held->getText(), "kept");
  held->release();
  held->release();
  PEObject::drainAutoreleasePool();
}

TEST_F(PEObjectTest, AFreshTextItsOneHolderTookFromTheSetGivesItsTextAway) {
  // An operator's result as the interpreter holds it: the set's reference
  // taken over by the caller, who is then the only holder.
  PEValue* fresh = PEValue::create();
  fresh->setText("moved");
  ASSERT_TRUE(PEObject::takeFromAutorelease(fresh));
  PEValue* taker = PEValue::create();
  EXPECT_TRUE(taker->takeTextFrom(fresh));
  EXPECT_EQ(taker->getText(), "moved");
  EXPECT_EQ(fresh->getText(), "");
  fresh->release();
  PEObject::drainAutoreleasePool();
}

TEST_F(PEObjectTest, RetainedObjectSurvivesDrainUntilOwnerReleases) {
  auto* probe = new Probe(&destroyed, 1);
  probe->autorelease();
  probe->retain();
  PEObject::drainAutoreleasePool();
  EXPECT_TRUE(destroyed.empty());
  EXPECT_EQ(probe->getRefCount(), 1);
  probe->release();
  EXPECT_EQ(destroyed, std::vector<int>{1});
}

TEST_F(PEObjectTest, EmptyDrainDoesNothing) {
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(PEObject::autoreleasedObjectCount(), 0);
}

TEST_F(PEObjectTest, ObjectAutoreleasedByDestructorWaitsForNextDrain) {
  auto* later = new Probe(&destroyed, 2);
  auto* first = new Probe(&destroyed, 1, later);
  first->autorelease();
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(destroyed, std::vector<int>{1});
  EXPECT_EQ(PEObject::autoreleasedObjectCount(), 1);
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
}

// Objects placed in a fixed arena, so a test decides which lies at the lower
// address and is drained first. Deleting them leaves the memory in place.
alignas(std::max_align_t) unsigned char arena[2][256];

class PlacedProbe : public Probe {
 public:
  using Probe::Probe;
  static void* operator new(size_t, void* at) { return at; }
  static void operator delete(void*) {}
};

// Owns another object and hands its reference to the autorelease set when it dies.
class Passer : public PEObject {
 public:
  explicit Passer(PEObject* other) : _other(other) { _other->retain(); }
  ~Passer() override { _other->autorelease(); }
  const char* className() const override { return "Passer"; }
  static void* operator new(size_t, void* at) { return at; }
  static void operator delete(void*) {}

 private:
  PEObject* _other;
};

TEST_F(PEObjectTest, ALargeDrainReleasesEachObjectOnceInAscendingAddressOrder) {
  // As many objects as a quiet and a busy pass autorelease (on both sides of
  // where the sort widens its digits), in a shuffled order, every seventh
  // twice, and two in static memory far from the rest.
  for (const int count : {5000, 70000}) {
    SCOPED_TRACE(count);
    destroyed.clear();
    std::vector<PEObject*> objects;
    for (int id = 0; id < count; ++id) objects.push_back(new Probe(&destroyed, id));
    objects.push_back(new (arena[0]) PlacedProbe(&destroyed, count));
    objects.push_back(new (arena[1]) PlacedProbe(&destroyed, count + 1));
    std::vector<uintptr_t> addresses;
    for (PEObject* object : objects) addresses.push_back(reinterpret_cast<uintptr_t>(object));
    std::vector<PEObject*> order = objects;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (size_t i = 0; i < order.size(); ++i) {
      order[i]->autorelease();
      if (i % 7 == 0) order[i]->autorelease();
    }
    EXPECT_EQ(PEObject::autoreleasedObjectCount(), count + 2);
    PEObject::drainAutoreleasePool();
    ASSERT_EQ(destroyed.size(), objects.size());
    for (size_t i = 1; i < destroyed.size(); ++i) {
      ASSERT_LT(addresses[destroyed[i - 1]], addresses[destroyed[i]]) << "at " << i;
    }
  }
}

// Autoreleases many new probes as it dies, then drains them at once.
class Flusher : public PEObject {
 public:
  Flusher(std::vector<int>* log, int firstId, int count) : _log(log), _firstId(firstId), _count(count) {}
  ~Flusher() override {
    for (int i = 0; i < _count; ++i) (new Probe(_log, _firstId + i))->autorelease();
    PEObject::drainAutoreleasePool();
  }
  const char* className() const override { return "Flusher"; }

 private:
  std::vector<int>* _log;
  int _firstId;
  int _count;
};

TEST_F(PEObjectTest, ADrainInsideADrainReleasesWhatWasAutoreleasedMeanwhileAndTheOuterOneGoesOn) {
  // More objects than the list first holds, on both sides: the list grows
  // while the outer drain runs, and neither drain loses or repeats an object.
  constexpr int kOuter = 3000;
  constexpr int kInner = 5000;
  std::vector<PEObject*> outer;
  for (int id = 0; id < kOuter; ++id) outer.push_back(new Probe(&destroyed, id));
  outer.push_back(new Flusher(&destroyed, kOuter, kInner));
  for (PEObject* object : outer) object->autorelease();
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(PEObject::autoreleasedObjectCount(), 0);
  ASSERT_EQ(destroyed.size(), static_cast<size_t>(kOuter + kInner));
  std::vector<int> sorted = destroyed;
  std::sort(sorted.begin(), sorted.end());
  for (int id = 0; id < kOuter + kInner; ++id) ASSERT_EQ(sorted[id], id);
}

TEST_F(PEObjectTest, ReferenceHandedOverDuringDrainIsKeptForNextDrain) {
  // Drained before its owner, and after it: either way the object must survive
  // exactly one more drain.
  for (int receiverSlot : {0, 1}) {
    destroyed.clear();
    auto* receiver = new (arena[receiverSlot]) PlacedProbe(&destroyed, 1);
    auto* passer = new (arena[1 - receiverSlot]) Passer(receiver);
    receiver->autorelease();
    passer->autorelease();
    PEObject::drainAutoreleasePool();
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(receiver->getRefCount(), 1);
    EXPECT_EQ(receiver->getAutoreleaseCount(), 1);
    EXPECT_EQ(PEObject::autoreleasedObjectCount(), 1);
    PEObject::drainAutoreleasePool();
    EXPECT_EQ(destroyed, std::vector<int>{1});
  }
}

TEST_F(PEObjectTest, FirstTakeRefillsHundredAndHandsOutLastConstructed) {
  Numbered* first = PEObjectPool<Numbered>::obtain();
  EXPECT_EQ(Numbered::constructed, 100);
  EXPECT_EQ(first->serial(), 100);
  EXPECT_EQ(first->getRefCount(), 1);
  Numbered* second = PEObjectPool<Numbered>::obtain();
  EXPECT_EQ(second->serial(), 99);
  EXPECT_EQ(PEObjectPool<Numbered>::freeCount(), 98u);
  for (Numbered* free : PEObjectPool<Numbered>::freeObjects()) EXPECT_EQ(free->getRefCount(), 0);

  // Last in, first out: the object freed last comes back first.
  first->release();
  EXPECT_EQ(first->getRefCount(), 0);
  EXPECT_EQ(PEObjectPool<Numbered>::obtain(), first);
  // Both go back, so the leak checker of sanitized runs finds nothing lost.
  first->release();
  second->release();
}

TEST_F(PEObjectTest, FreeListKeepsAtMostThousandObjects) {
  std::vector<Numbered*> taken;
  for (int i = 0; i < 1001; ++i) taken.push_back(PEObjectPool<Numbered>::obtain());
  EXPECT_EQ(Numbered::constructed, 1100);
  EXPECT_EQ(PEObjectPool<Numbered>::freeCount(), 99u);
  for (int i = 0; i < 901; ++i) taken[i]->release();
  EXPECT_EQ(PEObjectPool<Numbered>::freeCount(), 1000u);
  EXPECT_EQ(Numbered::destroyed, 0);
  // From now on every object whose count reaches 0 is deleted.
  taken[901]->release();
  EXPECT_EQ(Numbered::destroyed, 1);
  for (int i = 902; i < 1001; ++i) taken[i]->release();
  EXPECT_EQ(PEObjectPool<Numbered>::freeCount(), 1000u);
  EXPECT_EQ(Numbered::destroyed, 100);
}

TEST_F(PEObjectTest, CreatedValueHasOneReferenceUntilDrainThenGoesBackToFreeList) {
  PEValue* value = PEValue::create();
  EXPECT_EQ(value->getRefCount(), 1);
  EXPECT_EQ(value->getAutoreleaseCount(), 1);
  size_t freeBefore = PEObjectPool<PEValue>::freeCount();
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(value->getRefCount(), 0);
  EXPECT_EQ(PEObjectPool<PEValue>::freeCount(), freeBefore + 1);
  EXPECT_EQ(PEValue::create(), value);
}

TEST_F(PEObjectTest, LeakReportCountsLiveObjectsByClassButNotFreeLists) {
  std::string logFile = halcytest::makeTemporaryFolder("log") + "system.log";
  ::setenv("HALCY_SYSTEM_LOG_FILE", logFile.c_str(), 1);
  PELog_SetEnabled(true);

  EXPECT_FALSE(PEObject::reportLeaks());
  // Objects freed by earlier tests were made before tracking began: they are
  // taken off the list first, so the one in use is made while tracking.
  std::vector<Numbered*> earlier;
  while (PEObjectPool<Numbered>::freeCount() > 0) earlier.push_back(PEObjectPool<Numbered>::obtain());
  PEObject::setLeakTracking(true);
  auto* probe = new Probe(&destroyed, 1);
  auto* secondProbe = new Probe(&destroyed, 2);
  Numbered* pooledInUse = PEObjectPool<Numbered>::obtain();
  EXPECT_TRUE(PEObject::reportLeaks());
  probe->release();
  secondProbe->release();
  pooledInUse->release();
  // Only objects lying on the free list are left registered.
  EXPECT_FALSE(PEObject::reportLeaks());
  PEObject::setLeakTracking(false);
  for (Numbered* object : earlier) object->release();

  std::ifstream log(logFile);
  std::stringstream lines;
  lines << log.rdbuf();
  EXPECT_EQ(lines.str(), "leak_Numbered=1\nleak_Probe=2\n");
}

TEST_F(PEObjectTest, EachTrackedStretchAnswersOnlyForItsOwnObjects) {
  // An object of an earlier stretch, left on the free list, may be held for a
  // whole later stretch (as fixtures hold the free values) without counting.
  PEObject::setLeakTracking(true);
  Numbered* earlier = PEObjectPool<Numbered>::obtain();
  earlier->release();
  PEObject::setLeakTracking(false);
  PEObject::setLeakTracking(true);
  Numbered* held = PEObjectPool<Numbered>::obtain();
  EXPECT_EQ(held, earlier);
  EXPECT_FALSE(PEObject::reportLeaks());
  std::vector<int> destroyed;
  auto* made = new Probe(&destroyed, 1);
  EXPECT_TRUE(PEObject::reportLeaks()) << "what the stretch makes is counted";
  made->release();
  held->release();
  EXPECT_FALSE(PEObject::reportLeaks());
  PEObject::setLeakTracking(false);
}

}  // namespace
