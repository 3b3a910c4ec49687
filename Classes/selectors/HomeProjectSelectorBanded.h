// A project list with the control band on top: sort, title search and the
// page buttons (the own works and the assignments). The band is made once by
// `initBand`; a list that shows no band (the template picker) never calls it
// and its controls stay null. The list is cut into pages here, so a new page
// size starts again from page 1.
#pragma once

#include "selectors/HomeProjectSelector.h"
#include "selectors/ProjectListBand.h"

class HomeProjectSelectorBanded : public HomeProjectSelector {
 public:
  HomeProjectSelectorBanded(engine::Layer* rootLayer, engine::Layer* parentLayer);

  void setItemsPerPage(int n) override;
  void resize(const engine::Size& size) override;

  PEInputBox* getSearchBox() const { return band.search; }
  PEButton* getSortButton() const { return band.sort; }
  PEButton* getPrevPageButton() const { return band.previous; }
  PEButton* getNextPageButton() const { return band.next; }

 protected:
  // After the base's init: the band over the list, every control reloading
  // the list quietly, and the list's page size.
  void initBand(int perPage);
  // After a load: the page buttons and the search box follow the list state.
  void showBandState();

  ProjectListBand::Controls band;
};
