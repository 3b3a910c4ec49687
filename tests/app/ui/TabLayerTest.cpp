// The tab bar in the 1280 × 800 window, with an owner of the test's own whose
// items give numbered icons and coloured panels: slots in both orientations,
// taps, scrolls, the long press, drags and drops, delete badges and their
// menu, the add button, and a bar used without its optional parts.
#include "SettingsMenusFixture.h"
#include "engine/2d/LayerColor.h"
#include "ui/PELabel.h"
#include "ui/PEResizableLayer.h"
#include "ui/PETabItem.h"
#include "ui/PETabLayer.h"

namespace uitest {
namespace {

class PanelLayer : public PEResizableLayer {
 public:
  static PanelLayer* make(const engine::Color3B& color) {
    auto* layer = new PanelLayer();
    layer->init();
    layer->autorelease();
    layer->fill = engine::LayerColor::create(engine::Color4B(color.r, color.g, color.b, 255), 10, 10);
    layer->addChild(layer->fill);
    return layer;
  }
  void resize(const engine::Size& size) override {
    setContentSize(size);
    fill->setContentSize(size);
    ++resizes;
  }
  engine::LayerColor* fill = nullptr;
  int resizes = 0;
};

// Items count their deletions in the test's list.
class TestItem : public PETabItem {
 public:
  TestItem(int number, std::vector<int>* deleted) : number(number), deleted(deleted) {}
  ~TestItem() override {
    if (deleted != nullptr) deleted->push_back(number);
    if (panel != nullptr) panel->release();
  }
  PEResizableLayer* getLayer(const engine::Size& size) override {
    if (panel == nullptr) {
      const auto shade = static_cast<uint8_t>(60 + 40 * (number % 5));
      panel = PanelLayer::make(engine::Color3B(shade, 120, 255 - shade));
      panel->retain();
    }
    panel->resize(size);
    return panel;
  }
  engine::Node* getIcon(const engine::Size& size) override {
    ++iconCalls;
    if (!hasIcon) return nullptr;
    auto* icon = engine::LayerColor::create(engine::Color4B(250, 140, 40, 255), size.width, size.height);
    icon->setIgnoreAnchorPointForPosition(false);
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Label* label = PELabel::create(std::to_string(number), 24);
    label->setPosition(size.width / 2, size.height / 2);
    icon->addChild(label);
    return icon;
  }

  int number;
  std::vector<int>* deleted;
  PanelLayer* panel = nullptr;
  bool hasIcon = true;
  int iconCalls = 0;
};

class TabLayerTest : public SettingsMenusTest {
 protected:
  static constexpr float t = 80;

  PETabLayer* makeBar(int orientation, int count, const Size& size = Size(800, 400)) {
    screen = runMenuScreen();
    bar = PETabLayer::create(size, orientation, t);
    bar->setTabColor(engine::Color3B(220, 220, 220));
    bar->initAddButton([this] {
      auto* item = new TestItem(nextNumber++, &deleted);
      return item;
    });
    for (int i = 0; i < count; ++i) bar->addTab(new TestItem(nextNumber++, &deleted));
    bar->onTabShown = [this](PETabItem* item) { shown.push_back(item); };
    bar->reloadTabs();
    screen->getRootLayer()->addChild(bar);
    frames(2);
    PEAudio::takeRequests();
    return bar;
  }
  TestItem* item(size_t i) const { return static_cast<TestItem*>(bar->tabs[i]); }
  std::vector<int> order(const std::vector<PETabItem*>& items) const {
    std::vector<int> numbers;
    for (PETabItem* each : items) numbers.push_back(static_cast<TestItem*>(each)->number);
    return numbers;
  }
  engine::Node* containerOf(size_t i) const {
    for (engine::Node* container : bar->getTabContainers()) {
      if (container->getUserData() == bar->tabs[i]) return container;
    }
    return nullptr;
  }
  Vec2 centreOf(const engine::Node* container) const {
    return container->convertToWorldSpace(Vec2(t / 2, t / 2));
  }
  int putSounds() {
    int count = 0;
    for (const auto& request : PEAudio::takeRequests())
      count += request.path.find("se/put.m4a") != std::string::npos;
    return count;
  }
  // Holds a touch on the point for the seconds, then lets go.
  void hold(const Vec2& p, float seconds, int id) {
    began(toWindow(p), id);
    frames(static_cast<int>(seconds * 60));
    ended(toWindow(p), id);
    frame();
  }
  void longPress(size_t i) { hold(centreOf(containerOf(i)), 1.2f, nextTouch++); }
  // Drags from the point along the strip's axis by the distance, resting at
  // the end before lifting.
  void drag(const Vec2& from, const Vec2& by) {
    const int id = nextTouch++;
    began(toWindow(from), id);
    frame();
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
      moved(toWindow(from + by * (static_cast<float>(i) / steps)), id);
      frame();
    }
    moved(toWindow(from + by), id);  // the finger rests: the others make room
    frames(20);
    ended(toWindow(from + by), id);
    frames(30);
  }

