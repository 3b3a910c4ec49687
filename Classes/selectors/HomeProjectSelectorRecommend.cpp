#include "selectors/HomeProjectSelectorRecommend.h"

#include <ctime>

#include "engine/2d/Label.h"
#include "online/PEUsageManager.h"
#include "online/PEUser.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/ProjectTileParts.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

constexpr const char* kOwnWorks = "projects";
const engine::Color3B kHeaderColor(250, 126, 104);

}  // namespace

HomeProjectSelector* HomeProjectSelectorRecommend::create(engine::Layer* rootLayer,
                                                                   engine::Layer* parentLayer,
                                                                   const engine::Size& size) {
  auto* list = new HomeProjectSelectorRecommend(rootLayer, parentLayer);
  if (!list->init(size)) {
    delete list;
    return nullptr;
  }
  list->autorelease();
  return list;
}

std::vector<std::string> HomeProjectSelectorRecommend::chooseSelectors(
    const std::vector<SelectorInfo>& selectors, int usedDays, bool allowTieUp,
    const std::function<int(const std::string&)>& collectedStars) {
  if (usedDays < 0) usedDays = 0;
  std::vector<std::string> names;
  for (const SelectorInfo& selector : selectors) {
    if (selector.type == COLLABORATION && !allowTieUp) continue;
    // A list without stars has nothing to complete; one whose stars are all
    // collected is done.
    if (selector.stars <= collectedStars(selector.name)) continue;
    if (selector.days > usedDays) continue;
    names.push_back(selector.name);
  }
  return names;
}

bool HomeProjectSelectorRecommend::init(const engine::Size& size) {
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app->getCurrentUser();
  PEUsageManager* usage = user != nullptr ? user->getUsageManager() : nullptr;
  const int days = usage != nullptr ? usage->getUsedDay(0) : 0;
  PEProjectManager* manager = app->getProjectManager();
  PEProjectDatabase* store = manager != nullptr ? manager->getDatabase() : nullptr;
  const std::vector<std::string> names = chooseSelectors(
      Settings::getInstance()->getSelectors(), days, user != nullptr && user->isAllowTieUp(),
      [store](const std::string& name) { return store != nullptr ? store->countStarsInSelector(name) : 0; });
  return HomeProjectSelector::init(size, names);
}

std::string HomeProjectSelectorRecommend::kindOf(PEProjectSelectorType type) {
  switch (type) {
    case MINE:
      return tr("New work");
    case COURSE:
      return tr("Rewards");
    case SAMPLE:
      return tr("Put together");
    case SCHOOL:
      return tr("School");
    case COLLABORATION:
      return tr("Special content");
    case SHARED:
      return tr("Shared works");
    case QUEST:
      return tr("Puzzle");
    default:
      return tr("My stuff");
  }
}

void HomeProjectSelectorRecommend::forgetCurrentListOffset() {
  forgetScrollOffset();
  // Opening made the project's own list the current one; a place kept for
  // that list would point the next visit at another project.
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const std::string current = projectManager != nullptr ? projectManager->getCurrentListState().selectorName : "";
  if (user != nullptr && user->hasScrollOffset(current)) user->clearScrollOffset(current);
}

void HomeProjectSelectorRecommend::saveScrollOffset() {
  // The recommendations change from one visit to the next: a place kept in
  // them would point at another project.
  forgetCurrentListOffset();
}

void HomeProjectSelectorRecommend::loadNextSelector() { HomeProjectSelector::loadNextSelector(); }

void HomeProjectSelectorRecommend::addProjects(const std::vector<PEProjectRef*>& projects) {
  if (startersLoad != getLoadCount()) {
    HomeProjectSelector::addProjects(projects);
    return;
  }
  // The own works' list is loaded only to bring the starters in: its
  // projects give no tiles of their own.
  for (PEProjectRef* project : projects) {
    for (int id : kStarterIds) {
      if (project != nullptr && project->id == id) loadedStarters[id] = keep(project);
    }
  }
}

bool HomeProjectSelectorRecommend::isProjectVisible(PEProjectRef* project) {
  const int64_t time = now ? now() : static_cast<int64_t>(std::time(nullptr));
  if (!HomeProjectSelector::isProjectVisible(project) || !project->isAvailableAt(time) || !project->recommended) {
    return false;
  }
  if (items.size() >= kMostTiles) {
    // Full: the lists not asked for yet are not needed.
    clearSelectorQueue();
    return false;
  }
  // Started or already the child's own: nothing new to try.
  if (project->star > 0 || PEProjectManager::isMyProjectId(project->id)) return false;
  project->index = -1;
  return true;
}

