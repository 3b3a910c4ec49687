// The player list: the logo, a sort control and a nickname search box above
// one horizontally scrolling row with a framed button per local user (every
// folder of the users folder) and an "Add a user" button at its end. Tapping a
// user makes it current, signs in and opens the home menu. The sort order,
// the search text and the row's scroll position outlive the screen, so coming
// back shows the list as it was left. A user's delete mark deletes it; a
// right click or a long press on a button carries a user to or from another
// installation by passcode. Main thread only, except the archive and
// deletion workers, which hand their results back to it.
#pragma once

#include <picojson.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Size.h"
#include "online/PEHttpDelegate.h"
#include "platform/Capture.h"
#include "shell/WelcomeScene.h"

namespace engine {
class EventListenerKeyboard;
class Label;
class Node;
class Scene;
}  // namespace engine
class PEButton;
class PEHttpRequest;
class PEHttpResponse;
class PEInputBox;
class PEScrollingLayer;

class WelcomeExistingPlayerScene : public WelcomeScene, public PEHttpDelegate, public PEBarcodeDelegate {
 public:
  static constexpr int kLogoTag = 1000;
  // The rows of the deletion menu and of the transfer menu.
  static constexpr int kDeleteStopSharingTag = 1370;
  static constexpr int kDeleteKeepSharingTag = 1133;
  static constexpr int kDeleteCancelTag = 1323;
  static constexpr int kUploadTag = 1327;
  static constexpr int kDownloadTag = 1328;
  // The requests of a transfer: the upload with its passcode, the full
  // archive to the storage form, the passcode's lookup and the archive.
  static constexpr int kUploadRequestTag = 2000;
  static constexpr int kPresignedUploadRequestTag = 2001;
  static constexpr int kLookupRequestTag = 2002;
  static constexpr int kArchiveRequestTag = 2003;
  // The scan button beside a passcode field.
  static constexpr int kScanButtonTag = 1390;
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

  // ---- Deleting a user ----

  // Asks whether the user's shared works stay shared (only "Yes" offline).
  void showDeleteUserMenu(const std::string& nickname);
  // The child types the nickname; only the exact bytes delete.
  void confirmDeleteUser(const std::string& nickname, bool keepSharing);
  // Withdraws the account unless keepSharing, then removes the user and its
  // folder and rebuilds the row; returns at once.
  void deleteUser(const std::string& nickname, bool keepSharing);

  // ---- Carrying a user to another installation ----

  // The transfer menu of a user (upload), or for the empty name of a new one
  // (download); offline only a message.
  void onButtonLongTappedUser(const std::string& nickname);
  void showAskSendTokenDialog(const std::string& nickname);
  void showAskReceiveTokenDialog();
  // The QR button beside the passcode field, when a camera can scan.
  void enableScanBarcodeInDialog(PEInputBox* box);
  void onBarcode(const std::string& code) override;
  void exportUser(const std::string& nickname, const std::string& passcode);
  bool requestUploadUser(const std::string& nickname, const std::string& passcode, const std::string& archivePath);
  bool exportUserPresigned(const std::string& nickname, const std::map<std::string, picojson::value>& presignedPost);
  bool uploadUserPresigned(const std::string& archivePath, const std::map<std::string, picojson::value>& presignedPost);
  bool requestDownloadUser(const std::string& passcode);
  bool downloadUserArchive(const std::string& nickname, const std::string& url);
  bool importUserArchive(const std::string& nickname, const std::string& archivePath);
  void onHttpResponse(PEHttpResponse* response) override;
  void onUploadResponse(PEHttpResponse* response);
  void onDownloadResponse(PEHttpResponse* response);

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
  // The removal after the withdrawal's answer: the folder leaves the users
  // folder at once, the worker deletes it.
  void removeUser(const std::string& nickname);
  // Writes an archive of the user on a worker and runs `next` with its path
  // on the main thread; the screen is held until then.
  void writeArchiveThen(const std::string& nickname, bool light,
                        const std::function<void(const std::string&)>& next);
  // Sends with the screen held until its one answer.
  void send(PEHttpRequest* request);

  PEButton* sortButton_ = nullptr;
  engine::Label* sortLabel_ = nullptr;
  PEInputBox* searchBox_ = nullptr;
  // A scan was started and its answer has not come yet.
  bool scanPending_ = false;
};
