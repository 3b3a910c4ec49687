// The local user's life, its settings file, limits, preferences and roles.
#include "online/PEUser.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "online/PEHttpClient.h"
#include "online/PEUsageManager.h"
#include "online/PEUserBlockReportManager.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "projects/PEAttachmentDatabase.h"
#include "projects/PEKpiManager.h"
#include "projects/PENoticeManager.h"
#include "projects/PEProductDatabase.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEInputBox.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"

namespace {

// Parent of the per-user folders. It is a plain path: nothing here creates it, so callers have to
// cope with its absence.
std::string usersFolder() { return platform::dataDirectory() + "users"; }

// Switches are stored as the texts "1" and "0", not as JSON booleans; the reader in loadFromText
// compares with "1".
picojson::value flag(bool on) { return picojson::value(on ? "1" : "0"); }
picojson::value number(int32_t value) { return picojson::value(static_cast<double>(value)); }

}  // namespace

// The nickname starts as a copy of the name. It has to be read from name_, because the parameter
// is already moved from by then; this works because name_ is declared before nickname_ in the
// class, and members are initialised in declaration order.
PEUser::PEUser(std::string name) : name_(std::move(name)), nickname_(name_) {}

// clear runs while the members still exist, so an open play period is written and the counted
// reference to the KPI manager is given back before the unique_ptr members are destroyed.
PEUser::~PEUser() {
  clear();
  // A user that goes while it listens must not be told of the next movie.
  AppDelegate::getInstance()->removeMovieDelegate(this);
}

// The constructor alone leaves the field defaults; load puts the installation's app id and then
// the stored settings over them.
std::unique_ptr<PEUser> PEUser::create(const std::string& name) {
  auto user = std::make_unique<PEUser>(name);
  user->load();
  return user;
}

// Anything inside the folder counts, even a plain file. A folder that is missing or can't be
// opened counts as no user.
bool PEUser::hasAnyUser() {
  DIR* folder = ::opendir(usersFolder().c_str());
  if (folder == nullptr) return false;
  bool any = false;
  while (dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    // readdir also returns the folder itself and its parent, which would make an empty folder look
    // used.
    if (name != "." && name != "..") {
      any = true;
      break;
    }
  }
  ::closedir(folder);
  return any;
}

bool PEUser::exists(const std::string& name) {
  const std::string trimmed = PEInputBox::trimText(name);
  // A blank name is turned away before a path is built from it.
  if (trimmed.empty()) return false;
  struct stat info {};
  const std::string path = usersFolder() + "/" + platform::sanitizedFileName(trimmed);
  // A plain file that happens to have the name is not a user, hence the directory test.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string PEUser::getUserDataFolder() const {
  // Without a user name at all the data is the data root's own.
  if (name_.empty()) return getSharedUserDataFolder();
  // A name with separators or leading dots must not reach outside "users".
  return usersFolder() + "/" + platform::sanitizedFileName(name_) + "/userdata";
}

std::string PEUser::getSharedUserDataFolder() { return platform::dataDirectory() + "userdata"; }

// ---- The settings file. ----

bool PEUser::load() {
  // The installation's id goes in first so that an "appId" in the file can replace it; serialize
  // counts on this and leaves the id out when both are equal.
  appId_ = Settings::getInstance()->appId;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string path = getSettingsJsonPath();
  // The result is true whether or not a file was there, so it can't be used to tell a new user
  // from a stored one.
  if (files->isFileExist(path)) loadFromText(files->getStringFromFile(path));
  return true;
}

