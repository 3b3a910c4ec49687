// The definition dialog's header parts and its OK action: the definition joins
// the character, a block definition gets its DEFINE program on the canvas and a
// new variable reaches every instance of the character.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "script/PEVariableScope.h"
#include "sound/PEAudio.h"
#include "sound/PESynthesizer.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "translation/Tr.h"
#include "ui/PEDialogBox.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PERandom.h"

namespace {

// Builds an input for the header: the value holds the type and its first text, and a VALUE block
// wraps it. That text also names the parameter when the input has no label of its own, see
// makeParameters.
PEBlock* valuePart(PEInputType type, const std::string& text) {
  PEValue* value = PEValue::create();
  value->setInputType(type);
  value->setText(text);
  PEBlock* part = PEBlock::create(PEBlockKind::VALUE, 0);
  part->setValue(value);
  return part;
}

// A header input holding one of the synthesizer's templates, named as its
// placeholder so the parameter made from it takes that name.
PEBlock* templatePart(PEValue* value) {
  PEBlock* part = PEBlock::create(PEBlockKind::VALUE, 0);
  part->setValue(value);
  part->setInputLabel(value->getPlaceholder());
  return part;
}

// A FUNCTION keeps its header parts as children, other kinds in the argument line. onAddHeaderPart
// appends by the same distinction; if the two disagreed, added parts would get no parameter.
PEBlock* headerLine(PEBlock* definition) {
  return definition->is(PEBlockKind::FUNCTION) ? definition->getChildren() : definition->getArgumentLine();
}

// Blocks of a DEFINE header give up their ids before the header goes.
void releaseHeaderIds(PECharacter* character, PEBlock* program) {
  character->releaseBlockId(program);
  if (PEBlock* line = program->getArgumentLine()) {
    line->visit([character](PEBlock* block) {
      character->releaseBlockId(block);
      return false;
    });
  }
}

}  // namespace

// The tags are those of the dialog's "+" menu, so a new menu entry needs a case here. An unknown
// tag gives null, which onAddHeaderPart ignores.
PEBlock* PEProgramEditor::createHeaderPart(int tag) {
  PEBlock* part = nullptr;
  switch (tag) {
    case 1110:
      part = PEBlock::create(PEBlockKind::LABEL, 0);
      part->setLabelText(tr("Label"));
      return part;
    case 1111:
      return valuePart(PEInputType::TEXT, tr("Text"));
    case 1112:
      return valuePart(PEInputType::NUMBER, tr("Number"));
    case 1113:
      return valuePart(PEInputType::CHARACTER, tr("Sprite"));
    case 1114:
      return valuePart(PEInputType::VARIABLE, tr("Variable"));
    case 1115:
      return valuePart(PEInputType::ANGLE, "0");
    case 1116:
      return valuePart(PEInputType::SELECT, "");
    case 1117:
      return valuePart(PEInputType::POSE, "");
    case 1118:
      return templatePart(PESynthesizer::createNoteValue());
    case 1119:
      return templatePart(PESynthesizer::createInstrumentValue());
    case 1120:
      return templatePart(PESynthesizer::createDrumValue());
    default:
      return nullptr;
  }
}

// Gives each input of the header a unique name and a local variable of that name. Two inputs
// "Number" become "Number" and "Number(2)"; two without any text become "(1)" and "(2)". The names
// are written back as input labels, so a second run finds them unique and leaves them as they are.
std::vector<std::string> PEProgramEditor::makeParameters(PEBlock* definition) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  std::map<std::string, int> uses;
  for (PEBlock* part = headerLine(definition); part != nullptr; part = part->getNext()) {
    if (!part->is(PEBlockKind::VALUE)) continue;
    std::string base = part->getInputLabel();
    if (base.empty() && part->getValue() != nullptr) base = part->getValue()->getText();
    // Counts how often this base has come up, starting from 1. It knows nothing of names made from
    // other bases, which is what the taken set is for.
    int use = ++uses[base];
    std::string name = base.empty() && use == 1 ? "(1)" : base;
    // A later use counts on from its number; a name the header already has
    // (typed that way, or made for an earlier input) is skipped too.
    if (use > 1 || taken.count(name) > 0) {
      // A first use can clash with a made name: "A", "A", "A(2)" gives "A", "A(2)" and then, as
      // "A(2)" is taken, "A(2)(2)". Starting at 2 keeps "(1)" for the unnamed case.
      if (use == 1) use = 2;
      do {
        name = base + "(" + std::to_string(use++) + ")";
      } while (taken.count(name) > 0);
    }
    taken.insert(name);
    names.push_back(name);
    PEVariable* variable = PEVariable::create(name, static_cast<int>(PEVariableScope::LOCAL));
    variable->setLabel(name);
    part->setVariable(variable);
    part->setInputValue(variable->getPrefixedName());
    part->setInputLabel(name);
  }
  return names;
}

// Variables have no header to extend, so the call does nothing for them.
void PEProgramEditor::onAddHeaderPart(int tag) {
  if (blockDialog == nullptr || _dialogDefinition == nullptr || _dialogDefinition->is(PEBlockKind::VARIABLE)) return;
  PEAudio::playEffect("se/put.m4a");
  PEBlock* part = createHeaderPart(tag);
  if (part == nullptr) return;
  PEBlock* definition = _dialogDefinition;
  if (definition->is(PEBlockKind::FUNCTION)) {
    definition->appendChild(part);
  } else {
    definition->appendArgument(part);
  }
  part->measure();
  part->addToLayer(blockDialog->contentLayer, false);
  part->setDeleteMode(true);
  // The position is read before measuring and restored after it, so the definition stays in place
  // while the new part changes its size.
  const engine::Vec2 top(definition->getX(), definition->getY());
  definition->measure();
  definition->moveTo(top);
  definition->layout(-1);
}

