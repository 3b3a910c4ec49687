// The play-time ledger of one user, in "usage.db": one row per stretch of use
// (from coming to the front or a sign-in to going to the background or a
// sign-out), brought up to date every minute while it is open, and the tokens
// of the teacher grants already used.
//
// Times are Unix seconds; 0 as an argument means the application clock now.
// Dates are local YYYYMMDD numbers. Main thread only.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "projects/PEDatabase.h"

class PEUsageManager : public PEDatabase {
 public:
  // Null when the file cannot be opened.
  static PEUsageManager* create(const std::string& folder);
  // Closes the open period first.
  ~PEUsageManager() override;

  std::string getFileName() override { return "usage.db"; }
  std::vector<Migration> getSchemaMigrations() override;

  // Opens a play period at `now`; no row is written until the first update.
  void beginTime(time_t now);
  // Writes the last update and closes the period.
  void endTime(time_t now);
  // Writes the open period's row (nothing while none is open).
  void updateTime(time_t now);
  // Updates the open row every `seconds` on the main thread's scheduler.
  void updateTimeWithInterval(float seconds);

  // Seconds recorded for today before the open period began (also kept).
  int32_t loadTodaysUsedSeconds(time_t now);
  int32_t getTodaysUsedSeconds(time_t now) const;
  // True when today's seconds exceed the limit.
  bool isTimeOver(int32_t limitSeconds, time_t now) const;
  // Whether the local date of now (0: the system clock) is not the open period's.
  bool isDayChanged(time_t now) const;
  // Whole days from the first recorded date to today (0: the system clock's date).
  int32_t getUsedDay(time_t now);
  static int32_t daysBetween(int32_t firstDate, int32_t secondDate);

  // Usage-log entries of unsent periods of days before today, oldest first, at
  // most `limit`; every unsent row up to the last one handed over is marked sent.
  std::vector<picojson::value> getUsageLogs(time_t now, int limit);
  // A new period from now, with nothing counted yet today.
  void resetToday(time_t now);

  bool insertTeacherToken(const std::string& token);
  bool hasTeacherToken(const std::string& token);
  void clearTeacherToken();

  int64_t getBeginAt() const { return beginAt; }
  int32_t getBeginDate() const { return beginDate; }
  int32_t getTodaySeconds() const { return todaySeconds; }

 private:
  PEUsageManager() = default;

  int64_t beginAt = 0;
  int32_t beginDate = 0;
  int32_t todaySeconds = 0;
};
