// Reads and writes database files behind a store's back, through a connection
// of the test's own, so tests see what really reached the file.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace projectstest {

// Runs SQL on the file and returns column 0 of every row as text ("<null>" for NULL).
inline std::vector<std::string> readColumn(const std::string& path, const std::string& sql) {
  std::vector<std::string> values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        values.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "<null>");
      }
    } else {
      values.push_back(std::string("<error: ") + sqlite3_errmsg(db) + ">");
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return values;
}

inline std::vector<std::string> storedVersions(const std::string& path) {
  return readColumn(path, "SELECT version FROM schema_migrations ORDER BY rowid");
}

inline bool execute(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

}  // namespace projectstest
