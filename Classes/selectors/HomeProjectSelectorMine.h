// The own works list (stand-in): mode 0 in the own-works tab, mode 1 as the
// New work dialog's picker. Both show the "projects" list.
#pragma once

#include "selectors/HomeProjectSelector.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"

class HomeProjectSelectorMine {
 public:
  static constexpr const char* kSelectorName = "projects";

  static HomeProjectSelector* create(engine::Layer* rootLayer, engine::Layer* parentLayer, int /*mode*/,
                                     const engine::Size& size) {
    HomeProjectSelector* list = HomeProjectSelector::create(rootLayer, parentLayer, size, {kSelectorName});
    if (list != nullptr)
      list->setItemsPerPage(AppDelegate::getInstance()->getCurrentUser()->getPerPageMyWorks());
    return list;
  }
};
