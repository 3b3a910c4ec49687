#include "projects/PEDatabase.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Sqlite.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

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

// The files SQLite keeps beside a database while it writes.
constexpr const char* kSideFiles[] = {"-wal", "-journal", "-shm"};

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// A name beside the damaged file that no other file has yet.
std::string asideName(const std::string& path) {
  const std::string stem = path + ".damaged-" + formatDateTime(0);
  std::string aside = stem;
  for (int n = 2; exists(aside) || exists(aside + "-wal") || exists(aside + "-journal"); ++n) {
    aside = stem + "-" + std::to_string(n);
  }
  return aside;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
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
  // A journal without its database belongs to none: replayed into a new file
  // it would make that one garbage.
  if (!exists(path)) {
    for (const char* side : kSideFiles) std::filesystem::remove(path + side, ignored);
  }
  if (!openFile(path)) return false;
  if (isDamaged()) {
    // What cannot be read is kept for the user under a name of its own, and
    // the store starts again empty: its owner rebuilds the rows from the
    // files they index. Rows read from the damaged file could only mislead.
    close();
    damagedCopy_ = setAside(path);
    if (damagedCopy_.empty() || !openFile(path)) {
      close();
      return false;
    }
  }
  useDurableJournal();
  if (!migrateSchema()) PELog("migration failed");
  return true;
}

bool PEDatabase::openFile(const std::string& path) {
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
  return true;
}

bool PEDatabase::isDamaged() {
  std::string verdict;
  sqlite3_stmt* statement = nullptr;
  int code = sqlite().sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
  if (code == SQLITE_OK) {
    code = sqlite().sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      const unsigned char* text = sqlite().sqlite3_column_text(statement, 0);
      verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
  }
  sqlite().sqlite3_finalize(statement);
  if (code == SQLITE_ROW && verdict == "ok") return false;
  // Only a file that is no database, or one whose pages do not hold together,
  // is damaged; a busy, locked or unreadable file is not.
  const int primary = code & 0xff;
  if (code == SQLITE_ROW || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
    PELog("%s: damaged (%s)", getFileName().c_str(),
          code == SQLITE_ROW ? verdict.c_str() : sqlite().sqlite3_errstr(code));
    return true;
  }
  return false;
}

std::string PEDatabase::setAside(const std::string& path) {
  const std::string aside = asideName(path);
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    PELog("%s: the damaged file could not be set aside", getFileName().c_str());
    return "";
  }
  // Its journals go with it; the shared-memory index is rebuilt from a journal.
  std::error_code ignored;
  for (const char* side : kSideFiles) {
    const std::string from = path + side;
    if (!exists(from)) continue;
    if (std::string(side) == "-shm" || std::rename(from.c_str(), (aside + side).c_str()) != 0) {
      std::filesystem::remove(from, ignored);
    }
  }
  platform::syncFolder(folderOf(path));
  PELog("%s: set aside as %s; the store starts anew", getFileName().c_str(), aside.c_str());
  return aside;
}

void PEDatabase::useDurableJournal() {
  // Written ahead and synced at every commit: a killed process or a power cut
  // leaves the last committed state, never a half-written one.
  query("open", "PRAGMA journal_mode=WAL", nullptr, [](sqlite3_stmt*) { return true; });
  query("open", "PRAGMA synchronous=FULL", nullptr, nullptr);
}

bool PEDatabase::answers() {
  return query("answers", "SELECT count(*) FROM sqlite_master", nullptr, [](sqlite3_stmt*) { return true; });
}

bool PEDatabase::checkpoint() {
  // Everything the journal holds goes into the file itself, so that a copy of
  // the file alone is whole.
  return query("checkpoint", "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, [](sqlite3_stmt*) { return true; });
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
