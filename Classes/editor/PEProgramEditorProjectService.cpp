// The editor's requests to the project service on leaving: a new project
// left unchanged is removed and its id given back.
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "utils/PELog.h"

void PEProgramEditor::removeNewProject() {
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  std::weak_ptr<PEProgramEditor*> token = _liveToken;
  PEProjectRef* project = _project;
  project->retain();
  const bool asked =
      manager != nullptr && manager->removeProject(project, [token, project](PEProjectManager::Result result) {
    giveBackNewProjectId(project->id, static_cast<int>(result));
    if (std::shared_ptr<PEProgramEditor*> live = token.lock()) (*live)->setWillFinishAfterRemoval();
    project->release();
  });
  if (asked) return;
  project->release();
  setWillFinishAfterRemoval();
}

void PEProgramEditor::setWillFinishAfterRemoval() {
  if (_scene) _scene->setWillFinish(false, keepReviewStatus);
}

void PEProgramEditor::giveBackNewProjectId(int id, int result) {
  // A removal that failed leaves the folder, whose id must not be handed out
  // again; and once the sequence moved on, the id given back would be another
  // project's.
  if (result != 0) return;
  PEProjectDatabase* database = AppDelegate::getInstance()->getProjectDatabase();
  if (database == nullptr || database->incrementNewProjectId(0) != id) return;
  database->incrementNewProjectId(-1);
}
