// The base of the tab scenes whose content is a project list.
#pragma once

#include "selectors/HomeProjectSelector.h"
#include "home/HomeTabScene.h"

class HomeTabProjectScene : public HomeTabScene {
 public:
  HomeProjectSelector* getSelector() const { return selector; }

 protected:
  // The same object as the content.
  HomeProjectSelector* selector = nullptr;
};
