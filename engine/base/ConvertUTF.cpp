// UTF-8/16/32 conversion and the UTF-8 legality test.
#include "engine/base/ConvertUTF.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxLegal = 0x10FFFF;

bool isHighSurrogate(char32_t v) { return v >= 0xD800 && v <= 0xDBFF; }
bool isLowSurrogate(char32_t v) { return v >= 0xDC00 && v <= 0xDFFF; }
bool isSurrogate(char32_t v) { return v >= 0xD800 && v <= 0xDFFF; }

// Writers of one code point into each target form; false when the whole character
// does not fit, in which case nothing is written.
bool put(char32_t*& target, char32_t* end, char32_t v) {
  if (target >= end) return false;
  *target++ = v;
  return true;
}

bool put(char16_t*& target, char16_t* end, char32_t v) {
  if (v < 0x10000) {
    if (target >= end) return false;
    *target++ = static_cast<char16_t>(v);
    return true;
  }
  if (end - target < 2) return false;
  *target++ = static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10));
  *target++ = static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF));
  return true;
}

bool put(unsigned char*& target, unsigned char* end, char32_t v) {
  static constexpr unsigned char kLeadMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
  int length = v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
  if (end - target < length) return false;
  for (int i = length - 1; i > 0; --i) {
    target[i] = static_cast<unsigned char>(0x80 | (v & 0x3F));
    v >>= 6;
  }
  target[0] = static_cast<unsigned char>(kLeadMark[length] | v);
  target += length;
  return true;
}

char32_t decodeUtf8(const unsigned char* bytes, int length) {
  static constexpr unsigned char kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t v = bytes[0] & kLeadMask[length];
  for (int i = 1; i < length; ++i) v = (v << 6) | (bytes[i] & 0x3F);
  return v;
}

