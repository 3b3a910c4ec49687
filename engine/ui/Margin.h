// The space a layout keeps around one of its children, in points.
#pragma once

namespace engine::ui {

class Margin {
 public:
  Margin() = default;
  Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

  void setMargin(float l, float t, float r, float b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  bool equals(const Margin& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  bool operator==(const Margin& other) const { return equals(other); }

  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  static const Margin ZERO;
};

inline const Margin Margin::ZERO{};

}  // namespace engine::ui
