// The sprites that show a block: nine-slice frames drawn in the block's colour,
// labels, images and the delete button, and where they go after layout.
#include <algorithm>
#include <cmath>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Scale9Sprite.h"
#include "online/PEUser.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "shell/AppDelegate.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

// These tags are how the later calls find a frame's children again, since the block keeps no
// pointer to them.
constexpr int kVariableLabelTag = 9902;
constexpr int kVariableBoxTag = 9903;
constexpr int kPlaceholderLabelTag = 9904;
constexpr int kDeleteButtonTag = 1133;
constexpr float kDeleteButtonLift = 9;
const engine::Color3B kDarkText{30, 40, 34};
const engine::Color3B kGreyText{166, 166, 166};
// The least height of a body, so that a loop or conditional without blocks still shows a gap to
// drop into.
constexpr float kEmptyBodyHeight = 17;

// The inverse of the resource scale: a factor of 2 gives frames a scale of 0.5. A factor of zero
// or less falls back to 1 and so avoids the division.
float frameScale() {
  const float factor = getResourceScaleFactor();
  return factor > 0 ? 1.0f / factor : 1.0f;
}

// A frame of that image in the layer, anchored at its top-left corner.
engine::Node* makeFrame(const std::string& imageName, engine::Node* layer, const engine::Color3B& color) {
  engine::ui::Scale9Sprite* frame = createScale9Sprite(imageName);
  if (frame == nullptr) return nullptr;
  frame->setScale(frameScale());
  frame->setAnchorPoint(engine::Vec2(0, 1));
  frame->setColor(color);
  layer->addChild(frame);
  return frame;
}

// Shows the frame at the size in canvas units.
void sizeFrame(engine::Node* frame, float x, float y, float width, float height) {
  if (frame == nullptr) return;
  // The node's scale multiplies its content size, so the size is divided by it first: a width of
  // 100 at scale 0.5 is set as 200 and shows as 100.
  const float scale = frame->getScaleX() > 0 ? frame->getScaleX() : 1.0f;
  frame->setPosition(x, y);
  frame->setContentSize(engine::Size(width / scale, height / scale));
}

engine::Label* makeLabel(const std::string& text, engine::Node* layer, const engine::Color3B& color) {
  engine::Label* label = PELabel::create(text, 12);
  if (label == nullptr) return nullptr;
  label->setAnchorPoint(engine::Vec2(0, 1));
  label->setColor(color);
  layer->addChild(label);
  return label;
}

}  // namespace

// Blocks that show neither a frame nor a plain label, such as an image block, get null here even
// while their picture is in a layer.
engine::Node* PEBlock::getSpriteParent() const {
  engine::Node* node = _sprites[FRAME_SPRITE] != nullptr ? _sprites[FRAME_SPRITE] : _sprites[LABEL_SPRITE];
  return node != nullptr ? node->getParent() : nullptr;
}

engine::Node* PEBlock::getValueLabel() const {
  engine::Node* frame = _sprites[FRAME_SPRITE];
  return frame != nullptr ? frame->getChildByTag(kValueLabelTag) : nullptr;
}

engine::Node* PEBlock::getVariableLabel() const {
  engine::Node* frame = _sprites[FRAME_SPRITE];
  return frame != nullptr ? frame->getChildByTag(kVariableLabelTag) : nullptr;
}

