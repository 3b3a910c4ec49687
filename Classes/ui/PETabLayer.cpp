/*
 * Draws a strip of tabs beside a panel and turns touches into selecting, adding, deleting and
 * dragging tabs. tabs holds the order; reloadTabs builds the container nodes from it, marks
 * selectedTab and shows its layer, so a change to the list is fully drawn only after a reload. A
 * long press can start the edit mode, where drags move only the containers, and endEditMode reads
 * the order back from their positions. selectedTab is the wanted tab and shownTab the one whose
 * layer was last put in the panel; they can differ.
 */
#include "ui/PETabLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Touch.h"
#include "engine/ui/Scale9Sprite.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PELabel.h"
#include "ui/PEResizableLayer.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PETabItem.h"
#include "utils/PELog.h"
#include "utils/PERandom.h"
#include "utils/PESpriteUtils.h"

namespace {

constexpr float kLongPressSeconds = 1.0f;
// Travel along the strip before a touched tab is dragged in the edit mode.
constexpr float kDragThreshold = 16.0f;
// Travel of the strip's own touch that cancels a long press.
constexpr float kLongPressTravel = 32.0f;
constexpr float kJitterInterval = 0.1f;

// The tab containers carry their item as user data. The marker and the add button carry none, so
// this gives null for them.
PETabItem* itemOf(const engine::Node* node) {
  return node != nullptr ? static_cast<PETabItem*>(const_cast<engine::Node*>(node)->getUserData()) : nullptr;
}

// Every 0.1 s the tab jumps to a random whole-point offset of up to 2 points
// around where it stands now; its delete badge shows.
void startWiggling(engine::Node* node) {
  // The offsets are taken from this one position, so they don't add up to a drift. The tab should
  // stand in its slot when this runs, which is why reorder calls it only after the move has ended.
  const engine::Vec2 home = node->getPosition();
  auto* jitter = engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(kJitterInterval), engine::CallFunc::create([node, home] {
        const int a = randomInt(0, 4);
        const int b = randomInt(0, 4);
        node->setPosition(home + engine::Vec2(static_cast<float>(a - 2), static_cast<float>(b - 2)));
      }),
      nullptr));
  jitter->setTag(PETabLayer::kJitterActionTag);
  node->runAction(jitter);
  if (auto* badge = dynamic_cast<PEButton*>(node->getChildByTag(PETabLayer::kDeleteTag))) {
    badge->setVisible(true);
    badge->setEnabled(true);
  }
}

void playEffect(const char* path) { PEAudio::playEffect(path, false, -1); }

}  // namespace

