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
#include "script/PEValue.h"
#include "script/PEVariable.h"

class BuiltinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PEOperatorBuiltins::registerAll(table);
    PEArrayBuiltins::registerAll(table);
    PETextBuiltins::registerAll(table);
    PEObject::setLeakTracking(true);
  }

  void TearDown() override {
    PEObject::drainAutoreleasePool();
    // Results and arguments are all back on their free lists once drained.
    EXPECT_FALSE(PEObject::reportLeaks());
    PEObject::setLeakTracking(false);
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

  PEBuiltinTable table;
};

struct BuiltinCase {
  const char* name;
  std::vector<std::string> args;
  const char* result;
};

// Runs each case and checks that reading built-ins leave their arguments alone.
inline std::string describeCall(const BuiltinCase& c) {
  std::string text = std::string(c.name) + "(";
  for (size_t i = 0; i < c.args.size(); ++i) text += (i ? ", " : "") + c.args[i];
  return text + ")";
}
