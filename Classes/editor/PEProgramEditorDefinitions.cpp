// The definition dialog: opening it on a new or an existing definition, the
// touches on the header parts in it, and what closing it does.
#include <set>
#include <string>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "online/PEUser.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "script/PEVariableScope.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "translation/Tr.h"
#include "ui/PEDialogBox.h"
#include "ui/PEKeyboard.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace {

constexpr int kDefinitionDepth = 3001;
// The header block keeps off the dialog's left edge, so the delete button of
// its first part stays inside the dialog.
constexpr float kDefinitionInset = 16;
constexpr int kTextKeyboard = 1;

int currentRole() {
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  return user != nullptr ? user->getRole() : 0;
}

// The parts a touch in the dialog may land on: the header's, or the variable
// block itself.
std::set<PEBlock*> touchableParts(PEBlock* definition) {
  std::set<PEBlock*> parts;
  if (definition->is(PEBlockKind::VARIABLE)) {
    parts.insert(definition);
    return parts;
  }
  PEBlock* line = definition->is(PEBlockKind::FUNCTION) ? definition->getChildren() : definition->getArgumentLine();
  for (PEBlock* part = line; part != nullptr; part = part->getNext()) parts.insert(part);
  return parts;
}

// A definition the character already has, as opposed to one being made.
bool isDefinitionOf(PECharacter* character, PEBlock* definition) {
  return character != nullptr && character->findDefinition(definition->getName()) == definition;
}

std::string dialogTitle(const PEBlock* definition, bool existing) {
  if (definition->is(PEBlockKind::FUNCTION)) return tr(existing ? "Edit reporter block" : "Create reporter block");
  if (definition->is(PEBlockKind::VARIABLE)) return tr(existing ? "Edit variable" : "Create variable");
  return tr(existing ? "Edit block" : "Create block");
}

}  // namespace

float PEProgramEditor::blockDialogMandatoryHeight(int kind, int role) {
  if (kind == static_cast<int>(PEBlockKind::VARIABLE)) return 60;
  return role > 0 ? 180 : 140;
}

float PEProgramEditor::blockDialogOptionHeight(int kind) {
  return kind == static_cast<int>(PEBlockKind::FUNCTION) ? 80 : 110;
}

engine::Size PEProgramEditor::blockDialogSize(int kind, int role) {
  const float width = kind == static_cast<int>(PEBlockKind::VARIABLE) ? 450 : 550;
  const float below = role > 0 ? blockDialogOptionHeight(kind) : 20;
  return engine::Size(width, blockDialogMandatoryHeight(kind, role) + 120 + below);
}

void PEProgramEditor::beginBlockDialogCreate(int kind) {
  PEBlock* definition = PEBlock::create(kind, PEBlock::NEW);
  definition->setName("def" + std::to_string(getCurrentTimeMillis()));
  if (kind == static_cast<int>(PEBlockKind::VARIABLE)) {
    PEVariable* variable = PEVariable::create(definition->getName(), static_cast<int>(PEVariableScope::INSTANCE));
    variable->setLabel(tr("Variable"));
    variable->setPersistent(true);
    definition->setVariable(variable);
  }
  beginBlockDialogUpdate(definition);
}

