// The child's classroom assignments: the projects a teacher handed out, each
// with a button to turn the work in or take it back, or marked completed.
// It shares the own works' control band, sort and paging. A full load asks
// the classroom for the course works first; a quiet one (sort, search,
// paging, or a list still current) reads the local list.
#pragma once

#include <vector>

#include "selectors/HomeProjectSelectorBanded.h"

class HomeProjectSelectorAssignment : public HomeProjectSelectorBanded {
 public:
  // The tile before its strip is added.
  static constexpr float kTileWidth = 170.0f;
  static constexpr float kTileHeight = 150.0f;
  // Room left under the last row once the list has more than one row.
  static constexpr float kExtraScroll = 100.0f;

  // Added to the parent layer, autoreleased; null when init fails.
  static HomeProjectSelectorAssignment* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                               const engine::Size& size);

  HomeProjectSelectorAssignment(engine::Layer* rootLayer, engine::Layer* parentLayer);

  bool init(const engine::Size& size) override;
  using HomeProjectSelector::init;

  float getItemOffset() override;
  void loadSelectors(bool quiet) override;
  void onLoadedSelectors() override;
  void addProjects(const std::vector<PEProjectRef*>& projects) override;
  engine::Node* createProjectNode(PEProjectRef* project) override;
  // The classroom strip of a tile of that width.
  engine::Node* createProjectMenu(PEProjectRef* project, float width);

  // How many times the course works were asked for.
  int getFetchCount() const { return fetchCount; }

 private:
  void fetchAssignments();
  void onAssigned(const std::vector<PEProjectRef*>& projects);

  int fetchCount = 0;
};
