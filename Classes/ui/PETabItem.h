// One tab of a tab bar: what the owner supplies for it. The tab bar asks the
// item for the icon shown in the tab and for the content layer shown in the
// panel while the tab is selected. An added item belongs to the tab bar,
// which deletes it.
#pragma once

namespace engine {
class Node;
class Size;
}  // namespace engine
class PEResizableLayer;

class PETabItem {
 public:
  virtual ~PETabItem() = default;
  // The panel's content while this tab is selected, or null to keep the one shown.
  virtual PEResizableLayer* getLayer(const engine::Size& panelSize) = 0;
  // The tab's icon, or null to leave the tab out of the strip.
  virtual engine::Node* getIcon(const engine::Size& iconSize) = 0;

  // The tab's position along the strip, written by the tab bar.
  int tag = 0;
};
