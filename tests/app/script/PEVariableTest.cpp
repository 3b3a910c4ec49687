#include <gtest/gtest.h>

#include "ValueNotation.h"
#include "script/PEObjectPool.h"
#include "script/PEVariable.h"

namespace {

using valuenotation::describe;
using valuenotation::make;

constexpr int kInstance = 1002;
constexpr int kLocal = 1003;

class PEVariableTest : public ::testing::Test {
 protected:
  void TearDown() override { PEObject::drainAutoreleasePool(); }
};

TEST_F(PEVariableTest, PrefixedNamesGiveScopeAndName) {
  const struct {
    const char* text;
    int scope;
    const char* name;
    const char* stripped;
  } cases[] = {
      {"$_count", kLocal, "count", "count"},
      {"$score", kInstance, "score", "score"},
      {"$", kInstance, "", ""},
      {"$_", kLocal, "", ""},
      {"xy", kInstance, "y", "xy"},
      {"$__x", kLocal, "_x", "_x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PEVariable* variable = PEVariable::createFromPrefixedName(c.text);
    EXPECT_EQ(variable->getScope(), c.scope);
    EXPECT_EQ(variable->getName(), c.name);
    EXPECT_EQ(variable->getLabel(), c.name);
    EXPECT_EQ(PEVariable::stripPrefix(c.text), c.stripped);
  }
  EXPECT_TRUE(PEVariable::hasLocalPrefix("$_a"));
  EXPECT_FALSE(PEVariable::hasLocalPrefix("$a"));
  EXPECT_TRUE(PEVariable::isVariableName("$"));
  EXPECT_FALSE(PEVariable::isVariableName("a$"));
}

TEST_F(PEVariableTest, WrittenNameDependsOnScope) {
  const struct {
    int scope;
    const char* written;
  } cases[] = {{kLocal, "$_a"}, {kInstance, "$a"}, {7, ""}, {0, ""}};
  for (const auto& c : cases) {
    PEVariable* variable = PEVariable::create("a", c.scope);
    EXPECT_EQ(variable->getPrefixedName(), c.written);
    EXPECT_EQ(variable->toJson(), picojson::value(std::string(c.written)));
    EXPECT_EQ(PEVariable::prefixedName("a", c.scope), c.written);
  }
}

TEST_F(PEVariableTest, ArgumentsAreLocalsNamedAfterTheirNumber) {
  PEVariable* argument = PEVariable::createArgument(2);
  EXPECT_EQ(argument->getScope(), kLocal);
  EXPECT_EQ(argument->getName(), "Argument2");
  EXPECT_EQ(argument->getPrefixedName(), "$_Argument2");
}

TEST_F(PEVariableTest, SetResetsLabelAndPersistence) {
  PEVariable* variable = PEVariable::create("a", kInstance);
  variable->setLabel("shown");
  variable->setPersistent(true);
  variable->set("b", kLocal);
  EXPECT_EQ(variable->getName(), "b");
  EXPECT_EQ(variable->getLabel(), "b");
  EXPECT_FALSE(variable->isPersistent());
  EXPECT_EQ(variable->getScope(), kLocal);
}

TEST_F(PEVariableTest, CloneCopiesValueAndIdentityButNotInputType) {
  PEVariable* variable = PEVariable::create("n", kInstance);
  variable->setNumber(5);
  variable->setLabel("N");
  variable->setPersistent(true);
  variable->setInputType(PEInputType::SELECT);
  variable->setOptionLines("a\nb");
  variable->setNumber(5);
  PEVariable* copy = variable->clone();
  EXPECT_NE(copy, variable);
  EXPECT_EQ(describe(copy), "n:5");
  EXPECT_EQ(copy->getName(), "n");
  EXPECT_EQ(copy->getScope(), kInstance);
  EXPECT_EQ(copy->getLabel(), "N");
  EXPECT_TRUE(copy->isPersistent());
  EXPECT_EQ(copy->getInputType(), PEInputType::TEXT);
  EXPECT_TRUE(copy->getOptions().empty());
  EXPECT_STREQ(copy->className(), "PEVariable");
}

TEST_F(PEVariableTest, CreateWithValueCopiesValuePartAndTakesIdentityFromLike) {
  PEVariable* like = PEVariable::create("x", kLocal);
  like->setLabel("X");
  PEVariable* empty = PEVariable::createWithValue(like, nullptr);
  EXPECT_EQ(describe(empty), "none");
  EXPECT_EQ(empty->getName(), "x");
  EXPECT_EQ(empty->getLabel(), "X");
  EXPECT_EQ(empty->getScope(), kLocal);

  PEValue* list = make("j:[1,2]");
  PEVariable* holding = PEVariable::createWithValue(like, list);
  EXPECT_EQ(describe(holding), "j:[1,2]");
  EXPECT_TRUE(holding->isContainer());

  PEVariable* byReference = PEVariable::createWithValue(like, nullptr);
  byReference->setReference(list);
  PEVariable* passedOn = PEVariable::createWithValue(nullptr, byReference);
  EXPECT_EQ(passedOn->resolve(), list);
  EXPECT_EQ(list->getRefCount(), 3);
  EXPECT_EQ(passedOn->getName(), "");
}

TEST_F(PEVariableTest, VariablesHaveTheirOwnFreeList) {
  size_t valuesBefore = PEObjectPool<PEValue>::freeCount();
  PEVariable* variable = PEVariable::create("v", kLocal);
  EXPECT_EQ(PEObjectPool<PEValue>::freeCount(), valuesBefore);
  size_t variablesFree = PEObjectPool<PEVariable>::freeCount();
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(PEObjectPool<PEVariable>::freeCount(), variablesFree + 1);
  // Recycled variables keep their name until a factory sets a new one.
  EXPECT_EQ(variable->getName(), "v");
  PEVariable* reused = PEVariable::create("w", kInstance);
  EXPECT_EQ(reused, variable);
  EXPECT_EQ(reused->getName(), "w");
  EXPECT_EQ(describe(reused), "none");
}

TEST_F(PEVariableTest, AVariableBackFromItsFreeListHasNotLookedForAccessors) {
  PEVariable* former = PEVariable::create("x", kInstance);
  former->setAccessors(7, true);
  former->setInputType(PEInputType::NUMBER);
  former->setNumber(3);
  PEObject::drainAutoreleasePool();
  PEVariable* reused = PEVariable::create("y", kInstance);
  ASSERT_EQ(reused, former);
  EXPECT_EQ(reused->getAccessorGeneration(), 0u);
  EXPECT_FALSE(reused->hasAccessors());
  EXPECT_EQ(reused->getInputType(), PEInputType::TEXT);
  EXPECT_EQ(describe(reused), "none");
}

TEST_F(PEVariableTest, CopyVariableRefusesNull) {
  PEVariable* variable = PEVariable::create("a", kLocal);
  EXPECT_FALSE(variable->copyVariable(nullptr));
  EXPECT_EQ(variable->getName(), "a");
}

}  // namespace
