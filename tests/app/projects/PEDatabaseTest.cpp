/*
 * Drives PEDatabase through a small subclass with migrations of the test's choice, on real SQLite
 * files in a temporary folder. Most checks read the file back through readColumn and
 * storedVersions instead of the store, so they see what was committed. Tests that open a file
 * twice end the first store before making the second, since the connection lives as long as the
 * store. The cases run from migrations and rollbacks through damaged files and the write-ahead
 * journal to statements, threads and a process killed in a transaction.
 */
#include "projects/PEDatabase.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "app/projects/DatabaseFiles.h"
#include "app/utils/SystemLogCapture.h"
#include "support/TestEnvironment.h"
#include "utils/PELog.h"

namespace {

using projectstest::readColumn;
using projectstest::storedVersions;

// A store whose migrations the test chooses; it counts the migration hook.
class TestStore : public PEDatabase {
 public:
  explicit TestStore(std::vector<Migration> migrations) : migrations_(std::move(migrations)) {}
  // path() and the names expected of damaged copies are built on this name, so they change
  // together.
  std::string getFileName() override { return "test.db"; }
  std::vector<Migration> getSchemaMigrations() override { return migrations_; }
  void onMigrated(const std::string& version) override { migrated.push_back(version); }

  // Versions in the order the hook reported them. Each store starts with an empty list, so after a
  // reopening it shows that opening's migrations alone.
  std::vector<std::string> migrated;

 private:
  std::vector<Migration> migrations_;
};

// Versions run from 20160711000000 to 20160715000000, so their order as text is the order of the
// list. With thirdFails the third statement has an unclosed parenthesis, which SQLite rejects
// after two migrations have already run.
std::vector<PEDatabase::Migration> fiveMigrations(bool thirdFails) {
  std::vector<PEDatabase::Migration> list;
  for (int i = 1; i <= 5; ++i) {
    std::string table = "t" + std::to_string(i);
    std::string up = (i == 3 && thirdFails) ? "CREATE TABLE t3 (broken" : "CREATE TABLE " + table + " (v INTEGER)";
    list.push_back({"2016071" + std::to_string(i) + "000000", {up}, {"DROP TABLE " + table}});
  }
  return list;
}

class PEDatabaseTest : public ::testing::Test {
 protected:
  // Tests look for messages in the captured log, so logging must be on before a store opens. The
  // switch outlives the fixture, hence the reset in TearDown.
  void SetUp() override { PELog_SetEnabled(true); }
  void TearDown() override { PELog_SetEnabled(false); }

  std::unique_ptr<TestStore> openStore(std::vector<PEDatabase::Migration> migrations) {
    auto store = std::make_unique<TestStore>(std::move(migrations));
    // open() returns true even when a migration fails, so this holds for the broken list as well.
    // Tests that expect open() to fail make their store themselves.
    EXPECT_TRUE(store->open(folder));
    return store;
  }

  std::string path() const { return folder + "/test.db"; }

