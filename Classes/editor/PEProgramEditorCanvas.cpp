#include "editor/PEProgramEditor.h"

// Stand-ins until the scripts canvas lands.
void PEProgramEditor::refreshBlocks() {}
void PEProgramEditor::setCharacter(PECharacter* character, bool /*force*/) { setCurrentCharacter(character); }
void PEProgramEditor::refreshSelectedSpriteLabel() {}
void PEProgramEditor::prepare(PECharacter* character) { setCharacter(character, false); }
void PEProgramEditor::recalcProgramContentArea_() {}
bool PEProgramEditor::isProgramLatticeVisible() const { return false; }
void PEProgramEditor::setProgramLatticeVisible(bool /*visible*/) {}
void PEProgramEditor::drawProgramLattice() {}
void PEProgramEditor::onScrollingLayerResized(PEScrollingLayer* /*layer*/) {}
void PEProgramEditor::onScroll(PEScrollingLayer* /*layer*/) {}
