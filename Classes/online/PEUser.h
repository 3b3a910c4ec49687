// One child's local user on this installation: preferences and limits kept in
// the user's "settings.json", the role, what the application knows of the
// user's server accounts, and the user's local stores, opened on first use.
//
// The report token of each server is a credential: it lives in the platform's
// credential storage, never in "settings.json". The other tokens a server hands
// out are held in memory only.
//
// The log upload goes to a handler that can be swapped (the queue's tests use
// it). Main thread only, except the store accessors the project service's
// workers reach through the delegate.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Capture.h"

class PEKpiManager;
class PENoticeManager;
class PEProjectManager;
class PEUsageManager;
class PEUserBlockReportManager;
class PEProductDatabase;
class PEAttachmentDatabase;
class PEHttpRequest;
class PEHttpResponse;

// A movie listener from each sign-in until its sign-out is sent: the program
// editor's hints ask which movies the user has started.
class PEUser : public PEMovieDelegate {
 public:
  using SignInCallback =
      std::function<void(bool success, const std::string& appUrl, const std::string& error)>;
  using LogCallback = std::function<void(bool success, const std::string& message)>;
  using LogUploader = std::function<void(const std::vector<picojson::value>& entries, LogCallback callback)>;

  // One course work of the user's classroom, as the server lists it.
  struct CourseWork {
    std::string id;
    std::string title;
    std::string description;
    int32_t projectId = 0;
    std::string selector;
    std::string submissionId;
    // "CREATED", "RECLAIMED_BY_STUDENT", "TURNED_IN" or "RETURNED", as sent.
    std::string submissionState;
    std::string submissionUrl;
  };

  // Roles, in the numbering of the blocks' hide levels.
  enum Role : int32_t { RoleStudent = 0, RoleTeacher = 1, RoleDeveloper = 2 };

  // A user with the defaults, its settings file not read (see create).
  explicit PEUser(std::string name);
  ~PEUser() override;
  PEUser(const PEUser&) = delete;
  PEUser& operator=(const PEUser&) = delete;

  // A user with its settings file read.
  static std::unique_ptr<PEUser> create(const std::string& name);
  // Whether the data root's "users" has any entry.
  static bool hasAnyUser();
  // Whether a user folder of the name, trimmed of white space and ideographic
  // spaces, exists.
  static bool exists(const std::string& name);

  const std::string& getName() const { return name_; }

  // ---- The settings file. ----

  // $XDG_DATA_HOME/<bundle>/users/<name>/userdata, the name made safe as a
  // folder name; the shared folder for the empty name.
  std::string getUserDataFolder() const;
  std::string getUserDataPath() const { return getUserDataFolder(); }
  std::string getSettingsJsonPath() const { return getUserDataFolder() + "/settings.json"; }
  // The data root's "userdata", shared by every local user.
  static std::string getSharedUserDataFolder();
  // Reads "settings.json"; a missing or malformed file leaves the defaults.
  bool load();
  // Applies the text of a settings file (the part of load after reading it).
  void loadFromText(const std::string& text);
  // Writes the settings file; false when it could not be written. The values
  // stay in memory and go with the next save.
  bool save();
  // The error number of the last save when it could not write the file, or 0
  // (also once a later save wrote it); cleared by the call. The screens that
  // change settings ask it to tell the user.
  int takeSaveError();
  // The text save writes.
  std::string serialize() const;
  // Closes the stores that belong to a sign-in and forgets the sign-in state.
  void clear();
  // The play period ends when the application leaves the front and begins
  // again when it returns (only once the ledger has been opened).
  void onEnterBackground();
  void onEnterForeground();

  // ---- Limits and preferences; setters save when the value changed. ----

  // The parental limit when one is imposed, else the user's own (0: none).
  int32_t getTimeOverInSec() const;
  void setTimeOverInSec(int32_t seconds);
  void setTimeOverInMinutes(const std::string& minutes);
  // "Unlimited" (translated) or the limit in whole minutes.
  std::string getTimeOverText() const;
  bool isAllowSharing() const;
  void setAllowSharing(bool allow);
  bool isAllowTieUp() const;
  bool hasAllowTieUp() const { return allowTieUp_ >= 0; }
  void setAllowTieUp(int32_t allow);
  bool isUseCustomizedCamera() const { return useCustomizedCamera_; }
  void setUseCustomizedCamera(bool use);
  // The parental level when one is imposed, else the user's own.
  int getLessonNo() const;
  void setLessonNo(int lessonNo);
  // Value lists are offered once the user asked for them or has passed lesson 9.
  bool isShowVAList() const { return showVAList_ || lessonNo_ > 9; }
  void setShowVAList(bool show);
  bool isMakeLocalVariable() const { return makeLocalVariable_ || lessonNo_ > 998; }
  void setMakeLocalVariable(bool make);
  bool isAutoPopupRecommend() const { return autoPopupRecommend_; }
  void setAutoPopupRecommend(bool popup);
  int32_t getHomeAccessCount() const { return homeAccessCount_; }
  // Adds n, saves and returns the new count.
  int32_t addHomeAccessCount(int32_t n);
  int32_t getPerPageAssignments() const { return perPageAssignments_; }
  int32_t getPerPageMyWorks() const { return perPageMyWorks_; }
  int32_t getPerPageQuest() const { return perPageQuest_; }
  void setPerPageAssignments(int32_t count);
  void setPerPageMyWorks(int32_t count);
  void setPerPageQuest(int32_t count);
  const std::string& getNickname() const { return nickname_; }
  void setNickname(const std::string& nickname);
  // The parental app id, else the server's, else the one chosen here.
  std::string getAppId() const;
  // An empty id is ignored; otherwise stored, saved and given to the HTTP client.
  void setAppId(const std::string& appId);
  bool shouldUsePresignedPost(uint64_t size) const;
  bool canManageContestWorks() const { return false; }

