// The project list inside the home screens: a scrolling grid with one button
// per project, filled from one or more named lists of the project service,
// loaded one after the other. A tap opens the project in the programming
// scene (teachers and developers first choose a role), a long press or a
// right click asks for the project's menu. Every per-project operation is a
// member, so they share the service, the dialog slots, the `closing` flag and
// the button map, and they all finish the same way: one done dialog, then the
// project's tile or the whole list refreshed.
//
// Main thread only. Work posted to the next frame and every answer of the
// project service holds a weak handle and does nothing once the list is gone.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "home/HomeSelector.h"
#include "platform/Capture.h"
#include "projects/PEProjectManagerHandle.h"

class PEButton;
class PEDialogBox;
struct DialogMenuItem;
class PEInputBox;
class PEProjectManager;
class PEProjectRef;
namespace picojson {
class value;
}  // namespace picojson

class HomeProjectSelector : public HomeSelector, public PEBarcodeDelegate {
 public:
  using LoadedCallback = std::function<void(const std::vector<PEButton*>&)>;

  // What a restore puts back.
  enum class RestoreType : int { Work = 0, Backup = 1, LastShared = 2 };

  // The size of one card.
  static constexpr float kCardWidth = 170.0f;
  static constexpr float kCardHeight = 150.0f;
  // A press held this long asks for the project's menu.
  static constexpr int kLongPressMillis = 1500;
  // Tags of the role menu's entries.
  static constexpr int kRoleTeacherTag = 1345;
  static constexpr int kRoleStudentTag = 1346;
  static constexpr int kRoleDeveloperTag = 1347;
  // Tags of the project menu's entries, handed to onProjectMenu.
  enum MenuTag : int {
    kMenuEditTitle = 1301,
    kMenuEditDescription = 1302,
    kMenuComplete = 1303,
    kMenuRemix = 1305,
    kMenuShare = 1306,
    kMenuDelete = 1308,
    kMenuBackup = 1309,
    kMenuRestore = 1310,
    kMenuRestoreBackup = 1311,
    kMenuRestoreShared = 1312,
    // Offered by the menu, carried out only by the lists of others' works.
    kMenuFindUsersWorks = 1314,
    kMenuSend = 1315,
    kMenuPeel = 1316,
    kMenuSavedata = 1317,
    kMenuBlockOrReport = 1329,
    kMenuAdjustLevel = 1336,
    kMenuShowQrCode = 1338,
    kMenuApplyContest = 1339,
    kMenuUpdateContest = 1340,
    kMenuCancelContest = 1341,
    kMenuShowSize = 1342,
    kMenuResubmit = 1343,
    kMenuViewInClassroom = 1344,
    kMenuProjectSettings = 1349,
  };
  // Tags of the block-or-report menu and of the yes-or-no confirmations.
  static constexpr int kBlockUserTag = 1329;
  static constexpr int kReportSpamTag = 1330;
  static constexpr int kReportAbusiveTag = 1331;
  static constexpr int kConfirmYesTag = 1322;
  static constexpr int kConfirmNoTag = 1323;
  // The rules lesson, a shipped project, and the list it ships in.
  static constexpr int kRulesLessonId = 10000002;
  static constexpr const char* kRulesLessonSelector = "projects1";

