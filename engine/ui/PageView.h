// A list view whose items are pages as large as the view, in a row (or a
// column), snapped to the view's centre: a slow release snaps to the nearest
// page, a fast flick turns one page, and a turn is reported once the movement
// has ended. An optional indicator shows one dot per page. Created by name as
// "PageView".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/ListView.h"

namespace engine::ui {

class PageViewIndicator;

class PageView : public ListView {
 public:
  enum class EventType : int32_t { TURNING = 0 };
  using ccPageViewCallback = std::function<void(Ref*, EventType)>;

  static PageView* create();

  // ---- Overrides ----
  std::string getDescription() const override { return "PageView"; }
  bool init() override;
  void onSizeChanged() override;
  Widget* createCloneInstance() override;
  void copySpecialProperties(Widget* model) override;
  void doLayout() override;
  void setDirection(Direction direction) override;
  void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) override;
  void handlePress(Touch* touch) override;
  void handleRelease(Touch* touch) override;
  float getAutoScrollStopEpsilon() const override { return _autoScrollStopEpsilon; }
  void onItemListChanged() override;
  void remedyLayoutParameter(Widget* item) override;

  // ---- Pages ----
  void addPage(Widget* page) { pushBackCustomItem(page); }
  void insertPage(Widget* page, int index) { insertCustomItem(page, index); }
  void removePage(Widget* page) { removeItem(getIndex(page)); }
  void removePageAtIndex(ssize_t index) { removeItem(index); }
  void removeAllPages() { removeAllItems(); }
  ssize_t getCurrentPageIndex();
  void setCurrentPageIndex(ssize_t index);
  void scrollToPage(ssize_t index) { scrollToItem(index); }
  void scrollToPage(ssize_t index, float time) { scrollToItem(index, time); }
  void scrollToItem(ssize_t itemIndex);
  void scrollToItem(ssize_t itemIndex, float time);
  void setAutoScrollStopEpsilon(float epsilon) { _autoScrollStopEpsilon = epsilon; }
  using ListView::addEventListener;
  void addEventListener(const ccPageViewCallback& callback);

  // ---- Indicator ----
  void setIndicatorEnabled(bool enabled);
  bool getIndicatorEnabled() const { return _indicator != nullptr; }
  PageViewIndicator* getIndicator() const { return _indicator; }
  void setIndicatorPositionAsAnchorPoint(const Vec2& positionAsAnchorPoint);
  const Vec2& getIndicatorPositionAsAnchorPoint() const { return _indicatorPositionAsAnchorPoint; }
  void setIndicatorPosition(const Vec2& position);
  const Vec2& getIndicatorPosition() const;
  void setIndicatorSpaceBetweenIndexNodes(float space);
  float getIndicatorSpaceBetweenIndexNodes() const;
  void setIndicatorSelectedIndexColor(const Color3B& color);
  const Color3B& getIndicatorSelectedIndexColor() const;
  void setIndicatorIndexNodesColor(const Color3B& color);
  const Color3B& getIndicatorIndexNodesColor() const;
  void setIndicatorSelectedIndexOpacity(uint8_t opacity);
  uint8_t getIndicatorSelectedIndexOpacity() const;
  void setIndicatorIndexNodesOpacity(uint8_t opacity);
  uint8_t getIndicatorIndexNodesOpacity() const;
  void setIndicatorIndexNodesScale(float scale);
  float getIndicatorIndexNodesScale() const;
  void setIndicatorIndexNodesTexture(const std::string& texName, TextureResType texType = TextureResType::LOCAL);

 protected:
  PageView() = default;

  void refreshIndicatorPosition();
  void updateCurrentPage();
  // Reports a turn when the snapping movement ended on another page than the press.
  void pageTurningEvent();

  PageViewIndicator* _indicator = nullptr;  // a protected child
  Vec2 _indicatorPositionAsAnchorPoint{0.5f, 0.1f};
  ssize_t _currentPageIndex = -1;
  ccPageViewCallback _pageViewEventCallback;
  float _autoScrollStopEpsilon = 0.001f;
  ssize_t _previousPageIndex = -1;
  bool _isTouchBegin = false;
};

}  // namespace engine::ui
