// Calls built-ins by name from a table filled by their registration functions,
// as the processor does, without a processor or frame: value built-ins use
// neither. Values are written as short texts (see ValueNotation.h), "null"
// standing for a slot that gives no value.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script/ValueNotation.h"
#include "interpreter/PEBuiltinFunction.h"
#include "interpreter/builtins/PEArrayBuiltins.h"
#include "interpreter/builtins/PEOperatorBuiltins.h"
#include "interpreter/builtins/PETextBuiltins.h"
#include "script/PEObjectPool.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"

struct BuiltinCase {
  const char* name;
  std::vector<std::string> args;
  std::string result;
};

// The call as a trace line.
inline std::string describeCall(const BuiltinCase& c) {
  std::string text = std::string(c.name) + "(";
  for (size_t i = 0; i < c.args.size(); ++i) text += (i ? ", " : "") + c.args[i];
  return text + ")";
}

class BuiltinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PEOperatorBuiltins::registerAll(table);
    PEArrayBuiltins::registerAll(table);
    PETextBuiltins::registerAll(table);
    PEObject::setLeakTracking(true);
    // Values made before tracking began are not in the leak registry. Those on
    // the free list are held for the whole test, so that every value the test
    // and the built-ins use is made, and checked, under tracking.
    for (size_t n = PEObjectPool<PEValue>::freeCount(); n > 0; --n) {
      PEValue* value = PEValue::create();
      value->retain();
      untracked.push_back(value);
    }
  }

  void TearDown() override {
    PEObject::drainAutoreleasePool();
    // Results and arguments are all back on their free lists once drained.
    EXPECT_FALSE(PEObject::reportLeaks());
    PEObject::setLeakTracking(false);
    for (PEValue* value : untracked) value->release();
  }

  static PEValue* make(const std::string& written) {
    return written == "null" ? nullptr : valuenotation::make(written);
  }

  std::vector<PEValue*> makeAll(const std::vector<std::string>& written) {
    std::vector<PEValue*> args;
    for (const std::string& w : written) args.push_back(make(w));
    return args;
  }

  // Calls the built-in; the result is a fresh value owned by the autorelease set.
  PEValue* call(const std::string& name, std::vector<PEValue*> args) {
    auto found = table.find(name);
    EXPECT_NE(found, table.end()) << name;
    if (found == table.end()) return nullptr;
    PEValue* result = found->second(nullptr, name, args, nullptr);
    if (result) {
      EXPECT_EQ(result->getRefCount(), 1) << name;
      EXPECT_EQ(result->getAutoreleaseCount(), 1) << name;
    }
    return result;
  }

  // The described result of a call with the written arguments.
  std::string run(const std::string& name, const std::vector<std::string>& written) {
    return valuenotation::describe(call(name, makeAll(written)));
  }

  // Runs each case and checks that built-ins that only read leave their
  // arguments alone.
  void expectResults(std::initializer_list<BuiltinCase> cases) {
    for (const BuiltinCase& c : cases) {
      SCOPED_TRACE(describeCall(c));
      std::vector<PEValue*> args = makeAll(c.args);
      std::vector<std::string> before;
      for (PEValue* a : args) before.push_back(valuenotation::describe(a));
      EXPECT_EQ(valuenotation::describe(call(c.name, args)), c.result);
      for (size_t i = 0; i < args.size(); ++i) EXPECT_EQ(valuenotation::describe(args[i]), before[i]);
    }
  }

  PEBuiltinTable table;

 private:
  std::vector<PEValue*> untracked;
};
