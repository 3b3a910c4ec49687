// The quests grid: numbered star cards in the order of the catalogue. A quest
// whose required lists lack their stars is locked for a student: its card is
// dimmed, shows a padlock instead of its number and opens nothing. The grid
// remembers where it was scrolled when a quest was opened. Without any quest
// in the catalogue a note in its middle says so, instead of an empty grid.
#pragma once

#include <vector>

#include "home/HomeSelector.h"
#include "settings/SelectorInfo.h"

class PEUser;
namespace engine {
class Label;
}  // namespace engine

class HomeSelectorQuest : public HomeSelector {
 public:
  static constexpr float kCardHeight = 170.0f;
  // Room below the rows once there is more than one row.
  static constexpr float kExtraScroll = 50.0f;

  // Added to the parent layer, autoreleased; null when init fails.
  static HomeSelectorQuest* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                   const engine::Size& size, PEProjectSelectorType type,
                                   const std::string& name);

  HomeSelectorQuest(engine::Layer* rootLayer, engine::Layer* parentLayer)
      : HomeSelector(rootLayer, parentLayer) {}

  bool init(const engine::Size& size, PEProjectSelectorType type, const std::string& name);
  using HomeSelector::init;
  float getItemOffset() override;
  void resize(const engine::Size& size) override;
  // Stores the container's position for the user and the grid's kind.
  virtual void saveScrollOffset();
  // Builds every card again from the quests.
  void load();

  // Whether the user must first collect the stars of a required list.
  static bool isLocked(const SelectorInfo& quest, const PEUser* user);
  // One quest's card with its number.
  static engine::Node* createCard(const SelectorInfo& quest, int number, bool locked, int collected);

  PEProjectSelectorType getSelectorType() const { return selectorType; }
  const std::vector<SelectorInfo>& getQuests() const { return quests; }
  // The note shown while there is no quest; null otherwise.
  engine::Label* getEmptyNote() const { return emptyNote_; }

 private:
  PEButton* createButton(const SelectorInfo& quest, int number, bool locked);
  void placeEmptyNote();

  PEProjectSelectorType selectorType = QUEST;
  std::vector<SelectorInfo> quests;
  engine::Label* emptyNote_ = nullptr;
};
