// The authors a user has blocked, in "user_block_report.db" (known by their
// report tokens, with the display name they had when blocked), and the abuse
// report of a shared work to the server.
//
// Main thread only, except isBlockedUser, which the loaders of work lists also
// call from the project service's workers: the base's lock serialises the
// connection.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "projects/PEDatabase.h"

class PEHttpResponse;

class PEUserBlockReportManager : public PEDatabase {
 public:
  // Null when the file cannot be opened.
  static PEUserBlockReportManager* create(const std::string& folder);
  ~PEUserBlockReportManager() override;

  std::string getFileName() override { return "user_block_report.db"; }
  std::vector<Migration> getSchemaMigrations() override;

  // Blocking an author already blocked keeps the first nickname.
  void blockUser(const std::string& username, const std::string& nickname);
  bool isBlockedUser(const std::string& username);
  void unblockUser(const std::string& username);
  int countBlockedUsers();
  // Calls fn (when set) per blocked author; returns the number of rows read.
  int getBlockedUsers(const std::function<void(const std::string& username, const std::string& nickname)>& fn);

  // Reason codes of a report.
  enum Reason : int { ReasonSpam = 1, ReasonAbuse = 2, ReasonPlagiarism = 3 };
  // Sends the report; the callback gets the response once, offline included (-1).
  void reportUser(const std::string& token, int reason, int projectId, int originalProjectId,
                  const std::string& comment, const std::function<void(PEHttpResponse*)>& callback);
  // The report's body: compact JSON, every value a text.
  static std::string reportBody(const std::string& token, int reason, int projectId, int originalProjectId,
                                const std::string& comment);

 private:
  PEUserBlockReportManager() = default;
};
