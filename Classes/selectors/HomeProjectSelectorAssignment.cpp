#include "selectors/HomeProjectSelectorAssignment.h"

#include "engine/2d/Label.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/ProjectListPage.h"
#include "selectors/ProjectTile.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"

namespace {

PEUser* currentUser() { return AppDelegate::getInstance()->getCurrentUser(); }

// Room under the tile for the strip.
constexpr float kStripRoom = 38.0f;
constexpr float kStripWidth = 150.0f;

}  // namespace

HomeProjectSelectorAssignment* HomeProjectSelectorAssignment::create(engine::Layer* rootLayer,
                                                                     engine::Layer* parentLayer,
                                                                     const engine::Size& size) {
  auto* list = new HomeProjectSelectorAssignment(rootLayer, parentLayer);
  if (!list->init(size)) {
    delete list;
    return nullptr;
  }
  list->autorelease();
  return list;
}

HomeProjectSelectorAssignment::HomeProjectSelectorAssignment(engine::Layer* rootLayer, engine::Layer* parentLayer)
    : HomeProjectSelectorBanded(rootLayer, parentLayer) {}

bool HomeProjectSelectorAssignment::init(const engine::Size& size) {
  if (!HomeProjectSelector::init(size, {kSelectorAssignments})) return false;
  initBand(currentUser()->getPerPageAssignments());
  return true;
}

float HomeProjectSelectorAssignment::getItemOffset() {
  return static_cast<int>(items.size()) > columns ? kExtraScroll : 0;
}

// ---- Loading ----

void HomeProjectSelectorAssignment::loadSelectors(bool quiet) {
  if (quiet) {
    HomeProjectSelector::loadSelectors(true);
    return;
  }
  if (closing) {
    PELog("busy");
    return;
  }
  forgetScrollOffset();
  // A second full load while the first still shows "Loading" asks nothing.
  if (!beginLoadingDialog(tr("Loading"))) return;
  beginOwnLoad(true);
  if (scrollingLayer != nullptr) scrollingLayer->resetScroll();
  clearProjects();
  fetchAssignments();
}

void HomeProjectSelectorAssignment::fetchAssignments() {
  ++fetchCount;
  // The course works are made into projects whatever the fetch brought: a
  // failed fetch still lists what the device has.
  currentUser()->fetchAssignments(whileAlive([this](bool, const std::string&) {
    if (closing) return;
    if (projectManager == nullptr) {
      onAssigned({});
      return;
    }
    projectManager->setSelector(kSelectorAssignments);
    // Every outcome answers, a refused one at once.
    projectManager->assignProjects(whileAlive(
        [this](PEProjectManager::Result, const std::vector<PEProjectRef*>& projects) { onAssigned(projects); }));
  }));
}

void HomeProjectSelectorAssignment::onAssigned(const std::vector<PEProjectRef*>& projects) {
  if (closing) return;
  addProjects(projects);
  // Ended here rather than on the next frame: a posted end could run after
  // the project service is gone (the user signs out, the application
  // quits), while this list still exists. The base's end closes "Loading".
  onLoadedSelectors();
}

void HomeProjectSelectorAssignment::addProjects(const std::vector<PEProjectRef*>& projects) {
  if (projects.empty() || projectManager == nullptr) return;
  const std::string filter = projectManager->getSearchTitle();
  std::vector<PEProjectRef*> kept;
  kept.reserve(projects.size());
  for (PEProjectRef* project : projects) {
    if (project != nullptr && ProjectListPage::matchesTitle(project, filter)) kept.push_back(project);
  }
  HomeProjectSelector::addProjects(ProjectListPage::cut(std::move(kept), projectManager, itemsPerPage));
}

void HomeProjectSelectorAssignment::onLoadedSelectors() {
  // The grid measures the extra room while it places a tile, before the
  // tile counts as held: the last one is placed again so that a list of
  // exactly four gets its room too.
  if (!itemsByIndex.empty()) layoutItem(itemsByIndex.rbegin()->second, itemsByIndex.rbegin()->first);
  showBandState();
  // The assignments always open at their top: no scroll place is brought
  // back. The base still ends the load and runs the owner's callback.
  forgetScrollOffset();
  HomeProjectSelector::onLoadedSelectors();
}

// ---- Tiles ----

engine::Node* HomeProjectSelectorAssignment::createProjectNode(PEProjectRef* project) {
  if (project == nullptr) return nullptr;
  const float w = kTileWidth;
  const float h = kTileHeight + kStripRoom;
  engine::Node* node = ProjectTile::createFramed(w, h);
  ProjectTile::addThumbnail(node, project, false);
  if (engine::Node* strip = createProjectMenu(project, kStripWidth)) {
    strip->setPosition(w / 2, 22);
    node->addChild(strip);
  }
  if (engine::Label* name = PELabel::create(nameOf(project), 14)) {
    name->setColor(ProjectTile::darkText());
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(10, 52);
    node->addChild(name);
  }
  ProjectTile::addSettingsButton(node, this, project, engine::Vec2(w - 16, 84));
  return node;
}

engine::Node* HomeProjectSelectorAssignment::createProjectMenu(PEProjectRef* project, float width) {
  if (project->canTurnIn()) {
    return ProjectTile::createStrip(width, tr("Turn in"), true, true, [this, project] { turnInProject(project); });
  }
  if (project->isTurnedIn()) {
    return ProjectTile::createStrip(width, tr("Reclaim"), false, true, [this, project] { reclaimProject(project); });
  }
  return ProjectTile::createStrip(width, tr("Completed"), false, false, nullptr);
}
