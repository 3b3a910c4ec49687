/*
 * Runs the interpreter's text built-ins through tables of calls: a name, the arguments and the
 * expected result, values written with a one-letter prefix such as "t:" for text and "n:" for a
 * number. The rows pin down that text is counted and cut by UTF-8 characters, not bytes, and how
 * broken sequences, missing arguments and arguments of another type come out. What the notation
 * cannot express, a zero byte inside a text or the kind of a literal, is tested on PEValue objects
 * directly.
 */
#include <string>

#include "BuiltinFixture.h"

namespace {

using valuenotation::describe;

using PETextBuiltinsTest = BuiltinTest;

// Three characters of three bytes each, and a five-character mix.
const std::string kJapanese = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86";
// Split into pieces because a hex escape takes every hex digit after it: "\x82" followed directly
// by "b" would read as one escape. Five characters in 8 bytes.
const std::string kMixed =
    "a\xE3\x81\x82"
    "b\xC3\xA9"
    "c";

// A sequence cut off at the end counts as one character, so "ab\xF0" gives 3, while a continuation
// byte with no lead byte adds nothing, so "\x80" and "a" give 1.
TEST_F(PETextBuiltinsTest, CountingAndSplittingCharacters) {
  expectResults({
      {"@strlen", {"t:" + kJapanese}, "n:3"},
      {"@strlen", {"t:"}, "n:0"},
      {"@strlen", {"t:ab\xF0"}, "n:3"},
      {"@strlen",
       {"t:\x80"
        "a"},
       "n:1"},
      {"@strlen", {"n:12.5"}, "n:4"},
      {"@strlen", {}, "n:0"},
      {"@toCharArray", {"t:" + kMixed}, "j:[\"a\",\"\xE3\x81\x82\",\"b\",\"\xC3\xA9\",\"c\"]"},
      {"@toCharArray", {"t:"}, "j:[]"},
      {"@toCharArray", {"t:x\xE3\x81"}, "j:[\"x\",\"\xE3\x81\"]"},
  });
}

TEST_F(PETextBuiltinsTest, TextEndsAtItsFirstZeroByte) {
  PEValue* text = PEValue::create();
  // The length is passed because a string built from the bare literal would already end at the
  // zero byte.
  text->setText(std::string("ab\0cd", 5));
  EXPECT_EQ(describe(call("@strlen", {text})), "n:2");
  EXPECT_EQ(describe(call("@substr", {text, make("n:1"), make("n:-1")})), "t:b");
}

// The arguments are a start and a count. A negative start acts as 0, a negative count takes the
// rest, fractions are cut off (1.9 becomes 1), and a missing count gives an empty text.
TEST_F(PETextBuiltinsTest, CuttingByCharacters) {
  expectResults({
      {"@substr", {"t:" + kMixed, "n:0", "n:2"}, "t:a\xE3\x81\x82"},
      {"@substr", {"t:" + kMixed, "n:4", "n:10"}, "t:c"},
      {"@substr", {"t:" + kMixed, "n:5", "n:1"}, "t:"},
      {"@substr", {"t:" + kMixed, "n:-3", "n:2"}, "t:a\xE3\x81\x82"},
      {"@substr",
       {"t:" + kMixed, "n:1", "n:-1"},
       "t:\xE3\x81\x82"
       "b\xC3\xA9"
       "c"},
      {"@substr", {"t:" + kMixed, "n:1.9", "n:1"}, "t:\xE3\x81\x82"},
      {"@substr", {"t:" + kMixed, "n:2", "n:0"}, "t:"},
      {"@substr", {"t:abc", "t:x", "t:2"}, "t:ab"},
      {"@substr", {"t:abc", "n:1"}, "t:"},
      {"@substr", {"t:ab\xE3", "n:2", "n:5"}, "t:\xE3"},
      // Beyond the 32-bit range the start is pinned to the largest integer.
      {"@substr", {"t:abc", "n:1e10", "n:1"}, "t:"},
  });
}

TEST_F(PETextBuiltinsTest, ChangingCaseTouchesAsciiLettersOnly) {
  expectResults({
      {"@toUpperCase", {"t:caf\xC3\xA9 ok"}, "t:CAF\xC3\xA9 OK"},
      {"@toLowerCase", {"t:\xC3\x89T\xC3\x89 Ab1"}, "t:\xC3\x89t\xC3\x89 ab1"},
      {"@toUpperCase", {"t:" + kJapanese}, "t:" + kJapanese},
      {"@toLowerCase", {"n:1"}, "t:1"},
      {"@toLowerCase", {}, "t:"},
  });
}

// Each colour part keeps its low eight bits: 300 is 256 + 44 and gives 2c, -1 gives ff, 15.9 gives
// 0f.
TEST_F(PETextBuiltinsTest, EncodingLiterals) {
  expectResults({
      {"@encodeColor", {"n:255", "n:128", "n:0"}, "t:@color:ff8000"},
      {"@encodeColor", {"n:256", "n:-1", "n:15.9"}, "t:@color:00ff0f"},
      {"@encodeColor", {"n:300", "t:abc", "t:16"}, "t:@color:2c0010"},
      {"@encodeColor", {}, "t:@color:000000"},
      {"@encodeQRcode", {"t:hello world"}, "t:@qrcode:hello world"},
      {"@encodeBarcode", {"t:12"}, "t:@barcode:12"},
      {"@encodeTag", {"t:"}, "t:@tag:"},
      {"@encodeTag", {"t:@tag:x"}, "t:@tag:@tag:x"},
  });
  // The tables show a literal as plain text, so its kind is checked here.
  struct {
    const char* name;
    PELiteralKind kind;
  } const kinds[] = {{"@encodeColor", PELiteralKind::COLOR},
                     {"@encodeQRcode", PELiteralKind::QRCODE},
                     {"@encodeBarcode", PELiteralKind::BARCODE},
                     {"@encodeTag", PELiteralKind::TAG}};
  for (const auto& k : kinds) {
    PEValue* literal = call(k.name, makeAll({"t:1", "n:2", "n:3"}));
    ASSERT_NE(literal, nullptr);
    EXPECT_EQ(literal->getLiteralKind(), k.kind) << k.name;
  }
}

}  // namespace
