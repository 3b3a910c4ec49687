/*
 * Shows shared works page by page, with a band of controls above a shortened grid. The page
 * arrows, the shuffle button and the search boxes change the paging or search state in the project
 * manager and then load again; onLoadedSelectors brings the controls back in line with that state.
 * Tiles lead to menus that can start a search for an author's works or for a remix's original,
 * either in this list or in a new scene. Opening and copying first download the work and report to
 * the server, then hand over to the base class. Answers arrive later, so they hold the project
 * themselves and are dropped when the list is gone.
 */
#include "selectors/HomeProjectSelectorShared.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "home/HomeSceneShared.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/ProjectTileParts.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PENumberUtils.h"
#include "utils/PESpriteUtils.h"

namespace {

// These two names choose the band's middle controls in init. kWorks also tells showSearch whether
// the current list can be searched in place.
constexpr const char* kWorks = "works";
constexpr const char* kFeatured = "featured";
constexpr float kBandOffset = 5.0f;
// Keeps the band's controls drawn above siblings added with a lower order.
constexpr int kBandZOrder = 101;
const engine::Size kPageButtonSize(40, 40);
const engine::Size kSearchBoxSize(250, 40);
const engine::Size kShuffleSize(96, 40);
const engine::Color3B kShuffleGreen(2, 182, 135);
constexpr int kSearchFontSize = 16;
constexpr int kSearchMaxLength = 50;

const engine::Color3B kMedalGold(255, 184, 0);

// The view or like count of a tile: a small box with the icon and the count.
// The icons are white glyphs, tinted here to show on the white tile.
engine::Node* createCount(const std::string& iconName, const engine::Color3B& tint, int count,
                          const engine::Vec2& centre) {
  auto* box = engine::Node::create();
  box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  box->setContentSize(engine::Size(63, 22));
  box->setPosition(centre);
  ProjectTileParts::addImageOfHeight(box, iconName, 12, engine::Vec2(8.5f, 11), tint);
  if (engine::Label* label = PELabel::createPlain(formatCount(count), 12, engine::Size::ZERO, 0, 1)) {
    label->setColor(ProjectTileParts::kDarkText);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(22, 11);
    box->addChild(label);
  }
  return box;
}

// A label fitted into the box, centred both ways.
engine::Label* createFitted(const std::string& text, int fontSize, const engine::Size& box,
                            const engine::Color3B& color) {
  engine::Label* label = PELabel::create(text, fontSize, box, 1, 1);
  if (label != nullptr) label->setColor(color);
  return label;
}

}  // namespace

HomeProjectSelectorShared* HomeProjectSelectorShared::create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                                             const engine::Size& size,
                                                             const std::vector<std::string>& selectorNames) {
  auto* list = new HomeProjectSelectorShared(rootLayer, parentLayer);
  if (!list->init(size, selectorNames)) {
    delete list;
    return nullptr;
  }
  list->autorelease();
  return list;
}

HomeProjectSelectorShared::~HomeProjectSelectorShared() = default;

// The base must be initialised first, as the scrolling layer adjusted below is the base's. A
// failure there makes create delete the list.
bool HomeProjectSelectorShared::init(const engine::Size& size, const std::vector<std::string>& names) {
  if (!HomeProjectSelector::init(size, names)) return false;
  // The grid starts below the band.
  scrollingLayer->resize(engine::Size(size.width, size.height - kBandHeight));
  scrollingLayer->innerNode->setPosition(0, size.height - kBandHeight);
  initPaginator(kBandOffset);
  // The two name checks exclude each other, so a list gets the search boxes, the shuffle button or
  // neither. Code that touches these controls later has to allow for null.
  if (names.size() == 1 && names.front() == kWorks) initSearchButton(kBandOffset);
  if (names.size() == 1 && names.front() == kFeatured) initShuffleButton(kBandOffset);
  return true;
}

// Used when the page changes: the offset kept for the old page is dropped before loading, since it
// means nothing among other works.
void HomeProjectSelectorShared::loadFromTop() {
  forgetScrollOffset();
  loadSelectors(false);
}

void HomeProjectSelectorShared::initPaginator(float offset) {
  const engine::Size size = getContentSize();
  // The arrow image points back: the next page's arrow is the mirrored one.
  prevPageButton = createArrowButton(kPageButtonSize, false);
  prevPageButton->setPosition(20 + offset, size.height - 20 - offset);
  prevPageButton->onTap = [this](PEButton*) {
    if (projectManager == nullptr) return;
    // The manager turns the page first, so that the load asks for the new one.
    projectManager->previousPage();
    loadFromTop();
  };
  addChild(prevPageButton, kBandZOrder);
  nextPageButton = createArrowButton(kPageButtonSize, true);
  nextPageButton->setPosition(size.width - 20 - offset, size.height - 20 - offset);
  nextPageButton->onTap = [this](PEButton*) {
    if (projectManager == nullptr) return;
    projectManager->nextPage();
    loadFromTop();
  };
  addChild(nextPageButton, kBandZOrder);
}

