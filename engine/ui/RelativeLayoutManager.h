// Places the children of a relative layout against the layout's edges or
// against named siblings, repeating passes so that a child placed against a
// sibling listed after it still finds the sibling placed.
#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/ui/LayoutManager.h"

namespace engine::ui {

class RelativeLayoutParameter;
class Widget;

class RelativeLayoutManager : public LayoutManager {
 public:
  static RelativeLayoutManager* create();
  void doLayout(LayoutProtocol* layout) override;

 private:
  RelativeLayoutManager() = default;

  void collectWidgets(LayoutProtocol* layout);
  // The sibling this widget is placed against, or null.
  Widget* getRelativeWidget(Widget* widget);
  // False when the widget must wait for its reference to be placed.
  bool calculateFinalPositionWithRelativeWidget(LayoutProtocol* layout);
  void calculateFinalPositionWithRelativeAlign();
  void releaseWidgets();

  int _unlayoutChildCount = 0;
  std::vector<Widget*> _widgetChildren;  // each retained for the pass
  Widget* _widget = nullptr;
  float _finalPositionX = 0.0f;
  float _finalPositionY = 0.0f;
  RelativeLayoutParameter* _relativeWidgetLP = nullptr;
};

}  // namespace engine::ui
