// A settings page one of whose input boxes can be filled by scanning a code
// with the camera: a round button with a QR icon beside the box opens the
// scanner, and the code read lands in the box.
#pragma once

#include <string>

#include "platform/Capture.h"
#include "ui/PEBaseScene.h"

class PEButton;
class PEInputBox;

class SettingScanScene : public PEBaseScene, public PEBarcodeDelegate {
 public:
  // The tag of the scan button, a sibling of the box it fills.
  static constexpr int kScanButtonTag = 3101;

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
  // Puts the code into barcodeInputBox, unchanged.
  virtual void fillScannedCode(const std::string& code);

  // Not owned: the box belongs to the page's node tree.
  PEInputBox* barcodeInputBox = nullptr;

 private:
  // The page holds itself while the scanner has it as its delegate, so an
  // answer never reaches a page that has gone.
  bool scanPending_ = false;
};