// Builds the rounded face with its magnifier and gives it to the input box as content. Returns
// null when the input box cannot be made, and the caller then goes without that box.
PEInputBox* HomeProjectSelectorShared::createSearchBox(const engine::Size& size, const std::string& placeholder) {
  auto* content = engine::Node::create();
  content->setAnchorPoint(engine::Vec2(0, 0));
  content->setContentSize(size);
  engine::ui::Scale9Sprite* face = createScale9SpriteOfSize("tolva_button_radius16.png", size);
  face->setPosition(size.width / 2, size.height / 2);
  content->addChild(face);
  ProjectTileParts::addImageOfHeight(content, "project_icon_search.png", 16, engine::Vec2(32, size.height / 2),
                                     ProjectTileParts::kIconGrey);
  PEInputBox* box = PEInputBox::create(getRootLayer(), this, size, kSearchFontSize, "", content);
  if (box == nullptr) return nullptr;
  // The left margin of 48 starts the text to the right of the icon, which is centred at 32.
  box->setTextMargins(48, 16);
  box->maxLength = kSearchMaxLength;
  box->setPlaceholder(placeholder);
  return box;
}

// Serves both boxes: the member pointer says which of the manager's keywords receives the text. An
// emptied box sets an empty keyword, which is how a search term is removed.
void HomeProjectSelectorShared::searchFromBox(PEInputBox* box, void (PEProjectManager::*setKeyword)(const std::string&)) {
  if (projectManager == nullptr || box == nullptr) return;
  // The other box's keyword stays; an author or id search ends.
  (projectManager->*setKeyword)(box->getText());
  projectManager->setSearchReportToken("");
  projectManager->setProjectIds({});
  loadSelectors(false);
}

void HomeProjectSelectorShared::initSearchButton(float offset) {
  const engine::Size size = getContentSize();
  const float y = size.height - 20 - offset;
  titleSearchBox = createSearchBox(kSearchBoxSize, tr("Title"));
  if (titleSearchBox != nullptr) {
    titleSearchBox->setAnchorPoint(engine::Vec2(1, 0.5f));
    // Anchored at its right edge, while the nickname box is anchored at its left. With an offset
    // of 5 the edges lie 2.5 to either side of the middle, leaving a gap of 5.
    titleSearchBox->setPosition(size.width / 2 - offset / 2, y);
    // Leaving the box starts the search, even if the text has not changed.
    titleSearchBox->onKeyboardDismissed = [this] { searchFromBox(titleSearchBox, &PEProjectManager::setSearchTitle); };
    addChild(titleSearchBox, kBandZOrder);
  }
  nicknameSearchBox = createSearchBox(kSearchBoxSize, tr("Nickname"));
  if (nicknameSearchBox != nullptr) {
    nicknameSearchBox->setAnchorPoint(engine::Vec2(0, 0.5f));
    nicknameSearchBox->setPosition(size.width / 2 + offset / 2, y);
    nicknameSearchBox->onKeyboardDismissed = [this] {
      searchFromBox(nicknameSearchBox, &PEProjectManager::setSearchNickname);
    };
    addChild(nicknameSearchBox, kBandZOrder);
  }
}

void HomeProjectSelectorShared::initShuffleButton(float offset) {
  auto* node = engine::Node::create();
  node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  node->setContentSize(kShuffleSize);
  engine::ui::Scale9Sprite* face =
      createScale9SpriteOfSize("tolva_button_radius16.png", engine::Size(kShuffleSize.width, 34));
  face->setColor(kShuffleGreen);
  face->setPosition(48, 17);
  node->addChild(face);
  // The label starts where the icon ends. An icon 20 wide puts it at 32 and leaves 60 of the 96
  // for the text; without the icon it starts at 8 and has 84.
  float textX = 8;
  if (engine::Sprite* icon = createSprite("ic_shuffle_white_36dp.png")) {
    scaleToHeight(icon, 20);
    icon->setAnchorPoint(engine::Vec2(0, 0.5f));
    icon->setPosition(8, 17);
    node->addChild(icon);
    textX = 8 + icon->getContentSize().width * icon->getScaleX() + 4;
  }
  if (engine::Label* label = PELabel::createTruncated(tr("Shuffle"), 10, kShuffleSize.width - textX - 4)) {
    label->setColor(engine::Color3B::WHITE);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(textX, 17);
    node->addChild(label);
  }
  shuffleButton = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  const engine::Size size = getContentSize();
  shuffleButton->setPosition(size.width / 2, size.height - 20 - offset);
  shuffleButton->onTap = [this](PEButton*) {
    if (projectManager == nullptr) return;
    projectManager->randomPage();
    loadFromTop();
  };
  addChild(shuffleButton, kBandZOrder);
}

