/*
 * Both directions work on groups of 24 bits: three bytes on one side, four 6-bit digits on the
 * other. Encoding picks digits from one alphabet string and decoding looks them up in a table
 * built from that same string, so the two agree. A null block marks failure, since a returned 0
 * also stands for an empty result.
 */
#include "engine/base/Base64.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of each byte as a digit, or -1 for bytes that are not digits.
struct DigitTable {
  signed char value[256];
  constexpr DigitTable() : value{} {
    // Every entry starts at -1, because a leftover 0 would read as the digit "A".
    for (int i = 0; i < 256; ++i) value[i] = -1;
    for (int i = 0; i < 64; ++i)
      value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  }
};
constexpr DigitTable kDigits;

}  // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
  // The extra byte covers a tail with only one "=": "QQ=" has 3 bytes and gets 3 / 4 * 3 + 1 = 1,
  // just the byte it decodes to.
  auto* block = static_cast<unsigned char*>(std::malloc(inLength / 4 * 3 + 1));
  *out = block;
  if (!block) return 0;

  int written = 0;
  int digits[4];
  int pending = 0;
  for (unsigned int i = 0; i < inLength; ++i) {
    unsigned char c = in[i];
    if (c == '=') {
      if (pending == 1) {
        std::fputs("base64Decode: encoding incomplete: at least 2 bits missing", stderr);
        std::fputs("Base64Utils: error decoding", stdout);
        std::free(block);
        *out = nullptr;
        return 0;
      }
      if (pending >= 2) block[written++] = static_cast<unsigned char>(digits[0] << 2 | digits[1] >> 4);
      if (pending == 3) block[written++] = static_cast<unsigned char>((digits[1] & 15) << 4 | digits[2] >> 2);
      return written;
    }
    int value = kDigits.value[c];
    if (value < 0) continue;
    digits[pending++] = value;
    // "TWFu" gives the digits 19, 22, 5, 46 and so the bytes 77, 97, 110 ("Man").
    if (pending == 4) {
      block[written++] = static_cast<unsigned char>(digits[0] << 2 | digits[1] >> 4);
      block[written++] = static_cast<unsigned char>((digits[1] & 15) << 4 | digits[2] >> 2);
      block[written++] = static_cast<unsigned char>((digits[2] & 3) << 6 | digits[3]);
      pending = 0;
    }
  }
  // Digits left over without padding are dropped.
  return written;
}

int base64Encode(const unsigned char* in, unsigned int inLength, char** out) {
  // Rounds up to whole groups: 4 bytes take (4 + 2) / 3 * 4 = 8 characters.
  size_t length = (size_t{inLength} + 2) / 3 * 4;
  auto* text = static_cast<char*>(std::malloc(length + 1));
  *out = text;
  if (!text) return 0;

  size_t o = 0;
  unsigned int i = 0;
  for (; i + 3 <= inLength; i += 3) {
    unsigned int group = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
    text[o++] = kAlphabet[group >> 18];
    text[o++] = kAlphabet[(group >> 12) & 63];
    text[o++] = kAlphabet[(group >> 6) & 63];
    text[o++] = kAlphabet[group & 63];
  }
  // Missing bytes count as zero bits: "A" (65) gives the digits 16 and 16, so "QQ==".
  if (unsigned int rest = inLength - i; rest > 0) {
    unsigned int group = unsigned(in[i]) << 16 | (rest == 2 ? unsigned(in[i + 1]) << 8 : 0u);
    text[o++] = kAlphabet[group >> 18];
    text[o++] = kAlphabet[(group >> 12) & 63];
    text[o++] = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text[o++] = '=';
  }
  text[o] = '\0';
  return static_cast<int>(o);
}

}  // namespace engine