void PEProgramEditor::beginBlockDialogUpdate(PEBlock* definition) {
  if (definition == nullptr) return;
  if (blockDialog != nullptr) {
    PELog("Already editing %s", PEBlock::toText(_dialogDefinition, false).c_str());
    return;
  }
  const int role = currentRole();
  const engine::Size size = blockDialogSize(definition->getKind(), role);
  PEDialogBox* box = PEDialogBox::create(_rootLayer, definition, size,
                                         dialogTitle(definition, isDefinitionOf(_currentCharacter, definition)), "",
                                         16, 14, 0);
  if (box == nullptr) return;
  definition->retain();
  _dialogDefinition = definition;
  blockDialog = box;
  box->setCloseButton(30);
  // The canvas below never sees a touch while the dialog is open.
  box->swallowTouches = true;
  box->onDismiss = [this] { onBlockDialogClosed(); };
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onBlockDialogTouch(touch); };
  box->contentLayer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, box->contentLayer);

  // Delete buttons are made only for shown blocks, so edit mode starts once the
  // sprites are in the dialog.
  definition->setPartsDeleteMode(false);
  placeDefinitionInDialog(definition);
  definition->setPartsDeleteMode(true);

  const float contentHeight = box->contentLayer->getContentSize().height;
  const float blockBottom = contentHeight - 30 - definition->getHeight();
  const float mandatoryHeight = blockDialogMandatoryHeight(definition->getKind(), role);
  // The rows and OK keep the header's inset from both sides of the frame:
  // the box has no margin of its own, and "Scope:" and OK touched its edges.
  const float rowsWidth = size.width - 2 * kDefinitionInset;
  engine::Layer* mandatory = createBlockDialogMandatoryLayer(definition, rowsWidth);
  mandatory->setPosition(kDefinitionInset, blockBottom - mandatoryHeight);
  box->contentLayer->addChild(mandatory);
  if (role > 0) {
    engine::Layer* options = createBlockDialogOptionLayer(definition, rowsWidth);
    options->setPosition(kDefinitionInset,
                         blockBottom - mandatoryHeight - blockDialogOptionHeight(definition->getKind()));
    box->contentLayer->addChild(options);
  }
}

void PEProgramEditor::placeDefinitionInDialog(PEBlock* definition) {
  definition->measure();
  definition->addToLayer(blockDialog->contentLayer, false);
  definition->moveTo(engine::Vec2(kDefinitionInset, blockDialog->contentLayer->getContentSize().height - 30));
  definition->layout(kDefinitionDepth);
}

void PEProgramEditor::onBlockDialogClosed() {
  PEBlock* definition = _dialogDefinition;
  PEDialogBox* box = blockDialog;
  _dialogDefinition = nullptr;
  blockDialog = nullptr;
  if (definition == nullptr) return;
  PEKeyboard::dismissCurrent(0);
  if (box != nullptr && definition->getSpriteParent() == box->contentLayer) {
    const bool existing = isDefinitionOf(_currentCharacter, definition);
    definition->removeSpritesRecursive();
    if (existing) {
      definition->setPartsDeleteMode(false);
      refreshBlocks();
    }
  }
  definition->release();
}

bool PEProgramEditor::onBlockDialogTouch(engine::Touch* touch) {
  if (blockDialog == nullptr || _dialogDefinition == nullptr) return false;
  const engine::Vec2 point = blockDialog->contentLayer->convertTouchToNodeSpace(touch);
  PEBlock* part = PEBlock::findBlockAt(touchableParts(_dialogDefinition), true, point);
  if (part == nullptr) return false;
  engine::Node* labelNode = nullptr;
  int kind = kTextKeyboard;
  if (part->is(PEBlockKind::VALUE) && part->getValue() != nullptr) {
    labelNode = part->getValueLabel();
    auto* label = dynamic_cast<engine::Label*>(labelNode);
    if (label != nullptr && part->getValue()->getInputType() == PEInputType::SELECT) {
      // The options are edited as text, one a line.
      label->setString(part->getValue()->getOptionLines());
      part->measureSelf();
      _dialogDefinition->layout(-1);
      kind = PEKeyboard::kMultiLine;
    }
  } else if (part->is(PEBlockKind::VARIABLE)) {
    labelNode = part->getVariableLabel();
  } else if (part->is(PEBlockKind::LABEL)) {
    labelNode = part->getSprite(PEBlock::LABEL_SPRITE);
  }
  auto* label = dynamic_cast<engine::Label*>(labelNode);
  if (label == nullptr) return false;
  PEKeyboard::open(kind, this, _rootLayer, blockDialog->frameLayer, part, label, nullptr);
  return true;
}