// Builds the sprites for the block's kind once; later calls return at once, and addToLayer moves
// the existing sprites instead. The block's own references are taken at the end, in one pass over
// all the slots.
void PEBlock::createSprites(engine::Node* layer) {
  if (_spritesCreated || layer == nullptr) return;
  // Extra heights that placeSprites adds to the head frame, the else bar and the end bar, in that
  // order, so that those parts reach under what follows them.
  _extensions = {0, 0, 0};
  switch (static_cast<PEBlockKind>(_kind)) {
    case PEBlockKind::ACTION:
      _sprites[FRAME_SPRITE] = makeFrame(_subtype == 5 ? "block2_action2.png" : "block2_action.png", layer, _color);
      _extensions[0] = 5;
      break;
    case PEBlockKind::FUNCTION:
      _sprites[FRAME_SPRITE] = makeFrame("block2_value.png", layer, _color);
      break;
    case PEBlockKind::VALUE:
      _sprites[FRAME_SPRITE] = makeFrame("block2_value.png", layer, _color);
      createValueLabel();
      break;
    case PEBlockKind::VARIABLE:
      _sprites[FRAME_SPRITE] = makeFrame("block2_value.png", layer, _color);
      updateVariableBox();
      if (engine::Node* frame = _sprites[FRAME_SPRITE]) {
        engine::Label* label = PELabel::create(_variable != nullptr ? _variable->getLabel() : "", 12);
        // Leaves the switch and not the method, so the frame already made still gets its reference
        // below.
        if (label == nullptr) break;
        label->setAnchorPoint(engine::Vec2(0, 0));
        // The label is a child of the frame and inherits its scale, hence the divisions. With a
        // frame scale of 0.5 the offset 26 becomes 52 inside the frame and shows as 26.
        label->setScale(label->getScale() / frame->getScaleX());
        label->setPosition(26 / frame->getScaleX(), 12 / frame->getScaleX());
        label->setColor(kDarkText);
        label->setTag(kVariableLabelTag);
        frame->addChild(label);
      }
      break;
    case PEBlockKind::LOOP:
    case PEBlockKind::IF:
    case PEBlockKind::IFELSE:
      _sprites[FRAME_SPRITE] = makeFrame("block2_loop.png", layer, _color);
      _extensions[0] = 5;
      _sprites[END_BAR_SPRITE] = makeFrame(
          is(PEBlockKind::LOOP) && _subtype == 1 ? "block2_loopend2.png" : "block2_loopend.png", layer, _color);
      _extensions[2] = 5;
      _sprites[INDENT_BAR_SPRITE] = makeFrame("block2_indent.png", layer, _color);
      if (is(PEBlockKind::IFELSE)) {
        _sprites[ELSE_BAR_SPRITE] = makeFrame("block2_else.png", layer, _color);
        _extensions[1] = 5;
      }
      break;
    case PEBlockKind::DEFINE:
    case PEBlockKind::LISTENER:
      _sprites[FRAME_SPRITE] = makeFrame("block2_event.png", layer, _color);
      _extensions[0] = 5;
      break;
    case PEBlockKind::LABEL:
      _textColor = kDarkText;
      _sprites[LABEL_SPRITE] = makeLabel(_labelText, layer, _textColor);
      break;
    case PEBlockKind::LABEL_ELSE:
      _textColor = kDarkText;
      _sprites[ELSE_LABEL_SPRITE] = makeLabel(_elseLabelText, layer, _textColor);
      break;
    case PEBlockKind::ADD_VALUE:
      // Without a minimum width the add button takes no room and gets no sprite, yet the block
      // still counts as created. Otherwise it goes on as an image block with the plus picture.
      if (_minimumSize.width <= 0) {
        _width = 0;
        break;
      }
      _imageName = "button_plus.png";
      [[fallthrough]];
    case PEBlockKind::LABEL_IMG:
      if (engine::Sprite* image = createSprite(_imageName)) {
        image->setAnchorPoint(engine::Vec2(0, 1));
        const float height = image->getContentSize().height;
        // Brings the picture to 12 units high times the image scale: one 48 high with an image
        // scale of 1 is drawn at 0.25.
        if (height > 0) image->setScale(12 * _imageScale / height);
        layer->addChild(image);
        _sprites[IMAGE_SPRITE] = image;
      }
      break;
    case PEBlockKind::NEW:
      if (_name == "defineAction") {
        _sprites[FRAME_SPRITE] = makeFrame("block2_action.png", layer, _color);
        _extensions[0] = 5;
      } else {
        _sprites[FRAME_SPRITE] = makeFrame("block2_value.png", layer, _color);
      }
      break;
  }
  // Must come before the loop below and before the created flag is set. The loop then takes the
  // one reference on the button, which createDeleteButton would otherwise take as well.
  if (_deleteMode) createDeleteButton(layer);
  // The block's own reference on each sprite, beside the layer's.
  for (engine::Node* sprite : _sprites) {
    if (sprite != nullptr) sprite->retain();
  }
  if (_sprites[FRAME_SPRITE] != nullptr) shownChanged();
  _spritesCreated = true;
}

