// Measuring blocks bottom-up and placing them top-down on the canvas.
//
// A block's origin is its top-left corner and y grows upwards, so a block
// covers x … x + width and y − height … y.
#include <algorithm>
#include <optional>

#include "blocks/PEBlock.h"
#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

// Also the height assumed for a text that cannot be measured.
constexpr float kFontSize = 12;
// Height of an empty body or else branch, and the extra height of a C block's foot.
constexpr float kEmptyBodyHeight = 17;
// measureOwnSize and layoutChain both add this once for each C block; the two must agree or the
// following blocks would overlap or leave a gap.
constexpr float kFootHeight = 15;
// Applies to lines that have blocks; a missing line has no height at all.
constexpr float kMinimumLineHeight = 36;
// How far bodies are indented from their owner's left edge.
constexpr float kBodyIndent = 13;

bool isCBlock(int kind) {
  return kind == static_cast<int>(PEBlockKind::LOOP) || kind == static_cast<int>(PEBlockKind::IF) ||
         kind == static_cast<int>(PEBlockKind::IFELSE);
}

// Width: leading spacing, each block, the larger spacing of each pair of
// neighbours and the trailing spacing; height: the tallest block with its
// spacing above and below.
engine::Size horizontalLineSize(const PEBlock* first) {
  if (first == nullptr) return engine::Size::ZERO;
  // Widths 30 and 50 with spacings 4 and 6 give 4 + 30 + 6 + 50 + 6 = 96.
  float width = first->getSpacingX();
  float height = 0;
  for (const PEBlock* block = first; block != nullptr; block = block->getNext()) {
    width += block->getWidth();
    const PEBlock* next = block->getNext();
    width += next != nullptr ? std::max(block->getSpacingX(), next->getSpacingX()) : block->getSpacingX();
    height = std::max(height, block->getHeight() + 2 * block->getSpacingY());
  }
  return engine::Size(width, height);
}

// Commands stack without gaps, so heights simply add up, while the width is that of the widest
// block with its spacing.
engine::Size verticalChainSize(const PEBlock* first) {
  float width = 0;
  float height = 0;
  for (const PEBlock* block = first; block != nullptr; block = block->getNext()) {
    width = std::max(width, block->getWidth() + block->getSpacingX());
    height += block->getHeight();
  }
  return engine::Size(width, height);
}

// Null when no label could be made (no font): such a size is not cached.
std::optional<engine::Size> measureTextFresh(const std::string& text) {
  engine::Label* label = PELabel::create(text, static_cast<int>(kFontSize));
  if (label == nullptr) return std::nullopt;
  return PELabel::measure(label);
}

// Lays out a line side by side from x, each block centred vertically in the
// line's height below top; answers the deepest depth reached.
int layoutLine(PEBlock* first, float x, float top, float lineHeight, int depth) {
  // One less than the given depth, so an empty line answers the owner's own depth and does not
  // raise the caller's maximum.
  int deepest = depth - 1;
  if (first == nullptr) return deepest;
  x += first->getSpacingX();
  for (PEBlock* block = first; block != nullptr; block = block->getNext()) {
    block->setOrigin(x, top - (lineHeight - block->getHeight()) / 2);
    // The block alone: its successors get their turn in this loop. Laying
    // out each one's whole chain would lay out a value nested in a value in
    // a value once for every block before it on every line, twice as often
    // for each level.
    deepest = std::max(deepest, block->layoutOne(depth, block->isHorizontal()));
    if (block->getNext() == nullptr) break;
    // The same spacing rule as in horizontalLineSize; if the two differed, blocks would not fit
    // the width measured for the line.
    x += block->getWidth() + std::max(block->getSpacingX(), block->getNext()->getSpacingX());
  }
  return deepest;
}

}  // namespace

bool PEBlock::isHorizontal() const { return isReporter(); }

// Sizes are kept by text. A failed measurement gives width 0 and the font height without being
// stored, so a later call tries again.
engine::Size PEBlock::getTextSize(const std::string& text) {
  auto& cache = getTextSizeCache();
  auto found = cache.find(text);
  if (found != cache.end()) return found->second;
  std::optional<engine::Size> size = measureTextFresh(text);
  if (!size) return engine::Size(0, kFontSize);
  cache.emplace(text, *size);
  return *size;
}

