// A local user: sign-in state, the log upload and the user's local stores.
//
// Stand-in: the sign-in state, lesson number, classroom and blocked authors are
// set by hand and the log upload goes to a handler that can be swapped, until
// the online services replace them with the sign-in reply and the HTTP upload.
// The store accessors are the real ones.
#pragma once

#include <picojson.h>

#include <functional>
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

  // Uploads a batch of usage-log entries; the callback runs once with the outcome.
  // Without online services every upload fails, so the entries stay queued.
  void sendLog(const std::vector<picojson::value>& entries, LogCallback callback);
  void setLogUploader(LogUploader uploader) { logUploader_ = std::move(uploader); }

  // The lesson level (1 until set).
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
