#include "editor/PEProgramEditor.h"

// Stand-ins until dragging lands.
bool PEProgramEditor::setDraggingBlock(PEBlock* /*block*/, PEBlock* /*end*/, PEBlock* /*out*/) { return false; }
PEBlock* PEProgramEditor::moveBlocksToProgramArea_(PEBlock* chain) { return chain; }
void PEProgramEditor::tmpInsertBlocks_(PEBlock* /*target*/, int /*place*/) {}
void PEProgramEditor::revertTmpInsertBlocks_() {}
bool PEProgramEditor::shakeAndDropBlock(float /*dx*/, float /*dy*/) { return false; }
bool PEProgramEditor::discardDraggedBlock(const engine::Vec2& /*worldPosition*/) { return false; }
void PEProgramEditor::moveBlockPickerLayerTo(float /*x*/, float /*duration*/) {}
