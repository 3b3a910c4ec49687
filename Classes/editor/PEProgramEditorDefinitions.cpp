#include "editor/PEProgramEditor.h"

// Stand-ins until the definition dialogs land.
void PEProgramEditor::beginBlockDialogCreate(int /*kind*/) {}
void PEProgramEditor::beginBlockDialogUpdate(PEBlock* /*definition*/) {}
engine::Layer* PEProgramEditor::createBlockDialogMandatoryLayer(PEBlock* /*definition*/, float /*width*/) {
  return nullptr;
}
engine::Layer* PEProgramEditor::createBlockDialogOptionLayer(PEBlock* /*definition*/, float /*width*/) {
  return nullptr;
}
void PEProgramEditor::endBlockDialog() {}
