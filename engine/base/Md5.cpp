// The MD5 compression function and the streaming around it.
#include "engine/base/Md5.h"

#include <cstring>

namespace engine {
namespace {

// floor(|sin(i + 1)| * 2^32) for the sixty-four steps.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation amounts, four per round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The remaining 63 bytes are zero. Padding takes between 1 and 64 bytes from here, so the array is
// just long enough.
constexpr unsigned char kPad[64] = {0x80};

// n must lie strictly between 0 and 32, as a shift by 32 is undefined; the values in kShift run
// from 4 to 23.
uint32_t rotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Mixes one 64-byte block into the four state words. Each of the 64 steps combines one message
// word with a sine constant, and the result is added to the state the block started from.
void transform(MD5State* state, const unsigned char* block) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) {
    const unsigned char* p = block + i * 4;
    // Assembled byte by byte as little-endian, so the result does not depend on the host's byte
    // order or on the block's alignment.
    x[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  uint32_t a = state->abcd[0], b = state->abcd[1], c = state->abcd[2], d = state->abcd[3];
  for (int step = 0; step < 64; ++step) {
    int round = step / 16;
    uint32_t f;
    int word;
    switch (round) {
      case 0:
        f = (b & c) | (~b & d);
        word = step;
        break;
      case 1:
        f = (b & d) | (c & ~d);
        // Each round visits all sixteen words in its own order: here steps 16, 17 and 18 read
        // words 1, 6 and 11.
        word = (5 * step + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        word = (3 * step + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        word = (7 * step) % 16;
        break;
    }
    uint32_t rotated = rotateLeft(a + f + kSine[step] + x[word], kShift[round][step % 4]);
    // The words move along by one place; b is updated last because c needs its old value.
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  state->abcd[0] += a;
  state->abcd[1] += b;
  state->abcd[2] += c;
  state->abcd[3] += d;
}

}  // namespace

void md5Init(MD5State* state) {
  state->count[0] = state->count[1] = 0;
  state->abcd[0] = 0x67452301;
  state->abcd[1] = 0xefcdab89;
  state->abcd[2] = 0x98badcfe;
  state->abcd[3] = 0x10325476;
}

void md5Append(MD5State* state, const unsigned char* bytes, int count) {
  if (count <= 0) return;
  const unsigned char* p = bytes;
  int left = count;
  // The low count word holds bits, so dividing by 8 and taking the remainder of 64 gives the bytes
  // waiting in the buffer.
  int offset = static_cast<int>((state->count[0] >> 3) & 63);
  uint32_t bits = static_cast<uint32_t>(count) << 3;

  // The count is 64 bits in two words: these are the bits that the shift by 3 pushed out of the
  // low word.
  state->count[1] += static_cast<uint32_t>(count) >> 29;
  state->count[0] += bits;
  // A sum smaller than what was added means the low word wrapped, so one is carried.
  if (state->count[0] < bits) state->count[1]++;

  if (offset > 0) {
    int copied = offset + count > 64 ? 64 - offset : count;
    std::memcpy(state->buffer + offset, p, static_cast<size_t>(copied));
    // The block is still incomplete and waits in the buffer for the next call.
    if (offset + copied < 64) return;
    p += copied;
    left -= copied;
    transform(state, state->buffer);
  }
  // Whole blocks are read straight from the caller's bytes.
  for (; left >= 64; p += 64, left -= 64) transform(state, p);
  if (left > 0) std::memcpy(state->buffer, p, static_cast<size_t>(left));
}

void md5Finish(MD5State* state, unsigned char digest[16]) {
  unsigned char length[8];
  // The length is saved first, because appending the padding changes the count.
  for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(state->count[i >> 2] >> ((i & 3) << 3));
  // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes. A 3-byte message gets 53
  // bytes, and a 60-byte one gets 60, which spills into a second block.
  md5Append(state, kPad, static_cast<int>(((55 - (state->count[0] >> 3)) & 63) + 1));
  md5Append(state, length, 8);
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(state->abcd[i >> 2] >> ((i & 3) << 3));
}

}  // namespace engine