PEProjectRef* HomeProjectSelectorRecommend::findStarter(int id) {
  if (PEProjectRef* known = projectManager->getProjectById(id)) return known;
  auto loaded = loadedStarters.find(id);
  return loaded != loadedStarters.end() ? loaded->second.get() : nullptr;
}

bool HomeProjectSelectorRecommend::hasStarters() {
  for (int id : kStarterIds) {
    if (findStarter(id) == nullptr) return false;
  }
  return true;
}

void HomeProjectSelectorRecommend::onLoadedSelectors() {
  if (items.empty() && projectManager != nullptr && startersLoad != getLoadCount() && !hasStarters()) {
    // The starters are installed with the own works' list the first time
    // that list loads; a child who has not opened "New work" yet has never
    // loaded it. It is loaded once now, its projects giving no tiles.
    startersLoad = getLoadCount();
    selectorQueue.push_back(kOwnWorks);
    loadNextSelector();
    return;
  }
  if (items.empty() && projectManager != nullptr) {
    for (int id : kStarterIds) {
      PEProjectRef* starter = findStarter(id);
      if (starter == nullptr) continue;
      // The starters are templates of the own works, whichever list was
      // loaded last: opening one must copy it.
      starter->setSelectorInfo(projectManager->getSelectorInfo(kOwnWorks));
      addProjectButton(starter);
    }
  }
  HomeProjectSelector::onLoadedSelectors();
}

void HomeProjectSelectorRecommend::openProject(PEProjectRef* project) {
  if (project == nullptr || closing || projectManager == nullptr) return;
  projectManager->setSelector(project->getSelectorName());
  if (project->getSelectorInfo().type != MINE) {
    HomeProjectSelector::openProject(project);
    return;
  }
  projectManager->cloneProject(
      project, nameOf(project), kOwnWorks,
      whileAlive([this, held = keep(project)](PEProjectManager::Result result, const std::string& reason,
                                              PEProjectRef* copy) {
        if (closing || showCopyFailure(tr("Error"), result, reason)) return;
        held->star = 3;
        projectManager->updateProject(held.get(), nullptr);
        if (copy == nullptr) return;
        copy->isNew = true;
        forgetCurrentListOffset();
        HomeProjectSelector::openProject(copy);
      }));
}

void HomeProjectSelectorRecommend::layoutItem(PEButton* tile, int index) {
  HomeProjectSelector::layoutItem(tile, index);
  const int row = columns > 0 ? index / columns : 0;
  lowerItem(tile, kHeaderOverhang * static_cast<float>(row + 1));
}

engine::Node* HomeProjectSelectorRecommend::createProjectNode(PEProjectRef* project) {
  if (project == nullptr) return nullptr;
  const float w = kTileWidth;
  const float h = kTileHeight;
  auto* tile = engine::Node::create();
  tile->setContentSize(engine::Size(w, h + kHeaderHeight));
  tile->setCascadeOpacityEnabled(true);

  const SelectorInfo& selector = project->getSelectorInfo();
  const engine::Vec2 header(w / 2, h + kHeaderHeight);
  engine::ui::Scale9Sprite* band = createScale9SpriteOfSize("home_status_child.png", engine::Size(w - 10, 40));
  band->setColor(kHeaderColor);
  band->setPosition(header);
  tile->addChild(band);
  ProjectTileParts::addLine(tile, kindOf(selector.type), 14, w - 20, engine::Color3B::WHITE,
                            engine::Vec2(0.5f, 0.5f), engine::Vec2(header.x, header.y + 6));
  ProjectTileParts::addLine(tile, selector.title, 12, w - 20, engine::Color3B::WHITE, engine::Vec2(0.5f, 0.5f),
                            engine::Vec2(header.x, header.y - 11));

  ProjectTileParts::addFrame(tile, engine::Size(w + 4, h + 4), engine::Vec2(w / 2, h / 2 - 2));
  ProjectTileParts::addThumbnail(tile, project, engine::Vec2(w / 2, h), w, 0);
  ProjectTileParts::addLine(tile, nameOf(project), 14, w - 6, ProjectTileParts::kDarkText, engine::Vec2(0, 0),
                            engine::Vec2(3, 3));
  return tile;
}