  MenuScreen* screen = nullptr;
  PETabLayer* bar = nullptr;
  std::vector<int> deleted;
  std::vector<PETabItem*> shown;
  int nextNumber = 1;
};

TEST_F(TabLayerTest, HorizontalSlotsLeaveTheFirstEmptyAndEndWithTheAddButton) {
  makeBar(PETabLayer::HORIZONTAL, 3);
  std::vector<float> xs;
  for (engine::Node* container : bar->getTabContainers()) xs.push_back(container->getPositionX());
  EXPECT_EQ(xs, (std::vector<float>{t, 2 * t, 3 * t}));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(item(i)->tag, static_cast<int>((i + 1) * t));
  EXPECT_TRUE(bar->getAddButton()->getPosition().equals(Vec2(4.5f * t, t / 2)));
  EXPECT_FLOAT_EQ(bar->getStrip()->getScrollRect().size.width, 5 * t);
  EXPECT_FALSE(bar->getStrip()->horizontalScrollEnabled);
  EXPECT_EQ(bar->getSelectedTab(), bar->tabs[0]);
  EXPECT_TRUE(bar->getMarker()->getPosition().equals(Vec2(1.5f * t, t / 2)));
  EXPECT_EQ(bar->getShownLayer(), item(0)->panel);
  EXPECT_TRUE(bar->getShownLayer()->getPosition().equals(Vec2(0, 0)));
  EXPECT_TRUE(bar->getPanelSize().equals(Size(800, 400 - t)));
  EXPECT_TRUE(bar->getStrip()->getPosition().equals(Vec2(0, 400 - t)));
  EXPECT_EQ(shown, (std::vector<PETabItem*>{bar->tabs[0]}));
  screenshot("tab-bar-horizontal");
  // The selected tab's marker is drawn behind its icon in the strip.
  const Vec2 markerEdge = toWindow(bar->convertToWorldSpace(Vec2(t + 3, 400 - t / 2)));
  EXPECT_TRUE(
      near(pixel(static_cast<int>(markerEdge.x), static_cast<int>(markerEdge.y)), Rgb{220, 220, 220}, 30));

  // Twelve tabs and the button do not fit the strip: it scrolls.
  for (int i = 0; i < 9; ++i) bar->addTab(new TestItem(nextNumber++, &deleted));
  bar->reloadTabs();
  EXPECT_FLOAT_EQ(bar->getStrip()->getScrollRect().size.width, 14 * t);
  EXPECT_TRUE(bar->getStrip()->horizontalScrollEnabled);
}

TEST_F(TabLayerTest, VerticalSlotsGoDownFromTheTop) {
  makeBar(PETabLayer::VERTICAL, 3);
  std::vector<float> ys;
  for (engine::Node* container : bar->getTabContainers()) ys.push_back(container->getPositionY());
  EXPECT_EQ(ys, (std::vector<float>{-t, -2 * t, -3 * t}));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(item(i)->tag, static_cast<int>((i + 1) * t));
  EXPECT_TRUE(bar->getAddButton()->getPosition().equals(Vec2(t / 2, -3.5f * t)));
  EXPECT_FLOAT_EQ(bar->getStrip()->getScrollRect().size.height, 5 * t);
  EXPECT_FALSE(bar->getStrip()->verticalScrollEnabled);
  EXPECT_TRUE(bar->getShownLayer()->getPosition().equals(Vec2(t, 0)));
  EXPECT_TRUE(bar->getPanelSize().equals(Size(800 - t, 400)));
  // With a panel layer the icons stand a margin towards the panel.
  const engine::Node* icon = containerOf(0)->getChildByTag(PETabLayer::kIconTag);
  EXPECT_TRUE(icon->getPosition().equals(Vec2(t / 2 + 0.1f * t, t / 2)));
  frames(2);
  screenshot("tab-bar-vertical");

  // A tap on the third tab selects it in this orientation too.
  touch(centreOf(containerOf(2)));
  EXPECT_EQ(bar->getSelectedTab(), bar->tabs[2]);
  EXPECT_TRUE(bar->getMarker()->getPosition().equals(Vec2(t / 2, -2.5f * t)));
}

TEST_F(TabLayerTest, ATapSelectsWithItsSoundAndTheSelectedTabOnlySounds) {
  makeBar(PETabLayer::HORIZONTAL, 3);
  touch(centreOf(containerOf(1)));
  EXPECT_EQ(putSounds(), 1);
  EXPECT_EQ(bar->getSelectedTab(), bar->tabs[1]);
  EXPECT_EQ(bar->getShownLayer(), item(1)->panel);
  EXPECT_EQ(item(0)->panel->getParent(), nullptr);
  frames(2);
  screenshot("tab-bar-second-selected");
  const size_t rebuilds = shown.size();
  touch(centreOf(containerOf(1)));
  EXPECT_EQ(putSounds(), 1);
  EXPECT_EQ(shown.size(), rebuilds);  // nothing else
  // The hit box is the tab shrunk to 80 %: a touch near the tab's edge misses.
  touch(containerOf(2)->convertToWorldSpace(Vec2(3, t / 2)));
  EXPECT_EQ(putSounds(), 0);
  EXPECT_EQ(bar->getSelectedTab(), bar->tabs[1]);
  // After the touches the tabs still stand in the strip.
  frames(30);
  EXPECT_TRUE(bar->getStrip()->innerNode->getPosition().equals(Vec2(0, 0)));
}

TEST_F(TabLayerTest, AScrollOfMoreThanHalfATabSelectsNothing) {
  makeBar(PETabLayer::HORIZONTAL, 3);
  struct Case {
    float travel;
    bool selects;
  };
  for (const Case& c : {Case{t / 2 + 2, false}, Case{t / 2 - 2, true}}) {
    bar->selectTab(bar->tabs[0]);
    bar->reloadTabs();
    const Vec2 from = centreOf(containerOf(1));
    const int id = nextTouch++;
    began(toWindow(from), id);
    frame();
    moved(toWindow(from + Vec2(c.travel / 2, 0)), id);
    frame();
    moved(toWindow(from + Vec2(c.travel, 0)), id);
    frame();
    ended(toWindow(from + Vec2(c.travel, 0)), id);
    frame();
    EXPECT_EQ(bar->getSelectedTab() == bar->tabs[1], c.selects) << c.travel;
    EXPECT_EQ(putSounds(), c.selects ? 1 : 0) << c.travel;
  }
}

TEST_F(TabLayerTest, AnOwnerRefusingTheSelectionKeepsTheStripAsItWas) {
  makeBar(PETabLayer::HORIZONTAL, 3);
  std::vector<PETabItem*> asked;
  bar->onSelectTab = [&asked](PETabItem* each) {
    asked.push_back(each);
    return false;
  };
  const size_t rebuilds = shown.size();
  touch(centreOf(containerOf(2)));
  EXPECT_EQ(asked, (std::vector<PETabItem*>{bar->tabs[2]}));
  EXPECT_EQ(bar->getSelectedTab(), bar->tabs[2]);
  EXPECT_EQ(shown.size(), rebuilds);
  EXPECT_EQ(bar->getShownLayer(), item(0)->panel);
  EXPECT_TRUE(bar->getMarker()->getPosition().equals(Vec2(1.5f * t, t / 2)));
}

TEST_F(TabLayerTest, TheLongPressAndWhatCancelsIt) {
  makeBar(PETabLayer::HORIZONTAL, 3);
  // Without a long-press or reorder callback no wait starts at all.
  const int id = nextTouch++;
  began(toWindow(centreOf(containerOf(0))), id);
  frame();
  EXPECT_EQ(containerOf(0)->getNumberOfRunningActions(), 0);
  frames(70);
  ended(toWindow(centreOf(containerOf(0))), id);
  frame();
  EXPECT_EQ(bar->getMode(), PETabLayer::NORMAL);

  std::vector<PETabItem*> longPressed;
  bar->onReorderTabs = [](const std::vector<PETabItem*>&) {};
  hold(centreOf(containerOf(0)), 0.8f, nextTouch++);  // released early
  frames(30);
  EXPECT_EQ(bar->getMode(), PETabLayer::NORMAL);

  // The owner's long press replaces the edit mode.
  bar->onLongPressTab = [&longPressed](PETabItem* each) { longPressed.push_back(each); };
  longPress(1);
  EXPECT_EQ(longPressed, (std::vector<PETabItem*>{bar->tabs[1]}));
  EXPECT_EQ(bar->getMode(), PETabLayer::NORMAL);
  bar->onLongPressTab = nullptr;

  // A press that travelled more than 32 points on a scrolling strip is no long press.
  for (int i = 0; i < 9; ++i) bar->addTab(new TestItem(nextNumber++, &deleted));
  bar->reloadTabs();
  ASSERT_TRUE(bar->getStrip()->horizontalScrollEnabled);
  const Vec2 from = centreOf(containerOf(0));
  const int travelled = nextTouch++;
  began(toWindow(from), travelled);
  frame();
  moved(toWindow(from + Vec2(20, 0)), travelled);
  moved(toWindow(from + Vec2(38, 0)), travelled);
  frames(70);
  EXPECT_EQ(bar->getMode(), PETabLayer::NORMAL);
  ended(toWindow(from + Vec2(38, 0)), travelled);
  frames(60);

  longPress(0);
  EXPECT_EQ(bar->getMode(), PETabLayer::EDIT);
  EXPECT_FALSE(bar->getMarker()->isVisible());
}

TEST_F(TabLayerTest, InTheEditModeTabsJitterAndDragAfterSixteenPoints) {
  makeBar(PETabLayer::HORIZONTAL, 4);
  bar->onReorderTabs = [](const std::vector<PETabItem*>&) {};
  longPress(0);
  ASSERT_EQ(bar->getMode(), PETabLayer::EDIT);
  // Every tab sits within two points of its slot, whole points off.
  for (int f = 0; f < 12; ++f) {
    frame();
    for (size_t i = 0; i < 4; ++i) {
      const Vec2 p = containerOf(i)->getPosition();
      const float slot = static_cast<float>(i + 1) * t;
      EXPECT_LE(std::abs(p.x - slot), 2.0f);
      EXPECT_LE(std::abs(p.y), 2.0f);
      EXPECT_FLOAT_EQ(p.x, std::round(p.x));
    }
  }
  EXPECT_NE(containerOf(0)->getActionByTag(PETabLayer::kJitterActionTag), nullptr);
  screenshot("tab-bar-edit-mode");

  // Exactly sixteen points, or travel across the strip, starts no drag.
  for (const Vec2& by : {Vec2(16, 0), Vec2(0, -30)}) {
    const Vec2 from = centreOf(containerOf(2));
    const int id = nextTouch++;
    began(toWindow(from), id);
    frame();
    moved(toWindow(from + by), id);
    frame();
    EXPECT_LE(std::abs(containerOf(2)->getPositionX() - 3 * t), 2.0f);
    ended(toWindow(from + by), id);
    frames(5);
  }

  // Tab 3 dragged to the front: the others slide aside while the finger rests.
  const Vec2 from = centreOf(containerOf(2));
  const int id = nextTouch++;
  began(toWindow(from), id);
  frame();
  for (int i = 1; i <= 10; ++i) {
    moved(toWindow(from - Vec2(20.0f * i, 0)), id);
    frame();
  }
  moved(toWindow(from - Vec2(200, 0)), id);
  frames(20);
  EXPECT_LE(std::abs(containerOf(0)->getPositionX() - 2 * t), 2.0f);  // moved aside
  EXPECT_LE(std::abs(containerOf(1)->getPositionX() - 3 * t), 2.0f);
  screenshot("tab-bar-dragging");
  ended(toWindow(from - Vec2(200, 0)), id);
  frames(30);
  EXPECT_LE(std::abs(containerOf(2)->getPositionX() - t), 2.0f);  // dropped into the first slot
  EXPECT_NE(containerOf(2)->getActionByTag(PETabLayer::kJitterActionTag), nullptr);
}

TEST_F(TabLayerTest, TheOrderHandedOverIsTheOrderOnTheScreenAfterSeveralDrops) {
  makeBar(PETabLayer::HORIZONTAL, 4);
  std::vector<std::vector<int>> handed;
  bar->onReorderTabs = [this, &handed](const std::vector<PETabItem*>& items) {
    handed.push_back(order(items));
  };
  longPress(0);
  ASSERT_EQ(bar->getMode(), PETabLayer::EDIT);
  // Tab 1 to the end, then tab 4 between tab 2 and tab 3: the screen reads
  // 2 4 3 1 though tab 2 kept the tag of its old slot.
  drag(centreOf(containerOf(0)), Vec2(3 * t + 10, 0));
  drag(centreOf(containerOf(3)), Vec2(-1.5f * t, 0));
  std::vector<std::pair<float, int>> onScreen;
  for (engine::Node* container : bar->getTabContainers()) {
    onScreen.emplace_back(container->getPositionX(),
                          static_cast<TestItem*>(container->getUserData())->number);
  }
  std::sort(onScreen.begin(), onScreen.end());
  std::vector<int> screenOrder;
  for (const auto& [x, number] : onScreen) screenOrder.push_back(number);
  EXPECT_EQ(screenOrder, (std::vector<int>{2, 4, 3, 1}));

  // A touch on empty strip space past the add button ends the edit mode.
  touch(bar->getStrip()->innerNode->convertToWorldSpace(bar->getAddButton()->getPosition() + Vec2(t, 0)));
  EXPECT_EQ(bar->getMode(), PETabLayer::NORMAL);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], (std::vector<int>{2, 4, 3, 1}));
  EXPECT_EQ(order(bar->tabs), (std::vector<int>{2, 4, 3, 1}));
  EXPECT_TRUE(bar->getMarker()->isVisible());
  frames(2);
  screenshot("tab-bar-reordered");
}

