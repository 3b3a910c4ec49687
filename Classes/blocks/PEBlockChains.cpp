// Linking blocks into chains and taking them out again. Every operation keeps
// the owning links (chain heads, next) and the back links (parent, previous) in
// step, and moves, takes or gives back exactly the references the links stand for.
#include "blocks/PEBlock.h"

// Returned by reference so that append and prepend can write the head field itself. ELSE_CHAIN
// leaves the switch for the final return, so each path yields a field.
PEBlock*& PEBlock::chainHead(Chain chain) {
  switch (chain) {
    case Chain::ARGUMENT_LINE:
      return _argumentLine;
    case Chain::ELSE_LABEL_LINE:
      return _elseLabelLine;
    case Chain::CHILDREN:
      return _children;
    case Chain::ELSE_CHAIN:
      break;
  }
  return _elseChain;
}

// Finds which of the parent's four head fields points at this block, so that the caller can
// overwrite that field. The answer is null for a block without _parent, such as a later block of a
// chain: append sets _parent on the head and clears it on blocks linked further down.
PEBlock** PEBlock::slotInParent() const {
  if (_parent == nullptr) return nullptr;
  for (PEBlock** slot :
       {&_parent->_argumentLine, &_parent->_elseLabelLine, &_parent->_children, &_parent->_elseChain}) {
    if (*slot == this) return slot;
  }
  return nullptr;
}

// The block brings its own successors along, because its _next is left alone; the one new
// reference is on the block itself.
void PEBlock::append(Chain chain, PEBlock* block) {
  if (block == nullptr) return;
  linksChanged();
  block->retain();
  PEBlock*& head = chainHead(chain);
  if (head == nullptr) {
    head = block;
    block->_parent = this;
    return;
  }
  PEBlock* last = head->getLastInChain();
  last->_next = block;
  block->_previous = last;
  block->_parent = nullptr;
}

void PEBlock::appendArgument(PEBlock* block) { append(Chain::ARGUMENT_LINE, block); }
void PEBlock::appendElseLabel(PEBlock* block) { append(Chain::ELSE_LABEL_LINE, block); }
void PEBlock::appendChild(PEBlock* block) { append(Chain::CHILDREN, block); }
void PEBlock::appendElse(PEBlock* block) { append(Chain::ELSE_CHAIN, block); }

// Numbers outside 1 to 3 link nothing, and the else label line has no number here.
void PEBlock::appendToChain(PEBlock* block, int which) {
  switch (which) {
    case 1:
      append(Chain::ARGUMENT_LINE, block);
      break;
    case 2:
      append(Chain::CHILDREN, block);
      break;
    case 3:
      append(Chain::ELSE_CHAIN, block);
      break;
    default:
      break;
  }
}

void PEBlock::prepend(Chain chain, PEBlock* chainToInsert) {
  if (chainToInsert == nullptr) return;
  linksChanged();
  chainToInsert->retain();
  PEBlock*& head = chainHead(chain);
  PEBlock* former = head;
  // Found before the link to former is made; afterwards the walk would run on into the old chain.
  // Putting X, Y before A, B gives X, Y, A, B, and only X gains a reference.
  PEBlock* last = chainToInsert->getLastInChain();
  head = chainToInsert;
  chainToInsert->_parent = this;
  if (former == nullptr) return;
  // The reference this block held on the former head now stands for last's link.
  former->_parent = nullptr;
  last->_next = former;
  former->_previous = last;
}

PEBlock* PEBlock::prependArgument(PEBlock* chain) {
  PEBlock* former = _argumentLine;
  prepend(Chain::ARGUMENT_LINE, chain);
  return former;
}

void PEBlock::prependChild(PEBlock* chain) { prepend(Chain::CHILDREN, chain); }
void PEBlock::prependElse(PEBlock* chain) { prepend(Chain::ELSE_CHAIN, chain); }

void PEBlock::insertNext(PEBlock* chain) {
  if (chain == nullptr) return;
  linksChanged();
  chain->retain();
  PEBlock* former = _next;
  PEBlock* last = chain->getLastInChain();
  _next = chain;
  chain->_previous = this;
  chain->_parent = nullptr;
  if (former == nullptr) return;
  last->_next = former;
  former->_previous = last;
}