// A name without a sprite is cached too, with the default size, so it is not looked up again.
engine::Size PEBlock::getImageSize(const std::string& name) {
  auto& cache = getImageSizeCache();
  auto found = cache.find(name);
  if (found != cache.end()) return found->second;
  engine::Size size;
  if (engine::Sprite* sprite = createSprite(name)) {
    const float scale = getResourceScaleFactor();
    size = sprite->getContentSize();
    // Turns the sprite's size into units independent of the resource scale; a scale of 0 or less
    // leaves the size as it is.
    if (scale > 0) size = engine::Size(size.width / scale, size.height / scale);
  }
  cache.emplace(name, size);
  return size;
}

void PEBlock::measure() { measureChain(isHorizontal()); }

// Works from the inside out along the whole chain: nested chains first, then the sizes of the
// chains, then the block itself, each step reading the results of the one before. The argument and
// else label lines are horizontal whatever the flag says, and an else branch is vertical.
void PEBlock::measureChain(bool horizontal) {
  for (PEBlock* block = this; block != nullptr; block = block->_next) {
    for (PEBlock* line : {block->_argumentLine, block->_elseLabelLine}) {
      if (line != nullptr) line->measureChain(true);
    }
    if (block->_children != nullptr) block->_children->measureChain(horizontal);
    if (block->_elseChain != nullptr) block->_elseChain->measureChain(false);
    block->computeChainSizes(horizontal);
    block->measureOwnSize(false);
  }
}

// Adds up the stored sizes of the blocks inside without measuring them, so those must be up to
// date.
void PEBlock::computeChainSizes(bool horizontal) {
  _argumentLineSize = engine::Size::ZERO;
  _elseLabelLineSize = engine::Size::ZERO;
  _childrenSize = engine::Size::ZERO;
  _elseChainSize = engine::Size::ZERO;
  if (_argumentLine != nullptr) {
    engine::Size line = horizontalLineSize(_argumentLine);
    _argumentLineSize = engine::Size(line.width, std::max(kMinimumLineHeight, line.height));
  }
  if (_elseLabelLine != nullptr) {
    engine::Size line = horizontalLineSize(_elseLabelLine);
    _elseLabelLineSize = engine::Size(line.width, std::max(kMinimumLineHeight, line.height));
  }
  if (_children != nullptr) {
    _childrenSize = horizontal ? horizontalLineSize(_children) : verticalChainSize(_children);
  } else if (isCBlock(_kind)) {
    // An empty body still needs room to drop blocks into, so it gets a fixed height.
    _childrenSize = engine::Size(1, kEmptyBodyHeight);
  }
  if (_elseChain != nullptr) {
    // The width is left at 0; a C block takes its own width from the argument line alone.
    _elseChainSize = engine::Size(0, verticalChainSize(_elseChain).height);
  } else if (is(PEBlockKind::IFELSE)) {
    _elseChainSize = engine::Size(1, kEmptyBodyHeight);
  }
}

