// The courses grid: one card per course of the catalogue with its colour,
// icon, mascot face, the stars collected of those it asks for and, once they
// are all collected, its medal. A tap opens the course's projects; a right
// click or a held press offers "Complete" and "Restore".
#pragma once

#include "home/HomeSelector.h"

struct SelectorInfo;

class HomeSelectorCourse : public HomeSelector {
 public:
  static constexpr float kCardHeight = 150.0f;

  // Added to the parent layer, autoreleased; null when init fails.
  static HomeSelectorCourse* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                    const engine::Size& size);

  HomeSelectorCourse(engine::Layer* rootLayer, engine::Layer* parentLayer)
      : HomeSelector(rootLayer, parentLayer) {}

  bool init(const engine::Size& size) override;
  using HomeSelector::init;

  // One course's card, as the grid shows it.
  static engine::Node* createCard(const SelectorInfo& course, int collected);
};