// Overwrites previous->_next without a release, so previous must be the last block of its chain.
void PEBlock::linkAfter(PEBlock* previous) {
  if (previous == nullptr) return;
  linksChanged();
  retain();
  previous->_next = this;
  _previous = previous;
}

// Puts other in this block's place among its neighbours. The argument, body and else chains stay
// with this block, and other's own _next is overwritten, so other should come as a single block.
void PEBlock::replaceWith(PEBlock* other) {
  if (other == nullptr || other == this) return;
  linksChanged();
  PEBlock** slot = slotInParent();
  other->_previous = _previous;
  other->_next = _next;
  other->_parent = _parent;
  if (_previous != nullptr) _previous->_next = other;
  if (_next != nullptr) _next->_previous = other;
  if (slot != nullptr) *slot = other;
  // The reference on the successor passes to other with the link.
  _previous = nullptr;
  _next = nullptr;
  _parent = nullptr;
  // The new reference stands for the slot or predecessor that now points at other; with neither
  // there is no such link to count. The release of this block comes last because it may give up
  // the final reference.
  if (other->_previous != nullptr || other->_parent != nullptr) other->retain();
  release();
}

void PEBlock::removeFromParent() {
  linksChanged();
  if (_parent == nullptr && _previous == nullptr) {
    release();
    return;
  }
  // Parent and root are looked up while the links still exist; chainChanged needs both after the
  // cut. The block's successors leave with it.
  PEBlock* formerParent = getParent();
  PEBlock* root = getRoot();
  if (_parent != nullptr) {
    if (PEBlock** slot = slotInParent()) *slot = nullptr;
    _parent = nullptr;
  } else {
    _previous->_next = nullptr;
    _previous = nullptr;
  }
  release();
  chainChanged(root, formerParent);
}

void PEBlock::removeSingle() {
  linksChanged();
  PEBlock* next = _next;
  // This path also measures and lays out again through removeFromParent; the branches below change
  // links only.
  if (next == nullptr) {
    removeFromParent();
    return;
  }
  if (_parent != nullptr) {
    // With A, B, C under a parent, removing A puts B in the slot. The reference A held on B now
    // stands for the slot, so B's count stays the same and A loses one.
    PEBlock** slot = slotInParent();
    next->_parent = _parent;
    next->_previous = nullptr;
    if (slot != nullptr) *slot = next;
    _parent = nullptr;
    _next = nullptr;
    release();
  } else if (_previous != nullptr) {
    _previous->_next = next;
    next->_previous = _previous;
    _previous = nullptr;
    _next = nullptr;
    release();
  } else {
    // A chain's first block keeps its own reference; its successors go.
    next->_previous = nullptr;
    _next = nullptr;
    next->release();
  }
}

// The successors go as one chain. A caller that wants to keep them must hold its own reference on
// the first of them beforehand.
void PEBlock::cutNext() {
  PEBlock* next = _next;
  if (next == nullptr) return;
  linksChanged();
  _next = nullptr;
  next->_previous = nullptr;
  next->release();
}

void PEBlock::deleteBlock() {
  linksChanged();
  PEBlock* formerParent = getParent();
  PEBlock* previous = _previous;
  PEBlock* next = _next;
  if (previous != nullptr) previous->_next = next;
  if (next != nullptr) next->_previous = previous;
  if (_parent != nullptr) {
    PEBlock** slot = slotInParent();
    if (next != nullptr) next->_parent = _parent;
    if (slot != nullptr) *slot = next;
  }
  _parent = nullptr;
  _previous = nullptr;
  // Cleared before destroyChains, whose releaseLinks also follows _next and would otherwise take
  // the surviving successors apart.
  _next = nullptr;
  if (formerParent != nullptr) {
    formerParent->measureChain(formerParent->isHorizontal());
    formerParent->layout(-1);
  }
  destroyChains();
  release();
}

void PEBlock::destroyChains() {
  removeSpritesRecursive();
  releaseLinks();
}

void PEBlock::releaseLinks() {
  linksChanged();
  for (PEBlock** slot : {&_argumentLine, &_elseLabelLine, &_children, &_elseChain, &_next}) {
    PEBlock* head = *slot;
    if (head == nullptr) continue;
    head->_parent = nullptr;
    head->_previous = nullptr;
    // Goes down before the head is released, so that nested links are undone even where something
    // else still holds a reference on a block.
    head->releaseLinks();
    head->release();
    *slot = nullptr;
  }
}
