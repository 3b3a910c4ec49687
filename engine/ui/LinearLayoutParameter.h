// The parameter of a child of a vertical or horizontal layout: its margin and
// the side of the cross axis it leans to.
#pragma once

#include "engine/ui/LayoutParameter.h"

namespace engine::ui {

class LinearLayoutParameter : public LayoutParameter {
 public:
  enum class LinearGravity : int32_t {
    NONE = 0,
    LEFT = 1,
    TOP = 2,
    RIGHT = 3,
    BOTTOM = 4,
    CENTER_VERTICAL = 5,
    CENTER_HORIZONTAL = 6,
  };

  static LinearLayoutParameter* create();

  LayoutParameter* createCloneInstance() override;
  void copyProperties(LayoutParameter* model) override;

  void setGravity(LinearGravity gravity) { _linearGravity = gravity; }
  LinearGravity getGravity() const { return _linearGravity; }

 protected:
  LinearLayoutParameter() { _layoutParameterType = Type::LINEAR; }

  LinearGravity _linearGravity = LinearGravity::NONE;
};

}  // namespace engine::ui
