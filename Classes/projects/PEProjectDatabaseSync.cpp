// Bringing the rows of the projects store in line with the list files.
#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectListFile.h"
#include "shell/AppDelegate.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"

namespace {

int numberOrZero(const picojson::value& entry, const char* key) {
  const std::string text = PEProjectListFile::text(entry, key);
  return text.empty() ? 0 : toInt(text, 10);
}

}  // namespace

void PEProjectDatabase::sync(const std::vector<std::string>& selectorNames) {
  std::map<std::string, std::string> listFiles;
  for (const std::string& name : selectorNames) listFiles[name] = folder + "/" + name + ".json";
  sync(listFiles);
}

void PEProjectDatabase::sync(const std::map<std::string, std::string>& listFiles) {
  // The list files' lock comes before the store's: every path that takes
  // both takes them in this order.
  std::lock_guard<std::recursive_mutex> guard(PEProjectListFile::lock());
  beginTransaction("sync");
  for (const auto& [selectorName, listFile] : listFiles) syncSelector(selectorName, listFile);
  endTransaction("sync", true);
}

void PEProjectDatabase::syncSelector(const std::string& selectorName, const std::string& listFile) {
  if (!engine::FileUtils::getInstance()->isFileExist(listFile)) return;
  int selectorId = findSelectorIdByName(selectorName);
  if (selectorId == 0) {
    if (!insertSelector(selectorName)) return;
    selectorId = findSelectorIdByName(selectorName);
  }

  picojson::value document;
  if (!PEProjectListFile::read(listFile, document)) {
    PELog("sync: the list of %s cannot be read to its end; it is left as it is", selectorName.c_str());
    return;
  }
  // While a restore unzips this list, folders of its entries may be missing
  // only for now.
  const bool keepEntries = PEProjectListFile::isRestoring(selectorName);
  AppDelegate* app = AppDelegate::getInstance();
  const std::string language = app->getLanguageCode();
  picojson::array kept;
  bool dropped = false;
  for (const picojson::value& entry : getProjectsArray(document)) {
    if (!PEProjectListFile::isListable(entry)) {
      dropped = true;
      continue;
    }
    const int id = PEProjectListFile::entryId(entry);
    if (!platform::isDirectory(app->getProjectFolder(id, selectorName))) {
      if (keepEntries) {
        kept.push_back(entry);
      } else {
        dropped = true;
      }
      continue;
    }
    kept.push_back(entry);
    // Kept in the file, but a member of a type the format does not know
    // gives no row.
    if (!PEProjectListFile::hasExpectedMemberTypes(entry)) continue;

    Project project;
    project.id = id;
    project.name = getLocalizedJsonString(entry, "name", language);
    project.selector_id = selectorId;
    project.original_id = numberOrZero(entry, "originalProjectId");
    project.star = numberOrZero(entry, "star");
    project.shared_id = numberOrZero(entry, "sharedProjectId");
    project.liked = numberOrZero(entry, "liked");
    project.contest_barcode = PEProjectListFile::text(entry, "contestBarcode");
    project.project_token = PEProjectListFile::text(entry, "project_token");
    if (readProjectById(id, "findProjectById").id == id) {
      updateProject(project);
    } else {
      insertProject(project);
    }
  }
  if (dropped) PEProjectListFile::write(listFile, newProjectsJson(document, kept));
}