// Writes the value's text into its frame, with a grey placeholder when the text is empty. Needs
// the frame to exist already, as both labels are its children.
void PEBlock::createValueLabel() {
  engine::Node* frame = _sprites[FRAME_SPRITE];
  if (frame == nullptr || _value == nullptr) return;
  const float scale = frame->getScaleX() > 0 ? frame->getScaleX() : 1.0f;
  const std::string text = getDisplayText();
  // The font is enlarged to undo the frame's scale: at 0.5 the size is 24, which shows as 12.
  engine::Label* label = PELabel::create(text, static_cast<int>(12 / scale));
  if (label == nullptr) return;
  label->setAnchorPoint(engine::Vec2(0, 0));
  label->setPosition(4 / scale, 6 / scale);
  label->setColor(isValueTextDark() ? kDarkText : kGreyText);
  label->setTag(kValueLabelTag);
  frame->addChild(label);
  if (text.empty() && !_value->getPlaceholder().empty()) {
    engine::Label* placeholder =
        PELabel::create(_value->getPlaceholder(), static_cast<int>(PELabel::getFontSize(label, true)));
    if (placeholder == nullptr) return;
    placeholder->setAnchorPoint(engine::Vec2(0, 0));
    placeholder->setPosition(4 / scale, 6 / scale);
    placeholder->setColor(kGreyText);
    placeholder->setTag(kPlaceholderLabelTag);
    frame->addChild(placeholder);
  }
  const PELiteralKind kind = _value->getLiteralKind();
  if (kind == PELiteralKind::COLOR || kind == PELiteralKind::CHARACTER || kind == PELiteralKind::POSE) {
    // The picture stands in for the text, which stays in place but unseen even
    // when the character or pose is gone.
    if (engine::Sprite* picture = createValuePicture(32 / scale)) {
      picture->setPosition(20 / scale, 20 / scale);
      frame->addChild(picture);
    }
    // The label lays its text out lazily; that must happen now, or the text's own
    // size would later replace the 1 x 1 the hidden label is given.
    label->getContentSize();
    label->setContentSize(engine::Size(1, 1));
    label->setOpacity(0);
  }
}

// Does nothing for a block without a placeholder label, which includes values that had text when
// their sprites were made.
void PEBlock::setPlaceholderVisible(bool visible) {
  engine::Node* frame = _sprites[FRAME_SPRITE];
  if (frame == nullptr) return;
  if (engine::Node* placeholder = frame->getChildByTag(kPlaceholderLabelTag)) placeholder->setVisible(visible);
}

void PEBlock::updateVariableBox() {
  engine::Node* frame = _sprites[FRAME_SPRITE];
  if (frame == nullptr) return;
  // The old box goes first, so that calling this again after the variable changes replaces the box
  // and does not stack a second one.
  if (engine::Node* old = frame->getChildByTag(kVariableBoxTag)) old->removeFromParent();
  const bool local = _variable != nullptr && _variable->getScope() == 1003;
  engine::Sprite* box = createSprite(local ? "block2_box_local.png" : "block2_box.png");
  if (box == nullptr) return;
  const float scale = frame->getScaleX() > 0 ? frame->getScaleX() : 1.0f;
  box->setAnchorPoint(engine::Vec2(0, 0));
  // Gives a box 18 units high on the canvas. An image 36 high in a frame of scale 0.5 gets 18 / 36
  // / 0.5 = 1, which the frame then halves.
  if (box->getContentSize().height > 0) box->setScale(18 / box->getContentSize().height / scale);
  box->setPosition(4 / scale, 12 / scale);
  box->setTag(kVariableBoxTag);
  frame->addChild(box);
}

