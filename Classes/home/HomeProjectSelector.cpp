// The stand-in project list: loading the service's list into cards, the
// cancel on leaving and the stored scroll offset.
#include "home/HomeProjectSelector.h"

#include <algorithm>
#include <memory>

#include "engine/2d/Label.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

namespace {

// Fetches the project names of one selector and shows them as cards, at most one page of them.
// reload() starts a load and fill() completes it: it ends the loading state, swaps the cards,
// restores the scroll offset and then runs the one-shot callback. loading_ admits one load at a
// time, while closing_, once set by cancelPending(), refuses later ones for good. Answers can
// arrive after the list has gone, so the callbacks test a weak handle before they touch it.
const engine::Color3B kDarkText(30, 40, 34);
// Pale green: a card must stand out from the grid's grey and from the white
// body of a dialog.
const engine::Color3B kCardFace(222, 240, 232);

}  // namespace

HomeProjectSelector* HomeProjectSelector::create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                                 const engine::Size& size,
                                                 const std::vector<std::string>& selectorNames) {
  auto* list = new HomeProjectSelector(rootLayer, parentLayer, selectorNames);
  // Until autorelease() is called the list belongs to this function alone, so a failed init is
  // followed by a plain delete.
  if (!list->init(size)) {
    delete list;
    return nullptr;
  }
  list->autorelease();
  return list;
}

HomeProjectSelector::HomeProjectSelector(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                         std::vector<std::string> selectorNames)
    : HomeSelector(rootLayer, parentLayer), selectorNames_(std::move(selectorNames)) {
  // getSelectorName() returns the front element, so the vector must hold at least one.
  if (selectorNames_.empty()) selectorNames_.emplace_back();
}

HomeProjectSelector::~HomeProjectSelector() = default;

void HomeProjectSelector::reload(bool quiet) {
  if (closing_ || loading_) {
    PELog("busy");
    return;
  }
  if (!quiet) {
    // Leaves before loading_ is set, so a refused call changes nothing.
    if (loadingDialogBox != nullptr) return;
    beginLoadingDialog(tr("Loading"));
    // With the offset forgotten, fill() does not scroll the new cards to the old place.
    AppDelegate::getInstance()->getCurrentUser()->clearScrollOffset(getSelectorName());
  }
  // Set before the request goes out, so that an answer given at once still finds a load to finish.
  loading_ = true;
  ++loadCount_;
  std::weak_ptr<PEDialogHelper> alive = getWeakHandle();
  PEProjectManager* projects = AppDelegate::getInstance()->getProjectManager();
  const std::string& name = getSelectorName();
  // A list the configuration does not define has nothing to show; it still
  // answers on a later frame, as the service would.
  if (projects == nullptr || Settings::getInstance()->getSelectorMap().count(name) == 0) {
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this, alive] {
      // cancelPending() clears loading_, which also stops this queued fill.
      if (alive.expired() || !loading_) return;
      fill({});
    });
    return;
  }
  projects->setSelector(name);
  projects->getProjects(
      [this, alive](PEProjectManager::Result result, const std::vector<PEProjectRef*>& found) {
        if (alive.expired()) return;
        // A failed or superseded request keeps the cards already shown and leaves onLoaded waiting
        // for a later successful load.
        if (result != PEProjectManager::OK) {
          finishLoading();
          return;
        }
        std::vector<std::string> names;
        for (PEProjectRef* project : found) names.push_back(project->getName(""));
        fill(names);
      },
      false);
}

// Shared by success and failure; it also runs after a quiet load, for which reload() opened no
// dialog.
void HomeProjectSelector::finishLoading() {
  loading_ = false;
  endLoadingDialog();
}

void HomeProjectSelector::fill(const std::vector<std::string>& names) {
  // Ends the load before onLoaded runs, so the callback can call reload() without being refused as
  // busy.
  finishLoading();
  removeAllItems();
  // With 250 names and 100 items per page, the first 100 become cards and the rest are dropped.
  const size_t shown = std::min(names.size(), static_cast<size_t>(itemsPerPage));
  for (size_t i = 0; i < shown; ++i) {
    if (PEButton* card = createCard(names[i])) addItem(card, -1);
  }
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Applied after the cards have been added, and only when the list can scroll vertically.
  if (user->hasScrollOffset(getSelectorName()) && scrollingLayer->verticalScrollEnabled) {
    scrollingLayer->scrollBy(engine::Vec2(0, user->getScrollOffset(getSelectorName())), 0);
  }
  if (onLoaded) {
    // Cleared before the call: the callback may replace itself.
    LoadedCallback callback = std::move(onLoaded);
    onLoaded = nullptr;
    callback(items);
  }
}

PEButton* HomeProjectSelector::createCard(const std::string& name) {
  // The face is sized in resource pixels and scaled back: at a factor of 2 it is built 340 by 300
  // and drawn at half size, filling the 170 by 150 card.
  const float s = AppDelegate::getInstance()->getResourceScaleFactor();
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(kCardWidth, kCardHeight));
  node->setCascadeOpacityEnabled(true);
  if (engine::ui::Scale9Sprite* face = createScale9Sprite("tolva_button_radius16.png")) {
    face->setContentSize(engine::Size(kCardWidth * s, kCardHeight * s));
    face->setColor(kCardFace);
    face->setScale(1 / s);
    face->setPosition(kCardWidth / 2, kCardHeight / 2);
    node->addChild(face);
  }
  if (engine::Label* label =
          PELabel::create(name, 14, engine::Size(kCardWidth - 20, kCardHeight - 20), 1, 1)) {
    label->setColor(kDarkText);
    label->setPosition(kCardWidth / 2, kCardHeight / 2);
    node->addChild(label);
  }
  return PEButton::create(node, engine::Vec2(0.5f, 0.5f));
}

void HomeProjectSelector::cancelPending() {
  if (closing_) return;
  // Set before the pending request is ended, so a reload() called from its callback is refused.
  closing_ = true;
  if (!loading_) return;
  loading_ = false;
  endLoadingDialog();
  if (PEProjectManager* projects = AppDelegate::getInstance()->getProjectManager()) {
    // The request's callback treats this result as a failure, so it fills no cards.
    projects->emitOnResult(PEProjectManager::SUPERSEDED);
  }
}

void HomeProjectSelector::saveScrollOffset() {
  if (scrollingLayer == nullptr) return;
  // The distance of the inner node from the view's top edge: at y 520 in a view 400 high the
  // offset is 120, and 0 means the top. fill() hands the same number to scrollBy().
  const float offset = scrollingLayer->innerNode->getPositionY() - scrollingLayer->getContentSize().height;
  AppDelegate::getInstance()->getCurrentUser()->setScrollOffset(getSelectorName(), offset);
}
