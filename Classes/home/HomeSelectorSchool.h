// The school subjects grid: one card per school-subject list of the
// catalogue, in its order, opening and offering its menu as a sample card.
#pragma once

#include "home/HomeSelector.h"

class HomeSelectorSchool : public HomeSelector {
 public:
  // Added to the parent layer, autoreleased; null when init fails.
  static HomeSelectorSchool* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                    const engine::Size& size);

  HomeSelectorSchool(engine::Layer* rootLayer, engine::Layer* parentLayer)
      : HomeSelector(rootLayer, parentLayer) {}

  bool init(const engine::Size& size) override;
  using HomeSelector::init;
};