TEST_F(TabLayerTest, DeleteBadgesOpenTheirMenuAndOnlyDeleteRemoves) {
  makeBar(PETabLayer::HORIZONTAL, 3);
  std::vector<PETabItem*> removed;
  bar->onRemoveTab = [&removed](PETabItem* each) { removed.push_back(each); };
  bar->onReorderTabs = [](const std::vector<PETabItem*>&) {};
  bar->reloadTabs();
  auto badgeOf = [this](size_t i) {
    return dynamic_cast<PEButton*>(containerOf(i)->getChildByTag(PETabLayer::kDeleteTag));
  };
  ASSERT_NE(badgeOf(0), nullptr);
  EXPECT_FALSE(badgeOf(0)->isVisible());
  EXPECT_FALSE(badgeOf(0)->isEnabled());
  longPress(1);
  ASSERT_EQ(bar->getMode(), PETabLayer::EDIT);
  frames(2);
  EXPECT_TRUE(badgeOf(1)->isVisible());
  EXPECT_TRUE(badgeOf(1)->isEnabled());
  screenshot("tab-bar-delete-badges");

  // Any other choice closes the menu without removing: here its close button.
  touch(badgeOf(1)->convertToWorldSpace(Vec2(0, 0)));  // the picture is centred on the origin
  frames(2);
  PEDialogBox* menu = latestBox();
  ASSERT_NE(menu, nullptr);
  screenshot("tab-bar-delete-menu");
  touchNode(menu->closeButton);
  frames(30);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  EXPECT_EQ(bar->tabs.size(), 3u);

  PETabItem* selected = bar->getSelectedTab();
  ASSERT_EQ(selected, bar->tabs[0]);
  touch(badgeOf(0)->convertToWorldSpace(Vec2(0, 0)));
  frames(2);
  engine::MenuItem* remove = findTagged<engine::MenuItem>(latestBox(), PETabLayer::kDeleteTag);
  ASSERT_NE(remove, nullptr);
  PEAudio::takeRequests();
  touch(remove->convertToWorldSpace(
      Vec2(remove->getContentSize().width / 2, remove->getContentSize().height / 2)));
  frames(2);
  EXPECT_EQ(removed, (std::vector<PETabItem*>{selected}));
  EXPECT_EQ(deleted, (std::vector<int>{1}));
  EXPECT_EQ(bar->tabs.size(), 2u);
  EXPECT_EQ(bar->getTabContainers().size(), 2u);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  bool broken = false;
  for (const auto& request : PEAudio::takeRequests())
    broken = broken || request.path.find("se/broken.m4a") != std::string::npos;
  EXPECT_TRUE(broken);
  // The deleted tab was the selected one: none is selected until the owner picks one.
  EXPECT_EQ(bar->getSelectedTab(), nullptr);
  EXPECT_EQ(bar->getMode(), PETabLayer::EDIT);

  // With a single tab left the menu is not offered.
  bar->removeTab(bar->tabs[0]);
  bar->reloadTabs();
  ASSERT_EQ(bar->tabs.size(), 1u);
  bar->setTabMode(PETabLayer::NORMAL);
  bar->setTabMode(PETabLayer::EDIT);
  frames(2);
  touch(badgeOf(0)->convertToWorldSpace(Vec2(0, 0)));
  frames(2);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
}