void HomeProjectSelectorShared::searchWorks(const std::string& title, const std::string& nickname,
                                            const std::string& reportToken, const std::vector<int>& projectIds) {
  if (projectManager == nullptr) return;
  // Comes before the setters because the selector, keywords, token and ids set below belong to the
  // search, not to the list shown until now.
  projectManager->pushListState(kSearchMode);
  projectManager->setSelector(kWorks);
  projectManager->setSearchTitle(title);
  projectManager->setSearchNickname(nickname);
  // All four criteria are set, empty ones included, so that nothing from an earlier search narrows
  // this one.
  projectManager->setSearchReportToken(reportToken);
  projectManager->setProjectIds(projectIds);
  if (titleSearchBox != nullptr) titleSearchBox->setText(title);
  if (nicknameSearchBox != nullptr) nicknameSearchBox->setText(nickname);
  loadSelectors(false);
}

void HomeProjectSelectorShared::onLoadedSelectors() {
  if (projectManager != nullptr) {
    const bool previous = projectManager->hasPreviousPage();
    const bool next = projectManager->hasNextPage();
    if (prevPageButton != nullptr) prevPageButton->setEnabled(previous);
    if (nextPageButton != nullptr) nextPageButton->setEnabled(next);
    // With no page before or after there is nothing to shuffle to.
    if (shuffleButton != nullptr) shuffleButton->setEnabled(previous || next);
    // The boxes are filled from the manager because a search can also begin elsewhere, for
    // instance from a tile's menu. Without this they could show words that the list no longer
    // follows.
    if (titleSearchBox != nullptr) titleSearchBox->setText(projectManager->getSearchTitle());
    if (nicknameSearchBox != nullptr) nicknameSearchBox->setText(projectManager->getSearchNickname());
  }
  HomeProjectSelector::onLoadedSelectors();
  // A list the server did not give is the one last fetched, or none: the
  // child is told why rather than left before an old or empty page. A list
  // the configuration leaves out has no server to come from.
  const int failure =
      loadFailure == PEProjectManager::NOT_FOUND ? PEProjectManager::SERVER_ERROR : loadFailure;
  // NOT_FOUND was exchanged above because onlineFailureReason answers it with an empty string, and
  // the failure would pass in silence. A result that still gives no reason opens no dialog.
  const std::string reason = onlineFailureReason(failure);
  if (!reason.empty()) beginErrorDialog(tr("Error"), reason, [this](int) { endErrorDialog(); }, {"OK"});
}

void HomeProjectSelectorShared::resize(const engine::Size& size) {
  HomeProjectSelector::resize(size);
  if (scrollingLayer == nullptr) return;
  // Repeats the arithmetic of init: the band's height comes off the view, and the inner node's
  // origin moves to the view's new top edge.
  const float view = size.height - kBandHeight;
  scrollingLayer->resize(engine::Size(size.width, view));
  scrollingLayer->verticalScrollEnabled = scrollingLayer->getScrollRect().size.height > view;
  scrollingLayer->innerNode->setPosition(0, view);
  // The element type is spelled out because the controls have different pointer types, from which
  // none could be deduced. Controls that init did not build for this list are null and skipped.
  for (engine::Node* control : std::initializer_list<engine::Node*>{prevPageButton, nextPageButton, shuffleButton,
                                                                    titleSearchBox, nicknameSearchBox}) {
    if (control == nullptr) continue;
    const float height = control->getContentSize().height * control->getScaleY();
    // Keeps the top edge 10 below the list's: a control 40 high at scale 1, anchored at
    // mid-height, is placed 30 below the top. Horizontal positions are left as they are.
    control->setPositionY(size.height - 10 - height / 2);
  }
}

