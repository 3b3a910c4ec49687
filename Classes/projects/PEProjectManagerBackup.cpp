// The backup of a project file that a school project keeps from its first
// opening, so that the teacher's programs can be offered again.
#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"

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