PETabLayer* PETabLayer::create(const engine::Size& size, int orientation, float tabSize) {
  auto* bar = new PETabLayer();
  bar->orientation = orientation;
  if (!bar->init(size, orientation, tabSize)) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

bool PETabLayer::init(const engine::Size& size, int stripOrientation, float t) {
  if (!engine::Layer::init()) return false;
  orientation = stripOrientation;
  tabSize = t;
  margin = t * 0.1f;
  setPosition(0, 0);
  setContentSize(size);
  if (isHorizontal()) {
    strip = PEScrollingLayer::create(0, size.width, t);
    strip->setScrollRect(horizontalScrollRect(size.width));
    strip->setPosition(0, size.height - t);
  } else {
    strip = PEScrollingLayer::create(0, t, size.height);
    strip->setScrollRect(engine::Rect(0, 0, t, size.height));
    strip->setPosition(0, 0);
  }
  strip->horizontalScrollEnabled = false;
  strip->verticalScrollEnabled = false;
  strip->delegate = this;
  addChild(strip, 2);

  const float f = getResourceScaleFactor();
  marker = createScale9Sprite("tolva_rect_radius8.png");
  if (marker == nullptr) return false;
  // reloadTabs removes all children of the strip's inner node, so the bar holds its own reference
  // to keep the marker alive between rebuilds; the destructor gives it back.
  marker->retain();
  marker->setLocalZOrder(1);
  // Sized f times larger and scaled down by the same factor: with t 50 and f 2 the picture is laid
  // out at 100 and shown at 50.
  marker->setContentSize(engine::Size(t * f, t * f));
  marker->setScale(1.0f / f);
  marker->setColor(engine::Color3B(224, 224, 64));
  return true;
}

PETabLayer::~PETabLayer() {
  for (PETabItem* item : tabs) delete item;
  tabs.clear();
  // These two are held by the bar's own retain. Either can be null: the add button when
  // initAddButton was not called, the marker when init failed.
  for (engine::Node* node : {static_cast<engine::Node*>(addButton), static_cast<engine::Node*>(marker)}) {
    if (node == nullptr) continue;
    node->removeFromParent();
    node->release();
  }
}

engine::Size PETabLayer::getPanelSize() const {
  const engine::Size& size = getContentSize();
  return isHorizontal() ? engine::Size(size.width, size.height - tabSize)
                        : engine::Size(size.width - tabSize, size.height);
}

engine::Rect PETabLayer::horizontalScrollRect(float width) const {
  // The tabs stand on the inner node's origin, one tab high, and the strip
  // keeps them there: the scrolled area's top edge is one tab above the origin.
  return engine::Rect(0, tabSize, width, tabSize);
}

engine::Vec2 PETabLayer::getPanelPosition() const {
  return isHorizontal() ? engine::Vec2(0, 0) : engine::Vec2(tabSize, 0);
}

std::vector<engine::Node*> PETabLayer::getTabContainers() const {
  std::vector<engine::Node*> containers;
  for (engine::Node* child : strip->innerNode->getChildren()) {
    if (child->getUserData() != nullptr) containers.push_back(child);
  }
  return containers;
}

// The lookup relies on the item and its container bearing the same tag, which both rebuilds set
// from the slot. Before the first reload there is no container to find.
engine::Node* PETabLayer::containerOf(const PETabItem* item) const {
  if (item == nullptr) return nullptr;
  return strip->innerNode->getChildByTag(item->tag);
}

void PETabLayer::setTabColor(const engine::Color3B& color) {
  const float f = getResourceScaleFactor();
  marker->setColor(color);
  const engine::Size visual =
      isHorizontal() ? engine::Size(tabSize, 1.1f * tabSize) : engine::Size(1.1f * tabSize, tabSize);
  // In a horizontal strip with tabs of 50 the marker is 55 high. Placed at 25 by its 0.6 anchor,
  // it reaches from -8 to 47 and so sticks out towards the panel below.
  marker->setAnchorPoint(isHorizontal() ? engine::Vec2(0.5f, 0.6f) : engine::Vec2(0.6f, 0.5f));
  marker->setContentSize(engine::Size(visual.width * f, visual.height * f));
  if (panelLayer != nullptr) panelLayer->removeFromParent();
  const engine::Size panel = getPanelSize();
  panelLayer =
      engine::LayerColor::create(engine::Color4B(color.r, color.g, color.b, 255), panel.width, panel.height);
  panelLayer->setPosition(getPanelPosition());
  addChild(panelLayer, 1);
}

// The first tab added becomes the selected one. Adding an item again only selects it, as a second
// entry would be deleted twice in the destructor.
void PETabLayer::addTab(PETabItem* item) {
  if (tabs.empty()) selectedTab = item;
  if (std::find(tabs.begin(), tabs.end(), item) != tabs.end()) {
    selectedTab = item;
    return;
  }
  tabs.push_back(item);
}

// The callback runs first, while the item is still alive and listed, and the delete comes last.
// The container has to go because its user data points at the item. The other tabs keep their
// places until the next reload or reorder.
void PETabLayer::removeTab(PETabItem* item) {
  if (onRemoveTab) onRemoveTab(item);
  if (engine::Node* container = containerOf(item)) container->removeFromParent();
  tabs.erase(std::remove(tabs.begin(), tabs.end(), item), tabs.end());
  // Owners select another tab right afterwards; until then none is selected
  // rather than a deleted one.
  if (selectedTab == item) selectedTab = nullptr;
  if (shownTab == item) shownTab = nullptr;
  delete item;
}

// Records the choice even when onSelectTab answers false, and redraws nothing itself: reloadTabs
// shows the new tab, selectShownAgain goes back to the old one.
bool PETabLayer::selectTab(PETabItem* item) {
  selectedTab = item;
  return onSelectTab ? onSelectTab(item) : true;
}

// Drops a selection that did not reach the panel and moves the marker back without a rebuild. When
// shownTab is null or has no container, nothing changes.
void PETabLayer::selectShownAgain() {
  engine::Node* container = containerOf(shownTab);
  if (container == nullptr) return;
  selectedTab = shownTab;
  const engine::Vec2 corner = container->getPosition();
  marker->setPosition(isHorizontal() ? engine::Vec2(corner.x + tabSize / 2, tabSize / 2)
                                     : engine::Vec2(tabSize / 2, corner.y + tabSize / 2));
}

void PETabLayer::initAddButton(const std::function<PETabItem*()>& onCreate) {
  // The button is built once; later calls only replace the callback. It enters the strip at the
  // next rebuild, and an empty callback keeps it out there.
  if (addButton == nullptr) {
    const float side = tabSize - 10;
    engine::Node* content = engine::Node::create();
    content->setContentSize(engine::Size(side, side));
    if (engine::Sprite* disc = createSprite("tolva_button_white.png")) {
      if (disc->getContentSize().width > 0) disc->setScale(side / disc->getContentSize().width);
      disc->setPosition(side / 2, side / 2);
      content->addChild(disc);
    }
    engine::Label* plus = PELabel::create("+", static_cast<int>(tabSize * 0.5f));
    plus->setColor(engine::Color3B(2, 182, 135));
    plus->setPosition(side / 2 - 1, side / 2 + 2);
    content->addChild(plus);
    addButton = PEButton::create(content, engine::Vec2(0.5f, 0.5f));
    addButton->retain();
    addButton->setLocalZOrder(kTabZOrder);
    addButton->delegate = this;
  }
  onCreateTab = onCreate;
}

// All containers are replaced, so pointers to the old ones, such as touchedTab and draggedTab,
// must not be used afterwards. onTabShown is called even when selectedTab is null.
void PETabLayer::reloadTabs() {
  strip->innerNode->removeAllChildren();
  if (isHorizontal()) {
    rebuildHorizontal(strip->getContentSize());
  } else {
    rebuildVertical(strip->getContentSize());
  }
  if (onTabShown) onTabShown(selectedTab);
}

engine::Node* PETabLayer::addContainer(PETabItem* item, engine::Node* icon, const engine::Vec2& position) {
  engine::Layer* container = engine::Layer::create();
  container->setContentSize(engine::Size(tabSize, tabSize));
  container->setPosition(position);
  container->setUserData(item);
  container->setLocalZOrder(kTabZOrder);
  icon->removeFromParent();
  icon->setTag(kIconTag);
  container->addChild(icon);
  // A tab gets its badge here only if onRemoveTab was set before the rebuild. The badge starts
  // hidden and disabled; startWiggling turns it on.
  if (onRemoveTab && icon->getChildByTag(kDeleteTag) == nullptr) {
    if (engine::Sprite* cross = createSprite("button_delete.png")) {
      PEButton* badge = PEButton::createWithNode(cross);
      badge->delegate = this;
      badge->setVisible(false);
      badge->setEnabled(false);
      badge->setTag(kDeleteTag);
      // The badge's picture is centred on the button's position: it sits in
      // the tab's top right corner (top left in the vertical strip).
      const engine::Size b = badge->getContentSize();
      badge->setPosition(isHorizontal() ? engine::Vec2(tabSize - b.width / 2, tabSize - b.height / 2)
                                        : engine::Vec2(b.width / 2, tabSize - b.height / 2));
      badge->pressScale = 1.5f;
      container->addChild(badge);
    }
  }
  return container;
}

void PETabLayer::rebuildHorizontal(const engine::Size& stripSize) {
  const float t = tabSize;
  const engine::Size iconSize(t - 2 * margin, t - 2 * margin);
  // The first slot lies one tab in, as in reorder. With t 50, three tabs stand at 50, 100 and 150,
  // the add button is centred at 225 and the scrolled width ends at 250.
  float x = t;
  for (PETabItem* item : tabs) {
    engine::Node* icon = item->getIcon(iconSize);
    if (icon == nullptr) continue;
    icon->setPosition(t / 2, t / 2);
    engine::Node* container = addContainer(item, icon, engine::Vec2(x, 0));
    item->tag = static_cast<int>(x);
    container->setTag(item->tag);
    strip->innerNode->addChild(container);
    if (item == selectedTab) {
      marker->setPosition(x + t / 2, t / 2);
      strip->innerNode->addChild(marker);
      const float ix = strip->innerNode->getPositionX();
      if (-ix > x || x > ix + stripSize.width) {
        // With the inner node at 0, a strip 200 wide and a tab of 50 at x 250, the node moves to
        // 200 - 250 - 50 = -100, which brings the tab's right edge to the strip's right edge.
        strip->innerNode->setPosition(stripSize.width - x - t, 0);
      } else {
        strip->innerNode->setPosition(0, 0);
      }
      showTabLayer(item);
    }
    x += t;
  }
  if (onCreateTab && addButton != nullptr) {
    addButton->setPosition(x + t / 2, t / 2);
    strip->innerNode->addChild(addButton);
    x += t;
  }
  strip->setScrollRect(horizontalScrollRect(x));
  strip->horizontalScrollEnabled = x > strip->getContentSize().width;
}

void PETabLayer::rebuildVertical(const engine::Size& stripSize) {
  const float t = tabSize;
  const engine::Size iconSize(t - 2 * margin, t - 2 * margin);
  // y is a tab's bottom edge: with t 50 the first tab fills -50 to 0. The tags are -y, so they
  // grow down the strip as they grow with x in the horizontal one.
  float y = -t;
  for (PETabItem* item : tabs) {
    engine::Node* icon = item->getIcon(iconSize);
    if (icon == nullptr) continue;
    icon->setPosition(panelLayer != nullptr ? engine::Vec2(t / 2 + margin, t / 2)
                                            : engine::Vec2(t / 2, t / 2));
    engine::Node* container = addContainer(item, icon, engine::Vec2(0, y));
    item->tag = static_cast<int>(-y);
    container->setTag(item->tag);
    strip->innerNode->addChild(container);
    if (item == selectedTab) {
      marker->setPosition(t / 2, y + t / 2);
      strip->innerNode->addChild(marker);
      // iy + y is the tab's bottom edge in the strip. Below 0 or above the strip's height, the
      // node moves so that this edge stands halfway up. In a strip 400 high with iy 400 and y -450
      // the edge is at -50; the node goes to 650 and the edge to 200.
      const float iy = strip->innerNode->getPositionY();
      if (-y > iy || iy - stripSize.height > -y) strip->innerNode->setPosition(0, stripSize.height / 2 - y);
      showTabLayer(item);
    }
    y -= t;
  }
  if (onCreateTab && addButton != nullptr) {
    addButton->setPosition(t / 2, y + t / 2);
    strip->innerNode->addChild(addButton);
    y -= t;
  }
  strip->setScrollRect(engine::Rect(0, 0, 0, -y));
  strip->verticalScrollEnabled = -y > strip->getContentSize().height;
}

void PETabLayer::showTabLayer(PETabItem* item) {
  PEResizableLayer* layer = item->getLayer(getPanelSize());
  // A tab without a layer leaves the old layer and shownTab as they are. Tabs may also share one
  // layer, which then stays attached.
  if (layer == nullptr) return;
  if (shownLayer != nullptr && shownLayer != layer) shownLayer->removeFromParent();
  layer->setPosition(getPanelPosition());
  layer->setLocalZOrder(10);
  if (layer->getParent() == nullptr) addChild(layer);
  shownLayer = layer;
  shownTab = item;
}

void PETabLayer::refreshSelectedTabIcon() {
  engine::Node* container = containerOf(selectedTab);
  if (container == nullptr) return;
  engine::Node* old = container->getChildByTag(kIconTag);
  if (old == nullptr) return;
  engine::Node* icon = selectedTab->getIcon(engine::Size(tabSize - 2 * margin, tabSize - 2 * margin));
  if (icon == nullptr) return;
  icon->removeFromParent();
  icon->setPosition(old->getPosition());
  icon->setTag(kIconTag);
  container->addChild(icon);
  old->removeFromParent();
}

void PETabLayer::layout(const engine::Size& size) {
  setContentSize(size);
  const engine::Rect r = strip->getScrollRect();
  if (isHorizontal()) {
    strip->setContentSize(engine::Size(size.width, tabSize));
    strip->setScrollRect(horizontalScrollRect(r.size.width));
    strip->setPosition(0, size.height - tabSize);
  } else {
    strip->setContentSize(engine::Size(tabSize, size.height));
    strip->setScrollRect(engine::Rect(0, 0, tabSize, r.size.height));
    strip->setPosition(0, 0);
  }
  const engine::Size panel = getPanelSize();
  if (panelLayer != nullptr) panelLayer->setContentSize(panel);
  if (shownLayer != nullptr) shownLayer->resize(panel);
}

void PETabLayer::setTabMode(int newMode) {
  PELog("%s(%d)", "setTabMode", newMode);
  // A second call with EDIT must not go through: startWiggling would take the jittered position as
  // the new home and add another jitter.
  if (newMode == mode) return;
  mode = newMode;
  if (mode == EDIT) {
    marker->setVisible(false);
    for (engine::Node* container : getTabContainers()) startWiggling(container);
  } else if (mode == NORMAL) {
    marker->setVisible(true);
    // Stopping the jitter leaves the tabs where they last jumped; the reloadTabs in endEditMode
    // puts them back into slots.
    for (engine::Node* child : strip->innerNode->getChildren()) {
      child->stopActionByTag(kJitterActionTag);
      if (auto* badge = dynamic_cast<PEButton*>(child->getChildByTag(kDeleteTag))) {
        badge->setVisible(false);
        badge->setEnabled(false);
      }
    }
  }
}

void PETabLayer::tagTabsInScreenOrder() {
  // A tab's tag is its slot after a rebuild and, for a dropped tab, the drop
  // point; after several drops those no longer tell the order on the screen,
  // so the places the tabs hold now decide.
  for (engine::Node* container : getTabContainers()) {
    const engine::Vec2 p = container->getPosition();
    itemOf(container)->tag = static_cast<int>(isHorizontal() ? p.x : -p.y);
  }
}

void PETabLayer::endEditMode() {
  if (mode != EDIT) return;
  // The positions have to be read before reloadTabs replaces the containers and rewrites the tags.
  // A tab without an icon has no container and is sorted by the tag it had. Going back to NORMAL
  // before the rebuild brings the marker back into view.
  tagTabsInScreenOrder();
  std::stable_sort(tabs.begin(), tabs.end(),
                   [](const PETabItem* a, const PETabItem* b) { return a->tag < b->tag; });
  if (onReorderTabs) onReorderTabs(tabs);
  setTabMode(NORMAL);
  reloadTabs();
}

void PETabLayer::addNewTab() {
  // Both branches can rebuild the strip, which replaces the containers these point to.
  draggedTab = touchedTab = nullptr;
  if (mode == EDIT) {
    endEditMode();
    return;
  }
  if (!onCreateTab) return;
  PETabItem* item = onCreateTab();
  if (item == nullptr) return;
  // onCreateTab may have called addTab itself; the search avoids a second entry.
  if (std::find(tabs.begin(), tabs.end(), item) == tabs.end()) tabs.push_back(item);
  selectedTab = item;
  reloadTabs();
}

void PETabLayer::reorder(float duration, engine::Node* dragged) {
  // A pass without a dragged tab gives way to one still under way, while a drag may start a new
  // pass at any time.
  if (dragged == nullptr && reordering) return;
  reordering = true;
  std::vector<engine::Node*> children(strip->innerNode->getChildren().begin(),
                                      strip->innerNode->getChildren().end());
  for (engine::Node* child : children) child->retain();
  if (isHorizontal()) {
    std::stable_sort(children.begin(), children.end(),
                     [](engine::Node* a, engine::Node* b) { return a->getPositionX() < b->getPositionX(); });
  } else {
    std::stable_sort(children.begin(), children.end(),
                     [](engine::Node* a, engine::Node* b) { return a->getPositionY() > b->getPositionY(); });
  }
  const float advance = isHorizontal() ? tabSize : -tabSize;
  float s = advance;
  auto slotAt = [this](float at) { return isHorizontal() ? engine::Vec2(at, 0) : engine::Vec2(0, at); };
  for (engine::Node* child : children) {
    if (child->getUserData() == nullptr) continue;
    const engine::Vec2 slot = slotAt(s);
    // Say tabs of 50 stand at 50, 100 and 150 and the first is dragged to 120. The second now
    // comes first and moves to 50, slot 100 is left open for the dragged one, and the third stays
    // at 150. During a drag a tab within 10 points of its slot is left to wiggle; without one,
    // each tab is moved exactly into place.
    if (child != dragged && !(dragged != nullptr && child->getPosition().distance(slot) <= 10)) {
      // Ends the jitter and any earlier move, which would set the position against the new one.
      child->stopAllActions();
      child->runAction(engine::Sequence::create(engine::MoveTo::create(duration, slot),
                                                engine::CallFunc::create([child] { startWiggling(child); }),
                                                nullptr));
    }
    s += advance;
  }
  if (onCreateTab && addButton != nullptr) {
    addButton->setPosition(slotAt(s) + engine::Vec2(tabSize / 2, tabSize / 2));
    s += advance;
  }
  strip->setScrollRect(isHorizontal() ? horizontalScrollRect(s) : engine::Rect(0, 0, 0, -s));
  strip->runAction(engine::Sequence::create(engine::DelayTime::create(duration),
                                            engine::CallFunc::create([this] { reordering = false; }),
                                            nullptr));
  for (engine::Node* child : children) child->release();
}

bool PETabLayer::onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) {
  startPoint = lastPoint = layer->convertToNodeSpace(touch->getLocation());
  if (layer != strip || touchedTab != nullptr) return false;
  const engine::Vec2 p = strip->innerNode->convertToNodeSpace(touch->getLocation());
  for (engine::Node* container : getTabContainers()) {
    engine::Rect box = container->getBoundingBox();
    const engine::Size scaled(box.size.width * hitScale, box.size.height * hitScale);
    box.origin += engine::Vec2((box.size.width - scaled.width) / 2, (box.size.height - scaled.height) / 2);
    box.size = scaled;
    if (!box.containsPoint(p)) continue;
    downPoint = dragPoint = p;
    touchedTab = container;
    // onTouchEnded leaves this action running when the finger lifts; checkLongPress decides
    // whether the press still counts.
    if ((onLongPressTab || onReorderTabs) && mode == NORMAL) {
      PETabItem* item = itemOf(container);
      container->runAction(engine::Sequence::create(
          engine::DelayTime::create(kLongPressSeconds),
          engine::CallFunc::create([this, item] { checkLongPress(item); }), nullptr));
    }
    return false;
  }
  // A bar without its add button has no empty strip space to end the mode
  // with; a touch on the button itself is left to the button, which ends the
  // mode without making a tab.
  if (mode == EDIT && addButton != nullptr && addButton->getParent() == strip->innerNode &&
      !addButton->getBoundingBox().containsPoint(p) &&
      (addButton->getPositionY() > p.y || p.x > addButton->getPositionX())) {
    endEditMode();
  }
  return false;
}

