// SQLite's functions, loaded when the first local store is opened.
//
// Linked in, libsqlite3 binds some sixteen hundred symbols on every start,
// before any store is needed.
#pragma once

#include <sqlite3.h>

#include "platform/SharedLibrary.h"

// Every SQLite function the stores call.
// clang-format off
#define HALCY_SQLITE_FUNCTIONS(X) \
  X(sqlite3_open_v2) X(sqlite3_close) X(sqlite3_errmsg) X(sqlite3_errstr) X(sqlite3_file_control) \
  X(sqlite3_prepare_v2) X(sqlite3_step) X(sqlite3_finalize) X(sqlite3_bind_int) X(sqlite3_bind_int64) \
  X(sqlite3_bind_text) X(sqlite3_column_int) X(sqlite3_column_int64) X(sqlite3_column_text) \
  X(sqlite3_column_bytes)
// clang-format on

namespace platform {

struct SqliteFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "SQLite";
  static std::vector<std::string> libraries() { return {"libsqlite3.so.0"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_SQLITE_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const SqliteFunctions& sqlite() { return loadOnce<SqliteFunctions>(); }

}  // namespace platform
