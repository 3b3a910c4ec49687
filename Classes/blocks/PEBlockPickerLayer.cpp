/*
 * Shows a palette of program blocks in two scrolling columns, category tabs beside the blocks, and
 * lets an editing palette change which blocks are offered and in what order. setCharacter fills
 * the block set and the name index; refresh then has chooseBlocks map positions to blocks and
 * layoutBlocks place them, add tabs and size the columns. Neither setCharacter nor setBlockNames
 * redraws, so a refresh has to follow them. Touches on the block column arrive through its
 * delegate calls, which drag a block, slide the others with reorder and store the result with
 * commitOrder. okButton exists only in an editing palette and serves as the test for one.
 */
#include "blocks/PEBlockPickerLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "blocks/PEBlock.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/MoveBy.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Touch.h"
#include "settings/Settings.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

namespace {

constexpr float kTabHeight = 42.0f;
// The blocks' distance from the column's left edge, kept on the right too
// when a block is wider than the column.
constexpr float kBlockMargin = 10.0f;
// An x far to the left, where layoutColumns parks a column that is not in use.
constexpr float kOutOfSight = -10200.0f;
// Valid categories run from 0 to 11; isCategory and the loop in layoutTabs rely on this to stay
// inside tabButtons.
constexpr int kCategoryCount = 12;
const engine::Color3B kTabTextColor(30, 40, 34);
constexpr int kTabTitleFontSize = 12;
// From the title's left at 28.8 to a few points short of the tab's right edge.
constexpr float kTabTitleWidth = 56.0f;
// A press on a tab that moves farther than this scrolls the column.
constexpr float kTabDragSlop = 10.0f;
const engine::Color3B kOkColor(2, 182, 135);

// Variable and New share the tab of New.
int tabCategory(int category) { return category == PEBlock::VARIABLE ? PEBlock::NEW : category; }

// Has to run before a category is cast to size_t, since a negative one would turn into a huge
// index.
bool isCategory(int category) { return category >= 0 && category < kCategoryCount; }

// Shifts every sprite of a laid-out block (and what follows it) by the offset
// without touching the block's own coordinates.
void offsetSprites(PEBlock* block, const engine::Vec2& offset) {
  // The first callback moves the block's own nodes and the second descends into each nested part,
  // so the same offset reaches every level.
  block->forEachPart([&offset](engine::Node* node) { node->setPosition(node->getPosition() + offset); },
                     [&offset](PEBlock* part) { offsetSprites(part, offset); });
}

}  // namespace