void PEProgramEditor::endBlockDialog() { commitBlockDefinition(); }

// Runs on OK. The definition leaves the dialog, joins the character if its name is new, and gets
// its program or its variables; then the palettes and the canvas are refreshed. With no dialog,
// definition or character it does nothing.
void PEProgramEditor::commitBlockDefinition() {
  if (blockDialog == nullptr || _dialogDefinition == nullptr || _currentCharacter == nullptr) return;
  PEBlock* definition = _dialogDefinition;
  PECharacter* character = _currentCharacter;
  const std::string key = definition->getName();
  // The sprites and delete marks belong to the dialog and go before the block is used elsewhere.
  definition->removeSpritesRecursive();
  definition->setPartsDeleteMode(false);

  // Looked up before addDefinition, since afterwards the new definition would be found and could
  // not be told from a known one.
  PEBlock* known = character->findDefinition(key);
  const bool knownVariable = definition->is(PEBlockKind::VARIABLE) && known != nullptr && known->getVariable() != nullptr;
  const bool newVariable = definition->is(PEBlockKind::VARIABLE) && known == nullptr;
  if (!knownVariable && known == nullptr) character->addDefinition(definition, true);
  if (definition->is(PEBlockKind::ACTION) || definition->is(PEBlockKind::FUNCTION)) buildDefineProgram(definition);
  if (newVariable) {
    // Instances are asked by the bare name, without the scope prefix that the block's name
    // carries.
    const std::string name = PEVariable::stripPrefix(key);
    for (PEInstance* instance : character->getInstances()) instance->findOrCreateVariable(name);
  }

  // A definition in the VARIABLE category opens the NEW tab instead; others open the tab of their
  // own category.
  const int category = definition->getCategory() == PEBlock::VARIABLE ? PEBlock::NEW : definition->getCategory();
  for (PEBlockPickerLayer* palette : {_blockPicker, _blockChooser}) {
    if (palette == nullptr) continue;
    palette->setCharacter(character, palette == _blockChooser);
    palette->currentCategory = category;
    palette->refresh(false);
  }
  refreshBlocks();
  recalcProgramContentArea_();
  blockDialog->dismiss(0);
}

// Makes the DEFINE program under the definition's name. If the character already has one, the new
// header takes over its place and body; otherwise the program is put near the middle of the
// visible canvas.
void PEProgramEditor::buildDefineProgram(PEBlock* definition) {
  PECharacter* character = _currentCharacter;
  const std::string key = definition->getName();
  PEBlock* program = PEBlock::create(PEBlockKind::DEFINE, PEBlock::NEW);
  program->setName(key);
  if (definition->getHideLevel() >= 0 && definition->getHideLevel() <= 3) program->setHideLevel(definition->getHideLevel());

  // Must run before the header is cloned, so that the clone has the final names and the inputs
  // have the variables the reporters take below. The returned names are not needed here.
  makeParameters(definition);
  if (PEBlock* line = headerLine(definition)) {
    program->appendArgument(line->cloneChain());
    // The parameters show as reporters that can be dragged into the body; each
    // carries the variable of its input, not a copy.
    PEBlock* input = line;
    for (PEBlock* part = program->getArgumentLine(); part != nullptr && input != nullptr;
         input = input->getNext()) {
      // Clone and original are walked in step. The next part is read first because replaceWith
      // takes the current one out of the chain.
      PEBlock* next = part->getNext();
      if (part->is(PEBlockKind::VALUE)) {
        PEBlock* reporter = PEBlock::create(PEBlockKind::VARIABLE, PEBlock::NEW);
        // Reporter and input share one variable object, so a change to it shows in both.
        reporter->setVariable(input->getVariable());
        part->replaceWith(reporter);
      }
      part = next;
    }
  }

  // findFunction may return a program of another name, so the name is compared again before
  // anything is replaced.
  if (PEBlock* old = character->findFunction(key); old != nullptr && old->getName() == key) {
    old->retain();
    program->setPosition(engine::Vec2(old->getX(), old->getY()));
    // Only the header and its argument line lose their sprites; the body is kept, as it moves
    // under the new header.
    old->removeSprites();
    if (old->getArgumentLine() != nullptr) old->getArgumentLine()->removeSpritesRecursive();
    releaseHeaderIds(character, old);
    character->removeProgram(old);
    // The old body now hangs below the new header.
    old->replaceWith(program);
  } else {
    engine::Vec2 centre;
    if (_scriptsCanvas != nullptr && _scriptsCanvas->innerNode != nullptr) {
      const engine::Size& visible = _scriptsCanvas->getContentSize();
      // Converting through world coordinates takes the canvas's scroll position into account: the
      // middle of what is visible becomes a point of the inner node.
      centre = _scriptsCanvas->innerNode->convertToNodeSpace(
          _scriptsCanvas->convertToWorldSpace(engine::Vec2(visible.width / 2, visible.height / 2)));
    }
    // The offset keeps new programs from landing exactly on each other. With a centre of (400,
    // 300) and draws of 40 and 55 the program goes to (440, 355).
    program->setPosition(centre + engine::Vec2(static_cast<float>(randomInt(30, 60)),
                                               static_cast<float>(randomInt(30, 60))));
  }
  // Added only now, with header and position complete and, for a redefinition, after the old
  // program has been removed.
  character->addProgram(program);
  program->measure();
  bringToFront(program);
}
