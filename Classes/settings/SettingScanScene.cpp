/*
 * Lets a camera scan fill one input box of a page. Enabling it remembers the box and adds the
 * button; a tap opens the loading dialog and, after the delay, the page retains itself and starts
 * the scanner. The answer comes back through onBarcode, which closes the dialog, passes the code
 * on and undoes the retain.
 */
#include "settings/SettingScanScene.h"

#include "character_editor/PEImage.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEInputBox.h"

namespace {

// Long enough for the loading dialog to be drawn before the camera opens.
constexpr float kCameraDelay = 0.1f;

}  // namespace

void SettingScanScene::enableScanBarcodeInDialog(PEInputBox* box) {
  // Tested before the box is remembered, so barcodeInputBox is left untouched when no button can
  // be added.
  if (box == nullptr || box->getParent() == nullptr || !platform::canCapture(PECaptureTypeBarcode)) return;
  barcodeInputBox = box;
  const engine::Rect r = box->getBoundingBox();
  engine::Node* icon = nullptr;
  if (PEImage* image = PEImage::createQRCode("QR", 24, engine::Color4B::BLACK, engine::Color4B::WHITE)) {
    icon = image->createSprite();
    image->release();
  }
  PEButton* button = PEButton::createCircle(icon, 0.9f * r.size.height);
  button->setPosition(r.getMaxX() + 10 + r.size.height / 2, r.getMidY());
  button->setTag(kScanButtonTag);
  button->onTap = [this](PEButton*) {
    if (scanPending_ || !beginLoadingDialog(tr("Launching Camera"))) return;
    runAction(engine::Sequence::create(engine::DelayTime::create(kCameraDelay), engine::CallFunc::create([this] {
                                         // The flag and the retain come before the scanner call,
                                         // so even an answer given during that call finds both in
                                         // place.
                                         scanPending_ = true;
                                         retain();
                                         platform::scanBarcode(this);
                                       }),
                                       nullptr));
  };
  box->getParent()->addChild(button);
}

void SettingScanScene::onBarcode(const std::string& code) {
  endLoadingDialog();
  if (barcodeInputBox != nullptr && !code.empty()) fillScannedCode(code);
  // Comes last, with the flag cleared first: the release may destroy this page, and no field may
  // be touched after it. Without the flag, an answer with no retain behind it would release one
  // too many.
  if (scanPending_) {
    scanPending_ = false;
    release();
  }
}

// Relies on onBarcode having checked that the box is there and the code is not empty.
void SettingScanScene::fillScannedCode(const std::string& code) { barcodeInputBox->setText(code); }
