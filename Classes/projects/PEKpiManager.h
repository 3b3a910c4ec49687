// The usage-log queue: entries wait in "kpi.db" until the server accepted them,
// and a repeating sender uploads the oldest ones in batches.
#pragma once

#include <picojson.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "projects/PEDatabase.h"

class PEKpiManager : public PEDatabase, public engine::Ref {
 public:
  // Autoreleased; null when the file cannot be opened.
  static PEKpiManager* create(const std::string& folder);
  ~PEKpiManager() override;

  std::string getFileName() override { return "kpi.db"; }
  std::vector<Migration> getSchemaMigrations() override;

  // True when stored; 0 when logging to the server is off.
  int enqueueLog(const std::string& json);
  int enqueueLog(const std::map<std::string, picojson::value>& object);
  // Adds "time_unix" (the application clock) unless given.
  int enqueueLog(const std::map<std::string, std::string>& fields);

  // Appends the oldest entries, oldest first; returns the highest id read (0: none).
  int peekLog(std::vector<picojson::value>& entries, int limit);
  void removeLogLessThanEqual(int id);
  int countLog();

  // One upload attempt of at most `limit` entries for the current user.
  void sendLog(int limit);
  // Sends now and then every `seconds`; a second call resets the period.
  void startWithInterval(float seconds);

 private:
  PEKpiManager() = default;
};
