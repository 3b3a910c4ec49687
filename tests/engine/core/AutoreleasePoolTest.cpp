#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Ref.h"

namespace engine {
namespace {

// Records its own destruction, and optionally autoreleases another object as it goes.
class Probe : public Ref {
 public:
  explicit Probe(std::vector<int>* log, int id, Ref* toAutorelease = nullptr)
      : _log(log), _id(id), _toAutorelease(toAutorelease) {}
  ~Probe() override {
    _log->push_back(_id);
    if (_toAutorelease) _toAutorelease->autorelease();
  }

 private:
  std::vector<int>* _log;
  int _id;
  Ref* _toAutorelease;
};

class AutoreleasePoolTest : public ::testing::Test {
 protected:
  void TearDown() override { PoolManager::destroyInstance(); }
  AutoreleasePool* pool() { return PoolManager::getInstance()->getCurrentPool(); }
  std::vector<int> destroyed;
};

TEST_F(AutoreleasePoolTest, FirstPoolIsNamedAndCurrent) {
  EXPECT_EQ(pool()->getName(), "engine autorelease pool");
  EXPECT_EQ(PoolManager::getInstance()->poolCount(), 1u);
}

TEST_F(AutoreleasePoolTest, ClearDestroysUnretainedAndKeepsRetained) {
  auto* dropped = new Probe(&destroyed, 1);
  auto* kept = new Probe(&destroyed, 2);
  dropped->autorelease();
  kept->autorelease();
  kept->retain();
  EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(kept));

  pool()->clear();
  EXPECT_EQ(destroyed, std::vector<int>{1});
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  EXPECT_FALSE(PoolManager::getInstance()->isObjectInPools(kept));
  kept->release();
  EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
}

TEST_F(AutoreleasePoolTest, EachAutoreleaseIsOneRelease) {
  auto* object = new Probe(&destroyed, 1);
  object->retain();
  object->autorelease();
  object->autorelease();
  EXPECT_EQ(pool()->size(), 2u);
  pool()->clear();
  EXPECT_EQ(destroyed, std::vector<int>{1});
}

TEST_F(AutoreleasePoolTest, AutoreleaseDuringClearWaitsForNextClear) {
  auto* later = new Probe(&destroyed, 2);
  (new Probe(&destroyed, 1, later))->autorelease();

  pool()->clear();
  EXPECT_EQ(destroyed, std::vector<int>{1});
  EXPECT_TRUE(pool()->contains(later));

  pool()->clear();
  EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
  pool()->clear();  // An empty pool clears to nothing.
  EXPECT_EQ(destroyed.size(), 2u);
}

TEST_F(AutoreleasePoolTest, NestedPoolTakesAutoreleasesUntilDestroyed) {
  AutoreleasePool* first = pool();
  auto* outer = new Probe(&destroyed, 1);
  outer->autorelease();
  {
    AutoreleasePool inner("inner");
    EXPECT_EQ(pool(), &inner);
    (new Probe(&destroyed, 2))->autorelease();
    EXPECT_TRUE(first->contains(outer));
  }
  EXPECT_EQ(destroyed, std::vector<int>{2});
  EXPECT_EQ(pool(), first);
}

TEST_F(AutoreleasePoolTest, DestroyInstanceReleasesEverythingAndStartsOver) {
  (new Probe(&destroyed, 1))->autorelease();
  new AutoreleasePool("second");
  (new Probe(&destroyed, 2))->autorelease();

  PoolManager::destroyInstance();
  EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));  // Top pool first.

  EXPECT_EQ(PoolManager::getInstance()->poolCount(), 1u);
  EXPECT_EQ(pool()->size(), 0u);
}

}  // namespace
}  // namespace engine
