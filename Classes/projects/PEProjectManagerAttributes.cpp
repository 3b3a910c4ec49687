// Project options kept in the "attributes" object of a project's
// "project.json", among them the stars of content projects.
#include <cerrno>

#include "engine/platform/FileUtils.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "shell/AppDelegate.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PEProjectLimits.h"
#include "utils/PETextLimits.h"

namespace {

using List = PEProjectListFile;

// The "attributes" object of a project document, or null when it has none.
picojson::object* attributesOf(picojson::value& document) {
  // The document must already be a JSON object, which readProjectDocument checks before any caller
  // gets here. The returned pointer leads into that document, so edits through it change what is
  // later written, and it is valid only while the document lives.
  picojson::object& members = document.get<picojson::object>();
  auto found = members.find("attributes");
  if (found == members.end() || !found->second.is<picojson::object>()) return nullptr;
  return &found->second.get<picojson::object>();
}

}  // namespace

// An empty selectorName stands for the current selector. The path is filled in even when reading
// fails, and callers hand it on to the write so that the same file is read and replaced.
bool PEProjectManager::readProjectFile(int id, const std::string& selectorName, std::string& path,
                                       picojson::value& document) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string selector = selectorName.empty() ? currentSelectorName() : selectorName;
  path = app->getProjectJsonPath(app->getProjectFolder(id, selector));
  return readProjectDocument(path, document);
}

bool PEProjectManager::readProjectDocument(const std::string& path, picojson::value& document) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  bool complete = false;
  // The flag stays false for a missing file, so the single test below covers a missing file, a
  // partial parse and a root that is not an object.
  if (files->isFileExist(path)) document = parseJson(files->getStringFromFile(path), &complete);
  // A document read only in part is no project either: writing it back
  // would cut it short.
  if (!complete || !document.is<picojson::object>()) {
    PELog("project is null");
    return false;
  }
  return true;
}

// An empty result alone does not mean the file passed: an unreadable file also gives "", with
// readable false. An oversized file gives "bytes", also with readable false, because it is never
// parsed.
std::string PEProjectManager::exceededPackageLimit(const std::string& projectFile, bool& readable) {
  readable = false;
  // Measured before it is parsed: parsing costs many times a file's size.
  if (engine::FileUtils::getInstance()->getFileSize(projectFile) > kMaxImportedProjectFileBytes) return "bytes";
  picojson::value document;
  readable = readProjectDocument(projectFile, document);
  return readable ? exceededProjectLimit(document) : "";
}

// An unreadable project gives "" for every key, even "name". The generated name is used only when
// the project was read but its name is missing or empty.
std::string PEProjectManager::getProjectAttribute(int id, const std::string& key, const std::string& selectorName) {
  std::string path;
  picojson::value document;
  if (!readProjectFile(id, selectorName, path, document)) return "";
  if (attributesOf(document) != nullptr) {
    const std::string value =
        getLocalizedJsonString(document.get("attributes"), key, AppDelegate::getInstance()->getLanguageCode());
    if (!value.empty()) return value;
  }
  return key == "name" ? getNewProjectName(id) : "";
}

bool PEProjectManager::setProjectAttributes(int id, const std::map<std::string, std::string>& pairs,
                                            const std::string& selectorName) {
  std::string path;
  picojson::value document;
  if (!readProjectFile(id, selectorName, path, document)) return false;
  return writeAttributes(path, document, pairs);
}

bool PEProjectManager::writeAttributesFile(const std::string& path, const std::map<std::string, std::string>& pairs) {
  picojson::value document;
  if (!readProjectDocument(path, document)) return false;
  return writeAttributes(path, document, pairs);
}

// Changes the document in place and writes it once for all pairs. False can mean no "attributes"
// object, a failed write, or that every pair already had its value; in that last case the file is
// not touched.
bool PEProjectManager::writeAttributes(const std::string& path, picojson::value& document,
                                       const std::map<std::string, std::string>& pairs) {
  picojson::object* attributes = attributesOf(document);
  if (attributes == nullptr) return false;
  bool changed = false;
  for (const auto& [key, value] : pairs) {
    auto found = attributes->find(key);
    // Only an equal string counts as unchanged. A stored number 3 is replaced by the text "3".
    if (found != attributes->end() && found->second.is<std::string>() && found->second.get<std::string>() == value) {
      continue;
    }
    (*attributes)[key] = picojson::value(value);
    changed = true;
  }
  return changed && List::write(path, document);
}

