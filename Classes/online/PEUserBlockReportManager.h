// The authors a user has blocked, known by their report tokens.
//
// Stand-in: tokens are added by hand until the online services fill it from
// the server's block list.
#pragma once

#include <mutex>
#include <set>
#include <string>

class PEUserBlockReportManager {
 public:
  // True when the token belongs to a user that this user blocked.
  bool isBlockedUser(const std::string& reportToken) const;
  void addBlockedUser(const std::string& reportToken);

 private:
  mutable std::mutex mutex_;
  std::set<std::string> blocked_;
};
