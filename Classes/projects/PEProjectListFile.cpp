/*
 * Reads and writes list files, judges their entries, and records which lists a restore is filling.
 * The entry helpers check types before they take a value, so a malformed entry gives an empty
 * text, 0 or false instead of failing. The lock and the set of restoring lists are function
 * statics shared by the whole process. read and write do not take the lock themselves, so a caller
 * that reads, changes and writes back has to hold it across all three steps.
 */
#include "projects/PEProjectListFile.h"

#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"

namespace {

// A multiset, because restores of one list may overlap: after two begins and one end the name is
// still in it once, and the list still counts as restoring.
std::multiset<std::string>& restoringSelectors() {
  static std::multiset<std::string> selectors;
  return selectors;
}

bool isTextOrTexts(const picojson::value& value) {
  if (value.is<std::string>()) return true;
  if (!value.is<picojson::object>()) return false;
  for (const auto& [lang, text] : value.get<picojson::object>()) {
    if (!text.is<std::string>()) return false;
  }
  return true;
}

}  // namespace

bool PEProjectListFile::read(const std::string& path, picojson::value& document) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(path)) return false;
  bool complete = false;
  document = parseJson(files->getStringFromFile(path), &complete);
  return complete;
}

bool PEProjectListFile::write(const std::string& path, const picojson::value& document) {
  return platform::writeFile(path, document.serialize());
}

bool PEProjectListFile::isListable(const picojson::value& entry) {
  if (!entry.is<picojson::object>()) return false;
  const picojson::object& members = entry.get<picojson::object>();
  auto id = members.find("id");
  auto name = members.find("name");
  // The members of a per-language name are not looked at here: {"id": "7", "name": {"en": []}} is
  // listable, yet hasExpectedMemberTypes refuses it.
  return id != members.end() && id->second.is<std::string>() && name != members.end() &&
         (name->second.is<std::string>() || name->second.is<picojson::object>());
}

bool PEProjectListFile::hasExpectedMemberTypes(const picojson::value& entry) {
  if (!entry.is<picojson::object>()) return false;
  for (const auto& [key, value] : entry.get<picojson::object>()) {
    const bool perLanguage = key == "name" || key == "author";
    if (perLanguage ? !isTextOrTexts(value) : !value.is<std::string>()) return false;
  }
  return true;
}

bool PEProjectListFile::hasTextId(const picojson::value& entry) {
  return entry.is<picojson::object>() && entry.contains("id") && entry.get("id").is<std::string>();
}

int PEProjectListFile::entryId(const picojson::value& entry) {
  const std::string id = text(entry, "id");
  return id.empty() ? 0 : toInt(id, 10);
}

std::string PEProjectListFile::text(const picojson::value& entry, const std::string& key) {
  if (!entry.is<picojson::object>()) return "";
  const picojson::object& members = entry.get<picojson::object>();
  auto found = members.find(key);
  if (found == members.end() || !found->second.is<std::string>()) return "";
  return found->second.get<std::string>();
}

// An empty text counts as set, unlike a missing member.
bool PEProjectListFile::flag(const picojson::value& entry, const std::string& key) {
  if (!entry.is<picojson::object>()) return false;
  const picojson::object& members = entry.get<picojson::object>();
  auto found = members.find(key);
  if (found == members.end() || !found->second.is<std::string>()) return false;
  return found->second.get<std::string>() != "0";
}

// Recursive because holders come back for it: PEProjectDatabase::sync holds it while syncSelector
// calls isRestoring, which would deadlock on a plain mutex.
std::recursive_mutex& PEProjectListFile::lock() {
  static std::recursive_mutex mutex;
  return mutex;
}

void PEProjectListFile::beginRestore(const std::string& selectorName) {
  std::lock_guard<std::recursive_mutex> guard(lock());
  restoringSelectors().insert(selectorName);
}

void PEProjectListFile::endRestore(const std::string& selectorName) {
  std::lock_guard<std::recursive_mutex> guard(lock());
  auto found = restoringSelectors().find(selectorName);
  // Erasing by iterator takes out one occurrence; erasing by name would also end the other
  // restores of the same list.
  if (found != restoringSelectors().end()) restoringSelectors().erase(found);
}

bool PEProjectListFile::isRestoring(const std::string& selectorName) {
  std::lock_guard<std::recursive_mutex> guard(lock());
  return restoringSelectors().count(selectorName) > 0;
}
