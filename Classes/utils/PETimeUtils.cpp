// Local-time conversions use the reentrant forms: these run on worker threads
// too (file names are stamped there), and callers must never share fields.
#include "utils/PETimeUtils.h"

#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "utils/PEStringUtils.h"

namespace {

// Written on the main thread, read from any; a plain word suffices.
std::atomic<time_t> mockTime{0};

// Takes 0 as the system time now, not the mock time; a caller that wants the application clock
// passes getCurrentTime().
struct tm localParts(time_t t) {
  if (t == 0) t = std::time(nullptr);
  struct tm parts {};
  localtime_r(&t, &parts);
  return parts;
}

// Reads the digits up to the first other character and clamps the result: a month "13" becomes 12,
// while "00" or "ab" reads as 0 and becomes 1.
int readField(const std::string& piece, size_t start, size_t length, int low, int high) {
  long value = std::strtol(piece.substr(start, length).c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, low, high));
}

constexpr int kDateLength = 8;
constexpr int kTimeLength = 6;
constexpr int kFirstYear = 1900;

}  // namespace

time_t getCurrentTime() {
  time_t mocked = mockTime.load(std::memory_order_relaxed);
  return mocked != 0 ? mocked : std::time(nullptr);
}

int64_t getCurrentTimeMillis() {
  // Widened to 64 bits before the multiplication, which would overflow a 32-bit time; the
  // microseconds are cut, not rounded.
  struct timeval now {};
  gettimeofday(&now, nullptr);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

void setMockTime(const std::string& dateTimeText) {
  // The parser's 0 for a malformed text is also the value that means no mock time, so storing it
  // clears the mock.
  mockTime.store(parseDateTime(dateTimeText), std::memory_order_relaxed);
}

time_t getMockTime() { return mockTime.load(std::memory_order_relaxed); }

std::string formatDateTime(time_t t) {
  struct tm parts = localParts(t);
  char text[64];
  // The C library counts years from 1900 and months from 0: tm_year 119 and tm_mon 11 print as
  // "201912".
  std::snprintf(text, sizeof(text), "%04d%02d%02d-%02d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

time_t parseDateTime(const std::string& text) {
  std::vector<std::string> pieces = split(text, '-', INT_MAX);
  // Checks only the shape: exactly one hyphen, with 8 bytes before it and 6 after. What the bytes
  // are is left to the field clamps.
  if (pieces.size() != 2 || pieces[0].size() != kDateLength || pieces[1].size() != kTimeLength) return 0;
  const std::string& date = pieces[0];
  const std::string& time = pieces[1];

  // All zero: standard time, and the weekday and day of the year are ignored.
  struct tm parts {};
  parts.tm_year = readField(date, 0, 4, kFirstYear, INT_MAX) - 1900;
  parts.tm_mon = readField(date, 4, 2, 1, 12) - 1;
  // Day 0 is let through, and mktime turns it into the last day of the month before:
  // "20200300-000000" is 29 February 2020. A second of 60 likewise rolls into the next minute.
  parts.tm_mday = readField(date, 6, 2, 0, 31);
  parts.tm_hour = readField(time, 0, 2, 0, 23);
  parts.tm_min = readField(time, 2, 2, 0, 60);
  parts.tm_sec = readField(time, 4, 2, 0, 60);
  return std::mktime(&parts);
}

int getDateNumber(time_t t) {
  struct tm parts = localParts(t);
  // For 31 December 2019: 2019 * 10000 + 12 * 100 + 31 = 20191231, so date numbers sort in
  // calendar order.
  return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

time_t getTimeOfDateNumber(int dateNumber) {
  struct tm parts {};
  // 20200230 splits into year 2020, month 2 and day 30, which mktime carries over to 1 March.
  parts.tm_year = dateNumber / 10000 - 1900;
  parts.tm_mon = (dateNumber / 100) % 100 - 1;
  parts.tm_mday = dateNumber % 100;
  return std::mktime(&parts);
}

void getLocalTimeParts(time_t t, int* year, int* month, int* day, int* weekday, int* hour, int* minute,
                       int* second) {
  struct tm parts = localParts(t);
  const std::pair<int*, int> fields[] = {
      {year, parts.tm_year + 1900}, {month, parts.tm_mon + 1}, {day, parts.tm_mday},
      {weekday, parts.tm_wday},     {hour, parts.tm_hour},     {minute, parts.tm_min},
      {second, parts.tm_sec},
  };
  for (const auto& [out, value] : fields) {
    if (out != nullptr) *out = value;
  }
}

time_t getLocalEpochTime() {
  struct tm parts {};
  // The month stays 0, January, but the day must be set: days count from 1, and 0 would mean 31
  // December 1969.
  parts.tm_year = 70;
  parts.tm_mday = 1;
  // Let the zone's own rules say whether summer time applied then.
  parts.tm_isdst = -1;
  return std::mktime(&parts);
}
