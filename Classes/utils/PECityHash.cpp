/*
 * Hashes a byte string to 64 bits by a path chosen from its length: up to 16, 32 or 64 bytes each
 * have a function of their own, and longer input runs through a block loop. The short paths read
 * words from both ends, which overlap where needed so that no byte is left out. Arithmetic wraps
 * modulo 2^64. Stored colours depend on the results, so the constants, shifts and order of steps
 * must stay as they are.
 */
#include "utils/PECityHash.h"

#include <utility>

namespace {

constexpr uint64_t k0 = 0xc3a5c85c97cb3127ULL;
constexpr uint64_t k1 = 0xb492b66fbe98f273ULL;
constexpr uint64_t k2 = 0x9ae16a3b2f90404fULL;
constexpr uint64_t k3 = 0xc949d7c7509e6557ULL;
constexpr uint64_t kMul = 0x9ddfea08eb382d69ULL;

// Words are read little-endian whatever the machine.
uint64_t fetch64(const char* p) {
  uint64_t word = 0;
  // The cast stops a negative char from sign-extending into the higher bytes; bytes 01 02 followed
  // by zeros read as 0x0201.
  for (int i = 7; i >= 0; --i) word = (word << 8) | static_cast<uint8_t>(p[i]);
  return word;
}

uint32_t fetch32(const char* p) {
  uint32_t word = 0;
  for (int i = 3; i >= 0; --i) word = (word << 8) | static_cast<uint8_t>(p[i]);
  return word;
}

uint64_t rotate(uint64_t value, int shift) {
  // A shift of 0 would otherwise shift left by 64, which is undefined.
  return shift == 0 ? value : (value >> shift) | (value << (64 - shift));
}

uint64_t shiftMix(uint64_t value) { return value ^ (value >> 47); }

uint64_t hashLen16(uint64_t u, uint64_t v) {
  uint64_t a = (u ^ v) * kMul;
  a ^= a >> 47;
  uint64_t b = (v ^ a) * kMul;
  b ^= b >> 47;
  return b * kMul;
}

uint64_t hashLen0to16(const char* s, size_t len) {
  if (len > 8) {
    // For 9 bytes the words start at offsets 0 and 1 and share seven bytes.
    const uint64_t a = fetch64(s);
    const uint64_t b = fetch64(s + len - 8);
    return hashLen16(a, rotate(b + len, static_cast<int>(len))) ^ b;
  }
  if (len >= 4) {
    const uint32_t shifted = fetch32(s) << 3;
    return hashLen16(len + shifted, fetch32(s + len - 4));
  }
  if (len > 0) {
    const uint8_t a = static_cast<uint8_t>(s[0]);
    // With 1 byte all three picks are the same one; 2 bytes give offsets 0, 1, 1 and 3 bytes 0, 1,
    // 2.
    const uint8_t b = static_cast<uint8_t>(s[len >> 1]);
    const uint8_t c = static_cast<uint8_t>(s[len - 1]);
    const uint32_t y = static_cast<uint32_t>(a) + (static_cast<uint32_t>(b) << 8);
    const uint32_t z = static_cast<uint32_t>(len) + (static_cast<uint32_t>(c) << 2);
    return shiftMix(y * k2 ^ z * k3) * k2;
  }
  return k2;
}

uint64_t hashLen17to32(const char* s, size_t len) {
  const uint64_t a = fetch64(s) * k1;
  const uint64_t b = fetch64(s + 8);
  const uint64_t c = fetch64(s + len - 8) * k2;
  const uint64_t d = fetch64(s + len - 16) * k0;
  return hashLen16(rotate(a - b, 43) + rotate(c, 30) + d, a + rotate(b ^ k3, 20) - c + len);
}

uint64_t hashLen33to64(const char* s, size_t len) {
  uint64_t z = fetch64(s + 24);
  uint64_t a = fetch64(s) + (len + fetch64(s + len - 16)) * k0;
  uint64_t b = rotate(a + z, 52);
  uint64_t c = rotate(a, 37);
  a += fetch64(s + 8);
  c += rotate(a, 7);
  a += fetch64(s + 16);
  // This half's results are taken here because a, b, c and z are reused below, z without a fresh
  // start.
  const uint64_t vf = a + z;
  const uint64_t vs = b + rotate(a, 31) + c;
  a = fetch64(s + 16) + fetch64(s + len - 32);
  z += fetch64(s + len - 8);
  b = rotate(a + z, 52);
  c = rotate(a, 37);
  a += fetch64(s + len - 24);
  c += rotate(a, 7);
  a += fetch64(s + len - 16);
  const uint64_t wf = a + z;
  const uint64_t ws = b + rotate(a, 31) + c;
  const uint64_t r = shiftMix((vf + ws) * k2 + (wf + vs) * k0);
  return shiftMix(r * k0 + vs) * k2;
}

std::pair<uint64_t, uint64_t> weakHashLen32WithSeeds(uint64_t w, uint64_t x, uint64_t y, uint64_t z,
                                                     uint64_t a, uint64_t b) {
  a += w;
  b = rotate(b + a + z, 21);
  // Keeps the sum before x and y are added, since the second result needs it.
  const uint64_t c = a;
  a += x;
  a += y;
  b += rotate(a, 44);
  return {a + z, b + c};
}

std::pair<uint64_t, uint64_t> weakHashLen32WithSeeds(const char* s, uint64_t a, uint64_t b) {
  return weakHashLen32WithSeeds(fetch64(s), fetch64(s + 8), fetch64(s + 16), fetch64(s + 24), a, b);
}

}  // namespace

uint64_t cityHash64(const char* s, size_t len) {
  if (len <= 16) return hashLen0to16(s, len);
  if (len <= 32) return hashLen17to32(s, len);
  if (len <= 64) return hashLen33to64(s, len);

  // Longer strings: the end is hashed first, then 64-byte blocks from the front
  // with 56 bytes of state.
  uint64_t x = fetch64(s);
  uint64_t y = fetch64(s + len - 16) ^ k1;
  uint64_t z = fetch64(s + len - 56) ^ k0;
  std::pair<uint64_t, uint64_t> v = weakHashLen32WithSeeds(s + len - 64, len, y);
  std::pair<uint64_t, uint64_t> w = weakHashLen32WithSeeds(s + len - 32, len * k1, k0);
  z += shiftMix(v.second) * k1;
  x = rotate(z + x, 39) * k1;
  y = rotate(y, 33) * k1;

  // The tail reads above needed the full length. Rounded down to whole blocks, it reaches exactly
  // 0 in the loop: 65 to 128 bytes give one pass, 129 give two. The 1 to 64 bytes left over are in
  // the tail already hashed.
  len = (len - 1) & ~static_cast<size_t>(63);
  do {
    x = rotate(x + y + v.first + fetch64(s + 16), 37) * k1;
    y = rotate(y + v.second + fetch64(s + 48), 42) * k1;
    x ^= w.second;
    y ^= v.first;
    z = rotate(z ^ w.first, 33);
    v = weakHashLen32WithSeeds(s, v.second * k1, x + w.first);
    w = weakHashLen32WithSeeds(s + 32, z + w.second, y);
    std::swap(z, x);
    s += 64;
    len -= 64;
  } while (len != 0);
  return hashLen16(hashLen16(v.first, w.first) + shiftMix(y) * k1 + z, hashLen16(v.second, w.second) + x);
}
