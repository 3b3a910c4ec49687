/*
 * Creates, copies and tears down blocks, and keeps the references they hold on values, variables,
 * displaced blocks and sprites. Copying takes two steps: the copy constructor takes over a block's
 * own fields, then cloneChainsInto rebuilds the links between the copies. Changes to break points
 * and frame sprites also move process-wide counters, which have to stay in step with the blocks.
 */
#include "blocks/PEBlock.h"

#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "online/PEUser.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "shell/AppDelegate.h"

PEBlock* PEBlock::create(int kind, int category) {
  PEBlock* block = new PEBlock();
  block->_kind = kind;
  block->_category = category;
  // VALUE, VARIABLE and unlisted kinds keep the 12 by 12 minimum size of the member default.
  switch (static_cast<PEBlockKind>(kind)) {
    case PEBlockKind::FUNCTION:
      block->_returnsValue = true;
      block->_minimumSize = engine::Size(35, 35);
      break;
    case PEBlockKind::VALUE:
    case PEBlockKind::VARIABLE:
      block->_returnsValue = true;
      break;
    case PEBlockKind::ACTION:
    case PEBlockKind::LOOP:
    case PEBlockKind::IF:
    case PEBlockKind::IFELSE:
    case PEBlockKind::DEFINE:
    case PEBlockKind::LISTENER:
    case PEBlockKind::NEW:
      block->_minimumSize = engine::Size(60, 35);
      break;
    default:
      break;
  }
  block->_baseColor = getCategoryColor(category);
  block->_color = block->_baseColor;
  // The caller has to retain the block or link it into a chain to keep it.
  block->autorelease();
  return block;
}

// The base is built afresh, so the copy does not take over the source's reference count. The
// coordinates are copied, yet _positionSet starts false.
PEBlock::PEBlock(const PEBlock& other)
    : PEObject(),
      _kind(other._kind),
      _subtype(other._subtype),
      _hideLevel(other._hideLevel),
      _deleteMode(other._deleteMode),
      _returnsValue(other._returnsValue),
      _inseparable(other._inseparable),
      _definitionOrder(other._definitionOrder),
      _name(other._name),
      _callName(other._callName),
      _inputValue(other._inputValue),
      _inputLabel(other._inputLabel),
      _category(other._category),
      _argumentOrder(other._argumentOrder),
      _baseColor(other._baseColor),
      _color(other._color),
      _textColor(other._textColor),
      _x(other._x),
      _y(other._y),
      _depth(other._depth),
      _width(other._width),
      _height(other._height),
      _spacingX(other._spacingX),
      _spacingY(other._spacingY),
      _imageScale(other._imageScale),
      _labelText(other._labelText),
      _measuredText(other._measuredText),
      _imageName(other._imageName),
      _measuredImageName(other._measuredImageName),
      _elseLabelText(other._elseLabelText),
      _measuredElseLabelText(other._measuredElseLabelText),
      _extensions(other._extensions),
      _minimumSize(other._minimumSize),
      _argumentLineSize(other._argumentLineSize),
      _elseLabelLineSize(other._elseLabelLineSize),
      _childrenSize(other._childrenSize),
      _elseChainSize(other._elseChainSize),
      _breakPointHandler(other._breakPointHandler) {
  // The initialiser list copied the handler without counting it; the destructor takes this count
  // back.
  if (_breakPointHandler) breakPointAdded();
  if (other._value != nullptr) setValue(other._value->clone());
  if (other._variable != nullptr) {
    // Assigned directly because setVariable would overwrite the copied _name with the variable's
    // prefixed name.
    _variable = other._variable->clone();
    _variable->retain();
  }
}

PEBlock::~PEBlock() {
  removeSprites();
  if (_breakPointHandler) --s_breakPointCount;
  if (_displacedBlock != nullptr) _displacedBlock->release();
  if (_value != nullptr) _value->release();
  if (_variable != nullptr) _variable->release();
  // A head or successor that someone else still holds must not point back here.
  for (PEBlock* head : {_argumentLine, _elseLabelLine, _children, _elseChain}) {
    if (head == nullptr) continue;
    // Must come before the release, which may delete the head.
    head->_parent = nullptr;
    head->release();
  }
  if (_next != nullptr) {
    _next->_previous = nullptr;
    _next->release();
  }
  // The map is keyed by address, so an entry left behind would point to a destroyed block.
  getTintCountdowns().erase(this);
}

PEBlock* PEBlock::clone() const {
  PEBlock* copy = new PEBlock(*this);
  copy->autorelease();
  return copy;
}

// The copy has no parent or previous block, even when the source sits in the middle of a chain.
PEBlock* PEBlock::cloneChain() const {
  PEBlock* copy = clone();
  cloneChainsInto(this, copy);
  return copy;
}

