// The recommended projects (stand-in): the list of the first recommendation
// tab the configuration names.
#pragma once

#include "selectors/HomeProjectSelector.h"
#include "settings/Settings.h"

class HomeProjectSelectorRecommend {
 public:
  static HomeProjectSelector* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                     const engine::Size& size) {
    return HomeProjectSelector::create(rootLayer, parentLayer, size,
                                       {Settings::getInstance()->getRecommendTab(0).name});
  }
};