// Each key is optional: one that is not found leaves its field as it was, so text applied to a
// user already in use changes just the fields it names.
void PEUser::loadFromText(const std::string& text) {
  bool complete = false;
  const picojson::value document = parseJson(text, &complete);
  // A file cut short keeps the defaults rather than half of its values.
  if (!complete || !document.is<picojson::object>()) return;
  const picojson::object& object = document.get<picojson::object>();
  struct IntegerKey {
    const char* key;
    int32_t PEUser::*field;
  };
  struct FlagKey {
    const char* key;
    bool PEUser::*field;
  };
  const auto integer = [&](const IntegerKey& row) {
    if (const std::string* value = findJsonMember<std::string>(object, row.key)) this->*row.field = toInt(*value, 10);
  };
  // Any text other than "1" turns the switch off, so "true" reads as off.
  const auto onOff = [&](const FlagKey& row) {
    if (const std::string* value = findJsonMember<std::string>(object, row.key)) this->*row.field = *value == "1";
  };
  integer({"timeOverInSec", &PEUser::timeOverInSec_});
  onOff({"allowSharing", &PEUser::allowSharing_});
  integer({"allowTieUp", &PEUser::allowTieUp_});
  onOff({"useCustomizedCamera", &PEUser::useCustomizedCamera_});
  onOff({"autoPopupRecommend", &PEUser::autoPopupRecommend_});
  integer({"homeAccessCount", &PEUser::homeAccessCount_});
  integer({"lessonNo", &PEUser::lessonNo_});
  onOff({"showVAList", &PEUser::showVAList_});
  onOff({"makeLocalVariable", &PEUser::makeLocalVariable_});
  if (const std::string* value = findJsonMember<std::string>(object, "appId")) appId_ = *value;
  // Earlier versions kept one id per server.
  if (const picojson::object* ids = findJsonMember<picojson::object>(object, "ids")) {
    // The key of each entry is the server and its value the id; an entry that is not text is
    // passed over.
    for (const auto& [server, id] : *ids) {
      if (id.is<std::string>()) setServerValue("id", id.get<std::string>(), server);
    }
  }
  // This replaces the whole map rather than merging into it, so it must come after the older
  // "ids": in a file with both keys, this object decides.
  if (const picojson::object* values = findJsonMember<picojson::object>(object, "serverValues")) serverValues_ = *values;
  integer({"perPageAssignments", &PEUser::perPageAssignments_});
  integer({"perPageMyWorks", &PEUser::perPageMyWorks_});
  integer({"perPageQuest", &PEUser::perPageQuest_});
  if (const std::string* value = findJsonMember<std::string>(object, "nickname")) nickname_ = *value;
  // Earlier versions kept report tokens in this file: they move into the
  // credential storage and the file is written again without them.
  if (takeReportTokens()) save();
}

// Returns true also when a token entry was not text: such an entry is dropped without being
// stored, and the file still has to be rewritten to lose it.
bool PEUser::takeReportTokens() {
  bool moved = false;
  for (auto& [server, values] : serverValues_) {
    if (!values.is<picojson::object>()) continue;
    picojson::object& members = values.get<picojson::object>();
    auto token = members.find(kReportTokenKey);
    if (token == members.end()) continue;
    // The token is handed on before the erase, which destroys the text it refers to. Erasing from
    // the inner map leaves the outer loop's iterator valid.
    if (token->second.is<std::string>()) setReportToken(token->second.get<std::string>(), server);
    members.erase(token);
    moved = true;
  }
  return moved;
}

// A picojson object is a map sorted by key, so the order of the assignments below has no effect on
// the text.
std::string PEUser::serialize() const {
  picojson::object object;
  object["allowSharing"] = flag(allowSharing_);
  object["allowTieUp"] = number(allowTieUp_);
  // An id equal to the installation's is left out, so that this user follows along when the
  // installation's id changes.
  if (appId_ != Settings::getInstance()->appId) object["appId"] = picojson::value(appId_);
  object["autoPopupRecommend"] = flag(autoPopupRecommend_);
  object["homeAccessCount"] = number(homeAccessCount_);
  object["lessonNo"] = number(lessonNo_);
  object["makeLocalVariable"] = flag(makeLocalVariable_);
  object["nickname"] = picojson::value(nickname_);
  // Page sizes are written only when they differ from the field defaults; a missing key leaves the
  // default in place when loading.
  if (perPageAssignments_ != 100) object["perPageAssignments"] = number(perPageAssignments_);
  if (perPageMyWorks_ != 100) object["perPageMyWorks"] = number(perPageMyWorks_);
  if (perPageQuest_ != 10) object["perPageQuest"] = number(perPageQuest_);
  object["serverValues"] = picojson::value(serverValues_);
  object["showVAList"] = flag(showVAList_);
  object["timeOverInSec"] = number(timeOverInSec_);
  if (useCustomizedCamera_) object["useCustomizedCamera"] = picojson::value("1");
  return picojson::value(object).serialize();
}

bool PEUser::save() {
  const std::string folder = getUserDataFolder();
  // Cleared so that an error left by some earlier call is not reported as the reason of this
  // failure.
  errno = 0;
  const std::string path = getSettingsJsonPath();
  const std::string text = serialize();
  // A failed write keeps the values in memory; the next change writes them again.
  if (!platform::createDirectories(folder) ||
      !platform::writeFileAtomicallyThrough(path, path + ".tmp", text.data(), text.size())) {
    // A failure that set no error number is recorded as EIO, because 0 would mean that the save
    // succeeded.
    saveError_ = errno != 0 ? errno : EIO;
    PELog("the settings of %s could not be written (%d)", name_.c_str(), saveError_);
    return false;
  }
  saveError_ = 0;
  return true;
}

// Reading and clearing are one step, so one failure is reported to one caller.
int PEUser::takeSaveError() { return std::exchange(saveError_, 0); }

