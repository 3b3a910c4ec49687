#include "editor/PEProgramEditor.h"

#include "blocks/PEBlock.h"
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
