// The control band over the own works and the assignments: the sort button
// with its menu, the title search box and the two page buttons, all on a
// 50-point strip at the top of the list. Every control changes the project
// service's current list state and then reloads the list quietly (local
// list, no "Loading", the scroll place kept).
#pragma once

#include <functional>
#include <string>

#include "engine/math/Size.h"

namespace engine {
class Label;
class Node;
}  // namespace engine
class HomeProjectSelector;
class PEButton;
class PEInputBox;

class ProjectListBand {
 public:
  // The strip's height; the list fills the rest.
  static constexpr float kHeight = 50.0f;
  // The controls' local z-order in the list.
  static constexpr int kZOrder = 101;
  // The sort button's and the search box's distance from the list's sides,
  // and the page buttons'.
  static constexpr float kSideMargin = 65.0f;
  static constexpr float kPageMargin = 15.0f;

  using Reload = std::function<void()>;

  // The controls of one list's band.
  struct Controls {
    PEButton* sort = nullptr;
    PEInputBox* search = nullptr;
    PEButton* previous = nullptr;
    PEButton* next = nullptr;
  };
  // The list fitted below the strip and every control made at its margin:
  // a sort reloads through `reloadLater`, the others through `reload`.
  static Controls build(HomeProjectSelector* list, const Reload& reload, const Reload& reloadLater);
  // After the list took the size: the list fitted again and each control
  // back at its height.
  static void fit(HomeProjectSelector* list, const engine::Size& size, const Controls& controls);

  // The sort button at the margin from the left; the chosen order applies
  // from page 1 and `reloadLater` is asked to reload on the next frame.
  static PEButton* createSortButton(HomeProjectSelector* list, float margin, const Reload& reloadLater);
  // The sort button's text for the sort type.
  static std::string sortText(int sortBy);
  // The title search box at the margin from the right; when its keyboard
  // goes, its text becomes the title filter from page 1.
  static PEInputBox* createSearchBox(HomeProjectSelector* list, float margin, const Reload& reload);
  // The previous-page button at the margin from the left and the next-page
  // button at the margin from the right.
  static void createPageButtons(HomeProjectSelector* list, float margin, const Reload& reload, PEButton*& previous,
                                PEButton*& next);
  // After a load: the page buttons usable where there is a page to go to,
  // the search box showing the filter.
  static void showState(HomeProjectSelector* list, PEButton* previous, PEButton* next, PEInputBox* search);
  static void setButtonEnabled(PEButton* button, bool enabled);
  // The control centred 10 points below the list's top edge plus half its
  // height, keeping its x.
  static void place(engine::Node* control, float listHeight);
  // The scrolling list below the strip: (width, height - 50), its content
  // back at the top.
  static void fitList(HomeProjectSelector* list, float width, float height);
  // The label inside the sort button.
  static engine::Label* sortLabel(PEButton* sortButton);
};
