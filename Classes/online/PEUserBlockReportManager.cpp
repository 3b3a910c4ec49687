/*
 * Keeps blocked users in a local SQLite table and sends reports about users to the server. The
 * table's methods all go through the base's query, with one lambda binding the parameters and
 * another taking the rows. Username is the key by which rows are found, added and removed; the
 * nickname is only carried along for display. Reporting is separate from the table: it neither
 * reads nor changes it, so a reported user isn't blocked by that.
 */
#include "online/PEUserBlockReportManager.h"

#include <picojson.h>

#include "online/PEHttpRequest.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"

PEUserBlockReportManager* PEUserBlockReportManager::create(const std::string& folder) {
  return openNew(new PEUserBlockReportManager(), folder);
}

// Closing here, while the object is still whole, lets close reach this class's overrides; from the
// base destructor a virtual call would find only the base's own.
PEUserBlockReportManager::~PEUserBlockReportManager() { close(); }

std::vector<PEDatabase::Migration> PEUserBlockReportManager::getSchemaMigrations() {
  // The primary key allows one row per username. IF NOT EXISTS lets the step pass on a file that
  // already has the table.
  return {{"20170722000000",
           {"CREATE TABLE IF NOT EXISTS blocked_users (username CHAR(255) PRIMARY KEY, nickname CHAR(255) NOT NULL)"},
           {"DROP TABLE IF EXISTS blocked_users"}}};
}

void PEUserBlockReportManager::blockUser(const std::string& username, const std::string& nickname) {
  // Without this check a second insert of the same username would break the primary key.
  if (isBlockedUser(username)) return;
  query("blockUser", "INSERT INTO blocked_users (username,nickname) VALUES(?,?)",
        [&](sqlite3_stmt* statement) {
          bindString(statement, 1, username);
          bindString(statement, 2, nickname);
        },
        nullptr);
}

bool PEUserBlockReportManager::isBlockedUser(const std::string& username) {
  bool found = false;
  query(
      "isBlockedUser", "SELECT username FROM blocked_users WHERE username = ?",
      [&username](sqlite3_stmt* statement) { bindString(statement, 1, username); },
      [&found](sqlite3_stmt*) {
        found = true;
        return true;
      });
  return found;
}

void PEUserBlockReportManager::unblockUser(const std::string& username) {
  query(
      "unblockUser", "DELETE FROM blocked_users WHERE username = ?",
      [&username](sqlite3_stmt* statement) { bindString(statement, 1, username); }, nullptr);
}

int PEUserBlockReportManager::countBlockedUsers() {
  int count = 0;
  query("countBlockedUsers", "SELECT count(username) FROM blocked_users", nullptr,
        [&count](sqlite3_stmt* statement) {
          // An aggregate without GROUP BY gives exactly one row, 0 for an empty table.
          count = columnInteger(statement, 0);
          return true;
        });
  return count;
}

int PEUserBlockReportManager::getBlockedUsers(
    const std::function<void(const std::string& username, const std::string& nickname)>& fn) {
  int rows = 0;
  query("getBlockedUsers", "SELECT username,nickname FROM blocked_users", nullptr, [&](sqlite3_stmt* statement) {
    ++rows;
    if (fn) fn(columnString(statement, 0), columnString(statement, 1));
    // Returning false asks for the next row; the single-row lookups return true to stop after
    // their first.
    return false;
  });
  return rows;
}

// Numbers travel as text and optional members are left out rather than sent empty. With token "t",
// reason 3, project 15, no shared original and no comment, the result is
// {"project_id":"15","reason":"3","token":"t"}: picojson keeps members sorted by name.
std::string PEUserBlockReportManager::reportBody(const std::string& token, int reason, int projectId,
                                                 int originalProjectId, const std::string& comment) {
  picojson::object body;
  body["token"] = picojson::value(token);
  body["reason"] = picojson::value(std::to_string(reason));
  body["project_id"] = picojson::value(std::to_string(projectId));
  // Only a work of the server can be named as the original that was copied.
  if (PEProjectManager::isSharedProjectId(originalProjectId)) {
    body["original_project_id"] = picojson::value(std::to_string(originalProjectId));
  }
  if (!comment.empty()) body["comment"] = picojson::value(comment);
  return picojson::value(body).serialize();
}

void PEUserBlockReportManager::reportUser(const std::string& token, int reason, int projectId,
                                          int originalProjectId, const std::string& comment,
                                          const std::function<void(PEHttpResponse*)>& callback) {
  PEHttpRequest* request =
      PEHttpRequest::create(PEHttpRequest::POST, Settings::getInstance()->apiBaseUrl + "/api/v1/users/report");
  request->headers["content-type"] = "application/json; charset=utf-8";
  request->body = reportBody(token, reason, projectId, originalProjectId, comment);
  request->request(callback, 30);
}
