/*
 * Computes positions for the widgets of a layout from their relative parameters. A run collects
 * the widgets, sweeps over them as many times as there are widgets, and releases them at the end.
 * For each widget a base position is found from the parent's or a sibling's edges, then shifted by
 * margins, then applied. The steps hand data to each other through members that hold the current
 * widget, its position and its reference's parameter, so a manager works on one layout at a time.
 * The put flag on each parameter tells which widgets are done and makes dependent ones wait.
 */
#include "engine/ui/RelativeLayoutManager.h"

#include <new>

#include "engine/ui/LayoutProtocol.h"
#include "engine/ui/RelativeLayoutParameter.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

using Align = RelativeLayoutParameter::RelativeAlign;

RelativeLayoutManager* RelativeLayoutManager::create() {
  auto* made = new (std::nothrow) RelativeLayoutManager();
  if (made != nullptr) made->autorelease();
  return made;
}

// Elements that are not widgets are skipped. The put flags left by an earlier run are cleared
// here, or the widgets would count as placed already and keep their old positions.
void RelativeLayoutManager::collectWidgets(LayoutProtocol* layout) {
  for (Node* node : layout->getLayoutElements()) {
    auto* child = dynamic_cast<Widget*>(node);
    if (child == nullptr) continue;
    if (auto* parameter = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter()))
      parameter->setPut(false);
    // Keeps the pointers in the list valid until releaseWidgets().
    child->retain();
    _widgetChildren.push_back(child);
  }
  _unlayoutChildCount = static_cast<int>(_widgetChildren.size());
}

void RelativeLayoutManager::releaseWidgets() {
  for (Widget* child : _widgetChildren) child->release();
  _widgetChildren.clear();
}

// Looks the name up among the collected siblings, where the first match wins. The widget must have
// a relative parameter, which doLayout() checks beforehand.
Widget* RelativeLayoutManager::getRelativeWidget(Widget* widget) {
  // Cleared first so that a widget without a reference does not see the parameter found for the
  // previous one.
  _relativeWidgetLP = nullptr;
  auto* parameter = dynamic_cast<RelativeLayoutParameter*>(widget->getLayoutParameter());
  const std::string& relativeName = parameter->getRelativeToWidgetName();
  if (relativeName.empty()) return nullptr;
  for (Widget* sibling : _widgetChildren) {
    auto* siblingParameter = dynamic_cast<RelativeLayoutParameter*>(sibling->getLayoutParameter());
    if (siblingParameter != nullptr && siblingParameter->getRelativeName() == relativeName) {
      _relativeWidgetLP = siblingParameter;
      return sibling;
    }
  }
  return nullptr;
}

