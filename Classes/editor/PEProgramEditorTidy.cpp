#include "editor/PEProgramEditor.h"

// Stand-ins until the delete button and tidying land.
void PEProgramEditor::onButtonTappedDeleteBlock(PEButton* /*button*/) {}
void PEProgramEditor::clearPrograms(PECharacter* /*character*/) {}
void PEProgramEditor::rearrangePrograms(PECharacter* /*character*/) {}
int PEProgramEditor::scrapPrograms() { return 0; }
void PEProgramEditor::simulateDisplayBrightness(float /*brightness*/) {}
