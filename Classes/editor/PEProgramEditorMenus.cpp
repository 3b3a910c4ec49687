#include "editor/PEProgramEditor.h"

// Stand-ins until the block menus land.
void PEProgramEditor::editOrDeleteBlock(PEBlock* /*block*/) {}
void PEProgramEditor::onBlockLongPressed(PEBlock* /*block*/) {}
void PEProgramEditor::onBlockMenuTapped(engine::Ref* /*sender*/) {}
void PEProgramEditor::onTouchEndedAddValue() {}
void PEProgramEditor::onLongPress() {}
