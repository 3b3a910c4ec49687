// The own works list's life: its band, loading with the local search, sort
// and paging, the server's status merged in, the tile layout and opening.
#include "selectors/HomeProjectSelectorMine.h"

#include <chrono>
#include <memory>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "home/HomeSceneShared.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/OwnWorksStatus.h"
#include "selectors/ProjectListPage.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"

namespace {

PEUser* currentUser() { return AppDelegate::getInstance()->getCurrentUser(); }

// A steady clock does not jump when the system time is changed, but its zero point is arbitrary:
// only differences between two readings mean anything.
int64_t nowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The large tiles' centre, down from the top of the list's content.
constexpr float kLargeRowY = -140.0f;
// How much lower a small tile sits than the grid puts it: the height the
// large tiles of the first row take beyond a small row.
constexpr float kSmallRowDrop = 64.0f;

}  // namespace

HomeProjectSelectorMine* HomeProjectSelectorMine::create(engine::Layer* rootLayer, engine::Layer* parentLayer, int mode,
                                                         const engine::Size& size) {
  auto* list = new HomeProjectSelectorMine(rootLayer, parentLayer, mode);
  // On failure the destructor runs on a list that was not fully set up, so the cleanup there must
  // cope with a partial init.
  if (!list->init(size)) {
    delete list;
    return nullptr;
  }
  list->autorelease();
  return list;
}

HomeProjectSelectorMine::HomeProjectSelectorMine(engine::Layer* rootLayer, engine::Layer* parentLayer, int listMode)
    : HomeProjectSelectorBanded(rootLayer, parentLayer), mode(listMode) {}

HomeProjectSelectorMine::~HomeProjectSelectorMine() {
  releaseTrackedProjects();
  finish();
}

// Gives back the one retain selectPage took for each entry. Clearing the map afterwards leaves no
// stale pointers and makes a second call harmless.
void HomeProjectSelectorMine::releaseTrackedProjects() {
  for (const auto& [id, project] : trackedProjects) project->release();
  trackedProjects.clear();
}

bool HomeProjectSelectorMine::init(const engine::Size& size) {
  if (!HomeProjectSelector::init(size, {kSelectorName})) return false;
  // The picker returns before initBand and so has no control band. It resets the selector and
  // search title on the project manager, since the manager carries that state and not this list.
  if (mode == kTemplateMode) {
    if (projectManager != nullptr) {
      projectManager->setSelector(kSelectorName);
      projectManager->setSearchTitle("");
    }
    return true;
  }
  initBand(currentUser()->getPerPageMyWorks());
  return true;
}

void HomeProjectSelectorMine::saveScrollOffset() {
  // A template picked is a new work: coming back shows the list from its top.
  if (mode == kTemplateMode) {
    forgetScrollOffset();
    return;
  }
  HomeProjectSelector::saveScrollOffset();
}

// ---- Loading ----

void HomeProjectSelectorMine::addProjects(const std::vector<PEProjectRef*>& projects) {
  // An empty load returns before the release, so the works tracked so far stay retained.
  if (projects.empty() || projectManager == nullptr) return;
  // selectPage only adds to the map, so entries of an earlier load must go first or they would be
  // merged and saved again.
  releaseTrackedProjects();
  HomeProjectSelector::addProjects(selectPage(projects, mode, projectManager, itemsPerPage, trackedProjects));
}