void PEBlock::createDeleteButton(engine::Node* parent) {
  engine::Sprite* icon = createSprite("block2_delete.png");
  if (icon == nullptr || parent == nullptr) return;
  if (icon->getContentSize().height > 0) icon->setScale(18 / icon->getContentSize().height);
  PEButton* button = PEButton::createWithNode(icon);
  if (button == nullptr) return;
  button->pressScale = 1;
  button->consumesTouch = true;
  button->setTag(kDeleteButtonTag);
  // A plain pointer by which the button leads back to its block. It has to be cleared when the
  // button is dropped and redirected when the sprites pass to another block, as setDeleteMode and
  // transferSprites do.
  button->setUserData(this);
  // Blocks shown outside the program editor (the palette) have nobody to tell.
  button->delegate = PEProgramEditor::getInstance();
  parent->addChild(button);
  _sprites[DELETE_BUTTON_SPRITE] = button;
  // A button made while the block is shown is held like the block's other sprites.
  if (_spritesCreated) button->retain();
}

// Switches the delete button and the wider spacing that makes room for it. On a block that has no
// sprites yet only the mode and spacing are kept, and createSprites makes the button later.
void PEBlock::setDeleteMode(bool on) {
  if (_deleteMode == on) return;
  _deleteMode = on;
  if (on) {
    _spacingX = 14;
    engine::Node* parent = getSpriteParent();
    if (parent == nullptr || _sprites[DELETE_BUTTON_SPRITE] != nullptr) return;
    createDeleteButton(parent);
    PEBlock* owner = getParent();
    // The wider spacing can change the size of the owner, so measuring starts there when the block
    // has one.
    PEBlock* start = owner != nullptr ? owner : this;
    start->measureChain(start->isHorizontal());
    start->layout(-1);
    return;
  }
  _spacingX = 6;
  if (engine::Node* button = _sprites[DELETE_BUTTON_SPRITE]) {
    // The order matters: the pointer to the block is cleared while the button is surely alive,
    // then the layer's reference goes, then the block's own. Emptying the slot keeps later loops
    // over the sprites from touching a released button.
    button->setUserData(nullptr);
    if (button->getParent() != nullptr) button->removeFromParent();
    button->release();
    _sprites[DELETE_BUTTON_SPRITE] = nullptr;
  }
}

// Shows the block and everything inside it in the layer, making sprites where there are none and
// moving them where there are. withSuccessors limits this level alone; the inner chains are taken
// whole.
void PEBlock::addToLayer(engine::Node* layer, bool withSuccessors) {
  for (PEBlock* block = this; block != nullptr; block = withSuccessors ? block->_next : nullptr) {
    if (!block->_spritesCreated) {
      block->createSprites(layer);
    } else {
      block->moveSpritesTo(layer);
    }
    block->updateTint(false);
    for (PEBlock* head : {block->_argumentLine, block->_elseLabelLine, block->_children, block->_elseChain}) {
      if (head != nullptr) head->addToLayer(layer, true);
    }
  }
}

void PEBlock::moveSpritesTo(engine::Node* layer) {
  if (!_spritesCreated) return;
  for (SpriteSlot slot : {FRAME_SPRITE, END_BAR_SPRITE, INDENT_BAR_SPRITE, ELSE_BAR_SPRITE, LABEL_SPRITE,
                          ELSE_LABEL_SPRITE, IMAGE_SPRITE, DELETE_BUTTON_SPRITE}) {
    engine::Node* sprite = _sprites[slot];
    if (sprite == nullptr) continue;
    // The block's own reference keeps the sprite alive between the layers.
    if (sprite->getParent() != nullptr) sprite->removeFromParent();
    layer->addChild(sprite);
  }
}

