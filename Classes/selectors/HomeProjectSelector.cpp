// The list's life: construction, loading its selectors one after the other,
// the project buttons, the scroll place and closing.
#include "selectors/HomeProjectSelector.h"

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
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kDarkText(30, 40, 34);
// The grid's gap between rows and below the last one.
constexpr float kRowGap = 20.0f;
// Pale green: a card must stand out from the grid's grey and from the white
// body of a dialog.
const engine::Color3B kCardFace(222, 240, 232);

PEUser* currentUser() { return AppDelegate::getInstance()->getCurrentUser(); }

}  // namespace

HomeProjectSelector* HomeProjectSelector::create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                                 const engine::Size& size,
                                                 const std::vector<std::string>& selectorNames) {
  auto* list = new HomeProjectSelector(rootLayer, parentLayer);
  if (!list->init(size, selectorNames)) {
    delete list;
    return nullptr;
  }
  list->autorelease();
  return list;
}

HomeProjectSelector::HomeProjectSelector(engine::Layer* rootLayer, engine::Layer* parentLayer)
    : HomeSelector(rootLayer, parentLayer) {}

HomeProjectSelector::~HomeProjectSelector() {
  finish();
  loadedCallback = nullptr;
  for (PEProjectRef* project : mySharedProjects) project->release();
  mySharedProjects.clear();
  projectButtons.clear();
}

bool HomeProjectSelector::init(const engine::Size& size, const std::vector<std::string>& names) {
  if (!HomeSelector::init(size)) return false;
  selectorNames = names;
  projectManager = PEProjectManagerHandle(AppDelegate::getInstance()->getProjectManager());
  return true;
}

void HomeProjectSelector::post(std::function<void()> function) {
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(whileAlive(std::move(function)));
}

// ---- Loading ----

void HomeProjectSelector::reload(bool quiet) {
  if (loading) {
    PELog("busy");
    return;
  }
  loadSelectors(quiet);
}

void HomeProjectSelector::loadSelectors(bool quiet) {
  if (closing || !selectorQueue.empty()) {
    PELog("busy");
    return;
  }
  if (!quiet) {
    forgetScrollOffset();
    if (!beginLoadingDialog(tr("Loading"))) return;
    showsLoadingDialog = true;
  }
  if (scrollingLayer != nullptr) scrollingLayer->resetScroll();
  clearProjects();
  quietLoad = quiet;
  loading = true;
  loadFailure = PEProjectManager::OK;
  ++loadCount;
  // Answers of the load this one replaces are told apart by their number.
  ++loadGeneration;
  selectorQueue.assign(selectorNames.rbegin(), selectorNames.rend());
  loadNextSelector();
}

void HomeProjectSelector::loadNextSelector() {
  if (selectorQueue.empty()) {
    onLoadedSelectors();
    return;
  }
  const std::string name = selectorQueue.back();
  PELog("%s: %s", "loadNextSelector", name.c_str());
  selectorQueue.pop_back();
  const uint64_t generation = loadGeneration;
  // A list the configuration does not define has nothing to show; it still
  // answers on a later frame, as the service would.
  if (projectManager == nullptr || Settings::getInstance()->getSelectorMap().count(name) == 0) {
    post([this, generation] { finishLoad(generation, PEProjectManager::NOT_FOUND, {}); });
    return;
  }
  projectManager->setSelector(name);
  projectManager->getProjects(whileAlive([this, generation](PEProjectManager::Result result,
                                                            const std::vector<PEProjectRef*>& projects) {
                                finishLoad(generation, result, projects);
                              }),
                              quietLoad);
}

void HomeProjectSelector::finishLoad(uint64_t generation, int result,
                                     const std::vector<PEProjectRef*>& projects) {
  // A failed or superseded request brings an empty list and the load goes on;
  // an answer of an earlier load must not advance this one.
  if (closing || generation != loadGeneration || !loading) return;
  if (loadFailure == PEProjectManager::OK && result != PEProjectManager::SUPERSEDED) loadFailure = result;
  addProjects(projects);
  if (selectorQueue.empty()) {
    onLoadedSelectors();
  } else {
    post([this, generation] {
      if (!closing && generation == loadGeneration) loadNextSelector();
    });
  }
}

void HomeProjectSelector::addProjects(const std::vector<PEProjectRef*>& projects) {
  const std::string current = projectManager != nullptr ? projectManager->getSelectorInfo("").name : "";
  PELog("%s: %s, %d", "addProjects", current.c_str(), static_cast<int>(projects.size()));
  for (PEProjectRef* project : projects) {
    // One page of buttons until the lists page themselves.
    if (static_cast<int>(items.size()) >= itemsPerPage) break;
    if (project != nullptr && isProjectVisible(project)) addProjectButton(project);
  }
}

void HomeProjectSelector::onLoadedSelectors() {
  // Also the dialog of a load this one replaced: that load never ends now.
  if (showsLoadingDialog) endLoadingDialog();
  showsLoadingDialog = false;
  restoreScrollOffset();
  quietLoad = false;
  loading = false;
  if (loadedCallback) {
    // Emptied before the call: the callback may install the next one.
    LoadedCallback callback = std::move(loadedCallback);
    loadedCallback = nullptr;
    callback(std::vector<PEButton*>(items));
  }
}

