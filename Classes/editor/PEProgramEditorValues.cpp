#include "editor/PEProgramEditor.h"

// Stand-ins until the value editors land.
void PEProgramEditor::onTouchEndedValueMessage() {}
void PEProgramEditor::onTouchEndedValueCharacter() {}
void PEProgramEditor::onTouchEndedValuePose() {}
void PEProgramEditor::onTouchEndedValueVariable() {}
void PEProgramEditor::onTouchEndedValueSound() {}
void PEProgramEditor::onTouchEndedValueProject() {}
void PEProgramEditor::onTouchEndedValueSelect() {}
void PEProgramEditor::onTouchEndedValueKey() {}
void PEProgramEditor::onTouchEndedValueBlock() {}
PECharacter* PEProgramEditor::getCharacterById(int id) { return findCharacter(id); }
void PEProgramEditor::onSelectGroup(engine::Node*, PEObject*, const std::string&) {}
void PEProgramEditor::onSelectHideLevel(engine::Node*, PEObject*, const std::string&) {}
void PEProgramEditor::onSelectVarPersistent(engine::Node*, PEObject*, const std::string&) {}
void PEProgramEditor::onSelectVarType(engine::Node*, PEObject*, const std::string&) {}
void PEProgramEditor::onSelectLoopType(engine::Node*, PEObject*, const std::string&) {}
void PEProgramEditor::onKeyboardTextChanged(void* /*target*/, engine::Label* /*label*/) {}
void PEProgramEditor::onDismissKeyboard(void* /*target*/, engine::Label* /*label*/) {}
