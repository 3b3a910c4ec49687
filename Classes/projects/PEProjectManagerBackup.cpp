// Backups of a project: the copy of the project file that a school project
// keeps from its first opening, so that the teacher's programs can be offered
// again, and the snapshot archive of the whole folder a child goes back to.
#include <filesystem>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectManagerWorkers.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"
#include "utils/PEZipUtils.h"

bool PEProjectManager::ensureBackupJson(PEProjectRef* project) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string folder = app->getProjectDirPath(project->id, project->getSelectorName());
  const std::string projectJson = app->findProjectJsonPath(folder);
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(projectJson)) return false;
  const bool localized = projectJson != folder + "/project.json";
  const std::string backup =
      folder + (localized ? "/project_backup-" + app->getLanguageCode() + ".json" : "/project_backup.json");
  if (!files->isFileExist(backup)) platform::copyFile(projectJson, backup);
  return true;
}

bool PEProjectManager::backupProject(PEProjectRef* project, TextCallback callback) {
  // Every path is made here: the worker reads neither the handle nor the
  // user's state, which the main thread may change meanwhile.
  AppDelegate* app = AppDelegate::getInstance();
  const std::string folder = app->getProjectDirPath(project->id, project->getSelectorName());
  const std::string archive = app->getSnapshotPath(project->id);
  const std::string languageFile = folder + "/project-" + app->getLanguageCode() + ".json";
  auto body = [folder, archive, languageFile] {
    std::error_code error;
    platform::createDirectories(std::filesystem::path(archive).parent_path().string());
    const std::string projectFile =
        std::filesystem::exists(languageFile, error) ? languageFile : folder + "/project.json";
    // The project file of this moment also stays in the folder beside it.
    platform::copyFile(projectFile, folder + "/project_backup.json");
    if (!zip(archive, folder, {"."})) PELog("backupProject: no snapshot of %s", folder.c_str());
    return archive;
  };
  startWorker(&PEProjectManager::pendingText_, std::move(callback), project, std::move(body),
              WorkerEnd{.dropsTextures = false, .endHook = true});
  return true;
}