// Puts each sprite where layout placed the block. y grows upwards and _y is the top edge, so the
// method works downwards: cursor is the lower edge of the head, bottom that of the body. It has to
// run again whenever position, sizes or depth change.
void PEBlock::placeSprites() {
  if (!_spritesCreated) return;
  const float x = _x;
  const float y = _y;
  float cursor = y;
  engine::Node* frame = _sprites[FRAME_SPRITE];
  if (frame != nullptr) {
    if (isHorizontal() || is(PEBlockKind::VALUE)) {
      sizeFrame(frame, x, y - 2, _width, _height);
      cursor = y - _height;
    } else {
      // The head is as high as the taller of its minimum and its arguments. With _y 100, a height
      // of 20 and an extension of 5, the frame is 27 high and ends at 73, while cursor stays at
      // 80, so the frame runs 7 units under the body.
      const float hf = std::max(_minimumSize.height, _argumentLineSize.height);
      sizeFrame(frame, x, y, _width, hf + _extensions[0] + 2);
      cursor = y - hf;
    }
  }
  // With cursor at 80 a body 40 high ends at 40, and an empty one at 63.
  float bottom = cursor - std::max(_childrenSize.height, kEmptyBodyHeight);
  if (engine::Node* elseBar = _sprites[ELSE_BAR_SPRITE]) {
    sizeFrame(elseBar, x, bottom, _width, _elseLabelLineSize.height + _extensions[1] + 2);
    for (PEBlock* part = _elseLabelLine; part != nullptr; part = part->_next) {
      part->setOrigin(part->_x, bottom - (_elseLabelLineSize.height - part->_height) / 2);
      part->layoutChain(part->_depth, part->isHorizontal());
    }
    // Moves on past the else line and the second body, so that the end bar and the indent bar span
    // both branches.
    bottom -= _elseLabelLineSize.height + std::max(_elseChainSize.height, kEmptyBodyHeight);
  }
  if (engine::Node* endBar = _sprites[END_BAR_SPRITE]) {
    const bool endless = is(PEBlockKind::LOOP) && _subtype == 1;
    // An endless loop has a fixed bar of 17; the others get their extension on top, 5 + 17 = 22.
    sizeFrame(endBar, x, bottom, _width, endless ? 17 : std::trunc(_extensions[2] + 17));
  }
  // Runs from the head to the end bar and 2 units beneath it, which leaves no gap at the joint.
  if (engine::Node* indent = _sprites[INDENT_BAR_SPRITE]) sizeFrame(indent, x, cursor, 15, cursor - bottom + 2);
  for (SpriteSlot slot : {LABEL_SPRITE, ELSE_LABEL_SPRITE, IMAGE_SPRITE}) {
    // Label and image blocks have no frame, so cursor is still the block's top edge here.
    if (_sprites[slot] != nullptr) _sprites[slot]->setPosition(x, cursor - 2);
  }
  if (engine::Node* button = _sprites[DELETE_BUTTON_SPRITE]) {
    // The 18-unit button sits on the block's top-left corner, raised by half
    // its height so that it covers the frame's edge and not the first letters
    // of the text written under it.
    button->setPosition(x, (is(PEBlockKind::LABEL) ? y - 2 : y - 6) + kDeleteButtonLift);
  }
  for (SpriteSlot slot : {INDENT_BAR_SPRITE, FRAME_SPRITE, ELSE_BAR_SPRITE, END_BAR_SPRITE, LABEL_SPRITE,
                          ELSE_LABEL_SPRITE, IMAGE_SPRITE}) {
    if (_sprites[slot] != nullptr) _sprites[slot]->setLocalZOrder(_depth);
  }
  // One above the block's other sprites, so that its own frame cannot cover the button.
  if (_sprites[DELETE_BUTTON_SPRITE] != nullptr) _sprites[DELETE_BUTTON_SPRITE]->setLocalZOrder(_depth + 1);
}