// Unlike writeAttributes, an unchanged value counts as success here. When the result is false and
// writeError holds 0, the project could not be read or has no "attributes"; a nonzero value means
// the write failed.
bool PEProjectManager::setProjectAttribute(int id, const std::string& key, const std::string& value,
                                           int* writeError) {
  if (writeError != nullptr) *writeError = 0;
  std::string path;
  picojson::value document;
  if (!readProjectFile(id, "", path, document)) return false;
  picojson::object* attributes = attributesOf(document);
  if (attributes == nullptr) return false;
  auto found = attributes->find(key);
  if (found != attributes->end() && found->second.is<std::string>() && found->second.get<std::string>() == value) {
    return true;
  }
  (*attributes)[key] = picojson::value(value);
  // Cleared so that an error left by an earlier call is not reported as this one's. If the write
  // fails without setting errno, EIO is given, keeping the reported value nonzero.
  errno = 0;
  if (List::write(path, document)) return true;
  if (writeError != nullptr) *writeError = errno != 0 ? errno : EIO;
  return false;
}

bool PEProjectManager::setProjectsAttributes(const std::map<std::string, std::string>& pairs,
                                             ResultCallback callback) {
  const std::string selectorName = currentSelectorName();
  const std::string path = AppDelegate::getInstance()->getSelectorJsonPath(selectorName);
  // -1 marks a call without a star. The pairs then go only to the project files, and the database
  // and the list stay unchanged.
  const auto star = pairs.find("star");
  const int starValue = star != pairs.end() ? toInt(star->second, 10) : -1;

  // Held from reading the list to writing it, so that no other holder of this lock can change it
  // in between and have its change overwritten.
  std::lock_guard<std::recursive_mutex> guard(List::lock());
  picojson::value document;
  if (engine::FileUtils::getInstance()->isFileExist(path)) {
    if (!List::read(path, document)) {
      PELog("setProjectsAttributes: the list cannot be read to its end; it is left as it is");
    } else {
      // This array is a separate copy, so stars set on its entries reach the file only through
      // newProjectsJson below.
      picojson::array entries = PEProjectDatabase::getProjectsArray(document);
      const std::string language = AppDelegate::getInstance()->getLanguageCode();
      for (picojson::value& entry : entries) {
        // Skipped entries stay in the array and are passed on with the others when the list is
        // written.
        if (!List::hasTextId(entry)) continue;
        const int id = List::entryId(entry);
        // The selector name taken at the start is passed on, so every project is looked up under
        // the selector whose list is being read.
        setProjectAttributes(id, pairs, selectorName);
        if (starValue < 0 || !database_) continue;
        PEProjectDatabase::Project record = database_->findProjectById(id);
        record.star = starValue;
        // A differing id means the database has no record for this project, so one is built from
        // the list entry. The star was set beforehand and goes along on both paths.
        if (record.id == id) {
          database_->updateProject(record);
        } else {
          record.id = id;
          record.name = getLocalizedJsonString(entry, "name", language);
          record.selector_id = database_->findSelectorIdByName(selectorName);
          // An id below 1 means the selector is not in the database yet. It is inserted and looked
          // up again to get its id for the project record.
          if (record.selector_id < 1) {
            database_->insertSelector(selectorName);
            record.selector_id = database_->findSelectorIdByName(selectorName);
          }
          database_->insertProject(record);
        }
        // The list keeps the star as text while the database record takes the number: a star of 3
        // is stored as "3" here and as 3 there.
        entry.get<picojson::object>()["star"] = picojson::value(std::to_string(starValue));
      }
      if (starValue >= 0) List::write(path, PEProjectDatabase::newProjectsJson(document, entries));
    }
  }
  // The lock is still held while the callback runs. Being recursive, it lets the callback call
  // back into this method on the same thread, but other threads wait until it returns.
  if (callback) callback(OK);
  return true;
}

bool PEProjectManager::setProjectsAttribute(const std::string& key, const std::string& value,
                                            ResultCallback callback) {
  return setProjectsAttributes({{key, value}}, std::move(callback));
}
