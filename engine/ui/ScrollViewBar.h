// The thin rounded bar a scroll view shows along its right edge (vertical) or
// bottom edge (horizontal). Its length shows the visible share of the
// content, its place where the visible part lies; it shrinks fast while the
// content is pulled past an edge, shows at each movement and fades out soon
// after unless a finger is down. Its pictures are built into the program.
#pragma once

#include <cstdint>

#include "engine/2d/ProtectedNode.h"
#include "engine/ui/ScrollView.h"

namespace engine {

class Sprite;

namespace ui {

class ScrollViewBar : public ProtectedNode {
 public:
  static ScrollViewBar* create(ScrollView* parent, ScrollView::Direction direction);

  // ---- Node overrides ----
  bool init() override;
  void onEnter() override;
  void update(float deltaTime) override;
  // Stores the opacity shown while the bar is visible; what shows changes at
  // the next movement or fade step.
  void setOpacity(uint8_t opacity) override { _opacity = opacity; }
  uint8_t getOpacity() const override { return _opacity; }

  // ---- Operations added by the bar ----
  virtual void onScrolled(const Vec2& outOfBoundary);

  void setPositionFromCorner(const Vec2& positionFromCorner);
  Vec2 getPositionFromCorner() const;
  void setWidth(float width);
  float getWidth() const;
  void setAutoHideEnabled(bool autoHideEnabled);
  bool isAutoHideEnabled() const { return _autoHideEnabled; }
  void setAutoHideTime(float autoHideTime) { _autoHideTime = autoHideTime; }
  float getAutoHideTime() const { return _autoHideTime; }
  void onTouchBegan();
  void onTouchEnded();

  // The length of the bar's straight part, in the bar's own units.
  float getLength() const { return _length; }
  float getAutoHideRemainingTime() const { return _autoHideRemainingTime; }

 protected:
  ScrollViewBar(ScrollView* parent, ScrollView::Direction direction);

  void setLength(float length);
  // The shown opacity, below the stored one.
  void showOpacity(uint8_t opacity) { ProtectedNode::setOpacity(opacity); }

  ScrollView* _parent;  // not retained: the view owns the bar
  ScrollView::Direction _direction;
  Sprite* _upperHalfCircle = nullptr;
  Sprite* _lowerHalfCircle = nullptr;
  Sprite* _body = nullptr;
  uint8_t _opacity = 102;
  float _marginFromBoundary = 20.0f;
  float _marginForLength = 20.0f;
  bool _touching = false;
  bool _autoHideEnabled = true;
  float _autoHideTime = 0.2f;
  float _autoHideRemainingTime = 0.0f;
  float _length = 0.0f;
};

}  // namespace ui
}  // namespace engine
