// Formatting, UTF conversion, classification and trimming.
#include "engine/base/StringUtils.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/ConvertUTF.h"
#include "engine/base/ScopedClassicLocale.h"

namespace engine::StringUtils {
namespace {

constexpr size_t kFirstPass = 512;

// vsnprintf keeps failing on an encoding error in the arguments whatever the room,
// so the growing retries stop here and give an empty text.
constexpr size_t kRetryLimit = size_t{1} << 24;

// One routine for the six directions. The working string is sized for the worst case
// (4 bytes per input unit), so the converter never runs out of room.
template <typename SourceUnit, typename TargetUnit, typename From, typename To>
bool convert(const From& from, To& to,
             ConversionResult (*converter)(const SourceUnit**, const SourceUnit*, TargetUnit**, TargetUnit*,
                                           ConversionFlags)) {
  if (from.empty()) {
    to.clear();
    return true;
  }
  To working(from.size() * 4 / sizeof(typename To::value_type), typename To::value_type{});
  const auto* source = reinterpret_cast<const SourceUnit*>(from.data());
  auto* target = reinterpret_cast<TargetUnit*>(working.data());
  auto* targetStart = target;
  ConversionResult result =
      converter(&source, source + from.size(), &target, targetStart + working.size(), Strict);
  if (result != Ok) return false;
  working.resize(static_cast<size_t>(target - targetStart));
  to = std::move(working);
  return true;
}

template <typename Unit>
void trimTrailingSpaces(std::vector<Unit>& str) {
  if (str.empty() || !isUnicodeSpace(str.back())) return;
  size_t keep = str.size();
  while (keep > 0 && isUnicodeSpace(str[keep - 1])) --keep;
  str.resize(keep);
}

}  // namespace

std::string format(const char* format, ...) {
  ScopedClassicLocale classic;
  std::string text(kFirstPass, '\0');
  va_list args;
  va_start(args, format);
  // Every pass reads the arguments from the start, through a fresh copy of the list.
  auto pass = [&](size_t room) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(text.data(), room, format, copy);
    va_end(copy);
    return n;
  };
  int n = pass(text.size() + 1);
  while (n < 0 && text.size() < kRetryLimit) {
    text.resize(text.size() * 3 / 2);
    n = pass(text.size() + 1);
  }
  if (n < 0) {
    text.clear();
  } else if (static_cast<size_t>(n) > text.size()) {
    text.resize(static_cast<size_t>(n));
    pass(text.size() + 1);
  } else {
    text.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return text;
}

bool isUnicodeSpace(char32_t ch) {
  return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 || ch == 0x1680 ||
         (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F ||
         ch == 0x3000;
}

bool isUnicodeNonBreaking(char32_t ch) {
  return ch == 0x00A0 || ch == 0x2007 || ch == 0x202F || ch == 0x2060;
}

bool isCJKUnicode(char32_t ch) {
  return (ch >= 0x2E80 && ch <= 0x2FDF)        // radicals
         || (ch >= 0x2FF0 && ch <= 0x9FBF)     // description characters, symbols, kana, ideographs
         || (ch >= 0xAC00 && ch <= 0xD7AF)     // Hangul syllables
         || (ch >= 0xF900 && ch <= 0xFAFF)     // compatibility ideographs
         || (ch >= 0xFE30 && ch <= 0xFE4F)     // compatibility forms
         || (ch >= 0x1F004 && ch <= 0x1F682);  // pictographs
}

int lastIndexNotChar16(const std::vector<char16_t>& str, char16_t c) {
  for (int i = static_cast<int>(str.size()) - 1; i >= 0; --i) {
    if (str[static_cast<size_t>(i)] != c) return i;
  }
  return -1;
}

void trimTrailingSpaces16(std::vector<char16_t>& str) { trimTrailingSpaces(str); }

void trimTrailingSpaces32(std::vector<char32_t>& str) { trimTrailingSpaces(str); }

std::vector<char16_t> toChar16Vector(const std::u16string& utf16) {
  return std::vector<char16_t>(utf16.begin(), utf16.end());
}

int countUTF8Characters(const std::string& utf8) {
  return utf8CharacterCount(reinterpret_cast<const unsigned char*>(utf8.c_str()));
}

bool UTF8ToUTF16(const std::string& utf8, std::u16string& outUtf16) {
  return convert(utf8, outUtf16, convertUtf8ToUtf16);
}

std::string utf8Prefix(const std::string& utf8, size_t count) {
  // A text of no more bytes than that has no more characters.
  if (utf8.size() <= count) return utf8;
  size_t letters = 0;
  for (size_t at = 0; at < utf8.size(); ++at) {
    if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && letters++ == count)
      return utf8.substr(0, at);
  }
  return utf8;
}

bool UTF8ToUTF32(const std::string& utf8, std::u32string& outUtf32) {
  return convert(utf8, outUtf32, convertUtf8ToUtf32);
}

bool UTF16ToUTF8(const std::u16string& utf16, std::string& outUtf8) {
  return convert(utf16, outUtf8, convertUtf16ToUtf8);
}

bool UTF16ToUTF32(const std::u16string& utf16, std::u32string& outUtf32) {
  return convert(utf16, outUtf32, convertUtf16ToUtf32);
}

bool UTF32ToUTF8(const std::u32string& utf32, std::string& outUtf8) {
  return convert(utf32, outUtf8, convertUtf32ToUtf8);
}

bool UTF32ToUTF16(const std::u32string& utf32, std::u16string& outUtf16) {
  return convert(utf32, outUtf16, convertUtf32ToUtf16);
}

}  // namespace engine::StringUtils
