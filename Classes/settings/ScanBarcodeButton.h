// The round scan button that stands beside an input box a scanned code can
// fill: a white circle with a QR icon, 0.9 of the box's height across, 10
// points right of the box, added to the box's parent; its tap is the
// caller's. And the start and end of the scan it leads to.
#pragma once

class PEBarcodeDelegate;
class PEBaseScene;
class PEButton;
class PEInputBox;

// Null when the platform cannot scan codes or the box has no parent.
PEButton* createScanBarcodeButton(PEInputBox* box, int tag);

// Shows "Launching Camera" in the page's loading dialog and, a tenth of a
// second later (so the dialog is drawn before the camera takes over), hands
// the delegate to the scanner. The page is held, and `pending` true, until
// finishBarcodeScan; false when a scan is pending or no dialog can open.
bool startBarcodeScan(PEBaseScene* page, PEBarcodeDelegate* delegate, bool& pending);
// Closes the loading dialog and lets go of a page that startBarcodeScan held.
void finishBarcodeScan(PEBaseScene* page, bool& pending);
