// The base of every local SQLite store: one connection to one file, dated
// schema migrations applied in one transaction, and single statements run with
// a binder and a row reader.
//
// One connection may serve several threads. A transaction covers every
// statement on the connection, so the store's lock is held from
// beginTransaction to endTransaction: other threads wait for it to end instead
// of having their statements committed or rolled back with it.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PEDatabase {
 public:
  // A dated change of the schema; versions are compared as stored text.
  struct Migration {
    std::string version;
    std::vector<std::string> up;
    std::vector<std::string> down;
  };

  using Binder = std::function<void(sqlite3_stmt*)>;
  using Reader = std::function<bool(sqlite3_stmt*)>;

  PEDatabase() = default;
  PEDatabase(const PEDatabase&) = delete;
  PEDatabase& operator=(const PEDatabase&) = delete;
  virtual ~PEDatabase();

  virtual std::string getFileName() = 0;
  virtual std::vector<Migration> getSchemaMigrations() = 0;
  virtual void onMigrated(const std::string& version);

  // Opens (creating the folder and file) and migrates. False only when the file
  // cannot be opened; a failed migration leaves the store open with its old schema.
  // A file that is no database or fails its integrity check is renamed aside
  // (kept for the user) and the store opens on a new, empty file; false when
  // it cannot be set aside.
  bool open(const std::string& folder);
  void close();
  // Whether the file this connection opened has been deleted, renamed or
  // replaced since: what is written through the connection then reaches no
  // file anyone will open again.
  bool isFileGone();
  // Where the damaged file found at the open was set aside; empty when the
  // file was sound.
  const std::string& getDamagedCopy() const { return damagedCopy_; }
  // Whether the store runs statements at all: false when it never opened or
  // its file can no longer be read.
  bool answers();
  // Moves what the write-ahead journal holds into the file itself, so that a
  // copy of the file alone (an archive of the user's folder) is whole.
  bool checkpoint();

  // Runs one statement. A reader returning true stops reading rows.
  bool query(const char* logName, const std::string& sql, const Binder& binder, const Reader& reader);

  // Bracket a group of statements; the thread that begins must end.
  void beginTransaction(const char* logName);
  void endTransaction(const char* logName, bool commit);

  bool migrateSchema();
  // Undoes the newest `count` applied migrations; false when it had to roll back.
  bool rollbackSchema(int count);

  const std::string& getFolder() const { return folder; }

  static void bindInteger(sqlite3_stmt* statement, int index, int value);
  static void bindInteger64(sqlite3_stmt* statement, int index, int64_t value);
  // SQLite copies the text, so temporaries may be bound.
  static void bindString(sqlite3_stmt* statement, int index, const std::string& value);
  static int columnInteger(sqlite3_stmt* statement, int column);
  static int64_t columnInteger64(sqlite3_stmt* statement, int column);
  // SQL NULL reads as the empty text.
  static std::string columnString(sqlite3_stmt* statement, int column);

 protected:
  // Opens a store just made by a create; destroys it and returns null when its
  // file cannot be opened.
  template <class Store>
  static Store* openNew(Store* store, const std::string& path) {
    if (store->open(path)) return store;
    delete store;
    return nullptr;
  }

  sqlite3* db = nullptr;
  std::string folder;

 private:
  bool openFile(const std::string& path);
  bool isDamaged();
  std::string setAside(const std::string& path);
  void useDurableJournal();

  std::string damagedCopy_;
  std::recursive_mutex mutex_;
  std::thread::id transactionOwner_;
  int transactionDepth_ = 0;
};
