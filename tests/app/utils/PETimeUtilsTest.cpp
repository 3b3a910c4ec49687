/*
 * Checks the conversions between Unix time, the date-time text, the eight-digit date number and
 * the separate parts of local time, and the mock clock that replaces the current time. Expected
 * values come from utc(), which ignores the time zone and so stays right after useZone(). The zone
 * is state of the whole process and these tests do not put it back, so the expectations written in
 * UTC need a test that starts in UTC.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "utils/PETimeUtils.h"

namespace {

// Test processes run in UTC; this builds the expected Unix time of a UTC date.
time_t utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  // The braces zero the fields that are not set below, which would otherwise hold arbitrary
  // values.
  struct tm parts {};
  // struct tm counts years from 1900 and months from 0, hence the two offsets.
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  return timegm(&parts);
}

// The sign in a POSIX zone text is reversed: "JST-9" is nine hours ahead of UTC and "EST5" five
// behind. tzset() makes the C library read the new value.
void useZone(const char* zone) {
  ::setenv("TZ", zone, 1);
  ::tzset();
}

TEST(ParseDateTimeTest, Cases) {
  struct Case {
    const char* text;
    time_t expected;
  };
  // Parts are clamped first and then normalised. In the second row month 13 becomes 12, hour 25
  // becomes 23 and second 99 becomes 60; day 0 of December is 30 November, and the 60 seconds
  // carry into 23:01:00. A text that is not eight digits' width, a dash and six more gives 0.
  const Case cases[] = {
      {"20191231-235959", utc(2019, 12, 31, 23, 59, 59)},
      {"20191300-250099", utc(2019, 11, 30, 23, 1, 0)},  // month 13, day 0, hour 25, second 99
      {"18001231-000000", utc(1900, 12, 31)},            // years up to 1900 read as 1900
      {"20200230-000000", utc(2020, 3, 1)},
      {"20190101-006060", utc(2019, 1, 1, 1, 1, 0)},  // minute and second 60 roll over
      {"2019xx01-000000", utc(2019, 1, 1)},           // no digits: month 0, clamped to 1
      {"20191231-2359", 0},
      {"2019-12-31", 0},
      {"201912310-000000", 0},
      {"", 0},
      {"20191231235959", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(parseDateTime(c.text), c.expected) << c.text;
}

TEST(ParseDateTimeTest, ReadsLocalTime) {
  useZone("JST-9");
  // 23:59:59 on a clock nine hours ahead is 14:59:59 in UTC.
  EXPECT_EQ(parseDateTime("20191231-235959"), utc(2019, 12, 31, 14, 59, 59));
}

TEST(FormatDateTimeTest, LocalTimeText) {
  EXPECT_EQ(formatDateTime(utc(2019, 12, 31, 23, 59, 59)), "20191231-235959");
  EXPECT_EQ(formatDateTime(utc(2024, 2, 29, 1, 2, 3)), "20240229-010203");
  useZone("JST-9");
  // Nine hours more carry the same moment past midnight into the next year.
  EXPECT_EQ(formatDateTime(utc(2019, 12, 31, 23, 59, 59)), "20200101-085959");
}

TEST(FormatDateTimeTest, RoundTripsThroughParse) {
  time_t t = utc(2023, 7, 14, 12, 34, 56);
  EXPECT_EQ(parseDateTime(formatDateTime(t)), t);
}

TEST(MockClockTest, StandsStillAtTheMockTime) {
  setMockTime("20191231-235959");
  time_t first = getCurrentTime();
  EXPECT_EQ(first, utc(2019, 12, 31, 23, 59, 59));
  EXPECT_EQ(getCurrentTime(), first);
  EXPECT_EQ(getMockTime(), first);
  EXPECT_EQ(getDateNumber(getCurrentTime()), 20191231);
}

TEST(MockClockTest, SystemTimeFunctionsAreNotMocked) {
  // The mock lies years back, so a function that followed it would miss the 60 seconds allowed
  // below by far.
  setMockTime("20191231-235959");
  time_t now = std::time(nullptr);
  // formatDateTime(0) shows the system time: it is within a minute of now.
  time_t shown = parseDateTime(formatDateTime(0));
  EXPECT_LE(std::abs(static_cast<long>(shown - now)), 60);
  int64_t millis = getCurrentTimeMillis();
  EXPECT_LE(std::abs(millis / 1000 - static_cast<int64_t>(now)), 60);
}

TEST(MockClockTest, ATextNotOfTheFormClearsIt) {
  setMockTime("20191231-235959");
  // This date is well formed in another style but not in the one expected here. The earlier mock
  // must not survive it: the mock time becomes 0 and the current time runs with the system again.
  setMockTime("2019-12-31");
  EXPECT_EQ(getMockTime(), 0);
  EXPECT_LE(std::abs(static_cast<long>(getCurrentTime() - std::time(nullptr))), 60);
}

TEST(DateNumberTest, RoundTripsAndNormalises) {
  EXPECT_EQ(getDateNumber(getTimeOfDateNumber(20240229)), 20240229);
  EXPECT_EQ(getTimeOfDateNumber(20191231), utc(2019, 12, 31));
  // 2020 has 29 days in February, so day 30 carries over to 1 March.
  EXPECT_EQ(getTimeOfDateNumber(20200230), utc(2020, 3, 1));
  EXPECT_EQ(getDateNumber(utc(2019, 12, 31, 23, 59, 59)), 20191231);
}

TEST(DateNumberTest, LocalMidnight) {
  useZone("JST-9");
  // Midnight nine hours ahead of UTC is 15:00 of the day before in UTC.
  EXPECT_EQ(getTimeOfDateNumber(20200101), utc(2019, 12, 31, 15));
  EXPECT_EQ(getDateNumber(utc(2019, 12, 31, 15)), 20200101);
}

TEST(LocalTimePartsTest, FillsOnlyTheGivenPointers) {
  // No part of this date can be -1, so a pointer that was not filled shows.
  int year = -1, month = -1, day = -1, weekday = -1, hour = -1, minute = -1, second = -1;
  getLocalTimeParts(utc(2019, 12, 31, 23, 59, 58), &year, &month, &day, &weekday, &hour, &minute, &second);
  EXPECT_EQ(year, 2019);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 31);
  // Weekdays count from Sunday as 0.
  EXPECT_EQ(weekday, 2);  // a Tuesday
  EXPECT_EQ(hour, 23);
  EXPECT_EQ(minute, 59);
  EXPECT_EQ(second, 58);

  int onlyDay = -1;
  // Null pointers are skipped, so a caller can ask for the day alone.
  getLocalTimeParts(utc(2020, 1, 5), nullptr, nullptr, &onlyDay, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(onlyDay, 5);
}

TEST(LocalEpochTimeTest, IsTheZoneOffsetReversed) {
  // The result is the Unix time at which the local clock reads the start of 1970. Nine hours ahead
  // that is -9 * 3600 = -32400, and five hours behind it is 5 * 3600 = 18000. This first check
  // relies on the zone still being UTC.
  EXPECT_EQ(getLocalEpochTime(), 0);
  useZone("JST-9");
  EXPECT_EQ(getLocalEpochTime(), -32400);
  useZone("EST5");
  EXPECT_EQ(getLocalEpochTime(), 18000);
}

}  // namespace
