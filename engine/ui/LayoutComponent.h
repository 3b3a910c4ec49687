// Keeps a node's position and size absolute, as fractions of its parent, or
// bound to the parent's edges with margins, and applies them again on
// refreshLayout. Any node can carry one under the name "__ui_layout".
#pragma once

#include <cstdint>

#include "engine/2d/Component.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine::ui {

class LayoutComponent : public Component {
 public:
  static constexpr const char* kComponentName = "__ui_layout";

  // Fixed numbers with None as 0. The vertical values start from the bottom, as y grows upwards,
  // so Bottom shares 1 with Left and Top shares 2 with Right.
  enum class HorizontalEdge : int32_t { None = 0, Left = 1, Right = 2, Center = 3 };
  enum class VerticalEdge : int32_t { None = 0, Bottom = 1, Top = 2, Center = 3 };

  static LayoutComponent* create();
  // The node's component, made and added when it has none.
  static LayoutComponent* bindLayoutComponent(Node* node);

  bool init() override;

  const Vec2& getAnchorPosition() const;
  void setAnchorPosition(const Vec2& point);
  const Vec2& getPosition() const;
  void setPosition(const Vec2& position);
  const Size& getSize() const;
  void setSize(const Size& size);
  float getSizeWidth() const;
  void setSizeWidth(float width);
  float getSizeHeight() const;
  void setSizeHeight(float height);
  Node* getOwnerParent() const;

  HorizontalEdge getHorizontalEdge() const { return _horizontalEdge; }
  void setHorizontalEdge(HorizontalEdge edge);
  VerticalEdge getVerticalEdge() const { return _verticalEdge; }
  void setVerticalEdge(VerticalEdge edge);

  float getLeftMargin() const { return _leftMargin; }
  // Only stores the value, like the other three margin setters. Nothing moves here, so after
  // changing a margin on an edge-bound node, call refreshLayout to apply it.
  void setLeftMargin(float margin) { _leftMargin = margin; }
  float getRightMargin() const { return _rightMargin; }
  void setRightMargin(float margin) { _rightMargin = margin; }
  float getTopMargin() const { return _topMargin; }
  void setTopMargin(float margin) { _topMargin = margin; }
  float getBottomMargin() const { return _bottomMargin; }
  void setBottomMargin(float margin) { _bottomMargin = margin; }

  // Each axis has its own switch and its own fraction, so x can follow the parent while y stays
  // absolute. A fraction of 0.25 in a parent 400 wide stands for 100.
  bool isPositionPercentXEnabled() const { return _usingPositionPercentX; }
  void setPositionPercentXEnabled(bool enabled);
  float getPositionPercentX() const { return _positionPercentX; }
  void setPositionPercentX(float percent);
  bool isPositionPercentYEnabled() const { return _usingPositionPercentY; }
  void setPositionPercentYEnabled(bool enabled);
  float getPositionPercentY() const { return _positionPercentY; }
  void setPositionPercentY(float percent);

  bool isPercentWidthEnabled() const { return _usingPercentWidth; }
  void setPercentWidthEnabled(bool enabled);
  float getPercentWidth() const { return _percentWidth; }
  void setPercentWidth(float percent);
  bool isPercentHeightEnabled() const { return _usingPercentHeight; }
  void setPercentHeightEnabled(bool enabled);
  float getPercentHeight() const { return _percentHeight; }
  void setPercentHeight(float percent);
  // True only when both axes are on. With just the width as a fraction this returns false, so ask
  // the per-axis getters to tell that case from neither.
  bool getUsingPercentContentSize() const { return _usingPercentWidth && _usingPercentHeight; }
  void setUsingPercentContentSize(bool enabled);
  // Returns the stored fractions whether or not their switches are on, so a value read here is not
  // proof that it is in effect.
  Vec2 getPercentContentSize() const { return Vec2(_percentWidth, _percentHeight); }
  void setPercentContentSize(const Vec2& percent);

  bool isStretchWidthEnabled() const { return _usingStretchWidth; }
  void setStretchWidthEnabled(bool enabled);
  bool isStretchHeightEnabled() const { return _usingStretchHeight; }
  void setStretchHeightEnabled(bool enabled);

  // Like setActiveEnabled, this just records the flag and triggers no layout by itself.
  void setPercentOnlyEnabled(bool enabled) { _isPercentOnly = enabled; }
  void setActiveEnabled(bool enabled) { _actived = enabled; }
  void refreshLayout();

 protected:
  // Protected, so outside code gets instances through create() or bindLayoutComponent() and cannot
  // put one on the stack.
  LayoutComponent() = default;

  void refreshHorizontalMargin();
  void refreshVerticalMargin();

  HorizontalEdge _horizontalEdge = HorizontalEdge::None;
  VerticalEdge _verticalEdge = VerticalEdge::None;
  float _leftMargin = 0.0f;
  float _rightMargin = 0.0f;
  float _bottomMargin = 0.0f;
  float _topMargin = 0.0f;
  // The switch is kept apart from the number because 0 is a valid fraction: 0.0 with the switch on
  // means the parent's origin, not "unset".
  bool _usingPositionPercentX = false;
  float _positionPercentX = 0.0f;
  bool _usingPositionPercentY = false;
  float _positionPercentY = 0.0f;
  bool _usingStretchWidth = false;
  bool _usingStretchHeight = false;
  float _percentWidth = 0.0f;
  bool _usingPercentWidth = false;
  float _percentHeight = 0.0f;
  bool _usingPercentHeight = false;
  // A new component starts active, with no edges bound and no fractions or stretching in use.
  bool _actived = true;
  bool _isPercentOnly = false;
};

}  // namespace engine::ui
