// The projects of named content lists, as the course, quest and sample
// screens show them: each tile with the project's picture, its author, its
// name, its stars when the list counts stars, and a settings button that
// opens the project's menu.
#pragma once

#include <string>
#include <vector>

#include "selectors/HomeProjectSelector.h"

class HomeProjectSelectorSample : public HomeProjectSelector {
 public:
  static constexpr float kTileWidth = 170.0f;
  static constexpr float kTileHeight = 150.0f;
  // A tile naming its author is this much taller.
  static constexpr float kTileHeightWithAuthor = 170.0f;

  // Added to the parent layer, autoreleased; null when init fails.
  static HomeProjectSelectorSample* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                           const engine::Size& size, const std::vector<std::string>& selectorNames);

  engine::Node* createProjectNode(PEProjectRef* project) override;

 protected:
  using HomeProjectSelector::HomeProjectSelector;

 private:
  // The star row of a list that counts stars: three slots, the first `star`
  // of them showing the list's star icon, the others a grey dot.
  static engine::Node* createStarBand(PEProjectRef* project, float width);
};
