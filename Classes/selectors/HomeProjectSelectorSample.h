// The project list of named content lists (stand-in): the lists of courses,
// quests, samples and school subjects.
#pragma once

#include <string>
#include <vector>

#include "selectors/HomeProjectSelector.h"

class HomeProjectSelectorSample {
 public:
  static HomeProjectSelector* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                     const engine::Size& size,
                                     const std::vector<std::string>& selectorNames) {
    return HomeProjectSelector::create(rootLayer, parentLayer, size, selectorNames);
  }
};