engine::Node* HomeProjectSelectorShared::createProjectNode(PEProjectRef* project) {
  if (project == nullptr) return nullptr;
  const float w = kTileWidth;
  const float h = kTileHeight;
  auto* tile = engine::Node::create();
  tile->setContentSize(engine::Size(w, h));
  tile->setCascadeOpacityEnabled(true);
  ProjectTileParts::addFrame(tile, engine::Size(w + 4, h + 4), engine::Vec2(w / 2, h / 2));
  ProjectTileParts::addThumbnail(tile, project, engine::Vec2(w / 2, h + 1), w, h);

  // Two short lines (a grade and a class, say) stacked in the corner.
  std::string info = project->authorInfo;
  // Works on a copy, so the project keeps its text. "5 B" becomes "5" above "B"; further spaces
  // would each start another line in the same 35 × 30 box.
  std::replace(info.begin(), info.end(), ' ', '\n');
  if (engine::Label* label = createFitted(info, 10, engine::Size(35, 30), ProjectTileParts::kGreyText)) {
    // Tightens the stacked lines to 80 percent; labels in a system font keep their own spacing.
    if (!PELabel::isSystemFont(label)) label->setLineHeight(label->getLineHeight() * 0.8f);
    label->setAnchorPoint(engine::Vec2(1, 0.5f));
    label->setPosition(w, 15.5f);
    label->setName("authorInfo");
    tile->addChild(label);
  }
  // Starting at 10 with a width of 115, the name ends by 125, short of the arrow centred at 130.
  ProjectTileParts::addLine(tile, project->author, 11, 115, ProjectTileParts::kGreyText, engine::Vec2(0, 0.5f),
                            engine::Vec2(10, 13.5f));
  // The arrow points from the author to the author's details: with no
  // details it would point at nothing.
  if (!project->authorInfo.empty()) {
    if (engine::Sprite* arrow = ProjectTileParts::addImageOfHeight(tile, "home_icon_back.png", 11,
                                                                   engine::Vec2(130, 13.5f),
                                                                   ProjectTileParts::kIconGrey)) {
      arrow->setName("infoArrow");
    }
  }
  ProjectTileParts::addLine(tile, nameOf(project), 14, 150, ProjectTileParts::kDarkText, engine::Vec2(0, 0.5f),
                            engine::Vec2(10, 35));

  // Each count box is 63 wide and centred on its position, so the views cover 10 to 73 and the
  // likes 83 to 146.
  engine::Node* views = createCount("program_icon_view.png", ProjectTileParts::kIconGrey, project->viewCount,
                                    engine::Vec2(41.5f, 56));
  views->setName("views");
  tile->addChild(views);
  // The icon and its tint both follow project->liked, so the two conditions have to stay in step.
  engine::Node* likes =
      createCount(project->liked ? "program_icon_like_on.png" : "program_icon_like_off.png",
                  project->liked ? ProjectTileParts::kLikedPink : ProjectTileParts::kIconGrey, project->likeCount,
                  engine::Vec2(114.5f, 56));
  likes->setName("likes");
  tile->addChild(likes);

  if (PEButton* settings = ProjectTileParts::addIconButton(tile, "project_icon_settings.png", project,
                                                           engine::Vec2(154, 89),
                                                           [this](PEButton* button) { onButtonTappedSettings(button); })) {
    settings->setName("settings");
  }
  // A parent id of 0 means there is no original to find, so the tile gets no tree button.
  // onButtonTappedTree checks the same again.
  if (project->parentProjectId != 0) {
    if (PEButton* tree = ProjectTileParts::addIconButton(
            tile, "project_icon_tree.png", project, engine::Vec2(16, 89), [this](PEButton* button) {
              // The project travels as the button's user object. The cast gives null for anything
              // else, which onButtonTappedTree ignores.
              onButtonTappedTree(dynamic_cast<PEProjectRef*>(button->getUserObject()));
            },
            ProjectTileParts::kIconGrey)) {
      tree->setName("tree");
    }
  }
  if (!project->badge.empty()) {
    if (engine::Sprite* medal =
            ProjectTileParts::addImageOfWidth(tile, "project_icon_medal.png", 34, engine::Vec2(153, 165), kMedalGold)) {
      medal->setName("medal");
    }
    // Added after the medal so that the text draws on top of it. If the medal's image is missing,
    // the badge text is still shown.
    if (engine::Label* badge = createFitted(project->badge, 12, engine::Size(17, 17), ProjectTileParts::kDarkText)) {
      badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      badge->setPosition(153, 170);
      badge->setName("badge");
      tile->addChild(badge);
    }
  }
  return tile;
}

