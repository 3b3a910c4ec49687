// The school subjects grid.
#include "home/HomeSelectorSchool.h"

#include "home/HomeSelectorSample.h"
#include "settings/Settings.h"

// Shows the catalogue's school subjects as sample cards: init adds one button per SCHOOL record
// through HomeSelectorSample::createCategoryItem, passing itself as the grid so that its own
// scrolling holds back the taps, and asks for no badge.
HomeSelectorSchool* HomeSelectorSchool::create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                               const engine::Size& size) {
  auto* grid = new HomeSelectorSchool(rootLayer, parentLayer);
  if (!grid->init(size)) {
    delete grid;
    return nullptr;
  }
  grid->autorelease();
  return grid;
}

bool HomeSelectorSchool::init(const engine::Size& size) {
  if (!HomeSelector::init(size)) return false;
  for (const SelectorInfo& subject : Settings::getInstance()->getSelectors()) {
    if (subject.type == SCHOOL) addItem(HomeSelectorSample::createCategoryItem(this, subject, false), -1);
  }
  return true;
}
