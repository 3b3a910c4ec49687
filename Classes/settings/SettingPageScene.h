// A settings page held in one dialog box, the scene's current dialog: the box
// follows the window, closing it (its close button or Escape) leaves the page
// without storing anything, and one of its input boxes may be filled by
// scanning a code with the camera (a round button with a QR icon beside it).
#pragma once

#include <string>

#include "platform/Capture.h"
#include "ui/PEBaseScene.h"

class PEInputBox;

class SettingPageScene : public PEBaseScene, public PEBarcodeDelegate {
 public:
  // The tag of the scan button, a sibling of the box it fills.
  static constexpr int kScanButtonTag = 3101;

  ~SettingPageScene() override;

  // The base scene's layout, then the box fitted to the window again.
  void relayout() override;

  // Adds the scan button beside the box when the platform can scan codes (else
  // nothing happens); the box then receives what is scanned. A tap shows the
  // loading dialog and starts the scanner a tenth of a second later, so the
  // dialog is drawn before the camera takes over.
  void enableScanBarcodeInDialog(PEInputBox* box);
  // Closes the loading dialog; a code that is not empty goes to the box
  // through fillScannedCode. An empty code is a cancelled scan: the box keeps
  // its text.
  void onBarcode(const std::string& code) override;

  PEInputBox* getBarcodeInputBox() const { return barcodeInputBox; }

 protected:
  // Makes the box the page's dialog; closing it leaves the page.
  void holdPageBox(PEDialogBox* box);
  // Leaves the page once (goOn), the box no longer leading anywhere.
  void leave();
  // Where the page goes when it is left.
  virtual void goOn() = 0;
  // Puts the code into barcodeInputBox, unchanged.
  virtual void fillScannedCode(const std::string& code);

  // Not owned: the box belongs to the page's node tree.
  PEInputBox* barcodeInputBox = nullptr;

 private:
  // The page holds itself while the scanner has it as its delegate, so an
  // answer never reaches a page that has gone.
  bool scanPending_ = false;
  bool left_ = false;
};
