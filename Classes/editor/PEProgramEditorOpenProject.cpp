// A running program switches to another project ("@openProject"): the editor
// decides whether the switch may happen, asks when it comes within the second
// the current project was opened, shares an update of a shared local project
// first and fetches a shared work the child does not hold, then orders the
// scene to rebuild the editor. The asking processor waits meanwhile.
#include <memory>
#include <string>

#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "interpreter/PEProcessor.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "script/PEValue.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace {

// One reference on each for as long as the holder lives: the request is let go
// before what it asked for is used again.
struct HeldRequest {
  HeldRequest(PEProjectRef* project, PEProcessor* processor) : project(project), processor(processor) {
    if (project) project->retain();
    if (processor) processor->retain();
  }
  ~HeldRequest() {
    if (project) project->release();
    if (processor) processor->release();
  }
  HeldRequest(const HeldRequest&) = delete;
  HeldRequest& operator=(const HeldRequest&) = delete;
  PEProjectRef* project;
  PEProcessor* processor;
};

}  // namespace

void PEProgramEditor::openProject(PEProjectRef* project, PEProcessor* processor) {
  if (project == nullptr) return;
  if (_pendingOpenProject != nullptr) {
    PELog("skip open project");
    return;
  }
  if (static_cast<int64_t>(getCurrentTime()) <= _openTime) {
    showOpenProjectDialog(project, processor);
    return;
  }
  const int id = project->id;
  const bool current = _project != nullptr && PEProjectManager::isSharedProjectId(_project->id);
  if (!PEProjectManager::isSharedProjectId(id) && !current) {
    const std::string folder = AppDelegate::getInstance()->getProjectFolder(id, project->getSelectorName());
    if (engine::FileUtils::getInstance()->isDirectoryExist(folder)) {
      switchToProject(id);
    } else {
      showOpenProjectFailedDialog(project, processor);
    }
    return;
  }
  if (!AppDelegate::getInstance()->mayCurrentUserShare()) {
    showOpenProjectFailedDialog(project, processor);
    return;
  }
  if (savedOnce && _project != nullptr && PEProjectManager::isSharedProjectId(_project->sharedProjectId)) {
    // The changes of this visit reach the shared work before the child leaves it.
    savedOnce = false;
    PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
    beginLoadingDialog(tr("Sharing"));
    lockOpenProject(project, processor);
    const uint64_t serial = _openRequestSerial;
    std::weak_ptr<PEProgramEditor*> token = _liveToken;
    auto shared = [token, serial](PEProjectManager::Result, const std::string&, PEProjectRef*) {
      // The child left meanwhile: the editor is gone and nothing of it is touched.
      std::shared_ptr<PEProgramEditor*> live = token.lock();
      if (!live) return;
      PEProgramEditor* editor = *live;
      // The child stopped the programs meanwhile: the request is gone.
      if (!editor->isOpenRequestLive(serial)) {
        editor->endLoadingDialog();
        return;
      }
      HeldRequest request(editor->_pendingOpenProject, editor->_pendingOpenProcessor);
      editor->unlockOpenProject();
      editor->endLoadingDialog();
      editor->openProject(request.project, request.processor);
    };
    if (manager == nullptr) {
      shared(PEProjectManager::NOT_FOUND, "", nullptr);
    } else {
      manager->shareProject(_project, true, shared);
    }
    return;
  }
  PEProjectRef* work = PEProjectRef::create(id, "");
  work->setSelectorInfo(Settings::getInstance()->getRecommendTab(0));
  if (PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager()) manager->pushListState(3);
  if (!PEProjectManager::isSharedProjectId(id)) {
    // A local project opened from a shared work is fetched as that work's remix.
    work->sharedProjectId = _project->id;
    work->originalProjectId = id;
  }
  lockOpenProject(work, processor);
  downloadAndOpenProject(work);
}

