// A scroll view whose widget children are items in one row or column, laid
// out by a linear layout with padding around the list, a margin between items
// and a gravity across it. Items come from a cloned model or are added,
// inserted and removed; a selected index follows taps on items. Magnetic
// scrolling ends flicks and releases with an item aligned to the start, end
// or centre of the view. Created by name as "ListView".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView : public ScrollView {
 public:
  enum class Gravity : int32_t {
    LEFT = 0,
    RIGHT = 1,
    CENTER_HORIZONTAL = 2,
    TOP = 3,
    BOTTOM = 4,
    CENTER_VERTICAL = 5,
  };
  enum class MagneticType : int32_t { NONE = 0, CENTER = 1, BOTH_END = 2, LEFT = 3, RIGHT = 4, TOP = 5, BOTTOM = 6 };
  enum class EventType : int32_t { ON_SELECTED_ITEM_START = 0, ON_SELECTED_ITEM_END = 1 };
  using ccListViewCallback = std::function<void(Ref*, EventType)>;

  static ListView* create();

  ~ListView() override;

  // ---- Node overrides ----
  std::string getDescription() const override { return "ListView"; }
  bool init() override;
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren() override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  // ---- Widget, layout and scroll view overrides ----
  void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
  void onSizeChanged() override;
  Widget* createCloneInstance() override;
  void copySpecialProperties(Widget* model) override;
  void copyClonedWidgetChildren(Widget* model) override;
  void requestDoLayout() override;
  void doLayout() override;
  void setDirection(Direction direction) override;
  void jumpToBottom() override;
  void jumpToTop() override;
  void jumpToLeft() override;
  void jumpToRight() override;
  void jumpToTopLeft() override;
  void jumpToTopRight() override;
  void jumpToBottomLeft() override;
  void jumpToBottomRight() override;
  void jumpToPercentVertical(float percent) override;
  void jumpToPercentHorizontal(float percent) override;
  void jumpToPercentBothDirection(const Vec2& percent) override;
  Vec2 getOutOfBoundaryAmount(const Vec2& addition) override;
  void startAttenuatedAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) override;
  void handleRelease(Touch* touch) override;

  // ---- Operations added by list views ----
  virtual void onItemListChanged();
  virtual void remedyLayoutParameter(Widget* item);

  // ---- Items ----
  void setItemModel(Widget* model);
  void pushBackDefaultItem();
  void insertDefaultItem(ssize_t index);
  void pushBackCustomItem(Widget* item);
  void insertCustomItem(Widget* item, ssize_t index);
  void removeItem(ssize_t index);
  void removeLastItem();
  void removeAllItems();
  Widget* getItem(ssize_t index) const;
  const std::vector<Widget*>& getItems() const { return _items; }
  ssize_t getIndex(Widget* item) const;

  // ---- Arrangement ----
  void setGravity(Gravity gravity);
  Gravity getGravity() const { return _gravity; }
  void setMagneticType(MagneticType type);
  MagneticType getMagneticType() const { return _magneticType; }
  // The limits change with the flag, so the cached overshoot is computed again.
  void setMagneticAllowedOutOfBoundary(bool allowed) {
    _magneticAllowedOutOfBoundary = allowed;
    _outOfBoundaryAmountDirty = true;
  }
  bool getMagneticAllowedOutOfBoundary() const { return _magneticAllowedOutOfBoundary; }
  void setItemsMargin(float margin);
  float getItemsMargin() const { return _itemsMargin; }
  void setPadding(float left, float top, float right, float bottom);
  void setLeftPadding(float padding);
  void setTopPadding(float padding);
  void setRightPadding(float padding);
  void setBottomPadding(float padding);
  float getLeftPadding() const { return _leftPadding; }
  float getTopPadding() const { return _topPadding; }
  float getRightPadding() const { return _rightPadding; }
  float getBottomPadding() const { return _bottomPadding; }
  void setScrollDuration(float seconds);
  float getScrollDuration() const { return _scrollTime; }

  // ---- Items by place ----
  Widget* getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const;
  Widget* getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const;
  Widget* getCenterItemInCurrentView() const;
  Widget* getLeftmostItemInCurrentView() const;
  Widget* getRightmostItemInCurrentView() const;
  Widget* getTopmostItemInCurrentView() const;
  Widget* getBottommostItemInCurrentView() const;
  void jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
  void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
  void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                    float timeInSec);

  // ---- Selection ----
  ssize_t getCurSelectedIndex() const { return _curSelectedIndex; }
  void setCurSelectedIndex(int itemIndex);
  using ScrollView::addEventListener;
  void addEventListener(const ccListViewCallback& callback) { _listViewEventCallback = callback; }

 protected:
  ListView();

  // Widget children become items at the end of the list.
  void appendItem(Node* child);
  void updateInnerContainerSize();
  void startMagneticScroll();
  void selectedItemEvent(TouchEventType event);
  Vec2 calculateItemDestination(const Vec2& positionRatioInView, Widget* item, const Vec2& itemAnchorPoint) const;
  static Vec2 anchorOf(MagneticType type);
  static Vec2 itemPosition(const Widget* item, const Vec2& anchor);
  Vec2 viewPointUnderRatio(const Vec2& ratio) const;

  Widget* _model = nullptr;      // retained
  std::vector<Widget*> _items;  // each retained
  Gravity _gravity = Gravity::CENTER_VERTICAL;
  MagneticType _magneticType = MagneticType::NONE;
  bool _magneticAllowedOutOfBoundary = true;
  float _itemsMargin = 0.0f;
  float _leftPadding = 0.0f;
  float _topPadding = 0.0f;
  float _rightPadding = 0.0f;
  float _bottomPadding = 0.0f;
  float _scrollTime = 1.0f;
  ssize_t _curSelectedIndex = -1;
  bool _innerContainerDoLayoutDirty = true;
  ccListViewCallback _listViewEventCallback;
};

}  // namespace engine::ui
