// Export of a project as a ".halcyproj" package in the cache root, and import
// of such a package, opened or dropped on the window, as a new own project.
//
// A package comes from anywhere, so it is unpacked only by the checked unzip
// into a folder of a fresh id; a refused package leaves no folder. Export
// never writes into the project it packs: the marks of the handle go into a
// staged copy, which is packed and removed.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "projects/PEProjectFolders.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectManagerWorkers.h"
#include "projects/PEProjectRef.h"
#include "projects/PEWorkingFolder.h"
#include "shell/AppDelegate.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PESaveFailure.h"
#include "utils/PETextLimits.h"
#include "utils/PEUrl.h"
#include "utils/PEZipUtils.h"

namespace {

constexpr const char* kOwnWorks = "projects";
constexpr const char* kPackageExtension = ".halcyproj";
// The mode that leaves out the media every installation has.
constexpr const char* kExportProjectMode = "export_project";

bool fileExists(const std::string& path) { return engine::FileUtils::getInstance()->isFileExist(path); }

// The folder's project file: the language's file when it has one.
std::string projectFileIn(const std::string& folder, const std::string& language) {
  const std::string languageFile = folder + "/project-" + language + ".json";
  return fileExists(languageFile) ? languageFile : folder + "/project.json";
}

std::string attributeOf(const std::map<std::string, std::string>& attributes, const char* key) {
  auto found = attributes.find(key);
  return found == attributes.end() ? std::string() : found->second;
}

// What an import takes from the main thread at its launch.
struct ImportOrder {
  std::string archive;
  int id = 0;
  std::string folder;
  std::string language;
  std::string defaultName;
  std::string listPath;
  SelectorInfo target;
};

// What an export takes from the handle and the user at its launch; the
// worker reads neither.
struct ExportOrder {
  std::string folder;
  std::string language;
  std::string archive;
  std::string stagingRoot;
  bool leavesResourcesOut = false;
  PEProjectMarks marks;
};

// The handle's marks as package attributes. A clear flag and an unset window
// leave what the file says; an own id names nothing on another machine.
void putHandleState(const PEProjectMarks& marks, std::map<std::string, std::string>& attributes) {
  if (marks.originalProjectId != 0 && !PEProjectManager::isMyProjectId(marks.originalProjectId)) {
    attributes["originalProjectId"] = std::to_string(marks.originalProjectId);
  }
  if (marks.disableAllowRemix) attributes["disableAllowRemix"] = "1";
  if (marks.disableShare) attributes["disableShare"] = "1";
  if (marks.hasTeacherEdited) attributes["hasTeacherEdited"] = "1";
  if (marks.startAt != 0) attributes["start_at"] = std::to_string(marks.startAt);
  if (marks.endAt != 0) attributes["end_at"] = std::to_string(marks.endAt);
}

}  // namespace

bool PEProjectManager::storeNewProject(PEProjectDatabase* store, PEProjectRef* project,
                                       const std::string& listPath) {
  // Row and entry as one step: a sync of the list between the two would drop
  // the row of a project it does not list yet. The list files' lock comes
  // before the store's, as everywhere.
  std::lock_guard<std::recursive_mutex> guard(PEProjectListFile::lock());
  const bool stored = store == nullptr || upsertProject(store, recordOf(project, store));
  return insertListEntry(listPath, project->id,
                         [project](picojson::object& entry) { writeListEntry(project, entry); }) &&
         stored;
}

PEProjectManager::Outcome<PEProjectRef*> PEProjectManager::failedNewProject(const char* operation,
                                                                            const std::string& folder,
                                                                            int error) {
  PELog("%s: %s could not be written (%s)", operation, folder.c_str(),
        std::generic_category().message(error).c_str());
  return {NOT_CREATED, nullptr, saveFailureReason(error)};
}

