#include "online/PEUserBlockReportManager.h"

bool PEUserBlockReportManager::isBlockedUser(const std::string& reportToken) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blocked_.count(reportToken) > 0;
}

void PEUserBlockReportManager::addBlockedUser(const std::string& reportToken) {
  std::lock_guard<std::mutex> lock(mutex_);
  blocked_.insert(reportToken);
}
