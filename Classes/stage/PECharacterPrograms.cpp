// A character's programs: listener registration, the user-function index, block
// ids for the editor's undo records, block-use counts and the statistics the
// editor and the interpreter ask for.
#include <algorithm>

#include "blocks/PEBlock.h"
#include "script/PEListenerManager.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "utils/PELog.h"
#include "utils/PEStringUtils.h"

namespace {

// One per block of the chain and of the bodies below it; argument lines and
// else-label lines do not count.
int32_t statementCount(const PEBlock* first) {
  // Bodies are counted by recursion and the chain by the loop. An if block with two statements in
  // its body and one in its else part gives 1 + 2 + 1 = 4, and a null chain gives 0.
  int32_t count = 0;
  for (const PEBlock* block = first; block != nullptr; block = block->getNext()) {
    count += 1 + statementCount(block->getChildren()) + statementCount(block->getElseChain());
  }
  return count;
}

}  // namespace

// Message and key listeners are registered under the text in their slot, all others under the
// event name itself. The three hit counters go up here and down in removeProgram, so a new counted
// event needs a line in both.
void PECharacter::registerListener(PEBlock* program) {
  const std::string& event = program->getName();
  PEListenerManager* listeners = PEListenerManager::getInstance();
  if (event == "~onMessage" || event == "~onKeyPressed" || event == "~onKeyReleased") {
    // These listen for the message or key written in the header's first slot.
    const PEBlock* slot = program->getArgumentLine();
    // The header may begin with words or pictures; the first line that is neither is the slot.
    while (slot != nullptr && (slot->is(PEBlockKind::LABEL) || slot->is(PEBlockKind::LABEL_IMG))) {
      slot = slot->getNext();
    }
    // A slot that holds no plain value, such as one filled by another block, registers nothing:
    // the program is kept but has no text to listen for.
    if (slot == nullptr || !slot->is(PEBlockKind::VALUE) || slot->getValue() == nullptr) return;
    const std::string& text = slot->getValue()->getText();
    if (event == "~onMessage") {
      listeners->addListener(this, text, program);
    } else if (event == "~onKeyPressed") {
      listeners->addKeyPressedListener(this, text, program);
    } else {
      listeners->addKeyReleasedListener(this, text, program);
    }
    return;
  }
  listeners->addListener(this, event, program);
  if (event == "~onHitEnter") ++_hitEnterListenerCount;
  if (event == "~onHitStay") ++_hitStayListenerCount;
  if (event == "~onHitExit") ++_hitExitListenerCount;
}

// A program already held is ignored, which keeps the reference taken below and the hit counters at
// one per program. When two definitions share a name, the first one added stays in the index.
void PECharacter::addProgram(PEBlock* program) {
  if (_programs.count(program) > 0) return;
  if (program->is(PEBlockKind::LISTENER)) registerListener(program);
  if (program->is(PEBlockKind::DEFINE) && findFunction(program->getName()) == nullptr) {
    _functionsByName[program->getName()] = program;
    definitionsChanged();
  }
  if (!program->isBuiltIn()) {
    // The set only answers which blocks belong to the program. It is ordered by address, so
    // handing out ids straight from it would give different ids on each run; visit supplies the
    // order.
    std::set<PEBlock*> blocks;
    program->collectBlocks(blocks, true, true, true, true);
    // Ids follow the chain order of the program, so a program read twice gets the
    // same ids both times.
    std::vector<PEBlock*> ordered;
    program->visit([&](PEBlock* block) {
      if (blocks.count(block) > 0) ordered.push_back(block);
      return false;
    });
    for (PEBlock* block : ordered) assignBlockId(block);
  }
  program->retain();
  _programs.insert(program);
}

void PECharacter::removeProgram(PEBlock* program) {
  if (_programs.count(program) == 0) return;
  if (program->is(PEBlockKind::LISTENER)) {
    PEListenerManager::getInstance()->removeListener(program);
    // The name is a reference into the program, so it is used up before release, which may destroy
    // the program.
    const std::string& event = program->getName();
    if (event == "~onHitEnter") --_hitEnterListenerCount;
    if (event == "~onHitStay") --_hitStayListenerCount;
    if (event == "~onHitExit") --_hitExitListenerCount;
  } else if (program->is(PEBlockKind::DEFINE)) {
    _functionsByName.erase(program->getName());
    definitionsChanged();
  }
  _programs.erase(program);
  program->release();
}

PEBlock* PECharacter::findFunction(const std::string& name) { return findByName(_functionsByName, name); }

// Takes one reference per numbered block, so a block stays reachable by its id after its chain has
// left the scripts. A block that already has an id keeps it and is not retained again.
void PECharacter::assignBlockId(PEBlock* block) {
  if (block->getId() != 0) return;
  block->retain();
  block->setId(++_lastBlockId);
  _blocksById[block->getId()] = block;
}

void PECharacter::releaseBlockId(PEBlock* block) {
  if (block->getId() == 0) return;
  // The map entry goes while the block still knows its id, and release comes last because it may
  // drop the final reference.
  _blocksById.erase(block->getId());
  block->setId(0);
  block->release();
}

