#include "online/PEUser.h"

#include "online/PEUsageManager.h"
#include "online/PEUserBlockReportManager.h"
#include "platform/Platform.h"
#include "projects/PEAttachmentDatabase.h"
#include "projects/PEKpiManager.h"
#include "projects/PENoticeManager.h"
#include "projects/PEProductDatabase.h"
#include "projects/PEProjectManager.h"

PEUser::PEUser(std::string name)
    : name_(std::move(name)) {}

PEUser::~PEUser() {
  if (kpiManager_ != nullptr) kpiManager_->release();
}

std::string PEUser::getSetting(const std::string& key) const {
  auto found = settings_.find(key);
  return found == settings_.end() ? "" : found->second;
}

void PEUser::sendLog(const std::vector<picojson::value>& entries, LogCallback callback) {
  if (logUploader_) {
    logUploader_(entries, std::move(callback));
    return;
  }
  if (callback) callback(false, "no online services");
}

std::string PEUser::getUserDataFolder() const {
  // Without a user name at all the data is the data root's own.
  if (name_.empty()) return getSharedUserDataFolder();
  // A name with separators or leading dots must not reach outside "users".
  return platform::dataDirectory() + "users/" + platform::sanitizedFileName(name_) + "/userdata";
}

std::string PEUser::getSharedUserDataFolder() { return platform::dataDirectory() + "userdata"; }

PEKpiManager* PEUser::getKpiManager() {
  if (kpiManager_ == nullptr) {
    kpiManager_ = PEKpiManager::create(getUserDataFolder());
    if (kpiManager_ != nullptr) kpiManager_->retain();
  }
  return kpiManager_;
}

PEUsageManager* PEUser::getUsageManager() {
  if (!usageManager_) usageManager_.reset(PEUsageManager::create(getUserDataFolder()));
  return usageManager_.get();
}

PEUserBlockReportManager* PEUser::getUserBlockReportManager() {
  if (!blockReportManager_) blockReportManager_.reset(PEUserBlockReportManager::create(getUserDataFolder()));
  return blockReportManager_.get();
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
  if (!attachmentDatabase_) attachmentDatabase_.reset(PEAttachmentDatabase::create(getSharedUserDataFolder()));
  return attachmentDatabase_.get();
}

PEProjectManager* PEUser::getProjectManager() {
  if (!projectManager_) projectManager_.reset(PEProjectManager::create(getUserDataFolder()));
  return projectManager_.get();
}
