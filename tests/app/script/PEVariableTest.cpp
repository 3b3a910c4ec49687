/*
 * Checks how a variable's scope and name are read from a prefixed text and written back, what
 * copying and rebinding carry over, and what recycled storage forgets. The factories leave their
 * objects to the autorelease pool, which the fixture drains after each test. Two tests also drain
 * it midway, so that a variable goes back to its free list and the next create returns the same
 * storage. Values are compared through the short texts of make and describe. The variables of the
 * rebinding test are held instead of pooled, so that test releases them itself.
 */
#include <gtest/gtest.h>

#include "ValueNotation.h"
#include "script/PEObjectPool.h"
#include "script/PEVariable.h"

namespace {

using valuenotation::describe;
using valuenotation::make;

// Of the scopes tried here, these two have a written prefix: "$" for this one and "$_" for kLocal.
// A variable with another number, such as 7 or 0 below, is written as an empty text.
constexpr int kInstance = 1002;
constexpr int kLocal = 1003;

class PEVariableTest : public ::testing::Test {
 protected:
  // Objects from the factories stay alive until this drain, so a test may use their raw pointers
  // to its end without releasing them.
  void TearDown() override { PEObject::drainAutoreleasePool(); }
};

TEST_F(PEVariableTest, PrefixedNamesGiveScopeAndName) {
  // The last two columns differ where there is no prefix to find: for "xy" the factory drops the
  // first character unseen and names the variable "y", while stripPrefix leaves "xy" whole. Only
  // one prefix is taken off, so "$__x" loses "$_" and keeps "_x".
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
  // Only the start of the text counts: a lone "$" is enough, a "$" further on is not.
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
    // The JSON form is the written name as a string, so a scope without a prefix gives an empty
    // string and not a JSON null.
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
  // set replaces more than name and scope: the label follows the new name and persistence is
  // switched off. A label or persistence meant to last has to be set after it.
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
  // Set once more after the input type and options, so that the value to be cloned is 5 whatever
  // those two calls did to it.
  variable->setNumber(5);
  PEVariable* copy = variable->clone();
  EXPECT_NE(copy, variable);
  EXPECT_EQ(describe(copy), "n:5");
  EXPECT_EQ(copy->getName(), "n");
  EXPECT_EQ(copy->getScope(), kInstance);
  EXPECT_EQ(copy->getLabel(), "N");
  EXPECT_TRUE(copy->isPersistent());
  // The copy starts as a plain text input without options, although its source is a SELECT with
  // two of them.
  EXPECT_EQ(copy->getInputType(), PEInputType::TEXT);
  EXPECT_TRUE(copy->getOptions().empty());
  EXPECT_STREQ(copy->className(), "PEVariable");
}

TEST_F(PEVariableTest, CreateWithValueCopiesValuePartAndTakesIdentityFromLike) {
  PEVariable* like = PEVariable::create("x", kLocal);
  like->setLabel("X");
  // Without a value the variable holds nothing, but it still takes name, label and scope from the
  // model.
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
  // The three holders are the pool, which still owes the release from make, then byReference and
  // passedOn. holding is not among them, since it took the JSON without keeping the list, and
  // passedOn refers to the list itself and not to byReference.
  EXPECT_EQ(list->getRefCount(), 3);
  EXPECT_EQ(passedOn->getName(), "");
}

TEST_F(PEVariableTest, VariablesHaveTheirOwnFreeList) {
  size_t valuesBefore = PEObjectPool<PEValue>::freeCount();
  PEVariable* variable = PEVariable::create("v", kLocal);
  EXPECT_EQ(PEObjectPool<PEValue>::freeCount(), valuesBefore);
  // Counted after create, which may itself have taken a variable from the list. The drain then
  // returns exactly one.
  size_t variablesFree = PEObjectPool<PEVariable>::freeCount();
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(PEObjectPool<PEVariable>::freeCount(), variablesFree + 1);
  // Recycled variables keep their name until a factory sets a new one.
  EXPECT_EQ(variable->getName(), "v");
  PEVariable* reused = PEVariable::create("w", kInstance);
  // The variable returned last is handed out first, so this is the storage that was "v" a moment
  // ago.
  EXPECT_EQ(reused, variable);
  EXPECT_EQ(reused->getName(), "w");
  EXPECT_EQ(describe(reused), "none");
}

TEST_F(PEVariableTest, AVariableBackFromItsFreeListHasNotLookedForAccessors) {
  PEVariable* former = PEVariable::create("x", kInstance);
  // Leaves traces in every part that is checked after recycling: accessors found at generation 7,
  // an input type and a number.
  former->setAccessors(7, true);
  former->setInputType(PEInputType::NUMBER);
  former->setNumber(3);
  PEObject::drainAutoreleasePool();
  PEVariable* reused = PEVariable::create("y", kInstance);
  // The checks below mean something only on the same storage. Another object would pass them
  // without having been reset.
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

// A variable kept emptied by its holder and bound again: what heldWithValue
// would give, whatever the model changed in between and whatever the variable
// held before.
TEST_F(PEVariableTest, AVariableKeptEmptiedIsBoundAgainAsAFreshHeldCopy) {
  PEVariable* like = PEVariable::create("p", kLocal);
  PEValue* list = make("j:[1,2]");
  const struct {
    const char* name;
    void (*before)(PEVariable* kept, PEValue* list);
    void (*changeModel)(PEVariable* like);
    const char* value;
  } cases[] = {
      {"a number, the same model", [](PEVariable* kept, PEValue*) { kept->setNumber(4); }, [](PEVariable*) {}, "n:9"},
      {"a reference, a renamed model", [](PEVariable* kept, PEValue* held) { kept->setReference(held); },
       [](PEVariable* model) { model->set("q", kInstance); }, "n:9"},
      {"accessors looked for, a new label",
       [](PEVariable* kept, PEValue*) {
         kept->setAccessors(3, true);
         kept->setText("long enough to leave the short string storage");
       },
       [](PEVariable* model) { model->setLabel("P"); }, "n:9"},
      {"persistent model, no value", [](PEVariable*, PEValue*) {},
       [](PEVariable* model) { model->setPersistent(true); }, nullptr},
  };
  // The rows share one model and its changes add up: from the second row on it is "q" with
  // instance scope, and the last row also has the label "P". The checks therefore compare with the
  // model as it is now, not with fixed names.
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    PEVariable* kept = PEVariable::heldWithValue(like, nullptr);
    entry.before(kept, list);
    kept->keepEmptied();
    // A count of zero here means emptied and still with its holder, not recycled. reuseHeld brings
    // it back to one, which the release at the end of the row gives up.
    EXPECT_EQ(kept->getRefCount(), 0);
    // What it held is let go of at once.
    EXPECT_EQ(list->getRefCount(), 1);
    entry.changeModel(like);
    PEValue* value = entry.value ? make(entry.value) : nullptr;
    const uint64_t stampBefore = kept->getNameStamp();
    kept->reuseHeld(like, value);
    EXPECT_EQ(kept->getRefCount(), 1);
    EXPECT_EQ(kept->getAutoreleaseCount(), 0);
    EXPECT_EQ(describe(kept), entry.value ? entry.value : "none");
    EXPECT_EQ(kept->getName(), like->getName());
    EXPECT_EQ(kept->getLabel(), like->getLabel());
    EXPECT_EQ(kept->getScope(), like->getScope());
    EXPECT_EQ(kept->isPersistent(), like->isPersistent());
    EXPECT_EQ(kept->getAccessorGeneration(), 0u);
    EXPECT_FALSE(kept->hasAccessors());
    // A new stamp, as a fresh copy has: lookups kept against the old one miss.
    EXPECT_NE(kept->getNameStamp(), stampBefore);
    // The stamp is not copied along with the names, so equal names on two variables never mean
    // equal stamps here.
    EXPECT_NE(kept->getNameStamp(), like->getNameStamp());
    kept->release();
  }
}

// A copy whose names came from a model copies them again once the model was
// renamed or relabelled, and names set on the copy itself are not mistaken
// for the model's.
TEST_F(PEVariableTest, ACopyTakesTheNamesTheModelHasNow) {
  PEVariable* like = PEVariable::create("a", kLocal);
  PEVariable* copy = PEVariable::create("other", kLocal);
  const struct {
    const char* change;
    void (*apply)(PEVariable* like, PEVariable* copy);
    const char* name;
    const char* label;
  } cases[] = {
      {"none", [](PEVariable*, PEVariable*) {}, "a", "a"},
      {"the model renamed", [](PEVariable* model, PEVariable*) { model->set("b", kLocal); }, "b", "b"},
      {"the model relabelled", [](PEVariable* model, PEVariable*) { model->setLabel("B"); }, "b", "B"},
      {"the copy renamed", [](PEVariable*, PEVariable* copied) { copied->set("c", kLocal); }, "b", "B"},
      {"the copy relabelled", [](PEVariable*, PEVariable* copied) { copied->setLabel("C"); }, "b", "B"},
  };
  // The changes add up from row to row, so the last two rows still expect "b" and "B" from the
  // model. In those rows only the copy has changed, and a shortcut that looked at the model alone
  // would wrongly keep "c" or "C".
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.change);
    // Read before the row's change, so the check at the end holds whether the change or the
    // copying renews the stamp.
    const uint64_t stamp = copy->getNameStamp();
    entry.apply(like, copy);
    ASSERT_TRUE(copy->copyVariable(like));
    EXPECT_EQ(copy->getName(), entry.name);
    EXPECT_EQ(copy->getLabel(), entry.label);
    EXPECT_NE(copy->getNameStamp(), stamp);
  }
}

}  // namespace