// With fresh set, texts are measured anew instead of being taken from the cache, and images ignore
// _imageScale. Several cases skip the work when the text or image name is the one last measured,
// and then the current size stays.
void PEBlock::measureOwnSize(bool fresh) {
  auto textSize = [fresh](const std::string& text) {
    if (!fresh) return getTextSize(text);
    return measureTextFresh(text).value_or(engine::Size(0, kFontSize));
  };
  switch (static_cast<PEBlockKind>(_kind)) {
    case PEBlockKind::ACTION:
    case PEBlockKind::DEFINE:
    case PEBlockKind::LISTENER:
    case PEBlockKind::NEW:
      setSize(_argumentLineSize.width, _argumentLineSize.height);
      break;
    case PEBlockKind::FUNCTION:
      // A reporter's call line is its children chain, so its size comes from there.
      setSize(_childrenSize.width, _childrenSize.height);
      break;
    case PEBlockKind::LOOP:
    case PEBlockKind::IF:
    case PEBlockKind::IFELSE: {
      // An empty loop is 36 + 17 + 15 = 68 high. An IFELSE with a label line and both branches
      // empty adds 36 + 17 and comes to 121.
      float height = _argumentLineSize.height + _childrenSize.height + kFootHeight;
      if (is(PEBlockKind::IFELSE)) height += _elseLabelLineSize.height + _elseChainSize.height;
      setSize(_argumentLineSize.width, height);
      break;
    }
    case PEBlockKind::VALUE: {
      const PELiteralKind literal = _value != nullptr ? _value->getLiteralKind() : PELiteralKind::NONE;
      // These literals get a fixed size and measure no text.
      if (literal == PELiteralKind::CHARACTER || literal == PELiteralKind::POSE || literal == PELiteralKind::COLOR) {
        setSize(40, 40);
        break;
      }
      const std::string shown = getDisplayText();
      const std::string text = shown.empty() && _value != nullptr ? _value->getPlaceholder() : shown;
      // The height test forces the first measurement: an empty text would otherwise equal the
      // initial _measuredText and leave the block without a size.
      if (text != _measuredText || _height == 0) {
        engine::Size size = textSize(text);
        // Text 30 wide gives 42, while text 5 wide is held at the minimum of 20.
        setSize(std::max(20.0f, size.width + 12), size.height + 11);
        _measuredText = text;
      }
      break;
    }
    case PEBlockKind::VARIABLE: {
      const std::string label = _variable != nullptr ? _variable->getLabel() : std::string();
      // A space stands in for an empty label, so that the height is still that of a line of text.
      engine::Size size = textSize(label.empty() ? std::string(" ") : label);
      setSize(size.width + 32, size.height + 23);
      break;
    }
    case PEBlockKind::LABEL:
    case PEBlockKind::LABEL_ELSE: {
      const std::string& text = is(PEBlockKind::LABEL) ? _labelText : _elseLabelText;
      std::string& measured = is(PEBlockKind::LABEL) ? _measuredText : _measuredElseLabelText;
      if (text.empty()) {
        setSize(1, kFontSize);
      } else if (text != measured) {
        engine::Size size = textSize(text);
        setSize(size.width, size.height);
        measured = text;
      }
      break;
    }
    case PEBlockKind::ADD_VALUE:
      if (fresh) break;
      // Without a minimum width the add part takes no room. With one it is measured like an image
      // label.
      if (_minimumSize.width <= 0) {
        setSize(0, 0);
        break;
      }
      [[fallthrough]];
    case PEBlockKind::LABEL_IMG: {
      const float h = fresh ? kFontSize : kFontSize * _imageScale;
      if (_imageName.empty()) {
        setSize(fresh ? 1 : h, h);
      } else if (_imageName != _measuredImageName) {
        engine::Size image = getImageSize(_imageName);
        // Scales the image to height h and keeps its proportions: 40 by 20 at h 12 becomes 24 by
        // 12. An image without height gets width 0.
        setSize(image.height > 0 ? image.width * h / image.height : 0, h);
        _measuredImageName = _imageName;
      }
      break;
    }
    default:
      break;
  }
  // The minimum is applied after the cases above, so it also holds where a case kept the old size.
  setSize(std::max(_width, _minimumSize.width), std::max(_height, _minimumSize.height));
}

// Climbs from this block through its owners, inner before outer, because each owner adds up the
// sizes of the blocks inside it. Blocks beside that path are not measured again.
void PEBlock::measureSelf() {
  for (PEBlock* block = this; block != nullptr; block = block->getParent()) {
    block->computeChainSizes(block->isHorizontal());
    block->measureOwnSize(true);
  }
}

int PEBlock::layout(int depth) { return layoutChain(depth, isHorizontal()); }

