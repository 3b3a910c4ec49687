// The engine's text toolkit: printf-style formatting into a std::string, strict
// conversion between UTF-8, UTF-16 and UTF-32, code-point classification for line
// breaking, trimming of trailing white space and character counting.
#pragma once

#include <string>
#include <vector>

#include "engine/base/UTF8Text.h"

namespace engine::StringUtils {

// Formats with the C library in the "C" locale; texts of up to 512 characters take one pass.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool isUnicodeSpace(char32_t ch);
bool isUnicodeNonBreaking(char32_t ch);
bool isCJKUnicode(char32_t ch);

// Index of the last element that differs from c; -1 when there is none.
int lastIndexNotChar16(const std::vector<char16_t>& str, char16_t c);
void trimTrailingSpaces16(std::vector<char16_t>& str);
void trimTrailingSpaces32(std::vector<char32_t>& str);
std::vector<char16_t> toChar16Vector(const std::u16string& utf16);

// Characters up to the first NUL; 0 for an empty or illegal text.
int countUTF8Characters(const std::string& utf8);

// The first `count` characters of a UTF-8 text (every byte but a continuation
// byte starts one), as bytes; the whole text when it has no more.
std::string utf8Prefix(const std::string& utf8, size_t count);

// Strict conversions: on false (cut-off or illegal input) the output keeps its
// previous content.
bool UTF8ToUTF16(const std::string& utf8, std::u16string& outUtf16);
bool UTF8ToUTF32(const std::string& utf8, std::u32string& outUtf32);
bool UTF16ToUTF8(const std::u16string& utf16, std::string& outUtf8);
bool UTF16ToUTF32(const std::u16string& utf16, std::u32string& outUtf32);
bool UTF32ToUTF8(const std::u32string& utf32, std::string& outUtf8);
bool UTF32ToUTF16(const std::u32string& utf32, std::u16string& outUtf16);

}  // namespace engine::StringUtils
