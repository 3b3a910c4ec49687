// The projects the program editor offers to the open-project block: the other
// projects of the open project's list and, for a signed-in user who may share,
// the works the user liked.
#include "editor/PEProgramEditor.h"
#include "online/PEUser.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"

namespace {

// The list the liked works belong to.
SelectorInfo likedWorksSelector() {
  SelectorInfo selector;
  selector.name = "favorites";
  selector.type = SHARED;
  return selector;
}

}  // namespace

void PEProgramEditor::keepProject(PEProjectRef* project) {
  project->retain();
  _madeProjects.push_back(project);
  _projects[project->id] = project;
}

void PEProgramEditor::loadProjects() {
  if (_project == nullptr) return;
  PEProjectDatabase* database = AppDelegate::getInstance()->getProjectDatabase();
  if (database == nullptr) return;
  const SelectorInfo& selector = _project->getSelectorInfo();
  database->findProjectsInSelector(selector.name, [this, &selector](const PEProjectDatabase::Project* row) {
    if (row->id == _project->id || PEProjectManager::isTemplateProjectId(row->id)) return;
    PEProjectRef* project = PEProjectRef::create(row->id, row->name);
    project->originalProjectId = row->original_id;
    project->sharedProjectId = row->shared_id;
    project->setSelectorInfo(selector);
    keepProject(project);
  });
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user == nullptr || !user->canShare()) return;
  database->findLikedProjects([this](const PEProjectDatabase::Project* row) {
    if (row->id == _project->id) return;
    PEProjectRef* project = PEProjectRef::create(row->id, row->name);
    project->liked = true;
    project->setSelectorInfo(likedWorksSelector());
    keepProject(project);
  });
}
