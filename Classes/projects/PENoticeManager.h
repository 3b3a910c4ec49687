// The server's notices with a read mark each, in "notices.db".
#pragma once

#include <picojson.h>

#include <string>
#include <vector>

#include "projects/PEDatabase.h"

// For whom a notice is meant; the application only shows target 0.
enum PENoticeTarget : int { PENoticeTargetAll = 0 };

class PENoticeManager : public PEDatabase {
 public:
  struct Notice {
    std::string title;
    std::string body;
    int read = 0;
  };

  // Null when the file cannot be opened.
  static PENoticeManager* create(const std::string& folder);

  std::string getFileName() override { return "notices.db"; }
  std::vector<Migration> getSchemaMigrations() override;

  // The latest update time stored, at least 1.
  int getLastNoticed();
  // A language other than "en" or "ja" means the current language.
  std::vector<Notice> getNotices(PENoticeTarget target, const std::string& language);
  int countNoticeById(int id);
  int countNotices(PENoticeTarget target, const std::string& language);
  int countUnread(PENoticeTarget target, const std::string& language);
  bool readAll(PENoticeTarget target);

  bool insertNotice(const picojson::object& notice);
  // A changed notice counts as unread again.
  bool updateNotice(const picojson::object& notice);
  // False, writing nothing, when the notice has no text "id".
  bool insertOrUpdateNotice(const picojson::object& notice);
  void setNotices(const picojson::array& notices);

 private:
  PENoticeManager() = default;
};
