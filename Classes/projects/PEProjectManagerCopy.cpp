// Copies of projects into the user's own works: a sample, a course project, a
// template or someone else's work becomes a new own project that records the
// project at the root of its line.
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "projects/PEProjectListFile.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectManagerWorkers.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "utils/PENumberUtils.h"
#include "utils/PEZipUtils.h"

namespace {

constexpr int kBlankTemplateId = 10000301;

// A server work or a lesson template: copies of its copies still name it.
bool isRootOfLine(int id) {
  return PEProjectManager::isSharedProjectId(id) || PEProjectManager::isTemplateProjectId(id);
}

// What a copy takes from its source, read on the main thread at its launch.
struct CopyOrder {
  int id = 0;
  std::string name;
  std::string language;
  std::string sourceFolder;
  std::string folder;
  std::string listPath;
  SelectorInfo target;
  int sourceId = 0;
  PEProjectMarks source;
};

}  // namespace

bool PEProjectManager::cloneProject(PEProjectRef* source, const std::string& name,
                                    const std::string& selectorName, ProjectCallback callback) {
  AppDelegate* app = AppDelegate::getInstance();
  CopyOrder order;
  order.target = getSelectorInfo(selectorName);
  order.id = newCopyProjectId(order.target.name);
  if (order.id < 0) {
    if (callback) callback(NOT_FOUND, std::string(), nullptr);
    return false;
  }
  order.name = name.empty() ? getNewProjectName(order.id) : name;
  order.language = app->getLanguageCode();
  order.sourceFolder = app->getProjectFolder(source->id, source->getSelectorName());
  order.folder = app->getProjectFolder(order.id, order.target.name);
  order.listPath = app->getSelectorJsonPath(order.target.name);
  order.sourceId = source->id;
  order.source = PEProjectMarks::of(source);

  std::shared_ptr<PEProjectDatabase> store = database_;
  auto body = [order, store]() -> PEProjectRef* {
    platform::createDirectories(order.folder);
    copyDirectory(order.sourceFolder, order.folder);
    normalizeProjectFiles(order.folder, order.language);
    const std::string projectFile = order.folder + "/project.json";

    // Written back whole, as texts of the current language: a file without
    // attributes keeps its own name.
    std::map<std::string, std::string> attributes = readAttributesFile(projectFile, order.language);
    if (!attributes.empty()) {
      attributes["name"] = order.name;
      for (const char* key : {"canScrap", "lock"}) {
        auto found = attributes.find(key);
        if (found != attributes.end()) found->second.assign(1, '0');
      }
      writeAttributesFile(projectFile, attributes);
    }
    const auto attribute = [&attributes](const char* key) {
      auto found = attributes.find(key);
      return found == attributes.end() ? std::string() : found->second;
    };

    PEProjectRef* project = PEProjectRef::createOwned(order.id, order.name, order.language);
    const PEProjectMarks& marks = order.source;
    project->disableAllowRemix = marks.disableAllowRemix || attribute("disableAllowRemix") == "1";
    project->disableShare = marks.disableShare || attribute("disableShare") == "1";
    project->hasTeacherEdited = marks.hasTeacherEdited || attribute("hasTeacherEdited") == "1";
    project->startAt = marks.startAt != 0 ? marks.startAt : toInt64(attribute("start_at"), 10);
    project->endAt = marks.endAt != 0 ? marks.endAt : toInt64(attribute("end_at"), 10);
    project->allowPeel = marks.allowPeel;
    project->originalProjectId =
        isRootOfLine(marks.originalProjectId) ? marks.originalProjectId : order.sourceId;
    // The remixed work as it was, for going back to it; the blank template's
    // copy keeps the teacher's programs the same way.
    if (isSharedProjectId(project->originalProjectId)) {
      platform::copyFileAtomically(projectFile, order.folder + "/project_original.json");
    } else if (project->originalProjectId == kBlankTemplateId) {
      platform::copyFileAtomically(projectFile, order.folder + "/project_backup.json");
    }
    project->setSelector(&order.target);

    storeNewProject(store.get(), project, order.listPath);
    return project;
  };
  startWorker(&PEProjectManager::pendingProject_, std::move(callback), source, std::move(body),
              WorkerEnd{.dropsTextures = false, .endHook = true});
  return true;
}
