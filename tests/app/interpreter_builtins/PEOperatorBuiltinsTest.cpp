/*
 * Pins down the results of the interpreter's operator builtins, calling them by their "@" names
 * and comparing what comes back in a short value notation. Most tests hand expectResults rows of
 * name, arguments and expected result, where a prefix such as n:, t: or j: marks number, text or
 * JSON. Tests that need a shared operand, a variable or a very long text build the values first
 * and go through call and describe. The last test stands outside the fixture, so it fills its own
 * table and cleans up the object pool itself.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BuiltinFixture.h"
#include "engine/base/PoolManager.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"

namespace {

using valuenotation::describe;

using PEOperatorBuiltinsTest = BuiltinTest;

TEST_F(PEOperatorBuiltinsTest, RegistersTheOperatorsInTheirOrder) {
  // Filling a fresh table makes the size count only what registerAll adds, so adding or removing
  // an operator means changing the number below.
  PEBuiltinTable own;
  PEOperatorBuiltins::registerAll(own);
  EXPECT_EQ(own.size(), 33u);
  EXPECT_EQ(own.count("@return"), 0u);
  for (const char* name : {"@cat", "@add", "@bitwiseXor", "@atan2", "@not", "@round"}) {
    EXPECT_EQ(own.count(name), 1u) << name;
  }
}

// Plus sums when both sides read as numbers and otherwise joins texts or arrays, so 2 and x give
// 2x. A text is repeated only as the first operand: ab times 3 works, 3 times ab is null. Sums and
// products beyond the range of a double, such as 1e308 + 1e308, give null rather than infinity.
TEST_F(PEOperatorBuiltinsTest, Arithmetic) {
  // Mod works on whole 32-bit operands: 7.9 and 2.1 become 7 and 2, leaving 1, and a divisor of
  // 0.5 becomes 0, hence null. The sign follows the dividend. 30000000000 behaves as 2147483647,
  // whose remainder by 7 is 1, while the exact remainder would be 5. The smallest int by -1 has
  // its own row because that division overflows in C++.
  expectResults({
      {"@add", {"t:2", "t:3"}, "n:5"},
      {"@add", {"t:2", "t:x"}, "t:2x"},
      {"@add", {"t:", "n:5"}, "n:5"},
      {"@add", {"j:[1,2]", "j:[2]"}, "j:[1,2,2]"},
      {"@add", {"n:0.1", "n:0.2"}, "n:0.3"},
      {"@add", {"t:1e308", "t:1e308"}, "null"},
      {"@sub", {"j:[3,1,2,2]", "j:[2]"}, "j:[1,3]"},
      {"@sub", {"n:5", "t:x"}, "null"},
      {"@mult", {"t:ab", "n:3"}, "t:ababab"},
      {"@mult", {"n:3", "t:ab"}, "null"},
      {"@mult", {"t:ab", "n:0"}, "none"},
      {"@mult", {"t:ab", "n:-1"}, "null"},
      {"@div", {"n:1", "n:0"}, "null"},
      {"@div", {"n:1", "t:abc"}, "null"},
      {"@div", {"n:1", "n:3"}, "n:0.333333"},
      {"@mod", {"n:7.9", "n:2.1"}, "n:1"},
      {"@mod", {"n:-7", "n:3"}, "n:-1"},
      {"@mod", {"n:7", "n:-3"}, "n:1"},
      {"@mod", {"n:-2147483648", "n:-1"}, "n:0"},
      {"@mod", {"n:5", "n:0"}, "null"},
      // Two numbers, or texts that read as numbers, are computed at once: the
      // same limits hold there.
      {"@sub", {"t:7", "t:2.5"}, "n:4.5"},
      {"@add", {"t:-1e308", "n:-1e308"}, "null"},
      {"@mult", {"n:1e200", "t:1e200"}, "null"},
      {"@div", {"t:1", "t:0"}, "null"},
      {"@div", {"t:-6", "n:4"}, "n:-1.5"},
      {"@mod", {"t:7", "t:3"}, "n:1"},
      {"@mod", {"n:30000000000", "n:7"}, "n:1"},
      {"@mod", {"n:7", "n:0.5"}, "null"},
  });
}

TEST_F(PEOperatorBuiltinsTest, ArithmeticReadsThroughAVariableStandingForANumber) {
  PEValue* number = make("n:6");
  PEVariable* parameter = PEVariable::create("x", 1003);
  parameter->setReference(number);
  const struct {
    const char* name;
    std::vector<PEValue*> args;
    const char* result;
  } cases[] = {
      {"@add", {parameter, make("n:1.5")}, "n:7.5"},
      {"@sub", {make("t:10"), parameter}, "n:4"},
      {"@mult", {parameter, parameter}, "n:36"},
      {"@div", {parameter, make("t:4")}, "n:1.5"},
      {"@mod", {parameter, make("n:4")}, "n:2"},
  };
  for (const auto& c : cases) {
    // All cases share one expectation, so the trace is what names the operator that failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(call(c.name, c.args)), c.result);
  }
  // The operators must only read through the reference: the number keeps its value and the
  // parameter stays a reference after five calls.
  EXPECT_EQ(describe(number), "n:6");
  EXPECT_EQ(parameter->getKind(), PEValueKind::REFERENCE);
}

TEST_F(PEOperatorBuiltinsTest, RepeatedTextStopsBelowTheLimit) {
  PEValue* result = call("@mult", makeAll({"t:ab", "n:1000000"}));
  ASSERT_NE(result, nullptr);
  // A million copies would take 2000000 bytes; the result holds 524288 whole copies of ab instead
  // of failing with null.
  EXPECT_EQ(result->getText().size(), 1048576u);
}

// Two texts compare as text, so 1 and 01 differ, but a number on either side makes the comparison
// numeric, so 0 equals abc, which reads as 0. Every ordering test against nan is false. An empty
// array counts as true, unlike the text 0.
TEST_F(PEOperatorBuiltinsTest, LogicAndComparison) {
  expectResults({
      {"@and", {"t:0", "n:1"}, "n:0"},
      {"@and", {"t:a", "n:1"}, "n:1"},
      {"@or", {"t:0", "none"}, "n:0"},
      {"@or", {"t:0", "j:[]"}, "n:1"},
      {"@not", {"t:"}, "n:1"},
      {"@not", {"n:0.5"}, "n:0"},
      {"@eq", {"n:1", "t:1.0000001"}, "n:1"},
      {"@eq", {"t:1", "t:01"}, "n:0"},
      {"@eq", {"n:0", "t:abc"}, "n:1"},
      {"@eq", {"t:1", "t:1.0"}, "n:0"},
      {"@eq", {"none", "none"}, "n:1"},
      {"@ne", {"t:1", "t:01"}, "n:1"},
      {"@gt", {"t:10", "t:9"}, "n:1"},
      {"@gt", {"t:nan", "n:1"}, "n:0"},
      {"@lt", {"t:nan", "n:1"}, "n:0"},
      {"@gte", {"n:2", "n:2"}, "n:1"},
      {"@lte", {"n:3", "n:2"}, "n:0"},
      // A text compares by its numeric prefix, valid or not.
      {"@lt", {"t:3abc", "n:4"}, "n:1"},
  });
}

// Operand order matters with nan: as no comparison with it holds, the first operand stays, giving
// none for nan and 2 but 2 for 2 and nan. Halves round away from zero, negative digits round left
// of the point (1234.5 at -2 gives 1200), and an unknown mode returns the number unchanged.
TEST_F(PEOperatorBuiltinsTest, MinimumMaximumAndRounding) {
  expectResults({
      {"@min", {"n:3", "n:2"}, "n:2"},
      {"@min", {"t:nan", "n:2"}, "none"},
      {"@min", {"n:2", "t:nan"}, "n:2"},
      {"@max", {"n:1.25", "t:7"}, "n:7"},
      {"@max", {"n:1", "t:nan"}, "n:1"},
      {"@floor", {"n:-2.5"}, "n:-3"},
      {"@ceil", {"n:2.1"}, "n:3"},
      {"@floor", {"t:inf"}, "none"},
      {"@round", {"t:round", "n:2.5", "n:0"}, "n:3"},
      {"@round", {"t:round", "n:-2.5", "n:0"}, "n:-3"},
      {"@round", {"t:floor", "n:-2.5", "n:0"}, "n:-3"},
      {"@round", {"t:ceil", "n:-2.5", "n:0"}, "n:-2"},
      {"@round", {"t:round", "n:3.14159", "n:2"}, "n:3.14"},
      {"@round", {"t:round", "n:1234.5", "n:-2"}, "n:1200"},
      // A text keeps its kind, with the rounded text.
      {"@round", {"t:round", "t:3.14159", "n:3"}, "t:3.142"},
      {"@round", {"t:truncate", "n:2.5", "n:0"}, "n:2.5"},
      {"@round", {"t:round", "t:abc", "n:0"}, "null"},
  });
}

TEST_F(PEOperatorBuiltinsTest, RoundingModeMayComeFromTheJsonPayload) {
  // A choice of a select input shows its label but holds the word in its payload.
  PEValue* mode = PEValue::create();
  mode->setInputType(PEInputType::SELECT);
  mode->setOptions({{"floor", picojson::value("Round down")}});
  mode->setText("floor");
  // Makes sure the visible text is the label, so the result 2 below can only come from the payload
  // word: an unrecognised mode would leave 2.7, and plain rounding would give 3.
  ASSERT_EQ(mode->getText(), "Round down");
  EXPECT_EQ(describe(call("@round", {mode, make("n:2.7"), make("n:0")})), "n:2");
}

TEST_F(PEOperatorBuiltinsTest, RoundingAVariableStandingForAnotherLeavesBothAlone) {
  PEValue* number = make("n:2.567");
  PEVariable* parameter = PEVariable::create("x", 1003);
  parameter->setReference(number);
  EXPECT_EQ(describe(call("@round", {make("t:round"), parameter, make("n:1")})), "n:2.6");
  // Rounding has to produce a new value, since writing through the reference would turn the
  // original into 2.6.
  EXPECT_EQ(describe(number), "n:2.567");
}

// Operands are cut to integers first: 6.9 becomes 6, and 6 & 3 is 2. Text without a number counts
// as 0.
TEST_F(PEOperatorBuiltinsTest, BitwiseOperations) {
  expectResults({
      {"@bitwiseNot", {"n:0"}, "n:-1"},
      {"@bitwiseAnd", {"n:6.9", "n:3"}, "n:2"},
      {"@bitwiseOr", {"n:4", "t:1"}, "n:5"},
      {"@bitwiseXor", {"n:-1", "n:1"}, "n:-2"},
      {"@bitwiseAnd", {"t:abc", "n:7"}, "n:0"},
  });
}

// Angles are in degrees, so atan2 of 1 and 1 is 45. The conversion to radians is inexact, which is
// why sin 180 is a tiny non-zero value. Zero to the power zero and atan2 of two zeros give null,
// although the C library returns numbers for them.
TEST_F(PEOperatorBuiltinsTest, ElementaryFunctions) {
  expectResults({
      {"@sqrt", {"n:-1"}, "null"},
      {"@sqrt", {"n:2"}, "n:1.4142135623730951"},
      {"@abs", {"t:-3.5"}, "n:3.5"},
      {"@log", {"n:0"}, "null"},
      {"@log10", {"n:1000"}, "n:3"},
      {"@atan2", {"n:0", "n:0"}, "null"},
      {"@atan2", {"n:1", "n:1"}, "n:45"},
      {"@pow", {"n:-8", "t:0.3333333333333333"}, "null"},
      {"@pow", {"n:-8", "n:3"}, "n:-512"},
      {"@pow", {"n:0", "n:0"}, "null"},
      {"@sin", {"n:180"}, "n:0.0000000000000001"},
      {"@cos", {"n:0"}, "n:1"},
      {"@tan", {"n:45"}, "n:0.9999999999999999"},
  });
}

TEST_F(PEOperatorBuiltinsTest, MissingArgumentsReadAsEmpty) {
  // A slot without a value and a position the call did not supply both count
  // as the empty value: 0 as a number, false as a truth, "" as a text.
  expectResults({
      {"@add", {"null", "n:5"}, "n:5"},
      {"@add", {"n:5"}, "n:5"},
      {"@add", {}, "t:"},
      {"@eq", {"null"}, "n:1"},
      {"@not", {}, "n:1"},
      {"@gt", {"n:1"}, "n:1"},
      {"@mult", {"t:ab"}, "null"},
      {"@round", {"t:round"}, "null"},
      {"@sqrt", {}, "null"},
      {"@bitwiseNot", {}, "n:-1"},
      {"@cat", {"t:a", "null", "t:b"}, "t:ab"},
  });
}

TEST_F(PEOperatorBuiltinsTest, JoiningShowsLiteralsAsTheirDisplayText) {
  expectResults({
      {"@cat", {"t:1", "t:2"}, "t:12"},
      {"@cat", {"t:@pose:3"}, "t:3"},
      {"@cat", {"t:@qrcode:x", "t: ", "t:a@b"}, "t:@qrcode:x a@b"},
      {"@cat", {"n:1.5", "j:[1,\"a\"]", "none"}, "t:1.5[1,\"a\"]"},
      {"@cat", {}, "t:"},
      // A long text joined to a text with a literal in it goes the long way.
      {"@cat", {"t:abcdefghijklmnopqrstuvwxyz", "t:@pose:3"}, "t:abcdefghijklmnopqrstuvwxyz3"},
      {"@cat", {"t:abcdefghijklmnopqrstuvwxyz", "t:a@b"}, "t:abcdefghijklmnopqrstuvwxyza@b"},
      {"@cat", {"t:abcdefghijklmnopqrstuvwxyz", "n:2.5"}, "t:abcdefghijklmnopqrstuvwxyz2.5"},
  });
  // The joined text is a valid number when it reads as one.
  PEValue* joined = call("@cat", makeAll({"t:1", "t:2"}));
  ASSERT_NE(joined, nullptr);
  // Joining yields a text, yet one that can be used as a number straight away.
  EXPECT_TRUE(joined->isNumber());
  EXPECT_EQ(joined->getNumber(), 12);
}

TEST_F(PEOperatorBuiltinsTest, JoiningStopsOnceTheTextPassesAMillionBytes) {
  std::string block(600000, 'x');
  std::vector<PEValue*> args;
  for (int i = 0; i < 4; ++i) args.push_back(make("t:" + block));
  PEValue* joined = call("@cat", args);
  ASSERT_NE(joined, nullptr);
  // The length is tested between pieces, not within one: 600000 is still short, the second block
  // brings 1200000, and the last two are dropped.
  EXPECT_EQ(joined->getText().size(), 1200000u);
}

TEST_F(PEOperatorBuiltinsTest, JoiningOntoAVariableRoundAfterRoundLeavesEarlierTextsAlone) {
  // A program's "set s to cat(s, tail)": the variable's text is joined onto
  // and the result stored back; each round's copy of s keeps the text it had.
  PEVariable* s = PEVariable::create("s", 0);
  s->setText("abcdefghijklmnopqrstuvwxyz");
  std::string expected = s->getText();
  std::vector<std::pair<PEValue*, std::string>> copies;
  for (const char* tail : {"a", "", "@pose:3", "bc", "7", "d"}) {
    SCOPED_TRACE(tail);
    // The clone is taken before the join, so a join that extended a shared buffer in place would
    // show up in the copies kept here.
    PEValue* copy = s->clone();
    copies.emplace_back(copy, expected);
    PEValue* joined = call("@cat", {copy, make(std::string("t:") + tail)});
    ASSERT_NE(joined, nullptr);
    expected += std::string(tail) == "@pose:3" ? "3" : tail;
    EXPECT_EQ(joined->getText(), expected);
    // When the text cannot be taken over, the value is stored through its JSON instead. The joined
    // text is compared before this step, so that check does not depend on what the handover leaves
    // behind.
    if (!s->takeTextFrom(joined)) s->setJson(joined->getJson());
    EXPECT_EQ(s->getText(), expected);
    for (const auto& [earlier, text] : copies) EXPECT_EQ(earlier->getText(), text);
  }
  // Joined with a short text that a literal mark makes long again, and with
  // a long tail: each goes the general way and gives the same.
  EXPECT_EQ(run("@cat", {"t:" + expected, "t:" + std::string(100, 'e')}), "t:" + expected + std::string(100, 'e'));
}

TEST(PEOperatorBuiltinsInstanceTest, JoiningNamesALiveInstanceByItsCharacter) {
  PEBuiltinTable table;
  PEOperatorBuiltins::registerAll(table);
  PEInstance* cat = PEInstance::create(PECharacter::create(10000001, "Cat"));
  std::vector<PEValue*> args = {valuenotation::make("t:" + PEValue::makeInstanceLiteral(cat)),
                                valuenotation::make("t:!")};
  PEValue* joined = table.at("@cat")(nullptr, "@cat", args, nullptr);
  EXPECT_EQ(describe(joined), "t:Cat!");
  // Draining comes after the last use of joined and before the pool manager is destroyed; pooled
  // objects must not be touched from here on.
  PEObject::drainAutoreleasePool();
  engine::PoolManager::destroyInstance();
}

}  // namespace
