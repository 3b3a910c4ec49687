// The recommendations the home menu shows in a dialog: at most three content
// projects the child has not started yet, from the content lists unlocked
// for the child's day count and not yet completed; when there is none, the
// two starter templates. A starter is copied into the own works and the copy
// opened.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "selectors/HomeProjectSelector.h"
#include "settings/SelectorInfo.h"

class HomeProjectSelectorRecommend : public HomeProjectSelector {
 public:
  static constexpr size_t kMostTiles = 3;
  // Offered, in this order, when nothing is to be recommended.
  static constexpr int kStarterIds[] = {10000302, 10000300};
  static constexpr float kTileWidth = 170.0f;
  static constexpr float kTileHeight = 150.0f;
  // The coloured header above the picture.
  static constexpr float kHeaderHeight = 40.0f;
  // The header is centred on the tile's top edge, so half of it rises above
  // the tile; each row of tiles sits this much lower than the grid puts it,
  // keeping the header inside the list and clear of the row above.
  static constexpr float kHeaderOverhang = kHeaderHeight / 2;

  // Added to the parent layer, autoreleased; null when init fails. Typed as
  // the base: the home menu's dialog holds this list or the own works one.
  static HomeProjectSelector* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                              const engine::Size& size);
  // Chooses the lists, then the base init with them.
  bool init(const engine::Size& size) override;

  // The content lists worth recommending, in catalogue order: special
  // content only when allowed, lists that count stars and still have stars
  // to earn, and whose day count is reached.
  static std::vector<std::string> chooseSelectors(const std::vector<SelectorInfo>& selectors, int usedDays,
                                                  bool allowTieUp,
                                                  const std::function<int(const std::string&)>& collectedStars);
  // The kind of content a tile names, by the list's type.
  static std::string kindOf(PEProjectSelectorType type);

  void saveScrollOffset() override;
  // The grid's place, lower by the header's overhang per row.
  void layoutItem(PEButton* tile, int index) override;
  void loadNextSelector() override;
  void onLoadedSelectors() override;
  void addProjects(const std::vector<PEProjectRef*>& projects) override;
  bool isProjectVisible(PEProjectRef* project) override;
  engine::Node* createProjectNode(PEProjectRef* project) override;
  void openProject(PEProjectRef* project) override;

  // The clock of the availability windows, in seconds since the epoch.
  std::function<int64_t()> now;

 protected:
  using HomeProjectSelector::HomeProjectSelector;

 private:
  // Forgets the scroll place of this list and of the current list state's
  // list, which opening a project made the project's own.
  void forgetCurrentListOffset();
  // The starter of the id, from the service's rows or from the own works'
  // list loaded for it; null when neither has it.
  PEProjectRef* findStarter(int id);
  bool hasStarters();

  // The load (its count) that went on to the own works' list for the starters.
  int startersLoad = -1;
  std::map<int, std::shared_ptr<PEProjectRef>> loadedStarters;
};
