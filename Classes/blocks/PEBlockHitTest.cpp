// Which block lies under a touch, and where a dragged chain would snap.
#include <algorithm>
#include <cmath>
#include <optional>

#include "blocks/PEBlock.h"
#include "engine/2d/Node.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "ui/PEButton.h"

namespace {

// Touches a little outside a block still count as on it.
constexpr float kHitMargin = 3;

// Without a user the role is 0, the same number as PEHideLevel::STUDENT, so the lowest rights
// apply.
int currentRole() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  return user != nullptr ? user->getRole() : 0;
}

// The kinds that a dragged chain may be put on top of. Hats are left out, so nothing snaps above a
// DEFINE or LISTENER block.
bool isCommandKind(const PEBlock* block) {
  return block->is(PEBlockKind::ACTION) || block->is(PEBlockKind::LOOP) || block->is(PEBlockKind::IF) ||
         block->is(PEBlockKind::IFELSE);
}

// The block reaches down from top, since y grows upwards. With top 100 and height 40, y values
// from 57 to 103 count as hits.
bool isHit(float x, float top, float width, float height, const engine::Vec2& point) {
  return x - kHitMargin <= point.x && point.x <= x + width + kHitMargin && top - height - kHitMargin <= point.y &&
         point.y <= top + kHitMargin;
}

struct Zone {
  float left;
  float right;
  float bottom;
  float top;
};

}  // namespace

// Subtypes 1 and 5 are ENDLESS and RETURN in PELoopType: control does not go on to a block placed
// after them.
bool PEBlock::endsFlow() {
  const auto ends = [](const PEBlock* block) { return block->_subtype == 1 || block->_subtype == 5; };
  return ends(this) || ends(getLastInChain());
}

// In direct mode only the given blocks are tested and the first hit is returned. Otherwise the
// blocks are taken as programs, their nested blocks are collected, and the deepest hit wins.
PEBlock* PEBlock::findBlockAt(const std::set<PEBlock*>& blocks, bool direct, const engine::Vec2& point) {
  if (direct) {
    for (PEBlock* block : blocks) {
      engine::Node* frame = block->_sprites[FRAME_SPRITE];
      if (frame != nullptr && !frame->isVisible()) continue;
      const float top = frame != nullptr ? frame->getPositionY() : block->_y;
      if (!isHit(block->_x, top, block->_width, block->_height, point)) continue;
      auto* button = dynamic_cast<PEButton*>(block->_sprites[DELETE_BUTTON_SPRITE]);
      // While the delete button reports a touch id of 0 or more, the touch is left to the button
      // and does not count as being on the block.
      if (block->_deleteMode && button != nullptr && button->getTouchId() >= 0) continue;
      return block;
    }
    return nullptr;
  }
  const int role = currentRole();
  std::set<PEBlock*> collected;
  for (PEBlock* program : blocks) {
    if (program->_hideLevel == static_cast<int>(PEHideLevel::HIDE)) continue;
    if (role <= 1 && program->_hideLevel > 1) continue;
    program->collectBlocks(collected, true, true, true, true);
  }
  PEBlock* best = nullptr;
  for (PEBlock* block : collected) {
    // A block with an argument line answers to touches on that line alone. An empty loop is 36 +
    // 17 + 15 = 68 high, but only its top 36 count, so its body and foot do not catch touches.
    const float height = block->_argumentLine != nullptr ? block->_argumentLineSize.height : block->_height;
    if (!isHit(block->_x, block->_y, block->_width, height, point)) continue;
    // Values on a line are laid out one depth below their owner, so the innermost value under the
    // point wins over the blocks around it.
    if (best == nullptr || block->_depth > best->_depth) best = block;
  }
  return best;
}

