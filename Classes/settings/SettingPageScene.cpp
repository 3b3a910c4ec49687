#include "settings/SettingPageScene.h"

#include "settings/ScanBarcodeButton.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"

SettingPageScene::~SettingPageScene() {
  // The box goes with the page: it must not lead anywhere on its way out
  // (the director may be tearing its stack down).
  if (dialogBox != nullptr) dialogBox->onDismiss = nullptr;
  endDialog();
}

void SettingPageScene::relayout() {
  PEBaseScene::relayout();
  if (dialogBox != nullptr) dialogBox->onViewResized(getScreenSize());
}

void SettingPageScene::holdPageBox(PEDialogBox* box) {
  dialogBox = box;
  box->onDismiss = [this] {
    // The box is going by itself.
    dialogBox = nullptr;
    leave();
  };
}

void SettingPageScene::leave() {
  // Escape may close the box while a page's last step is still under way.
  if (left_) return;
  left_ = true;
  // The box goes with the scene.
  if (dialogBox != nullptr) dialogBox->onDismiss = nullptr;
  goOn();
}

void SettingPageScene::enableScanBarcodeInDialog(PEInputBox* box) {
  PEButton* button = createScanBarcodeButton(box, kScanButtonTag);
  if (button == nullptr) return;
  barcodeInputBox = box;
  button->onTap = [this](PEButton*) { startBarcodeScan(this, this, scanPending_); };
}

void SettingPageScene::onBarcode(const std::string& code) {
  // The page is let go last: filling the box may be the last thing it does.
  if (barcodeInputBox != nullptr && !code.empty()) fillScannedCode(code);
  finishBarcodeScan(this, scanPending_);
}

void SettingPageScene::fillScannedCode(const std::string& code) { barcodeInputBox->setText(code); }