  // ---- Role. ----

  int32_t getRole() const { return role_; }
  // The granted maximum, else the installation's "teacherMode".
  int32_t getMaxRole() const;
  // Ignored above the maximum role.
  void setRole(int32_t role);
  // Sets the role and the maximum together.
  void forceRole(int32_t role);

  // ---- Server values; server "" is the current API address. ----

  // True when the value changed; never saves.
  bool setServerValue(const std::string& key, const std::string& value, const std::string& server = "");
  std::string getServerValue(const std::string& key, const std::string& server = "") const;
  void setId(const std::string& id, const std::string& server = "") { setServerValue("id", id, server); }
  std::string getId(const std::string& server = "") const { return getServerValue("id", server); }
  bool setReportToken(const std::string& token, const std::string& server = "") {
    return setServerValue(kReportTokenKey, token, server);
  }
  std::string getReportToken(const std::string& server = "") const { return getServerValue(kReportTokenKey, server); }
  void setAnalysisLastUpdated(const std::string& value, const std::string& server = "");
  // "0" when there is none.
  std::string getAnalysisLastUpdated(const std::string& server = "") const;
  const picojson::object& getServerValues() const { return serverValues_; }
  // The server configuration of a sign-in reply, or of another reply's "app".
  void setServerConfig(const picojson::object& config);

  // The teacher grant of a sign-in reply: valid inside its window for this
  // device, application and server id, once; true when accepted.
  bool grantTeacher(const std::string& serverId, const picojson::object& grant, int64_t now, unsigned char mask);

  // ---- State held in memory. ----

  bool isSignedIn() const { return signedIn_; }
  // Signed in and allowed to share: what every sharing step asks first.
  bool canShare() const { return isSignedIn() && isAllowSharing(); }
  void setSignedIn(bool signedIn) { signedIn_ = signedIn; }
  const std::string& getNicknameInfo() const { return nicknameInfo_; }
  void setNicknameInfo(const std::string& info) { nicknameInfo_ = info; }
  const std::string& getAppName() const { return appName_; }
  void setAppName(const std::string& name) { appName_ = name; }
  const std::string& getAppToken() const { return appToken_; }
  void setAppToken(const std::string& token) { appToken_ = token; }
  const std::string& getServerAppId() const { return serverAppId_; }
  void setServerAppId(const std::string& id) { serverAppId_ = id; }
  const std::string& getBackupToken() const { return backupToken_; }
  void setBackupToken(const std::string& token) { backupToken_ = token; }
  bool isContest() const { return contest_; }
  void setContest(bool contest) { contest_ = contest; }
  int32_t getMaxUploadMbytes() const { return maxUploadMbytes_; }
  void setMaxUploadMbytes(int32_t megabytes) { maxUploadMbytes_ = megabytes; }
  bool isPresignedPost() const { return presignedPost_; }
  double getRemixShareThreshold() const { return remixShareThreshold_; }
  void setRemixShareThreshold(double threshold) { remixShareThreshold_ = threshold; }
  const std::string& getInquiryToken() const { return inquiryToken_; }
  void setInquiryToken(const std::string& token) { inquiryToken_ = token; }
  // The classroom of the sign-in; its id names the list file of "assignments".
  const std::string& getClassroomId() const { return classroomId_; }
  void setClassroomId(const std::string& id) { classroomId_ = id; }
  bool hasClassroom() const { return !classroomId_.empty(); }
  const std::string& getClassroomName() const { return classroomName_; }
  const std::string& getClassroomDescription() const { return classroomDescription_; }
  int64_t getClassroomUpdatedAt() const { return classroomUpdatedAt_; }
  // The classroom members of a sign-in reply: a named classroom is written to
  // the project database (and its cached assignments list dropped); an
  // unnamed one takes its name from there.
  void setClassroom(const picojson::object& reply);
  // Whether the assignments list must be fetched again: it is missing, or the
  // classroom changed since it was fetched.
  bool isAssignmentsOutdated();
  // "assignments-<classroom id>.json" in the user's data folder.
  std::string getAssignmentsListPath() const;
  const std::vector<CourseWork>& getAssignments() const { return assignments_; }
  void setAssignments(std::vector<CourseWork> assignments) { assignments_ = std::move(assignments); }
  void clearAssignments() { assignments_.clear(); }
  // The state of every course work of the submission.
  void setSubmissionState(const std::string& submissionId, const std::string& state);
  // The fetched course works still to hand in: "CREATED" or "RECLAIMED_BY_STUDENT".
  int countOpenAssignments() const;

