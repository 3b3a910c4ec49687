#include "editor/PEProgramEditor.h"

// Stand-ins until the colour, angle and note dialogs land.
void PEProgramEditor::onTouchEndedValueColor() {}
void PEProgramEditor::onTouchEndedValueAngle() {}
void PEProgramEditor::onTouchEndedValueNote() {}
