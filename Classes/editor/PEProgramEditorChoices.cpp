/*
 * Applies what the user picks in the select boxes of the definition dialog. The handlers share one
 * path: rowChoice turns the two callback arguments into a button and a block, the button is
 * rewritten to show the choice, the block or its variable is changed, and the box is closed.
 * Button and block are handled separately, so a missing one skips its own part and the box still
 * closes. The yes/no and scope handlers compare the value with translated text, so their rows must
 * be built from the same tr strings.
 */
#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "script/PEVariable.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PENumberUtils.h"
#include "utils/PESpriteUtils.h"

// The choices of the definition dialog's rows. The select box hands back the
// row's button as its anchor and the block being defined as its object; a box
// opened without the object finds the block in the button's user data.

namespace {

struct RowChoice {
  PEButton* button;
  PEBlock* block;
};

// A sender that is no PEButton gives a null button. The user data is cast without a check, so a
// button that can arrive here without an object must carry a PEBlock or nothing.
RowChoice rowChoice(engine::Node* sender, PEObject* userObject) {
  auto* button = dynamic_cast<PEButton*>(sender);
  auto* block = dynamic_cast<PEBlock*>(userObject);
  if (block == nullptr && button != nullptr) block = static_cast<PEBlock*>(button->getUserData());
  return {button, block};
}

// Depth first, the node itself before its children, so the first label in child order wins. It
// finds a label that is the button's content as well as one nested deeper.
engine::Label* findLabel(engine::Node* node) {
  if (node == nullptr) return nullptr;
  if (auto* label = dynamic_cast<engine::Label*>(node)) return label;
  for (engine::Node* child : node->getChildren()) {
    if (engine::Label* label = findLabel(child)) return label;
  }
  return nullptr;
}

void showOnButton(PEButton* button, const std::string& text) {
  if (button == nullptr) return;
  if (engine::Label* label = findLabel(button)) label->setString(text);
}

}  // namespace

PESelectBoxItem* PEProgramEditor::createIconRow(const std::string& value, engine::Node* icon,
                                                float rowHeight) {
  return PESelectBoxItem::create(value, {icon}, "", rowHeight, 0);
}

void PEProgramEditor::onSelectGroup(engine::Node* sender, PEObject* userObject, const std::string& value) {
  const RowChoice choice = rowChoice(sender, userObject);
  const int category = PEBlock::getCategoryFromName(value);
  if (choice.button != nullptr) {
    if (engine::Sprite* icon = createSprite("program_tab_" + PEBlock::getCategoryName(category) + ".png")) {
      // The size is read before setNode swaps the content, and the icon goes to the middle of it.
      // Without an icon image the button keeps its old content, while the block still gets the
      // category.
      const engine::Size size = choice.button->getContentSize();
      icon->setPosition(size.width / 2, size.height / 2);
      choice.button->setNode(icon);
    }
  }
  if (choice.block != nullptr) choice.block->setCategory(category);
  PESelectBox::close();
}

void PEProgramEditor::onSelectHideLevel(engine::Node* sender, PEObject* userObject,
                                        const std::string& value) {
  const RowChoice choice = rowChoice(sender, userObject);
  const int level = toInt(value);
  showOnButton(choice.button, PEBlock::getHideLevelName(level));
  // Levels outside 0 to 3 never reach the block.
  if (choice.block != nullptr && level >= 0 && level <= 3) choice.block->setHideLevel(level);
  PESelectBox::close();
}

void PEProgramEditor::onSelectVarPersistent(engine::Node* sender, PEObject* userObject,
                                            const std::string& value) {
  const RowChoice choice = rowChoice(sender, userObject);
  showOnButton(choice.button, value);
  if (choice.block != nullptr && choice.block->getVariable() != nullptr) {
    choice.block->getVariable()->setPersistent(value == tr("Yes"));
  }
  PESelectBox::close();
}

void PEProgramEditor::onSelectVarType(engine::Node* sender, PEObject* userObject, const std::string& value) {
  const RowChoice choice = rowChoice(sender, userObject);
  const bool local = value == tr("Local variable (valid within connected blocks)");
  showOnButton(choice.button, local ? tr("Local variable") : tr("Instance variable"));
  if (choice.block != nullptr && choice.block->getVariable() != nullptr) {
    PEVariable* variable = choice.block->getVariable();
    // The scope must be set before setVariable below, which is called with the variable the block
    // already holds so that the name follows the new scope.
    variable->setScope(local ? 1003 : 1002);
    // The block's name carries the scope's prefix.
    choice.block->setVariable(variable);
  }
  PESelectBox::close();
}

void PEProgramEditor::onSelectLoopType(engine::Node* sender, PEObject* userObject, const std::string& value) {
  const RowChoice choice = rowChoice(sender, userObject);
  showOnButton(choice.button, value);
  if (choice.block != nullptr) {
    // Any value other than the translated "Yes" selects subtype 5. The redraw comes after the
    // change so that it works from the new subtype.
    choice.block->setSubtype(value == tr("Yes") ? 0 : 5);
    redrawBlock(choice.block);
  }
  PESelectBox::close();
}
