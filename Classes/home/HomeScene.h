// The home menu: the screen a child reaches after choosing a user and the one
// every tab scene returns to.
//
// Six tiles on an 800 × 431 menu layer centred in the window lead to the tab
// scenes; a corner button (Recommended, or Assignments for a child in a
// classroom) sits top right, the back button that signs the child out bottom
// left and the Parents/Teachers button bottom right; seven mascots stand
// around the tiles. The status area shows the nickname and the stars of the
// shipped content; the stars are counted again each time the menu comes on
// screen, since a menu may be built ahead, as the next scene of a lesson
// that is still to give its stars. The other counts and badges are read once
// when the menu is built.
// The hidden unlock gesture opens the role menu. Split over HomeScene*.cpp by
// topic: the menu, the buttons around it, the actions, what happens on entry
// and the opened URLs. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/PEBaseScene.h"

namespace engine {
class Layer;
class Scene;
}  // namespace engine
class HomeProjectSelector;
class HomeUrlRoute;
class PEButton;
class PEDialogBox;
class PEProjectRef;

class HomeScene : public PEBaseScene {
 public:
  // The menu layer's size in design points.
  static constexpr float kMenuWidth = 800.0f;
  static constexpr float kMenuHeight = 431.0f;
  // The tiles in the order they are built.
  enum Tile { NEW_WORK = 0, MY_STUFF, REWARDS, PUT_TOGETHER, SHARED_WORKS, PUZZLE, TILE_COUNT };
  // The mascots in the order they are built; only the green one answers a tap.
  static constexpr int kMascotCount = 7;
  // The role menu's entries.
  static constexpr int kTeacherTag = 1345;
  static constexpr int kStudentTag = 1346;
  static constexpr int kDeveloperTag = 1347;
  // The Restore entry of the New work tile's and the Assignments button's menu.
  static constexpr int kRestoreTag = 1310;
  // How long a press on the New work tile or the Assignments button must be
  // held to open their Restore menu.
  static constexpr int64_t kNewWorkHoldMillis = 1500;
  static constexpr int64_t kAssignmentsHoldMillis = 2000;
  // The dialogs' size, and the New work dialog's once its list holds more
  // than three works.
  static constexpr float kDialogWidth = 640.0f;
  static constexpr float kDialogHeight = 360.0f;
  static constexpr float kTallDialogHeight = 430.0f;
  // The names of the settings button's parts.
  static constexpr const char* kSettingsFrameName = "settings_frame";
  static constexpr const char* kSettingsIconName = "settings_icon";
  static constexpr const char* kSettingsLabelName = "settings_label";
  // The stars of the content shipped with the application: project ids up to this.
  static constexpr int kLastShippedProjectId = 19999999;
  // The name of the badges the menu adds.
  static constexpr const char* kBadgeName = "badge";

  // An engine scene holding a new home menu; the scene stays empty when the
  // menu cannot be built.
  static engine::Scene* createScene();