TEST_F(TabLayerTest, TheAddButtonMakesATabOrEndsTheEditMode) {
  makeBar(PETabLayer::HORIZONTAL, 2);
  std::vector<std::vector<int>> handed;
  bar->onReorderTabs = [this, &handed](const std::vector<PETabItem*>& items) {
    handed.push_back(order(items));
  };
  touchNode(bar->getAddButton());
  ASSERT_EQ(bar->tabs.size(), 3u);
  EXPECT_EQ(bar->getSelectedTab(), bar->tabs[2]);
  EXPECT_EQ(shown.back(), bar->tabs[2]);

  longPress(0);
  ASSERT_EQ(bar->getMode(), PETabLayer::EDIT);
  bar->setTabMode(PETabLayer::EDIT);  // again: logged, the jitter not restarted
  touchNode(bar->getAddButton());
  EXPECT_EQ(bar->getMode(), PETabLayer::NORMAL);
  EXPECT_EQ(bar->tabs.size(), 3u);  // no tab is made
  EXPECT_EQ(handed.size(), 1u);
  for (engine::Node* container : bar->getTabContainers()) {
    EXPECT_EQ(container->getActionByTag(PETabLayer::kJitterActionTag), nullptr);
  }
}

TEST_F(TabLayerTest, ItemsWithoutIconsTakeNoSlotAndNullItemsAddNothing) {
  screen = runMenuScreen();
  bar = PETabLayer::create(Size(800, 400), PETabLayer::HORIZONTAL, t);
  bar->setTabColor(engine::Color3B(220, 220, 220));
  bar->initAddButton([] { return nullptr; });
  auto* hidden = new TestItem(1, &deleted);
  hidden->hasIcon = false;
  bar->addTab(hidden);
  bar->addTab(new TestItem(2, &deleted));
  bar->addTab(bar->tabs[1]);  // already there: only selected
  EXPECT_EQ(bar->tabs.size(), 2u);
  EXPECT_EQ(bar->getSelectedTab(), bar->tabs[1]);
  bar->reloadTabs();
  screen->getRootLayer()->addChild(bar);
  frames(2);
  ASSERT_EQ(bar->getTabContainers().size(), 1u);
  EXPECT_FLOAT_EQ(bar->getTabContainers()[0]->getPositionX(), t);
  bar->addNewTab();
  EXPECT_EQ(bar->tabs.size(), 2u);
}