bool PEProjectManager::importProject(const std::string& path, ProjectCallback callback) {
  ImportOrder order;
  order.archive = path;
  if (!fileExists(order.archive)) order.archive = PEUrl::unescape(path);
  if (order.archive.empty() || !fileExists(order.archive)) {
    if (callback) callback(NOT_FOUND, std::string(), nullptr);
    return false;
  }
  AppDelegate* app = AppDelegate::getInstance();
  order.target = getSelectorInfo(kOwnWorks);
  order.id = newCopyProjectId(kOwnWorks);
  if (order.id < 0) {
    if (callback) callback(NOT_FOUND, std::string(), nullptr);
    return false;
  }
  order.folder = app->getProjectFolder(order.id, kOwnWorks);
  order.language = app->getLanguageCode();
  order.defaultName = getNewProjectName(order.id);
  order.listPath = app->getSelectorJsonPath(kOwnWorks);

  std::shared_ptr<PEProjectDatabase> store = database_;
  auto body = [order, store]() -> Outcome<PEProjectRef*> {
    // Unpacked beside its place and renamed into it whole: an import cut
    // short leaves no folder that a list or the repair would take for a
    // project, and a refused package leaves nothing at all.
    PEWorkingFolder staging(PEProjectFolders::parentOf(order.folder),
                            PEProjectFolders::partialPrefixOf(order.folder));
    if (!staging.isMade()) return failedNewProject("importProject", order.folder, errno);
    const std::string& staged = staging.path();
    const int64_t written = unzip(order.archive, staged, {}, 0);
    const bool hasProjectFile =
        fileExists(staged + "/project.json") || fileExists(staged + "/project-" + order.language + ".json");
    if (written <= 0 || !hasProjectFile) {
      PELog("importProject: %s holds no project", order.archive.c_str());
      return {NOT_CREATED, nullptr};
    }
    normalizeProjectFiles(staged, order.language);
    const std::string stagedFile = staged + "/project.json";
    bool readable = false;
    const std::string exceeded = exceededPackageLimit(stagedFile, readable);
    if (exceeded == "bytes") {
      PELog("importProject: the project file of %s is too large", order.archive.c_str());
      return {NOT_CREATED, nullptr};
    }
    // A project file the editor cannot read ("null", a number, a text cut
    // short) would list a work that opens to nothing: it is no project.
    if (!readable) {
      PELog("importProject: %s holds no readable project", order.archive.c_str());
      return {NOT_CREATED, nullptr};
    }
    if (!exceeded.empty()) {
      PELog("importProject: %s holds more %s than a project may bring", order.archive.c_str(), exceeded.c_str());
      return {NOT_CREATED, nullptr};
    }
    if (const int error = copyFileBytes(stagedFile, staged + "/project_backup.json"))
      return failedNewProject("importProject", order.folder, error);
    if (const int error = PEProjectFolders::moveIntoPlace(staged, order.folder))
      return failedNewProject("importProject", order.folder, error);
    staging.keep();
    const std::string projectFile = order.folder + "/project.json";

    const std::map<std::string, std::string> attributes = readAttributesFile(projectFile, order.language);
    std::string name = cutToCharacters(attributeOf(attributes, "name"), kMaxTitleCharacters);
    if (name.empty()) name = order.defaultName;
    PEProjectRef* project = PEProjectRef::createOwned(order.id, name, order.language);
    const int originalId = toInt(attributeOf(attributes, "originalProjectId"), 10);
    if (!isMyProjectId(originalId)) project->originalProjectId = originalId;
    project->disableAllowRemix = attributeOf(attributes, "disableAllowRemix") == "1";
    project->disableShare = attributeOf(attributes, "disableShare") == "1";
    project->hasTeacherEdited = attributeOf(attributes, "hasTeacherEdited") == "1";
    project->startAt = toInt64(attributeOf(attributes, "start_at"), 10);
    project->endAt = toInt64(attributeOf(attributes, "end_at"), 10);
    project->setSelector(&order.target);
    errno = 0;
    if (!storeNewProject(store.get(), project, order.listPath)) {
      const int error = errno;
      project->release();
      forgetNewProject(store.get(), order.id, order.listPath, order.folder);
      return failedNewProject("importProject", order.folder, error);
    }
    return {OK, project};
  };
  startWorker(&PEProjectManager::pendingProject_, std::move(callback), nullptr, std::move(body),
              WorkerEnd{.dropsTextures = false, .endHook = true});
  return true;
}

bool PEProjectManager::exportProject(PEProjectRef* project, const std::string& mode, TextCallback callback) {
  AppDelegate* app = AppDelegate::getInstance();
  ExportOrder order;
  order.folder = app->getProjectFolder(project->id, project->getSelectorName());
  order.language = app->getLanguageCode();
  PEUser* user = app->getCurrentUser();
  const std::string userName = user != nullptr ? user->getName() : std::string();
  order.archive = platform::getCachesPath(makePackageBaseName(userName, project->getName(order.language)) +
                                          kPackageExtension);
  order.stagingRoot = platform::getCachesPath("export_staging");
  order.leavesResourcesOut = mode == kExportProjectMode;
  order.marks = PEProjectMarks::of(project);

  auto body = [order]() -> Outcome<std::string> {
    const PEWorkingFolder staging(order.stagingRoot, "export");
    const std::string& staged = staging.path();
    if (!staging.isMade()) {
      PELog("exportProject: no staging folder in %s", order.stagingRoot.c_str());
      return {NOT_CREATED, std::string()};
    }
    // A package missing a file would be sent as if whole.
    if (const int error = copyDirectory(order.folder, staged)) {
      PELog("exportProject: %s could not be staged (%s)", order.folder.c_str(),
            std::generic_category().message(error).c_str());
      return {NOT_CREATED, std::string()};
    }
    // Texts of the current language, with the defaults the attribute reader
    // adds; a file without attributes is packed as it is.
    const std::string projectFile = projectFileIn(staged, order.language);
    std::map<std::string, std::string> attributes = readAttributesFile(projectFile, order.language);
    if (!attributes.empty()) {
      putHandleState(order.marks, attributes);
      writeAttributesFile(projectFile, attributes);
    }
    std::set<int> backdropIds, poseIds, soundIds;
    if (order.leavesResourcesOut) {
      collectResourceMediaIds(staged + "/project.json", backdropIds, poseIds, soundIds);
      collectResourceMediaIds(staged + "/project-" + order.language + ".json", backdropIds, poseIds,
                              soundIds);
    }
    std::vector<std::string> entries;
    collectPackageFilesIn(staged, order.language, backdropIds, poseIds, soundIds, entries, false);
    const bool written = zip(order.archive, staged, entries);
    if (!written) {
      PELog("exportProject: %s could not be written", order.archive.c_str());
      return {NOT_CREATED, std::string()};
    }
    return {OK, order.archive};
  };
  startWorker(&PEProjectManager::pendingText_, std::move(callback), project, std::move(body),
              WorkerEnd{.dropsTextures = false, .endHook = true});
  return true;
}
