// The parental-control menu of the settings: creating a device group on the
// web, registering this device in a group with a typed or scanned code, and
// synchronising the group's values.
#include "engine/2d/MenuItem.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "settings/ScanBarcodeButton.h"
#include "settings/SettingScene.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"
#include "utils/PEUrl.h"

namespace {

const engine::Color3B kTextColor(30, 40, 34);

}  // namespace

std::string SettingScene::registrationCodeFromScan(const std::string& scanned) {
  static const std::string kScheme = "halcy:///";
  if (scanned.compare(0, kScheme.size(), kScheme) != 0) return scanned;
  const PEUrl url(scanned);
  if (url.segments.size() >= 2 &&
      (url.segments[0] == "device_registration_code" || url.segments[0] == "space_app")) {
    return url.segments[1];
  }
  return scanned;
}

void SettingScene::showParentalControlDialog() {
  const ParentalControl& record = Settings::getInstance()->parentalControl;
  std::vector<DialogMenuItem> items;
  if (record.isSet) {
    items.push_back({tr("Sync settings"), kTextColor, kSyncSettings, 0});
  } else {
    items.push_back({tr("Create Device Group"), kTextColor, kCreateDeviceGroup, 0});
    items.push_back({tr("Register Device"), kTextColor, kRegisterDevice, 0});
  }
  PEDialogBox::createMenu(
      this, this, "", record.isSet ? record.name : "", items,
      [this](engine::Ref* sender) {
        PEDialogBox::dismissLatest(0);
        const auto* item = dynamic_cast<engine::MenuItem*>(sender);
        if (item == nullptr) return;
        switch (item->getTag()) {
          case kSyncSettings:
            onMenuTappedSyncSettings();
            break;
          case kRegisterDevice:
            onMenuTappedRegisterDevice();
            break;
          case kCreateDeviceGroup:
            // The group is made on the web; the application hears of it only
            // through a later registration or synchronisation.
            platform::openUrl(Settings::getInstance()->spaceUrl + "/parental_controls");
            break;
          default:
            break;
        }
      },
      1, engine::Size(0, 0));
}

void SettingScene::onMenuTappedSyncSettings() {
  if (!Settings::getInstance()->parentalControl.isSet) return;
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user == nullptr) return;
  beginLoadingDialog(tr("Loading"));
  // Held until the server answers; the user applies what it sends.
  retain();
  user->fetchParentalControl([this](bool, const std::string&) {
    endLoadingDialog();
    release();
  });
}

void SettingScene::onMenuTappedRegisterDevice() {
  const bool opened = editTextFieldDialog(
      tr("Register Device"), tr("Scan or input registration code of your device group."), "", "",
      [this](const std::string& code) {
        registrationInputBox = nullptr;
        if (code.empty()) {
          beginErrorDialog(tr("Error"), tr("Invalid code"), [this](int) { endErrorDialog(); }, {"OK"});
          return;
        }
        PEUser* user = AppDelegate::getInstance()->getCurrentUser();
        if (user == nullptr) return;
        beginLoadingDialog(tr("Sending"));
        retain();
        user->registerDevice(code, user->getName(), [this](bool success, const std::string& message) {
          onRegistrationResult(success, message);
          release();
        });
      },
      kRegistrationCodeLength);
  if (!opened) return;
  // A code is made of digits and Latin letters: the kana keyboard that a
  // text field opens in Japanese has neither.
  inputBox->keyboardKind = PEKeyboard::LATIN_LOWER;
  // However the dialog goes, a code scanned later must not reach its field.
  std::function<void()> freeSlot = std::move(dialogBox->onDismiss);
  dialogBox->onDismiss = [this, freeSlot] {
    registrationInputBox = nullptr;
    if (freeSlot) freeSlot();
  };
  enableScanBarcodeInDialog(inputBox);
}

void SettingScene::onRegistrationResult(bool success, const std::string& message) {
  endLoadingDialog();
  std::string text = message;
  if (text.empty()) text = success ? tr("Your device is registered successfully") : tr("Server error");
  beginErrorDialog(success ? tr("Registered") : tr("Error"), text, [this](int) { endErrorDialog(); }, {"OK"});
}

void SettingScene::enableScanBarcodeInDialog(PEInputBox* box) {
  PEButton* button = createScanBarcodeButton(box, kScanButtonTag);
  if (button == nullptr) return;
  registrationInputBox = box;
  button->onTap = [this](PEButton*) { startBarcodeScan(this, this, scanPending); };
}

void SettingScene::onBarcode(const std::string& code) {
  // Only the field of the registration dialog still open takes the code;
  // a closed dialog's field is never touched.
  const bool fieldOpen =
      registrationInputBox != nullptr && dialogBox != nullptr && inputBox == registrationInputBox;
  if (fieldOpen && !code.empty()) registrationInputBox->setText(registrationCodeFromScan(code));
  finishBarcodeScan(this, scanPending);
}