// Gives up if the strip is moving, if the finger has travelled more than 32 points along a strip
// that can scroll, or if touchedTab was cleared because the touch ended. After a long press that
// counts, touchedTab is cleared here, so lifting the finger does not also select the tab.
void PETabLayer::checkLongPress(PETabItem* item) {
  const engine::Vec2& velocity = strip->getVelocity();
  if (std::abs(velocity.x) > 1 || std::abs(velocity.y) > 1) return;
  if (strip->getTouchCount() > 0) {
    const engine::Vec2 travel = strip->getLastPoint() - strip->getTouchStart();
    if (strip->horizontalScrollEnabled && std::abs(travel.x) > kLongPressTravel) return;
    if (strip->verticalScrollEnabled && std::abs(travel.y) > kLongPressTravel) return;
  }
  if (touchedTab == nullptr) return;
  if (onLongPressTab) {
    onLongPressTab(item);
  } else {
    setTabMode(EDIT);
  }
  // The finger is lifted and the tab touched again to drag it.
  touchedTab = nullptr;
}

bool PETabLayer::onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) {
  lastPoint = layer->convertToNodeSpace(touch->getLocation());
  if (layer != strip || mode != EDIT) return false;
  const engine::Vec2 p = strip->innerNode->convertToNodeSpace(touch->getLocation());
  if (draggedTab == nullptr && touchedTab != nullptr) {
    const float travel = isHorizontal() ? std::abs(p.x - downPoint.x) : std::abs(p.y - downPoint.y);
    // Only travel along the strip counts: 16 points are not yet a drag, 17 are. The method returns
    // true only while a tab is being dragged.
    if (travel <= kDragThreshold) return false;
    draggedTab = touchedTab;
    draggedTab->setLocalZOrder(draggedTab->getLocalZOrder() + 1);
    // The jitter would keep setting the tab back near its old place while the finger moves it.
    draggedTab->stopAllActions();
    touchedTab = nullptr;
  }
  if (draggedTab == nullptr) return false;
  if (isHorizontal()) {
    draggedTab->setPositionX(p.x);
  } else {
    draggedTab->setPositionY(p.y);
  }
  // While the finger rests the other tabs make room.
  if (std::abs(dragPoint.x - p.x) < 1 && std::abs(dragPoint.y - p.y) < 1) reorder(0.2f, draggedTab);
  // Set after the comparison, which therefore sees the point of the previous event. In
  // onTouchEnded it is the drop point.
  dragPoint = p;
  return true;
}