template <typename Target>
ConversionResult fromUtf8(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                          Target** targetStart, Target* targetEnd) {
  const unsigned char* source = *sourceStart;
  Target* target = *targetStart;
  ConversionResult result = Ok;
  while (source < sourceEnd) {
    int length = utf8SequenceLength(*source);
    if (sourceEnd - source < length) {
      result = SourceExhausted;
      break;
    }
    if (!isLegalUtf8(source, length)) {
      result = SourceIllegal;
      break;
    }
    if (!put(target, targetEnd, decodeUtf8(source, length))) {
      result = TargetExhausted;
      break;
    }
    source += length;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

template <typename Target>
ConversionResult fromUtf16(const char16_t** sourceStart, const char16_t* sourceEnd, Target** targetStart,
                           Target* targetEnd, ConversionFlags flags) {
  const char16_t* source = *sourceStart;
  Target* target = *targetStart;
  ConversionResult result = Ok;
  while (source < sourceEnd) {
    char32_t v = *source;
    int units = 1;
    if (isHighSurrogate(v)) {
      if (source + 1 == sourceEnd) {
        result = SourceExhausted;
        break;
      }
      char32_t next = source[1];
      if (isLowSurrogate(next)) {
        v = 0x10000 + ((v - 0xD800) << 10) + (next - 0xDC00);
        units = 2;
      } else if (flags == Strict) {
        result = SourceIllegal;
        break;
      }
    } else if (isLowSurrogate(v) && flags == Strict) {
      result = SourceIllegal;
      break;
    }
    if (!put(target, targetEnd, v)) {
      result = TargetExhausted;
      break;
    }
    source += units;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

}  // namespace

int utf8SequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  return 6;
}

bool isLegalUtf8(const unsigned char* bytes, int length) {
  if (length < 1 || length > 4) return false;
  for (int i = 1; i < length; ++i) {
    if (bytes[i] < 0x80 || bytes[i] > 0xBF) return false;
  }
  if (length > 1) {
    unsigned char second = bytes[1];
    switch (bytes[0]) {
      case 0xE0:
        if (second < 0xA0) return false;
        break;
      case 0xED:
        if (second > 0x9F) return false;
        break;
      case 0xF0:
        if (second < 0x90) return false;
        break;
      case 0xF4:
        if (second > 0x8F) return false;
        break;
      default:
        break;
    }
  }
  return !(bytes[0] >= 0x80 && bytes[0] <= 0xC1) && bytes[0] <= 0xF4;
}

bool isLegalUtf8Sequence(const unsigned char* bytes, const unsigned char* end) {
  int length = utf8SequenceLength(*bytes);
  if (end - bytes < length) return false;
  return isLegalUtf8(bytes, length);
}

bool isLegalUtf8String(const unsigned char** position, const unsigned char* end) {
  while (*position != end) {
    if (!isLegalUtf8Sequence(*position, end)) return false;
    *position += utf8SequenceLength(**position);
  }
  return true;
}

int utf8CharacterCount(const unsigned char* text) {
  int count = 0;
  while (*text != '\0') {
    int length = utf8SequenceLength(*text);
    // A sequence cut off by the terminator: never look past it.
    for (int i = 1; i < length; ++i) {
      if (text[i] == '\0') return 0;
    }
    if (!isLegalUtf8(text, length)) return 0;
    text += length;
    ++count;
  }
  return count;
}

ConversionResult convertUtf8ToUtf16(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                                    char16_t** targetStart, char16_t* targetEnd, ConversionFlags) {
  return fromUtf8(sourceStart, sourceEnd, targetStart, targetEnd);
}

ConversionResult convertUtf8ToUtf32(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                                    char32_t** targetStart, char32_t* targetEnd, ConversionFlags) {
  return fromUtf8(sourceStart, sourceEnd, targetStart, targetEnd);
}

ConversionResult convertUtf16ToUtf8(const char16_t** sourceStart, const char16_t* sourceEnd,
                                    unsigned char** targetStart, unsigned char* targetEnd,
                                    ConversionFlags flags) {
  return fromUtf16(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

ConversionResult convertUtf16ToUtf32(const char16_t** sourceStart, const char16_t* sourceEnd,
                                     char32_t** targetStart, char32_t* targetEnd, ConversionFlags flags) {
  return fromUtf16(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

ConversionResult convertUtf32ToUtf16(const char32_t** sourceStart, const char32_t* sourceEnd,
                                     char16_t** targetStart, char16_t* targetEnd, ConversionFlags flags) {
  const char32_t* source = *sourceStart;
  char16_t* target = *targetStart;
  ConversionResult result = Ok;
  while (source < sourceEnd) {
    if (target >= targetEnd) {
      result = TargetExhausted;
      break;
    }
    char32_t v = *source;
    if (isSurrogate(v)) {
      if (flags == Strict) {
        result = SourceIllegal;
        break;
      }
      v = kReplacement;
    } else if (v > kMaxLegal) {
      ++source;
      if (flags == Strict) {
        result = SourceIllegal;  // nothing is written for it, and the rest still converts
      } else {
        *target++ = static_cast<char16_t>(kReplacement);
      }
      continue;
    }
    if (!put(target, targetEnd, v)) {
      result = TargetExhausted;
      break;
    }
    ++source;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

ConversionResult convertUtf32ToUtf8(const char32_t** sourceStart, const char32_t* sourceEnd,
                                    unsigned char** targetStart, unsigned char* targetEnd,
                                    ConversionFlags flags) {
  const char32_t* source = *sourceStart;
  unsigned char* target = *targetStart;
  ConversionResult result = Ok;
  while (source < sourceEnd) {
    char32_t v = *source;
    if (isSurrogate(v) && flags == Strict) {
      result = SourceIllegal;
      break;
    }
    bool outOfRange = v > kMaxLegal;
    if (outOfRange) v = kReplacement;
    if (!put(target, targetEnd, v)) {
      result = TargetExhausted;
      break;
    }
    if (outOfRange) result = SourceIllegal;
    ++source;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

}  // namespace engine
