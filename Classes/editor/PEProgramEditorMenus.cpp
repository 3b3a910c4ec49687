// The block menus: a long press on a chain of the canvas (copy, hide from or
// show to students) or on a user definition of the palette (edit, delete),
// the delete routine of single blocks and the add-value block of a header.
#include <algorithm>
#include <cmath>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "blocks/PEBlockPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/MenuItem.h"
#include "online/PEUser.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEDialogBox.h"
#include "ui/PEScrollingLayer.h"

namespace {

constexpr int kCopyTag = 1135;
constexpr int kHideTag = 1136;
constexpr int kEditTag = 1204;
constexpr int kDeleteTag = 1211;
// A press that wandered this far on either axis is a drag, not a long press.
constexpr float kStillDistance = 16;
// A student sees the canvas menu only from this lesson on.
constexpr int kFreeLessonLevel = 999;
const engine::Color3B kRed(255, 0, 0);

bool isListener(const PEBlock* block) { return block != nullptr && block->is(PEBlockKind::LISTENER); }

// True when the node lies somewhere under the ancestor.
bool isInside(const engine::Node* node, const engine::Node* ancestor) {
  for (; node != nullptr; node = node->getParent()) {
    if (node == ancestor) return true;
  }
  return false;
}

// Takes one block out of its chain, lays the rest out again and forgets its id.
void removeFromChain(PEBlock* block, PECharacter* character) {
  PEBlock* root = block->getRoot();
  block->retain();
  block->deleteBlock();
  if (character != nullptr && block->getId() != 0 && character->getBlockById(block->getId()) == block)
    character->releaseBlockId(block);
  block->release();
  root->measure();
  root->layout(-1);
}

}  // namespace

void PEProgramEditor::onLongPress() {
  if (pickedPaletteBlock != nullptr && pickedPaletteBlock->isDeleteMode()) {
    editOrDeleteBlock(pickedPaletteBlock);
    return;
  }
  // A chain is held on the canvas only while the finger that lifted it is down.
  if (draggedChain == nullptr) return;
  const bool still = touchMax.x - touchStart.x < kStillDistance && touchStart.x - touchMin.x < kStillDistance &&
                     touchMax.y - touchStart.y < kStillDistance && touchStart.y - touchMin.y < kStillDistance;
  if (!still) return;
  PEBlock* chain = draggedChain;
  chain->retain();
  revertTmpInsertBlocks_();
  moveBlocksToProgramArea_(chain);
  if (draggedChain == chain) {
    draggedChain = nullptr;
    chain->release();
  }
  draggingBlock = false;
  onBlockLongPressed(chain);
  chain->release();
}

void PEProgramEditor::editOrDeleteBlock(PEBlock* block) {
  if (block == nullptr) return;
  PEAudio::playEffect("se/cancel.m4a");
  engine::Node* layer = block->getSpriteParent();
  if (_blockPicker != nullptr && layer == _blockPicker->blocksArea->innerNode) {
    openBlockMenu(block, {{tr("Edit block"), kInk, kEditTag, 0}, {tr("Delete block"), kRed, kDeleteTag, 0}});
    return;
  }
  PEBlock* parent = block->getParent();
  if (_scriptsCanvas != nullptr && layer == _scriptsCanvas->innerNode) {
    // A chain's first block is the program itself: it goes by dragging only.
    if (parent == nullptr) return;
    removeFromChain(isListener(parent) ? block->findArgumentSlot(nullptr) : block, getCurrentCharacter());
    return;
  }
  if (blockDialog != nullptr && parent != nullptr && isInside(layer, blockDialog))
    removeFromChain(block, getCurrentCharacter());
}

void PEProgramEditor::onBlockLongPressed(PEBlock* block) {
  if (block == nullptr) return;
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const int role = user != nullptr ? user->getRole() : 0;
  const int lesson = user != nullptr ? user->getLessonNo() : 0;
  std::vector<DialogMenuItem> items;
  if (role != 0 || lesson >= kFreeLessonLevel) items.push_back({tr("Copy blocks"), kInk, kCopyTag, 0});
  if (role != 0 && isListener(block)) {
    items.push_back(
        {block->getHideLevel() != 0 ? tr("Show to student") : tr("Hide from student"), kInk, kHideTag, 0});
  }
  if (!items.empty()) openBlockMenu(block, items);
}

void PEProgramEditor::openBlockMenu(PEBlock* block, const std::vector<DialogMenuItem>& items) {
  closeBlockMenu();
  engine::Layer* front = getRootLayer() != nullptr ? getRootLayer() : this;
  PEDialogBox* box = PEDialogBox::createPopupMenu(
      front, this, items, [this](engine::Ref* sender) { onBlockMenuTapped(sender); }, 1, engine::Size(0, 0));
  if (box == nullptr) return;
  placeMenuAtBlock(box, block);
  blockMenu = box;
  blockMenuBlock = block;
  block->retain();
  // The close button and a touch outside close the menu without a tap.
  std::weak_ptr<PEProgramEditor*> live = _liveToken;
  box->onDismiss = [live, box] {
    auto editor = live.lock();
    if (editor == nullptr || (*editor)->blockMenu != box) return;
    (*editor)->blockMenu = nullptr;
    if ((*editor)->blockMenuBlock != nullptr) (*editor)->blockMenuBlock->release();
    (*editor)->blockMenuBlock = nullptr;
  };
}

