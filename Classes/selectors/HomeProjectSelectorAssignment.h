// The assignments list of the user's classroom (stand-in).
#pragma once

#include "selectors/HomeProjectSelector.h"
#include "online/PEUser.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"

class HomeProjectSelectorAssignment {
 public:
  static HomeProjectSelector* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                     const engine::Size& size) {
    HomeProjectSelector* list =
        HomeProjectSelector::create(rootLayer, parentLayer, size, {kSelectorAssignments});
    if (list != nullptr) {
      list->setItemsPerPage(AppDelegate::getInstance()->getCurrentUser()->getPerPageAssignments());
    }
    return list;
  }
};