bool PETabLayer::onTouchEnded(PEScrollingLayer* layer, engine::Touch* /*touch*/) {
  if (layer != strip) {
    draggedTab = touchedTab = nullptr;
    return false;
  }
  if (mode == EDIT) {
    if (draggedTab != nullptr) {
      itemOf(draggedTab)->tag =
          isHorizontal() ? static_cast<int>(dragPoint.x) : -static_cast<int>(dragPoint.y);
      // If the tabs are still making room, this waits out their 0.2 s, as reorder returns at once
      // while reordering is set. Passing no dragged tab lets the dropped one move into its slot
      // and wiggle again.
      strip->runAction(engine::Sequence::create(engine::DelayTime::create(reordering ? 0.2f : 0.0f),
                                                engine::CallFunc::create([this] { reorder(0.1f, nullptr); }),
                                                nullptr));
    }
    draggedTab = touchedTab = nullptr;
    return false;
  }
  if (mode != NORMAL) {
    draggedTab = touchedTab = nullptr;
    return false;
  }
  if (touchedTab == nullptr) return false;
  const float travel =
      isHorizontal() ? std::abs(startPoint.x - lastPoint.x) : std::abs(startPoint.y - lastPoint.y);
  PETabItem* item = itemOf(touchedTab);
  draggedTab = touchedTab = nullptr;
  // A touch that travelled was a scroll of the strip.
  if (travel > tabSize / 2) return false;
  playEffect("se/put.m4a");
  if (item == selectedTab) return false;
  selectedTab = item;
  // On a refusal selectedTab already names the new tab while marker and panel stay as they were;
  // selectShownAgain brings it back in line.
  if (onSelectTab && !onSelectTab(item)) return false;
  reloadTabs();
  return false;
}

void PETabLayer::onButtonTapped(PEButton* button) {
  PELog("%s", "onButtonTapped");
  if (button == addButton) {
    addNewTab();
    return;
  }
  if (button->getTag() != kDeleteTag) return;
  draggedTab = touchedTab = nullptr;
  PETabItem* item = itemOf(button->getParent());
  // The last tab can't be deleted by its badge; removeTab itself sets no such limit.
  if (item == nullptr || tabs.size() < 2) return;
  const std::vector<DialogMenuItem> items = {{tr("Delete"), engine::Color3B(255, 0, 0), kDeleteTag, 0}};
  PEDialogBox::createPopupMenu(
      this, this, items,
      [this, item](engine::Ref* sender) {
        const auto* chosen = dynamic_cast<engine::Node*>(sender);
        if (chosen != nullptr && chosen->getTag() == kDeleteTag) {
          playEffect("se/broken.m4a");
          PELog("delete tab %p", static_cast<void*>(item));
          removeTab(item);
        }
        PEDialogBox::dismissLatest(0);
      },
      1, engine::Size(0, 0));
}
