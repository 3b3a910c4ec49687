// Questions about a block's place in its program, and the walks that visit or
// collect the blocks of a chain.
#include "blocks/PEBlock.h"
#include "online/PEUser.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "shell/AppDelegate.h"
#include "sound/PESynthesizer.h"
#include "utils/PEStringUtils.h"

PEBlock* PEBlock::getFirstInChain() {
  PEBlock* block = this;
  while (block->_previous != nullptr) block = block->_previous;
  return block;
}

// Reads the link on the head of the chain, so a block in the middle of a body gets the same owner
// as the first one. Null means that the chain is at top level.
PEBlock* PEBlock::getParent() const {
  const PEBlock* block = this;
  while (block->_previous != nullptr) block = block->_previous;
  return block->_parent;
}

// Climbs by turns to the head of a chain and to that head's owner, until a head has no owner. The
// result is therefore the first block of the outermost chain, not the outermost enclosing block.
PEBlock* PEBlock::getRoot() {
  PEBlock* head = getFirstInChain();
  while (head->_parent != nullptr) head = head->_parent->getFirstInChain();
  return head;
}

PEBlock* PEBlock::getLastInChain() {
  PEBlock* block = this;
  while (block->_next != nullptr) block = block->_next;
  return block;
}

// Tells which of the parent's chains starts with this block: 1 for the argument or else label
// line, 2 for the body, 3 for the else branch. The pointers are compared with chain heads, so ask
// the head; 0 means no parent or no match.
int PEBlock::getChainType() const {
  if (_parent == nullptr) return 0;
  if (_parent->_argumentLine == this || _parent->_elseLabelLine == this) return 1;
  if (_parent->_children == this) return 2;
  if (_parent->_elseChain == this) return 3;
  return 0;
}

// n counts from zero and counts VALUE blocks alone. In a line of LABEL, VALUE a, VARIABLE, VALUE
// b, asking for 1 gives b; a number past the last one gives null.
PEBlock* PEBlock::getValueArgument(int n) const {
  for (PEBlock* block = _argumentLine; block != nullptr; block = block->_next) {
    if (!block->is(PEBlockKind::VALUE)) continue;
    if (n-- == 0) return block;
  }
  return nullptr;
}

// Counts the conditionals that end together with this block. A last action in an IF that is itself
// last in another IF inside a LOOP gives 2: the loop stops the climb, as would a conditional with
// a successor. A block that has a successor or a body of its own gives 0 at once.
int PEBlock::countEndingConditionals() const {
  if (_next != nullptr || _children != nullptr || _elseChain != nullptr) return 0;
  int count = 0;
  PEBlock* enclosing = getParent();
  while (enclosing != nullptr && enclosing->_next == nullptr &&
         (enclosing->is(PEBlockKind::IF) || enclosing->is(PEBlockKind::IFELSE))) {
    ++count;
    enclosing = enclosing->getParent();
  }
  return count;
}

// Finds the last block before the next LABEL or the end of the line, and adds the steps taken to
// the counter. From the first block of LABEL, VALUE, VALUE, LABEL it returns the second VALUE and
// adds 2. When no argument follows, it returns this block and leaves the counter as it was.
PEBlock* PEBlock::findArgumentSlot(int* counter) {
  if (_next == nullptr || _next->is(PEBlockKind::LABEL)) return this;
  PEBlock* block = _next;
  int steps = 1;
  while (block->_next != nullptr && !block->_next->is(PEBlockKind::LABEL)) {
    block = block->_next;
    ++steps;
  }
  if (counter != nullptr) *counter += steps;
  return block;
}

// HIDE applies to every role. Other levels hide the block when the user's role is below the level
// asked about and the block's own level reaches it.
bool PEBlock::isHiddenFor(int level) const {
  if (_hideLevel == static_cast<int>(PEHideLevel::HIDE)) return true;
  const int role = AppDelegate::getInstance()->getCurrentUser()->getRole();
  return role < level && _hideLevel >= level;
}

std::string PEBlock::getLabelText() const {
  if (_name.empty()) return "";
  if (_variable != nullptr) return _variable->getLabel();
  std::string text;
  // The first source that is present wins for each part: label text, then value, then variable. A
  // label "move" followed by a value with the placeholder "steps" gives "move [steps] ".
  for (const PEBlock* line : {_argumentLine, _elseLabelLine, _children}) {
    for (const PEBlock* block = line; block != nullptr; block = block->_next) {
      if (!block->_labelText.empty()) {
        text += block->_labelText;
      } else if (block->_value != nullptr) {
        const std::string& placeholder = block->_value->getPlaceholder();
        text += " [" + (placeholder.empty() ? block->_value->getText() : placeholder) + "] ";
      } else if (block->_variable != nullptr) {
        text += " [" + block->_variable->getLabel() + "] ";
      }
    }
  }
  return text;
}