// The layer comes back autoreleased, so the caller has to add it to a parent or retain it to keep
// it. A failed init gives nullptr, with the half-built layer already deleted.
PEBlockPickerLayer* PEBlockPickerLayer::create(engine::Layer* rootLayer, const engine::Size& size, bool pullTab,
                                               bool editButtons) {
  auto* layer = new PEBlockPickerLayer();
  if (!layer->init(rootLayer, size, pullTab, editButtons)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// The delegate is a plain pointer to this layer, so it is cleared before the scroll is reset and
// no callback reaches an object being destroyed. Each block then gives back the retain taken in
// setCharacter.
PEBlockPickerLayer::~PEBlockPickerLayer() {
  if (blocksArea != nullptr) {
    blocksArea->delegate = nullptr;
    blocksArea->resetScroll();
  }
  for (PEBlock* block : blocks) {
    block->removeSpritesRecursive();
    block->release();
  }
}

// Builds both columns first, because the buttons and the background are added to blocksArea, and
// calls layoutColumns last, when everything it positions exists.
bool PEBlockPickerLayer::init(engine::Layer* root, const engine::Size& size, bool pullTab, bool editButtons) {
  if (!engine::Layer::init()) return false;
  setContentSize(size);
  width = size.width;
  rootLayer = root;

  tabBar = PEScrollingLayer::create(0, kTabBarWidth, size.height);
  tabBar->setBackgroundColor(engine::Color4B(237, 237, 237, 255));
  tabBar->setAnchorPoint(engine::Vec2::ZERO);
  tabBar->setPosition(engine::Vec2::ZERO);
  tabBar->setScrollRect(engine::Rect(0, 0, kTabBarWidth, size.height));
  tabBar->verticalScrollEnabled = true;
  addChild(tabBar, 101);

  blocksArea = PEScrollingLayer::create(pullTab ? 1 : 0, width - kTabBarWidth, size.height);
  blocksArea->setAnchorPoint(engine::Vec2::ZERO);
  blocksArea->setPosition(engine::Vec2(kTabBarWidth, 0));
  blocksArea->setScrollRect(engine::Rect(0, 0, width, size.height));
  // From here on the touch and resize callbacks of the block column come to this layer; tabBar
  // gets no delegate, and its tabs answer through onTap.
  blocksArea->delegate = this;
  addChild(blocksArea, 100);

  // The flag picks one of two setups: OK and trash buttons for editing, or a delete overlay. The
  // members of the other setup stay null, which is why later code tests them before use.
  if (editButtons) {
    okButton = PEButton::createWithText(engine::Size(48, 48), "", 16, tr("OK"), kOkColor, engine::Color3B::WHITE);
    okButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // doneCallback runs while modified is still set; only afterwards is the edit marked as
    // finished and the button disabled until the next change.
    okButton->onTap = [this](PEButton*) {
      if (doneCallback) doneCallback();
      modified = false;
      okButton->setEnabled(false);
    };
    okButton->setEnabled(false);
    blocksArea->addChild(okButton, 102);

    engine::Sprite* trash = createSprite("program_button_trash.png");
    // Brings the icon to 48 points wide: one of 96 gets the scale 0.5. The width test keeps an
    // empty image from causing a division by zero.
    if (trash != nullptr && trash->getContentSize().width > 0) trash->setScale(48.0f / trash->getContentSize().width);
    // The icon is white, for the editors' coloured bars; on the chooser's
    // white it takes the tabs' ink, or nobody would find it.
    if (trash != nullptr) trash->setColor(kTabTextColor);
    trashButton = PEButton::create(trash != nullptr ? static_cast<engine::Node*>(trash) : engine::Node::create(),
                                   engine::Vec2(0.5f, 0.5f));
    trashButton->onTap = [this](PEButton*) {
      // modified has to be set before the refresh: with an empty chosenList, chooseBlocks would
      // otherwise fall back to blockNames or the default blocks instead of showing nothing.
      markModified();
      chosenList.clear();
      refresh(false);
    };
    blocksArea->addChild(trashButton, 102);
  } else {
    deleteOverlay = engine::LayerColor::create(engine::Color4B(51, 57, 54, 200), size.width, size.height);
    deleteOverlay->setVisible(false);
    deleteIcon = createSprite("ic_delete_white_36dp.png");
    if (deleteIcon != nullptr) {
      deleteIcon->setScale(2.0f / getResourceScaleFactor());
      deleteIcon->setColor(engine::Color3B(237, 232, 219));
      deleteIcon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
      deleteOverlay->addChild(deleteIcon);
    }
    addChild(deleteOverlay, 103);
  }

  background = createScale9Sprite("tolva_rect_radius8.png");
  if (background == nullptr) background = engine::Node::create();
  background->setColor(engine::Color3B::WHITE);
  background->setAnchorPoint(engine::Vec2(0, 1));
  background->setPosition(engine::Vec2::ZERO);
  // The lowest possible z-order keeps the panel behind the blocks that share the inner node. Its
  // anchor is the top left corner, so it grows downwards from 0 just as the blocks do.
  blocksArea->innerNode->addChild(background, std::numeric_limits<int>::min());
  blocksArea->setBackgroundColor(engine::Color4B(255, 255, 255, 255));
  layoutColumns();
  return true;
}

// Gives nullptr for a category out of range and also for one whose tab has not been needed yet,
// since ensureTab makes tabs on demand.
PEButton* PEBlockPickerLayer::getTabButton(int category) const {
  return isCategory(category) ? tabButtons[static_cast<size_t>(category)] : nullptr;
}

// ---- Loading ---------------------------------------------------------------------

void PEBlockPickerLayer::clearBlocks() {
  // Only blocks carries a retain; the name index, the lists and the pressed and dragged pointers
  // refer to the same objects without one. They are all emptied together, or they would point at
  // released blocks.
  for (PEBlock* block : blocks) {
    block->removeSpritesRecursive();
    block->release();
  }
  modified = false;
  if (okButton != nullptr) okButton->setEnabled(false);
  blocks.clear();
  blocksByName.clear();
  shownList.clear();
  shownSet.clear();
  chosenList.clear();
  pressedBlock = nullptr;
  draggedBlock = nullptr;
}

// Replaces the palette's blocks with the character's definitions; a null character just empties
// it. In an editing palette setBlockNames has to come first, because blockNames supplies the
// starting list when the character names no blocks to show.
void PEBlockPickerLayer::setCharacter(PECharacter* character, bool copy) {
  clearBlocks();
  if (character == nullptr) return;
  soundAllowed = character->hasPlayableSound();
  poseAllowed = character->hasSeveralPoseImages();
  for (PEBlock* definition : character->getDefinitions()) {
    // With copy the palette works on its own clones, so laying them out leaves the character's
    // definitions alone; without it both share the same objects.
    PEBlock* block = copy ? definition->cloneChain() : definition;
    blocks.insert(block);
    // When two definitions have the same name, the later one takes the entry, and a lookup by name
    // finds that one.
    blocksByName[block->getName()] = block;
    block->retain();
  }
  // The character's list is matched by name, so that chosenList holds this palette's instances,
  // which may be clones. Names without a match are dropped.
  for (PEBlock* shown : character->getShowBlocks()) {
    if (PEBlock* block = findBlock(shown->getName())) chosenList.push_back(block);
  }
  if (okButton != nullptr && chosenList.empty()) {
    for (const std::string& name : blockNames) {
      if (PEBlock* block = findBlock(name)) chosenList.push_back(block);
    }
  }
}

// Replaces the list of names. A value that is not an array leaves it empty, which chooseBlocks
// takes as no restriction by name.
void PEBlockPickerLayer::setBlockNames(const picojson::value& names) {
  blockNames.clear();
  if (!names.is<picojson::array>()) return;
  for (const picojson::value& name : names.get<picojson::array>()) {
    // A member of another kind is a fault of the list, not of the palette.
    if (name.is<std::string>()) blockNames.push_back(name.get<std::string>());
  }
}

// Tries the exact name, then the same name with "@" in front: a search for "jump" can find "@jump"
// and then sets the block's call name to "jump". The lookup can therefore change the block it
// returns. A name that already starts with "@" is not tried twice.
PEBlock* PEBlockPickerLayer::findBlock(const std::string& name) {
  auto found = blocksByName.find(name);
  if (found != blocksByName.end()) return found->second;
  if (name.empty() || name[0] != '@') {
    found = blocksByName.find("@" + name);
    if (found != blocksByName.end()) {
      found->second->setCallName(name);
      return found->second;
    }
  }
  return nullptr;
}

// ---- Choosing and laying out ---------------------------------------------------------

void PEBlockPickerLayer::chooseBlocks(std::map<int, PEBlock*>& chosen) {
  std::set<PEBlock*> taken;
  // Leaves out sound and pose blocks, recognised by their names, when the character has no
  // playable sound or not several pose images. The position is a key in an ordered map, so it
  // decides the place in the column.
  auto add = [&](int position, PEBlock* block) {
    const std::string& name = block->getName();
    if (!soundAllowed && name.find("Sound") != std::string::npos) return;
    if (!poseAllowed && (name.find("pose") != std::string::npos || name.find("Pose") != std::string::npos)) return;
    chosen[position] = block;
    taken.insert(block);
  };
  // Adds the blocks that were not named, after those that were: with three named blocks and a
  // definition order of 5 the key is 8. Without definition order the keys just count up from the
  // base.
  auto addRemaining = [&](int base, bool byDefinitionOrder) {
    int next = base;
    for (const auto& [name, block] : blocksByName) {
      if (block->isHiddenFor(2) || taken.count(block) != 0) continue;
      add(byDefinitionOrder ? base + block->getDefinitionOrder() : next++, block);
    }
  };
  auto addNamed = [&](const std::vector<PEBlock*>& list) {
    bool hasNew = false;
    int position = 0;
    for (PEBlock* block : list) {
      // The position advances even when add turns the block down. With the second of three refused
      // the keys are 0 and 2, which does no harm because only their order counts.
      add(position++, block);
      if (block->is(PEBlockKind::NEW)) hasNew = true;
    }
    return hasNew;
  };
  auto lookUp = [&](const std::vector<std::string>& names) {
    std::vector<PEBlock*> found;
    for (const std::string& name : names) {
      if (PEBlock* block = findBlock(name)) found.push_back(block);
    }
    return found;
  };

  // The first condition that holds decides, so their order matters. A mode above 0 overrides the
  // chosen list, the chosen list overrides blockNames, and the visible defaults come last.
  if (mode == 1) {
    const std::vector<PEBlock*> named = lookUp(Settings::getAllowedNames(999, 1));
    addNamed(named);
    addRemaining(static_cast<int>(named.size()), true);
  } else if (mode >= 2) {
    for (PEBlock* block : blocks) chosen[block->getDefinitionOrder()] = block;
  } else if (!chosenList.empty()) {
    // The remaining blocks join a chosen list only when it contains a block of kind NEW; any other
    // list is shown just as it stands.
    if (addNamed(chosenList)) addRemaining(static_cast<int>(chosenList.size()), false);
  } else if (modified) {
    // The teacher emptied the list on purpose: nothing is offered.
  } else if (!blockNames.empty()) {
    const std::vector<PEBlock*> named = lookUp(blockNames);
    if (addNamed(named)) addRemaining(static_cast<int>(named.size()), true);
  } else {
    for (PEBlock* block : blocks) {
      if (!block->isHiddenFor(1)) chosen[block->getDefinitionOrder()] = block;
    }
  }
}

// Chooses again from the stored lists, so a new order that lives only in shownList is lost unless
// commitOrder has run before.
void PEBlockPickerLayer::refresh(bool keepScroll) {
  std::map<int, PEBlock*> chosen;
  chooseBlocks(chosen);
  layoutBlocks(chosen, keepScroll);
}

// Stacks the blocks downwards from y = -10 with 10 points between them. Heights of 40 and 30 put
// them at -10 and -60, y ends at -100 and the content becomes 104 high.
void PEBlockPickerLayer::layoutBlocks(const std::map<int, PEBlock*>& chosen, bool keepScroll) {
  for (PEBlock* block : shownSet) block->removeSpritesRecursive();
  shownSet.clear();
  shownList.clear();

  const bool oneColumn = chosen.size() <= kOneColumnLimit;
  float y = -10.0f;
  engine::Node* inner = blocksArea->innerNode;
  for (const auto& [position, block] : chosen) {
    // shownSet takes each chosen block, also those of tabs not selected, while shownList takes
    // only the visible ones. Cleaning up and naming the shared tab need the first, hit tests and
    // reordering the second.
    shownSet.insert(block);
    if (!block->areSpritesCreated()) block->measure();
    block->addToLayer(inner, true);
    block->setPosition(engine::Vec2(10.0f, y));
    block->layout(-1);
    // Done for hidden blocks too, because their tab is the only way to reach them.
    ensureTab(tabCategory(block->getCategory()));
    // A Variable block belongs to the shared tab, which is selected as New.
    if (oneColumn || tabCategory(block->getCategory()) == currentCategory) {
      block->setVisible(true);
      shownList.push_back(block);
      // The highest depth seen so far, from which a dragged block is lifted above the rest.
      topDepth = std::max(topDepth, block->getDepth());
      y -= block->getHeight() + 10.0f;
    } else {
      block->setVisible(false);
    }
  }
  const float contentHeight = chosen.empty() ? 14.0f : 4.0f - y;
  blocksArea->setScrollRect(engine::Rect(0, 0, 0, contentHeight));
  const float height = getContentSize().height;
  // The inner node's y equals the column height at the top and grows while scrolling down. At a
  // height of 600 a kept position of 750 stays, while anything below 600 returns to 600.
  inner->setPosition(keepScroll ? engine::Vec2(0, std::max(height, inner->getPositionY())) : engine::Vec2(0, height));
  // Both layouts come last: layoutTabs reads shownSet, and layoutColumns leads to fitBlocks and
  // onResized, which read shownList and the scroll area set above.
  layoutTabs();
  layoutColumns();
}

// ---- Tabs ---------------------------------------------------------------------------

PEButton* PEBlockPickerLayer::ensureTab(int category) {
  if (!isCategory(category)) return nullptr;
  // A reference to the array slot, so the button assigned below is remembered and the next call
  // returns it instead of making a second tab.
  PEButton*& button = tabButtons[static_cast<size_t>(category)];
  if (button != nullptr) return button;
  button = PEButton::create(engine::Node::create(), engine::Vec2(0.5f, 0.5f));
  setTabContent(button, category);
  button->setLocalZOrder(1);
  button->setTag(kTabTag);
  button->onTap = [this](PEButton* tapped) { onTabTapped(tapped); };
  tabBar->innerNode->addChild(button, 1);
  return button;
}

void PEBlockPickerLayer::setTabContent(PEButton* button, int category) {
  engine::Node* content = engine::Node::create();
  content->setContentSize(engine::Size(kTabBarWidth, kTabHeight));
  // layoutTabs dims an unselected tab through the opacity of this node; without cascading the icon
  // and the title would stay at full strength.
  content->setCascadeOpacityEnabled(true);
  const std::string name = PEBlock::getCategoryName(category);
  if (engine::Sprite* icon = createSprite("program_tab_" + name + ".png")) {
    if (icon->getContentSize().height > 0) icon->setScale(14.4f / icon->getContentSize().height);
    icon->setPosition(engine::Vec2(14.4f, 21.0f));
    content->addChild(icon);
  }
  // The title keeps to one line of the tab: one a little too wide for it
  // ("Operator" at some font scales) takes a smaller size instead of
  // breaking inside the word.
  const std::string text = PEBlock::getCategoryTitle(category);
  const float oneLine = PELabel::measure(PELabel::create(text, kTabTitleFontSize)).height;
  engine::Label* title =
      PELabel::create(text, kTabTitleFontSize, engine::Size(kTabTitleWidth, oneLine * 1.25f));
  title->setColor(kTabTextColor);
  title->setAnchorPoint(engine::Vec2(0, 0.5f));
  title->setPosition(engine::Vec2(28.8f, 21.0f));
  content->addChild(title);
  content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  button->setNode(content);
  // The name is more than a label: onTabTapped turns it back into the category, so it has to
  // change together with the content.
  button->setName(name);
}

void PEBlockPickerLayer::onTabTapped(PEButton* button) {
  // A tab moves with the column while the column is dragged, so the finger
  // lets go over the tab it pressed: that is a scroll of the column, not a
  // choice of the tab.
  const engine::Vec2 moved = tabBar->getLastPoint() - tabBar->getTouchStart();
  if (std::fabs(moved.x) > kTabDragSlop || std::fabs(moved.y) > kTabDragSlop) return;
  PELog("tab_select=%s", button->getName().c_str());
  // The shared tab may carry the name of Variable at this moment; tabCategory turns that back into
  // New, the category the tab is stored under.
  currentCategory = tabCategory(PEBlock::getCategoryFromName(button->getName()));
  // Lays out the new category from its top before the callback is told about it.
  refresh(false);
  if (groupCallback) groupCallback(currentCategory);
}

// Places the existing tabs without gaps and moves the marker behind the selected one. The marker
// is made on the first call and found by its tag later; its z-order of -1 keeps it below the tabs.
void PEBlockPickerLayer::layoutTabs() {
  engine::Node* inner = tabBar->innerNode;
  engine::Node* marker = inner->getChildByTag(kTabMarkerTag);
  if (marker == nullptr) {
    engine::ui::Scale9Sprite* frame = createScale9Sprite("tolva_rect_radius8.png");
    marker = frame != nullptr ? static_cast<engine::Node*>(frame) : engine::Node::create();
    marker->setColor(engine::Color3B::WHITE);
    marker->setContentSize(engine::Size(102, kTabHeight));
    marker->setTag(kTabMarkerTag);
    inner->addChild(marker, -1);
  }
  if (mode == 0) {
    // The shared tab is shown as Variable when the New blocks on offer are all variables or
    // "defineVariable", and as New once another kind is among them. With none on offer it keeps
    // its present title.
    if (PEButton* shared = tabButtons[PEBlock::NEW]) {
      bool anyNew = false;
      bool onlyVariables = true;
      for (PEBlock* block : shownSet) {
        if (block->getCategory() != PEBlock::NEW) continue;
        anyNew = true;
        if (!block->is(PEBlockKind::VARIABLE) && block->getName() != "defineVariable") onlyVariables = false;
      }
      if (anyNew) {
        const int shownCategory = onlyVariables ? PEBlock::VARIABLE : PEBlock::NEW;
        // Comparing names first avoids building the icon and title again on each layout.
        if (shared->getName() != PEBlock::getCategoryName(shownCategory)) setTabContent(shared, shownCategory);
      }
    }
  }
  // Tab centres lie at -29, -71, -113 and so on, one tab height apart. Three tabs make a scroll
  // area of 29 + 126 = 155.
  float y = -29.0f;
  int count = 0;
  for (int category = 0; category < kCategoryCount; ++category) {
    PEButton* button = tabButtons[static_cast<size_t>(category)];
    if (button == nullptr) continue;
    button->setPosition(engine::Vec2(51.0f, y));
    const bool selected = category == currentCategory;
    if (button->getNode() != nullptr) button->getNode()->setOpacity(selected ? 255 : 200);
    if (selected) marker->setPosition(engine::Vec2(55.0f, y));
    y -= kTabHeight;
    ++count;
  }
  tabBar->setScrollRect(engine::Rect(0, 0, kTabBarWidth, 29.0f + kTabHeight * static_cast<float>(count)));
}

// ---- Columns -------------------------------------------------------------------------

void PEBlockPickerLayer::show() {
  // The flag has to change first, since layoutColumns reads it to decide where the columns go;
  // hide depends on the same order.
  setVisible(true);
  layoutColumns();
}

void PEBlockPickerLayer::hide() {
  setVisible(false);
  layoutColumns();
}

// The new size is stored before the refresh, because layoutBlocks takes the top of the block
// column from it. The scroll position is not kept.
void PEBlockPickerLayer::setHeight(float height) {
  setContentSize(engine::Size(width, height));
  tabBar->setContentSize(engine::Size(tabBar->getContentSize().width, height));
  // The column's top goes back to the new top: left where the old height
  // put it, the first tabs would lie above a shorter column, out of reach.
  tabBar->innerNode->setPosition(engine::Vec2(0, height));
  blocksArea->setContentSize(engine::Size(blocksArea->getContentSize().width, height));
  refresh(false);
}

// Puts the columns into one of three states: both parked off screen at zero width, both side by
// side, or the block column alone with the tabs parked.
void PEBlockPickerLayer::layoutColumns() {
  const float height = getContentSize().height;
  const bool visible = isVisible();
  tabBar->setVisible(visible);
  blocksArea->setVisible(visible);
  // Without tabs the block column takes the tab column's width as well: a
  // column narrower than the palette would let the scripts canvas start over
  // the button strip above it and cut its buttons.
  const engine::Size columnSize(usesTabs() ? width - kTabBarWidth : width, height);
  if (!visible) {
    blocksArea->setContentSize(engine::Size(0, height));
    blocksArea->setPositionX(kOutOfSight);
    tabBar->setContentSize(engine::Size(0, height));
    tabBar->setPositionX(kOutOfSight);
  } else if (usesTabs()) {
    blocksArea->setPositionX(kTabBarWidth);
    blocksArea->setContentSize(columnSize);
    tabBar->setPositionX(0);
    tabBar->setContentSize(engine::Size(kTabBarWidth, height));
  } else {
    blocksArea->setPositionX(0);
    blocksArea->setContentSize(columnSize);
    tabBar->setPositionX(kOutOfSight);
    tabBar->setContentSize(engine::Size(0, height));
  }
  if (visible && background != nullptr) {
    const float scale = background->getScale() != 0 ? background->getScale() : 1.0f;
    background->setContentSize(engine::Size(columnSize.width / scale, columnSize.height / scale));
  }
  // Called directly so that the block scale, the panel, the buttons and the overlay follow the
  // sizes just set.
  onResized(blocksArea);
}

// With a full width of 200 and a widest block of 250, the room is 190 and the scale 190 / 260,
// about 0.73. At a full width of 300 the room is 290 and the scale stays 1.
void PEBlockPickerLayer::fitBlocks() {
  // A block wider than the column draws the column's blocks smaller, so that
  // each shows whole; widened by the pull tab they come back to their own
  // size. While the palette slides in they keep the scale of its full width.
  float widest = 0;
  for (PEBlock* block : shownList) widest = std::max(widest, block->getWidth());
  const float full = usesTabs() ? width - kTabBarWidth : width;
  const float room = std::max(full, blocksArea->getContentSize().width) - kBlockMargin;
  // The test for positive room keeps a very narrow column from giving a zero or negative scale, by
  // which onResized would then divide.
  blocksArea->innerNode->setScale(widest + kBlockMargin > room && room > 0 ? room / (widest + kBlockMargin) : 1.0f);
}

void PEBlockPickerLayer::onResized(PEScrollingLayer* layer) {
  if (layer != blocksArea) return;
  // Comes first because the panel's size below is divided by the scale that fitBlocks sets. At a
  // scale of 0.5 a column 200 wide needs a panel of 400.
  fitBlocks();
  const engine::Size& size = blocksArea->getContentSize();
  if (background != nullptr) {
    // The panel lies in the scaled inner node and still covers the column.
    const float scale = blocksArea->innerNode->getScale();
    background->setContentSize(engine::Size(
        size.width / scale, std::max(size.height / scale, blocksArea->getScrollRect().size.height + 4.0f)));
  }
  if (okButton != nullptr) okButton->setPosition(engine::Vec2(size.width - 30.0f, size.height - 30.0f));
  if (trashButton != nullptr) trashButton->setPosition(engine::Vec2(size.width - 30.0f, size.height - 80.0f));
  if (deleteOverlay != nullptr) {
    // The overlay covers both columns, so its icon is centred over their combined width.
    const float both = size.width + tabBar->getContentSize().width;
    deleteOverlay->changeWidthAndHeight(both, size.height);
    if (deleteIcon != nullptr) deleteIcon->setPosition(engine::Vec2(both / 2, size.height / 2));
  }
}

// Opens the palette from the left: the tabs take the width first, up to their full size, and the
// block column gets what is left over. A negative width is ignored.
void PEBlockPickerLayer::setRevealWidth(float revealWidth) {
  if (revealWidth < 0) return;
  const float height = getContentSize().height;
  if (usesTabs()) {
    tabBar->resize(engine::Size(std::min(revealWidth, kTabBarWidth), height));
    blocksArea->resize(engine::Size(std::max(0.0f, revealWidth - kTabBarWidth), height));
  } else {
    blocksArea->resize(engine::Size(revealWidth, height));
  }
}

bool PEBlockPickerLayer::containsTouch(engine::Touch* touch) const {
  return isVisible() && (isTouchInside(blocksArea, touch) || isTouchInside(tabBar, touch));
}

void PEBlockPickerLayer::setDeleteOverlayVisible(bool visible) {
  if (visible == deleteOverlayVisible) return;
  deleteOverlayVisible = visible;
  if (deleteOverlay != nullptr && blocksArea->getContentSize().width + tabBar->getContentSize().width > 0) {
    deleteOverlay->setVisible(visible);
  }
}

// A null character leads to clearBlocks alone, so blockNames and the sound and pose flags keep
// their values.
void PEBlockPickerLayer::reset() {
  currentCategory = 1;
  blocksArea->resetScroll();
  setCharacter(nullptr, false);
}

// ---- Editing the chosen list ------------------------------------------------------------

void PEBlockPickerLayer::markModified() {
  // Besides enabling OK, the flag tells chooseBlocks that an empty chosenList is intended.
  modified = true;
  if (okButton != nullptr) okButton->setEnabled(true);
}

// Opens a gap under the finger as high as the block; without a block, reorder uses the height of
// the row there.
void PEBlockPickerLayer::makeRoomAt(PEBlock* block, engine::Touch* touch) {
  reorder(0.2f, nullptr, touch, block != nullptr ? block->getHeight() : 0.0f);
}

// Adds a block once: an unknown name or one already chosen gives false and changes nothing. On
// success the caller still has to refresh.
bool PEBlockPickerLayer::insertChosenBlock(const std::string& name, engine::Touch* touch) {
  PEBlock* block = findBlock(name);
  if (block == nullptr) return false;
  for (PEBlock* chosen : chosenList) {
    if (chosen->getName() == block->getName()) return false;
  }
  auto at = chosenList.end();
  if (touch != nullptr) {
    const engine::Vec2 p = blocksArea->innerNode->convertTouchToNodeSpace(touch);
    // Relies on the positions of the last layout, with y falling from top to bottom. For blocks at
    // -10 and -60 a touch at -30 stops at the second, so the new block goes between them; without
    // a touch it goes to the end.
    at = std::find_if(chosenList.begin(), chosenList.end(), [&p](PEBlock* chosen) { return chosen->getY() < p.y; });
  }
  chosenList.insert(at, block);
  markModified();
  return true;
}

void PEBlockPickerLayer::removeChosenBlock(const std::string& name) {
  auto last = std::find_if(shownList.rbegin(), shownList.rend(),
                           [&name](PEBlock* block) { return block->getName() == name; });
  if (last == shownList.rend()) return;
  PEBlock* block = *last;
  markModified();
  chosenList.erase(std::remove(chosenList.begin(), chosenList.end(), block), chosenList.end());
  // A reverse iterator's base lies one element past the one it refers to, so it is advanced by one
  // to erase the block that was found.
  shownList.erase(std::next(last).base());
}

// shownList may hold just the selected tab, so chosen blocks missing from it are appended in their
// old order. With a, b, c, d chosen and c, a shown, the result is c, a, b, d.
void PEBlockPickerLayer::commitOrder() {
  std::vector<PEBlock*> order = shownList;
  for (PEBlock* block : chosenList) {
    if (std::find(shownList.begin(), shownList.end(), block) == shownList.end()) order.push_back(block);
  }
  chosenList = std::move(order);
  markModified();
}

// Sorts the visible blocks by height on screen and slides each to its row. The dragged block is
// not moved, but its row stays reserved, which leaves the gap it will drop into.
void PEBlockPickerLayer::reorder(float duration, PEBlock* dragged, engine::Touch* touch, float gap) {
  // While a slide is running, a call is ignored unless it brings both a dragged block and a touch.
  // Moves during a drag pass no touch, so they start a new slide only after the last has ended.
  if (reordering && (dragged == nullptr || touch == nullptr)) return;
  reordering = true;
  std::stable_sort(shownList.begin(), shownList.end(),
                   [](const PEBlock* a, const PEBlock* b) { return a->getY() > b->getY(); });
  engine::Vec2 p;
  if (touch != nullptr) p = blocksArea->innerNode->convertTouchToNodeSpace(touch);
  float y = -10.0f;
  for (PEBlock* block : shownList) {
    const float h = block->getHeight() + 10.0f;
    // When the touch falls within this row, the block and those after it move down. A gap of 40
    // lowers them by 50, spacing included.
    if (touch != nullptr && p.y >= y - h && p.y <= y) y -= gap > 0 ? 10.0f + gap : h;
    if (block != dragged) {
      const engine::Vec2 target(10.0f, y);
      const engine::Vec2 from(block->getX(), block->getY());
      // During a drag, blocks within 10 points of their place are left alone.
      if (dragged == nullptr || target.distance(from) > 10.0f) {
        // An earlier slide has to stop first, or its remaining movement would add to the new one.
        block->stopAllActions(nullptr);
        block->setPosition(target);
        block->layout(-1);
        // The sprites start where they were and slide to the new place.
        offsetSprites(block, from - target);
        // The block's coordinates are already final and only the sprites travel. From -60 to -110
        // they are first set back by +50 and then moved by -50, ending where layout put them.
        block->runAction(engine::MoveBy::create(duration, target - from), nullptr);
      }
    }
    topDepth = std::max(topDepth, block->getDepth());
    y -= h;
  }
  // Reopens reorder once the slides have had their full duration.
  blocksArea->runAction(engine::Sequence::create(engine::DelayTime::create(duration),
                                                 engine::CallFunc::create([this] { reordering = false; }), nullptr));
}

// ---- Dragging inside the second palette ------------------------------------------------

engine::Vec2 PEBlockPickerLayer::paletteLocation(engine::Touch* touch) const {
  // Without a touch the last known drag point stands in.
  return touch != nullptr ? convertTouchToNodeSpace(touch) : lastDragLocation;
}

bool PEBlockPickerLayer::onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) {
  if (okButton == nullptr || touch == nullptr) return false;
  touchStart = lastDragLocation = convertTouchToNodeSpace(touch);
  if (layer == blocksArea) {
    // Only visible blocks can be pressed; shownSet would also offer the hidden ones of other tabs.
    const std::set<PEBlock*> visible(shownList.begin(), shownList.end());
    const engine::Vec2 p = blocksArea->innerNode->convertTouchToNodeSpace(touch);
    if (PEBlock* block = PEBlock::findBlockAt(visible, true, p)) pressedBlock = block;
  }
  return false;
}

bool PEBlockPickerLayer::onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) {
  if (okButton == nullptr) return false;
  const engine::Vec2 p = paletteLocation(touch);
  if (layer == blocksArea && pressedBlock != nullptr && draggedBlock == nullptr) {
    // A drag starts with a mostly sideways move: 20 across and 5 down begins one, 5 across and 20
    // down does not.
    if (std::fabs(p.x - touchStart.x) > 16.0f && std::fabs(p.y - touchStart.y) < 16.0f) {
      draggedBlock = pressedBlock;
      draggedBlock->layout(topDepth + 10);
      pressedBlock = nullptr;
    }
  }
  if (draggedBlock == nullptr) return false;
  // lastDragLocation has not changed since the press, so the first step covers the whole distance
  // and the block catches up with the finger.
  draggedBlock->moveBy(p - lastDragLocation);
  lastDragLocation = p;
  reorder(0.2f, draggedBlock, nullptr, 0);
  return true;
}

bool PEBlockPickerLayer::onTouchEnded(PEScrollingLayer* /*layer*/, engine::Touch* touch) {
  if (okButton == nullptr) return false;
  const engine::Vec2 p = paletteLocation(touch);
  if (draggedBlock == nullptr) {
    pressedBlock = nullptr;
    return false;
  }
  PEBlock* dropped = draggedBlock;
  // Letting go left of the palette, or over the tabs when they are in use, takes the block out of
  // the chosen list.
  if (p.x < 0 || (p.x < kTabBarWidth && usesTabs())) {
    PEAudio::playEffect("se/cancel.m4a");
    removeChosenBlock(dropped->getName());
    dropped->removeSpritesRecursive();
    refresh(true);
  } else {
    // reorder would ignore this call during a slide, so it waits the 0.2 seconds a drag's slide
    // lasts. Then it sorts shownList, and commitOrder has to follow to store that order.
    blocksArea->runAction(engine::Sequence::create(engine::DelayTime::create(reordering ? 0.2f : 0.0f),
                                                   engine::CallFunc::create([this] {
                                                     reorder(0.1f, nullptr, nullptr, 0);
                                                     commitOrder();
                                                   }),
                                                   nullptr));
  }
  draggedBlock = nullptr;
  return false;
}
