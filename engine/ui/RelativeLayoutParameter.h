// The parameter of a child of a relative layout: where it goes, against the
// parent or against a named sibling, and the name its siblings know it by.
#pragma once

#include <string>

#include "engine/ui/LayoutParameter.h"

namespace engine::ui {

class RelativeLayoutParameter : public LayoutParameter {
 public:
  enum class RelativeAlign : int32_t {
    NONE = 0,
    PARENT_TOP_LEFT = 1,
    PARENT_TOP_CENTER_HORIZONTAL = 2,
    PARENT_TOP_RIGHT = 3,
    PARENT_LEFT_CENTER_VERTICAL = 4,
    CENTER_IN_PARENT = 5,
    PARENT_RIGHT_CENTER_VERTICAL = 6,
    PARENT_LEFT_BOTTOM = 7,
    PARENT_BOTTOM_CENTER_HORIZONTAL = 8,
    PARENT_RIGHT_BOTTOM = 9,
    LOCATION_ABOVE_LEFTALIGN = 10,
    LOCATION_ABOVE_CENTER = 11,
    LOCATION_ABOVE_RIGHTALIGN = 12,
    LOCATION_LEFT_OF_TOPALIGN = 13,
    LOCATION_LEFT_OF_CENTER = 14,
    LOCATION_LEFT_OF_BOTTOMALIGN = 15,
    LOCATION_RIGHT_OF_TOPALIGN = 16,
    LOCATION_RIGHT_OF_CENTER = 17,
    LOCATION_RIGHT_OF_BOTTOMALIGN = 18,
    LOCATION_BELOW_LEFTALIGN = 19,
    LOCATION_BELOW_CENTER = 20,
    LOCATION_BELOW_RIGHTALIGN = 21,
  };

  static RelativeLayoutParameter* create();

  LayoutParameter* createCloneInstance() override;
  void copyProperties(LayoutParameter* model) override;

  void setAlign(RelativeAlign align) { _relativeAlign = align; }
  RelativeAlign getAlign() const { return _relativeAlign; }
  void setRelativeToWidgetName(const std::string& name) { _relativeWidgetName = name; }
  const std::string& getRelativeToWidgetName() const { return _relativeWidgetName; }
  void setRelativeName(const std::string& name) { _relativeLayoutName = name; }
  const std::string& getRelativeName() const { return _relativeLayoutName; }

  // Set by the relative arrangement once it has placed the widget in its pass.
  void setPut(bool put) { _put = put; }
  bool isPut() const { return _put; }

 protected:
  RelativeLayoutParameter() { _layoutParameterType = Type::RELATIVE; }

  RelativeAlign _relativeAlign = RelativeAlign::NONE;
  std::string _relativeWidgetName;
  std::string _relativeLayoutName;
  bool _put = false;
};

}  // namespace engine::ui
