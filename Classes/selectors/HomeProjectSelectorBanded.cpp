/*
 * Joins the control band to paging: both callbacks handed to the band reload the list quietly, and
 * a new page size also resets the project manager's page.
 */
#include "selectors/HomeProjectSelectorBanded.h"

#include "projects/PEProjectManager.h"

HomeProjectSelectorBanded::HomeProjectSelectorBanded(engine::Layer* rootLayer, engine::Layer* parentLayer)
    : HomeProjectSelector(rootLayer, parentLayer) {
  // The qualified call skips this class's override, so setting this starting size leaves the
  // manager's page alone.
  HomeSelector::setItemsPerPage(100);
}

void HomeProjectSelectorBanded::initBand(int perPage) {
  // A sort reloads on the next frame, after its menu has closed.
  band = ProjectListBand::build(
      this, [this] { loadSelectors(true); }, [this] { post([this] { loadSelectors(true); }); });
  setItemsPerPage(perPage);
}

void HomeProjectSelectorBanded::setItemsPerPage(int n) {
  HomeSelector::setItemsPerPage(n);
  if (projectManager != nullptr) projectManager->resetPage();
}

void HomeProjectSelectorBanded::resize(const engine::Size& size) {
  HomeProjectSelector::resize(size);
  ProjectListBand::fit(this, size, band);
}

void HomeProjectSelectorBanded::showBandState() {
  ProjectListBand::showState(this, band.previous, band.next, band.search);
}
