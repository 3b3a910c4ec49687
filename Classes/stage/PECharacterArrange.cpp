// Arranging a character's programs on the editor canvas: aligning them in a
// column, or scattering them into single-block pieces for a puzzle.
#include <algorithm>
#include <climits>
#include <vector>

#include "blocks/PEBlock.h"
#include "online/PEUser.h"
#include "script/PEValue.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "utils/PELog.h"
#include "utils/PERandom.h"

namespace {

// Space between aligned programs and the margin to the canvas edge.
constexpr float kProgramMargin = 20;
// Space between scattered pieces.
constexpr float kPieceGap = 5;

}  // namespace

// Stacks the programs the current user may see, highest first, and returns the room they take.
// Programs above the user's level keep their positions. Positions run downward from 0, so the
// rectangle's height is the final, negative top; with nothing shown it is -20 and the width 0.
engine::Rect PECharacter::rearrangePrograms() {
  PELog("rearrangePrograms: %s", _name.c_str());
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Without a user, or with role 0, only hide level 0 passes; other roles also move programs of
  // level 1.
  const int level = user != nullptr && user->getRole() != 0 ? 1 : 0;
  std::vector<PEBlock*> shown;
  for (PEBlock* program : _programs) {
    if (program->getHideLevel() <= level) shown.push_back(program);
  }
  // Stable, so programs at the same height keep their set order.
  std::stable_sort(shown.begin(), shown.end(), [](const PEBlock* a, const PEBlock* b) { return a->getY() > b->getY(); });
  float top = -kProgramMargin;
  int depth = 0;
  float width = 0;
  for (PEBlock* program : shown) {
    program->setPosition(engine::Vec2(kProgramMargin, top));
    // Each program's sprites lie above those of the programs before it.
    depth = program->layout(depth + 1);
    PEBlock* last = program->getLastInChain();
    // The chain's last block marks the bottom, so it is read only after layout has run. With that
    // block at y -100 and 30 high, the next program starts at -100 - 30 - 20 = -150.
    top = last->getY() - last->getHeight() - kProgramMargin;
    width = std::max({width, program->getWidth(), last->getWidth()});
  }
  return engine::Rect(0, 0, width, top);
}

// Detaches the collected blocks of each visible, separable program and adds them back in random
// order as programs of their own. The count returned includes the programs' first blocks.
uint32_t PECharacter::scrapPrograms() {
  if (invisibleOnPalet) return 0;
  PELog("scrapPrograms: %s", _name.c_str());
  uint32_t pieces = 0;
  // addProgram below works on _programs, so the walk runs over a copy and new pieces are not split
  // again.
  const std::vector<PEBlock*> snapshot(_programs.begin(), _programs.end());
  for (PEBlock* program : snapshot) {
    if (program->getHideLevel() > 0 || program->isInseparable()) continue;
    std::vector<PEBlock*> list{program};
    const float x0 = program->getX();
    const float y0 = program->getY();
    std::set<PEBlock*> collected;
    program->collectBlocks(collected, true, true, false, false);
    for (PEBlock* block : collected) {
      block->retain();
      PEBlock* placeholder = nullptr;
      // The placeholder must be built while the block is still attached, since
      // createSlotPlaceholder reads its parent and the blocks before it.
      if (block->isReporter()) {
        placeholder = createSlotPlaceholder(block);
      }
      if (placeholder != nullptr) {
        block->replaceWith(placeholder);
      } else {
        block->removeFromParent();
      }
      if (block == program) {
        // This key lies below the random range, so the program sorts first and stays at x0, y0.
        block->setShuffleKey(INT_MIN);
      } else {
        block->setShuffleKey(randomInt(INT_MIN + 1, INT_MAX - 1));
        list.push_back(block);
      }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const PEBlock* a, const PEBlock* b) { return a->getShuffleKey() < b->getShuffleKey(); });
    float x = x0;
    float y = y0;
    float rowHeight = 0;
    int column = 0;
    int rows = 0;
    for (PEBlock* piece : list) {
      piece->measure();
      piece->setPosition(engine::Vec2(x, y));
      const float h = std::max(piece->getHeight(), rowHeight);
      const float w = piece->getWidth() + kPieceGap;
      // The first piece has a row to itself and later rows hold two. With y0 at 0 and heights 40,
      // 30 and 50, the first lies at 0, the next two at -45, and the row after them at -45 - 55 =
      // -100.
      if (column == 1 || rows == 0) {
        y -= h + kPieceGap;
        ++rows;
        column = 0;
        rowHeight = 0;
        x = x0;
      } else {
        rowHeight = h;
        x += w;
        column = 1;
      }
      addProgram(piece);
      if (piece != program) piece->release();
      ++pieces;
    }
  }
  PELog("%d pieces", static_cast<int>(pieces));
  return pieces;
}

// Gives the block that fills the gap a reporter leaves. On null the caller removes the reporter
// and puts nothing in its place.
PEBlock* PECharacter::createSlotPlaceholder(PEBlock* block) {
  PEBlock* parent = block->getParent();
  if (parent == nullptr) return nullptr;
  PEBlock* definition = findDefinition(parent->getName());
  if (definition == nullptr) return nullptr;
  int n = 0;
  bool open = false;
  // Counts the parts before the block; meeting an "add" part on the way means the block belongs to
  // an open-ended run, which has no slot of its own in the definition.
  for (PEBlock* before = block->getPrevious(); before != nullptr; before = before->getPrevious()) {
    if (before->is(PEBlockKind::ADD_VALUE)) {
      open = true;
      break;
    }
    ++n;
  }
  if (open) {
    PEBlock* placeholder = nullptr;
    if (parent->is(PEBlockKind::LISTENER)) {
      placeholder = block->clone();
    } else {
      placeholder = PEBlock::create(PEBlockKind::VALUE, PEBlock::INTERNAL);
      PEValue* value = PEValue::create();
      value->setInputType(PEInputType::TEXT);
      placeholder->setValue(value);
    }
    placeholder->setDeleteMode(true);
    return placeholder;
  }
  PEBlock* slot = parent->is(PEBlockKind::FUNCTION) ? definition->getChildren() : definition->getArgumentLine();
  // The call and its definition have their parts in the same order, so a block with two parts
  // before it matches the part two steps into the definition.
  for (int i = 0; i < n && slot != nullptr; ++i) slot = slot->getNext();
  return slot != nullptr ? slot->clone() : nullptr;
}
