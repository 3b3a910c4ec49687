/*
 * Builds the sort, search and page controls as children of the list and keeps the scrolling layer
 * fitted beneath them. A tap or a finished search writes to the project manager first and then
 * calls the reload function it was given, so the reload finds the new state. After the load,
 * showState carries the manager's state back into the controls. No state is held here: the
 * controls travel in the Controls struct, and any of them may be null if its creation failed.
 */
#include "selectors/ProjectListBand.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "projects/PEProjectManager.h"
#include "selectors/HomeProjectSelector.h"
#include "selectors/ProjectListPage.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kGreyText(98, 105, 101);
constexpr float kControlHeight = 40.0f;
constexpr float kSortWidth = 200.0f;
constexpr float kSearchWidth = 250.0f;
constexpr float kIconHeight = 16.0f;
constexpr int kFontSize = 16;
constexpr float kMenuRowHeight = 26.0f;
constexpr int kSearchLength = 50;
// Set on the label when the sort button is built and looked up again by sortLabel, so both have to
// use the same tag.
constexpr int kSortLabelTag = 1;

// The rounded face the sort button and the search box share, with its icon
// in the left part.
engine::Node* createFace(const engine::Size& size, const std::string& iconName, bool tinted) {
  auto* node = engine::Node::create();
  node->setContentSize(size);
  const float s = AppDelegate::getInstance()->getResourceScaleFactor();
  if (engine::ui::Scale9Sprite* face = createScale9Sprite("tolva_button_radius16.png")) {
    // The face is sized in image pixels and then shrunk by the same factor, so its corners shrink
    // too while the outer size stays as asked: with a factor of 2, a 200 x 40 face is laid out as
    // 400 x 80 and drawn at half scale.
    face->setContentSize(engine::Size(size.width * s, size.height * s));
    face->setScale(1 / s);
    face->setPosition(size.width / 2, size.height / 2);
    node->addChild(face);
  }
  if (engine::Sprite* icon = createSprite(iconName)) {
    if (tinted) icon->setColor(kGreyText);
    scaleToHeight(icon, kIconHeight);
    icon->setPosition(32, size.height / 2);
    node->addChild(icon);
  }
  return node;
}

// Agrees with place() for a control 40 high: 10 points of gap plus half of 40 is 30, so a list 600
// high puts the centre at 570 either way. Changing one calls for changing the other.
float centreY(HomeProjectSelector* list) { return list->getContentSize().height - 30; }

}  // namespace

ProjectListBand::Controls ProjectListBand::build(HomeProjectSelector* list, const Reload& reload,
                                                 const Reload& reloadLater) {
  const engine::Size size = list->getContentSize();
  fitList(list, size.width, size.height);
  Controls controls;
  // The margins leave room for the page buttons outside: the previous button covers x 15 to 55 and
  // the sort button starts at 65. The right side mirrors this with the search box.
  controls.sort = createSortButton(list, kSideMargin, reloadLater);
  controls.search = createSearchBox(list, kSideMargin, reload);
  createPageButtons(list, kPageMargin, reload, controls.previous, controls.next);
  return controls;
}

void ProjectListBand::fit(HomeProjectSelector* list, const engine::Size& size, const Controls& controls) {
  fitList(list, size.width, size.height);
  // Only heights are renewed here, and place() passes over controls that are null.
  for (engine::Node* control : std::initializer_list<engine::Node*>{controls.sort, controls.search,
                                                                     controls.previous, controls.next}) {
    place(control, size.height);
  }
}

std::string ProjectListBand::sortText(int sortBy) {
  if (sortBy == ProjectListPage::kSortByDate) return tr("Sort by date");
  if (sortBy == ProjectListPage::kSortByName) return tr("Sort by name");
  return tr("Sort");
}

engine::Label* ProjectListBand::sortLabel(PEButton* sortButton) {
  if (sortButton == nullptr || sortButton->getNode() == nullptr) return nullptr;
  return dynamic_cast<engine::Label*>(sortButton->getNode()->getChildByTag(kSortLabelTag));
}

PEButton* ProjectListBand::createSortButton(HomeProjectSelector* list, float margin, const Reload& reloadLater) {
  PEProjectManager* manager = list->getProjectManager();
  // Without a manager the button still appears, with the neutral "Sort" text in grey.
  const int sortBy = manager != nullptr ? manager->getSortBy() : ProjectListPage::kSortNone;
  engine::Node* node = createFace(engine::Size(kSortWidth, kControlHeight), "project_icon_sort.png", true);
  engine::Label* label = PELabel::create(sortText(sortBy), kFontSize);
  if (label != nullptr) {
    // Anchored at its left edge, so texts of different lengths all start at 48, to the right of
    // the icon centred at 32.
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(48, kControlHeight / 2);
    label->setColor(sortBy == ProjectListPage::kSortByDate || sortBy == ProjectListPage::kSortByName ? kDarkText
                                                                                                      : kGreyText);
    label->setTag(kSortLabelTag);
    node->addChild(label);
  }
  PEButton* button = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  if (button == nullptr) return nullptr;
  button->pressScale = 1;
  button->setPosition(margin + kSortWidth / 2, centreY(list));
  // The list is captured as a plain pointer and has to be alive whenever the button can be tapped;
  // the reload function is copied.
  button->onTap = [list, reloadLater](PEButton* tapped) {
    engine::Label* shown = sortLabel(tapped);
    if (shown == nullptr) return;
    std::vector<PESelectBoxItem*> rows;
    for (const std::string& text : {tr("Sort by date"), tr("Sort by name")}) {
      // The translated text is both the row's caption and its value, which is why the callback
      // compares the value with tr("Sort by date").
      if (PESelectBoxItem* row = PESelectBoxItem::create(text, {}, text, kMenuRowHeight, kFontSize)) {
        rows.push_back(row);
      }
    }
    PESelectBox::show(
        list->getContentLayer(), shown, nullptr, rows,
        [list, reloadLater](engine::Node* anchor, PEObject*, const std::string& value) {
          PEAudio::playEffect("se/put.m4a");
          if (auto* label = dynamic_cast<engine::Label*>(anchor)) {
            label->setString(value);
            label->setColor(kDarkText);
          }
          if (PEProjectManager* service = list->getProjectManager()) {
            // With just two rows, whatever is not the date text counts as the name order.
            service->setSortBy(value == tr("Sort by date") ? ProjectListPage::kSortByDate
                                                           : ProjectListPage::kSortByName);
          }
          // The menu closes first, and the reload is left to the next frame, so the list is not
          // rebuilt while this callback is still running.
          PESelectBox::close();
          reloadLater();
        },
        nullptr);
  };
  list->addChild(button, kZOrder);
  return button;
}