// The product and attachment databases stay open here; they are not tied to a sign-in. Everything
// closed here is opened again by its getter on the next use.
void PEUser::clear() {
  // The period must be ended while the ledger still exists; 0 stands for the current time.
  if (usageManager_) usageManager_->endTime(0);
  usageManager_.reset();
  blockReportManager_.reset();
  if (kpiManager_ != nullptr) {
    // This manager is reference counted, not owned by a unique_ptr: the release pairs with the
    // retain in getKpiManager, and the null keeps a second clear from releasing again.
    kpiManager_->release();
    kpiManager_ = nullptr;
  }
  projectManager_.reset();
  noticeManager_.reset();
  signedIn_ = false;
  role_ = RoleStudent;
  // 0 means that no maximum was granted, so getMaxRole falls back to the installation's teacher
  // mode.
  maxRole_ = 0;
  clearScrollOffsets();
}

void PEUser::onEnterBackground() {
  if (usageManager_) usageManager_->endTime(0);
}

void PEUser::onEnterForeground() {
  // The member is tested instead of calling getUsageManager, which would open the ledger just
  // because the application came to the front.
  if (usageManager_) usageManager_->beginTime(0);
}

// ---- Limits and preferences. ----

int32_t PEUser::getTimeOverInSec() const {
  const int32_t imposed = Settings::getInstance()->parentalControl.timeOverInSec;
  // A negative value means nothing is imposed. An imposed 0 does count and lifts the limit, even
  // when the user's own is 1800.
  return imposed >= 0 ? imposed : timeOverInSec_;
}

void PEUser::setTimeOverInSec(int32_t seconds) {
  if (seconds == timeOverInSec_) return;
  // A negative limit is stored as 0, which means unlimited.
  timeOverInSec_ = std::max(0, seconds);
  save();
}

// "45" becomes 2700 seconds.
void PEUser::setTimeOverInMinutes(const std::string& minutes) { setTimeOverInSec(toInt(minutes, 10) * 60); }

std::string PEUser::getTimeOverText() const {
  const int32_t seconds = getTimeOverInSec();
  // Whole minutes, rounded down: 2700 gives "45" and 90 gives "1".
  return seconds <= 0 ? tr("Unlimited") : std::to_string(seconds / 60);
}

bool PEUser::isAllowSharing() const {
  const int32_t imposed = Settings::getInstance()->parentalControl.allowSharing;
  return imposed >= 0 ? imposed > 0 : allowSharing_;
}

void PEUser::setAllowSharing(bool allow) { change(allowSharing_, allow); }

// Three levels, the first that is not negative decides: the parental value, the user's own, then
// the installation's. With -1, -1 and 1 the answer is yes; with -1, 0 and 1 it is no.
bool PEUser::isAllowTieUp() const {
  const Settings* settings = Settings::getInstance();
  if (settings->parentalControl.allowTieUp >= 0) return settings->parentalControl.allowTieUp > 0;
  if (allowTieUp_ >= 0) return allowTieUp_ != 0;
  return settings->allowTieUp > 0;
}

void PEUser::setAllowTieUp(int32_t allow) { change(allowTieUp_, allow); }
void PEUser::setUseCustomizedCamera(bool use) { change(useCustomizedCamera_, use); }

int PEUser::getLessonNo() const {
  const int32_t imposed = Settings::getInstance()->parentalControl.level;
  // Unlike the limits above, 0 counts as not imposed here.
  return imposed > 0 ? imposed : lessonNo_;
}

void PEUser::setLessonNo(int lessonNo) { change(lessonNo_, static_cast<int32_t>(lessonNo)); }
void PEUser::setShowVAList(bool show) { change(showVAList_, show); }
void PEUser::setMakeLocalVariable(bool make) { change(makeLocalVariable_, make); }
void PEUser::setAutoPopupRecommend(bool popup) { change(autoPopupRecommend_, popup); }

int32_t PEUser::addHomeAccessCount(int32_t n) {
  homeAccessCount_ += n;
  save();
  return homeAccessCount_;
}

void PEUser::setPerPageAssignments(int32_t count) { change(perPageAssignments_, count); }
void PEUser::setPerPageMyWorks(int32_t count) { change(perPageMyWorks_, count); }
void PEUser::setPerPageQuest(int32_t count) { change(perPageQuest_, count); }
void PEUser::setNickname(const std::string& nickname) { change(nickname_, nickname); }

std::string PEUser::getAppId() const {
  const std::string& imposed = Settings::getInstance()->parentalControl.appId;
  if (!imposed.empty()) return imposed;
  // The server's id is held in memory only, so it outranks the stored one without ever being
  // written to the settings file.
  return serverAppId_.empty() ? appId_ : serverAppId_;
}

void PEUser::setAppId(const std::string& appId) {
  if (appId.empty()) return;
  appId_ = appId;
  save();
  PEHttpClient::getInstance()->setApp(appId_);
}

