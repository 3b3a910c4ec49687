#include "editor/PEProgramEditor.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "blocks/PEBlock.h"
#include "character_editor/PEImageResampler.h"
#include "interpreter/PEProcessor.h"
#include "platform/Platform.h"
#include "projects/PEKpiManager.h"
#include "projects/PEProjectRef.h"
#include "script/PEListenerManager.h"
#include "script/PETimerManager.h"
#include "script/PEValue.h"
#include "shell/AppDelegate.h"
#include "sound/PESound.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace {

PEProgramEditor* instance = nullptr;

// New poses and sounds of a visit number upwards from here.
constexpr int32_t kFirstVisitId = 10000000;

// Closes a box of the editor's that is still open, without its callback. The
// box may have gone already with the layer that held it, so only one still in
// the list of open boxes is touched.
void closeWithoutCallback(PEDialogBox* box) {
  if (box == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(PEDialogBox::openDialogBoxesMutex);
    const std::vector<PEDialogBox*>& open = PEDialogBox::openDialogBoxes;
    if (std::find(open.begin(), open.end(), box) == open.end()) return;
  }
  box->onDismiss = nullptr;
  box->dismiss(0);
}

}  // namespace

PEProgramEditor* PEProgramEditor::getInstance() { return instance; }

PEProgramEditor::PEProgramEditor() : _liveToken(std::make_shared<PEProgramEditor*>(this)) {
  instance = this;
  // However these boxes go, the editor never points at a freed one.
  for (PEDialogBox** box : {&blockMenu, &blockDialog, &maxInstancesDialog}) PEDialogBox::watchPointer(box);
  PEPoseImage::setLastId(PEPoseImage::kFirstProjectId);
}

PEProgramEditor::PEProgramEditor(PEProjectRef* project) : PEProgramEditor() {
  _madeByCreate = true;
  _topZOrder = 1;
  _project = project;
  _project->retain();
  setProjectFolders(project);
  _openTime = static_cast<int64_t>(getCurrentTime());
}

PEProgramEditor* PEProgramEditor::create(PEProjectRef* project) {
  if (project == nullptr) return nullptr;
  PEPoseImage::setLastId(kFirstVisitId);
  PESound::setLastId(kFirstVisitId);
  auto* editor = new PEProgramEditor(project);
  editor->autorelease();
  // The pose counter is the visit's, not the headless editor's.
  PEPoseImage::setLastId(kFirstVisitId);
  if (PEKpiManager* kpi = AppDelegate::getInstance()->getKpiManager()) {
    kpi->enqueueLog(std::map<std::string, std::string>{
        {"action", "open_project"},
        {"project_id", std::to_string(project->id)},
        {"original_project_id", std::to_string(project->originalProjectId)}});
  }
  instance = editor;
  return editor;
}

PEProgramEditor::~PEProgramEditor() {
  _liveToken.reset();
  releaseDragState(false);
  // The canvas goes with the editor's children; the shown blocks must hold
  // their sprites before that, as the characters may outlive it.
  clearEditing();
  if (_madeByCreate) {
    if (instance == this) {
      PEInstance::leaveAll();
      PEListenerManager::getInstance()->clear();
      PETimerManager::getInstance()->clear();
    } else {
      // A newer visit opened before this one went and shares the registries:
      // only what this visit made goes.
      forgetOwnRegistrations();
    }
    instanceSnapshots.clear();
    if (PEKpiManager* kpi = AppDelegate::getInstance()->getKpiManager()) {
      const int64_t elapsed = static_cast<int64_t>(getCurrentTime()) - _openTime;
      kpi->enqueueLog(std::map<std::string, std::string>{
          {"action", "close_project"},
          {"project_id", std::to_string(_project->id)},
          {"original_project_id", std::to_string(_project->originalProjectId)},
          {"time_elapsed", std::to_string(elapsed)}});
    }
  }
  // A definition dialog or block menu still open when the editor goes (the
  // scene left with it open) holds its block no longer and calls nobody back.
  closeWithoutCallback(blockDialog);
  blockDialog = nullptr;
  if (_dialogDefinition != nullptr) _dialogDefinition->release();
  _dialogDefinition = nullptr;
  closeWithoutCallback(blockMenu);
  blockMenu = nullptr;
  closeWithoutCallback(maxInstancesDialog);
  for (PEDialogBox** box : {&blockMenu, &blockDialog, &maxInstancesDialog}) PEDialogBox::unwatchPointer(box);
  if (blockMenuBlock != nullptr) blockMenuBlock->release();
  blockMenuBlock = nullptr;
  if (_addingCharacter) _addingCharacter->release();
  _addingCharacter = nullptr;
  delete _resampler;
  _resampler = nullptr;
  includeCharacter.reset();
  background.reset();
  if (_breakProcessor) _breakProcessor->release();
  unlockOpenProject();
  removeTutorialNodes();
  for (PEProjectRef* project : _madeProjects) project->release();
  for (PECharacter* character : _characters) character->release();
  PEBlock::clearSizeCaches();
  if (_project) _project->release();
  if (instance == this) instance = nullptr;
}

void PEProgramEditor::forgetOwnRegistrations() {
  const std::set<const PECharacter*> own(_characters.begin(), _characters.end());
  const auto ownInstance = [&own](const PEInstance* instance) {
    return instance != nullptr && own.count(instance->getCharacter()) > 0;
  };
  std::vector<PEInstance*> leaving;
  for (PEInstance* live : PEInstance::getLiveInstances()) {
    if (ownInstance(live)) leaving.push_back(live);
  }
  for (PEInstance* live : leaving) live->leave();
  PETimerManager::getInstance()->forgetProcessors(
      [&ownInstance](const PEProcessor* processor) { return ownInstance(processor->getInstance()); });
  PEListenerManager* listeners = PEListenerManager::getInstance();
  listeners->forgetEventsFor(ownInstance);
  for (PECharacter* character : _characters) PEListenerManager::forgetCharacter(character);
}

void PEProgramEditor::onButtonTapped(PEButton* button) {
  if (button != nullptr && button->getTag() == kDeleteButtonTag) onButtonTappedDeleteBlock(button);
}

void PEProgramEditor::addCharacter(PECharacter* character) {
  character->retain();
  _characters.push_back(character);
}

PECharacter* PEProgramEditor::findCharacter(int32_t id) const {
  for (PECharacter* character : _characters) {
    if (character->getId() == id) return character;
  }
  return nullptr;
}

int32_t PEProgramEditor::setTopZOrder(int32_t z) {
  _topZOrder = std::max(z, 1);
  return _topZOrder;
}

PEProjectRef* PEProgramEditor::findProjectRef(const std::string& literal) {
  const int id = PEValue::parseProjectId(literal);
  if (id == 0) return nullptr;
  auto known = _projects.find(id);
  if (known != _projects.end()) return known->second;
  PEProjectRef* project = PEValue::createProjectRef(literal);
  if (project == nullptr) return nullptr;
  project->retain();
  _madeProjects.push_back(project);
  _projects[id] = project;
  return project;
}