  // Added to the parent layer, autoreleased; null when init fails.
  static HomeProjectSelector* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                     const engine::Size& size, const std::vector<std::string>& selectorNames);

  HomeProjectSelector(engine::Layer* rootLayer, engine::Layer* parentLayer);
  ~HomeProjectSelector() override;

  // Does not load: the owner calls loadSelectors when the list is shown.
  bool init(const engine::Size& size, const std::vector<std::string>& selectorNames);
  using HomeSelector::init;

  // ---- Loading ----
  // Loads every selector again, one after the other. Not quiet: shows
  // "Loading", starts at the top and may ask the server; quiet: reads the
  // local lists only and keeps the scroll place. Refused ("busy") after
  // finish or while names of a running load still wait.
  virtual void loadSelectors(bool quiet);
  // The home tabs' reload: loadSelectors, also refused while the last list
  // of a load is still coming.
  void reload(bool quiet);
  virtual void saveScrollOffset();
  void forgetScrollOffset();
  void restoreScrollOffset();
  virtual void loadNextSelector();
  // Drops the selectors the running load has not asked for yet: the load
  // ends with the list it is waiting for now.
  void clearSelectorQueue() { selectorQueue.clear(); }
  virtual void onLoadedSelectors();
  virtual void addProjects(const std::vector<PEProjectRef*>& projects);
  virtual bool isProjectVisible(PEProjectRef* project);
  // The tile of a project. Until the concrete lists exist every list shows
  // the project's name on a card.
  virtual engine::Node* createProjectNode(PEProjectRef* project);
  // The project menu's choice; false when the tag is not one of its entries.
  virtual bool onProjectMenu(PEProjectRef* project, int tag);
  virtual void openProject(PEProjectRef* project);
  virtual void openProjectWithRole(PEProjectRef* project);
  virtual void copyProject(PEProjectRef* project, const std::string& name);
  // Asks for the project's menu (a long press or a right click on its tile).
  virtual void onButtonTappedSettings(PEButton* button);
  // The project's menu: the entries that apply, in one column below 7 of
  // them, else in two; no menu when none applies. A choice goes to
  // onProjectMenu. A list that overrides the tile's entry point above keeps
  // this one in view with `using HomeProjectSelector::onButtonTappedSettings`.
  void onButtonTappedSettings(PEProjectRef* project);
  // The entries the project's menu offers, in order.
  std::vector<DialogMenuItem> projectMenuEntries(PEProjectRef* project);
  // Contest entries may be offered: the account may enter contests, the
  // contest server is configured at an address the request layer may send
  // the entrant's details to, and the network is reachable.
  static bool areContestsAvailable();

  // The list closes for good: later results, taps and loads are ignored;
  // with a normal dialog open, the service's pending requests end with
  // Result 1 at once.
  void finish();
  // finish, and a load still running ends now: its loading dialog closes and
  // the list request pending in the service ends with Result 1.
  void cancelPending();
  // Builds the whole screen again on the next frame.
  void requestReload();

  // ---- Buttons ----
  void addProjectButton(PEProjectRef* project);
  PEButton* findProjectButton(PEProjectRef* project) const;
  void updateProjectButton(PEProjectRef* project);
  void clearProjects();
  void openProjectOrLearnRule(PEProjectRef* project);
  // The rules question, returning to the project's own list.
  void showLearnRuleDialog(PEProjectRef* project, const std::string& title, const std::string& message);
  // The rules question: "Yes" opens the rules lesson (prepared first when it
  // is missing), which returns to the named list when closed; "No" opens the
  // project, or only closes without one. The message comes translated.
  void showLearnRuleDialog(PEProjectRef* project, const std::string& title, const std::string& message,
                           const std::string& returnSelectorName);

  // ---- Scanning into the open text entry ----
  void onBarcode(const std::string& code) override;
  void enableScanBarcodeInDialog();

  // ---- Completion of the per-project operations ----
  // Nothing while closing; a second dialog is refused by the helper. "OK" is
  // shown as it is. An empty callback lets "OK" end the dialog.
  void showDoneDialog(const std::string& title, const std::string& message, const std::function<void(int)>& callback);
  // A copy or a new work that could not be written says why ("Could not
  // save: …"); true when it was such a failure.
  bool showCopyFailure(const std::string& title, PEProjectManager::Result result, const std::string& reason);

  // ---- Saved data, size, address, sending ----
  void showSavedata(PEProjectRef* project);
  void showProjectSizeDialog(PEProjectRef* project);
  void showProjectUrlDialog(int id, const std::string& token);
  void sendProject(PEProjectRef* project);

  // ---- Title, description, copy ----
  void showUpdateProjectDialog(PEProjectRef* project);
  void showUpdateProjectDescriptionDialog(PEProjectRef* project);
  // Stores the handle's title and marks in the stores and the list; a
  // failure puts `previousName` (when given) back in the handle and the file.
  void updateProject(PEProjectRef* project, const std::string& previousName = "");
  void showCopyProjectDialog(PEProjectRef* project);

  // ---- Remove, restore, backup, hidden blocks, level ----
  void showRemoveProjectDialog(PEProjectRef* project);
  void removeProject(PEProjectRef* project);
  void showRestoreProjectDialog(PEProjectRef* project, RestoreType type);
  void restoreProject(PEProjectRef* project, RestoreType type);
  void backupProject(PEProjectRef* project);
  void showPeelProjectDialog(PEProjectRef* project);
  void peelProject(PEProjectRef* project);
  void showAdjustProjectDialog(PEProjectRef* project);
  void adjustProject(PEProjectRef* project, int level);

  // ---- Classroom ----
  void turnInProject(PEProjectRef* project);
  void reclaimProject(PEProjectRef* project);

  // ---- Project settings ----
  void showProjectSettingsDialog(PEProjectRef* project);

  // ---- Sharing ----
  // The share dialog, or without a thumbnail the failure in a done dialog.
  void showShareProjectDialog(PEProjectRef* project);
  // Uploads the work; keepReviewStatus asks the server to keep its review.
  void shareProject(PEProjectRef* project, bool keepReviewStatus);
  // The unshare question; without a thumbnail only a log line.
  void showUnshareProjectDialog(PEProjectRef* project);
  void unshareProject(PEProjectRef* project);
  // The remix choice the share dialog opens with (0 allow, 1 do not). A work
  // never shared by a user of another application than the default one is
  // first marked to allow remixing; a work that may not allow it is marked
  // not to.
  static int preselectRemixChoice(PEProjectRef* project, bool defaultApp);
  // What a share tells: done, or failed with the server's words (or, too
  // large, a line saying so; or why the server could not be reached), then
  // the name.
  static std::string shareMessage(int result, const std::string& error, const std::string& name);
  // What an unshare tells: done, or failed with why, then the name.
  static std::string unshareMessage(int result, const std::string& name);
  // Why an online operation that ended with the project service's result
  // did not happen: no network (the server is off or out of reach), nobody
  // signed in, or the server's failure; empty for other results.
  static std::string onlineFailureReason(int result);

  // ---- Reports and blocking ----
  void showBlockReportDialog(PEProjectRef* project);
  void showBlockUserDialog(PEProjectRef* project);
  void showReportSpamDialog(PEProjectRef* project);
  void showReportAbusiveDialog(PEProjectRef* project);

  // ---- Contests ----
  void showFindContestDialog(PEProjectRef* project);
  void showUpdateContestDialog(PEProjectRef* project, const std::string& barcode);
  void showApplyContestDialog(PEProjectRef* project, const std::string& barcode, const picojson::value& contest);
  void showCancelContestDialog(PEProjectRef* project);

  // ---- Helpers the operations share, public for their tests ----
  // The work's public address: the API base, "/contents/", then the token
  // and "/landing", or the id when there is no token.
  static std::string projectAddress(int id, const std::string& token);
  // Whether the saved-data entry is a picture or a movie, by its lower-cased
  // extension.
  static bool isMediaFileName(const std::string& name);
  // An adjust-level entry as a level: not a number or below 1 is 0, above
  // 999 is 999.
  static int levelFromText(const std::string& text);
  // A "Max Instances" entry as the box keeps it: an integer (the empty text
  // counts) clamped to 1..9999, anything else "100".
  static std::string normalizeMaxInstances(const std::string& text);
  // What a turn-in or a reclaim tells: the outcome, then the server's words
  // (or, for a turn-in too large, a line saying so), then the name.
  static std::string classroomMessage(bool turnIn, int result, const std::string& error, const std::string& name);
  // A failed operation's message: its words, the server's (or, when the
  // size counts and was too large, a line saying so), then the name.
  static std::string failureMessage(const std::string& failed, int result, const std::string& error,
                                    const std::string& name, bool reportsSize);
  // The thumbnail file of the project's folder.
  static std::string thumbnailPathOf(PEProjectRef* project);

  // Runs once, after a load filled the list, then is emptied.
  LoadedCallback loadedCallback;
  // The name the home scenes know the loaded callback by.
  LoadedCallback& onLoaded = loadedCallback;

  const std::vector<std::string>& getSelectorNames() const { return selectorNames; }
  // The first selector's name; empty without selectors.
  std::string getSelectorName() const { return selectorNames.empty() ? "" : selectorNames.front(); }
  const std::map<PEProjectRef*, PEButton*>& getProjectButtons() const { return projectButtons; }
  PEProjectManager* getProjectManager() const { return projectManager; }
  // Between a load's start and its end.
  bool isLoading() const { return loading; }
  bool isClosing() const { return closing; }
  // How many loads have been started.
  int getLoadCount() const { return loadCount; }

 protected:
  // Wraps work that runs later (a posted function or an answer of the
  // service) so that it does nothing once this list is gone.
  template <typename Function>
  auto whileAlive(Function function) {
    return [alive = getWeakHandle(), function = std::move(function)](auto&&... arguments) {
      if (alive.expired()) return;
      function(std::forward<decltype(arguments)>(arguments)...);
    };
  }
  // Runs the function at the end of the next scheduler update, if the list
  // still exists then.
  void post(std::function<void()> function);
  // The busy guard: opens the loading dialog with the translated text; false
  // when one is shown already.
  bool beginOperation(const std::string& loadingText);
  // The start of every completion: ends the loading dialog; false when the
  // list is closing and must show nothing.
  bool endOperation();
  // A tile the grid has just placed moved `drop` points lower; the content
  // then reaches one row gap below it (and the extra room of the list).
  void lowerItem(PEButton* tile, float drop);
  // The project's tile rebuilt, and the list reloaded quietly, next frame.
  void postButtonRefresh(PEProjectRef* project);
  void postReload();
  // A reference on the project for as long as the returned pointer lives.
  static std::shared_ptr<PEProjectRef> keep(PEProjectRef* project);
  // The project's name in the current language.
  static std::string nameOf(PEProjectRef* project);
  // A confirmation dialog with the project's thumbnail, Yes and Cancel.
  struct Confirmation {
    std::string title;
    std::string yesImage;
    engine::Color3B yesColor;
    std::string message;
  };
  PEDialogBox* showConfirmation(PEProjectRef* project, const Confirmation& confirmation,
                                const std::function<void()>& onYes);
  // A text-entry dialog of the title, description and remix kind.
  struct TextEntry {
    engine::Size boxSize;
    std::string title;
    std::string heading;
    engine::Size fieldSize;
    int fontSize = 20;
    std::string text;
    std::string placeholder;
    int maxLength = 0;
    float okY = 40;
  };
  PEDialogBox* showTextEntry(const TextEntry& entry, const std::function<void(const std::string&)>& onOk,
                             const std::function<void(PEDialogBox*, PEInputBox*)>& adjust);
  // Opens a dialog box of this list in the helper's normal slot; null when
  // one is open already.
  PEDialogBox* openOwnDialogBox(const engine::Size& size, const std::string& title, const std::string& message = "",
                                float messageFontSize = 14);

  std::vector<std::string> selectorNames;
  std::vector<std::string> selectorQueue;
  // The user's service may go before the list (the users closed, a
  // sign-out): it then reads as null, and the list loads nothing more.
  PEProjectManagerHandle projectManager;
  bool quietLoad = false;
  std::map<PEProjectRef*, PEButton*> projectButtons;
  std::vector<PEProjectRef*> mySharedProjects;
  bool closing = false;
  // The first failure of a list of the running (or last) load, as the
  // project service answered it (a list left out of the configuration counts
  // as NOT_FOUND); OK while every list came.
  int loadFailure = 0;

  // A load that brings its list its own way rather than selector by
  // selector: counted, and loading from here until onLoadedSelectors, which
  // also closes the loading dialog the load opened (`withDialog`). Answers
  // of an earlier load are ignored from now on.
  void beginOwnLoad(bool withDialog) {
    loading = true;
    showsLoadingDialog = withDialog;
    ++loadCount;
    ++loadGeneration;
    selectorQueue.clear();
  }

 private:
  // The name the scroll place is kept under.
  std::string scrollKey() const;
  void sendClassroomRequest(PEProjectRef* project, bool turnIn);
  // One report dialog of the kind, title and message.
  struct ReportKind;
  void showReportDialog(PEProjectRef* project, const ReportKind& kind);
  // The rules lesson opened with its way back.
  void openRulesLesson(const std::string& returnSelectorName);
  void finishLoad(uint64_t generation, int result, const std::vector<PEProjectRef*>& projects);

  // Each load has its own number: an answer of an earlier load is ignored.
  uint64_t loadGeneration = 0;
  bool loading = false;
  // The loading dialog of a load that was not quiet is open.
  bool showsLoadingDialog = false;
  int loadCount = 0;
};
