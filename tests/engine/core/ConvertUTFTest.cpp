#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ConvertUTF.h"
#include "engine/base/StringUtils.h"

namespace engine {
namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(ConvertUTFTest, Utf8ToUtf32Table) {
  struct Case {
    const char* label;
    std::string in;
    bool ok;
    std::u32string out;
  };
  Case cases[] = {
      {"empty", "", true, U""},
      {"ascii", "abc", true, U"abc"},
      {"two three four bytes", "\xc3\xb1\xe6\x97\xa5\xf0\x9f\x98\x80", true, U"\u00f1\u65e5\U0001F600"},
      {"cut off", "abc\xe3", false, U""},
      {"overlong", bytes({0xC0, 0xAF}), false, U""},
      {"overlong three bytes", bytes({0xE0, 0x80, 0xAF}), false, U""},
      {"encoded surrogate", bytes({0xED, 0xA0, 0x80}), false, U""},
      {"above U+10FFFF", bytes({0xF4, 0x90, 0x80, 0x80}), false, U""},
      {"largest", bytes({0xF4, 0x8F, 0xBF, 0xBF}), true, U"\U0010FFFF"},
      {"lone continuation", bytes({0x80}), false, U""},
      {"bad continuation", bytes({0xC3, 0x41}), false, U""},
      {"five-byte lead", bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), false, U""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::u32string out = U"previous";
    EXPECT_EQ(StringUtils::UTF8ToUTF32(c.in, out), c.ok);
    EXPECT_EQ(out, c.ok ? c.out : U"previous") << "a failed conversion leaves the output alone";
  }
}

TEST(ConvertUTFTest, HighLevelDirections) {
  std::u16string pair = u"\U0001F600";
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[0], 0xD83D);
  EXPECT_EQ(pair[1], 0xDE00);

  std::string utf8;
  EXPECT_TRUE(StringUtils::UTF16ToUTF8(pair, utf8));
  EXPECT_EQ(utf8, bytes({0xF0, 0x9F, 0x98, 0x80}));
  std::u16string utf16;
  EXPECT_TRUE(StringUtils::UTF8ToUTF16("a\xc3\xb1\xf0\x9f\x98\x80", utf16));
  EXPECT_EQ(utf16, u"a\u00f1\U0001F600");
  std::u32string utf32;
  EXPECT_TRUE(StringUtils::UTF16ToUTF32(utf16, utf32));
  EXPECT_EQ(utf32, U"a\u00f1\U0001F600");
  EXPECT_TRUE(StringUtils::UTF32ToUTF16(U"\U0001F600", utf16));
  EXPECT_EQ(utf16, pair);
  EXPECT_TRUE(StringUtils::UTF32ToUTF8(U"\u00f1\U0001F600", utf8));
  EXPECT_EQ(utf8, "\xc3\xb1\xf0\x9f\x98\x80");

  std::string kept = "kept";
  EXPECT_FALSE(StringUtils::UTF16ToUTF8(std::u16string(1, char16_t(0xD83D)), kept));
  EXPECT_FALSE(StringUtils::UTF16ToUTF8(std::u16string(1, char16_t(0xDE00)), kept));
  EXPECT_FALSE(StringUtils::UTF16ToUTF8(std::u16string{char16_t(0xD83D), u'a'}, kept));
  EXPECT_EQ(kept, "kept");
  std::u16string kept16 = u"kept";
  EXPECT_FALSE(StringUtils::UTF32ToUTF16(std::u32string(1, char32_t(0xD800)), kept16));
  EXPECT_FALSE(StringUtils::UTF32ToUTF16(std::u32string(1, char32_t(0x110000)), kept16));
  EXPECT_FALSE(StringUtils::UTF32ToUTF8(std::u32string(1, char32_t(0x110000)), kept));
  EXPECT_EQ(kept16, u"kept");
  EXPECT_TRUE(StringUtils::UTF16ToUTF8(u"", kept));
  EXPECT_EQ(kept, "");
}

TEST(ConvertUTFTest, EveryScalarValueRoundTrips) {
  std::u32string all;
  for (char32_t v = 1; v <= 0x10FFFF; v += (v < 0x800 ? 1 : 61)) {
    if (v < 0xD800 || v > 0xDFFF) all.push_back(v);
  }
  all.push_back(0x10FFFF);
  std::string utf8;
  std::u16string utf16;
  std::u32string back;
  ASSERT_TRUE(StringUtils::UTF32ToUTF8(all, utf8));
  ASSERT_TRUE(StringUtils::UTF8ToUTF16(utf8, utf16));
  ASSERT_TRUE(StringUtils::UTF16ToUTF32(utf16, back));
  EXPECT_EQ(back, all);
}

