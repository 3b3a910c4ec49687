#include "editor/PEProgramEditor.h"

#include <algorithm>
#include <set>

#include "blocks/PEBlock.h"
#include "interpreter/PEProcessor.h"
#include "projects/PEProjectRef.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "utils/PELog.h"

namespace {

PEProgramEditor* instance = nullptr;

}  // namespace

PEProgramEditor* PEProgramEditor::getInstance() { return instance; }

PEProgramEditor::PEProgramEditor() {
  instance = this;
  PEPoseImage::setLastId(PEPoseImage::kFirstProjectId);
}

PEProgramEditor::~PEProgramEditor() {
  if (_breakProcessor) _breakProcessor->release();
  for (PEProjectRef* project : _madeProjects) project->release();
  for (PECharacter* character : _characters) character->release();
  PEBlock::clearSizeCaches();
  if (instance == this) instance = nullptr;
}

void PEProgramEditor::onButtonTapped(PEButton* /*button*/) {}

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
  _topZOrder = z;
  return _topZOrder;
}

void PEProgramEditor::showTooManyInstancesAlert(PECharacter* character) {
  PELog("max_instance_character=%d", character->getId());
  _tooManyInstancesAlerts.push_back(character->getId());
}

bool PEProgramEditor::onBreak(PEProcessor* processor, PEBlock* /*block*/) {
  if (_breakProcessor) {
    PELog("onBreak is busy");
    return false;
  }
  processor->retain();
  _breakProcessor = processor;
  processor->setResumeHandler([this](PEProcessor*) { onResume(); });
  _editingState = 1;
  return true;
}

void PEProgramEditor::onResume() {
  if (_breakProcessor == nullptr) {
    PELog("onBreak is not called");
    return;
  }
  PEProcessor* processor = _breakProcessor;
  _breakProcessor = nullptr;
  processor->release();
}

void PEProgramEditor::pressStop() {
  // A copy: nothing ends here, but the set is not this editor's to walk while
  // the processors change.
  const std::set<PEProcessor*> processors = PEProcessor::getLiveProcessors();
  for (PEProcessor* processor : processors) processor->stop();
  if (_breakProcessor) onResume();
}

void PEProgramEditor::pressStep() {
  if (_breakProcessor) _breakProcessor->resetFrameCountdown();
}

void PEProgramEditor::setStar(int star) {
  star = std::clamp(star, 0, 3);
  if (star > _star || teacher) _star = star;
  if (star >= 1) _starDialogs.push_back(std::string(star < 3 ? "Very good" : "Excellent") + "!!");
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

void PEProgramEditor::openProject(PEProjectRef* project, PEProcessor* /*caller*/) {
  if (!_openRequests.empty()) {
    PELog("skip open project");
    return;
  }
  _openRequests.push_back(project);
}