  halcytest::SystemLogCapture log;
  // Neither "nested" nor "folder" exists yet: opening a store has to create the whole path. Tests
  // that put a file there first create the folders on their own.
  std::string folder = halcytest::makeTemporaryFolder("db") + "nested/folder";
};

TEST_F(PEDatabaseTest, ReopeningAnUpToDateFileRunsNoMigration) {
  std::vector<PEDatabase::Migration> migrations = {
      {"20160713000000", {"CREATE TABLE a (v INTEGER)", "CREATE INDEX a_v on a(v)"}, {"DROP TABLE a"}},
      {"2017120900000", {"CREATE TABLE b (v INTEGER)"}, {"DROP TABLE b"}},
      {"20171209000000", {"CREATE TABLE c (v INTEGER)"}, {"DROP TABLE c"}},
  };
  auto store = openStore(migrations);
  // The hook runs once per statement, so the two-statement migration counts twice.
  EXPECT_EQ(store->migrated,
            (std::vector<std::string>{"20160713000000", "20160713000000", "2017120900000", "20171209000000"}));
  // Closes the first connection, so the second store has to learn from the file which versions
  // were applied.
  store.reset();

  auto reopened = openStore(migrations);
  EXPECT_TRUE(reopened->migrated.empty());
  EXPECT_EQ(storedVersions(path()), (std::vector<std::string>{"20160713000000", "2017120900000", "20171209000000"}));
}

TEST_F(PEDatabaseTest, AnEmptyListStillCreatesTheVersionTable) {
  auto store = openStore({});
  EXPECT_TRUE(store->migrated.empty());
  EXPECT_TRUE(storedVersions(path()).empty());
  // Reading no versions could also mean that the table is missing, so its presence is checked
  // separately.
  EXPECT_EQ(readColumn(path(), "SELECT count(*) FROM sqlite_master WHERE name = 'schema_migrations'"),
            std::vector<std::string>{"1"});
}

TEST_F(PEDatabaseTest, AFailedMigrationUndoesTheWholeRunAndIsRetriedNextOpen) {
  auto store = openStore(fiveMigrations(true));
  EXPECT_NE(store->migrated.size(), 0u);  // the first two ran before the failure
  EXPECT_NE(log.text().find("migration failed"), std::string::npos);
  store.reset();
  // One transaction covers the run: versions one and two succeeded, yet they disappear together
  // with the third.
  EXPECT_TRUE(storedVersions(path()).empty());
  EXPECT_EQ(readColumn(path(), "SELECT count(*) FROM sqlite_master WHERE name LIKE 't%'"),
            std::vector<std::string>{"0"});

  auto retried = openStore(fiveMigrations(false));
  // Five, not three: after the undo the retry starts again from the first version.
  EXPECT_EQ(retried->migrated.size(), 5u);
  EXPECT_EQ(storedVersions(path()).size(), 5u);
}

TEST_F(PEDatabaseTest, AVersionNoLongerListedIsIgnoredAndVersionsCompareAsText) {
  // The returned store is a temporary that ends with this statement, so the file is closed before
  // the next opening.
  openStore({{"2017120900000", {"CREATE TABLE a (v INTEGER)"}, {"DROP TABLE a"}},
             {"20100101000000", {"CREATE TABLE gone (v INTEGER)"}, {"DROP TABLE gone"}}});
  // The 14-digit version made of the same digits and a zero is a different one.
  auto store = openStore({{"2017120900000", {"CREATE TABLE a (v INTEGER)"}, {"DROP TABLE a"}},
                          {"20171209000000", {"CREATE TABLE b (v INTEGER)"}, {"DROP TABLE b"}}});
  EXPECT_EQ(store->migrated, std::vector<std::string>{"20171209000000"});
  // The versions stand in the order they were applied; sorted as text, the one from 2010 would
  // come first.
  EXPECT_EQ(storedVersions(path()),
            (std::vector<std::string>{"2017120900000", "20100101000000", "20171209000000"}));
  // The unlisted version is passed over, not counted.
  EXPECT_TRUE(store->rollbackSchema(2));
  // Rolling back two removed 20171209000000 and 2017120900000. The unlisted version lay between
  // them and stays, as its undo statements are no longer known to the store.
  EXPECT_EQ(storedVersions(path()), std::vector<std::string>{"20100101000000"});
}

// A sound database made by a connection of the test's own, with rows enough
// to span many pages.
void writeSoundDatabase(const std::string& path) {
  // 2000 rows of 200 characters make about 400 KB, or some 100 pages of 4096 bytes, and the index
  // holds the texts once more. Damage in the middle or a cut at half the size is thus sure to hit
  // used pages.
  ASSERT_TRUE(projectstest::execute(
      path,
      "CREATE TABLE filler (v TEXT);"
      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
      "INSERT INTO filler (v) SELECT printf('%0200d', x) FROM c;"
      "CREATE INDEX filler_v ON filler(v);"));
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take every byte, whitespace included, so two results can be compared
  // byte for byte.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> damagedCopiesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".damaged-") != std::string::npos) names.push_back(name);
  }
  return names;
}

