#include "utils/PEEan13.h"

#include <cstring>

namespace {

constexpr int kModuleCount = 113;
constexpr int kQuietZone = 9;
constexpr int kDigitModules = 7;

// The seven modules of each digit, most significant bit first, in the three
// code sets; R is L with bars and spaces swapped, G is R mirrored.
constexpr uint8_t kSetL[10] = {0x0D, 0x19, 0x13, 0x3D, 0x23, 0x31, 0x2F, 0x3B, 0x37, 0x0B};
constexpr uint8_t kSetG[10] = {0x27, 0x33, 0x1B, 0x21, 0x1D, 0x39, 0x05, 0x11, 0x09, 0x17};
constexpr uint8_t kSetR[10] = {0x72, 0x66, 0x6C, 0x42, 0x5C, 0x4E, 0x50, 0x44, 0x48, 0x74};

// Which of the six left digits use the G set, by the first digit; bit 5 is the
// first of them.
constexpr uint8_t kParity[10] = {0x00, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A};

int writeBits(uint8_t* row, int at, uint8_t bits, int count) {
  for (int i = count - 1; i >= 0; --i) row[at++] = (bits >> i) & 1;
  return at;
}

}  // namespace

int getEan13ModuleCount() { return kModuleCount; }

int encodeEan13(const std::string& digits, uint8_t* row) {
  int values[12];
  for (int i = 0; i < 12; ++i) {
    if (static_cast<size_t>(i) >= digits.size() || digits[i] < '0' || digits[i] > '9') return -1;
    values[i] = digits[i] - '0';
  }
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += i % 2 == 0 ? values[i] : 3 * values[i];
  const int check = (10 - sum % 10) % 10;

  std::memset(row, 0, kModuleCount);
  int at = writeBits(row, kQuietZone, 0x5, 3);
  const uint8_t parity = kParity[values[0]];
  for (int i = 1; i <= 6; ++i) {
    const bool useG = (parity >> (6 - i)) & 1;
    at = writeBits(row, at, useG ? kSetG[values[i]] : kSetL[values[i]], kDigitModules);
  }
  at = writeBits(row, at, 0x0A, 5);
  for (int i = 7; i < 12; ++i) at = writeBits(row, at, kSetR[values[i]], kDigitModules);
  at = writeBits(row, at, kSetR[check], kDigitModules);
  writeBits(row, at, 0x5, 3);
  return check;
}