PEInputBox* ProjectListBand::createSearchBox(HomeProjectSelector* list, float margin, const Reload& reload) {
  const engine::Size size(kSearchWidth, kControlHeight);
  engine::Node* face = createFace(size, "project_icon_search.png", true);
  face->setAnchorPoint(engine::Vec2(0, 0));
  PEInputBox* box = PEInputBox::create(list->getRootLayer(), list->getContentLayer(), size, kFontSize, "", face);
  if (box == nullptr) return nullptr;
  // The left margin matches the sort label's start and keeps the typed text off the icon.
  box->setTextMargins(48, 16);
  box->maxLength = kSearchLength;
  box->setPlaceholder(tr("Title"));
  // Anchored at the right edge, so x is where the box ends: in a list 600 wide it covers 285 to
  // 535.
  box->setAnchorPoint(engine::Vec2(1, 0.5f));
  box->setPosition(list->getContentSize().width - margin, centreY(list));
  // The filter is taken over when the keyboard goes, not with each key. The page is reset as well,
  // because the old page number belonged to a different set of matches.
  box->onKeyboardDismissed = [list, box, reload] {
    if (PEProjectManager* service = list->getProjectManager()) {
      service->setSearchTitle(box->getText());
      service->resetPage();
    }
    reload();
  };
  list->addChild(box, kZOrder);
  return box;
}

void ProjectListBand::createPageButtons(HomeProjectSelector* list, float margin, const Reload& reload,
                                        PEButton*& previous, PEButton*& next) {
  const engine::Size size(kControlHeight, kControlHeight);
  // The arrow image points back: the next page's arrow is the mirrored one.
  previous = HomeProjectSelector::createArrowButton(size, false);
  next = HomeProjectSelector::createArrowButton(size, true);
  if (previous != nullptr) {
    previous->setPosition(margin + size.width / 2, centreY(list));
    previous->onTap = [list, reload](PEButton*) {
      // No bounds are checked here: showState disables the button where there is no page to go to,
      // and ProjectListPage::slice clamps the stored page when the list is cut.
      if (PEProjectManager* service = list->getProjectManager()) service->previousPage();
      reload();
    };
    list->addChild(previous, kZOrder);
  }
  if (next != nullptr) {
    next->setPosition(list->getContentSize().width - margin - size.width / 2, centreY(list));
    next->onTap = [list, reload](PEButton*) {
      if (PEProjectManager* service = list->getProjectManager()) service->nextPage();
      reload();
    };
    list->addChild(next, kZOrder);
  }
}

void ProjectListBand::setButtonEnabled(PEButton* button, bool enabled) {
  // A disabled button dims itself.
  if (button != nullptr) button->setEnabled(enabled);
}

void ProjectListBand::showState(HomeProjectSelector* list, PEButton* previous, PEButton* next, PEInputBox* search) {
  PEProjectManager* manager = list->getProjectManager();
  if (manager == nullptr) return;
  // Meant for after the load, since cutting the page is what stores the page count and page in the
  // manager.
  setButtonEnabled(previous, manager->hasPreviousPage());
  setButtonEnabled(next, manager->hasNextPage());
  if (search != nullptr) search->setText(manager->getSearchTitle());
}

void ProjectListBand::place(engine::Node* control, float listHeight) {
  if (control == nullptr) return;
  // The scaled height counts, so a control keeps its top edge 10 points below the list's top at
  // any scale. This relies on a vertically centred anchor.
  const float height = control->getContentSize().height * control->getScaleY();
  control->setPositionY(listHeight - 10 - height / 2);
}

void ProjectListBand::fitList(HomeProjectSelector* list, float width, float height) {
  PEScrollingLayer* scrolling = list->getScrollingLayer();
  if (scrolling == nullptr) return;
  const engine::Size size(width, height - kHeight);
  scrolling->resize(size);
  // An empty list has nothing below the view to scroll to.
  const float content =
      list->getItems().empty() ? size.height : std::max(size.height, scrolling->getScrollRect().size.height);
  scrolling->setScrollRect(engine::Rect(0, 0, size.width, content));
  // Read after the new scroll rectangle is set, or the decision would rest on the old content
  // height.
  scrolling->verticalScrollEnabled = scrolling->getScrollRect().size.height > size.height;
  scrolling->innerNode->setPosition(0, size.height);
}