PEBlock* PECharacter::getBlockById(int64_t id) const {
  auto found = _blocksById.find(id);
  return found == _blocksById.end() ? nullptr : found->second;
}

void PECharacter::changeBlockCounts(PEBlock* program, int delta) {
  // Counting is skipped when the character has no limits and for programs with a hide level other
  // than 0. Adding and removing must therefore see the same limits and the same level, or the
  // counts drift.
  if (_maxBlocks.empty() || program->getHideLevel() != 0) return;
  program->visit([&](PEBlock* block) {
    const std::string& name = block->getName();
    if (name.empty()) return false;
    // A name not seen before starts at 0, so its first block makes the count 1.
    const int32_t count = _blockCounts[name] += delta;
    PELog("%cblockCounts[%s]=%d", delta > 0 ? '+' : '-', name.c_str(), count);
    return false;
  });
}

void PECharacter::addBlockCountsRecursivly(PEBlock* program) { changeBlockCounts(program, 1); }

void PECharacter::removeBlockCountsRecursivly(PEBlock* program) { changeBlockCounts(program, -1); }

// Unlike changeBlockCounts, this counts one name directly and also when no limits are set.
void PECharacter::incrementBlockCount(const std::string& name) {
  const int32_t count = ++_blockCounts[name];
  PELog("+blockCounts[%s]=%d", name.c_str(), count);
}

// Gives at most one entry, the first limit found to be exceeded, keyed by the definition's label
// text. With a maximum of 3, a count of 3 passes and 4 is reported. A limit whose name has no
// definition is passed over.
std::map<std::string, int32_t> PECharacter::findExceededMaxBlocks() {
  for (const auto& [name, maximum] : _maxBlocks) {
    auto count = _blockCounts.find(name);
    if (count == _blockCounts.end() || count->second <= maximum) continue;
    if (PEBlock* definition = findDefinition(name)) return {{definition->getLabelText(), maximum}};
  }
  return {};
}

// The header block is not a step: a listener with two blocks, one of them holding a body of three,
// counts 6 - 1 = 5. Chains that start with neither a definition nor a listener add nothing, though
// countBlocks includes them.
int32_t PECharacter::countSteps(int level) const {
  int32_t steps = 0;
  for (const PEBlock* program : _programs) {
    if (program->getHideLevel() > level) continue;
    if (program->is(PEBlockKind::DEFINE) || program->is(PEBlockKind::LISTENER))
      steps += statementCount(program) - 1;
  }
  return steps;
}

int32_t PECharacter::countBlocks(int level) const {
  int32_t blocks = 0;
  for (const PEBlock* program : _programs) {
    if (program->getHideLevel() <= level) blocks += statementCount(program);
  }
  return blocks;
}

int32_t PECharacter::countListeners(int level) const {
  return static_cast<int32_t>(
      std::count_if(_programs.begin(), _programs.end(), [level](const PEBlock* program) {
        return program->getHideLevel() <= level && program->is(PEBlockKind::LISTENER);
      }));
}

bool PECharacter::exceedsMaxBlocks(int level, int max) const {
  // With a maximum of 0 a single program at the level is already too much, so the search can stop
  // at the first one instead of counting blocks.
  if (max == 0) {
    return std::any_of(_programs.begin(), _programs.end(),
                       [level](const PEBlock* program) { return program->getHideLevel() <= level; });
  }
  return countBlocks(level) > max;
}

// Entry i of the order tells at which display position argument i goes: order {2, 0, 1} turns {a,
// b, c} into {b, c, a}. Arguments beyond the order keep their own position, so {1, 0} gives {b, a,
// c}. A position nothing is moved to stays null.
picojson::array PECharacter::reorderArguments(const PEBlock* definition, const picojson::array& args) {
  picojson::array display(args.size());
  const std::vector<int32_t>& order = definition->getArgumentOrder();
  const size_t m = std::min(order.size(), args.size());
  for (size_t i = 0; i < m; ++i) {
    // An order entry outside the arguments comes from a damaged file: skipped.
    if (order[i] < 0 || static_cast<size_t>(order[i]) >= args.size()) continue;
    display[static_cast<size_t>(order[i])] = args[i];
  }
  for (size_t i = m; i < args.size(); ++i) display[i] = args[i];
  return display;
}

// Copies how the argument is entered from the template, never its text. Options matter only for a
// SELECT, and an empty placeholder leaves the new value's own in place; without a template the
// value keeps its defaults.
PEValue* PECharacter::createArgumentValue(const std::string& text, const PEValue* templateValue) {
  PEValue* value = PEValue::create();
  if (templateValue != nullptr) {
    value->setInputType(templateValue->getInputType());
    if (templateValue->getInputType() == PEInputType::SELECT) value->setOptions(templateValue->getOptions());
    if (!templateValue->getPlaceholder().empty()) value->setPlaceholder(templateValue->getPlaceholder());
  }
  value->setText(text);
  return value;
}