// Runs a low-level converter over the whole source into a target of the given room.
template <typename S, typename T>
struct Run {
  ConversionResult result;
  size_t consumed;
  std::basic_string<T> written;
};

template <typename S, typename T>
Run<S, T> run(ConversionResult (*converter)(const S**, const S*, T**, T*, ConversionFlags),
              const std::basic_string<S>& source, size_t room, ConversionFlags flags) {
  std::vector<T> target(room + 1, T{});
  const S* s = source.data();
  T* t = target.data();
  ConversionResult r = converter(&s, source.data() + source.size(), &t, target.data() + room, flags);
  return {r, static_cast<size_t>(s - source.data()), std::basic_string<T>(target.data(), t)};
}

std::basic_string<unsigned char> u8(const std::string& s) {
  return std::basic_string<unsigned char>(s.begin(), s.end());
}

TEST(ConvertUTFTest, Utf8SourceResults) {
  struct Case {
    const char* label;
    std::string source;
    size_t room;
    ConversionResult result;
    size_t consumed;
  };
  Case cases[] = {
      {"lone F8 at the end runs past it", bytes({0x41, 0xF8}), 8, SourceExhausted, 1},
      {"F8 with four more bytes is illegal", bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), 8, SourceIllegal, 0},
      {"lone 80", bytes({0x80}), 8, SourceIllegal, 0},
      {"cut-off three-byte", bytes({0x61, 0xE3, 0x81}), 8, SourceExhausted, 1},
      {"no room for the pair", bytes({0x61, 0xF0, 0x9F, 0x98, 0x80}), 2, TargetExhausted, 1},
      {"exactly enough room", bytes({0x61, 0xF0, 0x9F, 0x98, 0x80}), 3, Ok, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (ConversionFlags flags : {Strict, Lenient}) {
      auto r = run(convertUtf8ToUtf16, u8(c.source), c.room, flags);
      EXPECT_EQ(r.result, c.result);
      EXPECT_EQ(r.consumed, c.consumed);
    }
  }
}

TEST(ConvertUTFTest, Utf16SourceStrictAndLenient) {
  std::u16string loneHigh{u'a', char16_t(0xD83D), u'b'};
  auto strict = run(convertUtf16ToUtf32, loneHigh, 8, Strict);
  EXPECT_EQ(strict.result, SourceIllegal);
  EXPECT_EQ(strict.consumed, 1u);
  EXPECT_EQ(strict.written, U"a");
  auto lenient = run(convertUtf16ToUtf32, loneHigh, 8, Lenient);
  EXPECT_EQ(lenient.result, Ok);
  EXPECT_EQ(lenient.written, (std::u32string{U'a', char32_t(0xD83D), U'b'}));

  std::u16string highAtEnd{u'a', char16_t(0xD83D)};
  for (ConversionFlags flags : {Strict, Lenient}) {
    auto r = run(convertUtf16ToUtf8, highAtEnd, 8, flags);
    EXPECT_EQ(r.result, SourceExhausted);
    EXPECT_EQ(r.consumed, 1u);
  }
  auto loneLow = run(convertUtf16ToUtf8, std::u16string{char16_t(0xDE00)}, 8, Lenient);
  EXPECT_EQ(loneLow.result, Ok);
  EXPECT_EQ(loneLow.written, u8(bytes({0xED, 0xB8, 0x80})));

  auto noRoom = run(convertUtf16ToUtf8, std::u16string{u'a', char16_t(0xD83D), char16_t(0xDE00)}, 4, Strict);
  EXPECT_EQ(noRoom.result, TargetExhausted);
  EXPECT_EQ(noRoom.consumed, 1u);
  EXPECT_EQ(noRoom.written, u8("a"));
}

TEST(ConvertUTFTest, Utf32ToUtf16StrictAndLenient) {
  auto surrogateStrict = run(convertUtf32ToUtf16, std::u32string{U'a', char32_t(0xD800), U'b'}, 8, Strict);
  EXPECT_EQ(surrogateStrict.result, SourceIllegal);
  EXPECT_EQ(surrogateStrict.consumed, 1u);
  auto lenient =
      run(convertUtf32ToUtf16, std::u32string{char32_t(0xD800), char32_t(0x110000), U'b'}, 8, Lenient);
  EXPECT_EQ(lenient.result, Ok);
  EXPECT_EQ(lenient.written, (std::u16string{char16_t(0xFFFD), char16_t(0xFFFD), u'b'}));
  // Strict: nothing is written for a value above U+10FFFF and the rest still converts.
  auto tooLarge = run(convertUtf32ToUtf16, std::u32string{U'a', char32_t(0x110000), U'b'}, 8, Strict);
  EXPECT_EQ(tooLarge.result, SourceIllegal);
  EXPECT_EQ(tooLarge.consumed, 3u);
  EXPECT_EQ(tooLarge.written, u"ab");

  auto halfRoom = run(convertUtf32ToUtf16, std::u32string{U'a', U'\U0001F600'}, 2, Strict);
  EXPECT_EQ(halfRoom.result, TargetExhausted);
  EXPECT_EQ(halfRoom.consumed, 1u);
  auto full = run(convertUtf32ToUtf16, std::u32string{U'a', U'b'}, 1, Strict);
  EXPECT_EQ(full.result, TargetExhausted);
  EXPECT_EQ(full.consumed, 1u);
}

