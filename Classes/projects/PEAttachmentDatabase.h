// Local copies of the files that block programs attached while offline, per
// local user and attachment name, in the shared "attachments.db".
#pragma once

#include <string>
#include <vector>

#include "projects/PEDatabase.h"

class PEAttachmentDatabase : public PEDatabase {
 public:
  struct Attachment {
    Attachment(std::string nickname, std::string title, std::string path)
        : nickname(std::move(nickname)), title(std::move(title)), path(std::move(path)) {}
    std::string nickname;
    std::string title;
    // Relative to the user's folder.
    std::string path;
  };

  // Null when the file cannot be opened.
  static PEAttachmentDatabase* create(const std::string& folder);

  std::string getFileName() override { return "attachments.db"; }
  std::vector<Migration> getSchemaMigrations() override;
  void onMigrated(const std::string&) override {}

  bool clear();
  // False for an existing (nickname, title).
  bool insertAttachment(const Attachment& attachment);
  // Three empty texts when there is no such row.
  Attachment findAttachment(const std::string& nickname, const std::string& title);
  bool updateAttachment(const Attachment& attachment);
  int countAttachments();

 private:
  PEAttachmentDatabase() = default;
};
