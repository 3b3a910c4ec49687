/*
 * Keeps one lazily created registry that counts how many users each message name has. Retain and
 * release calls must pair up, since a name is listed only while its count is above zero.
 */
#include "PEListenerManager.h"

namespace {

PEListenerManager* instance = nullptr;

}  // namespace

PEListenerManager* PEListenerManager::getInstance() {
  if (!instance) instance = new PEListenerManager();
  return instance;
}

void PEListenerManager::destroyInstance() {
  if (!instance) return;
  PEListenerManager* registry = instance;
  // Cleared before the release, so a getInstance call made meanwhile creates a new registry
  // instead of returning the one being let go.
  instance = nullptr;
  registry->release();
}

void PEListenerManager::retainMessageName(const std::string& name) {
  if (!name.empty()) ++_messageNameCounts[name];
}

void PEListenerManager::releaseMessageName(const std::string& name) {
  auto found = _messageNameCounts.find(name);
  if (found == _messageNameCounts.end()) return;
  // Erasing at zero lets hasMessageName test for the key alone.
  if (--found->second <= 0) _messageNameCounts.erase(found);
}

std::vector<std::string> PEListenerManager::getMessageNames() const {
  std::vector<std::string> names;
  for (const auto& [name, count] : _messageNameCounts) names.push_back(name);
  return names;
}

bool PEListenerManager::hasMessageName(const std::string& name) const {
  return _messageNameCounts.count(name) > 0;
}
