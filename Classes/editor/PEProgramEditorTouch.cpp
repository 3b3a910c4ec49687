#include "editor/PEProgramEditor.h"

// Stand-ins until dragging lands.
bool PEProgramEditor::onTouchBegan(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) { return false; }
bool PEProgramEditor::onSecondTouchBegan(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) { return false; }
bool PEProgramEditor::onTouchMoved(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) { return false; }
bool PEProgramEditor::onTouchEnded(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) { return false; }
