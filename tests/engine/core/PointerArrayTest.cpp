/*
 * Exercises the two growable pointer arrays: refArray, which holds a reference to each entry, and
 * rawArray, which stores bare pointers. The refArray tests read reference counts and the order of
 * destruction to see when a reference is taken and given back. The tests also follow capacity
 * through growth and shrinking, and the order of entries after each kind of removal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/RawArray.h"
#include "engine/base/Ref.h"
#include "engine/base/RefArray.h"

namespace engine {
namespace {

// Counts its releases and records its destruction.
class Counted : public Ref {
 public:
  Counted(char name, std::vector<char>* destroyed) : _name(name), _destroyed(destroyed) {}
  // The vector must outlive the object, which writes its name there as it dies.
  ~Counted() override { _destroyed->push_back(_name); }
  char name() const { return _name; }

 private:
  char _name;
  std::vector<char>* _destroyed;
};

class RefArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new object starts with one reference, the test's own, so the expected counts below are 1
    // plus the number of array entries that hold it.
    for (char name : {'a', 'b', 'c'}) objects.push_back(new Counted(name, &destroyed));
  }
  void TearDown() override {
    // refArrayFree sets the variable to null and accepts null, so a test may already have freed
    // its array. The test's own references go last.
    refArrayFree(array);
    refArrayFree(other);
    for (Counted* object : objects) object->release();
  }

  Counted* a() { return objects[0]; }
  Counted* b() { return objects[1]; }
  Counted* c() { return objects[2]; }

  void fill(refArray* target, std::initializer_list<Counted*> entries) {
    for (Counted* entry : entries) refArrayAppendObjectWithResize(target, entry);
  }

  // Lists the entries of array, not of other, in index order. The cast needs every entry to be a
  // Counted.
  std::string names() const {
    std::string result;
    for (int64_t i = 0; i < array->num; ++i) result += static_cast<Counted*>(array->arr[i])->name();
    return result;
  }

  std::vector<char> destroyed;
  std::vector<Counted*> objects;
  refArray* array = refArrayNew(0);
  refArray* other = refArrayNew(0);
};

TEST_F(RefArrayTest, CapacityDefaultsAndDoubles) {
  // Asking for a capacity of 0 gives 7 slots, all null at first.
  EXPECT_EQ(array->max, 7);
  for (int64_t i = 0; i < array->max; ++i) EXPECT_EQ(array->arr[i], nullptr);

  refArray* ten = refArrayNew(10);
  for (int i = 0; i < 11; ++i) {
    // refArrayAppendObject is given its room beforehand. The eleventh round finds all 10 slots
    // taken, and the capacity doubles to 20.
    refArrayEnsureExtraCapacity(ten, 1);
    refArrayAppendObject(ten, a());
  }
  EXPECT_EQ(ten->max, 20);
  // The same object may be stored many times and is retained for each entry: 1 + 11 = 12.
  EXPECT_EQ(a()->getReferenceCount(), 12u);
  refArrayFree(ten);
  EXPECT_EQ(ten, nullptr);
  EXPECT_EQ(a()->getReferenceCount(), 1u);
}

TEST_F(RefArrayTest, RemovalsKeepOrMoveAndReleaseOnce) {
  fill(array, {a(), b(), c()});
  refArrayRemoveObjectAtIndex(array, 0);
  EXPECT_EQ(names(), "bc");
  EXPECT_EQ(a()->getReferenceCount(), 1u);

  refArrayInsertObjectAtIndex(array, a(), 0);
  EXPECT_EQ(names(), "abc");
  // The fast form fills the hole with the last entry instead of shifting the rest, so "abc"
  // becomes "cb".
  refArrayFastRemoveObjectAtIndex(array, 0);
  EXPECT_EQ(names(), "cb");
  EXPECT_EQ(a()->getReferenceCount(), 1u);

  refArrayRemoveObject(array, a());  // absent: nothing happens
  EXPECT_EQ(names(), "cb");
  EXPECT_EQ(a()->getReferenceCount(), 1u);

  refArrayFastRemoveObject(array, c());
  EXPECT_EQ(names(), "b");
  // Swapping an entry with itself must leave it in place and its count alone.
  refArraySwapObjectsAtIndexes(array, 0, 0);
  refArrayRemoveObject(array, b(), false);  // removed without giving the reference back
  EXPECT_EQ(b()->getReferenceCount(), 2u);
  // The array kept its reference uncollected, so the test gives it back; otherwise b would outlive
  // TearDown.
  b()->release();
}

TEST_F(RefArrayTest, FullRemoveDropsEveryOccurrenceAndRemoveArrayOnlyOne) {
  fill(array, {a(), b(), a(), c()});
  fill(other, {a()});
  refArrayFullRemoveArray(array, other);
  EXPECT_EQ(names(), "bc");
  EXPECT_EQ(a()->getReferenceCount(), 2u);  // the test's and the other array's

  refArrayRemoveAllObjects(array);
  fill(array, {a(), b(), a(), c()});
  // Each entry of other takes out one occurrence, the first: "abac" becomes "bac". The count of a
  // is then 3: the test's, the one left in array and the one in other.
  refArrayRemoveArray(array, other);
  EXPECT_EQ(names(), "bac");
  EXPECT_EQ(a()->getReferenceCount(), 3u);
}

TEST_F(RefArrayTest, AppendArrayRetainsEveryEntry) {
  fill(other, {a(), b()});
  fill(array, {c()});
  refArrayAppendArrayWithResize(array, other);
  EXPECT_EQ(names(), "cab");
  // One reference each from the test, other and array; appending leaves the source array as it
  // was.
  EXPECT_EQ(a()->getReferenceCount(), 3u);
  EXPECT_EQ(refArrayGetIndexOfObject(array, b()), 2);
  EXPECT_TRUE(refArrayContainsObject(array, c()));
}

TEST_F(RefArrayTest, ShrinkFitsTheBlock) {
  // An empty array shrinks to one slot, not to none, so that doubling can still grow it.
  refArrayShrink(array);
  EXPECT_EQ(array->max, 1);
  refArrayShrink(array);
  EXPECT_EQ(array->max, 1);
  fill(array, {a()});
  refArrayShrink(array);  // num = max: unchanged
  EXPECT_EQ(array->max, 1);
  // Growth doubles from 1: b takes the capacity to 2 and c takes it to 4, leaving one slot to
  // shrink away.
  fill(array, {b(), c()});
  EXPECT_EQ(array->max, 4);
  refArrayShrink(array);
  EXPECT_EQ(array->max, 3);
  EXPECT_EQ(names(), "abc");
}

TEST_F(RefArrayTest, FreeDestroysSolelyHeldObjectsLastFirst) {
  auto* onlyHere = new Counted('x', &destroyed);
  auto* alsoOnlyHere = new Counted('y', &destroyed);
  fill(array, {onlyHere, alsoOnlyHere});
  // With the test's references gone, the array's are the last, so freeing it destroys both
  // objects, from the end backwards.
  onlyHere->release();
  alsoOnlyHere->release();
  EXPECT_TRUE(destroyed.empty());
  refArrayFree(array);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(destroyed, (std::vector<char>{'y', 'x'}));
}

// A release that looks at the array sees the entry already gone.
class Observer : public Ref {
 public:
  Observer(refArray** array, std::vector<int64_t>* seen) : _array(array), _seen(seen) {}
  // Runs inside the array's release of the entry, and so records the count as it stands at that
  // moment.
  ~Observer() override { _seen->push_back((*_array)->num); }

 private:
  refArray** _array;
  std::vector<int64_t>* _seen;
};

TEST_F(RefArrayTest, RemoveAllLowersTheCountBeforeEachRelease) {
  std::vector<int64_t> seen;
  for (int i = 0; i < 3; ++i) {
    auto* observer = new Observer(&array, &seen);
    refArrayAppendObjectWithResize(array, observer);
    // Leaves the array as the only holder, so that removing the entry runs the destructor at once.
    observer->release();
  }
  refArrayRemoveAllObjects(array);
  // The first release already sees 2 entries, not 3. A destructor that looks at the array
  // therefore does not find the dying object counted in it.
  EXPECT_EQ(seen, (std::vector<int64_t>{2, 1, 0}));
}

TEST(RawArrayTest, AppendsKeepOneFreeEntryAndRemovalsWork) {
  int values[5] = {};
  rawArray* array = rawArrayNew(1);
  // The single slot would be filled, so the array grows to 2 to keep one entry free.
  rawArrayAppendValue(array, &values[0]);
  EXPECT_EQ(array->max, 2);
  for (int i = 1; i < 4; ++i) rawArrayAppendValue(array, &values[i]);
  EXPECT_EQ(array->num, 4);
  EXPECT_GT(array->max, array->num);

  // Insertion shifts the later entries up by one and relies on the free slot that the appends
  // left.
  rawArrayInsertValueAtIndex(array, &values[4], 1);  // 0 4 1 2 3
  EXPECT_EQ(rawArrayGetIndexOfValue(array, &values[4]), 1);
  rawArrayRemoveValueAtIndex(array, 0);  // 4 1 2 3
  EXPECT_EQ(array->arr[0], &values[4]);
  rawArrayFastRemoveValueAtIndex(array, 0);  // 3 1 2
  EXPECT_EQ(array->arr[0], &values[3]);
  rawArrayRemoveValue(array, &values[0]);  // absent
  EXPECT_EQ(array->num, 3);

  rawArray* other = rawArrayNew(0);
  EXPECT_EQ(other->max, 7);
  rawArrayAppendValue(other, &values[1]);
  rawArrayAppendValue(other, &values[1]);
  rawArrayAppendArrayWithResize(array, other);  // 3 1 2 1 1
  // other holds the same pointer twice, so two occurrences go and the third stays.
  rawArrayRemoveArray(array, other);            // 3 2 1
  EXPECT_EQ(array->num, 3);
  EXPECT_TRUE(rawArrayContainsValue(array, &values[1]));
  rawArrayAppendValueWithResize(array, &values[1]);  // 3 2 1 1
  // Here every occurrence goes, however many times other lists it.
  rawArrayFullRemoveArray(array, other);             // 3 2
  EXPECT_EQ(array->num, 2);
  EXPECT_EQ(array->arr[1], &values[2]);
  rawArrayRemoveAllValues(array);
  EXPECT_EQ(array->num, 0);
  rawArrayFree(array);
  rawArrayFree(other);
  rawArrayFree(nullptr);
}

}  // namespace
}  // namespace engine