// Expects a copy that has no chains or successor yet. For A with child B and successor C, the
// first round puts B's copy under A's copy and recurses into B, then links C's copy after A's; the
// second round starts at C.
void PEBlock::cloneChainsInto(const PEBlock* source, PEBlock* copy) {
  // Successors are followed in a loop and only the four chains recurse, so a long
  // program does not nest one call per block.
  while (true) {
    const PEBlock* heads[] = {source->_argumentLine, source->_elseLabelLine, source->_children,
                              source->_elseChain};
    const Chain chains[] = {Chain::ARGUMENT_LINE, Chain::ELSE_LABEL_LINE, Chain::CHILDREN, Chain::ELSE_CHAIN};
    for (int i = 0; i < 4; ++i) {
      if (heads[i] == nullptr) continue;
      PEBlock* headCopy = heads[i]->clone();
      // The head is linked while it is still a single block; the recursive call then adds its
      // successors and chains.
      copy->append(chains[i], headCopy);
      cloneChainsInto(heads[i], headCopy);
    }
    if (source->_next == nullptr) return;
    PEBlock* nextCopy = source->_next->clone();
    copy->insertNext(nextCopy);
    source = source->_next;
    copy = nextCopy;
    // The successor's own chains and successors are copied by the next round.
  }
}

void PEBlock::setValue(PEValue* value) {
  // Retaining first keeps the object alive when the same value is set again.
  if (value != nullptr) value->retain();
  if (_value != nullptr) _value->release();
  _value = value;
}

void PEBlock::setValueText(const std::string& text) {
  if (_value == nullptr) return;
  _value->setText(text);
  // A block that is not shown has no value label; the text is shown when it is.
  engine::Node* frame = _sprites[FRAME_SPRITE];
  if (frame == nullptr) return;
  if (auto* label = dynamic_cast<engine::Label*>(frame->getChildByTag(kValueLabelTag))) {
    // Reads the text back from the value, so the label shows what the value holds rather than the
    // raw argument.
    label->setString(_value->getText());
  }
}

void PEBlock::setVariable(PEVariable* variable) {
  if (variable != nullptr) variable->retain();
  if (_variable != nullptr) _variable->release();
  _variable = variable;
  // Passing null drops the variable but leaves the block's name as it was.
  if (variable != nullptr) _name = variable->getPrefixedName();
}

void PEBlock::setCategory(int category) {
  _category = category;
  const engine::Color3B color = getCategoryColor(category);
  // Compared before _baseColor changes: a block still in its base colour follows the new category,
  // while one given another colour with setColor keeps it.
  if (_color == _baseColor) _color = color;
  _baseColor = color;
  if (_sprites[FRAME_SPRITE] != nullptr) _sprites[FRAME_SPRITE]->setColor(_color);
}

void PEBlock::setInputValue(const std::string& value) {
  _inputValue = value;
  if (!is(PEBlockKind::ADD_VALUE) || !value.empty()) return;
  // A student who has not reached value lists sees no "add argument" part.
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user->getRole() == 0 && !user->isShowVAList()) _minimumSize.width = 0;
}

void PEBlock::setDisplacedBlock(PEBlock* block) {
  if (block != nullptr) block->retain();
  if (_displacedBlock != nullptr) _displacedBlock->release();
  _displacedBlock = block;
}

void PEBlock::setPosition(const engine::Vec2& position) {
  _x = position.x;
  _y = position.y;
  // Set for every position, so a block placed at (0, 0) can be told from one never placed.
  _positionSet = true;
}

void PEBlock::setBreakPointHandler(const BreakPointHandler& handler) {
  const bool had = static_cast<bool>(_breakPointHandler);
  _breakPointHandler = handler;
  const bool has = static_cast<bool>(_breakPointHandler);
  // Only a change between empty and set counts: setting a handler, replacing it and clearing it
  // moves the count by +1, 0 and -1.
  if (has && !had) breakPointAdded();
  if (had && !has) --s_breakPointCount;
  // A shown listener is laid out again so that it can show its break point.
  if (handler && is(PEBlockKind::LISTENER) && _spritesCreated) chainChanged(this, nullptr);
}

void PEBlock::setSprite(SpriteSlot slot, engine::Node* sprite) {
  if (sprite != nullptr) sprite->retain();
  if (_sprites[slot] != nullptr) _sprites[slot]->release();
  _sprites[slot] = sprite;
  // The frame sprite alone decides whether a block counts as shown, so the other slots leave the
  // generation as it is.
  if (slot == FRAME_SPRITE) shownChanged();
}

void PEBlock::removeSprites() {
  if (_sprites[FRAME_SPRITE] != nullptr) shownChanged();
  // Sprites are released even when the created flag was cleared by hand.
  for (engine::Node*& sprite : _sprites) {
    if (sprite == nullptr) continue;
    // A delete button someone else still holds must not point back here.
    if (&sprite == &_sprites[DELETE_BUTTON_SPRITE]) sprite->setUserData(nullptr);
    // The block's own reference keeps the sprite alive while the parent lets go of it, so the
    // release has to come last.
    if (sprite->getParent() != nullptr) sprite->removeFromParent();
    sprite->release();
    sprite = nullptr;
  }
  _spritesCreated = false;
}

void PEBlock::removeSpritesRecursive() {
  // Successors are walked in the loop, so the recursion is only as deep as the chains are nested.
  // Links stay untouched, and the blocks can be shown again later.
  for (PEBlock* block = this; block != nullptr; block = block->_next) {
    block->removeSprites();
    for (PEBlock* head : {block->_argumentLine, block->_elseLabelLine, block->_children, block->_elseChain}) {
      if (head != nullptr) head->removeSpritesRecursive();
    }
  }
}