TEST_F(TabLayerTest, ABarWithoutItsOptionalPartsSkipsWhatIsMissing) {
  screen = runMenuScreen();
  // No colour, no add button, no tab: layout, a refresh and the edit mode's touch.
  bar = PETabLayer::create(Size(800, 400), PETabLayer::HORIZONTAL, t);
  ASSERT_NE(bar, nullptr);
  screen->getRootLayer()->addChild(bar);
  bar->layout(Size(700, 300));
  EXPECT_TRUE(bar->getStrip()->getPosition().equals(Vec2(0, 300 - t)));
  bar->refreshSelectedTabIcon();
  bar->setTabMode(PETabLayer::EDIT);
  touch(bar->convertToWorldSpace(Vec2(400, 300 - t / 2)));
  EXPECT_EQ(bar->getMode(), PETabLayer::EDIT);

  // A tab whose icon goes away keeps the old icon on refresh.
  auto* first = new TestItem(1, &deleted);
  bar->addTab(first);
  bar->reloadTabs();
  bar->layout(Size(800, 400));
  EXPECT_EQ(first->panel->resizes, 2);  // shown once, then laid out
  first->hasIcon = false;
  engine::Node* icon = containerOf(0)->getChildByTag(PETabLayer::kIconTag);
  bar->refreshSelectedTabIcon();
  EXPECT_EQ(containerOf(0)->getChildByTag(PETabLayer::kIconTag), icon);
  first->hasIcon = true;
  bar->refreshSelectedTabIcon();
  EXPECT_NE(containerOf(0)->getChildByTag(PETabLayer::kIconTag), icon);
  EXPECT_TRUE(containerOf(0)->getChildByTag(PETabLayer::kIconTag)->getPosition().equals(icon->getPosition()));
}

}  // namespace
}  // namespace uitest
