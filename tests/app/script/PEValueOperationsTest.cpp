/*
 * Runs the arithmetic, comparison, math, rounding and key path operations of PEValue over tables
 * of cases in a short notation. make builds a value from such a string (n: for a number, t: a
 * text, j: a JSON payload, none for no content) and describe writes a result back, so a case is a
 * comparison of strings. A refused operation describes as null, which differs from the empty text
 * t: and from none. Values are autoreleased, and the fixture drains them after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "ValueNotation.h"
#include "script/PEValue.h"

namespace {

using valuenotation::describe;
using valuenotation::make;
using valuenotation::parseJsonExactly;

class PEValueOperationsTest : public ::testing::Test {
 protected:
  void TearDown() override { PEObject::drainAutoreleasePool(); }
};

struct Binary {
  const char* a;
  const char* b;
  const char* result;
};

using Operation = PEValue* (*)(const PEValue*, const PEValue*);

// Besides the result, this checks that neither operand changed: [1] plus [2] has to build a new
// [1,2] and must not append to the left payload.
void expectTable(Operation operation, const char* name, std::initializer_list<Binary> cases) {
  for (const Binary& c : cases) {
    SCOPED_TRACE(std::string(name) + "(" + c.a + ", " + c.b + ")");
    PEValue* a = make(c.a);
    PEValue* b = make(c.b);
    std::string aBefore = describe(a), bBefore = describe(b);
    EXPECT_EQ(describe(operation(a, b)), c.result);
    EXPECT_EQ(describe(a), aBefore);
    EXPECT_EQ(describe(b), bBefore);
  }
}

// Operands that both read as numbers are summed, so "2" plus "3" is 5, and none or the empty text
// counts as 0 beside a number. Otherwise two arrays are concatenated, two objects merged, and
// texts joined: "1" plus "abc" is "1abc".
TEST_F(PEValueOperationsTest, AdditionOfNumbersTextsAndJson) {
  // Merging goes down into members of the same name: [1] and [2] under x give [1,2], while of two
  // plain numbers the right one wins. An object with an array gives null, as does a sum that is
  // not finite. A literal such as @character:5 joins by the part after its colon, but @qrcode:
  // stays as written.
  expectTable(PEValue::add, "add",
              {
                  {"n:2", "n:3", "n:5"},
                  {"t:2", "t:3", "n:5"},
                  {"t:", "n:5", "n:5"},
                  {"none", "n:5", "n:5"},
                  {"n:5", "none", "n:5"},
                  {"t:0x10", "n:1", "n:17"},
                  {"n:0.1", "n:0.2", "n:0.3"},
                  {"t:abc", "n:5", "t:abc5"},
                  {"n:5", "t:abc", "t:5abc"},
                  {"t:1", "t:abc", "t:1abc"},
                  {"none", "none", "t:"},
                  {"none", "t:abc", "t:abc"},
                  {"j:[1]", "n:5", "t:[1]5"},
                  {"j:[1]", "j:[2]", "j:[1,2]"},
                  {"j:{\"x\":1}", "j:{\"x\":2,\"y\":3}", "j:{\"x\":2,\"y\":3}"},
                  {"j:{\"x\":[1]}", "j:{\"x\":[2]}", "j:{\"x\":[1,2]}"},
                  {"j:{\"x\":{\"a\":1}}", "j:{\"x\":{\"b\":2}}", "j:{\"x\":{\"a\":1,\"b\":2}}"},
                  {"j:{}", "j:[]", "null"},
                  {"j:true", "j:true", "null"},
                  {"n:1e308", "n:1e308", "null"},
                  {"t:inf", "n:1", "null"},
                  {"t:@character:5", "t: cats", "t:5 cats"},
                  {"t:@color:ff0000", "t:!", "t:ff0000!"},
                  {"t:@qrcode:", "t:hi", "t:@qrcode:hi"},
                  {"t:mail@home", "t:!", "t:mail@home!"},
              });
}

TEST_F(PEValueOperationsTest, JoinedTextIsReadAgainForNumberAndLiteral) {
  PEValue* joined = PEValue::add(make("t:@tag:"), make("t:@color:00ff00"));
  EXPECT_EQ(joined->getText(), "00ff00");
  PEValue* qr = PEValue::add(make("t:@@qrcode:"), make("t:x"));
  EXPECT_EQ(qr->getLiteralKind(), PELiteralKind::QRCODE);
  // ".5e1" is 5, so the sum is 6. Joined, the texts would be "1.5e1", which reads as 15, so the
  // result tells the two ways apart.
  PEValue* number = PEValue::add(make("t:1"), make("t:.5e1"));
  EXPECT_EQ(describe(number), "n:6");  // both texts are numbers: added, not joined
}

// Here none counts as 0, so none minus 5 is -5. For arrays, the elements found on the right are
// removed from the left, repeats are dropped and the rest is sorted: [3,1,3,2] minus [2] gives
// [1,3]. Subtracting [] therefore still sorts and drops repeats.
TEST_F(PEValueOperationsTest, SubtractionOfNumbersAndArrays) {
  expectTable(PEValue::subtract, "subtract",
              {
                  {"n:5", "n:3", "n:2"},
                  {"t:5", "none", "n:5"},
                  {"none", "n:5", "n:-5"},
                  {"t:7", "t:2", "n:5"},
                  {"j:[3,1,3,2]", "j:[2]", "j:[1,3]"},
                  {"j:[\"b\",1,\"a\",[0],\"a\"]", "j:[]", "j:[\"a\",\"b\",1,[0]]"},
                  {"j:[10,9,100]", "j:[9]", "j:[10,100]"},
                  {"j:[{\"a\":1},{\"a\":1}]", "j:[]", "j:[{\"a\":1}]"},
                  {"t:abc", "t:a", "null"},
                  {"t:abc", "n:1", "null"},
                  {"j:{}", "j:{}", "null"},
                  {"j:[1]", "n:1", "null"},
                  {"n:-1e308", "n:1e308", "null"},
              });
}

TEST_F(PEValueOperationsTest, MultiplicationRepeatsTextsAndMultipliesNumbers) {
  expectTable(PEValue::multiply, "multiply",
              {
                  {"n:6", "n:7", "n:42"},      {"t:4", "n:2", "n:8"},       {"none", "n:4", "n:0"},
                  {"n:4", "none", "n:0"},      {"t:ab", "n:3", "t:ababab"}, {"t:ab", "t:3", "t:ababab"},
                  {"t:ab", "n:2.9", "t:abab"}, {"t:ab", "n:0", "none"},     {"t:ab", "n:0.5", "none"},
                  {"t:ab", "t:-0.5", "none"},  {"t:ab", "n:-1", "null"},    {"t:ab", "t:nan", "null"},
                  {"t:@tag:x", "n:2", "t:xx"}, {"t:@tag:", "n:2", "none"},  {"j:[1]", "n:2", "t:[1][1]"},
                  {"t:1 ", "n:2", "t:1 1 "},   {"n:3", "t:ab", "null"},     {"none", "none", "null"},
                  {"t:ab", "t:cd", "null"},    {"none", "t:ab", "null"},    {"n:1e200", "n:1e200", "null"},
              });
}

// The result holds as many whole copies as fit into 1048576 bytes. For "abc" that is 349525
// copies, or 1048575 bytes, so no copy is cut in the middle. The cap also gives an infinite count
// a finite result.
TEST_F(PEValueOperationsTest, RepetitionIsCappedAtOneMebibyte) {
  const struct {
    const char* text;
    const char* times;
    size_t length;
  } cases[] = {
      {"ab", "1e9", 1048576},
      {"abc", "inf", 1048575},
      {"x", "1048575", 1048575},
      {"x", "1048576", 1048576},
  };
  for (const auto& c : cases) {
    PEValue* result = PEValue::multiply(make(std::string("t:") + c.text), make(std::string("t:") + c.times));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getText().size(), c.length) << c.text << " x " << c.times;
  }
  // A text longer than the cap repeats zero times.
  PEValue* huge = PEValue::create();
  huge->setText(std::string(1048577, 'x'));
  // This gives an empty text, unlike the none that a count of 0 gives.
  EXPECT_EQ(describe(PEValue::multiply(huge, make("n:2"))), "t:");
}

// Unlike subtraction, division does not take none as 0. The empty text does read as 0, so as a
// divisor it gives null just as 0 does.
TEST_F(PEValueOperationsTest, DivisionAndRemainder) {
  expectTable(PEValue::divide, "divide",
              {
                  {"n:6", "n:3", "n:2"},
                  {"t:1", "n:3", "n:0.333333"},
                  {"n:1", "n:0", "null"},
                  {"n:1", "t:0", "null"},
                  {"n:1", "t:", "null"},
                  {"n:1", "none", "null"},
                  {"none", "n:1", "null"},
                  {"t:abc", "n:1", "null"},
                  {"n:1e308", "n:1e-308", "null"},
              });
  // Both sides are cut to 32-bit integers first, so 7.9 modulo 2.9 is 7 modulo 2, and 0.5 becomes
  // a divisor of 0. For 1e10 the saturated 2147483647 leaves 1 by 7, where the full number would
  // leave 4. The sign follows the left side. -2147483648 by -1 must not reach the C++ operator,
  // which is undefined when the quotient does not fit.
  expectTable(PEValue::modulo, "modulo",
              {
                  {"n:7", "n:2", "n:1"},
                  {"n:7", "n:-2", "n:1"},
                  {"n:-7", "n:2", "n:-1"},
                  {"n:7.9", "n:2.9", "n:1"},
                  {"t:9", "t:4", "n:1"},
                  {"n:5", "n:0.5", "null"},
                  {"n:5", "n:0", "null"},
                  {"n:-2147483648", "n:-1", "n:0"},
                  {"n:1e10", "n:7", "n:1"},  // saturates to 2147483647
                  {"n:-1e10", "n:-1", "n:0"},
                  {"t:nan", "n:3", "n:0"},
                  {"n:3", "t:nan", "null"},
                  {"t:abc", "n:2", "null"},
                  {"none", "n:2", "null"},
              });
}

// The kinds decide how two values compare. A number against a text uses the number at the start of
// the text, so "abc" equals 0, and 5e-7 apart still matches. Two numbers must be much closer:
// 0.30000000000000004 equals 0.3, but 1.0000000000000002 does not equal 1. Two texts compare as
// written, so "1" and "1.0" differ and nan equals itself.
TEST_F(PEValueOperationsTest, EqualityByKinds) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"n:0", "t:abc", true},
      {"t:12abc", "n:12", true},
      {"n:1", "t:1.0000005", true},
      {"t:1.0000005", "n:1", true},
      {"n:1", "t:1.000001", false},  // 1e-6 apart is beyond the single-precision tolerance
      {"n:1", "n:1.0000005", false},
      {"n:0.30000000000000004", "n:0.3", true},
      {"n:1", "n:1.0000000000000002", false},
      {"none", "none", true},
      {"none", "t:", false},
      {"none", "n:0", false},
      {"t:a", "t:a", true},
      {"t:1", "t:1.0", false},
      {"t:", "t:", true},
      {"j:[1]", "j:[1]", true},
      {"j:{\"a\":1}", "j:{\"a\":1}", true},
      {"j:[1]", "t:[1]", false},
      {"j:true", "n:1", false},
      {"t:nan", "t:nan", true},
      {"t:nan", "n:0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PEValue::equals(make(c.a), make(c.b)), c.equal) << c.a << " == " << c.b;
  }
  // A reference compares as the value it stands for, here the text 5.
  PEValue* reference = PEValue::create();
  reference->setReference(make("t:5"));
  EXPECT_TRUE(PEValue::equals(reference, make("n:5")));
}

struct Unary {
  PEValue* (*function)(const PEValue*);
  const char* name;
  const char* x;
  const char* result;
};

// Results show up to 16 decimals, so the rounding of the degree conversion is visible: cos 90 is
// about 6e-17 and shows as 0.0000000000000001. tan 90 is large but finite and is kept. Operands
// that are not numbers or not finite give null; the empty text counts as 0, but none does not.
TEST_F(PEValueOperationsTest, MathFunctionsAndTheirDomains) {
  const Unary cases[] = {
      {PEValue::sqrt, "sqrt", "n:-1", "null"},
      {PEValue::sqrt, "sqrt", "n:2", "n:1.4142135623730951"},
      {PEValue::sqrt, "sqrt", "n:0.1111111111111111", "n:0.3333333333333333"},
      {PEValue::sqrt, "sqrt", "t:nan", "null"},
      {PEValue::sqrt, "sqrt", "t:inf", "null"},
      {PEValue::sqrt, "sqrt", "t:abc", "null"},
      {PEValue::sqrt, "sqrt", "t:", "n:0"},
      {PEValue::abs, "abs", "n:-3.5", "n:3.5"},
      {PEValue::abs, "abs", "t:-inf", "null"},
      {PEValue::abs, "abs", "none", "null"},
      {PEValue::log, "log", "n:0", "null"},
      {PEValue::log, "log", "n:-1", "null"},
      {PEValue::log, "log", "n:1", "n:0"},
      {PEValue::log, "log", "n:2", "n:0.6931471805599453"},
      {PEValue::log10, "log10", "n:1000", "n:3"},
      {PEValue::log10, "log10", "n:0", "null"},
      {PEValue::sinDegrees, "sin", "n:30", "n:0.4999999999999999"},
      {PEValue::sinDegrees, "sin", "n:90", "n:1"},
      {PEValue::sinDegrees, "sin", "t:inf", "null"},
      {PEValue::sinDegrees, "sin", "t:x", "null"},
      {PEValue::cosDegrees, "cos", "n:90", "n:0.0000000000000001"},
      {PEValue::cosDegrees, "cos", "n:0", "n:1"},
      {PEValue::cosDegrees, "cos", "n:60", "n:0.5000000000000001"},
      {PEValue::tanDegrees, "tan", "n:45", "n:0.9999999999999999"},
      {PEValue::tanDegrees, "tan", "n:90", "n:16331239353195370"},
      {PEValue::tanDegrees, "tan", "t:-inf", "null"},
  };
  for (const Unary& c : cases) {
    EXPECT_EQ(describe(c.function(make(c.x))), c.result) << c.name << "(" << c.x << ")";
  }
}

// A power that is undefined or not finite gives null. That includes 0 to the 0 and nan to the 0,
// for which std::pow returns 1, so its result cannot be passed on unchecked.
TEST_F(PEValueOperationsTest, PowersAndAngles) {
  expectTable(PEValue::pow, "pow",
              {
                  {"n:-8", "t:0.3333333333333333", "null"},
                  {"n:-2", "n:3", "n:-8"},
                  {"n:0", "n:0", "null"},
                  {"n:0", "n:-1", "null"},
                  {"n:0", "n:2", "n:0"},
                  {"n:8", "t:0.3333333333333333", "n:2"},
                  {"n:2", "n:0.5", "n:1.4142135623730951"},
                  {"n:2", "n:1.5", "n:2.828427"},
                  {"n:2", "n:-1", "n:0.5"},
                  {"n:10", "n:400", "null"},
                  {"t:nan", "n:0", "null"},
                  {"t:a", "n:2", "null"},
                  {"n:2", "none", "null"},
              });
  // The first operand is y and the second x: (1, -1) is 135 degrees.
  expectTable(PEValue::atan2Degrees, "atan2",
              {
                  {"n:1", "n:1", "n:45"},
                  {"n:1", "n:-1", "n:135"},
                  {"n:-1", "n:0", "n:-90"},
                  {"n:0", "n:0", "null"},
                  {"t:a", "n:1", "null"},
              });
}

// 1.1 squared is 1.2100000000000002 as a double. The six decimal form shows 1.21, where the
// precise form would show the trailing 2.
TEST_F(PEValueOperationsTest, PreciseOnlyForExponentsBetweenZeroAndOne) {
  EXPECT_EQ(PEValue::pow(make("n:2"), make("n:0.5"))->getText(), "1.4142135623730951");
  EXPECT_EQ(PEValue::pow(make("n:1.1"), make("n:2"))->getText(), "1.21");
}

// Halves round away from zero, so -2.5 becomes -3, while floor goes down and ceil up whatever the
// sign. The places set the written digits, so 3.1 to 2 places is 3.10, but 10 places still write
// six decimals. A rounded text stays a text.
TEST_F(PEValueOperationsTest, RoundingToPlacesInPlace) {
  using Rounding = PEValue* (PEValue::*)(int);
  const struct {
    Rounding rounding;
    const char* value;
    int places;
    // A string and not a pointer, because the last case builds its text: to_string(1e308) writes
    // 309 digits and then decimals, and substr keeps the digits.
    std::string result;
  } cases[] = {
      {&PEValue::roundToPlaces, "n:3.14159", 2, "n:3.14"},
      {&PEValue::floorToPlaces, "n:3.19", 1, "n:3.1"},
      {&PEValue::ceilToPlaces, "n:3.11", 1, "n:3.2"},
      {&PEValue::roundToPlaces, "n:2.5", 0, "n:3"},
      {&PEValue::roundToPlaces, "n:-2.5", 0, "n:-3"},
      {&PEValue::floorToPlaces, "n:-2.5", 0, "n:-3"},
      {&PEValue::ceilToPlaces, "n:-2.5", 0, "n:-2"},
      {&PEValue::roundToPlaces, "n:3.14159", 10, "n:3.141590"},
      {&PEValue::roundToPlaces, "n:3.1", 2, "n:3.10"},
      {&PEValue::roundToPlaces, "t:3.14159", 2, "t:3.14"},
      // Rounding overflows: the value stays as it was.
      {&PEValue::roundToPlaces, "n:1e308", 10, "n:" + std::to_string(1e308).substr(0, 309)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " to " << c.places);
    PEValue* value = make(c.value);
    PEValue* rounded = (value->*c.rounding)(c.places);
    EXPECT_EQ(rounded, value);
    EXPECT_EQ(describe(value), c.result);
    EXPECT_TRUE(value->isNumber());
  }
}

// Rounding through a reference returns the target, not the reference. Text, number and payload
// have to move to 1.3 together, or readers would disagree.
TEST_F(PEValueOperationsTest, RoundingWorksOnTheReferencedValue) {
  PEValue* target = make("n:1.26");
  PEValue* reference = PEValue::create();
  reference->setReference(target);
  EXPECT_EQ(reference->roundToPlaces(1), target);
  EXPECT_EQ(target->getText(), "1.3");
  EXPECT_NEAR(target->getNumber(), 1.3, 1e-15);
  EXPECT_EQ(target->getJson(), picojson::value(target->getNumber()));
}

struct PathRead {
  const char* receiver;
  const char* path;
  const char* result;
};

// A path array is walked one key at a time. In an array a key becomes an index: 1.9 is 1, "abc"
// and none are 0. In an object it becomes a name: 1.5 looks up "1.5000000000000000" and none the
// empty name. A missing member gives null, but a member holding JSON null reads as the empty text.
TEST_F(PEValueOperationsTest, ReadingAlongKeyPaths) {
  const PathRead cases[] = {
      {"j:[10,20,30]", "n:1", "n:20"},
      {"j:[10,20,30]", "t:1", "n:20"},
      {"j:{\"b\":\"x\"}", "t:b", "t:x"},
      {"j:[10,20,30]", "n:5", "null"},
      {"j:[10,20,30]", "n:3", "null"},
      {"j:[10,20,30]", "n:-1", "null"},
      {"j:[10,20,30]", "n:1.9", "n:20"},
      {"j:[10,20,30]", "j:[]", "null"},
      {"j:[\"a\",\"b\"]", "t:abc", "t:a"},
      {"j:[\"a\",\"b\"]", "none", "t:a"},
      {"j:[\"a\",\"b\"]", "j:true", "null"},
      {"j:{\"a\":[1,{\"b\":[2]}]}", "j:[\"a\",1,\"b\"]", "j:[2]"},
      {"j:{\"a\":[1,{\"b\":[2]}]}", "j:[\"a\",1,\"b\",0]", "n:2"},
      {"j:{\"a\":[1]}", "j:[\"a\",0,0]", "null"},
      {"j:{\"1\":\"one\"}", "n:1", "t:one"},
      {"j:{\"1.5000000000000000\":\"x\"}", "n:1.5", "t:x"},
      {"j:{\"\":\"empty\"}", "none", "t:empty"},
      {"j:{\"true\":1}", "j:[true]", "n:1"},
      {"j:{\"a\":null}", "t:a", "t:"},
      {"j:{\"a\":1}", "t:b", "null"},
      {"t:abc", "n:0", "null"},
      {"n:5", "n:0", "null"},
  };
  for (const PathRead& c : cases) {
    EXPECT_EQ(describe(make(c.receiver)->getAtPath(make(c.path))), c.result)
        << c.receiver << " at " << c.path;
  }
}

TEST_F(PEValueOperationsTest, PathIndicesAndLengthHaveLimits) {
  PEValue* padded = make("j:[]");
  padded->setAtPath(make("n:1048575"), make("n:1"));
  EXPECT_EQ(padded->getJson().get<picojson::array>().size(), 1048576u);
  EXPECT_EQ(describe(padded->getAtPath(make("n:1048575"))), "n:1");

  // One index further than the write above is refused, and the array is not padded at all.
  PEValue* beyond = make("j:[]");
  beyond->setAtPath(make("n:1048576"), make("n:1"));
  EXPECT_EQ(describe(beyond), "j:[]");

  picojson::array longest(1048576, picojson::value(0.0));
  picojson::array tooLong(1048577, picojson::value(0.0));
  PEValue* nested = make("j:[[5]]");
  PEValue* path = PEValue::create();
  path->setJson(picojson::value(longest));
  EXPECT_EQ(nested->getAtPath(path), nullptr);  // reaches a number after two keys
  path->setJson(picojson::value(tooLong));
  EXPECT_EQ(nested->getAtPath(path), nullptr);
  path->setJson(parseJsonExactly("[0,0]"));
  EXPECT_EQ(describe(nested->getAtPath(path)), "n:5");
}

struct PathWrite {
  const char* receiver;
  const char* path;
  const char* value;
  const char* result;
};

// Just the last key may add something; a missing parent is not made, so ["a","b"] on {} writes
// nothing. Index 5 in [10,20] first puts null at 2, 3 and 4. A written text stays a string, so "2"
// does not become a number.
TEST_F(PEValueOperationsTest, WritingAlongKeyPaths) {
  const PathWrite cases[] = {
      {"j:[10,20]", "n:5", "n:7", "j:[10,20,null,null,null,7]"},
      {"j:[10,20]", "n:2", "t:x", "j:[10,20,\"x\"]"},
      {"j:[10,20]", "n:0", "j:{}", "j:[{},20]"},
      {"j:[10,20]", "t:x", "n:1", "j:[1,20]"},
      {"j:[10,20]", "n:-1", "n:1", "j:[10,20]"},
      {"j:[10,20]", "j:[5,0]", "n:1", "j:[10,20]"},
      {"j:{}", "j:[\"a\",\"b\"]", "n:1", "j:{}"},
      {"j:{}", "t:a", "n:1", "j:{\"a\":1}"},
      {"j:{\"a\":1}", "t:a", "t:2", "j:{\"a\":\"2\"}"},
      {"j:{}", "n:2", "n:1", "j:{\"2\":1}"},
      {"j:[1,[2,3]]", "j:[1,0]", "t:x", "j:[1,[\"x\",3]]"},
      {"j:{\"a\":{\"b\":[]}}", "j:[\"a\",\"b\",1]", "n:9", "j:{\"a\":{\"b\":[null,9]}}"},
      {"j:{\"a\":1}", "j:[\"a\",\"b\"]", "n:1", "j:{\"a\":1}"},
      {"j:[1]", "j:[]", "n:2", "j:[1]"},
      {"t:abc", "n:0", "n:1", "t:abc"},
  };
  for (const PathWrite& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.receiver << " at " << c.path << " = " << c.value);
    PEValue* receiver = make(c.receiver);
    // The receiver comes back even when nothing was written, so the return value does not tell
    // success from refusal.
    EXPECT_EQ(receiver->setAtPath(make(c.path), make(c.value)), receiver);
    EXPECT_EQ(describe(receiver), c.result);
  }
}

// The value written is the receiver itself, so its payload has to be copied before the array
// changes: the inner list is [1], the state before the write.
TEST_F(PEValueOperationsTest, WritingAValueIntoItself) {
  PEValue* list = make("j:[1]");
  list->setAtPath(make("n:1"), list);
  EXPECT_EQ(describe(list), "j:[1,[1]]");
}

}  // namespace
