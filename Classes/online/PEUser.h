// A local user: sign-in state, role, settings, the log upload and the user's
// local stores.
//
// Stand-in: the sign-in state, role, lesson number, settings, classroom and
// blocked authors are set by hand and the log upload goes to a handler that can
// be swapped, until the online services replace them with the sign-in reply,
// the stored user and the HTTP upload. The store accessors are the real ones.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PEKpiManager;
class PENoticeManager;
class PEProjectManager;
class PEUserBlockReportManager;
class PEProductDatabase;
class PEAttachmentDatabase;

class PEUser {
 public:
  using LogCallback = std::function<void(bool success, const std::string& message)>;
  using LogUploader = std::function<void(const std::vector<picojson::value>& entries, LogCallback callback)>;

  explicit PEUser(std::string name);
  ~PEUser();
  PEUser(const PEUser&) = delete;
  PEUser& operator=(const PEUser&) = delete;

  const std::string& getName() const { return name_; }
  bool isSignedIn() const { return signedIn_; }
  void setSignedIn(bool signedIn) { signedIn_ = signedIn; }

  // 0 student, 1 teacher, 2 developer.
  int32_t getRole() const { return role_; }
  void setRole(int32_t role) { role_ = role; }
  // The user's own settings by key; "" when unset.
  std::string getSetting(const std::string& key) const;
  void setSetting(const std::string& key, const std::string& value) { settings_[key] = value; }
  // Whether the user may share works. Stand-in: the setting "allowSharing".
  bool getAllowSharing() const { return getSetting("allowSharing") == "1"; }
  // Value lists are offered once the user asked for them ("showVAList") or has
  // passed lesson 9.
  bool isValueListShown() const { return getSetting("showVAList") == "1" || lessonNo_ > 9; }
  // Whether captures go through the customised camera ("useCustomizedCamera").
  bool isUseCustomizedCamera() const { return getSetting("useCustomizedCamera") == "1"; }

  // Uploads a batch of usage-log entries; the callback runs once with the outcome.
  // Without online services every upload fails, so the entries stay queued.
  void sendLog(const std::vector<picojson::value>& entries, LogCallback callback);
  void setLogUploader(LogUploader uploader) { logUploader_ = std::move(uploader); }

  // The lesson the user has reached (1 until set).
  int getLessonNo() const { return lessonNo_; }
  void setLessonNo(int lessonNo) { lessonNo_ = lessonNo; }
  // The classroom of the sign-in; names the list file of "assignments".
  const std::string& getClassroomId() const { return classroomId_; }
  void setClassroomId(const std::string& id) { classroomId_ = id; }
  PEUserBlockReportManager* getBlockReportManager() { return blockReportManager_.get(); }

  // $XDG_DATA_HOME/<bundle>/users/<name>/userdata, the name made safe as a
  // folder name; the shared folder for the empty name.
  std::string getUserDataFolder() const;
  // The data root's "userdata", shared by every local user.
  static std::string getSharedUserDataFolder();

  // Opened on first use and kept; null when the file cannot be opened.
  PEKpiManager* getKpiManager();
  PENoticeManager* getNoticeManager();
  PEProductDatabase* getProductDatabase();
  PEAttachmentDatabase* getAttachmentDatabase();
  // The user's project service on the user's data folder.
  PEProjectManager* getProjectManager();

 private:
  std::string name_;
  bool signedIn_ = false;
  int32_t role_ = 0;
  std::map<std::string, std::string> settings_;
  LogUploader logUploader_;
  int lessonNo_ = 1;
  std::string classroomId_;
  std::unique_ptr<PEUserBlockReportManager> blockReportManager_;
  std::unique_ptr<PEProjectManager> projectManager_;
  PEKpiManager* kpiManager_ = nullptr;
  std::unique_ptr<PENoticeManager> noticeManager_;
  std::unique_ptr<PEProductDatabase> productDatabase_;
  std::unique_ptr<PEAttachmentDatabase> attachmentDatabase_;
};