void HomeProjectSelectorShared::onButtonTappedTree(PEProjectRef* project) {
  if (project == nullptr || project->parentProjectId == 0) return;
  const std::vector<DialogMenuItem> entries = {{tr("Find the original"), ProjectTileParts::kDarkText,
                                                kFindOriginalTag, 0}};
  PEDialogBox::createPopupMenu(
      getRootLayer(), this, entries,
      whileAlive([this, held = keep(project)](engine::Ref* sender) {
        // The menu goes first, since the chosen entry may replace the whole scene it stands in.
        // The project is held by the callback for as long as the menu waits.
        PEDialogBox::dismissLatest(0);
        if (const auto* item = dynamic_cast<engine::Node*>(sender)) onTreeMenu(held.get(), item->getTag());
      }),
      1, engine::Size(0, 0));
}

// A list already showing the works is searched in place; any other list, or one without a manager,
// gives way to a new scene that receives the same four criteria.
void HomeProjectSelectorShared::showSearch(const Search& search) {
  if (projectManager != nullptr && projectManager->getCurrentListState().selectorName == kWorks) {
    searchWorks(search.title, search.nickname, search.reportToken, search.projectIds);
    return;
  }
  engine::Director::getInstance()->replaceScene(
      HomeSceneShared::createScene(false, search.title, search.nickname, search.reportToken, search.projectIds));
}

void HomeProjectSelectorShared::onTreeMenu(PEProjectRef* project, int tag) {
  // Saved before the tag is looked at, so the position is kept even when the entry leads nowhere.
  saveScrollOffset();
  if (project == nullptr || tag != kFindOriginalTag) return;
  // Asks for the single parent id with no title, nickname or token beside it.
  showSearch({"", "", "", {project->parentProjectId}});
}

bool HomeProjectSelectorShared::onProjectMenu(PEProjectRef* project, int tag) {
  // The base has the first say, and this class adds just the author's works. False tells the
  // caller that the tag was not handled here either.
  if (HomeProjectSelector::onProjectMenu(project, tag)) return true;
  if (tag != kAuthorWorksTag || project == nullptr) return false;
  // Searches by the author's name together with the project's report token, leaving the title and
  // the ids empty.
  showSearch({"", project->author, project->reportToken, {}});
  return true;
}

// Relies on the caller having checked projectManager, as openProject and copyProject do before
// they start. When showCopyFailure returns true, the general server error is left out.
void HomeProjectSelectorShared::showDownloadError(const std::string& title, PEProjectManager::Result result) {
  // A work that came but could not be written is the disk's doing, not the server's.
  if (showCopyFailure(title, result, projectManager->getDownloadFailure())) return;
  beginErrorDialog(tr("Error"), tr("Server error"), [this](int) { endErrorDialog(); }, {"OK"});
}

void HomeProjectSelectorShared::openProject(PEProjectRef* project) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Downloading"))) return;
  // The answers hold the list by a weak handle, not a reference: a list
  // that is gone has no dialog left to close.
  projectManager->downloadProject(
      project,
      whileAlive([this, held = keep(project)](PEProjectManager::Result result) {
        // The loading dialog stays up until the view was counted.
        if (closing || result != PEProjectManager::OK) {
          if (endOperation()) showDownloadError(tr("Error"), result);
          return;
        }
        // The view count is only told to the server: the work opens whatever
        // it answers.
        projectManager->viewProject(held.get(), whileAlive([this, held](PEProjectManager::Result, const std::string&,
                                                                         PEProjectRef*) {
                                      if (!endOperation()) return;
                                      // The base method is named explicitly: a plain openProject
                                      // would call this override again and start another download.
                                      // The posted call captures held once more, so the project
                                      // lives until it runs.
                                      post([this, held] { HomeProjectSelector::openProject(held.get()); });
                                    }));
      }),
      false);
}

// Follows the same path as openProject with remixProject as its second step, and carries the new
// name through to the base class.
void HomeProjectSelectorShared::copyProject(PEProjectRef* project, const std::string& name) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Downloading"))) return;
  projectManager->downloadProject(
      project,
      whileAlive([this, held = keep(project), name](PEProjectManager::Result result) {
        // A remix of a work that could not be fetched is told as plainly as
        // an opening that failed.
        if (closing || result != PEProjectManager::OK) {
          if (endOperation()) showDownloadError(tr("Remix"), result);
          return;
        }
        projectManager->remixProject(held.get(), whileAlive([this, held, name](PEProjectManager::Result,
                                                                                const std::string&, PEProjectRef*) {
                                       // The result of remixProject is not looked at: the copy is
                                       // made from the downloaded work whatever the server
                                       // answered.
                                       if (!endOperation()) return;
                                       post([this, held, name] { HomeProjectSelector::copyProject(held.get(), name); });
                                     }));
      }),
      false);
}
