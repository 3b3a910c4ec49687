#include "editor/PEProgramEditor.h"

#include <set>

#include "blocks/PEBlock.h"
#include "interpreter/PEProcessor.h"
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