// Places the chain starting from the origin of this block, which must already be set. A depth of
// -1 keeps the block's present depth. The answer is one more than the deepest depth used.
int PEBlock::layoutChain(int depth, bool horizontal) {
  if (depth == -1) depth = _depth;
  int deepest = depth;
  if (horizontal) {
    for (PEBlock* block = this; block != nullptr; block = block->_next) {
      if (block != this) block->setOrigin(_x, _y);
      deepest = std::max(deepest, block->layoutOne(depth, true));
    }
    return deepest + 1;
  }
  // Runs downwards and so is negative: after an empty loop at y 300 the next block is placed at
  // 300 - 68 = 232.
  float advance = 0;
  for (PEBlock* block = this; block != nullptr; block = block->_next) {
    if (block != this) block->setOrigin(_x, _y + advance);
    deepest = std::max(deepest, block->layoutOne(depth, false));
    float offset = -block->_argumentLineSize.height;
    // Adds up the same parts as measureOwnSize, but takes the body and else heights from the
    // blocks themselves.
    if (isCBlock(block->_kind)) {
      offset -= block->_children != nullptr ? verticalChainSize(block->_children).height : kEmptyBodyHeight;
      offset -= block->_elseLabelLineSize.height;
      if (block->is(PEBlockKind::IFELSE)) {
        offset -= block->_elseChain != nullptr ? verticalChainSize(block->_elseChain).height : kEmptyBodyHeight;
      }
      offset -= kFootHeight;
    } else {
      offset -= block->_elseLabelLineSize.height;
    }
    advance += offset;
  }
  return deepest + 1;
}

// Places what is inside this block but not its successors, which the caller's loop handles. Blocks
// on lines go one depth further down, while blocks in a body keep the owner's depth.
int PEBlock::layoutOne(int depth, bool horizontal) {
  _depth = depth;
  int deepest = depth;
  if (horizontal) {
    deepest = std::max(deepest, layoutLine(_children, _x, _y, _height, depth + 1));
    placeSprites();
    return deepest;
  }
  deepest = std::max(deepest, layoutLine(_argumentLine, _x, _y, _argumentLineSize.height, depth + 1));
  float offset = -_argumentLineSize.height;
  if (isCBlock(_kind)) {
    if (_children == nullptr) offset -= kEmptyBodyHeight;
    for (PEBlock* child = _children; child != nullptr; child = child->_next) {
      // Uses the measured heights to step down the body, so measuring has to come before layout.
      child->setOrigin(_x + kBodyIndent, _y + offset);
      deepest = std::max(deepest, child->layoutOne(depth, false));
      offset -= child->_height;
    }
  }
  deepest = std::max(deepest, layoutLine(_elseLabelLine, _x, _y, _elseLabelLineSize.height, depth + 1));
  offset -= _elseLabelLineSize.height;
  if (is(PEBlockKind::IFELSE)) {
    // Leaves the same gap that computeChainSizes reserved for an empty branch.
    if (_elseChain == nullptr) offset -= kEmptyBodyHeight;
    for (PEBlock* block = _elseChain; block != nullptr; block = block->_next) {
      block->setOrigin(_x + kBodyIndent, _y + offset);
      deepest = std::max(deepest, block->layoutOne(depth, false));
      offset -= block->_height;
    }
  }
  // Comes last, when the origin, the depth and all nested blocks are settled.
  placeSprites();
  return deepest;
}

void PEBlock::moveTo(const engine::Vec2& point) { moveBy(engine::Vec2(point.x - _x, point.y - _y)); }

// Shifts this block, its successors and everything nested in them by the same offset. Sizes and
// depths do not change, so neither measuring nor layout is needed.
void PEBlock::moveBy(const engine::Vec2& offset) {
  for (PEBlock* block = this; block != nullptr; block = block->_next) {
    block->_x += offset.x;
    block->_y += offset.y;
    for (engine::Node* sprite : block->_sprites) {
      if (sprite != nullptr) sprite->setPosition(sprite->getPosition() + offset);
    }
    for (PEBlock* head : {block->_argumentLine, block->_elseLabelLine, block->_children, block->_elseChain}) {
      if (head != nullptr) head->moveBy(offset);
    }
  }
}

// The sizes are brought up to date before the root is laid out again, so the
// layout never works from the sizes the chain had before the edit.
void PEBlock::chainChanged(PEBlock* root, PEBlock* formerParent) {
  // measureSelf climbs to the outermost owner, so all blocks that contained the removed one are
  // resized. Either argument may be null, and its step is then skipped.
  if (formerParent != nullptr) formerParent->measureSelf();
  if (root != nullptr) root->layout(-1);
}
