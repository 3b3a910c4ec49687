// The green of blocks the interpreter is executing, its fade back to the
// block's own colour, and the actions that treat a block as one visual unit.
#include <vector>

#include "blocks/PEBlock.h"
#include "engine/2d/Action.h"
#include "engine/2d/Node.h"

namespace {

const engine::Color3B kExecutionGreen{0, 240, 0};
// Steps a block stays in the map after its last execution, and the steps of
// the fade at the end of them.
constexpr int32_t kCountdownStart = 10;
constexpr int32_t kFadeSteps = 5;

// Blocks of these kinds keep their own colour even while they run: updateTint returns for them
// before it touches the countdown map.
bool isNeverTinted(int kind) {
  switch (static_cast<PEBlockKind>(kind)) {
    case PEBlockKind::FUNCTION:
    case PEBlockKind::VALUE:
    case PEBlockKind::VARIABLE:
    case PEBlockKind::LABEL:
    case PEBlockKind::LABEL_ELSE:
    case PEBlockKind::LABEL_IMG:
      return true;
    default:
      return false;
  }
}

bool isCommand(const PEBlock* block) {
  return block->is(PEBlockKind::ACTION) || block->is(PEBlockKind::LOOP) || block->is(PEBlockKind::IF) ||
         block->is(PEBlockKind::IFELSE);
}

}  // namespace

void PEBlock::updateTint(bool step) {
  engine::Node* frame = _sprites[FRAME_SPRITE];
  if (frame == nullptr || frame->getParent() == nullptr || isNeverTinted(_kind)) return;
  auto& countdowns = getTintCountdowns();
  engine::Color3B tint;
  if (_executingCount > 0) {
    // Every update while the block runs sets the countdown back to 10, so the fade is counted from
    // the last of them.
    countdowns[this] = kCountdownStart;
    tint = kExecutionGreen;
  } else {
    // Without a step, an idle block is left as it is, so extra calls cannot speed up its fade.
    if (!step) return;
    // The lookup adds a missing block with 0. It then gets its own colour at once, and the entry
    // is left for stepTintFade to erase.
    int32_t& countdown = countdowns[this];
    if (countdown > 0) --countdown;
    // Full green holds while the countdown goes from 9 to 5, then e falls from 4 to 0. With the
    // colour (100, 50, 200) and a countdown of 4 the tint is (20, 202, 40); at 0 it is the block's
    // own colour. Red and blue need no second term only because kExecutionGreen is 0 in both.
    const int e = countdown > kFadeSteps - 1 ? kFadeSteps : countdown;
    tint = engine::Color3B(static_cast<uint8_t>(_color.r * (kFadeSteps - e) / kFadeSteps),
                           static_cast<uint8_t>((e * kExecutionGreen.g + _color.g * (kFadeSteps - e)) / kFadeSteps),
                           static_cast<uint8_t>(_color.b * (kFadeSteps - e) / kFadeSteps));
  }
  for (SpriteSlot slot : {FRAME_SPRITE, ELSE_BAR_SPRITE, END_BAR_SPRITE, INDENT_BAR_SPRITE}) {
    if (_sprites[slot] != nullptr) _sprites[slot]->setColor(tint);
  }
}

void PEBlock::stepTintFade() {
  // A copy, because a step may add the block it tints and blocks released
  // meanwhile erase themselves from the map.
  const std::map<PEBlock*, int32_t> snapshot = getTintCountdowns();
  std::vector<PEBlock*> finished;
  for (const auto& [block, countdown] : snapshot) {
    block->updateTint(true);
    // The snapshot holds the value from before this step: a block that goes from 1 to 0 now takes
    // its own colour and is erased on the next step.
    if (countdown == 0) finished.push_back(block);
  }
  for (PEBlock* block : finished) getTintCountdowns().erase(block);
}

void PEBlock::forEachPart(const std::function<void(engine::Node*)>& nodeFunction,
                          const std::function<void(PEBlock*)>& blockFunction) {
  for (SpriteSlot slot : {FRAME_SPRITE, END_BAR_SPRITE, INDENT_BAR_SPRITE, ELSE_BAR_SPRITE, LABEL_SPRITE,
                          ELSE_LABEL_SPRITE, IMAGE_SPRITE, DELETE_BUTTON_SPRITE}) {
    if (_sprites[slot] != nullptr) nodeFunction(_sprites[slot]);
  }
  if (_argumentLine != nullptr) blockFunction(_argumentLine);
  if (_elseLabelLine != nullptr) blockFunction(_elseLabelLine);
  // A command at the head of a chain is a visual unit of its own. It is skipped with everything
  // behind it, so fading an IF does not reach the commands in its body.
  for (PEBlock* head : {_children, _elseChain, _next}) {
    if (head != nullptr && !isCommand(head)) blockFunction(head);
  }
}

// Each sprite gets its own clone, and the action passed in is never run itself. The excluded block
// is left out together with whatever is reached only through it.
void PEBlock::runAction(engine::Action* action, PEBlock* exclude) {
  if (this == exclude) return;
  forEachPart([action](engine::Node* node) { node->runAction(action->clone()); },
              [action, exclude](PEBlock* block) { block->runAction(action, exclude); });
}

void PEBlock::stopAllActions(PEBlock* exclude) {
  if (this == exclude) return;
  forEachPart([](engine::Node* node) { node->stopAllActions(); },
              [exclude](PEBlock* block) { block->stopAllActions(exclude); });
}

void PEBlock::setVisible(bool visible) {
  forEachPart([visible](engine::Node* node) { node->setVisible(visible); },
              [visible](PEBlock* block) { block->setVisible(visible); });
}

void PEBlock::setOpacity(uint8_t opacity) {
  forEachPart([opacity](engine::Node* node) { node->setOpacity(opacity); },
              [opacity](PEBlock* block) { block->setOpacity(opacity); });
}
