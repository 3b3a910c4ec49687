// What a layout manager asks of each element it arranges.
#pragma once

namespace engine::ui {

class LayoutParameter;

class LayoutParameterProtocol {
 public:
  virtual ~LayoutParameterProtocol() = default;
  // The element's parameter of its current layout type; null when it has none.
  virtual LayoutParameter* getLayoutParameter() const = 0;
};

}  // namespace engine::ui