void PEProgramEditor::downloadAndOpenProject(PEProjectRef* work) {
  const uint64_t serial = _openRequestSerial;
  std::weak_ptr<PEProgramEditor*> token = _liveToken;
  auto downloaded = [token, serial](PEProjectManager::Result result) {
    std::shared_ptr<PEProgramEditor*> live = token.lock();
    if (!live || !(*live)->isOpenRequestLive(serial)) return;
    PEProgramEditor* editor = *live;
    HeldRequest request(editor->_pendingOpenProject, editor->_pendingOpenProcessor);
    editor->unlockOpenProject();
    if (result == PEProjectManager::OK) {
      editor->switchToProject(request.project->id);
    } else {
      editor->showOpenProjectFailedDialog(request.project, request.processor);
    }
  };
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  if (manager == nullptr) {
    downloaded(PEProjectManager::NOT_FOUND);
    return;
  }
  // Always fetched again: a program asks for the work as it stands now. The
  // service answers every request, also one it cannot send.
  manager->downloadProject(work, downloaded, true);
}

bool PEProgramEditor::isOpenRequestLive(uint64_t serial) const {
  return _pendingOpenProject != nullptr && _openRequestSerial == serial;
}

void PEProgramEditor::switchToProject(int id) {
  if (_scene == nullptr) return;
  _scene->nextProjectId = id;
  _scene->playAfterOpen = runMode == RUN_PLAY;
}

void PEProgramEditor::lockOpenProject(PEProjectRef* project, PEProcessor* processor) {
  if (_pendingOpenProject != nullptr) return;
  project->retain();
  _pendingOpenProject = project;
  ++_openRequestSerial;
  if (processor != nullptr) {
    processor->retain();
    processor->setWaiting(true);
  }
  _pendingOpenProcessor = processor;
}

void PEProgramEditor::unlockOpenProject() {
  if (_pendingOpenProject == nullptr) return;
  PEProjectRef* project = _pendingOpenProject;
  PEProcessor* processor = _pendingOpenProcessor;
  _pendingOpenProject = nullptr;
  _pendingOpenProcessor = nullptr;
  if (processor != nullptr) {
    processor->setWaiting(false);
    processor->release();
  }
  project->release();
}

std::string PEProgramEditor::getProjectName(int id) {
  const auto known = _projects.find(id);
  const std::string name = known != _projects.end() && known->second ? known->second->getName("") : std::string();
  return PEValue::projectDisplayName(id, name);
}

void PEProgramEditor::addOpenProjectStopButton() {
  if (dialogBox == nullptr) return;
  std::weak_ptr<PEProgramEditor*> token = _liveToken;
  dialogBox->setStopButton([this, token] {
    unlockOpenProject();
    if (_scene) _scene->getStopButton()->tap();
    // The stop button's own callback is still running inside the box.
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([token] {
      if (std::shared_ptr<PEProgramEditor*> live = token.lock()) (*live)->endDialog();
    });
  });
}

void PEProgramEditor::showOpenProjectDialog(PEProjectRef* project, PEProcessor* processor) {
  const std::string message = I18N::format(tr("Are you sure to open %s1?").c_str(), getProjectName(project->id).c_str());
  auto answered = [this](int index) {
    endDialog();
    HeldRequest request(_pendingOpenProject, _pendingOpenProcessor);
    unlockOpenProject();
    if (index != 0 || request.project == nullptr) return;
    // The question was the wait: the request now counts as made after the
    // second of opening.
    --_openTime;
    openProject(request.project, request.processor);
  };
  if (!beginDialog(400, tr("Open"), 24, message, 20, 0, answered, {tr("Yes"), tr("No")})) return;
  lockOpenProject(project, processor);
  addOpenProjectStopButton();
}

void PEProgramEditor::showOpenProjectFailedDialog(PEProjectRef* project, PEProcessor* processor) {
  const std::string message = I18N::format(tr("Failed to open %s1").c_str(), getProjectName(project->id).c_str());
  auto answered = [this](int) {
    endDialog();
    unlockOpenProject();
  };
  if (!beginDialog(400, tr("Error"), 24, message, 20, 0, answered, {tr("OK")})) return;
  lockOpenProject(project, processor);
  addOpenProjectStopButton();
}