// Each block is visited before the chains inside it. The links are read after the visitor returns,
// so a visitor must not free the block it is given.
void PEBlock::visit(const Visitor& visitor) {
  for (PEBlock* block = this; block != nullptr; block = block->_next) {
    // A true answer ends this chain here; the enclosing chains go on.
    if (visitor(block)) return;
    for (PEBlock* head : {block->_argumentLine, block->_elseLabelLine, block->_children, block->_elseChain}) {
      if (head != nullptr) head->visit(visitor);
    }
  }
}

// Adds to the set without clearing it, so results of several calls can be gathered in one. Each
// flag admits one group of kinds, and labels and images belong to none.
void PEBlock::collectBlocks(std::set<PEBlock*>& out, bool actions, bool functions, bool variables,
                            bool values) {
  for (PEBlock* block = this; block != nullptr; block = block->_next) {
    switch (static_cast<PEBlockKind>(block->_kind)) {
      case PEBlockKind::ACTION:
      case PEBlockKind::LOOP:
      case PEBlockKind::IF:
      case PEBlockKind::IFELSE:
      case PEBlockKind::DEFINE:
      case PEBlockKind::LISTENER:
        if (actions) out.insert(block);
        break;
      case PEBlockKind::FUNCTION:
        if (functions) out.insert(block);
        break;
      case PEBlockKind::VARIABLE:
        if (variables) out.insert(block);
        break;
      case PEBlockKind::VALUE:
      case PEBlockKind::ADD_VALUE:
        if (values) out.insert(block);
        break;
      default:
        break;
    }
    if ((functions || values) && block->_argumentLine != nullptr) {
      // Actions are switched off for everything below an argument line, whatever the caller asked
      // for.
      block->_argumentLine->collectBlocks(out, false, functions, variables, values);
    }
    for (PEBlock* head : {block->_children, block->_elseChain}) {
      if (head != nullptr) head->collectBlocks(out, actions, functions, variables, values);
    }
  }
}

void PEBlock::collectSoundIds(std::set<int>& out) const {
  for (const PEBlock* block = this; block != nullptr; block = block->_next) {
    if (block->is(PEBlockKind::VALUE) && block->_value != nullptr) {
      const int id = PEValue::parseSoundId(block->_value->getText());
      // Ids of zero or less are not collected.
      if (id > 0) out.insert(id);
    }
    for (const PEBlock* head : {block->_argumentLine, block->_children, block->_elseChain}) {
      if (head != nullptr) head->collectSoundIds(out);
    }
  }
}

namespace {

// The VALUE arguments of a call in order, up to the first reporter or variable:
// what those give is only known while the program runs.
std::vector<const PEValue*> literalArguments(const PEBlock* call) {
  std::vector<const PEValue*> values;
  for (const PEBlock* block = call->getArgumentLine(); block != nullptr; block = block->getNext()) {
    if (block->isReporter()) break;
    if (block->is(PEBlockKind::VALUE) && block->getValue() != nullptr) values.push_back(block->getValue());
  }
  return values;
}

// Takes the first number that is not negative as the note and the one after it as its length, at
// most one pair per call. The values -1, 60, 0.5 store 0.5 under 60; a repeated note replaces the
// earlier length.
void collectNote(const std::vector<const PEValue*>& values, std::map<float, float>& notes) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i]->getNumber() < 0) continue;
    // A note whose length was cut off by a reporter has no next value, and is dropped here.
    if (i + 1 >= values.size()) return;
    const double length = values[i + 1]->getNumber();
    if (length >= 0) notes[static_cast<float>(values[i]->getNumber())] = static_cast<float>(length);
    return;
  }
}

}  // namespace

// Gathers what the calls name as literals; arguments computed at run time are left out by
// literalArguments. Bodies and else branches are searched too, argument lines are not.
void PEBlock::collectMusic(std::set<float>& tempos, std::map<float, float>& notes,
                           std::set<std::string>& drums, std::set<std::string>& instruments) const {
  for (const PEBlock* block = this; block != nullptr; block = block->_next) {
    if (block->is(PEBlockKind::ACTION)) {
      const std::string& name = block->_name;
      // Prefix tests: the waiting forms of the note and drum built-ins count too.
      if (startsWith(name, "@playNote")) {
        collectNote(literalArguments(block), notes);
      } else if (startsWith(name, "@playDrum")) {
        std::vector<const PEValue*> values = literalArguments(block);
        if (!values.empty()) drums.insert(PESynthesizer::getDrumName(values[0]));
      } else if (name == "@setInstrument") {
        std::vector<const PEValue*> values = literalArguments(block);
        if (!values.empty()) instruments.insert(PESynthesizer::getInstrumentName(values[0]));
      } else if (name == "setTempo") {
        std::vector<const PEValue*> values = literalArguments(block);
        if (!values.empty() && values[0]->getNumber() >= 0)
          tempos.insert(static_cast<float>(values[0]->getNumber()));
      }
    }
    for (const PEBlock* head : {block->_children, block->_elseChain}) {
      if (head != nullptr) head->collectMusic(tempos, notes, drums, instruments);
    }
  }
}
