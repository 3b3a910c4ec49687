/*
 * Checks how JSON text becomes picojson values and how those values are looked up and combined.
 * After a successful parse the scalars are text, so expected results hold "1" where the input
 * holds 1, and the lookup and merge tests build on that. Failure tests switch logging on and read
 * the message back from a SystemLogCapture. Serialised results list keys in sorted order, because
 * picojson keeps an object in a std::map.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "SystemLogCapture.h"

namespace {

struct ScalarCase {
  const char* json;
  const char* text;
};

// GoogleTest finds this overload by the argument's type and prints the JSON text of a case instead
// of its raw bytes.
void PrintTo(const ScalarCase& c, std::ostream* os) { *os << c.json; }

class ParseJsonScalarTest : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(ParseJsonScalarTest, EveryScalarBecomesText) {
  picojson::value value = parseJson(std::string("[") + GetParam().json + "]");
  ASSERT_TRUE(value.is<picojson::array>());
  const picojson::value& element = value.get<picojson::array>().at(0);
  ASSERT_TRUE(element.is<std::string>()) << GetParam().json;
  EXPECT_EQ(element.get<std::string>(), GetParam().text);
}

// Numbers keep twelve significant digits, as with printf's %.12g: 999999999999 still fits, while
// 1000000000000 needs a thirteenth digit and turns into 1e+12. Longer values lose their tail, so
// 1234567890123 comes back as 1.23456789012e+12.
INSTANTIATE_TEST_SUITE_P(
    Scalars, ParseJsonScalarTest,
    ::testing::Values(ScalarCase{"42", "42"}, ScalarCase{"1.5", "1.5"}, ScalarCase{"2.50", "2.5"},
                      ScalarCase{"-7", "-7"}, ScalarCase{"3.14159265358979", "3.14159265359"},
                      ScalarCase{"1234567890123", "1.23456789012e+12"}, ScalarCase{"1000000000000", "1e+12"},
                      ScalarCase{"1576800000000", "1.5768e+12"}, ScalarCase{"999999999999", "999999999999"},
                      ScalarCase{"0.00001", "1e-05"}, ScalarCase{"-0.0", "-0"}, ScalarCase{"1e308", "1e+308"},
                      ScalarCase{"true", "1"}, ScalarCase{"false", "0"}, ScalarCase{"null", ""},
                      ScalarCase{"\"x y\"", "x y"}, ScalarCase{"\"\"", ""}));

TEST(ParseJsonTest, ConvertsAtEveryDepth) {
  picojson::value value =
      parseJson(R"({"a": 1, "b": true, "c": null, "d": [2.50, false], "e": {"f": [null]}})");
  EXPECT_EQ(value.serialize(), R"({"a":"1","b":"1","c":"","d":["2.5","0"],"e":{"f":[""]}})");
}

TEST(ParseJsonTest, TextAfterTheValueIsIgnored) {
  picojson::value value = parseJson("[1] and other words");
  EXPECT_EQ(value.serialize(), R"(["1"])");
}

struct FailureCase {
  const char* json;
  const char* logged;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << '"' << c.json << '"'; }

class ParseJsonFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ParseJsonFailureTest, LogsAndReturnsWithoutThrowing) {
  halcytest::SystemLogCapture log;
  // PELog drops its lines while logging is off, so without this call the captured text would stay
  // empty.
  PELog_SetEnabled(true);
  picojson::value value;
  EXPECT_NO_THROW(value = parseJson(GetParam().json));
  EXPECT_EQ(log.text(), std::string(GetParam().logged) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ParseJsonFailureTest,
    ::testing::Values(FailureCase{"", "parseJson failed: syntax error at line 1 near: "},
                      FailureCase{"{\"a\": }", "parseJson failed: syntax error at line 1 near: }"},
                      FailureCase{"[1,\n2,\nx]", "parseJson failed: syntax error at line 3 near: x]"},
                      FailureCase{"[1e400]", "parseJson failed: number out of range"},
                      FailureCase{"{\"k\": -1e999}", "parseJson failed: number out of range"}));

TEST(ParseJsonTest, EmptyTextGivesNull) { EXPECT_TRUE(parseJson("").is<picojson::null>()); }

TEST(ParseJsonTest, FailedDocumentKeepsWhatWasBuiltUnconverted) {
  // Parsing stops at x with 1 and true already stored. They are still a double and a bool, so the
  // conversion to text has not touched a failed document.
  picojson::value value = parseJson("[1, true, x]");
  ASSERT_TRUE(value.is<picojson::array>());
  const picojson::array& elements = value.get<picojson::array>();
  ASSERT_GE(elements.size(), 2u);
  EXPECT_TRUE(elements[0].is<double>());
  EXPECT_TRUE(elements[1].is<bool>());
}

// Documents may carry tokens: a failure shows only a short piece of the line.
TEST(ParseJsonTest, FailureLogShowsOnlyAShortExcerpt) {
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  parseJson(R"({"user": x, "name": "abcdefghijklmnop", "token": "SECRET"})");
  std::string line = log.text();
  EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
  // The excerpt is sixteen characters long, counted from the x up to the d of "abcd".
  EXPECT_EQ(line, "parseJson failed: syntax error at line 1 near: x, \"name\": \"abcd\n");
}

TEST(ParseJsonTest, ExcerptDoesNotSplitACharacter) {
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  std::string garbage;
  // Each round adds one three-byte UTF-8 character. The limit counts characters, not bytes, so 16
  // of the 20 remain, which makes 48 bytes.
  for (int i = 0; i < 20; ++i) garbage += "\xE6\x97\xA5";
  parseJson("[" + garbage + "]");
  std::string line = log.text();
  std::string excerpt = line.substr(line.find("near: ") + 6);
  excerpt.pop_back();  // the newline
  EXPECT_EQ(excerpt.size(), 16u * 3);
}

// The JSON must have an object at its root, since get is called without a type check.
picojson::object objectOf(const std::string& json) { return parseJson(json).get<picojson::object>(); }

TEST(GetLocalizedJsonStringTest, PicksTheLanguageThenTheFirstText) {
  picojson::value document = parseJson(R"({
    "both": {"en": "Hello", "ja": "Konnichiwa"},
    "french": {"fr": "Bonjour"},
    "plain": "Hi",
    "mixed": {"a": ["x"], "b": "second", "c": "third"},
    "notText": {"ja": ["x"], "z": "fallback"},
    "none": {"a": ["x"]},
    "list": ["x"]
  })");
  struct Case {
    const char* key;
    const char* language;
    const char* expected;
  };
  // A missing language falls back to the first member that is text, in key order: "mixed" has no
  // "ja", its "a" is an array, so "b" wins. A "ja" that is not text is passed over in the same
  // way. A plain string is returned whatever the language.
  const Case cases[] = {
      {"both", "ja", "Konnichiwa"},  {"both", "en", "Hello"}, {"french", "ja", "Bonjour"},
      {"plain", "ja", "Hi"},         {"missing", "en", ""},   {"mixed", "ja", "second"},
      {"notText", "ja", "fallback"}, {"none", "en", ""},      {"list", "en", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getLocalizedJsonString(document, c.key, c.language), c.expected) << c.key << " " << c.language;
  }
}

TEST(GetLocalizedJsonStringTest, AValueThatIsNoObjectGivesEmptyText) {
  EXPECT_EQ(getLocalizedJsonString(picojson::value(std::string("x")), "k", "en"), "");
  EXPECT_EQ(getLocalizedJsonString(picojson::value(), "k", "en"), "");
}

TEST(MergeJsonObjectsTest, SecondWinsAtEveryDepthAndArraysConcatenate) {
  picojson::object first = objectOf(R"({"a": {"x": 1, "y": 1}, "l": [1], "s": 1, "only": 1})");
  // Here "a" is merged member by member and "l" is joined, but "s" is text on one side and an
  // array on the other, so the second value simply replaces it.
  picojson::object second = objectOf(R"({"a": {"y": 2}, "l": [2], "s": [2], "new": {"n": 1}})");
  picojson::object merged = mergeJsonObjects(first, second);
  EXPECT_EQ(picojson::value(merged).serialize(),
            R"({"a":{"x":"1","y":"2"},"l":["1","2"],"new":{"n":"1"},"only":"1","s":["2"]})");
  // The inputs are left as they were.
  EXPECT_EQ(picojson::value(first).serialize(), R"({"a":{"x":"1","y":"1"},"l":["1"],"only":"1","s":"1"})");
}

TEST(MergeJsonObjectsTest, ScalarReplacesObject) {
  picojson::object merged = mergeJsonObjects(objectOf(R"({"a": {"x": 1}})"), objectOf(R"({"a": "t"})"));
  EXPECT_EQ(picojson::value(merged).serialize(), R"({"a":"t"})");
}

TEST(UnionJsonObjectsTest, FirstKeepsItsMembers) {
  // The opposite precedence to mergeJsonObjects: "k" stays "1", and only the absent "m" is taken
  // from the second object.
  picojson::object joined = unionJsonObjects(objectOf(R"({"k": 1})"), objectOf(R"({"k": 2, "m": 3})"));
  EXPECT_EQ(picojson::value(joined).serialize(), R"({"k":"1","m":"3"})");
}

TEST(ConcatJsonArraysTest, KeepsOrder) {
  picojson::array joined =
      concatJsonArrays(parseJson("[1, 2]").get<picojson::array>(), parseJson("[3]").get<picojson::array>());
  EXPECT_EQ(picojson::value(joined).serialize(), R"(["1","2","3"])");
}

}  // namespace