  ~HomeScene() override;
  bool init() override;
  std::string getClassName() override { return "HomeScene"; }
  // Replaces the menu with a new one, without a transition.
  void reload() override;
  void onParentalControlChanged() override { reload(); }
  void relayout() override;
  // The role menu: Student, Teacher or Developer becomes the user's role (and
  // highest role), and the menu is built again.
  void onUnlock() override;
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }
  bool areButtonsAtTop() override { return false; }

  // Builds the menu; always true.
  bool initTolva();
  // The stars the user holds in the shipped content, shown in the status area.
  void showStarCount();
  void initRecommendButton();
  void initAssignmentButton();
  void initBackButton();
  void initBackgroundTolva();
  void initSettingsButton();
  void layoutSettingsButton();

  // The New work dialog: the own works as a picker, shown once loaded.
  void showNewWorkDialog();
  // The Recommended dialog, with "Do not show next time" while the user has
  // the dialog open by itself.
  void showRecommendDialog();
  // The Restore menu of the New work tile (the shipped works come back) or
  // of the Assignments button (the assignments' projects go); either way the
  // menu is built again afterwards.
  void showRestoreMenu(PEButton* button, bool assignments);
  // The "Shared works" tile: the works cache is kept within its age and size
  // first (behind a loading dialog, on a worker), then the shared works open.
  void openSharedWorks();
  // Starts removing the works older than the cache's days and returns true;
  // false when none is old enough.
  bool clearOldCacheAndOpenSharedWorks();
  // Starts emptying the whole cache.
  void clearAllCacheAndOpenSharedWorks();
  // A tap on the dimmed "Shared works" tile says why it is dimmed: no
  // network, not signed in, or sharing not allowed for this child.
  void explainSharedWorksRefusal();
  // The list of the open New work or Recommended dialog, else null.
  HomeProjectSelector* getDialogList() const { return dialogList_; }

  // ---- Entry: the oldest opened URL, else the first-visit tutorial, the
  // automatic recommendations or the special-content question. ----
  void onEnterTransitionDidFinish() override;
  // Counts the stars again for the status area.
  void onEnter() override;
  // Opens the first project of the first configured selector; the menu stays
  // when there is none or its list cannot be read. Always true.
  bool startTutorial();
  // A one-button ("OK") message dialog that only closes; texts translated.
  void showDoneDialog(const std::string& title, const std::string& message);

  // ---- Opened URLs. Each handler is true when it took the URL over (the
  // menu is left, a question is asked or a request is under way). ----
  // Takes the oldest queued URL; false when there was none or it was refused.
  bool handlePendingUrl();
  // Imports the file; further queued files follow one second apart and only
  // the last one opens. Always true.
  bool handleApplicationOpenUrlFile(const HomeUrlRoute& route);
  bool handleApplicationOpenUrlHalcy(const HomeUrlRoute& route);
  // Both ask first, since any web page can hand such a URL over.
  bool handleApplicationOpenUrlHalcyDeviceRegistration(const HomeUrlRoute& route);
  bool handleApplicationOpenUrlHalcySpaceApp(const HomeUrlRoute& route);

  // What tests read of the menu.
  engine::Layer* getMenuLayer() const { return menuLayer; }
  PEButton* getTile(Tile tile) const { return tiles_[tile]; }
  // Over the dimmed "Shared works" tile, taking its taps; null while the tile is enabled.
  PEButton* getSharedWorksRefusal() const { return sharedWorksRefusal_; }
  PEButton* getMascot(int index) const { return mascots_[index]; }
  PEButton* getRecommendButton() const { return recommendButton; }
  PEButton* getAssignmentButton() const { return assignmentButton; }
  PEButton* getSettingsButton() const { return settingsButton; }
  engine::Label* getTitleLabel() const { return titleLabel_; }

 protected:
  PEButton* recommendButton = nullptr;
  PEButton* settingsButton = nullptr;
  PEButton* assignmentButton = nullptr;
  engine::Layer* menuLayer = nullptr;

 private:
  void addTiles();
  void addSpecialContentBadges();
  // Signs the child out, then fades to the player list.
  void goBack();
  // The green mascot tells how many minutes of today's limit are left.
  void tellMinutesLeft(PEButton* mascot);
  void placeCornerButton(PEButton* button);
  // The New work and Recommended dialogs' common start: the box, made the
  // current dialog, holding the list that its dismissal cancels.
  // The box grows by a band of that height at its bottom, which the list leaves free.
  PEDialogBox* openListDialog(const std::string& title, bool newWork, float bottomBand = 0);
  // Brings the box's frame down from above the root layer.
  void slideIn(PEDialogBox* box);
  // Runs the clearing on a worker; its end opens the shared works on the
  // main thread.
  void startCacheWorker(std::function<void()> clearing);
  void openSharedWorksScene();

  // Fades to the project's programming scene, which returns to `next` (a new
  // home menu when null); false when the scene could not be made.
  static bool openInProgrammingScene(PEProjectRef* project, engine::Scene* next);
  void askAboutSpecialContent();
  void registerDevice(const std::string& code);
  void changeSpace(const std::string& appId);
  void openServerWork(const HomeUrlRoute& route);
  void openLocalProject(const HomeUrlRoute& route);
  // A Yes/No question; only Yes acts, after the question has closed.
  void askFirst(const std::string& question, const std::function<void()>& onYes);
  // The error dialog of the entry's requests: the button rebuilds the menu.
  void showReloadingErrorDialog(const std::string& title, const std::string& message);

  std::array<PEButton*, TILE_COUNT> tiles_{};
  std::array<PEButton*, kMascotCount> mascots_{};
  PEButton* sharedWorksRefusal_ = nullptr;
  engine::Label* titleLabel_ = nullptr;
  HomeProjectSelector* dialogList_ = nullptr;
};
