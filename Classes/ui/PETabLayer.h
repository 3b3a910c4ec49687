// A layer divided into a strip of square tabs and a content panel. Each tab
// stands for a PETabItem, which gives the tab's icon and the panel's content
// while the tab is selected. The strip scrolls when the tabs do not fit and
// ends with a "+" button that asks the owner for a new tab. A press held one
// second switches the bar into its edit mode: the tabs jitter, can be dragged
// along the strip and, when the owner removes tabs, carry delete badges; the
// "+" button or a touch on empty strip space ends the mode and hands the
// owner the new order. The strip lies along the top (horizontal) or down the
// left side (vertical). Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/2d/Layer.h"
#include "ui/PEButtonDelegate.h"
#include "ui/PEScrollingLayerDelegate.h"

namespace engine {
class LayerColor;
namespace ui {
class Scale9Sprite;
}  // namespace ui
}  // namespace engine
class PEButton;
class PEScrollingLayer;
class PETabItem;
class PEResizableLayer;

class PETabLayer : public engine::Layer, public PEButtonDelegate, public PEScrollingLayerDelegate {
 public:
  enum Orientation : int { HORIZONTAL = 0, VERTICAL = 1 };
  enum Mode : int { NORMAL = 0, EDIT = 1 };
  static constexpr int kIconTag = 1217;
  static constexpr int kDeleteTag = 1133;
  static constexpr int kJitterActionTag = 999;
  static constexpr int kTabZOrder = 100;

  // Null when the layer cannot be made. Autoreleased.
  static PETabLayer* create(const engine::Size& size, int orientation, float tabSize);
  ~PETabLayer() override;

  // The marker's and the panel's colour; makes the panel's background.
  void setTabColor(const engine::Color3B& color);
  // The space between a tab's edge and its icon (0.1 × the tab size at first).
  void setIconInset(float inset) { margin = inset; }
  void addTab(PETabItem* item);
  // Deletes the item. A removed selected tab leaves no tab selected.
  void removeTab(PETabItem* item);
  bool selectTab(PETabItem* item);
  // Marks the tab of the shown layer selected again, the marker on it, and
  // leaves the layer as it is: for a switch away from that layer that could
  // not be made (its changes could not be saved).
  void selectShownAgain();
  void initAddButton(const std::function<PETabItem*()>& onCreate);
  void reloadTabs();
  void refreshSelectedTabIcon();
  void layout(const engine::Size& size);
  void setTabMode(int newMode);
  void endEditMode();
  void addNewTab();
  void reorder(float duration, engine::Node* dragged);

  bool onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchEnded(PEScrollingLayer* layer, engine::Touch* touch) override;
  void onButtonTapped(PEButton* button) override;

  PETabItem* getSelectedTab() const { return selectedTab; }
  PEScrollingLayer* getStrip() const { return strip; }
  PEButton* getAddButton() const { return addButton; }
  engine::ui::Scale9Sprite* getMarker() const { return marker; }
  PEResizableLayer* getShownLayer() const { return shownLayer; }
  engine::LayerColor* getPanelLayer() const { return panelLayer; }
  int getMode() const { return mode; }
  float getTabSize() const { return tabSize; }
  // The space around each tab's icon; a tenth of the tab size unless set.
  void setMargin(float value) { margin = value; }
  float getMargin() const { return margin; }
  bool isReordering() const { return reordering; }
  // The panel's size and place beside the strip.
  engine::Size getPanelSize() const;
  engine::Vec2 getPanelPosition() const;
  // The strip's tab containers (the inner node's children that stand for an item).
  std::vector<engine::Node*> getTabContainers() const;

  std::vector<PETabItem*> tabs;
  std::function<void(PETabItem*)> onRemoveTab;
  std::function<void(PETabItem*)> onLongPressTab;
  std::function<bool(PETabItem*)> onSelectTab;
  std::function<void(const std::vector<PETabItem*>&)> onReorderTabs;
  std::function<void(PETabItem*)> onTabShown;

 protected:
  PETabLayer() = default;
  bool init(const engine::Size& size, int orientation, float tabSize);

 private:
  bool isHorizontal() const { return orientation == HORIZONTAL; }
  // The horizontal strip's scrolled area of that width.
  engine::Rect horizontalScrollRect(float width) const;
  void rebuildHorizontal(const engine::Size& stripSize);
  void rebuildVertical(const engine::Size& stripSize);
  engine::Node* addContainer(PETabItem* item, engine::Node* icon, const engine::Vec2& position);
  void showTabLayer(PETabItem* item);
  void checkLongPress(PETabItem* item);
  engine::Node* containerOf(const PETabItem* item) const;
  // Writes each shown tab's tag from its place along the strip now.
  void tagTabsInScreenOrder();

  PEButton* addButton = nullptr;
  PEScrollingLayer* strip = nullptr;
  PETabItem* selectedTab = nullptr;
  // The tab whose layer is shown.
  PETabItem* shownTab = nullptr;
  std::function<PETabItem*()> onCreateTab;
  engine::ui::Scale9Sprite* marker = nullptr;
  engine::Node* draggedTab = nullptr;
  engine::Node* touchedTab = nullptr;
  PEResizableLayer* shownLayer = nullptr;
  engine::LayerColor* panelLayer = nullptr;
  int mode = NORMAL;
  engine::Vec2 downPoint;
  engine::Vec2 dragPoint;
  engine::Vec2 startPoint;
  engine::Vec2 lastPoint;
  float tabSize = 0;
  float margin = 0;
  float hitScale = 0.8f;
  bool reordering = false;
  int orientation = HORIZONTAL;
};