// A position is that of the anchor point, so each formula takes an edge and adds the part of the
// widget lying between that edge and its anchor.
bool RelativeLayoutManager::calculateFinalPositionWithRelativeWidget(LayoutProtocol* layout) {
  const Vec2 anchor = _widget->getAnchorPoint();
  // The bounding box is used so that a scaled widget is placed by the size it takes up in the
  // parent.
  const Size size = _widget->getBoundingBox().size;
  const float w = size.width;
  const float h = size.height;
  const Size layoutSize = layout->getLayoutContentSize();
  const float W = layoutSize.width;
  const float H = layoutSize.height;
  auto* parameter = dynamic_cast<RelativeLayoutParameter*>(_widget->getLayoutParameter());
  Widget* relative = getRelativeWidget(_widget);
  const Align align = parameter->getAlign();

  _finalPositionX = 0.0f;
  _finalPositionY = 0.0f;
  const int alignValue = static_cast<int>(align);
  // Depends on the numeric order of the enum: 0 to 9 refer to the parent, and higher values to a
  // sibling.
  if (alignValue <= static_cast<int>(Align::PARENT_RIGHT_BOTTOM)) {
    // Against the parent: columns left, centre, right and rows top, middle, bottom.
    const float left = anchor.x * w;
    // In a layout 300 wide, a widget 100 wide with anchor x 0 gets 0 for left, 100 for centre and
    // 200 for right.
    const float centerX = W / 2.0f - w * (0.5f - anchor.x);
    const float right = W - (1.0f - anchor.x) * w;
    const float top = H - (1.0f - anchor.y) * h;
    const float middle = H / 2.0f - h * (0.5f - anchor.y);
    const float bottom = anchor.y * h;
    // Indexed by the alignment value, so the entries must keep the order of the enum. The first
    // two are equal because no alignment means top left.
    static constexpr struct {
      int column;  // 0 left, 1 centre, 2 right
      int row;     // 0 top, 1 middle, 2 bottom
    } kCells[] = {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    const auto& cell = kCells[alignValue];
    _finalPositionX = cell.column == 0 ? left : cell.column == 1 ? centerX : right;
    _finalPositionY = cell.row == 0 ? top : cell.row == 1 ? middle : bottom;
    return true;
  }

  // With no sibling of that name the base position stays at (0, 0) and only the margins move it.
  // Reporting success lets the widget be marked as placed.
  if (relative == nullptr) return true;
  // The sibling's edges are not final yet, so the widget is left for a later sweep.
  if (_relativeWidgetLP != nullptr && !_relativeWidgetLP->isPut()) return false;
  const float rLeft = relative->getLeftBoundary();
  const float rRight = relative->getRightBoundary();
  const float rTop = relative->getTopBoundary();
  const float rBottom = relative->getBottomBoundary();
  const Size rSize = relative->getBoundingBox().size;
  // Above and right of start from the far edges of the sibling, left of and below from its near
  // ones. With the sibling's left edge at 120, a widget 40 wide and anchor x 0.5, left of gives x
  // 100, and the widget spans 80 to 120.
  switch (align) {
    case Align::LOCATION_ABOVE_LEFTALIGN:
      _finalPositionX = rLeft + anchor.x * w;
      _finalPositionY = rTop + anchor.y * h;
      break;
    case Align::LOCATION_ABOVE_CENTER:
      // Puts the two centres in line, then corrects for the anchor. A sibling from 100 to 200 and
      // a widget 40 wide with anchor x 0.5 give 100 + 50 + 20 - 20 = 150.
      _finalPositionX = rLeft + rSize.width / 2.0f + anchor.x * w - w / 2.0f;
      _finalPositionY = rTop + anchor.y * h;
      break;
    case Align::LOCATION_ABOVE_RIGHTALIGN:
      _finalPositionX = rRight - (1.0f - anchor.x) * w;
      _finalPositionY = rTop + anchor.y * h;
      break;
    case Align::LOCATION_LEFT_OF_TOPALIGN:
      _finalPositionX = rLeft - (1.0f - anchor.x) * w;
      _finalPositionY = rTop - (1.0f - anchor.y) * h;
      break;
    case Align::LOCATION_LEFT_OF_CENTER:
      _finalPositionX = rLeft - (1.0f - anchor.x) * w;
      _finalPositionY = rBottom + rSize.height / 2.0f + anchor.y * h - h / 2.0f;
      break;
    case Align::LOCATION_LEFT_OF_BOTTOMALIGN:
      _finalPositionX = rLeft - (1.0f - anchor.x) * w;
      _finalPositionY = rBottom + anchor.y * h;
      break;
    case Align::LOCATION_RIGHT_OF_TOPALIGN:
      _finalPositionX = rRight + anchor.x * w;
      _finalPositionY = rTop - (1.0f - anchor.y) * h;
      break;
    case Align::LOCATION_RIGHT_OF_CENTER:
      _finalPositionX = rRight + anchor.x * w;
      _finalPositionY = rBottom + rSize.height / 2.0f + anchor.y * h - h / 2.0f;
      break;
    case Align::LOCATION_RIGHT_OF_BOTTOMALIGN:
      _finalPositionX = rRight + anchor.x * w;
      _finalPositionY = rBottom + anchor.y * h;
      break;
    case Align::LOCATION_BELOW_LEFTALIGN:
      _finalPositionX = rLeft + anchor.x * w;
      _finalPositionY = rBottom - (1.0f - anchor.y) * h;
      break;
    case Align::LOCATION_BELOW_CENTER:
      _finalPositionX = rLeft + rSize.width / 2.0f + anchor.x * w - w / 2.0f;
      _finalPositionY = rBottom - (1.0f - anchor.y) * h;
      break;
    case Align::LOCATION_BELOW_RIGHTALIGN:
      _finalPositionX = rRight - (1.0f - anchor.x) * w;
      _finalPositionY = rBottom - (1.0f - anchor.y) * h;
      break;
    default:
      break;
  }
  return true;
}

// Adds the margins to the base position, so it must run after that has been computed. Margins push
// the widget away from the edge it is aligned to, and centred axes ignore them.
void RelativeLayoutManager::calculateFinalPositionWithRelativeAlign() {
  auto* parameter = dynamic_cast<RelativeLayoutParameter*>(_widget->getLayoutParameter());
  const Margin& margin = parameter->getMargin();
  // Which margins move the widget, by alignment: +1 adds, -1 subtracts, 0 ignores.
  struct Shift {
    int left;    // x += left margin
    int right;   // x -= right margin
    int top;     // y -= top margin
    int bottom;  // y += bottom margin
  };
  // Indexed by the alignment value; a new enum entry needs a row at the same place.
  static constexpr Shift kShifts[] = {
      {1, 0, 1, 0},  // 0 none
      {1, 0, 1, 0},  // 1 parent top left
      {0, 0, 1, 0},  // 2 parent top centre
      {0, 1, 1, 0},  // 3 parent top right
      {1, 0, 0, 0},  // 4 parent left middle
      {0, 0, 0, 0},  // 5 centre
      {0, 1, 0, 0},  // 6 parent right middle
      {1, 0, 0, 1},  // 7 parent left bottom
      {0, 0, 0, 1},  // 8 parent bottom centre
      {0, 1, 0, 1},  // 9 parent right bottom
      {1, 0, 0, 1},  // 10 above, left-aligned
      {0, 0, 0, 1},  // 11 above, centred
      {0, 1, 0, 1},  // 12 above, right-aligned
      {0, 1, 1, 0},  // 13 left of, top-aligned
      {0, 1, 0, 0},  // 14 left of, centred
      {0, 1, 0, 1},  // 15 left of, bottom-aligned
      {1, 0, 1, 0},  // 16 right of, top-aligned
      {1, 0, 0, 0},  // 17 right of, centred
      {1, 0, 0, 1},  // 18 right of, bottom-aligned
      {1, 0, 1, 0},  // 19 below, left-aligned
      {0, 0, 1, 0},  // 20 below, centred
      {0, 1, 1, 0},  // 21 below, right-aligned
  };
  const Shift& shift = kShifts[static_cast<int>(parameter->getAlign())];
  // For parent right bottom, a right margin of 10 and a bottom margin of 5 turn (250, 20) into
  // (240, 25).
  _finalPositionX += static_cast<float>(shift.left) * margin.left - static_cast<float>(shift.right) * margin.right;
  _finalPositionY += static_cast<float>(shift.bottom) * margin.bottom - static_cast<float>(shift.top) * margin.top;
}

void RelativeLayoutManager::doLayout(LayoutProtocol* layout) {
  collectWidgets(layout);
  // The number of sweeps equals the number of widgets. If A refers to B and B to C, listed in that
  // order, the first sweep places C, the second B and the third A.
  while (_unlayoutChildCount > 0) {
    for (Widget* child : _widgetChildren) {
      _widget = child;
      auto* parameter = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter());
      if (parameter == nullptr || parameter->isPut()) continue;
      if (!calculateFinalPositionWithRelativeWidget(layout)) continue;
      calculateFinalPositionWithRelativeAlign();
      child->setPosition(Vec2(_finalPositionX, _finalPositionY));
      parameter->setPut(true);
    }
    // Counts sweeps and not placed widgets, so the loop also ends when widgets refer to each other
    // in a circle; those keep their old positions.
    --_unlayoutChildCount;
  }
  releaseWidgets();
}

}  // namespace engine::ui
