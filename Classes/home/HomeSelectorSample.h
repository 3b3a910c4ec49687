// The samples grid: one card per sample list and, when special content is
// allowed, per special-content list (with its badge), in the catalogue's
// order, and one "School" card, at the first school-subject list, that leads
// to the school subjects. A tap opens a list's projects; a right click or a
// held press offers "Restore" (and "Complete" to developers).
#pragma once

#include <string>

#include "home/HomeSelector.h"

struct SelectorInfo;

class HomeSelectorSample : public HomeSelector {
 public:
  static constexpr float kCardHeight = 150.0f;

  // Added to the parent layer, autoreleased; null when init fails.
  static HomeSelectorSample* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                    const engine::Size& size);

  HomeSelectorSample(engine::Layer* rootLayer, engine::Layer* parentLayer)
      : HomeSelector(rootLayer, parentLayer) {}

  bool init(const engine::Size& size) override;
  using HomeSelector::init;

  // One card: the title on the band, the icon (left out when the image is
  // missing), the medal and the "Special content" badge when asked.
  static PEButton* createItem(const std::string& title, const std::string& iconName, bool medal,
                              bool special);
  // A list's card on the grid, opening the list on a tap and showing the
  // list's menu on a right click or a held press.
  static PEButton* createCategoryItem(HomeSelector* grid, const SelectorInfo& category, bool special);
};