void PEProgramEditor::placeMenuAtBlock(PEDialogBox* box, PEBlock* block) {
  engine::Node* frame = box->frameLayer;
  if (frame == nullptr || frame->getParent() == nullptr) return;
  const engine::Vec2 corner = block->getWorldBottomLeft();
  // A block not on screen leaves the menu in the middle.
  if (corner == engine::Vec2::ZERO) return;
  // The menu hangs from the block's lower left corner, and stays inside the
  // view where the block lies near an edge.
  const engine::Vec2 at = frame->getParent()->convertToNodeSpace(corner);
  const engine::Size size = frame->getContentSize();
  const engine::Size room = box->getParent() != nullptr ? box->getParent()->getContentSize() : size;
  const float x = std::clamp(at.x, 0.0f, std::max(room.width - size.width, 0.0f));
  const float y = std::clamp(at.y - size.height, 0.0f, std::max(room.height - size.height, 0.0f));
  frame->setPosition(x, y);
}

void PEProgramEditor::closeBlockMenu() {
  PEDialogBox* box = blockMenu;
  PEBlock* block = blockMenuBlock;
  blockMenu = nullptr;
  blockMenuBlock = nullptr;
  if (box != nullptr) box->dismiss(0);
  if (block != nullptr) block->release();
}

void PEProgramEditor::onBlockMenuTapped(engine::Ref* sender) {
  PEBlock* block = blockMenuBlock;
  if (block == nullptr) return;
  block->retain();
  closeBlockMenu();
  auto* item = dynamic_cast<engine::MenuItem*>(sender);
  if (item != nullptr) {
    switch (item->getTag()) {
      case kCopyTag: {
        PEAudio::playEffect("se/clone.m4a");
        PEBlock* source = block->is(PEBlockKind::DEFINE) ? block->getNext() : block;
        if (source == nullptr) break;
        PEBlock* copy = source->cloneChain();
        copy->retain();
        copy->setPosition(touchStart);
        copy->measure();
        if (_dragLayer != nullptr) copy->addToLayer(_dragLayer, true);
        copy->layout(topDepth + 1);
        if (draggedChain != nullptr) draggedChain->release();
        draggedChain = copy;
        // The press point is one of the drag layer, as a dragged chain's is:
        // the drop takes it over into the canvas, where the finger went down.
        _chainInDragLayer = true;
        moveBlocksToProgramArea_(copy);
        if (draggedChain == copy) {
          draggedChain = nullptr;
          copy->release();
        }
        break;
      }
      case kHideTag:
        PEAudio::playEffect("se/put.m4a");
        block->setHideLevel(block->getHideLevel() == 0 ? 1 : 0);
        break;
      case kEditTag:
        PEAudio::playEffect("se/put.m4a");
        beginBlockDialogUpdate(block);
        break;
      case kDeleteTag:
        PEAudio::playEffect("se/broken.m4a");
        deleteUserBlock(block);
        break;
      default:
        break;
    }
  }
  block->release();
}

void PEProgramEditor::deleteUserBlock(PEBlock* definition) {
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr) return;
  if (PEBlock* function = character->findFunction(definition->getName())) {
    function->retain();
    std::set<PEBlock*> blocks;
    function->collectBlocks(blocks, true, true, true, true);
    for (PEBlock* each : blocks) {
      if (each->getId() != 0 && character->getBlockById(each->getId()) == each) character->releaseBlockId(each);
    }
    function->removeSpritesRecursive();
    character->removeProgram(function);
    function->release();
  }
  definition->retain();
  definition->removeSpritesRecursive();
  character->removeDefinition(definition);
  definition->release();
  refreshBlocks();
}

void PEProgramEditor::onTouchEndedAddValue() {
  PEBlock* tapped = tappedValueBlock;
  PECharacter* character = getCurrentCharacter();
  if (tapped == nullptr || character == nullptr) return;
  PEBlock* program = tapped->getParent();
  int n = 1;
  PEBlock* last = tapped->findArgumentSlot(&n);
  PEBlock* added = nullptr;
  if (isListener(program)) {
    added = PEBlock::create(PEBlockKind::VARIABLE, 9);
    added->setVariable(PEVariable::createArgument(n));
    // An argument of a listener is named by its place: nothing may replace it.
    added->setReturnsValue(false);
  } else {
    added = PEBlock::create(PEBlockKind::VALUE, 0);
    PEValue* value = PEValue::create();
    value->setText("");
    added->setValue(value);
  }
  character->assignBlockId(added);
  added->setDeleteMode(true);
  if (_scriptsCanvas != nullptr) added->addToLayer(_scriptsCanvas->innerNode, true);
  last->insertNext(added);
  PEBlock* root = tapped->getRoot();
  root->measure();
  root->layout(-1);
}