  // Scroll positions of the project lists and the quest lists; 0 when absent.
  bool hasScrollOffset(const std::string& selector) const { return scrollOffsets_.count(selector) > 0; }
  float getScrollOffset(const std::string& selector) const;
  void setScrollOffset(const std::string& selector, float offset) { scrollOffsets_[selector] = offset; }
  void clearScrollOffset(const std::string& selector) { scrollOffsets_.erase(selector); }
  bool hasQuestScrollOffset(int32_t key) const { return questScrollOffsets_.count(key) > 0; }
  float getQuestScrollOffset(int32_t key) const;
  void setQuestScrollOffset(int32_t key, float offset) { questScrollOffsets_[key] = offset; }
  void clearQuestScrollOffset(int32_t key) { questScrollOffsets_.erase(key); }
  // Also forgets the started movies.
  void clearScrollOffsets();

  // ---- Movies started while the user listens. ----

  void onMovieClosed() override {}
  void onMovieStarted(const std::string& path) override { startedMovies_.insert(path); }
  void onMovieCompleted(const std::string&) override {}
  bool hasStartedMovie(const std::string& path) const { return startedMovies_.count(path) > 0; }

  // ---- Online operations. Each kind has one pending callback: a second call
  // before the reply completes the first callback with failure, and the reply
  // then completes the newer one. Every callback runs exactly once. ----

  // Signs up on the server of the current API address when the user has no id
  // there yet, else signs in; the reply hands over the id, the tokens,
  // notices, a teacher grant, the parental record, the own project list, the
  // server configuration and the classroom. googleClassroom follows the
  // linking of a classroom. The callback gets success, the reply's "app_url"
  // and its "error" (or "Under maintenance" for a page that is no JSON).
  void signIn(SignInCallback callback, bool googleClassroom = false);
  // The sign-in reply, for the server and the id the request was sent with;
  // completes the pending sign-in callback, when there is one.
  void onSignInReply(const PEHttpResponse* response, const std::string& server, const std::string& sentId);
  // Signs out on the server (sending the new device id when one is given) and
  // forgets the sign-in state before the callback runs, so a sign-in the
  // callback starts stays in force.
  void signOut(std::function<void()> callback, const std::string& newDeviceId = "");
  // Asks the server to delete the account, unless skipServer.
  void withdraw(bool skipServer, std::function<void()> callback);
  // Registers the device with a parent's code; the parental values in force and
  // the font are reset before the request leaves.
  void registerDevice(const std::string& code, const std::string& deviceName, LogCallback callback);
  // Asks the server for this device's parental-control record again.
  void fetchParentalControl(LogCallback callback);
  // Uploads a batch of usage-log entries; the callback runs once with the
  // outcome, and the queue deletes the entries only on success.
  void sendLog(const std::vector<picojson::value>& entries, LogCallback callback);
  // Replaces the upload (the queue's tests use it); the empty handler restores it.
  void setLogUploader(LogUploader uploader) { logUploader_ = std::move(uploader); }
  // Hands the ledger's finished play periods (at most 100) to the usage-log
  // queue, as a successful sign-in does.
  void queueUsageLogs();
  // Empties the classroom and its course works.
  void clearClassroom();
  // Links the account with Google Classroom: the server's short-lived token
  // goes into the classroom page's address, which the system browser opens
  // one update after the reply. Nothing happens without a classroom server,
  // nor when the reply brings no token.
  void linkWithGoogleClassroom();
  // Fetches the course works of the user's classroom into the assignments
  // and the works of the server they name into the works list; the callback
  // hears success and an empty text.
  void fetchAssignments(std::function<void(bool, const std::string&)> callback);
  // The course-work reply: the course works, then the works they name, then
  // the pending callback.
  void onAssignmentsReply(const PEHttpResponse* response);
  // Appends the course works of a reply to the assignments; the ids of the
  // works of the server among them go to `workIds`, in order.
  void readAssignments(const picojson::value& reply, std::vector<int>& workIds);
  // The token the user quotes to the support address, fetched once per
  // sign-in; the empty text when there is none.
  void fetchInquiryToken(std::function<void(const std::string&)> callback);

