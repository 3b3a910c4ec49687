/*
 * Pins down how a Value takes its type, converts, compares, copies, moves and describes itself.
 * The conversion and equality tests walk tables: a conversion row pairs one source with the result
 * expected from each getter, so a new row is checked against them all. The other tests build a few
 * Values, assign or move them, and then look at the type and the contents that remain. The tests
 * share no state, only the helper that builds map Values, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Value.h"

namespace engine {
namespace {

// One row per (source value): what every conversion gives for it.
struct ConversionCase {
  // Goes into SCOPED_TRACE, so a failure in the shared loop names its row.
  const char* label;
  Value value;
  // The low eight bits of the integer result: 300 gives 300 - 256 = 44, and -5 gives 251.
  unsigned char asByte;
  // Fractions are cut toward zero, so -2.7 gives -2. Numbers beyond 32 bits keep their low 32
  // bits: 10000000000 - 2 * 4294967296 = 1410065408.
  int asInt;
  unsigned int asUnsigned;
  // Also supplies the asFloat expectation, which the loop gets by narrowing this number.
  double asDouble;
  // For text, the rows expect false only from the exact strings "0" and "false"; "FALSE", "0.0"
  // and the empty string are true.
  bool asBool;
  // A byte becomes one character and not digits, so 65 gives "A" and 0 gives a string of length
  // one. Floats print 7 decimals and doubles 16; containers give an empty string.
  std::string asString;
};

// Lets the tables write map literals without naming ValueMap each time. The key in the pair is
// const, as in the elements of standard maps, so the list goes straight to the constructor.
Value mapOf(std::initializer_list<std::pair<const std::string, Value>> entries) {
  return Value(ValueMap(entries));
}

std::vector<ConversionCase> conversionCases() {
  return {
      {"none", Value(), 0, 0, 0, 0.0, false, ""},
      {"vector", Value(ValueVector{Value(1)}), 0, 0, 0, 0.0, false, ""},
      {"map", mapOf({{"a", Value(1)}}), 0, 0, 0, 0.0, false, ""},
      {"intKeyMap", Value(ValueMapIntKey{{1, Value(2)}}), 0, 0, 0, 0.0, false, ""},
      {"byte 65", Value(static_cast<unsigned char>(65)), 65, 65, 65, 65.0, true, "A"},
      {"byte 0", Value(static_cast<unsigned char>(0)), 0, 0, 0, 0.0, false, std::string(1, '\0')},
      {"byte 255", Value(static_cast<unsigned char>(255)), 255, 255, 255, 255.0, true, "\xff"},
      {"int 300", Value(300), 44, 300, 300, 300.0, true, "300"},
      {"int -5", Value(-5), 251, -5, 4294967291u, -5.0, true, "-5"},
      {"int 0", Value(0), 0, 0, 0, 0.0, false, "0"},
      {"int 1234567", Value(1234567), 135, 1234567, 1234567, 1234567.0, true, "1234567"},
      {"unsigned max", Value(4294967295u), 255, -1, 4294967295u, 4294967295.0, true, "4294967295"},
      {"float 0.1", Value(0.1f), 0, 0, 0, static_cast<double>(0.1f), true, "0.1000000"},
      {"float -2.7", Value(-2.7f), 254, -2, 4294967294u, static_cast<double>(-2.7f), true, "-2.7000000"},
      {"float 1e10", Value(1e10f), 0, 1410065408, 1410065408u, 1e10, true, "10000000000.0000000"},
      {"float 0", Value(0.0f), 0, 0, 0, 0.0, false, "0.0000000"},
      {"double 1", Value(1.0), 1, 1, 1, 1.0, true, "1.0000000000000000"},
      {"double 300.9", Value(300.9), 44, 300, 300, 300.9, true, "300.8999999999999773"},
      {"double -0", Value(-0.0), 0, 0, 0, -0.0, false, "-0.0000000000000000"},
      {"bool true", Value(true), 1, 1, 1, 1.0, true, "true"},
      {"bool false", Value(false), 0, 0, 0, 0.0, false, "false"},
      {"text 12abc", Value("12abc"), 12, 12, 12, 12.0, true, "12abc"},
      {"text abc", Value("abc"), 0, 0, 0, 0.0, true, "abc"},
      {"text -1", Value("-1"), 255, -1, 4294967295u, -1.0, true, "-1"},
      {"text 0", Value("0"), 0, 0, 0, 0.0, false, "0"},
      {"text false", Value("false"), 0, 0, 0, 0.0, false, "false"},
      {"text FALSE", Value("FALSE"), 0, 0, 0, 0.0, true, "FALSE"},
      {"text 0.0", Value("0.0"), 0, 0, 0, 0.0, true, "0.0"},
      {"text empty", Value(""), 0, 0, 0, 0.0, true, ""},
      {"text 300", Value("  300"), 44, 300, 300, 300.0, true, "  300"},
      {"text 2.5", Value("2.5"), 2, 2, 2, 2.5, true, "2.5"},
      {"text long fraction", Value("1.123456789"), 1, 1, 1, 1.1234567, true, "1.123456789"},
  };
}

TEST(ValueTest, EveryConversionOfEverySourceType) {
  for (const ConversionCase& c : conversionCases()) {
    SCOPED_TRACE(c.label);
    // Copied before a getter runs, so that the last check can compare the type with the one on
    // entry.
    Value before = c.value;
    EXPECT_EQ(c.value.asByte(), c.asByte);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_EQ(c.value.asUnsignedInt(), c.asUnsigned);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
    EXPECT_EQ(c.value.getType(), before.getType()) << "conversions never change the value";
  }
}

// Converting a NaN to int is undefined in C++, so a plain cast could not promise the 0 expected
// here.
TEST(ValueTest, NaNCountsAsTrueAndConvertsToZeroIntegers) {
  Value f(std::numeric_limits<float>::quiet_NaN());
  Value d(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(f.asBool());
  EXPECT_TRUE(d.asBool());
  EXPECT_EQ(d.asInt(), 0);
  Value copy = d;
  EXPECT_NE(copy, d) << "a NaN is equal to nothing";
}

TEST(ValueTest, ConstructionSetsTheTypeFromTheArgument) {
  struct Case {
    Value value;
    Value::Type type;
  };
  // Typed as const char* to pick the text constructor: a null pointer gives a STRING holding "",
  // not a NONE.
  const char* nullText = nullptr;
  // Passed by name below, so these containers are copied in and not moved.
  ValueVector vector{Value(1)};
  ValueMap map{{"k", Value(1)}};
  ValueMapIntKey intMap{{1, Value(1)}};
  Case cases[] = {
      {Value(), Value::Type::NONE},
      {Value(static_cast<unsigned char>(1)), Value::Type::BYTE},
      {Value(1), Value::Type::INTEGER},
      {Value(1u), Value::Type::UNSIGNED},
      {Value(1.0f), Value::Type::FLOAT},
      {Value(1.0), Value::Type::DOUBLE},
      {Value(true), Value::Type::BOOLEAN},
      {Value(nullText), Value::Type::STRING},
      {Value(std::string("x")), Value::Type::STRING},
      {Value(vector), Value::Type::VECTOR},
      {Value(map), Value::Type::MAP},
      {Value(intMap), Value::Type::INT_KEY_MAP},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.getType(), c.type);
  EXPECT_EQ(Value(nullText).asString(), "");
  EXPECT_TRUE(Value().isNull());
  // isNull asks for the type and not the content, so a zero is not null.
  EXPECT_FALSE(Value(0).isNull());
}

TEST(ValueTest, AssignmentChangesTypeAndReusesSameTypeHeapObject) {
  Value v("first");
  v = std::string("second");
  EXPECT_EQ(v.asString(), "second");
  v = 7;
  EXPECT_EQ(v.getType(), Value::Type::INTEGER);
  v = static_cast<const char*>(nullptr);
  EXPECT_EQ(v.getType(), Value::Type::STRING);
  EXPECT_EQ(v.asString(), "");

  Value list(ValueVector{Value(1)});
  // Kept to show that the next assignment fills the existing vector instead of allocating another.
  ValueVector* container = &list.asValueVector();
  list = ValueVector{Value(2), Value(3)};
  EXPECT_EQ(&list.asValueVector(), container) << "a container of the same type is assigned into";
  EXPECT_EQ(list.asValueVector().size(), 2u);

  // The Value holds no vector from here on, so container must not be used again.
  list = 1.5;
  EXPECT_EQ(list.getType(), Value::Type::DOUBLE);
  list.reset(Value::Type::MAP);
  EXPECT_EQ(list.getType(), Value::Type::MAP);
  EXPECT_TRUE(list.asValueMap().empty());
}

// The sources are read after the move on purpose: their being empty shows that the contents were
// taken over and not copied.
TEST(ValueTest, MovingContainersInLeavesThemEmpty) {
  ValueVector vector{Value(1), Value(2)};
  ValueMap map{{"a", Value(1)}};
  ValueMapIntKey intMap{{1, Value(1)}};
  Value a(std::move(vector));
  Value b(std::move(map));
  Value c;
  c = std::move(intMap);
  EXPECT_TRUE(vector.empty());
  EXPECT_TRUE(map.empty());
  EXPECT_TRUE(intMap.empty());
  EXPECT_EQ(a.asValueVector().size(), 2u);
  EXPECT_EQ(b.asValueMap().size(), 1u);
  EXPECT_EQ(c.asIntKeyMap().size(), 1u);
}

TEST(ValueTest, CopiesAreDeepAndMovesHandOver) {
  Value a(ValueMap{{"list", Value(ValueVector{Value("x")})}});
  Value b;
  b = std::move(a);
  // A Value that was moved from becomes NONE, not an empty map.
  EXPECT_TRUE(a.isNull());
  Value c = b;
  // Writes two levels down. If the copy shared its nested vector with b, b would read "changed" as
  // well.
  c.asValueMap()["list"].asValueVector()[0] = "changed";
  EXPECT_EQ(b.asValueMap()["list"].asValueVector()[0].asString(), "x");
  Value d(std::move(c));
  EXPECT_TRUE(c.isNull());
  EXPECT_EQ(d.asValueMap()["list"].asValueVector()[0].asString(), "changed");
}

TEST(ValueTest, SelfAssignmentLeavesTheValueUnchanged) {
  Value v(ValueVector{Value(1), Value("two")});
  // Compilers may warn about a plain v = v; the reference names the same object without that.
  Value& same = v;
  v = same;
  EXPECT_EQ(v.asValueVector().size(), 2u);
  v = std::move(same);
  EXPECT_EQ(v.asValueVector().size(), 2u);
  EXPECT_EQ(v.asValueVector()[1].asString(), "two");
}

// The source lives inside the target, so releasing the old contents first would destroy what is
// about to be copied. With w both are vectors, so assigning into the existing container would
// overwrite a vector from its own element.
TEST(ValueTest, AssigningAPartOfItselfKeepsThePart) {
  Value v(ValueVector{Value(ValueMap{{"k", Value("inner")}}), Value(5)});
  v = v.asValueVector()[0];
  ASSERT_EQ(v.getType(), Value::Type::MAP);
  EXPECT_EQ(v.asValueMap()["k"].asString(), "inner");

  Value w(ValueVector{Value(ValueVector{Value(1), Value(2)})});
  w = w.asValueVector()[0];
  ASSERT_EQ(w.getType(), Value::Type::VECTOR);
  EXPECT_EQ(w.asValueVector().size(), 2u);

  Value s(ValueMap{{"text", Value("kept")}});
  s = s.asValueMap()["text"];
  EXPECT_EQ(s.asString(), "kept");

  Value m(ValueMap{{"n", Value(3)}});
  m = std::move(m.asValueMap()["n"]);
  EXPECT_EQ(m.asInt(), 3);
}

TEST(ValueTest, EqualityTable) {
  struct Case {
    const char* label;
    Value left;
    Value right;
    // Holds for left == right in that order only. A map equals a larger one that contains it, so
    // {x:1} == {x:1, y:2} is true and the reverse is false.
    bool equal;
  };
  // The tolerance does not grow with the numbers: 1.0000001f lies one float step, 2^-23, above 1
  // and is equal, while floats near 1000 are 2^-14 apart, so two different ones never are.
  Case cases[] = {
      {"none", Value(), Value(), true},
      {"int vs unsigned", Value(1), Value(1u), false},
      {"int vs double", Value(1), Value(1.0), false},
      {"int vs text", Value(1), Value("1"), false},
      {"bytes", Value(static_cast<unsigned char>(3)), Value(static_cast<unsigned char>(3)), true},
      {"bools", Value(true), Value(false), false},
      {"unsigned", Value(7u), Value(7u), true},
      {"float within 2^-23", Value(1.0f), Value(1.0000001f), true},
      {"float beyond", Value(1.0f), Value(1.0001f), false},
      {"absolute tolerance: float neighbours at 1000", Value(1000.0f), Value(1000.0001f), false},
      {"double within 2^-52", Value(0.1 + 0.2), Value(0.3), true},
      {"double beyond", Value(1.0), Value(1.0 + 1e-15), false},
      {"texts", Value("a"), Value("a"), true},
      {"texts differ", Value("a"), Value("ab"), false},
      {"vectors", Value(ValueVector{Value(1), Value("x")}), Value(ValueVector{Value(1), Value("x")}), true},
      {"vector lengths", Value(ValueVector{Value(1)}), Value(ValueVector{Value(1), Value(2)}), false},
      {"vector order", Value(ValueVector{Value(1), Value(2)}), Value(ValueVector{Value(2), Value(1)}), false},
      {"sub-map on the left", mapOf({{"x", Value(1)}}), mapOf({{"x", Value(1)}, {"y", Value(2)}}), true},
      {"sub-map on the right", mapOf({{"x", Value(1)}, {"y", Value(2)}}), mapOf({{"x", Value(1)}}), false},
      {"map values differ", mapOf({{"x", Value(1)}}), mapOf({{"x", Value(2)}}), false},
      {"int-key maps", Value(ValueMapIntKey{{4, Value("a")}}), Value(ValueMapIntKey{{4, Value("a")}}), true},
      {"int-key missing", Value(ValueMapIntKey{{4, Value("a")}}), Value(ValueMapIntKey{{5, Value("a")}}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.left != c.right, !c.equal);
  }
}

TEST(ValueTest, DescriptionOfNestedContainers) {
  Value v(ValueMap{{"a", Value(1)}, {"b", Value(ValueVector{Value(true)})}});
  std::string aLine = "\ta: 1\n";
  // A nested container starts on its own line, one tab in like its key, and its elements one tab
  // further. The space after the colon stays at the end of the line.
  std::string bLines = "\tb: \n\t[\n\t\t0: true\n\t]\n";
  std::string description = v.getDescription();
  // The order in which the map yields its keys is not relied on, so either one passes.
  bool aFirst = description == "\n{\n" + aLine + bLines + "}\n";
  bool bFirst = description == "\n{\n" + bLines + aLine + "}\n";
  EXPECT_TRUE(aFirst || bFirst) << description;

  EXPECT_EQ(Value(ValueVector{}).getDescription(), "\n[\n]\n");
  EXPECT_EQ(Value(2.5f).getDescription(), "\n2.5000000\n");
  EXPECT_EQ(Value(ValueMapIntKey{{7, Value("x")}}).getDescription(), "\n{\n\t7: x\n}\n");
  EXPECT_EQ(Value(ValueVector{Value(ValueMap{})}).getDescription(), "\n[\n\t0: \n\t{\n\t}\n]\n");
}

TEST(ValueTest, SharedEmptyInstancesAreEmpty) {
  EXPECT_TRUE(Value::Null.isNull());
  EXPECT_TRUE(ValueVectorNull.empty());
  EXPECT_TRUE(ValueMapNull.empty());
  EXPECT_TRUE(ValueMapIntKeyNull.empty());
}

TEST(ValueTest, ClearReleasesAndResetsToNone) {
  Value v(ValueMap{{"a", Value(ValueVector{Value("deep")})}});
  v.clear();
  EXPECT_TRUE(v.isNull());
  EXPECT_EQ(v.asString(), "");
  // Resetting a Value that is already NONE has nothing to release and must leave it NONE.
  v.reset(Value::Type::NONE);
  EXPECT_TRUE(v.isNull());
}

}  // namespace
}  // namespace engine