bool HomeProjectSelector::isProjectVisible(PEProjectRef* project) {
  return !project->collaboration || currentUser()->isAllowTieUp();
}

// ---- Closing ----

void HomeProjectSelector::finish() {
  if (closing) return;
  closing = true;
  if (dialogBox != nullptr && projectManager != nullptr) projectManager->emitOnResult(PEProjectManager::SUPERSEDED);
}

void HomeProjectSelector::cancelPending() {
  if (closing) return;
  const bool wasLoading = loading;
  const bool answered = dialogBox != nullptr;
  finish();
  if (!wasLoading) return;
  loading = false;
  selectorQueue.clear();
  if (showsLoadingDialog) endLoadingDialog();
  showsLoadingDialog = false;
  quietLoad = false;
  if (!answered && projectManager != nullptr) projectManager->emitOnResult(PEProjectManager::SUPERSEDED);
}

void HomeProjectSelector::requestReload() {
  if (closing) return;
  finish();
  // The screen's reload replaces this list, so nothing of it may be touched
  // then: the posted function holds no reference to it.
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([] {
    if (PEBaseScene* scene = PEBaseScene::getRunningBaseScene()) scene->reload();
  });
}

// ---- Buttons ----

engine::Node* HomeProjectSelector::createProjectNode(PEProjectRef* project) {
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
          PELabel::create(nameOf(project), 14, engine::Size(kCardWidth - 20, kCardHeight - 20), 1, 1)) {
    label->setColor(kDarkText);
    label->setPosition(kCardWidth / 2, kCardHeight / 2);
    node->addChild(label);
  }
  return node;
}

void HomeProjectSelector::addProjectButton(PEProjectRef* project) {
  if (project == nullptr) return;
  engine::Node* content = createProjectNode(project);
  if (content == nullptr) return;
  PEButton* button = PEButton::create(content, engine::Vec2(0.5f, 0.5f));
  if (button == nullptr) return;
  projectButtons[project] = button;
  button->setUserObject(project);
  button->onTap = [this](PEButton* tapped) {
    if (isScrolling()) return;
    // The button keeps its project; the posted check holds both until it ran.
    tapped->retain();
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [this, alive = getWeakHandle(), tapped] {
          if (!alive.expired() && !isScrolling()) {
            openProjectOrLearnRule(dynamic_cast<PEProjectRef*>(tapped->getUserObject()));
          }
          tapped->release();
        });
  };
  button->longPressMillis = kLongPressMillis;
  button->onSecondary = [this](PEButton* pressed) {
    if (isScrolling()) return;
    onButtonTappedSettings(pressed);
  };
  addItem(button, project->index);
}

PEButton* HomeProjectSelector::findProjectButton(PEProjectRef* project) const {
  const auto found = projectButtons.find(project);
  return found != projectButtons.end() ? found->second : nullptr;
}

void HomeProjectSelector::updateProjectButton(PEProjectRef* project) {
  PEButton* button = findProjectButton(project);
  if (button == nullptr) return;
  if (engine::Node* content = createProjectNode(project)) button->setNode(content);
}

void HomeProjectSelector::clearProjects() {
  removeAllItems();
  projectButtons.clear();
}

// ---- Scroll place ----

std::string HomeProjectSelector::scrollKey() const { return selectorNames.empty() ? "" : selectorNames.front(); }

void HomeProjectSelector::saveScrollOffset() {
  if (scrollingLayer == nullptr) return;
  // Kept as the distance scrolled down from the top, so that a list of
  // another height comes back to the same row.
  const float offset = scrollingLayer->innerNode->getPositionY() - scrollingLayer->getContentSize().height;
  currentUser()->setScrollOffset(scrollKey(), offset);
}

void HomeProjectSelector::lowerItem(PEButton* tile, float drop) {
  tile->setPositionY(tile->getPositionY() - drop);
  if (scrollingLayer == nullptr) return;
  const float view = scrollingLayer->getContentSize().height;
  const float bottom = -tile->getPositionY() + tile->getContentSize().height * tile->getScaleY() / 2 + kRowGap;
  const float height = std::max(view, bottom) + getItemOffset();
  scrollingLayer->setScrollRect(engine::Rect(0, 0, getContentSize().width, height));
  scrollingLayer->verticalScrollEnabled = height > view;
}

void HomeProjectSelector::forgetScrollOffset() {
  PEUser* user = currentUser();
  if (user->hasScrollOffset(scrollKey())) user->clearScrollOffset(scrollKey());
}

void HomeProjectSelector::restoreScrollOffset() {
  PEUser* user = currentUser();
  if (scrollingLayer == nullptr || !user->hasScrollOffset(scrollKey())) return;
  if (scrollingLayer->verticalScrollEnabled) {
    scrollingLayer->scrollBy(engine::Vec2(0, user->getScrollOffset(scrollKey())), 0);
  }
}

std::string HomeProjectSelector::nameOf(PEProjectRef* project) { return project->getName(""); }