std::vector<PEProjectRef*> HomeProjectSelectorMine::selectPage(const std::vector<PEProjectRef*>& projects, int mode,
                                                               PEProjectManager* manager, int perPage,
                                                               std::map<int, PEProjectRef*>& tracked) {
  // The search title restricts the own works only; the template branch does not look at it.
  const std::string filter = manager->getSearchTitle();
  std::vector<PEProjectRef*> kept;
  kept.reserve(projects.size());
  for (PEProjectRef* project : projects) {
    if (project == nullptr) continue;
    if (mode == kTemplateMode) {
      if (PEProjectManager::isTemplateProjectId(project->id) && project->isAvailableAt(0) &&
          !project->getName("").empty()) {
        kept.push_back(project);
      }
      continue;
    }
    // Shared at some time: the server knows its state.
    if ((PEProjectManager::isSharedProjectId(project->sharedProjectId) || project->reviewStatus != -1) &&
        tracked.emplace(project->id, project).second) {
      // emplace reports true only for a new id, so a project listed twice is retained once,
      // matching the single release.
      project->retain();
    }
    // Tracking comes before this filter: with a search for "dog", a shared work called "Cat" is
    // not shown but still gets its status from the server.
    if (PEProjectManager::isMyProjectId(project->id) && ProjectListPage::matchesTitle(project, filter)) {
      kept.push_back(project);
    }
  }
  // Cutting comes last, so that pages are counted over the works that passed the filters and not
  // over the whole list.
  return ProjectListPage::cut(std::move(kept), manager, perPage);
}

bool HomeProjectSelectorMine::isProjectVisible(PEProjectRef* project) {
  return HomeProjectSelector::isProjectVisible(project);
}

void HomeProjectSelectorMine::onLoadedSelectors() {
  if (mode == kTemplateMode) {
    // The blank template is always there to start from, once.
    bool shown = false;
    for (const auto& [project, button] : projectButtons) shown = shown || project->id == kBlankTemplateId;
    // With two items and no blank template among the buttons, the blank is added; with three items
    // nothing is added, even if the blank is not one of them.
    if (items.size() < kFewTemplates && !shown && projectManager != nullptr) {
      if (PEProjectRef* blank = projectManager->getProjectById(kBlankTemplateId)) addProjectButton(blank);
    }
  } else {
    showBandState();
  }
  // On this path the base method is not called yet: fetchStatus and mergeStatus call it once the
  // server's answer has been handled. Every other load finishes directly below.
  if (!trackedProjects.empty() && currentUser()->isSignedIn() && !quietLoad && projectManager != nullptr) {
    fetchStatus();
    return;
  }
  HomeProjectSelector::onLoadedSelectors();
}

void HomeProjectSelectorMine::fetchStatus() {
  const int64_t started = nowMillis();
  // Shared with the callback, which may run inside fetchMine or long after this method has
  // returned. If it has already answered, the fallback below must not end the load a second time.
  auto answered = std::make_shared<bool>(false);
  const bool sent =
      projectManager->fetchMine(whileAlive([this, started, answered](PEProjectManager::Result, const std::string& body) {
        *answered = true;
        if (closing) return;
        mergeStatus(body, started);
      }));
  // No request could be made and nothing will answer: the load ends here.
  if (!sent && !*answered) HomeProjectSelector::onLoadedSelectors();
}

// Ends the load on both paths: at once when nothing was modified, otherwise from the callback of
// updateProjects, after the merged works have been handed over for saving.
void HomeProjectSelectorMine::mergeStatus(const std::string& body, int64_t startedMillis) {
  const int64_t merged = nowMillis();
  // The cast matches %lld, because int64_t is a plain long on some platforms.
  PELog("onLoadedSelectors: getAnalysis took %lld msec", static_cast<long long>(merged - startedMillis));
  const OwnWorksStatus::Outcome outcome = OwnWorksStatus::merge(body, trackedProjects);
  if (!outcome.modified) {
    PELog("onLoadedSelectors: not modified");
    HomeProjectSelector::onLoadedSelectors();
    return;
  }
  PELog("onLoadedSelectors: getProjectsArray size=%d", outcome.listed);
  // Without a time in the answer, the one stored on the user is left as it was.
  if (outcome.hasLastUpdated) currentUser()->setAnalysisLastUpdated(outcome.lastUpdated);
  // The merge has already changed the project objects, so the tiles can show the new state without
  // waiting for the save.
  for (PEProjectRef* project : outcome.updated) updateProjectButton(project);
  // The tracked handles stay retained while the service writes them.
  projectManager->updateProjects(outcome.updated, whileAlive([this](PEProjectManager::Result) {
                                   if (closing) return;
                                   HomeProjectSelector::onLoadedSelectors();
                                 }));
  // Logged when updateProjects returns, whether or not its callback has run, so it is no measure
  // of the whole save.
  PELog("onLoadedSelectors: updateProjects took %lld msec", static_cast<long long>(nowMillis() - merged));
}

