// The settings menu for parents and teachers: a grid of rows in two columns
// that open pages, web pages, pop-up menus and dialog flows. The rows are
// chosen when the screen is built and stay until it is built again.
//
// Its implementation is spread by topic: the screen and its rows
// (SettingScene.cpp), the arrows and scroll keys (SettingSceneNavigator.cpp),
// the clearing of caches (SettingSceneClearCache.cpp) and the flows that reach
// the server, the mail program and the camera (SettingSceneInquiry.cpp,
// SettingSceneDevice.cpp). Main thread only, except the cache-clearing worker.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Capture.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEBaseScene.h"
#include "ui/PEScrollingLayerDelegate.h"

namespace engine {
class EventListenerKeyboard;
class Label;
class Scene;
}  // namespace engine
class PEInputBox;
class PEMenu;
class PEScrollingLayer;
class PEUser;

class SettingScene : public PEBaseScene, public PEScrollingLayerDelegate, public PEBarcodeDelegate {
 public:
  // The row tags, which the row callback dispatches on.
  enum RowTag : int {
    kRowClearCache = 1320,
    kRowBlockedUsers = 1329,
    kRowLanguage = 1350,
    kRowFont = 1352,
    kRowTerms = 1353,
    kRowPrivacy = 1354,
    kRowLicense = 1355,
    kRowRules = 1356,
    kRowInquiry = 1357,
    kRowAbout = 1358,
    kRowFaq = 1359,
    kRowSettings = 1360,
    kRowNotice = 1361,
    kRowClassroom = 1365,
    kRowManageSpaces = 1363,
    kRowParentalControl = 1366,
  };
  // The items of the parental-control menu.
  enum ParentalTag : int { kCreateDeviceGroup = 1367, kRegisterDevice = 1368, kSyncSettings = 1369 };
  // The unread badge on a row.
  static constexpr int kBadgeTag = 1362;
  // The navigator arrows: more rows below, and above.
  static constexpr int kArrowDownTag = 1130;
  static constexpr int kArrowUpTag = 1132;
  // The tag of the scan button beside the registration field.
  static constexpr int kScanButtonTag = 1370;
  // The longest registration code the field takes.
  static constexpr int kRegistrationCodeLength = 32;

  // The engine Scene with the menu (without it when the menu cannot be
  // built); null only when no Scene can be made.
  static engine::Scene* createScene();

  // The rows the menu offers now, in their order.
  static std::vector<DialogMenuItem> currentRows();
  // The registration code in a scanned text: the second path segment of a
  // "halcy:///device_registration_code/<code>" or "halcy:///space_app/<code>"
  // address, else the text itself.
  static std::string registrationCodeFromScan(const std::string& scanned);
  // Opens the mail program with the inquiry to the support address.
  static void sendInquiryMail(const std::string& token);

  // Test seams of the cache clearing: the clearing itself (by default the
  // application's clearAllCaches), the millisecond clock, the wait and the
  // starter of the worker (false when no worker could be started).
  inline static std::function<void()> cacheClearer;
  inline static std::function<int64_t()> clockMillis;
  inline static std::function<void(int64_t)> sleepMillis;
  inline static std::function<bool(std::function<void()>)> workerStarter;

  ~SettingScene() override;

  bool init() override;
  std::string getClassName() override { return "SettingScene"; }
  void reload() override;
  void relayout() override;
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }
  void onScrolled(PEScrollingLayer* layer) override;
  void onBarcode(const std::string& code) override;

  // Shows the count on the row of that tag; 0 removes the badge.
  void setBadge(int tag, int count);
  void initNavigator();
  void updateNavigator();
  // The arrow of the tag (kArrowDownTag, kArrowUpTag), or null.
  engine::Node* getArrow(int tag) const;
  // Hides or shows the grid (and with it the arrows) while a flow runs.
  void setGridVisible(bool visible);

  // ---- Row handlers. ----
  void onMenuTapped(engine::Ref* sender);
  void onMenuTappedLanguage();
  void onMenuTappedClearCache();
  void onMenuTappedClearCacheDeviceId();
  void onMenuTappedSupport();
  void showInquiryDialog(const std::string& token);
  void showParentalControlDialog();
  void onMenuTappedSyncSettings();
  void onMenuTappedRegisterDevice();
  // Ends the registration's wait with its outcome: the server's message, or
  // the standard one of a success or a failure.
  void onRegistrationResult(bool success, const std::string& message);
  void enableScanBarcodeInDialog(PEInputBox* box);
  void onMenuTappedGoogleClassroom();
  void onLinkedWithGoogleClassroom();

  engine::Label* getTitleLabel() const { return titleLabel; }
  PEMenu* getMenu() const { return menu; }
  PEScrollingLayer* getScrollingLayer() const { return scrollingLayer; }
  int getClearCacheTapCount() const { return clearCacheTapCount; }
  PEInputBox* getRegistrationInputBox() const { return registrationInputBox; }
  // The height the arrows scroll by: the grid's visible height when built.
  float getArrowScrollHeight() const { return arrowScrollHeight; }

 private:
  // Runs the clearing on its worker; false when no worker started.
  bool startClearing();
  void onClearingDone();
  void openPage(engine::Scene* scene);
  void onScrollKey(int keyCode);
  // Signs the user out (handing the server a new device id when one is
  // given) and in again, then reports the sign-in's outcome. The scene stays
  // alive until then.
  void signInAgain(PEUser* user, const std::string& newDeviceId, bool classroom,
                   const std::function<void(bool success, const std::string& error)>& done);

  engine::Label* titleLabel = nullptr;
  PEMenu* menu = nullptr;
  PEScrollingLayer* scrollingLayer = nullptr;
  engine::EventListenerKeyboard* keyboardListener = nullptr;
  int32_t clearCacheTapCount = 0;
  PEInputBox* registrationInputBox = nullptr;
  float arrowScrollHeight = 0;
  // Held while the camera is open, so its one answer finds the scene.
  bool scanPending = false;
};
