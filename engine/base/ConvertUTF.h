// Low-level converters between UTF-8, UTF-16 and UTF-32 over raw code-unit ranges,
// and the UTF-8 legality test. Each converter advances both positions past what it
// converted and stops at the first character it cannot convert, leaving the source
// position on that character.
#pragma once

#include <cstddef>

namespace engine {

enum ConversionResult {
  Ok = 0,               // the whole source was converted
  SourceExhausted = 1,  // the source ends inside a character
  TargetExhausted = 2,  // no room in the target for the next whole character
  SourceIllegal = 3,    // an ill-formed or illegal unit or sequence
};

enum ConversionFlags {
  Strict = 0,
  Lenient = 1,
};

// Lengths by lead byte: a continuation byte counts as 1, and 5 and 6 exist only to
// be rejected by isLegalUtf8.
int utf8SequenceLength(unsigned char lead);

// Exactly well-formed UTF-8 of length 1 to 4: no overlong forms, no encoded
// surrogates, nothing above U+10FFFF.
bool isLegalUtf8(const unsigned char* bytes, int length);

// False when the sequence announced by the lead byte runs past end.
bool isLegalUtf8Sequence(const unsigned char* bytes, const unsigned char* end);

// Walks sequence by sequence; on failure the position is left on the bad sequence.
bool isLegalUtf8String(const unsigned char** position, const unsigned char* end);

// Characters in a NUL-terminated text; 0 when it is empty or not legal UTF-8.
int utf8CharacterCount(const unsigned char* text);

ConversionResult convertUtf8ToUtf16(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                                    char16_t** targetStart, char16_t* targetEnd, ConversionFlags flags);
ConversionResult convertUtf8ToUtf32(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                                    char32_t** targetStart, char32_t* targetEnd, ConversionFlags flags);
ConversionResult convertUtf16ToUtf8(const char16_t** sourceStart, const char16_t* sourceEnd,
                                    unsigned char** targetStart, unsigned char* targetEnd,
                                    ConversionFlags flags);
ConversionResult convertUtf16ToUtf32(const char16_t** sourceStart, const char16_t* sourceEnd,
                                     char32_t** targetStart, char32_t* targetEnd, ConversionFlags flags);
ConversionResult convertUtf32ToUtf16(const char32_t** sourceStart, const char32_t* sourceEnd,
                                     char16_t** targetStart, char16_t* targetEnd, ConversionFlags flags);
ConversionResult convertUtf32ToUtf8(const char32_t** sourceStart, const char32_t* sourceEnd,
                                    unsigned char** targetStart, unsigned char* targetEnd,
                                    ConversionFlags flags);

}  // namespace engine
