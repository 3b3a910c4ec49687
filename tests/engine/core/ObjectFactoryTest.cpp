/*
 * Checks how ObjectFactory maps names to creation functions and what it returns for known, unknown
 * and repeated names. A TInfo built with a name and a function registers itself, while one filled
 * in field by field goes through registerType. The factory is a shared instance, so the fixture
 * destroys it after each test to keep registrations from leaking into the next.
 */
#include <gtest/gtest.h>

#include "engine/base/ObjectFactory.h"
#include "engine/base/Ref.h"

namespace engine {
namespace {

class Made : public Ref {
 public:
  explicit Made(int kind) : kind(kind) {}
  int kind;
};

Ref* makeFirst() { return new Made(1); }
Ref* makeSecond() { return new Made(2); }

class ObjectFactoryTest : public ::testing::Test {
 protected:
  void TearDown() override { ObjectFactory::destroyInstance(); }

  // Takes over the caller's reference and releases it. A null object gives 0, which no creation
  // function here uses as a kind.
  static int kindOf(Ref* object) {
    int kind = object ? static_cast<Made*>(object)->kind : 0;
    if (object) object->release();
    return kind;
  }
};

TEST_F(ObjectFactoryTest, UnknownNameGivesNullEveryTime) {
  ObjectFactory* factory = ObjectFactory::getInstance();
  EXPECT_EQ(factory->createObject("Nothing"), nullptr);
  EXPECT_EQ(factory->createObject("Nothing"), nullptr);
}

TEST_F(ObjectFactoryTest, FirstRegistrationStays) {
  ObjectFactory::TInfo first("Layout", &makeFirst);
  // The constructor alone registers the record. The name is already taken, so makeSecond is not
  // used and the object has kind 1.
  ObjectFactory::TInfo second("Layout", &makeSecond);
  EXPECT_EQ(kindOf(ObjectFactory::getInstance()->createObject("Layout")), 1);
}

TEST_F(ObjectFactoryTest, CallableAndPlainFunctions) {
  int calls = 0;
  ObjectFactory::TInfo callable("ListView", ObjectFactory::InstanceFunc([&calls]() -> Ref* {
                                  ++calls;
                                  return new Made(3);
                                }));
  EXPECT_EQ(kindOf(ObjectFactory::getInstance()->createObject("ListView")), 3);
  EXPECT_EQ(calls, 1);

  // A record with a plain function never consults a callable.
  ObjectFactory::TInfo both;
  both._class = "PageView";
  both._fun = &makeSecond;
  // Were this callable consulted, the result would be null and calls would reach 2.
  both._func = [&calls]() -> Ref* {
    ++calls;
    return nullptr;
  };
  ObjectFactory::getInstance()->registerType(both);
  EXPECT_EQ(kindOf(ObjectFactory::getInstance()->createObject("PageView")), 2);
  EXPECT_EQ(calls, 1);
}

TEST_F(ObjectFactoryTest, RecordsCopyTheirCallable) {
  int calls = 0;
  ObjectFactory::TInfo original;
  original._class = "ScrollView";
  original._func = [&calls]() -> Ref* {
    ++calls;
    return new Made(4);
  };
  ObjectFactory::TInfo copy(original);
  // Emptying the original shows that the copy holds a callable of its own. Both count into the
  // same local variable, which they capture by reference.
  original._func = nullptr;
  ASSERT_TRUE(copy._func);
  EXPECT_EQ(kindOf(copy._func()), 4);
  EXPECT_EQ(calls, 1);
}

TEST_F(ObjectFactoryTest, ANewFactoryAfterDestroyIsEmpty) {
  ObjectFactory::TInfo record("Layout", &makeFirst);
  // The record itself is still alive here, but its registration went with the old factory.
  ObjectFactory::destroyInstance();
  EXPECT_EQ(ObjectFactory::getInstance()->createObject("Layout"), nullptr);
}

}  // namespace
}  // namespace engine
