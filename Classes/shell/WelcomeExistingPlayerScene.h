// The player list: the logo, a sort control and a nickname search box above
// one horizontally scrolling row with a framed button per local user (every
// folder of the users folder) and an "Add a user" button at its end. Tapping a
// user makes it current, signs in and opens the home menu. The sort order,
// the search text and the row's scroll position outlive the screen, so coming
// back shows the list as it was left. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Size.h"
#include "shell/WelcomeScene.h"

namespace engine {
class EventListenerKeyboard;
class Label;
class Node;
class Scene;
}  // namespace engine
class PEButton;
class PEInputBox;
class PEScrollingLayer;

class WelcomeExistingPlayerScene : public WelcomeScene {
 public:
  static constexpr int kLogoTag = 1000;
  static constexpr float kListHeight = 300;
  // A drag longer than this along the row is no tap on a user.
  static constexpr float kTapSlop = 32;

  // 0 not chosen (ordered as by date), 1 by name, 2 by date.
  inline static int sortType = 0;
  // The row's inner node's x position, put back after every rebuild.
  inline static float scrollX = 0;
  inline static std::string searchKeyword;

  static engine::Scene* createScene();

  ~WelcomeExistingPlayerScene() override;
  bool init() override;
  std::string getClassName() override { return "WelcomeExistingPlayerScene"; }
  // A new player list in place of this one.
  void reload() override;
  void onOpenUrl() override;
  // The hidden gesture switches teacher mode for this run, which tints the
  // delete marks.
  void onUnlock() override;

  void initSortButton(float top);
  void initSearchButton(float top);
  // Rebuilds the row from the users folder, keeping the names that hold the
  // keyword; the order and the final layout come from sortUsers.
  void reloadUsers(const std::string& keyword);
  void sortUsers(int type);
  void clearUserButtons();
  // Places the button at the index of a row of count buttons and extends the
  // row's scrolling to it; false when the index is outside the row.
  bool layoutUserButton(PEButton* button, size_t count, int index);
  PEButton* createUserButton(const engine::Size& size, const std::string& nickname);
  PEButton* createNewButton(const engine::Size& size);
  PEButton* createDeleteButton(const engine::Size& size, const std::string& nickname);
  // A result dialog with one "OK"; a reload after it when asked.
  void showDoneDialog(const std::string& title, const std::string& message, bool reload);
  // The transfer menu of a user (or, for the empty name, of a new one); it
  // comes with the transfer of users and does nothing yet.
  void onButtonLongTappedUser(const std::string& nickname);

  // The row's orders: names byte by byte with "Add a user" (no name) last;
  // the most recently changed user folder first.
  static bool compareUserButtonsByName(const PEButton* a, const PEButton* b);
  static bool compareUserButtonsByDate(const PEButton* a, const PEButton* b);

  PEScrollingLayer* getScrollingLayer() const { return scrollingLayer; }
  const std::vector<PEButton*>& getUserButtons() const { return userButtons; }
  PEButton* getSortButton() const { return sortButton_; }
  engine::Label* getSortLabel() const { return sortLabel_; }
  PEInputBox* getSearchBox() const { return searchBox_; }

 protected:
  PEScrollingLayer* scrollingLayer = nullptr;
  engine::EventListenerKeyboard* keyboardListener = nullptr;
  std::vector<PEButton*> userButtons;

 private:
  void onKeyPressed(int code);
  // Whether the row is still moving or being dragged: a tap then is part of
  // the scroll, not a choice.
  bool isListMoving() const;
  void chooseUser(const std::string& nickname);

  PEButton* sortButton_ = nullptr;
  engine::Label* sortLabel_ = nullptr;
  PEInputBox* searchBox_ = nullptr;
};
