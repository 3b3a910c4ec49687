// The application clock and local dates.
//
// Times are Unix times in whole seconds unless a name says milliseconds; dates
// and times of day are those of the local time zone. Date-time texts look like
// "20191231-235959"; date numbers like 20191231.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The application clock: the mock time while one is set, else the system time.
time_t getCurrentTime();

// The system time in milliseconds; never mocked.
int64_t getCurrentTimeMillis();

// Sets the mock time from a date-time text; a text not of that form clears it.
// The mock time stands still and is not saved across runs.
void setMockTime(const std::string& dateTimeText);

// The mock time, 0 when none is set.
time_t getMockTime();

// The date-time text of t (0: the system time now).
std::string formatDateTime(time_t t);

// The Unix time of the local date-time a text names, or 0 when the text is not
// of the form. Out-of-range fields are clamped, then normalised by mktime.
time_t parseDateTime(const std::string& text);

// YYYYMMDD of t (0: the system time now).
int getDateNumber(time_t t);

// The Unix time of local midnight at the start of a date number's day;
// impossible dates are normalised (20200230 is 2020-03-01).
time_t getTimeOfDateNumber(int dateNumber);

// Fills each non-null pointer with the local time of t (0: now): full year,
// month 1-12, day 1-31, weekday 0-6 (0 Sunday), hour, minute, second.
void getLocalTimeParts(time_t t, int* year, int* month, int* day, int* weekday, int* hour, int* minute,
                       int* second);

// The Unix time of 1970-01-01 00:00:00 local time (-32400 at UTC+9).
time_t getLocalEpochTime();
