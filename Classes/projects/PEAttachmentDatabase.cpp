/*
 * Maps a nickname and an attachment title to a file path in one table, each operation being a
 * single statement run through PEDatabase::query. Only the path is kept; the files themselves are
 * not touched here.
 */
#include "projects/PEAttachmentDatabase.h"

PEAttachmentDatabase* PEAttachmentDatabase::create(const std::string& folder) {
  return openNew(new PEAttachmentDatabase(), folder);
}

std::vector<PEDatabase::Migration> PEAttachmentDatabase::getSchemaMigrations() {
  // A version already listed in schema_migrations is skipped, so a later change of the table needs
  // an entry with a new version. Each string holds one statement, as query prepares only the
  // first.
  return {{"20181004000000",
           {R"(
        CREATE TABLE IF NOT EXISTS attachments (
            nickname CHAR(255) NOT NULL DEFAULT '',
            title CHAR(255) NOT NULL DEFAULT '',
            path CHAR(255) NOT NULL DEFAULT '',
            PRIMARY KEY (nickname, title)
        )
        )"},
           {"DROP TABLE IF EXISTS attachments"}}};
}

bool PEAttachmentDatabase::clear() { return query("clear", "DELETE FROM attachments", nullptr, nullptr); }

// A second row for the same pair breaks the primary key; query logs that and returns false.
bool PEAttachmentDatabase::insertAttachment(const Attachment& attachment) {
  return query(
      "insertAttachment", "INSERT INTO attachments (nickname,title,path) VALUES(?,?,?)",
      [&](sqlite3_stmt* statement) {
        bindString(statement, 1, attachment.nickname);
        bindString(statement, 2, attachment.title);
        bindString(statement, 3, attachment.path);
      },
      nullptr);
}

PEAttachmentDatabase::Attachment PEAttachmentDatabase::findAttachment(const std::string& nickname,
                                                                      const std::string& title) {
  // Preset because query also returns true when no row matches, and the reader then never runs.
  Attachment attachment("", "", "");
  query(
      "findAttachment", "SELECT path FROM attachments WHERE nickname=? AND title=?",
      [&](sqlite3_stmt* statement) {
        bindString(statement, 1, nickname);
        bindString(statement, 2, title);
      },
      [&](sqlite3_stmt* statement) {
        attachment = Attachment(nickname, title, columnString(statement, 0));
        return true;
      });
  return attachment;
}

// True also when no row matches, since such an UPDATE still ends in SQLITE_DONE.
bool PEAttachmentDatabase::updateAttachment(const Attachment& attachment) {
  return query(
      "updateAttachment", "UPDATE attachments SET path=? WHERE nickname=? AND title=?",
      [&](sqlite3_stmt* statement) {
        // The path is bound first, following the placeholders of this statement.
        bindString(statement, 1, attachment.path);
        bindString(statement, 2, attachment.nickname);
        bindString(statement, 3, attachment.title);
      },
      nullptr);
}

int PEAttachmentDatabase::countAttachments() {
  // Stays 0 when the query fails, so 0 alone does not prove an empty table.
  int count = 0;
  query("countAttachments", "SELECT count(path) FROM attachments", nullptr, [&](sqlite3_stmt* statement) {
    count = columnInteger(statement, 0);
    return true;
  });
  return count;
}
