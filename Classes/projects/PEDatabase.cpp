#include "projects/PEDatabase.h"

#include <filesystem>
#include <system_error>

#include "platform/Sqlite.h"
#include "utils/PELog.h"

using platform::sqlite;

namespace {

const char* const kMigrateLogName = "migrateSchema";
const char* const kRollbackLogName = "rollbackSchema";

bool has_schema_migrated(PEDatabase& database, const char* logName, const std::string& version) {
  bool found = false;
  database.query(
      logName, "SELECT version FROM schema_migrations WHERE version = ?",
      [&](sqlite3_stmt* statement) { PEDatabase::bindString(statement, 1, version); },
      [&](sqlite3_stmt*) {
        found = true;
        return true;
      });
  return found;
}

bool insert_schema_migrated(PEDatabase& database, const char* logName, const std::string& version) {
  return database.query(
      logName, "INSERT INTO schema_migrations (version) VALUES(?)",
      [&](sqlite3_stmt* statement) { PEDatabase::bindString(statement, 1, version); }, nullptr);
}

bool delete_schema_migrated(PEDatabase& database, const char* logName, const std::string& version) {
  return database.query(
      logName, "DELETE FROM schema_migrations WHERE version = ?",
      [&](sqlite3_stmt* statement) { PEDatabase::bindString(statement, 1, version); }, nullptr);
}

}  // namespace

PEDatabase::~PEDatabase() { close(); }

void PEDatabase::onMigrated(const std::string&) {}

bool PEDatabase::open(const std::string& folderPath) {
  std::error_code ignored;
  std::filesystem::create_directories(folderPath, ignored);
  folder = folderPath;
  std::string path = folder + "/" + getFileName();
  // Without SQLite no store opens; the loader has told why.
  if (!sqlite().loaded) return false;
  // Serialized mode is asked for explicitly: the connection is shared by threads
  // whatever threading mode the installed library defaults to.
  int status = sqlite().sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (status != SQLITE_OK) {
    PELog("%s: status=%d (%s)", "open", status,
          db != nullptr ? sqlite().sqlite3_errmsg(db) : sqlite().sqlite3_errstr(status));
    close();
    return false;
  }
  if (!migrateSchema()) PELog("migration failed");
  return true;
}

void PEDatabase::close() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (db != nullptr) {
    sqlite().sqlite3_close(db);
    db = nullptr;
  }
}

bool PEDatabase::isFileGone() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (db == nullptr) return false;
  int moved = 0;
  // SQLite compares the open file with what the path names now.
  if (sqlite().sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
  return moved != 0;
}

bool PEDatabase::query(const char* logName, const std::string& sql, const Binder& binder,
                       const Reader& reader) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // A store that never opened (SQLite missing, or its file unopenable) has no
  // connection to prepare on.
  if (db == nullptr) {
    PELog("%s: the store is not open", logName);
    return false;
  }
  sqlite3_stmt* statement = nullptr;
  int code = sqlite().sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
  if (code != SQLITE_OK) {
    PELog("%s: err=%d(%s)", logName, code, sqlite().sqlite3_errmsg(db));
  } else if (statement == nullptr) {
    // Empty SQL (or only a comment) prepares to nothing; stepping nothing is a misuse.
    code = SQLITE_MISUSE;
  } else {
    if (binder) binder(statement);
    while ((code = sqlite().sqlite3_step(statement)) == SQLITE_ROW) {
      if (reader && reader(statement)) {
        sqlite().sqlite3_finalize(statement);
        return true;
      }
    }
  }
  sqlite().sqlite3_finalize(statement);
  if (code == SQLITE_DONE) return true;
  PELog("%s: err=%d(%s)", logName, code, sqlite().sqlite3_errmsg(db));
  return false;
}

void PEDatabase::beginTransaction(const char* logName) {
  mutex_.lock();
  transactionOwner_ = std::this_thread::get_id();
  ++transactionDepth_;
  query(logName, "BEGIN TRANSACTION", nullptr, nullptr);
}

void PEDatabase::endTransaction(const char* logName, bool commit) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  query(logName, commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr);
  // Only the thread holding a transaction gives its lock back; a stray end
  // from elsewhere must not release a lock it does not own.
  if (transactionDepth_ > 0 && transactionOwner_ == std::this_thread::get_id()) {
    if (--transactionDepth_ == 0) transactionOwner_ = std::thread::id();
    mutex_.unlock();
  }
}

bool PEDatabase::migrateSchema() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!query(kMigrateLogName,
             "CREATE TABLE IF NOT EXISTS schema_migrations (version CHAR(255) UNIQUE NOT NULL)", nullptr,
             nullptr)) {
    return false;
  }
  query(kMigrateLogName, "BEGIN TRANSACTION", nullptr, nullptr);
  for (const Migration& migration : getSchemaMigrations()) {
    if (has_schema_migrated(*this, kMigrateLogName, migration.version)) continue;
    for (const std::string& statement : migration.up) {
      if (!query(kMigrateLogName, statement, nullptr, nullptr)) {
        query(kMigrateLogName, "ROLLBACK", nullptr, nullptr);
        return false;
      }
      onMigrated(migration.version);
    }
    if (!insert_schema_migrated(*this, kMigrateLogName, migration.version)) {
      query(kMigrateLogName, "ROLLBACK", nullptr, nullptr);
      return false;
    }
  }
  query(kMigrateLogName, "COMMIT", nullptr, nullptr);
  return true;
}

bool PEDatabase::rollbackSchema(int count) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  std::vector<Migration> migrations = getSchemaMigrations();
  std::vector<Migration> held;
  query(kRollbackLogName, "SELECT version FROM schema_migrations ORDER BY version DESC", nullptr,
        [&](sqlite3_stmt* statement) {
          std::string version = columnString(statement, 0);
          for (const Migration& migration : migrations) {
            if (migration.version == version) {
              held.push_back(migration);
              break;
            }
          }
          return static_cast<int>(held.size()) >= count;
        });
  query(kRollbackLogName, "BEGIN TRANSACTION", nullptr, nullptr);
  for (const Migration& migration : held) {
    for (const std::string& statement : migration.down) {
      if (!query(kRollbackLogName, statement, nullptr, nullptr)) {
        query(kRollbackLogName, "ROLLBACK", nullptr, nullptr);
        return false;
      }
    }
    if (!delete_schema_migrated(*this, kRollbackLogName, migration.version)) {
      query(kRollbackLogName, "ROLLBACK", nullptr, nullptr);
      return false;
    }
  }
  query(kRollbackLogName, "COMMIT", nullptr, nullptr);
  return true;
}

void PEDatabase::bindInteger(sqlite3_stmt* statement, int index, int value) {
  sqlite().sqlite3_bind_int(statement, index, value);
}

void PEDatabase::bindInteger64(sqlite3_stmt* statement, int index, int64_t value) {
  sqlite().sqlite3_bind_int64(statement, index, value);
}

void PEDatabase::bindString(sqlite3_stmt* statement, int index, const std::string& value) {
  sqlite().sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()),
                             SQLITE_TRANSIENT);
}

int PEDatabase::columnInteger(sqlite3_stmt* statement, int column) {
  return sqlite().sqlite3_column_int(statement, column);
}

int64_t PEDatabase::columnInteger64(sqlite3_stmt* statement, int column) {
  return sqlite().sqlite3_column_int64(statement, column);
}

std::string PEDatabase::columnString(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite().sqlite3_column_text(statement, column);
  if (text == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite().sqlite3_column_bytes(statement, column)));
}