// ---- Layout ----

void HomeProjectSelectorMine::layoutItem(PEButton* tile, int index) {
  if (mode == kTemplateMode || scrollingLayer == nullptr) {
    HomeProjectSelector::layoutItem(tile, index);
    return;
  }
  auto* project = dynamic_cast<PEProjectRef*>(tile->getUserObject());
  const float width = getContentSize().width;
  const float view = scrollingLayer->getContentSize().height;
  if (index < 2) {
    // The tile's node is rebuilt only when its size class is wrong, as when a small tile moves up
    // from index 2 to 1. A tile 170 wide fails the limit of 200 and is rebuilt from the large
    // size.
    if (tile->getContentSize().width <= kLargeAbove && project != nullptr) {
      if (engine::Node* node = createProjectNode(project, engine::Size(kLargeWidth, kLargeHeight))) tile->setNode(node);
    }
    const float spacing = getColumnSpacing(kSmallSide);
    const float half = kLargeWidth / 2;
    // The two large tiles mirror each other: with a width of 1000 and a spacing of 20 their
    // centres are at 150 and 850.
    tile->setPosition(index == 0 ? spacing + half : width - spacing - half, kLargeRowY);
    scrollingLayer->setScrollRect(engine::Rect(0, 0, width, -kLargeRowY));
    scrollingLayer->verticalScrollEnabled = -kLargeRowY > view;
    // Puts the content's origin at the top of the view, so negative y runs downwards: in a view
    // 500 high, a tile at -140 appears at 360.
    scrollingLayer->innerNode->setPosition(0, view);
    if (tile->getParent() == nullptr) scrollingLayer->innerNode->addChild(tile);
    return;
  }
  if (tile->getContentSize().width > kLargeAbove && project != nullptr) {
    if (engine::Node* node = createProjectNode(project, engine::Size(kSmallSide, kSmallSide))) tile->setNode(node);
  }
  // Small tiles start on the grid's second row, below the large ones.
  HomeProjectSelector::layoutItem(tile, index + 1);
  // Must follow the base layout, which places the tile on the grid; the drop is applied to that
  // position.
  lowerItem(tile, kSmallRowDrop);
}

// ---- Opening ----

void HomeProjectSelectorMine::openProject(PEProjectRef* project) {
  // Only a template that is not yet a copy goes on to be cloned. Own works, null and projects
  // already marked isNew are left to the base class.
  if (mode == kOwnWorksMode || project == nullptr || project->isNew) {
    HomeProjectSelector::openProject(project);
    return;
  }
  if (closing || projectManager == nullptr) return;
  // The blank template's copy takes the default name of a new work.
  const std::string name = project->id == kBlankTemplateId ? "" : nameOf(project);
  // Read from the template now, because the callback is given only the copy, which has the lesson
  // set there.
  const int lesson = project->getSelectorInfo().lesson;
  projectManager->cloneProject(project, name, kSelectorName,
                               whileAlive([this, lesson](PEProjectManager::Result result,
                                                         const std::string& reason, PEProjectRef* copy) {
                                 // closing is tested first so that a list being closed shows no
                                 // failure dialog. A null copy is checked separately, for the case
                                 // where no failure was shown.
                                 if (closing || showCopyFailure(tr("Error"), result, reason)) return;
                                 if (copy == nullptr) return;
                                 // Marks the copy so that opening it again through this method
                                 // does not clone it a second time.
                                 copy->isNew = true;
                                 copy->lesson = lesson;
                                 HomeProjectSelector::openProject(copy);
                               }));
}

void HomeProjectSelectorMine::showOriginalWork(int originalProjectId) {
  engine::Director::getInstance()->replaceScene(HomeSceneShared::createScene(false, "", "", "", {originalProjectId}));
}