bool PEUser::shouldUsePresignedPost(uint64_t size) const {
  // Both must agree: the flag held for this user, which starts as false, and the installation's
  // rule for the size.
  return presignedPost_ && Settings::getInstance()->shouldUsePresignedPost(size);
}

// ---- Role. ----

int32_t PEUser::getMaxRole() const { return maxRole_ != 0 ? maxRole_ : Settings::getInstance()->teacherMode; }

void PEUser::setRole(int32_t role) {
  // A role above the maximum is dropped without notice. With no grant and a teacher mode of 1,
  // setRole(1) takes effect and setRole(2) changes nothing.
  if (role <= getMaxRole()) role_ = role;
}

// No check against the present maximum, which is what lets a grant go beyond it.
void PEUser::forceRole(int32_t role) {
  role_ = role;
  maxRole_ = role;
}

// ---- Memory-only state. ----

float PEUser::getScrollOffset(const std::string& selector) const {
  // A lookup with find adds no entry, so hasScrollOffset stays false for a list that was merely
  // asked about.
  auto found = scrollOffsets_.find(selector);
  return found == scrollOffsets_.end() ? 0.0f : found->second;
}

float PEUser::getQuestScrollOffset(int32_t key) const {
  auto found = questScrollOffsets_.find(key);
  return found == questScrollOffsets_.end() ? 0.0f : found->second;
}

void PEUser::clearScrollOffsets() {
  scrollOffsets_.clear();
  questScrollOffsets_.clear();
  startedMovies_.clear();
}

// ---- Stores. ----

PEUsageManager* PEUser::getUsageManager() {
  // A failed create leaves the pointer null, which is why the next call tries again.
  if (!usageManager_) usageManager_.reset(PEUsageManager::create(getUserDataFolder()));
  return usageManager_.get();
}

PEUserBlockReportManager* PEUser::getUserBlockReportManager() {
  if (!blockReportManager_) blockReportManager_.reset(PEUserBlockReportManager::create(getUserDataFolder()));
  return blockReportManager_.get();
}

PEKpiManager* PEUser::getKpiManager() {
  if (kpiManager_ == nullptr) {
    kpiManager_ = PEKpiManager::create(getUserDataFolder());
    // The user keeps a reference of its own until clear gives it back.
    if (kpiManager_ != nullptr) kpiManager_->retain();
  }
  return kpiManager_;
}

PENoticeManager* PEUser::getNoticeManager() {
  if (!noticeManager_) noticeManager_.reset(PENoticeManager::create(getUserDataFolder()));
  return noticeManager_.get();
}

PEProductDatabase* PEUser::getProductDatabase() {
  if (!productDatabase_) productDatabase_.reset(PEProductDatabase::create(getUserDataFolder()));
  return productDatabase_.get();
}

PEAttachmentDatabase* PEUser::getAttachmentDatabase() {
  // Opened in the shared folder, so every local user works on the same attachments.
  if (!attachmentDatabase_) attachmentDatabase_.reset(PEAttachmentDatabase::create(getSharedUserDataFolder()));
  return attachmentDatabase_.get();
}

PEProjectManager* PEUser::getProjectManager() {
  if (!projectManager_) resetProjectManager();
  return projectManager_.get();
}

void PEUser::checkpointStores() {
  // The members are read directly, since the getters would open stores that are still closed. The
  // attachment database is left out because it belongs to the shared folder.
  PEDatabase* stores[] = {usageManager_.get(), blockReportManager_.get(),
                          projectManager_ ? projectManager_->getDatabase() : nullptr, kpiManager_,
                          noticeManager_.get(), productDatabase_.get()};
  for (PEDatabase* store : stores) {
    if (store != nullptr) store->checkpoint();
  }
}

void PEUser::resetProjectManager() {
  // The old service must be gone before the new one opens the same folder. In the next line alone,
  // create would run first and both would be open at once.
  projectManager_.reset();
  projectManager_.reset(PEProjectManager::create(getUserDataFolder()));
  PEProjectDatabase* store = projectManager_ ? projectManager_->getDatabase() : nullptr;
  if (store == nullptr) return;
  const std::vector<SelectorInfo> selectors = Settings::getInstance()->getSelectors();
  // Equal counts end the work here, sparing a lookup by name for each list on every opening.
  if (store->countSelectors() == static_cast<int>(selectors.size())) return;
  // Lists the installation gained since the store was made get their rows
  // from their list files.
  std::vector<std::string> missing;
  for (const SelectorInfo& selector : selectors) {
    // An id of 0 means the store has no row for that name. With 5 rows and 7 lists, the two
    // unknown names are collected and synchronised in one call.
    if (store->findSelectorIdByName(selector.name) == 0) missing.push_back(selector.name);
  }
  if (!missing.empty()) store->sync(missing);
}