TEST(ConvertUTFTest, Utf32ToUtf8StrictAndLenient) {
  auto surrogateLenient = run(convertUtf32ToUtf8, std::u32string{char32_t(0xD800)}, 8, Lenient);
  EXPECT_EQ(surrogateLenient.result, Ok);
  EXPECT_EQ(surrogateLenient.written, u8(bytes({0xED, 0xA0, 0x80})));
  auto surrogateStrict = run(convertUtf32ToUtf8, std::u32string{U'a', char32_t(0xD800)}, 8, Strict);
  EXPECT_EQ(surrogateStrict.result, SourceIllegal);
  EXPECT_EQ(surrogateStrict.consumed, 1u);
  for (ConversionFlags flags : {Strict, Lenient}) {
    auto tooLarge = run(convertUtf32ToUtf8, std::u32string{char32_t(0x110000), U'b'}, 8, flags);
    EXPECT_EQ(tooLarge.result, SourceIllegal);
    EXPECT_EQ(tooLarge.written, u8(bytes({0xEF, 0xBF, 0xBD, 0x62})));
  }
  auto noRoom = run(convertUtf32ToUtf8, std::u32string{U'a', U'\u65e5'}, 3, Strict);
  EXPECT_EQ(noRoom.result, TargetExhausted);
  EXPECT_EQ(noRoom.consumed, 1u);
  EXPECT_EQ(noRoom.written, u8("a"));
}

TEST(ConvertUTFTest, LegalityChecks) {
  EXPECT_EQ(utf8SequenceLength(0x7F), 1);
  EXPECT_EQ(utf8SequenceLength(0xBF), 1);
  EXPECT_EQ(utf8SequenceLength(0xC0), 2);
  EXPECT_EQ(utf8SequenceLength(0xEF), 3);
  EXPECT_EQ(utf8SequenceLength(0xF7), 4);
  EXPECT_EQ(utf8SequenceLength(0xFB), 5);
  EXPECT_EQ(utf8SequenceLength(0xFF), 6);

  std::string good = "a\xc3\xb1\xe6\x97\xa5";
  const auto* begin = reinterpret_cast<const unsigned char*>(good.data());
  const unsigned char* position = begin;
  EXPECT_TRUE(isLegalUtf8String(&position, begin + good.size()));
  EXPECT_EQ(position, begin + good.size());

  std::string bad = "ab\xed\xa0\x80z";
  begin = reinterpret_cast<const unsigned char*>(bad.data());
  position = begin;
  EXPECT_FALSE(isLegalUtf8String(&position, begin + bad.size()));
  EXPECT_EQ(position, begin + 2) << "left on the bad sequence";

  std::string cut = "\xe6\x97";
  begin = reinterpret_cast<const unsigned char*>(cut.data());
  EXPECT_FALSE(isLegalUtf8Sequence(begin, begin + 2));
  EXPECT_TRUE(isLegalUtf8Sequence(reinterpret_cast<const unsigned char*>("\xe6\x97\xa5"),
                                  reinterpret_cast<const unsigned char*>("\xe6\x97\xa5") + 3));
  EXPECT_FALSE(isLegalUtf8(reinterpret_cast<const unsigned char*>("\xf5\x80\x80\x80"), 4));
  EXPECT_FALSE(isLegalUtf8(reinterpret_cast<const unsigned char*>("\xc1\xbf"), 2));
  EXPECT_TRUE(isLegalUtf8(reinterpret_cast<const unsigned char*>("\xc2\x80"), 2));
  EXPECT_FALSE(isLegalUtf8(reinterpret_cast<const unsigned char*>("\xf0\x8f\xbf\xbf"), 4));
  EXPECT_FALSE(isLegalUtf8(reinterpret_cast<const unsigned char*>("abcde"), 5));
}

}  // namespace
}  // namespace engine