  // ---- Stores: opened on first use and kept; null when the file cannot be
  // opened, and the next call tries again. ----

  PEUsageManager* getUsageManager();
  PEUserBlockReportManager* getUserBlockReportManager();
  PEKpiManager* getKpiManager();
  PENoticeManager* getNoticeManager();
  PEProductDatabase* getProductDatabase();
  PEAttachmentDatabase* getAttachmentDatabase();
  // The user's project service on the user's data folder.
  PEProjectManager* getProjectManager();
  // Moves what the journals of the open stores in the user's folder hold into
  // their files, so that an archive of the folder holds them whole.
  void checkpointStores();
  // Opens the project service anew; lists the store does not know yet get
  // their rows from their list files.
  void resetProjectManager();

  // The credential storage's account of the report token of (user, server).
  static std::string reportTokenAccount(const std::string& userName, const std::string& server);

 private:
  static constexpr const char* kReportTokenKey = "reportToken";

  // Stores the value and saves when it differs.
  template <class T>
  void change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    save();
  }
  static std::string serverOrCurrent(const std::string& server);
  // The parental record and server configuration of a reply of device
  // registration, the fetch or the log upload; true when the record changed.
  bool applyParentalReply(const PEHttpResponse* response);
  void readAppToken(const PEHttpResponse* response);
  // The sign-in body for the id on this server (empty before the first sign-up).
  picojson::object signInBody(const std::string& id, bool googleClassroom);
  // Applies the members of a sign-in reply in their order; fills the app URL
  // and the error text.
  void applySignInReply(const picojson::object& reply, const std::string& server, const std::string& sentId,
                        std::string& appUrl, std::string& error);
  // The values of a sign-in go back to their defaults when the next one starts.
  void resetSignInValues();
  // Sends a device registration or fetch; its reply applies the record and
  // completes the slot's callback.
  void sendParentalRequest(PEHttpRequest* request, LogCallback& slot, const char* responseText);
  // Moves report tokens found in the server values into the credential storage;
  // true when one was moved.
  bool takeReportTokens();

  std::string name_;
  std::string nickname_;
  std::string nicknameInfo_;
  picojson::object serverValues_;
  int32_t timeOverInSec_ = 0;
  bool allowSharing_ = true;
  int32_t allowTieUp_ = -1;
  bool useCustomizedCamera_ = false;
  int32_t homeAccessCount_ = 0;
  // The error of the last save that could not write the file (takeSaveError).
  int saveError_ = 0;
  int32_t lessonNo_ = 1;
  bool autoPopupRecommend_ = true;
  bool showVAList_ = false;
  bool makeLocalVariable_ = false;
  std::string appId_;
  std::string appName_;
  std::string appToken_;
  std::string serverAppId_;
  std::string backupToken_;
  int32_t role_ = RoleStudent;
  int32_t maxRole_ = 0;
  bool contest_ = false;
  int32_t maxUploadMbytes_ = 20;
  bool presignedPost_ = false;
  int32_t perPageAssignments_ = 100;
  int32_t perPageMyWorks_ = 100;
  int32_t perPageQuest_ = 10;
  bool signedIn_ = false;
  std::string classroomId_;
  std::string classroomName_;
  std::string classroomDescription_;
  int64_t classroomUpdatedAt_ = 0;
  std::vector<CourseWork> assignments_;
  std::set<std::string> startedMovies_;
  std::map<std::string, float> scrollOffsets_;
  std::map<int32_t, float> questScrollOffsets_;
  std::string inquiryToken_;
  double remixShareThreshold_ = 0.5;
  LogUploader logUploader_;
  SignInCallback signInCallback_;
  std::function<void()> signOutCallback_;
  std::function<void()> withdrawCallback_;
  LogCallback registerDeviceCallback_;
  LogCallback parentalControlCallback_;
  LogCallback sendLogCallback_;
  std::function<void(bool, const std::string&)> assignmentsCallback_;
  std::function<void(const std::string&)> inquiryTokenCallback_;
  // The entries of the pending log upload.
  std::vector<std::string> sendLogEntries_;
  // Reply handlers hold this: a reply that arrives after the user went away finds it gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::unique_ptr<PEUsageManager> usageManager_;
  std::unique_ptr<PEUserBlockReportManager> blockReportManager_;
  std::unique_ptr<PEProjectManager> projectManager_;
  PEKpiManager* kpiManager_ = nullptr;
  std::unique_ptr<PENoticeManager> noticeManager_;
  std::unique_ptr<PEProductDatabase> productDatabase_;
  std::unique_ptr<PEAttachmentDatabase> attachmentDatabase_;
};