TEST_F(PEDatabaseTest, ADamagedFileIsSetAsideAndTheStoreStartsAnew) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"garbage, \"file is not a database\"",
       [](const std::string& path) { std::ofstream(path, std::ios::binary) << std::string(4096, 'x'); }},
      {"a database whose pages were overwritten",
       [](const std::string& path) {
         writeSoundDatabase(path);
         // Opened for reading as well as writing, because opening for output alone would empty the
         // file first.
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         // Overwrites bytes 12288 to 45055, which is eight pages after the first three. The header
         // on the first page stays intact, so the file still passes for a database at first sight.
         file.seekp(3 * 4096);
         file << std::string(8 * 4096, '\xff');
       }},
      {"a database cut short",
       [](const std::string& path) {
         writeSoundDatabase(path);
         // The header still gives the old number of pages, twice what the file now holds.
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts in an empty folder, so the one copy counted below is its own.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    c.damage(path());
    // Read before the opening, which moves the file away and puts a new one at this path.
    const std::string damaged = readBytes(path());
    // The log runs on through all the cases, so only the increase by one counts.
    const size_t reported = log.count("test.db: damaged");

    auto store = std::make_unique<TestStore>(fiveMigrations(false));
    ASSERT_TRUE(store->open(folder));
    // The damaged file is kept whole beside the new one, for the user.
    const std::vector<std::string> copies = damagedCopiesIn(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(store->getDamagedCopy(), folder + "/" + copies[0]);
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(copies[0].rfind("test.db.damaged-", 0), 0u) << copies[0];
    EXPECT_EQ(readBytes(store->getDamagedCopy()), damaged);
    EXPECT_EQ(log.count("test.db: damaged"), reported + 1) << log.text();
    EXPECT_EQ(log.count("migration failed"), 0u) << log.text();
    // The new file is a sound store with every migration.
    EXPECT_EQ(store->migrated.size(), 5u);
    // t5 comes from the last migration, so the insert works only if the whole list ran in the new
    // file.
    EXPECT_TRUE(store->query("probe", "INSERT INTO t5 (v) VALUES (1)", nullptr, nullptr));
  }
}

TEST_F(PEDatabaseTest, ASoundFileIsNeverSetAside) {
  std::filesystem::create_directories(folder);
  writeSoundDatabase(path());
  // The first opening migrates a database it did not create, the second finds it up to date.
  // Neither may take it for damaged.
  for (int open = 0; open < 2; ++open) {
    auto store = openStore(fiveMigrations(false));
    EXPECT_EQ(store->getDamagedCopy(), "");
  }
  EXPECT_TRUE(damagedCopiesIn(folder).empty());
  EXPECT_EQ(readColumn(path(), "SELECT count(*) FROM filler"), std::vector<std::string>{"2000"});
}

TEST_F(PEDatabaseTest, ADamagedFileThatCannotBeSetAsideIsNotUsed) {
  if (::geteuid() == 0) GTEST_SKIP() << "root renames in a read-only folder";
  std::filesystem::create_directories(folder);
  std::ofstream(path(), std::ios::binary) << std::string(4096, 'x');
  // Renaming needs write permission on the folder, so without it the damaged file cannot be moved
  // away.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto store = std::make_unique<TestStore>(fiveMigrations(false));
  const bool opened = store->open(folder);
  // Given back before any check, so that the file can be read and the folder removed whatever the
  // outcome.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  EXPECT_FALSE(opened) << "a store that would answer from garbage is no store";
  EXPECT_EQ(readBytes(path()), std::string(4096, 'x'));
}

TEST_F(PEDatabaseTest, TheJournalIsWrittenAheadAndSyncedAtEveryCommit) {
  auto store = openStore(fiveMigrations(false));
  std::string mode;
  // A value the checks below refuse, so a callback that never ran cannot pass.
  int synchronous = -1;
  // These settings are read through the store because synchronous belongs to a connection; another
  // connection would report its own value.
  store->query("probe", "PRAGMA journal_mode", nullptr, [&](sqlite3_stmt* s) {
    mode = PEDatabase::columnString(s, 0);
    return true;
  });
  store->query("probe", "PRAGMA synchronous", nullptr, [&](sqlite3_stmt* s) {
    synchronous = PEDatabase::columnInteger(s, 0);
    return true;
  });
  EXPECT_EQ(mode, "wal");
  // NORMAL (1) or FULL (2): a power cut keeps the file whole.
  EXPECT_TRUE(synchronous == 1 || synchronous == 2) << synchronous;
  // The mode is the file's own: another connection finds it too.
  EXPECT_EQ(readColumn(path(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(PEDatabaseTest, ACheckpointLeavesTheFileAloneWhole) {
  auto store = openStore({{"20160713000000", {"CREATE TABLE k (v INTEGER)"}, {"DROP TABLE k"}}});
  ASSERT_TRUE(store->query("fill", "INSERT INTO k (v) VALUES (7)", nullptr, nullptr));
  // In write-ahead mode a committed row may still be only in the -wal file. The checkpoint moves
  // it into the database file.
  ASSERT_TRUE(store->checkpoint());
  // A copy of the file alone, as an archive of the user's folder takes it.
  const std::string copy = halcytest::makeTemporaryFolder("dbcopy") + "copy.db";
  // Copied while the store is open, since closing the last connection would checkpoint by itself
  // and hide a checkpoint() that did nothing.
  std::filesystem::copy_file(path(), copy);
  EXPECT_EQ(readColumn(copy, "SELECT v FROM k"), std::vector<std::string>{"7"});
}

TEST_F(PEDatabaseTest, AJournalWithoutItsDatabaseIsNotReplayedIntoANewOne) {
  std::vector<PEDatabase::Migration> migrations = {
      {"20160713000000", {"CREATE TABLE k (v INTEGER)"}, {"DROP TABLE k"}}};
  const std::string kept = halcytest::makeTemporaryFolder("dbkept");
  {
    auto store = openStore(migrations);
    ASSERT_TRUE(store->query("fill", "INSERT INTO k (v) VALUES (1)", nullptr, nullptr));
    // The journal as a killed process leaves it, before the connection ends.
    std::filesystem::copy_file(path() + "-wal", kept + "wal");
  }
  // The database goes (by hand, or a cleaning tool) and its journal stays.
  std::filesystem::remove(path());
  // Put back under the name where SQLite looks for the journal of a database at this path.
  std::filesystem::copy_file(kept + "wal", path() + "-wal");
  auto store = openStore(migrations);
  EXPECT_EQ(store->getDamagedCopy(), "");
  // The table comes from the migration in the new file; a count of 1 would mean the old journal
  // had been replayed.
  EXPECT_EQ(readColumn(path(), "SELECT count(*) FROM k"), std::vector<std::string>{"0"});
}

TEST_F(PEDatabaseTest, AFolderThatCannotHoldTheFileFailsTheOpen) {
  std::filesystem::create_directories(folder + "/test.db/inside");  // a folder where the file should be
  auto store = std::make_unique<TestStore>(fiveMigrations(false));
  EXPECT_FALSE(store->open(folder));
  EXPECT_NE(log.text().find("open: status="), std::string::npos);
}

TEST_F(PEDatabaseTest, QueryReportsRowsStopsEarlyAndFailsOnEmptySql) {
  auto store = openStore({{"20160713000000", {"CREATE TABLE n (v INTEGER)"}, {"DROP TABLE n"}}});
  ASSERT_TRUE(store->query("fill", "INSERT INTO n (v) VALUES (1),(2),(3)", nullptr, nullptr));

  struct Case {
    const char* sql;
    // The value the row callback returns: true ends the reading, false asks for the next row.
    // Stopping early still counts as success.
    bool stopAtFirst;
    bool expected;
    int rowsRead;
  };
  const Case cases[] = {
      {"SELECT v FROM n WHERE v > 10", false, true, 0},
      {"SELECT v FROM n ORDER BY v", true, true, 1},
      {"SELECT v FROM n ORDER BY v", false, true, 3},
      {"", false, false, 0},
      {"SELECT nothing FROM nowhere", false, false, 0},
  };
  for (const Case& c : cases) {
    int rows = 0;
    bool result = store->query("probe", c.sql, nullptr, [&](sqlite3_stmt*) {
      ++rows;
      return c.stopAtFirst;
    });
    EXPECT_EQ(result, c.expected) << c.sql;
    EXPECT_EQ(rows, c.rowsRead) << c.sql;
  }
  // 21 is SQLITE_MISUSE. SQLite prepares empty text without an error but yields no statement, so
  // the failure needs a case of its own.
  EXPECT_NE(log.text().find("probe: err=21("), std::string::npos);
}

TEST_F(PEDatabaseTest, BindersCopyTextsAndCarry64BitValuesAndNullsReadEmpty) {
  auto store = openStore({{"20160713000000", {"CREATE TABLE v (t TEXT, n INTEGER, z TEXT)"}, {"DROP TABLE v"}}});
  // 2^40 + 7 does not fit in 32 bits; cut down to them it would read back as 7.
  const int64_t wide = (int64_t{1} << 40) + 7;
  // The texts are temporaries gone before the statement steps: SQLite must hold copies.
  ASSERT_TRUE(store->query(
      "insert", "INSERT INTO v (t, n) VALUES (?, ?)",
      [&](sqlite3_stmt* statement) {
        // 303 bytes, too long to be stored inside the string object, so the text sits on the heap
        // and is freed at the end of this line.
        PEDatabase::bindString(statement, 1, std::string(300, 'a') + "\xE3\x81\x82");
        std::string scratch(300, 'b');  // reuses the freed memory if the text was not copied
        // scratch.size() - 300 is 0, so the bound value is still wide; the sum just makes use of
        // scratch.
        PEDatabase::bindInteger64(statement, 2, wide + static_cast<int64_t>(scratch.size() - 300));
      },
      nullptr));
  std::string text;
  int64_t number = 0;
  // The insert leaves z out, so the column is NULL. Starting from "unset" shows that the empty
  // text came from columnString.
  std::string missing = "unset";
  store->query("select", "SELECT t, n, z FROM v", nullptr, [&](sqlite3_stmt* statement) {
    text = PEDatabase::columnString(statement, 0);
    number = PEDatabase::columnInteger64(statement, 1);
    missing = PEDatabase::columnString(statement, 2);
    return true;
  });
  EXPECT_EQ(text, std::string(300, 'a') + "\xE3\x81\x82");
  EXPECT_EQ(number, wide);
  EXPECT_EQ(missing, "");
}

TEST_F(PEDatabaseTest, RollbackUndoesTheNewestVersionsInOneTransaction) {
  std::vector<PEDatabase::Migration> migrations = {
      {"20160711000000", {"CREATE TABLE t1 (v INTEGER)"}, {"DROP TABLE t1"}},
      {"20160712000000", {"CREATE TABLE t2 (v INTEGER)"}, {"DROP TABLE t2"}},
      {"20160713000000", {"CREATE TABLE t3 (v INTEGER)"}, {"DROP TABLE t3"}},
  };
  auto store = openStore(migrations);
  EXPECT_TRUE(store->rollbackSchema(2));
  EXPECT_EQ(storedVersions(path()), std::vector<std::string>{"20160711000000"});
  // In LIKE the underscore stands for exactly one character, so this finds t1 to t3 and not
  // schema_migrations.
  EXPECT_EQ(readColumn(path(), "SELECT name FROM sqlite_master WHERE name LIKE 't_' ORDER BY name"),
            std::vector<std::string>{"t1"});
}

TEST_F(PEDatabaseTest, ARollbackThatCannotBeUndoneReportsFailureAndChangesNothing) {
  // The second migration's undo is empty text, which fails as empty SQL does in query(). The DROP
  // of the first one is valid, but it must not take effect on its own.
  auto store = openStore({{"20160711000000", {"CREATE TABLE t1 (v INTEGER)"}, {"DROP TABLE t1"}},
                          {"20160712000000", {"ALTER TABLE t1 ADD COLUMN w TEXT"}, {""}}});
  EXPECT_FALSE(store->rollbackSchema(2));
  EXPECT_EQ(storedVersions(path()), (std::vector<std::string>{"20160711000000", "20160712000000"}));
  EXPECT_EQ(readColumn(path(), "SELECT count(*) FROM sqlite_master WHERE name = 't1'"), std::vector<std::string>{"1"});
}

TEST_F(PEDatabaseTest, AnotherThreadsStatementWaitsForTheTransactionToEnd) {
  auto store = openStore({{"20160713000000", {"CREATE TABLE r (who TEXT)"}, {"DROP TABLE r"}}});
  auto insert = [&](const std::string& who) {
    return store->query(
        "insert", "INSERT INTO r (who) VALUES (?)", [&](sqlite3_stmt* s) { PEDatabase::bindString(s, 1, who); },
        nullptr);
  };

  store->beginTransaction("test");
  // The thread that began the transaction can go on using the store; only other threads have to
  // wait.
  ASSERT_TRUE(insert("main"));
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
  bool workerResult = false;
  std::thread worker([&] {
    // Runs before the mutex is taken. Waiting for the transaction with the mutex held would keep
    // the main thread from returning out of its timed wait.
    bool result = insert("worker");
    std::lock_guard<std::mutex> guard(mutex);
    workerResult = result;
    finished = true;
    changed.notify_all();
  });
  {
    // The worker's statement must wait for our transaction; give it a bounded
    // chance to slip in (it never may), then roll back.
    std::unique_lock<std::mutex> guard(mutex);
    EXPECT_FALSE(changed.wait_for(guard, std::chrono::milliseconds(300), [&] { return finished; }));
  }
  // Passing false rolls back, so the row "main" goes. This must come before the join: the worker
  // finishes only after the transaction has ended.
  store->endTransaction("test", false);
  worker.join();

  EXPECT_TRUE(workerResult);
  // The worker's row survives the rollback, which shows that it was not written as part of the
  // main thread's transaction.
  EXPECT_EQ(readColumn(path(), "SELECT who FROM r"), std::vector<std::string>{"worker"});
}

// Waits at most a few seconds for one byte on the pipe.
bool waitForByte(int fd) {
  pollfd entry{fd, POLLIN, 0};
  char byte = 0;
  // poll also reports a closed pipe; read then returns 0 and the result is false. A child that
  // ends early is thus noticed at once, provided the parent has closed its own writing end.
  return ::poll(&entry, 1, 10000) == 1 && ::read(fd, &byte, 1) == 1;
}

TEST_F(PEDatabaseTest, AProcessKilledInsideATransactionLeavesThePreviousContent) {
  std::vector<PEDatabase::Migration> migrations = {
      {"20160713000000", {"CREATE TABLE k (v INTEGER)"}, {"DROP TABLE k"}}};
  {
    // The block ends the parent's store before the fork, with the row 1 committed.
    auto store = openStore(migrations);
    ASSERT_TRUE(store->query("fill", "INSERT INTO k (v) VALUES (1)", nullptr, nullptr));
  }
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens a connection of its own: connections never cross a fork.
    TestStore store(migrations);
    store.open(folder);
    // A tiny page cache makes the transaction spill out of memory into the
    // journal before it commits.
    store.query("child", "PRAGMA cache_size = 2", nullptr, nullptr);
    store.beginTransaction("child");
    store.query("child", "DELETE FROM k", nullptr, nullptr);
    // Inserts 19999 rows, 2 to 20000, in place of the deleted one, far more than two cached pages
    // can hold.
    store.query("child",
                "WITH RECURSIVE c(x) AS (SELECT 2 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
                "INSERT INTO k (v) SELECT x FROM c",
                nullptr, nullptr);
    char byte = 1;
    // The byte tells the parent that the statements are done while the transaction is still open.
    // The child leaves through _exit, which skips the test framework's and the parent's clean-up
    // code.
    if (::write(pipeEnds[1], &byte, 1) != 1) ::_exit(2);
    ::pause();
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  bool reached = waitForByte(pipeEnds[0]);
  std::error_code ignored;
  // Measured before the store is reopened, as the recovery and closing that follow may shrink or
  // remove the journal.
  uintmax_t journalSize = std::filesystem::file_size(path() + "-wal", ignored);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeEnds[0]);
  // Checked only now, after the child has been killed and waited for, so a failure leaves no
  // process behind.
  ASSERT_TRUE(reached);
  // Ended by the signal, not by an exit of its own such as the one with code 2.
  EXPECT_TRUE(WIFSIGNALED(status));
  // The transaction had reached the disk: its pages wait in the journal,
  // never committed.
  EXPECT_GT(journalSize, 4u * 4096u) << "the new rows never left memory";

  auto reopened = openStore(migrations);
  std::vector<std::string> values;
  reopened->query("read", "SELECT v FROM k ORDER BY v", nullptr, [&](sqlite3_stmt* s) {
    values.push_back(PEDatabase::columnString(s, 0));
    return false;
  });
  // The committed row is back although the child had deleted it, and none of the child's rows are
  // there.
  EXPECT_EQ(values, std::vector<std::string>{"1"});
}

}  // namespace
