#include "online/PEUser.h"

#include "platform/Platform.h"
#include "projects/PEAttachmentDatabase.h"
#include "projects/PEKpiManager.h"
#include "projects/PENoticeManager.h"
#include "projects/PEProductDatabase.h"

PEUser::PEUser(std::string name) : name_(std::move(name)) {}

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
  return platform::dataDirectory() + "users/" + name_ + "/userdata";
}

std::string PEUser::getSharedUserDataFolder() { return platform::dataDirectory() + "userdata"; }

PEKpiManager* PEUser::getKpiManager() {
  if (kpiManager_ == nullptr) {
    kpiManager_ = PEKpiManager::create(getUserDataFolder());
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
  if (!attachmentDatabase_)
    attachmentDatabase_.reset(PEAttachmentDatabase::create(getSharedUserDataFolder()));
  return attachmentDatabase_.get();
}
