// Small helpers the widgets share: searches of widget trees, UTF-8 cutting,
// cap-inset clamping, window rectangles and the layout-component pass.
#pragma once

#include <string>

#include "engine/math/Rect.h"

namespace engine {

class Node;

namespace ui {

class Widget;

class Helper {
 public:
  // Depth first in child order through widget children only; null for a
  // null root or no match.
  static Widget* seekWidgetByTag(Widget* root, int tag);
  static Widget* seekWidgetByName(Widget* root, const std::string& name);
  static Widget* seekActionWidgetByActionTag(Widget* root, int tag);

  // At most `length` characters from character `start`; empty when start is
  // past the end or the text is not valid UTF-8.
  static std::string getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                              std::string::size_type length);

  // While off, doLayout does nothing.
  static void changeLayoutSystemActiveState(bool active);
  // Refreshes the layout component of every child of the node that has one.
  static void doLayout(Node* rootNode);

  // Insets wider or taller than the texture collapse to a one-point centre.
  static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);

  // The node's rectangle in window coordinates, origin at the window's top left.
  static Rect convertBoundingBoxToScreen(Node* node);

 private:
  static bool s_layoutSystemActive;
};

}  // namespace ui
}  // namespace engine