// Position tells how the dragged chain would join the answer: 1 above it, 2 in its body, 3 in its
// else branch, 4 below it, 5 in place of a value. When nothing is found, the answer is null and
// position is not written.
PEBlock* PEBlock::findDropTarget(const std::set<PEBlock*>& programs, PEBlock* dragged, int32_t* position,
                                 const engine::Vec2& origin) {
  if (dragged == nullptr) return nullptr;
  // The dragged blocks still carry their old coordinates; dx and dy shift them to where the drag
  // holds them.
  const float dx = origin.x - dragged->_x;
  const float dy = origin.y - dragged->_y;
  const bool reporter = dragged->isReporter();
  const int role = std::min(currentRole(), 2);
  std::set<PEBlock*> candidates;
  for (PEBlock* program : programs) {
    if (program->_hideLevel == static_cast<int>(PEHideLevel::HIDE) || program->_hideLevel > role) continue;
    if (reporter) {
      program->collectBlocks(candidates, false, true, true, true);
    } else {
      program->collectBlocks(candidates, true, false, false, false);
    }
  }

  if (reporter) {
    const Zone r{origin.x, origin.x + dragged->_width, origin.y - dragged->_height, origin.y};
    // The value is held by the point the finger pressed, and a child looks
    // at its middle to see which slot it covers: of the slots it overlaps,
    // the one whose middle lies nearest the value's middle wins. Measured
    // from the corners, a value held over one slot and just touching the
    // next would go into the next.
    const engine::Vec2 middle((r.left + r.right) / 2, (r.bottom + r.top) / 2);
    PEBlock* bestValue = nullptr;
    PEBlock* bestAny = nullptr;
    float bestValueScore = 0;
    float bestAnyScore = 0;
    for (PEBlock* c : candidates) {
      // A reporter without a parent lies loose on the canvas and fills no slot, so it cannot be
      // replaced.
      if (c->is(PEBlockKind::ADD_VALUE) || !c->_returnsValue || c->getParent() == nullptr) continue;
      const float right = c->_x + c->_width;
      const float bottom = c->_y - c->_height;
      // Drops candidates whose rectangle lies wholly outside the dragged one; rectangles that just
      // touch still count.
      if (right < r.left || c->_x > r.right || bottom > r.top || c->_y < r.bottom) continue;
      const float h = (c->_x + right) / 2 - middle.x;
      const float v = (c->_y + bottom) / 2 - middle.y;
      const float score = h * h + v * v;
      // A literal slot beats a nested reporter at any distance: a VALUE with score 400 wins over a
      // FUNCTION with score 25. bestAny matters only when no VALUE overlaps.
      if (c->is(PEBlockKind::VALUE) && (bestValue == nullptr || score < bestValueScore)) {
        bestValue = c;
        bestValueScore = score;
      }
      if (bestAny == nullptr || score < bestAnyScore) {
        bestAny = c;
        bestAnyScore = score;
      }
    }
    PEBlock* found = bestValue != nullptr ? bestValue : bestAny;
    if (found != nullptr && position != nullptr) *position = 5;
    return found;
  }

  const bool endsTheFlow = dragged->endsFlow();
  std::optional<Zone> topZone;
  // Hats start a script, so their top edge joins nothing. They can still be put above a loose
  // chain through the bottom zone.
  if (!dragged->is(PEBlockKind::DEFINE) && !dragged->is(PEBlockKind::LISTENER)) {
    topZone = Zone{origin.x + 9, origin.x + 31, origin.y - 9, origin.y + 4};
  }
  std::optional<Zone> bottomZone;
  if (!endsTheFlow) {
    const PEBlock* last = dragged->getLastInChain();
    const float x = last->_x + dx;
    // The lower edge of the last block at its dragged place. With _y 120, dy 50 and height 36, b
    // is 134 and the zone runs from 125 to 138.
    const float b = last->_y + dy - last->_height;
    bottomZone = Zone{x + 9, x + 31, b - 9, b + 4};
  }
  // C's horizontal range with its reference line against a dragged zone.
  const auto overlaps = [](float left, float right, float r, const Zone& zone) {
    // The reference line may lie up to 5 above the zone. For origin.y 100 the top zone is 91 to
    // 104, so r must be above 91 and below 109.
    return left < zone.right && zone.left < right && r - 5 < zone.top && r > zone.bottom;
  };

  PEBlock* best = nullptr;
  int32_t bestPosition = 0;
  float bestScore = 0;
  // The lower score wins and a tie keeps the earlier find. A join at the dragged chain's top edge
  // also replaces a held position 1 whatever the scores are.
  const auto take = [&](PEBlock* c, int32_t pos, float score, bool overridesTop) {
    if (best == nullptr || score < bestScore || (overridesTop && bestPosition == 1)) {
      best = c;
      bestPosition = pos;
      bestScore = score;
    }
  };
  for (PEBlock* c : candidates) {
    const bool isC = c->is(PEBlockKind::LOOP) || c->is(PEBlockKind::IF) || c->is(PEBlockKind::IFELSE);
    // Only the first block of a loose chain can take something above it; any other block already
    // has a predecessor or an owner there.
    if (bottomZone && isCommandKind(c) && c->_previous == nullptr && c->_parent == nullptr) {
      if (overlaps(c->_x + 9, c->_x + 23, c->_y, *bottomZone)) {
        const float h = bottomZone->left - c->_x + 9;
        const float v = bottomZone->top - c->_y;
        take(c, 1, h * h + v * v, false);
      }
    }
    if (!topZone) continue;
    const Zone& z = *topZone;
    // Nothing goes below a block that ends the flow, and a chain that ends the flow does not go in
    // front of existing successors, which would then never be reached. The body and else tests
    // below keep the second rule too.
    if (c->_subtype != 1 && c->_subtype != 5 && !(c->_next != nullptr && endsTheFlow)) {
      const float r = c->_y - c->_height;
      if (overlaps(c->_x + 9, c->_x + 23, r, z)) {
        const float h = z.left - c->_x + 9;
        const float v = z.top - c->_y - c->_height;
        take(c, 4, h * h + v * v, true);
      }
    }
    if (isC && !(c->_children != nullptr && endsTheFlow)) {
      const float r = c->_y - c->_argumentLineSize.height;
      if (overlaps(c->_x + 24, c->_x + 38, r, z)) {
        const float h = z.left - c->_x + 24;
        const float v = z.top - c->_y - c->_argumentLineSize.height;
        take(c, 2, h * h + v * v, true);
      }
    }
    if (c->is(PEBlockKind::IFELSE) && !(c->_elseChain != nullptr && endsTheFlow)) {
      // The else branch opens under the argument line, the body and the else label line: with an
      // empty body that is 36 + 17 + 36 = 89 below the block's top.
      const float sum = c->_argumentLineSize.height + c->_elseLabelLineSize.height + c->_childrenSize.height;
      const float r = c->_y - sum;
      if (overlaps(c->_x + 28, c->_x + 42, r, z)) {
        const float h = z.left - c->_x + 28;
        const float v = z.top - c->_y - sum;
        take(c, 3, h * h + v * v, true);
      }
    }
  }
  if (best != nullptr && position != nullptr) *position = bestPosition;
  return best;
}