// Takes the sprites off the screen but leaves the created flag set, so a later addToLayer puts the
// same sprites back and builds no new ones.
void PEBlock::detachSprites() {
  if (!_spritesCreated) return;
  for (engine::Node* sprite : _sprites) {
    if (sprite == nullptr || sprite->getParent() == nullptr) continue;
    // The block's own reference keeps the sprite alive until a layer takes it again.
    sprite->removeFromParent();
  }
}

void PEBlock::detachSpritesRecursive() {
  for (PEBlock* block = this; block != nullptr; block = block->_next) {
    block->detachSprites();
    for (PEBlock* head : {block->_argumentLine, block->_elseLabelLine, block->_children, block->_elseChain}) {
      if (head != nullptr) head->detachSpritesRecursive();
    }
  }
}

// Hands the sprites of one block tree to another, pairing blocks by position. Both trees should
// have the same shape: each chain stops at the shorter side, and blocks without a partner keep
// what they have. Passing the same tree twice just moves its sprites to the layer.
void PEBlock::transferSprites(PEBlock* source, PEBlock* destination, engine::Node* layer) {
  while (source != nullptr && destination != nullptr) {
    if (source->_spritesCreated) {
      source->moveSpritesTo(layer);
      if (source != destination) {
        // The destination's old sprites must go before the array is overwritten, or their
        // references would be lost.
        destination->removeSprites();
        destination->_sprites = source->_sprites;
        if (destination->_sprites[FRAME_SPRITE] != nullptr) shownChanged();
        destination->_spritesCreated = true;
        // The references pass over with the copied pointers, without retain or release. Emptying
        // the source keeps it from releasing sprites that it no longer owns.
        source->_sprites = {};
        source->_spritesCreated = false;
        if (engine::Node* button = destination->_sprites[DELETE_BUTTON_SPRITE]) button->setUserData(destination);
      }
    }
    transferSprites(source->_argumentLine, destination->_argumentLine, layer);
    transferSprites(source->_elseLabelLine, destination->_elseLabelLine, layer);
    transferSprites(source->_children, destination->_children, layer);
    transferSprites(source->_elseChain, destination->_elseChain, layer);
    source = source->_next;
    destination = destination->_next;
  }
}

// The frame is anchored at its top-left corner, so the block's height is subtracted: a top at 100
// and a height of 30 give 70 before the conversion to world space. Without a frame in a layer the
// result is the zero point, which can't be told from a real position there.
engine::Vec2 PEBlock::getWorldBottomLeft() const {
  engine::Node* frame = _sprites[FRAME_SPRITE];
  if (frame == nullptr || frame->getParent() == nullptr) return engine::Vec2::ZERO;
  return frame->getParent()->convertToWorldSpace(
      engine::Vec2(frame->getPositionX(), frame->getPositionY() - _height));
}

// Moves the delete buttons between the block and its parts: the parts get the given state and the
// block itself the opposite. The block's own button is left alone when it has a hide level and the
// user's role is 0.
PEBlock* PEBlock::setPartsDeleteMode(bool on) {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (_hideLevel == 0 || (user != nullptr && user->getRole() != 0)) setDeleteMode(!on);
  if (is(PEBlockKind::VALUE) || is(PEBlockKind::VARIABLE)) return this;
  // A FUNCTION keeps its parts in _children, other kinds in the argument line. The head of that
  // line is returned and is null when there are no parts.
  PEBlock* line = is(PEBlockKind::FUNCTION) ? _children : _argumentLine;
  for (PEBlock* part = line; part != nullptr; part = part->_next) part->setDeleteMode(on);
  return line;
}
