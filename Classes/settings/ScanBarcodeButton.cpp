/*
 * Places a scan button beside an input box and brackets a scan with the page's loading dialog. The
 * caller joins the parts: its tap handler calls startBarcodeScan, and its delegate calls
 * finishBarcodeScan once the answer is in, which pairs the retain made here with one release.
 */
#include "settings/ScanBarcodeButton.h"

#include "character_editor/PEImage.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "platform/Capture.h"
#include "translation/Tr.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEInputBox.h"

namespace {

// Long enough for the loading dialog to be drawn before the camera opens.
constexpr float kCameraDelay = 0.1f;

}  // namespace

PEButton* createScanBarcodeButton(PEInputBox* box, int tag) {
  if (box == nullptr || box->getParent() == nullptr || !platform::canCapture(PECaptureTypeBarcode)) return nullptr;
  const engine::Rect r = box->getBoundingBox();
  engine::Node* icon = nullptr;
  if (PEImage* image = PEImage::createQRCode("QR", 24, engine::Color4B::BLACK, engine::Color4B::WHITE)) {
    icon = image->createSprite();
    // The image is ours to let go once the sprite has been made from it.
    image->release();
  }
  PEButton* button = PEButton::createCircle(icon, 0.9f * r.size.height);
  // For a box 40 high the circle is 36 across and its position lies 30 points right of the box's
  // edge: 10 plus half the height.
  button->setPosition(r.getMaxX() + 10 + r.size.height / 2, r.getMidY());
  button->setTag(tag);
  box->getParent()->addChild(button);
  return button;
}

// The delayed action keeps a reference to `pending`, not a copy, so the flag must live at least as
// long as the page; a field of the page does.
bool startBarcodeScan(PEBaseScene* page, PEBarcodeDelegate* delegate, bool& pending) {
  if (pending || !page->beginLoadingDialog(tr("Launching Camera"))) return false;
  page->runAction(engine::Sequence::create(engine::DelayTime::create(kCameraDelay),
                                           engine::CallFunc::create([page, delegate, &pending] {
                                             // Held until the scanner's one answer.
                                             pending = true;
                                             page->retain();
                                             platform::scanBarcode(delegate);
                                           }),
                                           nullptr));
  return true;
}

void finishBarcodeScan(PEBaseScene* page, bool& pending) {
  page->endLoadingDialog();
  if (!pending) return;
  // Cleared before the release, which may destroy the page and the flag with it.
  pending = false;
  page->release();
}
