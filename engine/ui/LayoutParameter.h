// Per-child data that a layout container reads when it arranges its widget
// children: the margin here, the gravity or the alignment in the subclasses.
#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/Margin.h"

namespace engine::ui {

class LayoutParameter : public Ref {
 public:
  enum class Type : int32_t { NONE = 0, LINEAR = 1, RELATIVE = 2 };

  static LayoutParameter* create();

  ~LayoutParameter() override = default;

  // A new autoreleased parameter of the same class with the same values.
  LayoutParameter* clone();
  virtual LayoutParameter* createCloneInstance();
  virtual void copyProperties(LayoutParameter* model);

  void setMargin(const Margin& margin) { _margin = margin; }
  const Margin& getMargin() const { return _margin; }
  Type getLayoutType() const { return _layoutParameterType; }

 protected:
  LayoutParameter() = default;

  Margin _margin;
  Type _layoutParameterType = Type::NONE;
};

}  // namespace engine::ui
